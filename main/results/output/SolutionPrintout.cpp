// The one-page printout of a result window: a four-line header with the event data, the chosen
// balls down the left column and the chosen report blocks with the footnote lines on the right,
// all report lines written with their inline codes by TextOutMarkup. The same page is rendered on
// a picture for the print options dialog's preview.
#include "main/results/output/TfmOutput.h"

#include "main/core/BuildInfo.h"
#include "main/core/OrvException.h"
#include "main/core/helpers/ExceptionMessage.h"
#include "main/core/helpers/MessageValues.h"
#include "main/core/messages/MessageBoxes.h"
#include "main/core/platform/Numbers.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/ui/PrintSupport.h"
#include "main/results/output/TfmPrintForm.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QSlider>

#include <algorithm>
#include <cmath>

using namespace Tavo;

namespace {

// A rectangle as left, top, right, bottom, the way the page is laid out.
struct Box {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

struct PageLayout {
    Box Inner, Header, Balls, Text;
};

// The margin preference in inches. A text that is no number throws the conversion error; a
// negative or non-finite margin throws as well.
double MarginInches() {
    const std::string text = CurrentPreferences().Text("DefaultMargin");
    const double margin = StrToFloatAnySeparator(text);
    if (!std::isfinite(margin) || margin < 0)
        throw Orvanda::OrvEConversionError(
            ("The page margin \"" + ShortenedForMessage(text) + "\" is not a valid margin").c_str());
    return margin;
}

// The page's rectangles for a device of ALX x ALY dots per inch and AWidth x AHeight printable
// pixels. Throws when the margin leaves no room for the header and the balls.
PageLayout LayOutPage(double ALX, double ALY, int AWidth, int AHeight) {
    const double m = MarginInches();
    PageLayout page;
    page.Inner = {int(ALX * m), int(ALY * m), int(AWidth - ALX * m), int(AHeight - ALY * m)};
    page.Header = {page.Inner.Left, page.Inner.Top, page.Inner.Right, int(page.Inner.Top + 0.6 * ALY)};
    // The ball column is the left half of the inner rectangle.
    page.Balls = {page.Inner.Left, page.Header.Bottom, page.Inner.Left + page.Inner.Width() / 2, page.Inner.Bottom};
    page.Text = {int(page.Balls.Right + 0.125 * ALX), int(page.Header.Bottom + 0.125 * ALY), page.Inner.Right,
                 page.Inner.Bottom};
    if (page.Inner.Width() <= 0 || page.Balls.Height() <= 0 || page.Balls.Width() <= 0)
        throw Orvanda::OrvEOutOfRange(("The page margin of " + FloatToStr(m) +
                                       " inches leaves no room for the printout on the page")
                                          .c_str());
    return page;
}

QFont PixelFont(const QString& AFace, double APixels) {
    QFont font(AFace);
    font.setPixelSize(std::max(1, int(APixels)));
    return font;
}

// Follows TextOutMarkup without drawing and notes how far right its text reaches.
class MeasuringMarkupCanvas : public MarkupCanvas {
public:
    MeasuringMarkupCanvas(const QFont& AFont, QPaintDevice* ADevice) : FFont(AFont), FDevice(ADevice) {}
    QFont Font() const override { return FFont; }
    void SetFont(const QFont& AFont) override { FFont = AFont; }
    double TextOut(double AX, double, const QString& AText) override {
        const double advance = QFontMetricsF(FFont, FDevice).horizontalAdvance(AText);
        Right = std::max(Right, AX + advance);
        return advance;
    }
    double Right = 0;

private:
    QFont FFont;
    QPaintDevice* FDevice;
};

double WidestMarkupLine(const std::vector<std::string>& ALines, const QFont& AFont, QPaintDevice* ADevice) {
    double widest = 0;
    for (const std::string& line : ALines) {
        MeasuringMarkupCanvas canvas(AFont, ADevice);
        TfmOutput::TextOutMarkup(canvas, 0, 0, QString::fromStdString(line));
        widest = std::max(widest, canvas.Right);
    }
    return widest;
}

// APixels when the widest of the lines (with their codes) fits AWidth on the device in a font of
// that height (PixelFont); else the largest whole-pixel height below it at which it fits.
double PixelsToFitWidth(const std::vector<std::string>& ALines, const QString& AFace, double APixels, double AWidth,
                        QPaintDevice* ADevice) {
    double pixels = std::max(1.0, APixels);
    while (pixels > 1) {
        const double widest = WidestMarkupLine(ALines, PixelFont(AFace, pixels), ADevice);
        if (widest <= AWidth) break;
        // Widths grow about linearly with the height; the hinting of small sizes may need a step more.
        pixels = std::max(1.0, std::min(std::floor(pixels) - 1, std::floor(pixels * AWidth / widest)));
    }
    return pixels;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Report markup

QFont PainterMarkupCanvas::Font() const { return FPainter.font(); }

void PainterMarkupCanvas::SetFont(const QFont& AFont) { FPainter.setFont(AFont); }

double PainterMarkupCanvas::TextOut(double AX, double AY, const QString& AText) {
    const QFontMetricsF metrics(FPainter.font(), FPainter.device());
    FPainter.drawText(QPointF(AX, AY + metrics.ascent()), AText);
    return metrics.horizontalAdvance(AText);
}

void TfmOutput::TextOutMarkup(MarkupCanvas& ACanvas, double AX, double AY, const QString& AText) {
    if (!AText.contains("@b") || !AText.contains("@n")) {
        ACanvas.TextOut(AX, AY, AText);
        return;
    }
    QFont font = ACanvas.Font();
    const int normal = font.pixelSize() > 0 ? font.pixelSize() : std::max(1, int(font.pointSizeF()));
    const int small = std::max(1, int(0.7 * normal));
    double shift = 0;
    double x = AX;
    QString rest = AText;
    while (!rest.isEmpty()) {
        const qsizetype at = rest.indexOf(QLatin1Char('@'));
        if (at < 0) {
            ACanvas.TextOut(x, AY + shift, rest);
            break;
        }
        if (at > 0) x += ACanvas.TextOut(x, AY + shift, rest.left(at));
        const QChar code = at + 1 < rest.size() ? rest.at(at + 1) : QChar();
        rest = rest.mid(at + 2);
        switch (code.unicode()) {
        case 'b': font.setBold(true); break;
        case 'n': font.setBold(false); break;
        case 's':
            font.setPixelSize(small);
            shift = small / 2;
            break;
        case 'o':
            font.setPixelSize(normal);
            shift = 0;
            break;
        default: continue; // any other code is dropped
        }
        ACanvas.SetFont(font);
    }
}

void TfmOutput::TextOutMarkup(QPainter& APainter, double AX, double AY, const QString& AText) {
    PainterMarkupCanvas canvas(APainter);
    TextOutMarkup(canvas, AX, AY, AText);
}

// ---------------------------------------------------------------------------------------------
// Page content

std::vector<std::string> TfmOutput::PrintHeaderLines(const std::string& ADescription) const {
    const std::string norm = Job->NormType == 0 ? "L1" : "L2";
    return {
        "Event Date: @b" + OutputDateText(Job->Data, true) + "@n Event Time: @b" + OutputDateText(Job->Czas, false) +
            "@n",
        "Location:  X = @b" + FormatFloat("0", Job->X) + "@n[m] Y = @b" + FormatFloat("0", Job->Y) + "@n[m] Z = @b" +
            FormatFloat("0", Job->Z) + "@n[m]",
        "Norm: @b" + norm + "@n Datacount: @b" + IntToStr(Job->NominalInput.GetCount()) + "@n Version: @b" +
            BuildInfo::VersionText + "@n",
        "Information: @b" + ADescription + "@n",
    };
}

PrintChoices TfmOutput::CurrentPrintChoices() const {
    PrintChoices choices;
    choices.Description = Job->Description;
    choices.Full = PrintFullSolution;
    choices.TraceNull = PrintTraceNullSolution;
    choices.DoubleCouple = PrintDoubleCoupleSolution;
    choices.Footnotes = Job->DBSFile;
    return choices;
}

// The report lines of the chosen solutions: blocks of n / 3 lines from lines 0, 25 and 50 of the
// result text; a block ends at the end of a shorter text.
std::vector<std::string> TfmOutput::ChosenReportLines(const PrintChoices& AChoices) const {
    const std::vector<std::string>& report = Job->Wynik;
    const std::size_t n = report.size();
    const bool chosen[3] = {AChoices.Full, AChoices.TraceNull, AChoices.DoubleCouple};
    std::vector<std::string> lines;
    for (int block = 0; block < 3; ++block) {
        if (!chosen[block]) continue;
        const std::size_t start = std::size_t(block) * 25;
        for (std::size_t i = start; i < std::min(start + n / 3, n); ++i) lines.push_back(report[i]);
    }
    return lines;
}

QImage TfmOutput::CreatePrintBall(int AKind, int ASize, bool AForPrinter) {
    try {
        return CreateMechanismBitmap(AKind, ASize, AForPrinter, -1, -1);
    } catch (...) {
        std::string message;
        if (CurrentExceptionMessage(message))
            ShowWarning("Wystąpił problem podczas przygotowania graficznego rozwiązania tensora momentu sejsmicznego. "
                        "Program zwrócił następujący komunikat: " +
                        message + ". Mogą wystąpić problemy z wydrukiem rozwiązania.");
        else
            ShowWarning("Wystąpił niezydentyfikowany problem podczas przygotowania graficznego rozwiązania tensora "
                        "momentu sejsmicznego. Mogą wystąpić problemy z wydrukiem rozwiązania.");
        return QImage();
    }
}

void TfmOutput::DrawMechanismInto(QPainter& ATarget, int AKind, int ASize, int AX, int AY, bool AForPrinter) {
    const QImage ball = CreatePrintBall(AKind, ASize, AForPrinter);
    if (!ball.isNull()) ATarget.drawImage(QRect(AX, AY, ASize, ASize), ball);
}

void TfmOutput::StretchToPrinter(const QImage& AImage, QPainter& APrinter, int AX, int AY, int AWidth, int AHeight) {
    if (!AImage.isNull()) APrinter.drawImage(QRect(AX, AY, AWidth, AHeight), AImage);
}

void TfmOutput::PaintPrintPage(QPainter& APainter, int ALX, int ALY, int AWidth, int AHeight, bool APreview,
                               const PrintChoices& AChoices) {
    const PageLayout page = LayOutPage(ALX, ALY, AWidth, AHeight);
    const QString face = QString::fromStdString(CurrentPreferences().Text("DefaultFontName"));
    APainter.setPen(QPen(Qt::black, 1));
    APainter.setBrush(Qt::white);

    // Header: its height sets the font, made smaller where the widest line would pass the margin.
    const std::vector<std::string> header = PrintHeaderLines(AChoices.Description);
    const int headerHeight = page.Header.Height();
    const int pitch = headerHeight / 4;
    const double headerPixels = PixelsToFitWidth(header, face, APreview ? 0.8 * pitch : 0.8 * 0.25 * headerHeight,
                                                 page.Header.Width(), APainter.device());
    APainter.setFont(PixelFont(face, headerPixels));
    for (std::size_t i = 0; i < header.size(); ++i) {
        const double y = APreview ? page.Inner.Top + double(i) * pitch : page.Header.Top + double(i) * 0.2 * headerHeight;
        TextOutMarkup(APainter, page.Header.Left, int(y), QString::fromStdString(header[i]));
    }

    // Balls, the chosen ones from the top of the column.
    const int s = std::min(page.Balls.Width(), page.Balls.Height() / 3);
    if (s > 0) {
        const int dx = (page.Balls.Width() - s) / 2;
        const int dy = (page.Balls.Height() / 3 - s) / 2;
        const int reduction = std::clamp(CurrentPreferences().Integer("InMemoryScale"), 1, 8);
        const bool chosen[3] = {AChoices.Full, AChoices.TraceNull, AChoices.DoubleCouple};
        int j = 0;
        for (int kind = 1; kind <= 3; ++kind) {
            if (!chosen[kind - 1]) continue;
            const int x = page.Balls.Left + dx;
            const int y = page.Balls.Top + dy + j * s;
            if (APreview)
                DrawMechanismInto(APainter, kind, s, x, y, true);
            else
                StretchToPrinter(CreatePrintBall(kind, std::max(1, s / reduction), true), APainter, x, y, s, s);
            ++j;
        }
    }

    // Reports and footnotes, scaled so the whole result text would fill four fifths of the column,
    // and smaller where the lines printed would reach past its bottom or its right edge.
    const std::vector<std::string>& report = Job->Wynik;
    if (report.empty() || page.Text.Width() <= 0 || page.Text.Height() <= 0) return;
    double weights = 0;
    for (const std::string& line : report) weights += QString::fromStdString(line).size() >= 2 ? 1.0 : 0.7;
    std::vector<std::string> printed = ChosenReportLines(AChoices);
    const std::size_t reportLines = printed.size();
    printed.insert(printed.end(), AChoices.Footnotes.begin(), AChoices.Footnotes.end());
    double last = 0; // the last line's place, in line units
    for (std::size_t i = 0; i + 1 < printed.size(); ++i) last += i < reportLines && printed[i].empty() ? 0.7 : 1.1;
    // A text line is about 1.2 units high.
    const double byHeight = std::min(0.8 * page.Text.Height() / weights, page.Text.Height() / (last + 1.2));
    const double unit = PixelsToFitWidth(printed, face, byHeight, page.Text.Width(), APainter.device());
    APainter.setFont(PixelFont(face, unit));
    double p = 0;
    for (std::size_t i = 0; i < printed.size(); ++i) {
        TextOutMarkup(APainter, page.Text.Left, int(page.Text.Top + p * unit), QString::fromStdString(printed[i]));
        p += i < reportLines && printed[i].empty() ? 0.7 : 1.1;
    }
}

QImage TfmOutput::RenderPrintPage(int ADpiX, int ADpiY, int AWidth, int AHeight, bool AForPrinter) {
    return RenderPrintPage(ADpiX, ADpiY, AWidth, AHeight, AForPrinter, CurrentPrintChoices());
}

QImage TfmOutput::RenderPrintPage(int ADpiX, int ADpiY, int AWidth, int AHeight, bool,
                                  const PrintChoices& AChoices) {
    QImage page(std::max(1, AWidth), std::max(1, AHeight), QImage::Format_RGB32);
    page.setDotsPerMeterX(int(ADpiX / 0.0254));
    page.setDotsPerMeterY(int(ADpiY / 0.0254));
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        painter.setRenderHint(QPainter::TextAntialiasing);
        PaintPrintPage(painter, ADpiX, ADpiY, AWidth, AHeight, true, AChoices);
    }
    if (CurrentPreferences().Checked("Force8Bit")) return page.convertToFormat(QImage::Format_Indexed8);
    return page;
}

// ---------------------------------------------------------------------------------------------
// Printing

void TfmOutput::PrintSolution() {
    QPrinter& printer = ProgramPrinter();
    const int resolution = printer.resolution();
    const QRect paper = printer.pageLayout().paintRectPixels(resolution);
    // A margin that is no number or leaves no page stops here, before a print job exists.
    LayOutPage(resolution, resolution, paper.width(), paper.height());

    const PrintChoices choices = CurrentPrintChoices();
    QPainter painter;
    try {
        ShowProcessing("Trwa przesyłanie dokumentu do wydruku...", "Drukowanie");
        printer.setDocName(QString("Output document ") + BuildInfo::Generator + " " +
                           QFileInfo(QString::fromStdString(Job->MBIFilename)).fileName());
        if (!painter.begin(&printer))
            throw Orvanda::OrvEIOError(("The printer could not start the document" +
                                        (printer.outputFileName().isEmpty()
                                             ? std::string()
                                             : " " + printer.outputFileName().toStdString()))
                                           .c_str());
        painter.setRenderHint(QPainter::TextAntialiasing);
        PaintPrintPage(painter, resolution, resolution, paper.width(), paper.height(), false, choices);
        painter.end();
        HideProcessing();
    } catch (...) {
        if (painter.isActive()) painter.end();
        HideProcessing();
        std::string message;
        if (CurrentExceptionMessage(message))
            ShowWarning("An unexpected error of class TException has occured.  The returned message is: " + message +
                        ".");
        else
            ShowWarning("An unexpected error of undetermined class has occured during data transfer from TAVO to "
                        "printer. ");
    }
}

void TfmOutput::PrintPageEx() {
    const int position = DepthTrack->value();
    bool movedToNominal = false;
    try {
        bool keepSlot = false;
        if (Job->DepthTest && position > 0) {
            if (AskYesNo("Do wydrukowania przygotowano dodatkowe rozwiązanie z testu głębokości (" +
                         Description->text().toStdString() + "). \nCzy zmienić je na rozwiązanie podstawowe na "
                                                             "potrzeby wydruku?")) {
                DepthTrack->setValue(0);
                movedToNominal = true;
            } else {
                keepSlot = true;
            }
        }
        TfmPrintForm form(this);
        if (keepSlot) form.Description->setText(Description->text());
        // The first preview also checks the page: a margin that leaves none is reported here.
        form.SetPreview(RenderPrintPage(96, 96, 748, 1077, true, form.Choices()));
        if (form.exec() == QDialog::Accepted && PrintDialog(this)) {
            const PrintChoices choices = form.Choices();
            Job->Description = choices.Description;
            PrintDoubleCoupleSolution = choices.DoubleCouple;
            PrintTraceNullSolution = choices.TraceNull;
            PrintFullSolution = choices.Full;
            Job->DBSFile = choices.Footnotes;
            PrintSolution();
        }
    } catch (...) {
        std::string message;
        if (CurrentExceptionMessage(message))
            ShowWarning("Wystąpił błąd wykonania funkcji {void TfmOutput::PrintPageEx(void)}. Zwrócony został "
                        "następujący komunikat: " +
                        message + ". Otrzymany wydruk rozwiązania może być nieprawidłowy");
        else
            ShowWarning("Wystąpił niezydentyfikowany błąd wykonania funkcji {void TfmOutput::PrintPageEx(void)}. "
                        "Otrzymany wydruk rozwiązania może być nieprawidłowy.");
    }
    if (movedToNominal) DepthTrack->setValue(position);
}
