/*
 * Checks VelocityModelBase through its public calls: a new model is empty and holds sentinel
 * header bounds, LoadFromFile reads a text table of a count row, a high row, a low row and then
 * the data rows, FindNearestChunk picks a row, and ExportXML writes the rows as XML. The loading
 * tests write a table into a ScratchDir with WriteText, load it, and read the model back through
 * GetCount, GetChunk and the per-column getters. The Table helper builds the plain layout, so most
 * tests only list their data rows.
 */
#include "main/engine/VelocityModelBase.h"

#include "main/core/OrvException.h"
#include "main/core/testing/TestFiles.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdint>
#include <string>

using namespace Tavo;
using Tavo::Testing::ScratchDir;
using Tavo::Testing::WriteText;

namespace {

// A plain (6-column) table in the customary layout: count row, high row, low row, then the rows
// given as edistance, depth, velocity, distance, takeoff, incidence.
std::string Table(const std::vector<std::vector<double>>& ARows, int AColumns = 6)
{
    // The count row is the row count followed by AColumns-1 zeros; for two rows and 6 columns it
    // reads "2 0 0 0 0 0".
    std::string text = std::to_string(ARows.size());
    for (int k = 1; k < AColumns; ++k)
        text += " 0";
    // The count row ends in "\r\n" and the other rows in "\n", so every table built here has mixed
    // line ends, and the loads below expect both to pass. The high row's 900 and 800 come back as
    // High1 and High2.
    text += "\r\n900 800";
    for (int k = 2; k < AColumns; ++k)
        text += " 0";
    // The low row gives Low1 -900 and Low2 -800.
    text += "\n-900 -800";
    for (int k = 2; k < AColumns; ++k)
        text += " 0";
    text += "\n";
    for (const auto& row : ARows) {
        for (std::size_t k = 0; k < row.size(); ++k) {
            std::ostringstream s;
            // The classic locale keeps the decimal point a '.', whatever the global locale is; a
            // comma is one of the failing inputs tested below.
            s.imbue(std::locale::classic());
            s << row[k];
            // Numbers within a data row are separated by tabs and header numbers by spaces, so the
            // loader must accept both.
            text += (k ? "\t" : "") + s.str();
        }
        text += "\n";
    }
    return text;
}

} // namespace

TEST(VelocityModelBase, NewModelIsEmpty)
{
    VelocityModelBase m;
    EXPECT_EQ(m.GetCount(), 0u);
    EXPECT_FALSE(m.Extended);
    // An empty model finds no row, and gives -1 for any target.
    EXPECT_EQ(m.FindNearestChunk(1, 1, -10000), -1);
    // These are the sentinel extremes of a model with no header; a failed load restores them too,
    // as the bad-file test checks.
    EXPECT_EQ(m.High1, 1.797693134862316e300);
    EXPECT_EQ(m.Low2, -1.797693134862316e300);
    try {
        // Casting -1 to std::uint32_t gives the largest index, which must throw OrvEOutOfRange
        // with exactly this message.
        m.GetVelocity(static_cast<std::uint32_t>(-1));
        FAIL();
    } catch (const Orvanda::OrvEOutOfRange& e) {
        EXPECT_STREQ(e.Message(), "Index is out of range.");
    }
}

TEST(VelocityModelBase, LoadsRowsInFileOrderAndHeaderBounds)
{
    ScratchDir dir;
    const std::string file = dir.File("m.qtm");
    WriteText(file, Table({{10, 1, 5.5, 12, 100, 30}, {20, 3, 6.0, 22.5, 110, 40}}));
    VelocityModelBase m;
    ASSERT_TRUE(m.LoadFromFile(file, false)) << m.LoadError();
    ASSERT_EQ(m.GetCount(), 2u);
    VelocityChunk c;
    // GetChunk fills all six columns of row 1, the second row in file order.
    m.GetChunk(1, c);
    EXPECT_EQ(c.edistance, 20);
    EXPECT_EQ(c.depth, 3);
    EXPECT_EQ(c.velocity, 6.0);
    EXPECT_EQ(c.distance, 22.5);
    EXPECT_EQ(c.takeoff, 110);
    EXPECT_EQ(c.incidence, 40);
    EXPECT_EQ(m.GetDistance(0), 12);
    EXPECT_EQ(m.GetTakeoff(0), 100);
    EXPECT_EQ(m.GetIncidence(0), 30);
    EXPECT_EQ(m.High1, 900);
    EXPECT_EQ(m.High2, 800);
    EXPECT_EQ(m.Low1, -900);
    EXPECT_EQ(m.Low2, -800);
    // Index 2 is one past the last of the two rows.
    EXPECT_THROW(m.GetVelocity(2), Orvanda::OrvEOutOfRange);
}

