/*
 * Computes where the window commands put the children and applies those places. PlaceMinimised,
 * TileInRoom and CascadeInRoom only compute rectangles. ArrangeWindows collects the visible
 * sub-windows of the MDI area, places the minimised ones first, and then tiles or cascades the
 * rest in the room that FreeWorkArea gives. Hidden sub-windows are left where they are.
 */
#include "main/shell/WindowArrangement.h"

#include "main/core/ui/WorkArea.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

#include <algorithm>

namespace Tavo {

IconRows PlaceMinimised(const QRect& AArea, const std::vector<QSize>& ASizes) {
    IconRows rows;
    rows.Top = AArea.bottom() + 1;
    int x = AArea.left();
    int rowHeight = 0;
    int rowBottom = AArea.bottom() + 1;
    for (const QSize& size : ASizes) {
        // A window starts a new row only when the row already holds one and the window would pass
        // the right edge, so a window wider than the area stands alone on its row. Example: area
        // 0..299, bottom 499, three windows of 160 × 30 go to (0, 470), (0, 440) and (0, 410), and
        // Top ends at 410.
        if (x > AArea.left() && x + size.width() > AArea.right() + 1) {
            rowBottom -= rowHeight;
            x = AArea.left();
            rowHeight = 0;
        }
        // Rows already placed keep their height; a taller window in this row lifts only its own top.
        rowHeight = std::max(rowHeight, size.height());
        rows.Places.emplace_back(QPoint(x, rowBottom - size.height()), size);
        rows.Top = std::min(rows.Top, rowBottom - rowHeight);
        x += size.width();
    }
    return rows;
}

std::vector<QRect> TileInRoom(const QRect& ARoom, int ACount, bool AHorizontal) {
    std::vector<QRect> places;
    for (int i = 0; i < ACount; ++i) {
        // Sizes use integer division: a room 600 high with 3 windows gives tops 0, 200 and 400,
        // each 200 high; a room 100 high gives tops 0, 33 and 66, each 33 high.
        if (AHorizontal)
            places.emplace_back(ARoom.left(), ARoom.top() + ARoom.height() * i / ACount, ARoom.width(),
                                ARoom.height() / ACount);
        else
            places.emplace_back(ARoom.left() + ARoom.width() * i / ACount, ARoom.top(), ARoom.width() / ACount,
                                ARoom.height());
    }
    return places;
}

std::vector<QRect> CascadeInRoom(const QRect& ARoom, int ACount, int AStep) {
    std::vector<QRect> places;
    if (ACount <= 0) return places;
    // A step of 0 or less is taken as 1, which also keeps the division by step below from dividing
    // by zero.
    const int step = std::max(AStep, 1);
    const int shift = step * (ACount - 1);
    // Each window is the room less the total shift, but never smaller than half the room. Example:
    // room 800 × 600, 5 windows, step 20: the shift is 80, the size 720 × 520, and 5 steps fit,
    // giving offsets 0 to 80.
    const QSize size(std::max(ARoom.width() - shift, ARoom.width() / 2), std::max(ARoom.height() - shift, ARoom.height() / 2));
    // How many steps fit before a window would leave the room.
    const int steps = std::min(ARoom.width() - size.width(), ARoom.height() - size.height()) / step + 1;
    for (int i = 0; i < ACount; ++i) {
        // With 30 windows in that room, the size is 400 × 300 and 16 steps fit, so the 17th window
        // starts again at offset 0.
        const int offset = (i % steps) * step;
        places.emplace_back(ARoom.topLeft() + QPoint(offset, offset), size);
    }
    return places;
}

void ArrangeWindows(QMdiArea* AArea, Arrangement AHow) {
    QList<QMdiSubWindow*> minimised, open;
    for (QMdiSubWindow* sub : AArea->subWindowList()) {
        if (!sub->isVisible()) continue;
        (sub->isMinimized() ? minimised : open) << sub;
    }
    // The icons use the whole viewport, while the open windows get only the room FreeWorkArea
    // leaves.
    const QRect area = AArea->viewport()->rect();
    std::vector<QSize> sizes;
    for (const QMdiSubWindow* sub : minimised) sizes.push_back(sub->size());
    const IconRows icons = PlaceMinimised(area, sizes);
    for (int i = 0; i < minimised.size(); ++i) {
        minimised[i]->setGeometry(icons.Places[std::size_t(i)]);
        minimised[i]->raise();
    }
    if (AHow == Arrangement::IconsOnly || open.isEmpty()) return;
    const QRect room = FreeWorkArea(AArea);
    const int count = int(open.size());
    std::vector<QRect> places;
    if (AHow == Arrangement::Cascade) {
        // The cascade step is the title-bar height of the first open window, so the title bar of
        // each window behind stays visible.
        const int step = open.first()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, open.first());
        places = CascadeInRoom(room, count, step);
    } else {
        places = TileInRoom(room, count, AHow == Arrangement::TileHorizontal);
    }
    for (int i = 0; i < count; ++i) {
        // Restoring first lets a maximised window take its new geometry.
        open[i]->showNormal();
        open[i]->setGeometry(places[std::size_t(i)]);
        // Each cascaded window stands in front of the one before it.
        if (AHow == Arrangement::Cascade) open[i]->raise();
    }
    // The icons stay above whatever the arranged windows now cover.
    for (QMdiSubWindow* sub : minimised) sub->raise();
}

} // namespace Tavo
