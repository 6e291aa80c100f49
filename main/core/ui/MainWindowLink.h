#pragma once
// What the windows below the shell (seismogram, results, spectral windows) ask of the main window.
// The shell's TfmMain installs itself at start-up; until then (and in tests of a single window) a
// default link answers: no MDI area, nothing to update. Each method has a do-nothing default, so a
// window's test overrides only what it checks.
//
// Downward calls (the main window commanding a window) need no link: the shell includes the window
// headers. Only calls that go up from a window to the main window belong here.
#include <QString>
#include <QStringList>

class QAction;
class QMdiArea;
class QMenu;
class QWidget;

class MainWindowLink {
public:
    virtual ~MainWindowLink();
    // The main window itself (owner of modal dialogs); null without one.
    virtual QWidget* MainWindow() { return nullptr; }
    // The MDI area that document windows open in; null without a main window.
    virtual QMdiArea* MdiArea() { return nullptr; }
    // Recomputes which commands are enabled, after a window's state (modified flag, selection,
    // gain) changed.
    virtual void UpdateActionStates() {}
    // The kind of the active MDI child (WindowKind of MdiChild.h); 1 (none) by default.
    virtual int ActiveWindowKind() { return 1; }
    // One of the main window's actions by its name ("mGraph1On", "mShowDC"), for the checked
    // states a window writes and for pop-up menus that offer the main window's commands; null
    // when there is no such action.
    virtual QAction* Action(const QString& /*AName*/) { return nullptr; }
    // The caption of a tool-bar label of the main window ("ChannelEdit", "Graph1Magnification",
    // "Graph2Magnification", "MarkerType"); empty without one.
    virtual QString ToolBarLabel(const QString& /*AName*/) { return {}; }
    virtual void SetToolBarLabel(const QString& /*AName*/, const QString& /*AText*/) {}
    // Gives a pop-up menu the program's own menu painting (unless the preferences ask for the
    // plain look).
    virtual void HookOwnerDrawMenu(QMenu* /*AMenu*/) {}
    // Rewrites the captions of the time-window step commands from the active seismogram window.
    virtual void UpdateTimeWindowCaptions() {}
    // Rebuilds the marker commands and menus from the marker definitions.
    virtual void UpdateMarkerMenus() {}
    // A seismogram window closing takes its waveform off the main window's list of open files.
    virtual void RemoveOpenFile(const QString& /*APath*/) {}
    // One of the permanent windows by its kind (2 network, 3 processing, 8 modules, 9 database);
    // null when it does not exist.
    virtual QWidget* PermanentWindow(int /*AKind*/) { return nullptr; }
    // The full paths of the network configuration files the network window lists, in its order;
    // empty without one.
    virtual QStringList NetworkFiles() { return {}; }
    // After a window sent selections to the spectral module: the modules window comes to the front
    // with the results of the selection of that serial (the last one sent) in view.
    virtual void ShowSpectralResults(int /*ASerial*/) {}
};

// The link in use: the one installed last, or the do-nothing default.
MainWindowLink& CurrentMainWindow();
// Installs a link (not owned); null goes back to the default. Returns the previous one.
MainWindowLink* InstallMainWindowLink(MainWindowLink* ALink);