TEST(VelocityModelBase, ZeroRowsIsAnEmptyTable)
{
    ScratchDir dir;
    // The count row says 0 and no data rows follow; this loads as success with no rows, unlike the
    // failing inputs further down.
    WriteText(dir.File("e.qtm"), Table({}));
    VelocityModelBase m;
    EXPECT_TRUE(m.LoadFromFile(dir.File("e.qtm"), false));
    EXPECT_EQ(m.GetCount(), 0u);
}

TEST(VelocityModelBase, NearestRowTiesAndOrder)
{
    ScratchDir dir;
    // Depths 1 and 3 around target 2: both are candidates; epicentral distance decides,
    // and at equal epicentral distance the later row wins.
    WriteText(dir.File("t.qtm"), Table({{10, 1, 5, 1, 1, 1}, {14, 3, 6, 2, 2, 2}, {30, 7, 7, 3, 3, 3}}));
    VelocityModelBase m;
    ASSERT_TRUE(m.LoadFromFile(dir.File("t.qtm"), false));
    // Rows 0 and 1 are both 1 away in depth; epicentral 11 is 1 from row 0's 10 and 3 from row 1's
    // 14, so row 0 wins. At 13 the distances are 3 and 1, and at 12 both are 2, so the later row 1
    // wins.
    EXPECT_EQ(m.FindNearestChunk(2, 11, -10000), 0);
    EXPECT_EQ(m.FindNearestChunk(2, 13, -10000), 1);
    EXPECT_EQ(m.FindNearestChunk(2, 12, -10000), 1);
    // Depth 6.5 is 0.5 from row 2's depth 7 and 3.5 from row 1's depth 3, so depth decides before
    // epicentral distance 0 could favour row 0.
    EXPECT_EQ(m.FindNearestChunk(6.5, 0, -10000), 2);
}

TEST(VelocityModelBase, ExtendedTablesReadSevenNumbersARow)
{
    ScratchDir dir;
    // The same 14 numbers: two plain rows, or two extended rows whose seventh values are 5 and 9.
    const std::string text = "2 0 0 0 0 0 0\n1 2 0 0 0 0 0\n-1 -2 0 0 0 0 0\n"
                             "10 1 5 1 1 1 5\n10 1 6 2 2 2 9\n";
    WriteText(dir.File("x.qtm"), text);
    VelocityModelBase plain, extended;
    ASSERT_TRUE(plain.LoadFromFile(dir.File("x.qtm"), false));
    // The same file is loaded once as plain and once as extended, so only the row width differs.
    ASSERT_TRUE(extended.LoadFromFile(dir.File("x.qtm"), true));
    ASSERT_EQ(plain.GetCount(), 2u);
    ASSERT_EQ(extended.GetCount(), 2u);
    // Plain: the header rows are 6 wide, so the first row starts one number later.
    EXPECT_NE(plain.GetVelocity(0), extended.GetVelocity(0));
    EXPECT_EQ(extended.GetVelocity(0), 5);
    EXPECT_EQ(extended.GetVelocity(1), 6);
    // Both rows share depth 1 and epicentral distance 10, so the seventh value decides: 5.2 is 0.2
    // from row 0's 5 and 3.8 from row 1's 9.
    EXPECT_EQ(extended.FindNearestChunk(1, 10, 5.2), 0);
    // 8 is 1 from row 1's 9 and 3 from row 0's 5.
    EXPECT_EQ(extended.FindNearestChunk(1, 10, 8), 1);
    // The test expects the later row here, which is what the tie rule gives when -10000 leaves the
    // seventh value out of the choice.
    EXPECT_EQ(extended.FindNearestChunk(1, 10, -10000), 1);
}

