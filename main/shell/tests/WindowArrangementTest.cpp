// Where the window commands put the windows of the work area: minimised ones in rows along the
// bottom, the others tiled or cascaded in the room above them.
#include "main/shell/WindowArrangement.h"

#include <gtest/gtest.h>

using namespace Tavo;

TEST(WindowArrangement, MinimisedWindowsFillRowsFromTheBottomLeft) {
    const QRect area(0, 0, 400, 300);
    const IconRows none = PlaceMinimised(area, {});
    EXPECT_TRUE(none.Places.empty());
    EXPECT_EQ(none.Top, 300);

    const IconRows rows = PlaceMinimised(area, std::vector<QSize>(4, QSize(160, 30)));
    ASSERT_EQ(rows.Places.size(), 4u);
    // Two fit a row; the third starts a row above the first.
    EXPECT_EQ(rows.Places[0], QRect(0, 270, 160, 30));
    EXPECT_EQ(rows.Places[1], QRect(160, 270, 160, 30));
    EXPECT_EQ(rows.Places[2], QRect(0, 240, 160, 30));
    EXPECT_EQ(rows.Places[3], QRect(160, 240, 160, 30));
    EXPECT_EQ(rows.Top, 240);
    // A window wider than the area still gets a place of its own at the left.
    const IconRows wide = PlaceMinimised(area, {QSize(500, 30), QSize(100, 30)});
    ASSERT_EQ(wide.Places.size(), 2u);
    EXPECT_EQ(wide.Places[0].topLeft(), QPoint(0, 270));
    EXPECT_EQ(wide.Places[1].topLeft(), QPoint(0, 240));
}

TEST(WindowArrangement, TilesShareTheRoom) {
    const QRect room(0, 0, 600, 270);
    EXPECT_EQ(TileInRoom(room, 2, true), (std::vector<QRect>{QRect(0, 0, 600, 135), QRect(0, 135, 600, 135)}));
    EXPECT_EQ(TileInRoom(room, 3, false),
              (std::vector<QRect>{QRect(0, 0, 200, 270), QRect(200, 0, 200, 270), QRect(400, 0, 200, 270)}));
    EXPECT_TRUE(TileInRoom(room, 0, true).empty());
}

TEST(WindowArrangement, CascadedWindowsStayInsideTheRoom) {
    const QRect room(0, 0, 400, 300);
    EXPECT_EQ(CascadeInRoom(room, 3, 20),
              (std::vector<QRect>{QRect(0, 0, 360, 260), QRect(20, 20, 360, 260), QRect(40, 40, 360, 260)}));
    // Many windows keep half the room each and start again at the top when the steps run out.
    const std::vector<QRect> many = CascadeInRoom(room, 30, 20);
    ASSERT_EQ(many.size(), 30u);
    for (const QRect& place : many) {
        EXPECT_TRUE(room.contains(place)) << place.x() << "," << place.y();
        EXPECT_EQ(place.size(), QSize(200, 150));
    }
    EXPECT_EQ(many[8].topLeft(), QPoint(0, 0));
    EXPECT_TRUE(CascadeInRoom(room, 0, 20).empty());
}
