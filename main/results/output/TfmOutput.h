#pragma once
// The result window of one moment tensor inversion: the job's summary, the full, trace-null and
// double-couple solutions with their figures (one TResults frame each), the beach balls with
// stations, axes and nodal planes, the jackknife and depth-test solutions, station hints under the
// mouse, saving as a solution file (.qcf), picture export and a one-page printout.
//
// Entry points for the rest of the program:
// - The job supervisor (a finished job) and OpenSolutionFile (a .qcf read from disk) make a
//   window with ShowResultWindow(job, caption): the window takes a deep copy of the record, so the
//   caller may free or reuse its record at once. The window opens in the main window's MDI area
//   (MainWindowLink) when there is one, else as a top-level window; it frees itself when closed.
// - The main window dispatches the solution view commands, action Tags 6001-6009 (ViewCommands
//   below), to UpdateOutput(tag) of the active result window, and calls UpdateMainActions when
//   its Solution menu (Tag 6000) opens, so the commands' check marks show this window's state.
// - Save (SaveResults), print (PrintPageEx, in SolutionPrintout.cpp) and picture export
//   (ExportPicture, CreateMechanismBitmap, in MechanismDrawing.cpp) act on the active window.
// - The window is an MDI child of kind wkSolution (5) for the main window's action states.
//
// Everything runs on the main thread. The preferences are read by control name at each use.
#include "cairo/OrvCairoLabels.h"
#include "main/core/ui/MdiChild.h"
#include "main/engine/AddDatas.h"
#include "main/engine/SMTInputData.h"
#include "main/engine/SMTThreadStruct.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPainter;
class QPrinter;
class QScrollArea;
class QSlider;
class QStatusBar;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class TResults;
class TfmOutput;

namespace Orvanda {
class OrvCairo_Meca;
}

// The paint box of the result window: paints through its window and reports the mouse.
class TOutputImage : public QWidget {
    Q_OBJECT
public:
    explicit TOutputImage(TfmOutput* AOwner);

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;

private:
    TfmOutput* FOwner;
};

// A side panel that collapses to its button (the jackknife list's panel).
class TExpandPanel : public QWidget {
    Q_OBJECT
public:
    TExpandPanel(QWidget* AContent, int AExpandedWidth, QWidget* AParent);
    bool IsExpanded() const { return FExpanded; }
    void SetExpanded(bool AExpanded);
    QToolButton* Button() const { return FButton; }

signals:
    void PanelExpanded();
    void PanelCollapsed();

private:
    QToolButton* FButton;
    QWidget* FContent;
    int FExpandedWidth;
    bool FExpanded = true;
};

// The date (ADate) or the time of day of a date-time number as the result window writes it;
// empty for a number no calendar holds.
std::string OutputDateText(double AValue, bool ADate);

// What the printout prints besides the solution: the print options dialog's choices.
struct PrintChoices {
    std::string Description;          // header line "Information"
    bool Full = true;                 // balls and report blocks drawn
    bool TraceNull = true;
    bool DoubleCouple = true;
    std::vector<std::string> Footnotes; // lines under the reports
};

// Where TextOutMarkup writes: a painter (PainterMarkupCanvas) or, in tests, a recorder.
class MarkupCanvas {
public:
    virtual ~MarkupCanvas();
    virtual QFont Font() const = 0;
    virtual void SetFont(const QFont& AFont) = 0;
    // Writes the text in the current font with the top of its line at AY; answers its advance.
    virtual double TextOut(double AX, double AY, const QString& AText) = 0;
};

class PainterMarkupCanvas : public MarkupCanvas {
public:
    explicit PainterMarkupCanvas(QPainter& APainter) : FPainter(APainter) {}
    QFont Font() const override;
    void SetFont(const QFont& AFont) override;
    double TextOut(double AX, double AY, const QString& AText) override;

private:
    QPainter& FPainter;
};

class TfmOutput : public QWidget, public MdiChild {
    Q_OBJECT
public:
    WindowKind Kind() const override { return wkSolution; }

    // One solution view command of the main window: its Tag and its action's objectName.
    struct ViewCommand {
        int Tag;
        const char* ActionName;
    };
    // Tags 6001-6009 in order: mShowStations, mShowDC, mShowAxes, mShowCenter, mWulffProjection,
    // mSchmidtProjection, mLowerHemisphere, mUpperHemisphere, mShowStationLabels.
    static const std::vector<ViewCommand>& ViewCommands();

    // A window showing a deep copy of AJob. The caller sets the caption and shows it (or uses
    // ShowResultWindow, which does both).
    explicit TfmOutput(const Tavo::SMTThreadStruct& AJob, QWidget* AParent = nullptr);
    ~TfmOutput() override;

