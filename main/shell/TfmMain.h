#pragma once
// The program's MDI main window. It holds every command as an action made from one table
// (ActionTable.cpp), the menus and tool bars (MainMenus.cpp), enables the commands by the kind of
// the active MDI child (ActionStates.cpp) and dispatches them by Tag to one small file per group
// (commands/*.cpp). Start-up (first show, first paint) and shutdown are in StartUp.cpp; the steps
// that belong to other parts of the program run through Hooks (MainHooks.h).
//
// There is one main window per run (fmMain); it installs itself as the MainWindowLink of the
// windows below the shell. Main thread only.
#include "main/core/ui/MainWindowLink.h"
#include "main/core/ui/MdiChild.h"
#include "main/core/ui/MenuPainters.h"
#include "main/shell/MainHooks.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class OwnerDrawMenuStyle;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QToolButton;

// What the shell reads of the active seismogram window for the seismogram state group.
struct SeismogramWindowState {
    bool Active = false;        // the active child is a seismogram window
    bool UpperGainIsUnit = true; // its upper pane's gain is exactly 1
    bool LowerGainIsUnit = true;
    bool HasNetwork = false;    // it has its network (the inversion can start)
    bool HasSelection = false;  // its document has a selection
};

class TfmMain : public QMainWindow, public MainWindowLink {
    Q_OBJECT
public:
    explicit TfmMain(QWidget* AParent = nullptr);
    ~TfmMain() override;

    static QString MainCaption();

    // Steps of other parts of the program; replaceable before the window is first shown.
    MainHooks Hooks;

    // --- State ---------------------------------------------------------------------------------
    // Number of seismogram windows opened so far; the next gets the incremented value.
    int SeismogramWindowCount = 0;
    // True while the open command runs for the command-line file (no dialog then).
    bool OpenCommandLineFile = false;
    // The file named on the command line (trimmed; empty for none); the open command empties it.
    QString CommandLineFile;
    // Waveform paths of the open seismogram windows (added by the open command, removed by the
    // seismogram window when it closes).
    QStringList OpenFileList;
    // The permanent MDI children (null until the first show, or when not available).
    QPointer<QWidget> NetInfoWindow;
    QPointer<QWidget> ThreadsWindow;
    QPointer<QWidget> ModulesWindow;
    QPointer<QWidget> DatabaseWindow;
    // The running update check, stopped when the main window goes.
    std::unique_ptr<QObject> UpdateChecker;

    // --- Controls ------------------------------------------------------------------------------
    QMenu* FileMenu = nullptr;
    QMenu* ViewMenu = nullptr;
    QMenu* SeismogramsMenu = nullptr;
    QMenu* PluginsMenu = nullptr;
    QMenu* NetworkMenu = nullptr;
    QMenu* ProcessingMenu = nullptr;
    QMenu* SolutionMenu = nullptr;
    QMenu* GraphMenu = nullptr;
    QMenu* HelpMenu = nullptr;
    QMenu* Sejsmogramy = nullptr;       // window list of the View menu
    QMenu* MarkerTypeMenu = nullptr;    // submenu of mMarkerType; the marker commands fill it
    QMenu* SurroundMarkerMenu = nullptr; // submenu of mSurroundSelection: the block pairs
    QMenu* CreateMarkerMenu = nullptr;   // submenu of mCreateSelection: the block pairs
    QMenu* MainPopup = nullptr;         // the client area's pop-up and ToolButton39's drop-down
    QAction* mSendSelectionMenuItem = nullptr;
    QWidget* ControlBar = nullptr;      // holds the tool bars; hidden in full-screen mode
    QToolBar* ToolBarFile = nullptr;
    QToolBar* ToolBarNavigation = nullptr;
    QToolBar* ToolBarMagnification = nullptr;
    QToolBar* ToolBarMarkers = nullptr;
    QToolBar* ToolBarOkna = nullptr;
    QToolButton* ToolButton39 = nullptr;
    QToolButton* MarkerPopupButton = nullptr;
    QToolButton* tbSendSelection = nullptr;
    QLabel* ChannelEdit = nullptr;
    QLabel* Graph1Magnification = nullptr;
    QLabel* Graph2Magnification = nullptr;
    QLabel* MarkerType = nullptr;
    MenuImageList ImageListOn;
    MenuImageList ImageListOff;