TEST(VelocityModelBase, BadFilesEmptyTheTableMissingFileKeepsIt)
{
    ScratchDir dir;
    const std::string good = dir.File("g.qtm");
    WriteText(good, Table({{10, 1, 5, 1, 1, 1}}));
    VelocityModelBase m;
    ASSERT_TRUE(m.LoadFromFile(good, false));
    // A file that cannot be opened fails and sets LoadError, but the row loaded before stays in
    // place.
    EXPECT_FALSE(m.LoadFromFile(dir.File("missing.qtm"), false));
    EXPECT_EQ(m.GetCount(), 1u);
    EXPECT_FALSE(m.LoadError().empty());

    const std::string full = Table({{10, 1, 5, 1, 1, 1}, {20, 2, 6, 2, 2, 2}});
    // Each text must make the load fail; the truncated one drops the last four characters of a
    // valid two-row table.
    const std::vector<std::string> bad = {
        full.substr(0, full.size() - 4),           // truncated
        "",                                          // empty
        "x y z",                                     // garbage
        "-1 0 0 0 0 0\n1 2 0 0 0 0\n1 2 0 0 0 0\n",  // negative count
        "99999999999 0 0 0 0 0\n",                   // absurd count
        "1000 0 0 0 0 0\n1 2 0 0 0 0\n1 2 0 0 0 0\n1 1 1 1 1 1\n", // count beyond the file
        "1 0 0 0 0 0\n1 2 0 0 0 0\n1 2 0 0 0 0\n1 1 nan 1 1 1\n",  // not a finite number
        "1 0 0 0 0 0\n1 2 0 0 0 0\n1 2 0 0 0 0\n1 1 1,5 1 1 1\n",  // comma separator
        "1.5 0 0 0 0 0\n1 2 0 0 0 0\n1 2 0 0 0 0\n1 1 1 1 1 1\n",  // count not an integer
    };
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        // The good file is reloaded at the start of each round, so a count of 0 afterwards shows
        // that the bad load emptied a filled table.
        ASSERT_TRUE(m.LoadFromFile(good, false));
        WriteText(dir.File("b.qtm"), text);
        EXPECT_FALSE(m.LoadFromFile(dir.File("b.qtm"), false));
        EXPECT_EQ(m.GetCount(), 0u);
        EXPECT_FALSE(m.LoadError().empty());
        // A failed parse also resets the header bounds to the sentinel of a new model.
        EXPECT_EQ(m.High1, 1.797693134862316e300);
    }
}

TEST(VelocityModelBase, ExportXMLWritesEveryRowInOrder)
{
    ScratchDir dir;
    WriteText(dir.File("m.qtm"), Table({{10, 1, 5.5, 12, 100, 30}, {20, 3, 6.25, 22.5, 110, 40}}));
    VelocityModelBase m;
    ASSERT_TRUE(m.LoadFromFile(dir.File("m.qtm"), false));
    m.ExportXML(dir.File("m.xml"));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(dir.File("m.xml").c_str()));
    const pugi::xml_node model = doc.child("tavo").child("data").child("velocity_model");
    ASSERT_TRUE(model);
    // The count and version attributes sit on the velocity_model element under tavo/data.
    EXPECT_STREQ(model.attribute("count").value(), "2");
    EXPECT_STREQ(model.attribute("version").value(), "1.0");
    std::vector<pugi::xml_node> chunks;
    for (pugi::xml_node c : model.children("vmchunk"))
        chunks.push_back(c);
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_STREQ(chunks[0].attribute("edistance").value(), "10");
    EXPECT_STREQ(chunks[1].attribute("velocity").value(), "6.25");
    EXPECT_STREQ(chunks[1].attribute("distance").value(), "22.5");
    // In each vmchunk element the attributes come in the order depth, edistance, velocity,
    // takeoff, incidence, distance, which differs from the column order of the file.
    const char* order[] = {"depth", "edistance", "velocity", "takeoff", "incidence", "distance"};
    int k = 0;
    for (pugi::xml_attribute a : chunks[0].attributes())
        EXPECT_STREQ(a.name(), order[k++]);
    EXPECT_EQ(k, 6);
    // Writing into a folder that does not exist throws OrvEIOError.
    EXPECT_THROW(m.ExportXML(dir.File("no/such/folder/m.xml")), Orvanda::OrvEIOError);
}