    // Makes a result window for a copy of AJob with the caption, puts it into the main window's
    // MDI area when there is one, shows it and returns it (owned by its sub-window or by itself;
    // it is freed when the user closes it).
    static TfmOutput* ShowResultWindow(const Tavo::SMTThreadStruct& AJob, const QString& ACaption);

    // --- Commands of the main window ---
    // The view command with that Tag (6001-6009; others do nothing); redraws and updates the
    // status bar.
    void UpdateOutput(int ATag);
    // Sets the check marks of the main window's solution view actions from this window.
    void UpdateMainActions();
    // The save command: asks for a file name and writes the job copy as a solution file. Returns
    // true when a file was written; a failed write is reported and the old file stays.
    bool SaveResults();
    // The print command: print options dialog with preview, printer dialog, one page.
    void PrintPageEx();

    // --- Pages and frames ---
    void FillPage(int AIndex);
    void RedrawActivePage();
    void FillResults(int AKind);
    void FillJacknifeList();
    void SelectDepthSlot(int ASlot);
    void UpdateStatusBar();
    static void TranslateResultsFrame(TResults* AFrame);

    // Where the "All" page of a paint box of AWidth x AHeight puts the three balls (full,
    // trace-null, double-couple, side by side) and their names above them, ACaptionHeight high.
    // BallSize 0: no room for a ball.
    struct AllPageLayout {
        int BallSize = 0;
        QRect Balls[3];
        QRect Captions[3];
    };
    static AllPageLayout LayOutAllPage(int AWidth, int AHeight, int ACaptionHeight);
    // The name written above a kind's ball on the "All" page (the frame's name).
    QString AllPageCaption(int AKind) const;

    // --- Solutions (kinds 1 full, 2 trace-null, 3 double-couple) ---
    const std::vector<Tavo::FaultSolution>* GetSolutionList(int AKind) const;
    // The solution of a kind the window shows (the first entry whose type is NominalKey, else the
    // first entry); null when the kind has none.
    const Tavo::FaultSolution* GetShownSolution(int AKind) const;
    bool IsRemovedStationSelected(const std::string& ADescription, const std::string& AType) const;

    // --- Drawing (MechanismDrawing.cpp) ---
    // The beach ball of a kind through the cairo plotter (already made at its final size), the
    // picture at (AX, AY) of the paint box. With ARecordHints the station rectangles are
    // recorded for the hints (screen pictures only).
    void DrawMechanism(Orvanda::OrvCairo_Meca& APlotter, int AKind, int AX, int AY, bool ARecordHints = true);
    // A PNG (type 1), SVG (2), PDF (3) or PostScript (4) picture of a kind, ASize pixels or points
    // square; type 0 does nothing. Throws Orvanda::OrvEIOError when the file cannot be written
    // (the old file, if any, stays).
    void ExportPicture(int AKind, int ASize, int ACanvasType, const std::string& AFileName);
    // The beach ball of a kind drawn pixel by pixel, ASize square. AX, AY: the picture's place in
    // the paint box for the hint rectangles; -1, -1 records none (printout, preview, exports).
    QImage CreateMechanismBitmap(int AKind, int ASize, bool AForPrinter, int AX, int AY);
    // Normalised stereonet radius of a ray at twice AHalfAngle from the vertical: projection 0
    // Wulff (equal angle), 1 Schmidt (equal area).
    static double ProjectionRadius(int AProjection, double AHalfAngle);

    // --- Printout (SolutionPrintout.cpp) ---
    // Prints the page with the window's current print flags, description and footnotes.
    void PrintSolution();
    // The page as the printer gets it, on a picture of AWidth x AHeight at the given resolution:
    // with the window's current state, or with the dialog's choices. Throws for a margin that is
    // not a number or leaves no page.
    QImage RenderPrintPage(int ADpiX, int ADpiY, int AWidth, int AHeight, bool AForPrinter);
    QImage RenderPrintPage(int ADpiX, int ADpiY, int AWidth, int AHeight, bool AForPrinter,
                           const PrintChoices& AChoices);
    // Draws the ball of a kind, ASize square, at (AX, AY) of the target; a failure is reported
    // and leaves the square empty.
    void DrawMechanismInto(QPainter& ATarget, int AKind, int ASize, int AX, int AY, bool AForPrinter);
    static void StretchToPrinter(const QImage& AImage, QPainter& APrinter, int AX, int AY, int AWidth,
                                 int AHeight);
    // Writes a report line with its codes: "@b" bold on, "@n" bold off, "@s" subscript (smaller,
    // lowered), "@o" normal. A line without both "@b" and "@n" is written as it stands. The
    // font's height must be set in pixels.
    static void TextOutMarkup(MarkupCanvas& ACanvas, double AX, double AY, const QString& AText);
    static void TextOutMarkup(QPainter& APainter, double AX, double AY, const QString& AText);
    // The four header lines of the printout, with markup.
    std::vector<std::string> PrintHeaderLines(const std::string& ADescription) const;
    PrintChoices CurrentPrintChoices() const;