    // --- Commands ------------------------------------------------------------------------------
    // The dispatcher of the Tag commands; runs UpdateActionStates after every one.
    void ExecuteCommand(QAction* AAction);
    // Refreshes a main menu's items as it opens (by the menu's Tag).
    void EnterMainMenu(QMenu* AMenu);
    // Stores the kind of the active child; runs UpdateActionStates when it changed.
    void SetActiveWindowKind(int AKind);
    // The active MDI child's widget, or null.
    QWidget* ActiveChild() const;
    // Brings a seismogram window to the front by its waveform path (the window list's items).
    void mWindowMBIChildExecute(QAction* AItem);
    // Fills the pop-up menu of the client area and of ToolButton39.
    void MainPopupPopup();
    // Leaves nothing but the state update (actions that only carry a submenu).
    void Empty() {}

    // Own handlers of the commands outside the Tag dispatch (their group files).
    void mOpenMBIFileExecute();
    void SaveFile();
    void mPrintExecute();
    void Export();
    void mImportExecute();
    void mSMTStartL1Execute(QAction* AAction);
    void TimeWindow(QAction* AAction);
    void mDOnsetExecute(QAction* AAction);
    // The pair items of the selection menus (ASender: the item; any other sender does nothing).
    void mCreateSelectionExecute(QAction* ASender);
    void mSurroundSelectionExecute(QAction* ASender);
    // The marker commands (commands/MarkerCommands.cpp): a marker action chooses the marker a click
    // places (Tag: the definition's index; 100: any, asked each time); NewMarker chooses by caption.
    void SelectMarkerType(QAction* ASender);
    void NewMarker(QAction* ASender);
    // Rebuilds the marker actions, the marker menus and the active seismogram window's pop-up menu.
    void RebuildMarkerMenus();
    void mSolutionSorterExecute();

    // The state of the active seismogram window (SeismogramCommands.cpp).
    SeismogramWindowState ActiveSeismogramState() const;
    // That fraction of the active seismogram window's visible time span, in seconds; 0 without one.
    double ActiveWindowFraction(double AFraction) const;

    // --- Start-up and shutdown (StartUp.cpp) ---------------------------------------------------
    // Sets up the working folders; answers the wizard's spectral settings file or "".
    QString PrepareDirectories();
    // Creates a folder with its parents; true when it was created. A failure is reported.
    bool CreateDirectoryChecked(const QString& APath);
    // Reloads both kinds of plug-ins, the busy box shown when asked.
    void ReloadPlugins(bool AShowProgress, const QString& ADeleteList);
    // Empties the temporary folder, with the busy box while there are files.
    void DeleteTemporaryFiles();
    // True once the first show and the first paint have run.
    bool FirstShowDone() const { return FFirstShowDone; }
    bool FirstPaintDone() const { return FFirstPaintDone; }

    // --- MainWindowLink ------------------------------------------------------------------------
    QWidget* MainWindow() override { return this; }
    QMdiArea* MdiArea() override { return FMdiArea; }
    void UpdateActionStates() override;
    int ActiveWindowKind() override { return FActiveWindowKind; }
    QAction* Action(const QString& AName) override;
    QString ToolBarLabel(const QString& AName) override;
    void SetToolBarLabel(const QString& AName, const QString& AText) override;
    void HookOwnerDrawMenu(QMenu* AMenu) override;
    void UpdateTimeWindowCaptions() override;
    void UpdateMarkerMenus() override;
    void RemoveOpenFile(const QString& APath) override;
    QWidget* PermanentWindow(int AKind) override;
    QStringList NetworkFiles() override;
    void ShowSpectralResults(int ASerial) override;

