// The map overlay's text file: what loads, what is refused, and the accessors.
#include "main/core/map/MapBase.h"

#include "main/core/OrvException.h"
#include "main/core/testing/TestFiles.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Tavo;

namespace {

class MapBaseTest : public ::testing::Test {
protected:
    std::string Write(const std::string& AText) {
        const std::string file = Dir.File("map.qmp");
        Testing::WriteText(file, AText);
        return file;
    }
    Testing::ScratchDir Dir;
};

} // namespace

TEST_F(MapBaseTest, LoadsPointsTruncatedTowardZeroWithTheirFlags) {
    MapBase map;
    ASSERT_TRUE(map.Load(Write("4\n12.9 -3.7 1\r\n5\t6 0  7 8 5\n-0.5 16777217 0\ntrailing words are not read")))
        << map.LastError();
    ASSERT_EQ(map.GetCount(), 4u);
    EXPECT_TRUE(map.IsLoaded());
    struct Expected {
        std::int32_t X, Y;
        char Flag;
    } points[] = {{12, -3, 'N'}, {5, 6, 0}, {7, 8, 'N'}, {0, 16777216, 0}};
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(map.GetX(i), points[i].X) << i;
        EXPECT_EQ(map.GetY(i), points[i].Y) << i;
        EXPECT_EQ(map.GetFlag(i), points[i].Flag) << i;
    }
    EXPECT_TRUE(map.LastError().empty());
}

TEST_F(MapBaseTest, ZeroPointsLoadAnEmptyOverlay) {
    MapBase map;
    EXPECT_TRUE(map.Load(Write("0")));
    EXPECT_FALSE(map.IsLoaded());
    EXPECT_EQ(map.GetCount(), 0u);
}

TEST_F(MapBaseTest, BadFilesFailClearlyAndLeaveTheOverlayEmpty) {
    struct Case {
        std::string Text;
        std::string Says;
    } cases[] = {
        {"", "is empty"},
        {"   \n", "is empty"},
        {"x 1 2 0", "does not start with a number of points (x)"},
        {"-1", "does not start with a number of points"},
        {"4294967296", "does not start with a number of points"},
        {"3\n1 2 1\n3 4 0\n", "announces 3 points but"},
        {"4000000000\n1 2 1", "announces 4000000000 points but is too short"},
        {"2\n1 2 1\n3 4\nx", "holds a point that is not a pair of coordinates and a flag (point 2: 3 4 x)"},
        {"1\n1,5 2 1", "holds a point"},
        {"1\nnan 2 1", "holds a point"},
        {"1\n1e10 2 1", "holds a point"},
        {"1\n1 2 0.5", "holds a point"},
        {"2\n1 2 1 3 4", "announces 2 points but"},
    };
    for (const Case& c : cases) {
        MapBase map;
        ASSERT_TRUE(map.Load(Write("1\n1 1 1")));
        EXPECT_FALSE(map.Load(Write(c.Text))) << c.Text;
        EXPECT_FALSE(map.IsLoaded()) << c.Text;
        EXPECT_NE(map.LastError().find(c.Says), std::string::npos) << c.Text << " -> " << map.LastError();
    }
}

TEST_F(MapBaseTest, MissingFileFails) {
    MapBase map;
    ASSERT_TRUE(map.Load(Write("1\n1 1 1")));
    EXPECT_FALSE(map.Load(Dir.File("none.qmp")));
    EXPECT_FALSE(map.IsLoaded());
    EXPECT_NE(map.LastError().find("does not exist"), std::string::npos);
    EXPECT_FALSE(map.Load(Dir.Path().string()));
}

TEST_F(MapBaseTest, AccessorsRefuseIndicesFromTheCountOn) {
    MapBase map;
    ASSERT_TRUE(map.Load(Write("2\n1 2 1\n3 4 0")));
    struct Case {
        std::function<void()> Call;
        const char* Text;
    } cases[] = {
        {[&] { map.GetX(2); }, "MapBase::GetX(.): Index value is out of range."},
        {[&] { map.GetY(2); }, "MapBase::GetY(.): Index value is out of range."},
        {[&] { map.GetFlag(7); }, "MapBase::GetFlag(.): Index value is out of range."},
    };
    for (const Case& c : cases) {
        try {
            c.Call();
            ADD_FAILURE() << "no exception for " << c.Text;
        } catch (const Orvanda::OrvEOutOfRange& e) {
            EXPECT_STREQ(e.Message(), c.Text);
        }
    }
    EXPECT_EQ(map.GetX(1), 3);
}
