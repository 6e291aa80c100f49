// IniFile: order, look-up, parsing and writing rules, and failure of the whole-file write.
#include "main/core/platform/IniFile.h"

#include "main/core/OrvException.h"
#include "main/core/testing/TestFiles.h"

#include <gtest/gtest.h>


using namespace Tavo;
using Tavo::Testing::ReadText;
using Tavo::Testing::ScratchDir;
using Tavo::Testing::WriteText;

TEST(IniFileTest, KeepsFirstWriteOrderAndWritesCrLf) {
    IniFile ini;
    ini.WriteString("Zeta", "b", "2");
    ini.WriteString("Alpha", "x", "1");
    ini.WriteString("Zeta", "a", "3");
    ini.WriteString("zeta", "B", "4"); // same section and key, other case
    EXPECT_EQ(ini.Text(), "[Zeta]\r\nb=4\r\na=3\r\n\r\n[Alpha]\r\nx=1\r\n\r\n");
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Zeta", "Alpha"}));
    EXPECT_EQ(ini.ReadSection("ZETA"), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(ini.ReadSectionValues("zeta"), (std::vector<std::string>{"b=4", "a=3"}));
}

TEST(IniFileTest, ParsesLinesAsTheFilesHoldThem) {
    IniFile ini;
    ini.SetText("ignored=before any section\n"
                "[Main]\r\n"
                "plain=value\n"
                "  spaced =  two blanks kept \r\n"
                "eq=a=b=c\n"
                "; a comment\n"
                "no equals sign\n"
                "empty=\n"
                "plain=second value is ignored\n"
                "\n"
                "[ Other ]\n"
                "k=v");
    EXPECT_EQ(ini.ReadString("main", "PLAIN", "?"), "value");
    EXPECT_EQ(ini.ReadString("Main", "spaced", "?"), "  two blanks kept ");
    EXPECT_EQ(ini.ReadString("Main", "eq", "?"), "a=b=c");
    EXPECT_EQ(ini.ReadString("Main", "empty", "?"), "");
    EXPECT_TRUE(ini.ValueExists("Main", "empty"));
    EXPECT_FALSE(ini.ValueExists("Main", "no equals sign"));
    EXPECT_FALSE(ini.ValueExists("Main", "ignored"));
    EXPECT_EQ(ini.ReadString(" Other ", "k", "?"), "v");
    EXPECT_EQ(ini.ReadSection("Main").size(), 4u);
}

TEST(IniFileTest, MergesRepeatedSections) {
    IniFile ini;
    ini.SetText("[A]\nx=1\n[B]\ny=2\n[a]\nx=3\nz=4\n");
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(ini.ReadString("A", "x", ""), "1");
    EXPECT_EQ(ini.ReadString("A", "z", ""), "4");
}

TEST(IniFileTest, TypedValues) {
    IniFile ini;
    ini.WriteInteger("S", "i", -42);
    ini.WriteBool("S", "t", true);
    ini.WriteBool("S", "f", false);
    ini.WriteFloat("S", "r", 0.1);
    ini.WriteFloat("S", "big", 1e20);
    ini.WriteString("S", "comma", "2,5");
    ini.WriteString("S", "junk", "12abc");
    ini.WriteString("S", "empty", "");
    EXPECT_EQ(ini.ReadString("S", "t", ""), "1");
    EXPECT_EQ(ini.ReadString("S", "f", ""), "0");
    EXPECT_EQ(ini.ReadString("S", "r", ""), "0.1");
    EXPECT_EQ(ini.ReadString("S", "big", ""), "1E20");
    EXPECT_EQ(ini.ReadInteger("S", "i", 0), -42);
    EXPECT_EQ(ini.ReadInteger("S", "junk", 7), 7);
    EXPECT_EQ(ini.ReadInteger("S", "empty", 7), 7);
    EXPECT_EQ(ini.ReadInteger("S", "missing", 7), 7);
    EXPECT_TRUE(ini.ReadBool("S", "t", false));
    EXPECT_FALSE(ini.ReadBool("S", "f", true));
    EXPECT_TRUE(ini.ReadBool("S", "i", false)); // any number but 0 is true
    EXPECT_TRUE(ini.ReadBool("S", "junk", true));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "r", 0), 0.1);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "comma", 0), 2.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "junk", -1), -1);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Nope", "r", 3), 3);
}

TEST(IniFileTest, ValueWithLineBreakCreatesNoSection) {
    IniFile ini;
    ini.WriteString("S", "k", "first\r\n[Evil]\nx=1");
    IniFile back;
    back.SetText(ini.Text());
    EXPECT_EQ(back.ReadSections(), (std::vector<std::string>{"S"}));
    EXPECT_EQ(back.ReadString("S", "k", ""), "first  [Evil] x=1");
}