    QMdiArea* MdiArea() const { return FMdiArea; }

signals:
    // After the first paint's work (tests wait for it).
    void FirstPaintFinished();

protected:
    void showEvent(QShowEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    // Construction (MainMenus.cpp).
    void CreateActions();
    void CreateMenus();
    void CreateToolBars();
    // The handler an action runs.
    void RunAction(QAction* AAction);
    // The Tag groups (commands/*.cpp).
    void ExecuteFileCommand(int ATag, QAction* AAction);
    void ExecuteViewCommand(int ATag, QAction* AAction);
    void ExecuteSeismogramCommand(int ATag, QAction* AAction);
    void ExecuteNetworkCommand(int ATag, QAction* AAction);
    void ExecuteProcessingCommand(int ATag, QAction* AAction);
    void ExecuteSolutionCommand(int ATag, QAction* AAction);
    void ExecuteGraphCommand(int ATag, QAction* AAction);
    void ExecuteHelpCommand(int ATag, QAction* AAction);
    // Menu refreshes of the permanent and result windows (their group files).
    void UpdateNetworkActions();
    void UpdateProcessActions();
    void UpdateSolutionActions();
    // Fills the View menu's window list.
    void FillWindowList();
    // The action states; exceptions pass (UpdateActionStates swallows them).
    void ApplyActionStates();
    // Start-up (StartUp.cpp).
    void FormShow();
    void FormPaint();
    void FormClose();
    // The start-up's writes of the settings go to the file as one, at the end of the first paint.
    void BeginStartUpWrites();
    void EndStartUpWrites();
    // Saves the settings before the program ends; the user decides when they cannot be saved.
    void SaveSettingsAtQuit();
    // Asks every MDI child whether it may close, the topmost first; false as soon as one refuses.
    bool ChildrenCloseQuery();
    void CreatePermanentChildren();
    QMdiSubWindow* AddPermanentChild(QWidget* AChild);
    void OnSubWindowActivated(QMdiSubWindow* AWindow);
    void SetToolBarVisible(QToolBar* AToolBar, QAction* AAction);

    QMdiArea* FMdiArea = nullptr;
    QHash<QString, QAction*> FActions;
    QList<QMenu*> FMainMenus;
    std::unique_ptr<OwnerDrawMenuStyle> FMenuStyle;
    MainWindowLink* FPreviousLink = nullptr;
    int FActiveWindowKind = wkNone;
    bool FFirstShowDone = false;
    bool FFirstPaintDone = false;
    bool FClosed = false;
    bool FStartUpWrites = false; // the store's batch of the start-up is open
};

extern TfmMain* fmMain;

// Tags of the main menus (their property "Tag").
inline constexpr int FileMenuTag = 1000;
inline constexpr int ViewMenuTag = 2000;
inline constexpr int SeismogramsMenuTag = 3000;
inline constexpr int NetworkMenuTag = 4000;
inline constexpr int ProcessingMenuTag = 5000;
inline constexpr int SolutionMenuTag = 6000;
inline constexpr int GraphMenuTag = 7000;
inline constexpr int PluginsMenuTag = 7000;
inline constexpr int HelpMenuTag = 8000;

// The Tag of an action or a menu (its property "Tag"; 0 when it has none).
int TagOf(const QObject* AObject);
inline constexpr const char* TagProperty = "Tag";
// The file named on the command line (the application's arguments, Qt's own removed): the first
// argument after the program, without surrounding blanks; one of blanks only names none.
QString CommandLineFileOf(const QStringList& AArguments);
// The caption of a window-list item: the waveform path with "&" doubled (no mnemonic). The item
// keeps the path itself as its data, and the window is found by that.
QString WindowListCaption(const QString& APath);
