// The free room of the work area: above the rows of minimised windows, never less than its upper
// half; windows are fitted into it.
#include "main/core/ui/WorkArea.h"

#include <gtest/gtest.h>

TEST(WorkArea, TheFreeRoomEndsAboveTheHighestMinimisedWindow) {
    const QRect area(0, 0, 800, 600);
    struct Case {
        const char* Name;
        std::vector<QRect> Minimised;
        int Bottom;
    };
    const Case cases[] = {
        {"none", {}, 599},
        {"one row", {QRect(0, 570, 160, 30), QRect(160, 570, 160, 30)}, 569},
        {"two rows", {QRect(0, 570, 160, 30), QRect(0, 540, 160, 30)}, 539},
        {"rows up to the middle and beyond", {QRect(0, 100, 160, 30)}, 299},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QRect room = FreeRoom(area, c.Minimised);
        EXPECT_EQ(room.topLeft(), area.topLeft());
        EXPECT_EQ(room.width(), area.width());
        EXPECT_EQ(room.bottom(), c.Bottom);
    }
}

TEST(WorkArea, AFrameIsMovedAndShrunkIntoTheRoom) {
    const QRect room(0, 0, 800, 540);
    EXPECT_EQ(FitInRoom(QRect(10, 20, 300, 200), room), QRect(10, 20, 300, 200));
    EXPECT_EQ(FitInRoom(QRect(600, 400, 300, 200), room), QRect(500, 340, 300, 200));
    EXPECT_EQ(FitInRoom(QRect(-30, -5, 1057, 629), room), QRect(0, 0, 800, 540));
}
