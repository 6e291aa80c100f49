// View commands: Tags 2001-2012 (window arrangement, full screen, tool bars, permanent windows), and
// the modules window brought up after selections were sent.
#include "main/core/ui/WorkArea.h"
#include "main/shell/TfmMain.h"
#include "main/shell/WindowArrangement.h"
#include "main/spectral/ui/TfmModules.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>

namespace {

// Brings a permanent window to the front in the normal window state, in the free room.
void ShowPermanentWindow(QMdiArea* AArea, QWidget* AWindow) {
    if (!AWindow) return;
    for (QMdiSubWindow* sub : AArea->subWindowList()) {
        if (sub->widget() != AWindow) continue;
        sub->showNormal();
        BringToFront(sub);
        return;
    }
}

} // namespace

void TfmMain::ShowSpectralResults(int ASerial) {
    if (auto* modules = qobject_cast<Tavo::TfmModules*>(ModulesWindow.data())) modules->ShowSelectionResults(ASerial);
}

void TfmMain::ExecuteViewCommand(int ATag, QAction* AAction) {
    switch (ATag) {
    case 2001: // mArrange
        Tavo::ArrangeWindows(FMdiArea, Tavo::Arrangement::IconsOnly);
        break;
    case 2002: // mTileHorizontal: one above the other, each as wide as the area
        Tavo::ArrangeWindows(FMdiArea, Tavo::Arrangement::TileHorizontal);
        break;
    case 2003: // mTileVertical: side by side
        Tavo::ArrangeWindows(FMdiArea, Tavo::Arrangement::TileVertical);
        break;
    case 2004: // mCascade
        Tavo::ArrangeWindows(FMdiArea, Tavo::Arrangement::Cascade);
        break;
    case 2005: { // mFullScreen
        // Leaving full-screen mode returns to the state before (maximised or not).
        const bool full = !isFullScreen();
        setWindowState(windowState() ^ Qt::WindowFullScreen);
        ControlBar->setVisible(!full);
        AAction->setChecked(full);
        Tavo::ArrangeWindows(FMdiArea, Tavo::Arrangement::IconsOnly);
        break;
    }
    case 2006: SetToolBarVisible(ToolBarNavigation, AAction); break;
    case 2007: SetToolBarVisible(ToolBarMagnification, AAction); break;
    case 2008: SetToolBarVisible(ToolBarMarkers, AAction); break;
    case 2009: SetToolBarVisible(ToolBarFile, AAction); break;
    case 2010: SetToolBarVisible(ToolBarOkna, AAction); break;
    case 2011: ShowPermanentWindow(FMdiArea, NetInfoWindow); break;
    case 2012: ShowPermanentWindow(FMdiArea, ThreadsWindow); break;
    default: break;
    }
}
