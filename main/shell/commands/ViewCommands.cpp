// View commands: Tags 2001-2012 (window arrangement, full screen, tool bars, permanent windows).
#include "main/shell/TfmMain.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>

namespace {

// Brings a permanent window to the front in the normal window state.
void ShowPermanentWindow(QMdiArea* AArea, QWidget* AWindow) {
    if (!AWindow) return;
    for (QMdiSubWindow* sub : AArea->subWindowList()) {
        if (sub->widget() != AWindow) continue;
        sub->showNormal();
        sub->raise();
        AArea->setActiveSubWindow(sub);
        return;
    }
}

// Lines the minimised windows up along the bottom of the area.
void ArrangeIcons(QMdiArea* AArea) {
    const int height = AArea->viewport()->height();
    int x = 0;
    for (QMdiSubWindow* sub : AArea->subWindowList()) {
        if (!sub->isMinimized()) continue;
        sub->move(x, height - sub->height());
        x += sub->width();
    }
}

} // namespace

void TfmMain::ExecuteViewCommand(int ATag, QAction* AAction) {
    switch (ATag) {
    case 2001: // mArrange
        ArrangeIcons(FMdiArea);
        break;
    case 2002: // mTileHorizontal: windows side by side in rows
    case 2003: { // mTileVertical
        QList<QMdiSubWindow*> windows;
        for (QMdiSubWindow* sub : FMdiArea->subWindowList())
            if (!sub->isMinimized() && sub->isVisible()) windows << sub;
        if (windows.isEmpty()) break;
        const QRect area = FMdiArea->viewport()->rect();
        const int n = static_cast<int>(windows.size());
        for (int i = 0; i < n; ++i) {
            windows[i]->showNormal();
            if (ATag == 2002)
                windows[i]->setGeometry(0, area.height() * i / n, area.width(), area.height() / n);
            else
                windows[i]->setGeometry(area.width() * i / n, 0, area.width() / n, area.height());
        }
        break;
    }
    case 2004: // mCascade
        FMdiArea->cascadeSubWindows();
        break;
    case 2005: { // mFullScreen
        // Leaving full-screen mode returns to the state before (maximised or not).
        const bool full = !isFullScreen();
        setWindowState(windowState() ^ Qt::WindowFullScreen);
        ControlBar->setVisible(!full);
        AAction->setChecked(full);
        ArrangeIcons(FMdiArea);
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
