#pragma once
// The seismogram window: one MDI child per opened waveform. It owns the seismogram document
// (Tavo::SignalFile), which owns the reader's container and the signal definition (.qci). The
// "Seismograms" tab shows the current channel in two panes (Graph1: the processed trace, velocity;
// Graph2: the integrated trace, displacement) with markers, the selection and the estimated S onset;
// the "Network" tab holds the station list and map; the "Processing" tab the inversion input list.
//
// Life: the main window's open command constructs the window (any exception of the document goes
// to it and no window remains), puts it into the MDI area, activates it and calls
// EditProperties(true); Cancel there closes (and so frees) the window. Closing a modified window
// asks whether to write the definition (QuerySaveDefinition). The main window's commands call the
// public operations on the active window; the state members are read by the main window and tests.
//
// The class is filled by several source files, one per area:
//   TfmMBI.cpp                the form, tabs, status bar, properties, modified flag, closing
//   SeismogramPanes.cpp       drawing of the two panes, header labels and status texts
//   TfmMBINavigation.cpp      channel stepping, time window, zoom, amplitude scale, selection
//   TfmMBIPicking.cpp         keys, mouse, wheel, picking, marker menus and dialogs
//   TfmMBIUtilities.cpp       exports and printing of the lists
//   TfmMBINetworkTab.cpp      station list, map and network templates
//   TfmMBIProcessingTab.cpp   processing list, automatic filters, job numbers
//   TfmMBISelections.cpp      sending selections to the spectral module
//
// Main thread only. No exception leaves a Qt event handler: handlers run their work through
// Guarded, which ends any exception in a warning box.
#include "graph/OrvGraph.h"
#include "main/core/platform/IniFile.h"
#include "main/core/ui/ElidingLabel.h"
#include "main/core/ui/MdiChild.h"
#include "main/seismogram/document/SignalFile.h"
#include "plugins/readers/common/SignalHandle.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;

namespace Tavo {
class NetFileInfo;
struct ChannelUse;
}

class TfmMBI : public QWidget, public MdiChild {
    Q_OBJECT
public:
    // The answers of the save question (message-box codes of the system this program came from).
    static constexpr int IDYES = 6;
    static constexpr int IDNO = 7;
    static constexpr int IDCANCEL = 2;

    // The document takes both objects at once (also when its constructor throws).
    TfmMBI(QWidget* AOwner, int AWindowNumber, std::unique_ptr<Tavo::IniFile> ADefinition,
           Tavo::SignalHandle AContainer);
    ~TfmMBI() override;

    WindowKind Kind() const override { return wkSeismogram; }
    bool IsModified() const override { return Modified; }
    QString DocumentPath() const override { return FilePath; }
    // The save question of a modified window; false (Cancel, or a definition that could not be
    // written) keeps the window open and modified.
    bool CloseQuery() override;

    // ---- the form: properties, modified flag, closing, tabs (TfmMBI.cpp) ---------------------
    // Fills the shared properties dialog, runs it when AShow (else takes OK), and on OK writes it
    // back, refills the station list, reloads, goes to the first channel and refreshes the visible
    // tab. Any other answer closes the window, which frees it: the caller must not touch it then.
    // False when the window was closed.
    bool EditProperties(bool AShow);
    void FillPropertiesDialog();
    void ApplyPropertiesDialog();
    // IDNO without asking when nothing is modified; otherwise asks and writes on Yes.
    int QuerySaveDefinition();
    // Copies the definition's markers into the marker slots of the signal file at the path.
    bool WriteMarkersToQSF(const std::string& APath, std::string* AError = nullptr);
    void SetModified(bool AValue);
    // Refreshes the visible tab (seismograms, network map or processing list).
    void PControlChange();
    // 1 Graph1 only, 2 Graph2 only, 3 both; anything else does nothing.
    void ShowPanes(int AMode);
    void FormShow();
    void FormResize();
    void FormActivate();
    // The texts of the five status panels (0 channel, 1 time window, 2 magnification, 3 "MOD").
    QString StatusText(int APanel) const;

