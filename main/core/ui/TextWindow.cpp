/*
 * Implements the text window as a stacked layout holding a monospace editor and a grid, with the
 * mode choosing which one is shown. ContentLines reads back the visible one, and SaveToFile writes
 * those lines in a single atomic write. In table mode, row 0 holds headers and column 0 holds row
 * numbers. FillGridColumn checks the format, grows the grid through EnsureGridSize and formats
 * each value under the C numeric locale. ShowTextWindow fills the editor, sizes the window with
 * SizeForLines and places it in the MDI area.
 */
#include "main/core/ui/TextWindow.h"

#include "main/core/OrvException.h"
#include "main/core/helpers/TextHelpers.h"
#include "main/core/platform/AtomicFile.h"
#include "main/core/ui/WorkArea.h"

#include <QFont>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QStackedLayout>
#include <QTableWidget>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <locale.h>

namespace {

constexpr int WindowWidth = 600;
constexpr int WindowHeight = 300;
constexpr int GridRowHeight = 16;

// New grid cells have no item, so one is made on first use; setText needs it.
QTableWidgetItem* CellOf(QTableWidget* AGrid, int ARow, int AColumn) {
    QTableWidgetItem* item = AGrid->item(ARow, AColumn);
    if (!item) {
        item = new QTableWidgetItem;
        AGrid->setItem(ARow, AColumn, item);
    }
    return item;
}

// Takes column before row, the reverse of the argument order Qt's item and setItem use.
void SetCell(QTableWidget* AGrid, int AColumn, int ARow, const QString& AText) {
    CellOf(AGrid, ARow, AColumn)->setText(AText);
}

// A cell without an item reads as empty.
QString CellText(const QTableWidget* AGrid, int AColumn, int ARow) {
    const QTableWidgetItem* item = AGrid->item(ARow, AColumn);
    return item ? item->text() : QString();
}

// Formats under the C locale, so the decimal separator is always a point.
class CNumericLocale {
public:
    // uselocale switches only the calling thread. If newlocale fails, nothing is switched and
    // formatting uses the thread's current locale.
    CNumericLocale() : FLocale(newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr))) {
        if (FLocale) FPrevious = uselocale(FLocale);
    }
    ~CNumericLocale() {
        if (!FLocale) return;
        // The previous locale is restored before freeing, so the freed locale is never in use.
        uselocale(FPrevious);
        freelocale(FLocale);
    }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    locale_t FLocale;
    locale_t FPrevious = nullptr;
};

} // namespace

// Example: "%1.4e" passes (no flag, width 1, precision 4, then e), giving one conversion. "%%%f"
// also passes because "%%" is skipped. "%d", "%*f" and "%f %f" all fail.
bool IsSingleFloatFormat(const char* AFormat) {
    if (!AFormat) return false;
    int conversions = 0;
    for (const char* p = AFormat; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p && std::strchr("-+ #0", *p)) ++p;
        while (*p >= '0' && *p <= '9') ++p;
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9') ++p;
        }
        // A lone '%' at the end reaches the terminating NUL here and fails.
        if (!*p || !std::strchr("eEfFgGaA", *p)) return false;
        ++conversions;
    }
    return conversions == 1;
}

QString FormatCellValue(const char* AFormat, double AValue) {
    if (!IsSingleFloatFormat(AFormat)) return {};
    char buffer[TfmTextWindow::MaxCellText + 1];
    CNumericLocale cLocale;
    // snprintf cuts longer output to MaxCellText characters plus the terminator. For example,
    // "%1.4e" with 12345.678 gives "1.2346e+04".
    const int n = std::snprintf(buffer, sizeof buffer, AFormat, AValue);
    if (n < 0) return {};
    return QString::fromUtf8(buffer);
}

// Lines go through std::string as UTF-8, because Tavo::StripMarkup works on those, and come back
// the same way.
QStringList StripMarkupLines(const QStringList& ALines) {
    std::vector<std::string> source;
    source.reserve(ALines.size());
    for (const QString& line : ALines) source.push_back(line.toStdString());
    std::vector<std::string> stripped;
    Tavo::StripMarkup(source, stripped);
    QStringList out;
    out.reserve(static_cast<qsizetype>(stripped.size()));
    for (const std::string& line : stripped) out << QString::fromStdString(line);
    return out;
}

