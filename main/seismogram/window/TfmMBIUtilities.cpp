// Exports of the window (current channel, marker windows) and printing of its lists.
#include "main/seismogram/window/TfmMBI.h"

#include "main/core/OrvException.h"
#include "main/core/messages/MessageBoxes.h"
#include "main/core/ui/MainWindowLink.h"
#include "main/core/ui/PrintSupport.h"
#include "main/seismogram/markers/MarkerPairs.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTabWidget>
#include <QTreeWidget>

#include <cmath>
#include <vector>

using namespace Tavo;

void TfmMBI::ExportCurrentChannel(const std::string& AFileName, const std::string& ASeparator) {
    Document.ExportChannelText(static_cast<unsigned>(CurrentChannel), AFileName, ASeparator);
}

void TfmMBI::ExportMarkerWindows(const std::string& AFileName, const std::string& APair, bool AHeader,
                                 bool AAllChannels) {
    const MarkerPairNames pair = SplitMarkerPair(APair);
    // What a current-channel-only export would write is not settled; it writes nothing.
    if (!AAllChannels) return;
    std::vector<unsigned> idents, channels;
    Document.GetNetwork().GetIdents(idents);
    for (unsigned ident : idents)
        if (ident >= 1) channels.push_back(ident - 1);
    std::string reason;
    if (!Document.ExportChannelWindows(AFileName, channels, AHeader, pair.Begin, pair.End, &reason))
        ShowWarningBecause("Failed to export file: " + AFileName, reason);
}

namespace {

// The printer's font: a fixed-pitch one, so that the columns line up.
QFont ListFont(double APointSize) {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(APointSize);
    return font;
}

// The design size of the list font, before it is scaled to the page width.
constexpr double ListPointSize = 10.0;
// Lines are this many font heights apart.
constexpr double LineSpacing = 1.2;

} // namespace

void TfmMBI::PrintList() {
    const QTreeWidget* list = PControl->currentWidget() == TabSiec ? NetList : INPList;
    if (!list) return;
    QWidget* owner = CurrentMainWindow().MainWindow();
    if (!PrintDialog(owner ? owner : this)) return;
    QPrinter& printer = ProgramPrinter();
    const int resolution = printer.resolution();
    // The page less one inch on every side, in the painter's coordinates (which start at the
    // printable area's corner).
    const QPageLayout layout = printer.pageLayout();
    const QRect paper = layout.fullRectPixels(resolution);
    const QRect paint = layout.paintRectPixels(resolution);
    const QRectF area = QRectF(paper).translated(-paint.topLeft()).adjusted(resolution, resolution, -resolution, -resolution);
    if (area.width() <= 0 || area.height() <= 0) throw Orvanda::OrvEWrongOperation("The page leaves no room to print on.");

    const int columns = list->columnCount();
    const auto cell = [list](int ARow, int AColumn) {
        return ARow < 0 ? list->headerItem()->text(AColumn) : list->topLevelItem(ARow)->text(AColumn);
    };
    // Each column as wide as its widest text and a quarter.
    QFont font = ListFont(ListPointSize);
    std::vector<double> widths(static_cast<std::size_t>(columns), 0.0);
    {
        const QFontMetricsF metrics(font, &printer);
        // At least a blank between columns, also after one-letter ones.
        const double blank = metrics.horizontalAdvance(QLatin1Char(' '));
        for (int c = 0; c < columns; ++c)
            for (int r = -1; r < list->topLevelItemCount(); ++r) {
                const double text = metrics.horizontalAdvance(cell(r, c));
                widths[c] = std::max(widths[c], std::max(text * 1.25, text + blank));
            }
    }
    double total = 0;
    for (double w : widths) total += w;
    // Shrunk to the page width when wider; a narrow list keeps the design size rather than
    // growing to a poster.
    const double scale = total > area.width() ? area.width() / total : 1.0;
    for (double& w : widths) w *= scale;
    font.setPointSizeF(ListPointSize * scale);
    const double height = ListPointSize * scale * printer.logicalDpiY() / 72.0;
    const double step = height * LineSpacing;
    // Rows start two lines below the header; each page repeats the header.
    const int rowsPerPage = std::max(1, static_cast<int>(std::floor((area.height() - height) / step)) - 1);

    QPainter painter;
    if (!painter.begin(&printer)) throw Orvanda::OrvEIOError("The printer could not start the document.");
    painter.setFont(font);
    painter.setPen(Qt::black);
    const auto drawLine = [&](int ARow, double AY) {
        double x = area.left();
        for (int c = 0; c < columns; ++c) {
            painter.drawText(QRectF(x, AY, widths[c], step), Qt::AlignLeft | Qt::AlignTop, cell(ARow, c));
            x += widths[c];
        }
    };
    const int rows = list->topLevelItemCount();
    for (int first = 0; first == 0 || first < rows; first += rowsPerPage) {
        if (first > 0) printer.newPage();
        drawLine(-1, area.top());
        for (int r = first; r < std::min(rows, first + rowsPerPage); ++r)
            drawLine(r, area.top() + std::floor(std::fabs(height * (r - first + 2) * LineSpacing)));
    }
    painter.end();
}
