#pragma once
// What the windows below the shell (seismogram, results, spectral windows) ask of the main window.
// The shell's TfmMain installs itself at start-up; until then (and in tests of a single window) a
// default link answers: no MDI area, nothing to update. Each method has a do-nothing default, so a
// window's test overrides only what it checks.
//
// Downward calls (the main window commanding a window) need no link: the shell includes the window
// headers. Only calls that go up from a window to the main window belong here.
#include <QString>

class QAction;
class QMdiArea;
class QMenu;

class MainWindowLink {
public:
    virtual ~MainWindowLink();
    // The MDI area that document windows open in; null without a main window.
    virtual QMdiArea* MdiArea() { return nullptr; }
    // Recomputes which commands are enabled, after a window's state (modified flag, selection,
    // gain) changed.
    virtual void UpdateActionStates() {}
    // The main window's action of that objectName ("mShowStations"), for a window's pop-up menu
    // that offers main-window commands; null when there is none.
    virtual QAction* Action(const QString& AName) { (void)AName; return nullptr; }
    // Gives a window's pop-up menu the program's menu painting (unless the preferences ask for
    // the plain style).
    virtual void HookOwnerDrawMenu(QMenu* AMenu) { (void)AMenu; }
};

// The link in use: the one installed last, or the do-nothing default.
MainWindowLink& CurrentMainWindow();
// Installs a link (not owned); null goes back to the default. Returns the previous one.
MainWindowLink* InstallMainWindowLink(MainWindowLink* ALink);
