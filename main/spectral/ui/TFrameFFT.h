#pragma once
// The spectral analysis module's frame: the selections the module received, the amplitude spectra
// of the analysed ones in a log-log graph with the current channel's waveforms, the pages of
// processing options, and the lists of estimated source parameters with their statistics.
//
// The frame computes nothing. It owns the module's worker (frameFFTSpectrumThread), hands it every
// new selection and posts the user's commands to it; a 500 ms timer on the main thread runs the
// worker's passes, in which the worker copies the option controls (PullSettings) and fills the
// lists and graphs through the SpectralView calls below. Main thread only.
//
// Option controls carry the objectNames of the settings table (SpectralSettingTable), so the
// settings are read, applied, stored and exported by that one table.
#include "main/core/ui/MenuPainters.h"
#include "main/spectral/frameFFTSpectrumThread.h"
#include "main/spectral/SpectralGraph.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>

class OwnerDrawMenuStyle;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace Orvanda {
class TOrvGraph;
}

namespace Tavo {

class ExpandablePanel;

class TFrameFFT : public QWidget, public SpectralView {
    Q_OBJECT
public:
    // The worker's pacing.
    static constexpr int CycleMilliseconds = 500;
    // Width of the options panel beside the graph.
    static constexpr int OptionsPanelWidth = 330;

    explicit TFrameFFT(QWidget* AOwner = nullptr);
    // Stops the pacing, ignores commands from then on and frees the worker with every selection.
    ~TFrameFFT() override;

    // "Spectral analysis module": the name under which the send-selection dialog lists the module.
    static QString GetModuleName();
    // Hands a selection sent by a document to the worker, which owns it from now on (queued, or
    // freed at once while "Lock analysis" is checked).
    void AddSelection(std::unique_ptr<Selection> ASelection);

    // --- Settings ----------------------------------------------------------------------------
    // The settings store into the controls (defaults for missing values), as if the user had set them.
    void LoadSettings();
    // The controls into the settings store; a failed write is reported and answers false.
    bool SaveSettings();
    // The settings element of the controls under the document's cursor (cursor restored).
    void WriteSettingsXML(XMLExporter& ADoc) const;
    // A settings file of the controls; false when it could not be written.
    bool ExportSettings(const std::string& AFileName) const;
    // A settings file into the controls. False (nothing changed) for a missing file or one of
    // another module; the XML layer's OrvException passes, and nothing is changed then either.
    bool ImportSettings(const std::string& AFileName);
    // The settings the controls show, and the controls set to settings (their click handlers run).
    SpectralSettings ControlSettings() const;
    void ApplySettings(const SpectralSettings& ASettings);

    // --- Action states and handlers (public for the modules window and tests) ------------------
    void UpdateActions();
    void UpdateAxisLimitControls();
    // The read-out of the value under the mouse in the spectral graph.
    void GraphMouseMove();
    // The edit's check when it loses the focus; false when it was refused.
    bool AxisLimitExit(QLineEdit* AEdit);
    // The serials of the selected rows of the selection list.
    std::set<std::int32_t> SelectedSerials() const;
    // Turns to the results page and makes the row of the selection of that serial current and
    // visible: at once when it is listed, else as soon as the worker lists it (a later call
    // replaces a row still awaited).
    void RevealSelection(std::int32_t ASerial);

    frameFFTSpectrumThread* Worker() const { return FWorker.get(); }
    QTimer* CycleTimer() const { return FCycleTimer; }
    // The last read-out text ("Frequency: ...\nLevel: ...").
    QString ReadOut() const;

    // --- State ---------------------------------------------------------------------------------
    // Set while the frame goes, after the worker ended, and while a row is being removed: the
    // command handlers do nothing then.
    bool Closing = false;
    int OutputSortColumn = 0;
    bool OutputSortAscending = true;
    // Mean and spread of the value columns of lvOutputParams (entry c - 2 for column c).
    std::array<double, 20> ColumnMean{};
    std::array<double, 20> ColumnSpread{};

    // --- Components ----------------------------------------------------------------------------
    QTabWidget* PageControlTop = nullptr;
    QWidget* TabAnalysis = nullptr;
    QWidget* TabResults = nullptr;
    QWidget* tsSelectionList = nullptr;
    QWidget* paGraph = nullptr;
    Orvanda::TOrvGraph* Graph = nullptr;
    QLabel* lbReadOut = nullptr;
    QWidget* paBottom = nullptr;
    QTabWidget* PageControl = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QLabel* Label32 = nullptr;
    QLabel* lbAxisLimits = nullptr;
    QToolBar* ToolBar2 = nullptr;
    QTreeWidget* lvOutputParams = nullptr;
    QTreeWidget* lvOutputStat = nullptr;
    ExpandablePanel* epExportProperties = nullptr;
    ExpandablePanel* epPanelOutputParameters = nullptr;
    QToolBar* paToolBar = nullptr;
    QTreeWidget* Selections = nullptr;
    ExpandablePanel* exPanelWaveforms = nullptr;
    Orvanda::TOrvGraph* Waveforms = nullptr;
    Orvanda::TOrvGraph* WaveformsIntegrated = nullptr;
    QLineEdit* edXMin = nullptr;
    QLineEdit* edXMax = nullptr;
    QLineEdit* edYMin = nullptr;
    QLineEdit* edYMax = nullptr;

