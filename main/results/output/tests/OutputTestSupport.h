#pragma once
// Records, stand-ins and probes for the result window's tests.
#include "main/core/messages/HeadlessReporter.h"
#include "main/core/ui/MainWindowLink.h"
#include "main/core/ui/PrintSupport.h"
#include "main/engine/SMTThreadStruct.h"
#include "main/results/output/TfmOutput.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QPageSize>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace OutputTests {

// A job inverted by the engine: AStations stations around a thrust double couple, with the norm,
// an optional jackknife test and one depth variant per offset (each of ADepthLines lines from a
// slightly rotated mechanism). Event at X 1000, Y 2000, Z 1000 m; file "/data/events/EVENT.MBI".
std::unique_ptr<Tavo::SMTThreadStruct> EngineJob(std::int8_t ANorm, bool AJackknife,
                                                 const std::vector<double>& AOffsets, int AStations = 10,
                                                 int ADepthLines = 8);

// An L2 job inverted by the engine for the example event's twelve stations RUD01..RUD12 around its
// thrust (strike 30, dip 60, rake 90, 800 m below them), with every view element and the station
// names on: names that crowd each other and the P letter on the ball.
std::unique_ptr<Tavo::SMTThreadStruct> ExampleStationsJob();

// A job with one nominal solution of the given north-east-down tensor (elements M11, M12, M13,
// M22, M23, M33), planes and axes as given, and stations from rays (north, east, down) with
// amplitudes. Every view element is off; tests switch on what they look at.
struct Ray {
    double North, East, Down, U;
};
std::unique_ptr<Tavo::SMTThreadStruct> TensorJob(const double AM[6], const std::vector<Ray>& ARays);

// A main window for the result window: an MDI area and the nine solution view actions, whose
// triggering dispatches to the active result window as the shell does.
class FakeMainWindow : public MainWindowLink {
public:
    FakeMainWindow();
    ~FakeMainWindow() override;
    QMdiArea* MdiArea() override { return FArea.get(); }
    QAction* Action(const QString& AName) override;
    // Triggers the action of the Tag as the user would (menu or pop-up).
    void Trigger(int ATag);
    TfmOutput* ActiveResultWindow() const;

private:
    std::unique_ptr<QMdiArea> FArea;
    std::map<QString, QAction*> FActions;
    MainWindowLink* FPrevious;
};

// The print dialogs: confirm (or not) and print into a PDF file, on the printer's paper or on the
// paper chosen as a user would in the dialog.
class PdfPrintDialogs : public PrintDialogFactory {
public:
    explicit PdfPrintDialogs(const std::string& APdf, bool AConfirm = true);
    PdfPrintDialogs(const std::string& APdf, QPageSize::PageSizeId APaper);
    ~PdfPrintDialogs() override;
    bool ExecPrintDialog(QPrinter& APrinter, QWidget* AOwner) override;
    int Asked = 0;

private:
    std::string FPdf;
    bool FConfirm;
    std::optional<QPageSize::PageSizeId> FPaper;
    PrintDialogFactory* FPrevious;
};

// The text of a PDF file by pdftotext (empty when the file is missing or unreadable).
std::string PdfText(const std::string& APdf);

// The words of a one-page PDF file with their boxes in points (pdftotext -bbox), and the page's size.
struct PdfWord {
    QString Text;
    double Left, Top, Right, Bottom;
};
struct PdfPage {
    double Width = 0, Height = 0;
    std::vector<PdfWord> Words;
};
PdfPage PdfWords(const std::string& APdf);

// Answers the next file dialogs with the path (empty: Cancel) and notes what they showed.
class FileDialogScope {
public:
    explicit FileDialogScope(const std::string& APath);
    ~FileDialogScope();
    QString Title, Folder, FileName;
    int Shown = 0;
    std::string Path;
};

// Runs AAction on the first visible top-level widget of type T once the event loop sees one
// (a modal dialog being shown).
template <class T>
void WhenShown(std::function<void(T&)> AAction) {
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [AAction, poll]() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* target = qobject_cast<T*>(widget); target && target->isVisible()) {
                AAction(*target);
                *poll = nullptr;
                return;
            }
        QTimer::singleShot(5, *poll);
    };
    QTimer::singleShot(0, *poll);
}

// Pixels of a colour in the four quadrants about the picture's centre: NE, NW, SW, SE.
struct Quadrants {
    int NE = 0, NW = 0, SW = 0, SE = 0;
};
Quadrants CountColour(const QImage& AImage, QRgb AColour, int ATolerance = 0);
// True when the picture holds a pixel of the colour (within the tolerance per channel).
bool HasColour(const QImage& AImage, QRgb AColour, int ATolerance = 0);

// Resets the headless preferences when the scope ends.
struct PreferencesScope {
    ~PreferencesScope();
};

} // namespace OutputTests
