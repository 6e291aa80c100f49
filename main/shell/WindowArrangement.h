#pragma once
// Where the window commands put the children of the work area. Minimised windows stand in rows
// along the bottom, left to right, a new row above a full one; tiling and cascading use only the
// free room above those rows (main/core/ui/WorkArea.h), so that no arranged window covers a
// minimised one.
#include <QRect>

#include <vector>

class QMdiArea;

namespace Tavo {

enum class Arrangement { IconsOnly, TileHorizontal, TileVertical, Cascade };

// The places of minimised windows of the given sizes in the area, and the top of their rows
// (the area's bottom + 1 when there are none).
struct IconRows {
    std::vector<QRect> Places;
    int Top = 0;
};
IconRows PlaceMinimised(const QRect& AArea, const std::vector<QSize>& ASizes);

// ACount windows tiled in the room: horizontally one above the other, each as wide as the room;
// vertically side by side, each as high as the room.
std::vector<QRect> TileInRoom(const QRect& ARoom, int ACount, bool AHorizontal);

// ACount windows cascaded in the room, each AStep lower and to the right of the one before, all of
// one size that leaves room for the steps (at least half the room); when the steps would leave the
// room they start again at its top left corner.
std::vector<QRect> CascadeInRoom(const QRect& ARoom, int ACount, int AStep);

// Arranges the visible windows of the area: the minimised ones along the bottom, raised above the
// others, and the others as asked in the room above them.
void ArrangeWindows(QMdiArea* AArea, Arrangement AHow);

} // namespace Tavo
