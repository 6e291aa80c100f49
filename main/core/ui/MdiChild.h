#pragma once
// What the main window reads of its MDI children, and how a window joins the MDI area.
//
// Every MDI child class states its kind by deriving from MdiChild; the main window reads the kind
// of the activated sub-window (QMdiArea::subWindowActivated) and enables its commands by it. A
// widget that is no MdiChild, and no active child at all, count as kind wkNone.
//
// Permanent children (network, processing, modules and database windows) live for the whole run:
// closing one only minimises it, until the main window, when it closes itself, allows them to go.
// Main thread only.
#include <QString>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

enum WindowKind : int {
    wkSeismogram = 0,
    wkNone = 1,
    wkNetwork = 2,
    wkProcessing = 3,
    wkText = 4,
    wkSolution = 5,
    wkGraph = 6,
    wkModules = 8,
    wkDatabase = 9,
};

class MdiChild {
public:
    virtual ~MdiChild();
    virtual WindowKind Kind() const = 0;
    // The document shown has unsaved changes (seismogram and network windows): enables Save.
    virtual bool IsModified() const { return false; }
    // The waveform path a seismogram window was opened with; the window list finds it by this.
    virtual QString DocumentPath() const { return {}; }
    // Asked before the window closes, also when the main window closes (a seismogram window asks
    // whether to save its changes): false keeps it open, and keeps the main window and the program
    // running with it.
    virtual bool CloseQuery() { return true; }
};

// The MdiChild behind a sub-window (its widget, or the sub-window itself); null for none.
MdiChild* MdiChildOf(const QMdiSubWindow* AWindow);
// The kind of a sub-window; wkNone for null and for widgets that are no MdiChild.
WindowKind WindowKindOf(const QMdiSubWindow* AWindow);

// Puts a window into the MDI area (the main window's when AArea is null), deleted when closed, and
// shows it in the area's free room (WorkArea.h), where it also goes whenever it is restored. Without
// an MDI area the window is shown on its own (tests of single windows) and null is returned.
QMdiSubWindow* AddMdiChild(QWidget* AChild, QMdiArea* AArea = nullptr);

// Makes a sub-window permanent: closing it minimises it until AllowPermanentClose.
void MakePermanent(QMdiSubWindow* AWindow);
// Lets a permanent sub-window close (and so be deleted) from now on.
void AllowPermanentClose(QMdiSubWindow* AWindow);
// True for a sub-window that MakePermanent made permanent and that may not close yet.
bool IsClosingBlocked(const QMdiSubWindow* AWindow);
