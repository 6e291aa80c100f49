// The map overlay's text file: what loads, what is refused, and the accessors.
#include "main/core/map/MapBase.h"

#include "main/core/OrvException.h"
#include "main/core/platform/Numbers.h"
#include "main/core/testing/TestFiles.h"
#include "main/core/xml/XMLExporter.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Tavo;

namespace {

// Each test writes its map text to map.qmp in its own scratch folder. Write overwrites the
// previous text and returns the path.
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
    // The file is a count followed by X, Y and flag per point. Spaces, tabs and "\r\n" all
    // separate values, and text after the announced points is not read. Flag 1 becomes 'N' and
    // flag 0 becomes char 0. 12.9 and -3.7 truncate to 12 and -3, and -0.5 to 0. 16777217, one
    // above 2^24, comes back as 16777216.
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
    // A count of zero loads successfully, yet IsLoaded stays false, so IsLoaded means that points
    // are present.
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
    // Each case first loads a one-point map, so the IsLoaded check shows that a failed load also
    // clears the earlier overlay.
    for (const Case& c : cases) {
        MapBase map;
        ASSERT_TRUE(map.Load(Write("1\n1 1 1")));
        // Values are read as triplets regardless of line breaks: "1 2 1 3 4" is one point and two
        // stray numbers, which is reported as too few points. "4294967296" (2^32) and "-1" are
        // refused as counts.
        EXPECT_FALSE(map.Load(Write(c.Text))) << c.Text;
        EXPECT_FALSE(map.IsLoaded()) << c.Text;
        EXPECT_NE(map.LastError().find(c.Says), std::string::npos) << c.Text << " -> " << map.LastError();
    }
}

// A path that does not exist, or a folder, fails to load and clears the earlier overlay.
TEST_F(MapBaseTest, MissingFileFails) {
    MapBase map;
    ASSERT_TRUE(map.Load(Write("1\n1 1 1")));
    EXPECT_FALSE(map.Load(Dir.File("none.qmp")));
    EXPECT_FALSE(map.IsLoaded());
    EXPECT_NE(map.LastError().find("does not exist"), std::string::npos);
    EXPECT_FALSE(map.Load(Dir.Path().string()));
}

// An index equal to the count (2), or beyond it, throws OrvEOutOfRange with the accessor's name in
// the message. The overlay stays usable afterwards.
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

namespace {

// The lines of an exported map: per line element its count attribute and the points' coordinates.
struct ExportedLine {
    std::string Count;
    std::vector<std::pair<int, int>> Points;
    bool operator==(const ExportedLine&) const = default;
};

// Opens the export at its "map" element, then walks each "line" child and that line's "point"
// children. XMLGetAttribute reads from doc's current node, which Open and each XMLGetChild set, so
// every read follows the matching child fetch.
std::vector<ExportedLine> ReadExport(const std::string& AFile, std::string& AVersion) {
    XMLExporter doc;
    EXPECT_TRUE(doc.Open(AFile, "map"));
    const XMLNode map = doc.CurrentNode;
    AVersion = XMLGetAttribute(doc, "version");
    std::vector<ExportedLine> lines;
    for (int l = 0; l < XMLGetChildCount(doc, "line", map); ++l) {
        const XMLNode line = XMLGetChild(doc, "line", l, map);
        EXPECT_EQ(XMLGetAttribute(doc, "type"), "coastline");
        ExportedLine out;
        out.Count = XMLGetAttribute(doc, "count");
        for (int p = 0; p < XMLGetChildCount(doc, "point", line); ++p) {
            XMLGetChild(doc, "point", p, line);
            out.Points.emplace_back(StrToInt(XMLGetAttribute(doc, "x")), StrToInt(XMLGetAttribute(doc, "y")));
        }
        lines.push_back(out);
    }
    return lines;
}

} // namespace

TEST_F(MapBaseTest, ExportWritesOneLinePerPolylineWithItsPoints) {
    MapBase map;
    // A flag of 1 starts a new polyline. Points 1-3 form the first line and points 4-5 the second,
    // and each line's count attribute is its number of points.
    ASSERT_TRUE(map.Load(Write("5\n1 2 1\n3 4 0\n5 6 0\n-7 8 1\n9 -10 0\n")));
    const std::string file = Dir.File("map.xml");
    ASSERT_TRUE(map.ExportXML(file));
    std::string version;
    const auto lines = ReadExport(file, version);
    EXPECT_EQ(version, "1.0");
    EXPECT_EQ(lines, (std::vector<ExportedLine>{{"3", {{1, 2}, {3, 4}, {5, 6}}}, {"2", {{-7, 8}, {9, -10}}}}));

    // The export loads back as the same overlay through the points it lists.
    std::string text = std::to_string(map.GetCount());
    // The first point of each line gets flag 1 and the rest get 0, which restores the original
    // flags.
    for (const ExportedLine& line : lines)
        for (std::size_t i = 0; i < line.Points.size(); ++i)
            text += " " + std::to_string(line.Points[i].first) + " " + std::to_string(line.Points[i].second) +
                    (i == 0 ? " 1" : " 0");
    MapBase again;
    ASSERT_TRUE(again.Load(Write(text)));
    ASSERT_EQ(again.GetCount(), map.GetCount());
    for (std::uint32_t i = 0; i < map.GetCount(); ++i) {
        EXPECT_EQ(again.GetX(i), map.GetX(i));
        EXPECT_EQ(again.GetY(i), map.GetY(i));
        EXPECT_EQ(again.GetFlag(i), map.GetFlag(i));
    }
}

TEST_F(MapBaseTest, ExportOfAnEmptyOverlayHasNoLinesAndLeadingPointsGetALine) {
    MapBase map;
    const std::string file = Dir.File("map.xml");
    ASSERT_TRUE(map.ExportXML(file));
    std::string version;
    EXPECT_TRUE(ReadExport(file, version).empty());
    EXPECT_EQ(version, "1.0");

    // Points before the first flag-1 point still form a line of their own: "1 1 0" and "2 2 0"
    // make a line of two, and "3 3 1" begins another.
    ASSERT_TRUE(map.Load(Write("3\n1 1 0\n2 2 0\n3 3 1")));
    ASSERT_TRUE(map.ExportXML(file));
    EXPECT_EQ(ReadExport(file, version),
              (std::vector<ExportedLine>{{"2", {{1, 1}, {2, 2}}}, {"1", {{3, 3}}}}));
}

TEST_F(MapBaseTest, ExportToAnUnwritablePlaceFails) {
    MapBase map;
    // A missing parent folder makes ExportXML return false.
    EXPECT_FALSE(map.ExportXML(Dir.File("no-such-folder/map.xml")));
}