// Both widgets exist in every mode, because ShowTextWindow and SizeForLines use Memo even for a
// table.
TfmTextWindow::TfmTextWindow(QWidget* AOwner, int AMode) : QWidget(AOwner), FMode(AMode) {
    setObjectName(QStringLiteral("fmTextWindow"));
    resize(WindowWidth, WindowHeight);
    FLayout = new QStackedLayout(this);
    FLayout->setContentsMargins(0, 0, 0, 0);

    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    courier.setFixedPitch(true);
    Memo->setFont(courier);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FLayout->addWidget(Memo);

    Grid = new QTableWidget(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    // Row 0 holds the column headers and column 0 the row numbers, as cells of the grid itself,
    // so that saving the table writes them like any other cell.
    Grid->horizontalHeader()->hide();
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setDefaultSectionSize(GridRowHeight);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FLayout->addWidget(Grid);

    if (FMode == TableMode) {
        Grid->setColumnCount(2);
        Grid->setRowCount(2);
        // The starting 2 x 2 table holds the row number "1" in column 0 and the header "COL1" in
        // row 0.
        SetCell(Grid, 0, 1, QStringLiteral("1"));
        SetCell(Grid, 1, 0, QStringLiteral("COL1"));
        FLayout->setCurrentWidget(Grid);
    } else {
        FLayout->setCurrentWidget(Memo);
    }
}

QStringList TfmTextWindow::ContentLines() const {
    if (FMode != TableMode) {
        QStringList lines = Memo->toPlainText().split(QLatin1Char('\n'));
        // A text ending in a line break has no further line.
        if (!lines.isEmpty() && lines.constLast().isEmpty()) lines.removeLast();
        return lines;
    }
    QStringList lines;
    for (int row = 0; row < Grid->rowCount(); ++row) {
        QString line;
        // The first row of the starting 2 x 2 grid becomes "\tCOL1\t" and the second becomes
        // "1\t\t".
        for (int column = 0; column < Grid->columnCount(); ++column) line += CellText(Grid, column, row) + QLatin1Char('\t');
        lines << line;
    }
    return lines;
}

bool TfmTextWindow::SaveToFile(const QString& APath, std::string* AError) const {
    QByteArray bytes;
    for (const QString& line : ContentLines()) bytes += line.toUtf8() + '\n';
    try {
        Tavo::WriteFileAtomically(APath.toStdString(), std::string_view(bytes.constData(), bytes.size()));
    } catch (const Orvanda::OrvException& e) {
        if (AError) *AError = e.Message();
        return false;
    }
    return true;
}

void TfmTextWindow::EnsureGridSize(int AColumn, int ARow) {
    // A negative index sets the count back to 2 even when the grid is larger, and the growth
    // checks below then do nothing.
    if (AColumn < 0) Grid->setColumnCount(2);
    if (ARow < 0) Grid->setRowCount(2);
    // Data column c sits in grid column c + 1, so the grid needs c + 2 columns. For example,
    // AColumn 3 on 2 columns gives 5, and new grid columns 2 to 4 get COL2 to COL4 unless a header
    // is already there.
    if (Grid->columnCount() - 2 < AColumn) {
        const int first = Grid->columnCount();
        Grid->setColumnCount(AColumn + 2);
        for (int j = first; j < Grid->columnCount(); ++j)
            if (CellText(Grid, j, 0).isEmpty()) SetCell(Grid, j, 0, QStringLiteral("COL%1").arg(j));
    }
    if (Grid->rowCount() - 2 < ARow) {
        const int first = Grid->rowCount();
        Grid->setRowCount(ARow + 2);
        // New rows are numbered by their grid index: ARow 9 makes 11 rows, the last numbered 10.
        for (int k = first; k < Grid->rowCount(); ++k) SetCell(Grid, 0, k, QString::number(k));
    }
}

bool TfmTextWindow::FillGridColumn(const QString& AHeader, int AColumn, const double* AValues, int ACount,
                                   int AStartRow, const char* AFormat) {
    if (AColumn < 0 || AColumn >= MaxDataColumns || ACount < 0 || AStartRow < 0) return false;
    if (ACount > 0 && !AValues) return false;
    if (!IsSingleFloatFormat(AFormat)) return false;
    // The last data row is AStartRow + ACount - 1; with ACount 0 and AStartRow 0 this passes -1,
    // which resets the rows to 2.
    EnsureGridSize(AColumn, ACount + AStartRow - 1);
    SetCell(Grid, AColumn + 1, 0, AHeader);
    // Value k goes to grid row AStartRow + k + 1, so AStartRow 0 fills rows 1 to ACount.
    for (int k = 0; k < ACount; ++k) SetCell(Grid, AColumn + 1, AStartRow + k + 1, FormatCellValue(AFormat, AValues[k]));
    return true;
}

QSize TfmTextWindow::SizeForLines(const QStringList& ALines) const {
    const QFontMetrics metrics(Memo->font());
    int widest = 0;
    for (const QString& line : ALines) widest = std::max(widest, metrics.horizontalAdvance(line));
    // The editor's frame, its document margins and the scroll bar it always shows.
    const int margins = 2 * Memo->frameWidth() + 2 * int(std::ceil(Memo->document()->documentMargin())) + 4;
    const int bar = Memo->verticalScrollBar()->sizeHint().width();
    // An empty list is sized as one line.
    const int lines = int(std::max<qsizetype>(1, ALines.size()));
    return QSize(std::max(WindowWidth, widest + margins + bar),
                 std::max(WindowHeight, lines * metrics.lineSpacing() + margins + bar));
}

TfmTextWindow* ShowTextWindow(int AMode, const QStringList& ALines, const QString& ACaption, bool AStripMarkup) {
    auto* window = new TfmTextWindow(nullptr, AMode);
    const QStringList lines = AStripMarkup ? StripMarkupLines(ALines) : ALines;
    // Repainting is held off while the whole text is loaded; this happens in table mode too.
    window->Memo->setUpdatesEnabled(false);
    window->Memo->setPlainText(lines.join(QLatin1Char('\n')));
    window->Memo->setUpdatesEnabled(true);
    window->setWindowTitle(ACaption);
    const QSize wanted = window->SizeForLines(lines);
    if (QMdiSubWindow* sub = AddMdiChild(window)) {
        // The work area gives a new child its content's preferred size, much smaller than its
        // lines: size it for them, within the area.
        sub->resize(wanted + (sub->size() - window->size()));
        PlaceInFreeArea(sub);
    } else {
        // Without an MDI area the window stays top-level and takes the wanted size directly.
        window->resize(wanted);
    }
    return window;
}
