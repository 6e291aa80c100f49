/*
 * Google Test cases for AddDatas. They cover writing and reading an INI section, the key layout
 * and slot count, decimal-comma input, refusal of bad values and counts, Assign including
 * self-assignment, and the XML writer. ThreeEntries builds a record with slots 1 to 3 filled, and
 * ExpectSame compares two records slot by slot.
 */
#include "main/engine/AddDatas.h"

#include "main/core/OrvException.h"
#include "main/core/platform/IniFile.h"
#include "main/core/platform/Numbers.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

using namespace Tavo;

namespace {

AddDatas ThreeEntries()
{
    AddDatas a;
    // Values that the 15-digit number text of the file holds exactly.
    const double north[] = {0, 0.125, 0.5, -0.625}, east[] = {0, -0.25, 0.3, 0.7};
    const double u[] = {0, -1.5e-6, 2.25e-7, -3e-5};
    // Slot 0 keeps its defaults; only slots 1 to 3 and Count are set.
    for (int s = 1; s <= 3; ++s) {
        a.GA[s][1] = north[s];
        a.GA[s][2] = east[s];
        a.GA[s][3] = 0.75;
        a.U[s] = u[s];
        a.Names[s] = "ST" + std::to_string(s);
    }
    a.Count = 3;
    return a;
}

void ExpectSame(const AddDatas& A, const AddDatas& B)
{
    // ASSERT stops at the first differing slot, so a mismatch is reported once.
    for (int s = 0; s < AddDatas::Slots; ++s) {
        for (int j = 0; j <= 3; ++j)
            ASSERT_EQ(A.GA[s][j], B.GA[s][j]) << s << " " << j;
        ASSERT_EQ(A.U[s], B.U[s]) << s;
        ASSERT_EQ(A.Names[s], B.Names[s]) << s;
    }
    EXPECT_EQ(A.Count, B.Count);
}

} // namespace

TEST(AddDatas, NewRecordWritesAllSlotsAndReadsBack)
{
    AddDatas a;
    IniFile ini;
    a.WriteIni(ini, "AddParams");
    const std::vector<std::string> keys = ini.ReadSection("AddParams");
    // 192 slots (000 to 191) times six keys each (GA0 to GA3, U, Names), plus Count, gives 1153.
    // The GA keys put the column digit before the three-digit slot.
    ASSERT_EQ(keys.size(), 1153u);
    EXPECT_EQ(keys[0], "GA0000");
    EXPECT_EQ(keys[1], "GA1000");
    EXPECT_EQ(keys[4], "U000");
    EXPECT_EQ(keys[5], "Names000");
    EXPECT_EQ(keys[6], "GA0001");
    EXPECT_EQ(keys[1151], "Names191");
    EXPECT_EQ(keys[1152], "Count");
    EXPECT_EQ(ini.ReadString("AddParams", "GA3100", "?"), "0");
    EXPECT_EQ(ini.ReadString("AddParams", "Names100", "?"), "");
    // Reading a default record's section over a filled one has to restore the defaults. This shows
    // ReadIni overwrites every slot and Count.
    AddDatas b = ThreeEntries();
    b.ReadIni(ini, "AddParams");
    ExpectSame(a, b);
}

TEST(AddDatas, RoundTripAndCommaValues)
{
    const AddDatas a = ThreeEntries();
    IniFile ini;
    a.WriteIni(ini, "S");
    AddDatas b;
    b.ReadIni(ini, "S");
    ExpectSame(a, b);
    // A comma used as the decimal separator in a value is accepted on reading.
    ini.WriteString("S", "U002", "-3,25E-6");
    b.ReadIni(ini, "S");
    EXPECT_EQ(b.U[2], -3.25e-6);
}

TEST(AddDatas, BadValuesAndCountsAreRefused)
{
    IniFile ini;
    ThreeEntries().WriteIni(ini, "S");
    AddDatas b;
    ini.WriteString("S", "GA2003", "x1");
    EXPECT_THROW(b.ReadIni(ini, "S"), Orvanda::OrvEConversionError);
    ini.WriteString("S", "GA2003", "nan");
    EXPECT_THROW(b.ReadIni(ini, "S"), Orvanda::OrvEConversionError);
    ini.WriteString("S", "GA2003", "1");
    // Count has to lie in 0..191, and 192 is one past the last slot.
    for (const char* count : {"192", "-1", "100000"}) {
        ini.WriteString("S", "Count", count);
        EXPECT_THROW(b.ReadIni(ini, "S"), Orvanda::OrvEOutOfRange) << count;
    }
    ini.WriteString("S", "Count", "191");
    EXPECT_NO_THROW(b.ReadIni(ini, "S"));
}

TEST(AddDatas, AssignCopiesAndSelfAssignKeeps)
{
    const AddDatas a = ThreeEntries();
    AddDatas b;
    b.Assign(a);
    ExpectSame(a, b);
    b.Assign(b);
    ExpectSame(a, b);
}

TEST(AddDatas, WriteXMLEntriesOneToCount)
{
    XMLExporter doc;
    const XMLNode top = XMLAddChild(doc, "top");
    // WriteXML returns its new node and leaves the document's current node at the enclosing top
    // node.
    const XMLNode empty = AddDatas().WriteXML(doc);
    EXPECT_EQ(doc.CurrentNode, top);
    EXPECT_STREQ(empty.attribute("count").value(), "0");
    EXPECT_FALSE(empty.first_child());

    // Fixes '.' as the separator so that the U text compares as -1.5E-6.
    SetDecimalSeparator('.');
    const XMLNode three = ThreeEntries().WriteXML(doc);
    EXPECT_EQ(doc.CurrentNode, top);
    EXPECT_STREQ(three.attribute("version").value(), "1.0");
    EXPECT_STREQ(three.attribute("count").value(), "3");
    int index = 0;
    for (pugi::xml_node entry : three.children("radiation_parameter")) {
        ++index;
        EXPECT_EQ(entry.attribute("index").as_int(), index);
        EXPECT_EQ(std::string(entry.attribute("name").value()), "ST" + std::to_string(index));
        const pugi::xml_node u = entry.find_child_by_attribute("param", "name", "u");
        EXPECT_STREQ(u.attribute("type").value(), "text");
        // Parameter names join ga1 with the index zero-padded to three digits, e.g. ga1001 for
        // entry 1.
        const std::string ga = "ga1" + std::string(index < 10 ? "00" : "0") + std::to_string(index);
        EXPECT_TRUE(entry.find_child_by_attribute("param", "name", ga.c_str())) << ga;
    }
    EXPECT_EQ(index, 3);
    EXPECT_STREQ(three.first_child().find_child_by_attribute("param", "name", "u").attribute("value").value(),
                 "-1.5E-6");
}