TEST(IniFileTest, RefusesNamesThatCannotBeStored) {
    IniFile ini;
    EXPECT_THROW(ini.WriteString("S", "", "v"), Orvanda::OrvEWrongOperation);
    EXPECT_THROW(ini.WriteString("S", "a=b", "v"), Orvanda::OrvEWrongOperation);
    EXPECT_THROW(ini.WriteString("S", "[x", "v]"), Orvanda::OrvEWrongOperation);
    EXPECT_THROW(ini.WriteString("S", ";c", "v"), Orvanda::OrvEWrongOperation);
    EXPECT_THROW(ini.WriteString("S", " k", "v"), Orvanda::OrvEWrongOperation);
    EXPECT_THROW(ini.WriteString("S\n[T]", "k", "v"), Orvanda::OrvEWrongOperation);
    EXPECT_TRUE(ini.ReadSections().empty());
}

TEST(IniFileTest, EraseAndDelete) {
    IniFile ini;
    ini.WriteString("A", "1", "a");
    ini.WriteString("B", "1", "b");
    ini.WriteString("B", "2", "c");
    ini.WriteString("C", "1", "d");
    ini.DeleteKey("b", "1");
    EXPECT_FALSE(ini.ValueExists("B", "1"));
    EXPECT_EQ(ini.ReadString("B", "2", ""), "c");
    ini.EraseSection("a");
    EXPECT_FALSE(ini.SectionExists("A"));
    EXPECT_EQ(ini.ReadString("C", "1", ""), "d");
    ini.WriteString("A", "1", "again");
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"B", "C", "A"}));
    ini.DeleteKey("missing", "x");
    ini.EraseSection("missing");
    ini.Clear();
    EXPECT_TRUE(ini.ReadSections().empty());
}

TEST(IniFileTest, CaseInsensitiveBeyondAscii) {
    IniFile ini;
    ini.WriteString("Łódź", "Żółw", "1");
    EXPECT_EQ(ini.ReadString("łÓDŹ", "żÓŁW", ""), "1");
}

TEST(IniFileTest, FileRoundTripAndMissingFile) {
    ScratchDir dir;
    const std::string name = dir.File("a.qci");
    IniFile missing(name);
    EXPECT_TRUE(missing.ReadSections().empty());
    missing.WriteString("FileInfo", "Generator", "Tavo 3.9.3");
    missing.UpdateFile();
    EXPECT_EQ(ReadText(name), "[FileInfo]\r\nGenerator=Tavo 3.9.3\r\n\r\n");
    IniFile back(name);
    EXPECT_EQ(back.ReadString("FileInfo", "Generator", ""), "Tavo 3.9.3");
}

TEST(IniFileTest, ReadsWindows1250AndWritesEitherEncoding) {
    ScratchDir dir;
    const std::string name = dir.File("pl.ini");
    WriteText(name, "[Stacja]\r\nNazwa=\xA3\xF3" "d\x9F\r\n");
    IniFile ini(name);
    EXPECT_EQ(ini.ReadString("Stacja", "Nazwa", ""), "Łódź");
    ini.UpdateFile();
    EXPECT_EQ(ReadText(name), "[Stacja]\r\nNazwa=Łódź\r\n\r\n");
    ini.SetEncoding(IniEncoding::Windows1250);
    ini.UpdateFile();
    EXPECT_EQ(ReadText(name), "[Stacja]\r\nNazwa=\xA3\xF3" "d\x9F\r\n\r\n");
}

TEST(IniFileTest, UnreadableFileThrows) {
    ScratchDir dir;
    // A folder in place of the file cannot be read.
    EXPECT_THROW(IniFile ini(dir.Path().string()), Orvanda::OrvEIOError);
}

TEST(IniFileTest, FailedWriteLeavesOldFileAndReports) {
    ScratchDir dir;
    IniFile gone(dir.File("no-such-folder/x.ini"));
    gone.WriteString("S", "k", "v");
    EXPECT_THROW(gone.UpdateFile(), Orvanda::OrvEIOError);

    // A full disk, simulated with a file-size limit.
    const std::string name = dir.File("full.ini");
    WriteText(name, "[Old]\r\nk=v\r\n");
    IniFile ini(name);
    ini.WriteString("New", "big", std::string(100000, 'x'));
    EXPECT_THROW(Tavo::Testing::WithFileSizeLimit(4096, [&] { ini.UpdateFile(); }), Orvanda::OrvEIOError);
    EXPECT_EQ(ReadText(name), "[Old]\r\nk=v\r\n");
    // No temporary file is left behind.
    int count = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.Path())) count += e.is_regular_file();
    EXPECT_EQ(count, 1);
}