    // ---- the panes (SeismogramPanes.cpp) ------------------------------------------------------
    void RedrawSeismograms();
    void ReloadSeismogram();
    void RefreshSeismogram();
    void ApplyPaneColors();
    void DrawMarkers();
    void DrawSelectionMarkers();
    void DrawZeroLine();
    void ApplyProcessingSettings();
    void DrawSeismogram();
    void UpdateChannelInfo();
    void UpdateStatusLine();
    void StatusResize();
    void Graph1AxisBottomLabel(Orvanda::TOrvGraph* ASender, double AValue, std::string& ALabel);
    // Amplitude labels that tell the ticks apart for any magnitude (exponent form outside 0.01 .. 1e6).
    void PaneAmplitudeLabel(Orvanda::TOrvGraph* ASender, double AValue, std::string& ALabel);
    void Graph1Click();

    // ---- navigation (TfmMBINavigation.cpp) ----------------------------------------------------
    void GoToChannel(int AChannel);
    void FirstChannel();
    void LastChannel();
    void NextChannel(int ACount);
    void PreviousChannel(int ACount);
    void ZoomIn();
    void ZoomOut();
    bool Zoom(double AFraction);
    void NavigateTime(int ACommand);
    double GetWindowFraction(double AFraction);
    void SetTimeWindow(double AStart, double AEnd);
    void ScaleAmplitude(Orvanda::TOrvGraph* APane, double AStep);
    bool IsUnitGain(int APane) const;
    int GetPaneIndex(const Orvanda::TOrvGraph* APane) const;
    void ClearSelection();

    // ---- keys, mouse, picking, marker menus (TfmMBIPicking.cpp) -------------------------------
    // Hooks the input handlers to the form and the panes; called once by the constructor.
    void InstallInputHandlers();
    // Sees every event of the form and its children first (key preview); true when consumed.
    bool PreviewEvent(QObject* AWatched, QEvent* AEvent);
    void KeybDown(int& AKey, Qt::KeyboardModifiers AShift);
    void GraphMouseUp(Orvanda::TOrvGraph* ASender, const Orvanda::TOrvMouseEvent& AEvent);
    void GraphMouseMove(Orvanda::TOrvGraph* ASender, const Orvanda::TOrvMouseEvent& AEvent);
    void FormMouseWheel(Qt::KeyboardModifiers AShift, int AWheelDelta, const QPoint& AMousePos, bool& AHandled);
    void PlaceMarkerAtCursor(char AKey, bool ABegin);
    void AutoPick(char AKey);
    void PropagateMarker(int AChannel, const std::string& AName, double ATime);
    bool SelectMarkerPair(const std::string& AStartName, const std::string& AEndName);
    // Asks which marker pair bounds a dragged window; on an answer writes (and propagates) both
    // markers at its ends and stores the selection with their definitions. True when it did.
    bool AskMarkerPair(double AStart, double AEnd);
    void ShowMarkerEditor();
    void MarkerPopupMenuPopup();
    void BuildChannelMenu();
    void ChannelMenuClick(QAction* ASender);

    // ---- exports and printing (TfmMBIUtilities.cpp) -------------------------------------------
    void ExportCurrentChannel(const std::string& AFileName, const std::string& ASeparator);
    // APair: start name, "/", end name.
    void ExportMarkerWindows(const std::string& AFileName, const std::string& APair, bool AHeader, bool AAllChannels);
    void PrintList();

    // ---- network tab (TfmMBINetworkTab.cpp) ---------------------------------------------------
    // Builds the content of TabSiec; called once by the constructor.
    void BuildNetworkTab();
    void DrawNetworkMap();
    void InvertPolarities();
    void ToggleChannels(const std::string& AText);
    void SaveTemplate(const std::string& APath);
    void ApplyTemplate(const std::string& APath);
    void RefreshTemplateList();
    void TabSiecResize();
    // Handlers of the tab's controls (jobprep).
    void NetListClick();
    void NetListMouseDown(const QPoint& APosition);
    void NetListColumnClick(int AColumn);
    void ReadNetTemplateButtonClick();
    void WriteNetTemplateButtonClick();
    void RemoveNetTemplateBufferClick();

    // ---- processing tab and jobs (TfmMBIProcessingTab.cpp) ------------------------------------
    // Builds the content of TabINP; called once by the constructor.
    void BuildProcessingTab();
    void UpdateProcessingTab();
    void UpdateRuptureTime();
    void ApplyAutoFilters();
    void SaveProcessingList(const std::string& AFileName, const std::string& ASeparator);
    void IncProcessCounter();
    QString GetProcessID() const;
    Tavo::NetFileInfo* GetNetwork();
    // Handlers of the list (jobprep).
    void INPListClick();
    void INPListColumnClick(int AColumn);