    // --- State (read by the drawings, the printout, the print dialog and tests) ---
    Tavo::SMTThreadStruct& JobCopy() { return *Job; }
    const Tavo::SMTThreadStruct& JobCopy() const { return *Job; }
    const std::string& GetNominalKey() const { return NominalKey; }
    const std::string& GetJacknifeKey() const { return JacknifeKey; }
    bool IsLowerHemisphere() const { return LowerHemisphere; }
    bool HasInputLines() const { return HasInput; }
    // Hint rectangles, one per station symbol drawn: left, right, top, bottom, station index.
    const std::vector<int>& HintLefts() const { return HintLeft; }
    const std::vector<int>& HintRights() const { return HintRight; }
    const std::vector<int>& HintTops() const { return HintTop; }
    const std::vector<int>& HintBottoms() const { return HintBottom; }
    const std::vector<int>& HintStations() const { return HintStation; }
    // Where the last ball drawn wrote its station names and its P and T letters, in the ball's
    // picture (names that found no free place are not among them).
    const std::vector<Orvanda::LabelBox>& StationLabelBoxes() const { return FStationLabelBoxes; }
    const std::vector<Orvanda::LabelBox>& AxisLetterBoxes() const { return FAxisLetterBoxes; }
    QString StatusPanelText(int APanel) const;
    // The hint text shown last ("" when none).
    QString ImageHint() const { return FImageHint; }

    bool PrintFullSolution = true;
    bool PrintTraceNullSolution = true;
    bool PrintDoubleCoupleSolution = true;

    // Controls, named as their objectNames.
    QWidget* LeftPanel;
    TOutputImage* Image;
    QLabel* Description;
    QWidget* RightPanel;
    TExpandPanel* EPanel;
    QListWidget* JacknifeList;
    QTabWidget* PageControl;
    QWidget* TabAllSolutions;
    QWidget* TabFullSolution;
    QWidget* TabTraceNullSolution;
    QWidget* TabDoubleCoupleSolution;
    QLabel* Label7;
    QTreeWidget* Lista;
    TResults* FullSolution;
    TResults* TraceNullSolution;
    TResults* DoubleCoupleSolution;
    QWidget* PanelBottom;
    QSlider* DepthTrack;
    QStatusBar* StatusBar;
    QMenu* SolutionPopup;

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    friend class TOutputImage;
    void PaintImage(QPainter& APainter);
    void ImageMouseMove(int AX, int AY);
    void ImagePopup(const QPoint& APos);
    void PageControlChange(int AIndex);
    void DepthTrackChange(int APosition);
    void EPanelExpanded();
    void EPanelCollapsed();
    // The right panel's width with the jackknife list open or not (collapsed or hidden).
    int RightPanelWidth(bool AJacknifeOpen) const;
    // The main window's action of that name, or this window's own stand-in when there is none.
    QAction* ViewAction(const char* AName);
    // The solutions of a kind whose planes are drawn under the shown one (jackknife test of the
    // shown slot), each with whether its entry is selected in the jackknife list.
    void ForEachJacknifeSolution(int AKind,
                                 const std::function<void(const Tavo::FaultSolution&, bool)>& AAction) const;
    void ClearHints();
    void AddHintArea(int AX, int AY, int AHalfSize, int AStation);
    TResults* ResultsFrame(int AKind) const;
    int DepthSlotCount() const;
    void PaintPrintPage(QPainter& APainter, int ALX, int ALY, int AWidth, int AHeight, bool APreview,
                        const PrintChoices& AChoices);
    std::vector<std::string> ChosenReportLines(const PrintChoices& AChoices) const;
    // A ball for the page; a failure is reported and gives a null picture.
    QImage CreatePrintBall(int AKind, int ASize, bool AForPrinter);

    std::unique_ptr<Tavo::SMTThreadStruct> Job;
    std::string NominalKey = "N";
    std::string JacknifeKey = "J";
    Tavo::SMTInputData SavedInput;
    Tavo::AddDatas SavedAddDatas;
    std::vector<int> HintLeft, HintRight, HintTop, HintBottom, HintStation;
    bool LowerHemisphere = true;
    bool HasInput = false;
    QString FImageHint;
    std::vector<Orvanda::LabelBox> FStationLabelBoxes, FAxisLetterBoxes;
    std::vector<QAction*> FOwnActions;
    std::vector<QLabel*> FStatusPanels;
};
