/*
 * Keeps MDI sub-windows inside the part of the area that the rows of minimised windows leave free.
 * FreeWorkArea measures that room, FitInRoom shrinks and then shifts a frame into it, and
 * PlaceInFreeArea applies the result. PlaceWhenRestored and BringToFront run it when a window
 * comes back.
 */
#include "main/core/ui/WorkArea.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

QRect FreeRoom(const QRect& AArea, const std::vector<QRect>& AMinimised) {
    int bottom = AArea.bottom();
    for (const QRect& frame : AMinimised) bottom = std::min(bottom, frame.top() - 1);
    QRect room = AArea;
    // The room never shrinks below the upper half. For an area 600 high, a minimised top at 570
    // gives bottom 569, but a top at 200 still gives 299.
    room.setBottom(std::max(bottom, AArea.top() + AArea.height() / 2 - 1));
    return room;
}

QRect FreeWorkArea(const QMdiArea* AArea) {
    if (!AArea) return {};
    std::vector<QRect> minimised;
    for (const QMdiSubWindow* sub : AArea->subWindowList())
        if (sub->isVisible() && sub->isMinimized()) minimised.push_back(sub->geometry());
    return FreeRoom(AArea->viewport()->rect(), minimised);
}

QRect FitInRoom(const QRect& AFrame, const QRect& ARoom) {
    QRect frame = AFrame;
    // Shrinking first keeps each clamp's lower bound no greater than its upper one. For example, a
    // 300-wide frame at left 700 in a room 800 wide moves to left 500.
    frame.setSize(frame.size().boundedTo(ARoom.size()));
    frame.moveTo(std::clamp(frame.left(), ARoom.left(), ARoom.right() + 1 - frame.width()),
                 std::clamp(frame.top(), ARoom.top(), ARoom.bottom() + 1 - frame.height()));
    return frame;
}

void PlaceInFreeArea(QMdiSubWindow* AWindow) {
    QMdiArea* area = AWindow ? AWindow->mdiArea() : nullptr;
    // Maximised and minimised windows are left where the area put them.
    if (!area || AWindow->isMaximized() || AWindow->isMinimized()) return;
    const QRect room = FreeWorkArea(area);
    if (room.isEmpty()) return;
    const QRect frame = FitInRoom(AWindow->geometry(), room);
    if (frame != AWindow->geometry()) AWindow->setGeometry(frame);
}

void PlaceWhenRestored(QMdiSubWindow* AWindow) {
    if (!AWindow) return;
    // The area re-packs its minimised windows on the same signal before this runs (it connected
    // first), so the room is measured with the restored window gone from the rows.
    QObject::connect(AWindow, &QMdiSubWindow::windowStateChanged, AWindow,
                     [AWindow](Qt::WindowStates AOld, Qt::WindowStates ANew) {
                         if ((AOld & Qt::WindowMinimized) && !(ANew & (Qt::WindowMinimized | Qt::WindowMaximized)))
                             PlaceInFreeArea(AWindow);
                     });
}

void BringToFront(QMdiSubWindow* AWindow) {
    if (!AWindow) return;
    if (AWindow->isMinimized() || AWindow->isHidden()) AWindow->showNormal();
    PlaceInFreeArea(AWindow);
    AWindow->raise();
    if (QMdiArea* area = AWindow->mdiArea()) area->setActiveSubWindow(AWindow);
}

void BringWindowOfToFront(QWidget* AWidget) {
    if (!AWidget) return;
    QMdiSubWindow* sub = nullptr;
    // Walks up the parents to the enclosing sub-window; if none is found, BringToFront returns at
    // once and only the top-level window below is restored and activated.
    for (QWidget* widget = AWidget; widget && !sub; widget = widget->parentWidget())
        sub = qobject_cast<QMdiSubWindow*>(widget);
    BringToFront(sub);
    QWidget* top = AWidget->window();
    if (top->isMinimized()) top->setWindowState(top->windowState() & ~Qt::WindowMinimized);
    top->raise();
    top->activateWindow();
}