    // ---- spectral selections (TfmMBISelections.cpp) -------------------------------------------
    void SendSelections();

    // Runs an event handler's work; any exception ends in a warning box. True when it ended normally.
    static bool Guarded(const std::function<void()>& AWork);

    // ---- state (read by the main window and by tests) -----------------------------------------
    int CurrentChannel = 0;         // 0-based container index shown (network ident = index + 1)
    bool Modified = false;          // the definition has changes not yet written
    bool ClickArmed = false;        // a click in a pane; the mouse-up handling acts only when set
    int InpSortColumn = 0;
    bool InpSortAscending = true;
    int NetSortColumn = 0;
    bool NetSortAscending = true;
    bool ReloadChannel = true;      // the next redraw loads the current channel first
    double PaneMax[2] = {0, 0};     // base limits of each pane's vertical axis
    double PaneMin[2] = {0, 0};
    double PaneScale[2] = {1.0, 1.0};
    double WindowLength = 1.0;      // visible time window, s
    double WindowStart = 0.0;       // s from the channel start
    bool SelectionActive = false;
    int ProcessCounter = 0;         // inversion jobs started from this window
    Orvanda::TOrvGraph* Panes[2] = {nullptr, nullptr};
    double SelectionStart = 0.0;    // selection shown in the panes, s
    double SelectionEnd = 0.0;
    int ActivePane = 0;             // pane last under the pointer
    int WindowNumber = 0;
    QString FileName;               // the waveform without folder: the caption
    QString FilePath;               // the waveform as opened: key of the open-file list
    Tavo::SignalFile Document;
    QMenu* ChannelMenu = nullptr;   // made and stored by the main window with the marker menus
    bool NetworkLoaded = false;     // the document has a network configuration
    bool SeekForward = false;       // channel-stepping hints of FirstChannel / LastChannel
    bool SeekBackward = false;

    // ---- components (objectNames as named) ----------------------------------------------------
    QStatusBar* Status = nullptr;
    ElidingLabel* StatusPanels[5] = {};
    QTabWidget* PControl = nullptr;
    QWidget* TabSejsmogramy = nullptr;
    QWidget* RightPanel = nullptr;
    QWidget* TopPanel = nullptr;
    QWidget* GridPanel1 = nullptr;
    ElidingLabel* ChannelNumber = nullptr;
    ElidingLabel* ActiveStatus = nullptr;
    ElidingLabel* ProcessingStatus = nullptr;
    ElidingLabel* VModel = nullptr;
    Orvanda::TOrvGraph* Graph1 = nullptr;
    Orvanda::TOrvGraph* Graph2 = nullptr;
    QWidget* TabSiec = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* TemplateList = nullptr;
    QToolButton* ReadNetTemplateButton = nullptr;
    QToolButton* WriteNetTemplateButton = nullptr;
    QToolButton* RemoveNetTemplateBuffer = nullptr;
    QTreeWidget* NetList = nullptr;
    QSplitter* Splitter1 = nullptr;
    Orvanda::TOrvGraph* Map = nullptr;
    QWidget* TabINP = nullptr;
    QToolBar* ToolBar2 = nullptr;
    QLabel* RuptureTimeLabel = nullptr;
    QLabel* BreakingTime = nullptr;
    QTreeWidget* INPList = nullptr;
    QWidget* TabSourceParameters = nullptr;
    QMenu* MarkerPopupMenu = nullptr;

protected:
    QSize sizeHint() const override { return QSize(900, 600); }
    void showEvent(QShowEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    // Network tab helpers (jobprep).
    void ShowChannelUse(const std::vector<Tavo::ChannelUse>& AChannels);
    void SortNetList();
    std::string ChosenTemplatePath(const char* AEmptyWarning);
    // Processing tab helper (jobprep).
    void SortInputList();

    void BuildForm();
    void BuildSeismogramTab();
    void BuildStatusBar();
    // FormCloseQuery: false keeps the window open.
    bool FormCloseQuery();
    void FormClose();
    // Closes the window (its MDI sub-window when it has one), which frees it.
    void CloseWindow();
    // A new window takes most of the MDI area, centred in it.
    void PlaceInArea();

    bool FShown = false;
};