    QAction* mDeleteSelected = nullptr;
    QAction* mRefresh = nullptr;
    QAction* mLock = nullptr;
    QAction* mUnlock = nullptr;
    QAction* mSetCurrentChannel = nullptr;
    QAction* mExportXML = nullptr;
    QAction* mLockAnalysis = nullptr;
    QAction* mDisplacementSpectrum = nullptr;
    QAction* mLinearXScale = nullptr;
    QAction* mLinearYScale = nullptr;
    QAction* mMaximizeGraph = nullptr;
    QAction* mEqualAxes = nullptr;
    QAction* mShowOmegaLines = nullptr;
    QAction* mShowCornerFrequency = nullptr;
    QAction* mShowSpectralLevel = nullptr;
    QAction* mSaveSettings = nullptr;
    QAction* mLoadSettings = nullptr;
    QAction* mExportAsXML = nullptr;
    QAction* mImportFromXML = nullptr;
    QAction* mChangeColour = nullptr;
    QAction* mDeleteSolution = nullptr;
    QAction* mExportAsTXT = nullptr;

    QMenu* pmGraphPopupMenu = nullptr;
    QMenu* pmSelections = nullptr;
    QMenu* pmSettings = nullptr;
    QMenu* pmResults = nullptr;

    MenuImageList ImagesOn;
    MenuImageList ImagesOff;

    // --- SpectralView: the worker's calls -----------------------------------------------------
    void PullSettings(SpectralSettings& ASnapshot) override;
    void AddSelectionRow(const Selection& ASelection, const std::vector<std::string>& ATexts) override;
    void RemoveSelectionRow(std::int32_t ASerial) override;
    void UpdateGraph() override;
    void UpdateOutputList(const SpectralOutputList& AList) override;
    void SetFinished() override;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    // Construction (TFrameFFT.cpp).
    void CreateActions();
    void CreateMenus();
    QWidget* CreateAnalysisPage();
    QWidget* CreateResultsPage();
    QWidget* CreateSelectionsPage();
    QWidget* CreateGraphOptions();
    QWidget* CreatePreprocessingOptions();
    QWidget* CreateFFTOptions();
    QWidget* CreatePostprocessingOptions();
    QWidget* CreateSourceOptions();
    QWidget* CreateExportOptions();
    QWidget* CreateFilterOptions();
    // The option control of a setting (by its control name), made from the settings table.
    QWidget* OptionControl(const char* AName);
    QCheckBox* Box(const char* AName) const;
    void ConnectOptionHandlers();

    // Handlers (FrameFFTCommands.cpp).
    void Post(int ACode, std::int32_t ASerial = 0, std::int32_t AValue = 0);
    bool CanCommand() const;
    // Dialogs belong to the main window when there is one.
    QWidget* DialogOwner();
    void RunCycle();
    void SelectionsItemChanged(QTreeWidgetItem* AItem, int AColumn);
    void SelectionsSelectionChanged();
    void mRefreshExecute();
    void mLockExecute(bool ALock);
    void mDeleteSelectedExecute();
    void ToolButton11Click();
    void mSetCurrentChannelExecute();
    void mChangeColourExecute();
    void mExportXMLExecute();
    void mExportAsTXTExecute();
    void mDisplacementSpectrumExecute(QAction* AAction);
    void cbLinearScaleClick();
    void cbMaximizeGraphClick();
    void cbFixedClick();
    void seFFTLengthExponentChange();
    void cbDynamicLengthClick();
    void cbUseMadariagaClick();
    void cbUseCutoffFrequencyClick();
    void lvOutputParamsColumnClick(int AColumn);
    void paGraphResize();
    void mExportAsXMLExecute();
    void mImportFromXMLExecute();
    void mLoadSettingsExecute();
    void mSaveSettingsExecute();
    // The state that follows the boxes, as their click handlers set it.
    void RunDependentHandlers();
    // Brings the awaited results row into view when it is listed.
    void RevealAwaitedRow();

    std::map<std::string, QWidget*> FOptionControls; // by control name
    std::unique_ptr<frameFFTSpectrumThread> FWorker;
    QTimer* FCycleTimer = nullptr;
    std::unique_ptr<OwnerDrawMenuStyle> FMenuStyle;
    std::set<std::int32_t> FSelectedSerials; // selection list's selected rows, as last seen
    bool FFillingSelections = false;         // rows are being added or changed by the frame
    std::int32_t FAwaitedSerial = 0;          // results row to bring into view once listed (0: none)
    QString FReadOut;
};

} // namespace Tavo
