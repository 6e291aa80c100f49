// IniFile: order, look-up, parsing and writing rules, and failure of the whole-file write.
#include "main/core/platform/IniFile.h"

#include "main/core/OrvException.h"
#include "main/core/helpers/Versions.h"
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

// Readers ask for keys mostly in file order, and the document guesses the next key from the last
// one found: any other order, case or a duplicate key must find the same values.
TEST(IniFileTest, LookUpsInAnyOrderFindTheFirstValue) {
    IniFile ini;
    ini.SetText("[S]\nk0=a\nk1=b\nK0=dup\nk2=c\nk3=d\n[T]\nk0=t\n");
    const std::pair<const char*, const char*> expected[] = {{"k0", "a"}, {"k1", "b"}, {"k2", "c"}, {"k3", "d"}};
    const std::vector<std::vector<int>> orders = {{0, 1, 2, 3}, {3, 2, 1, 0}, {1, 3, 0, 2}, {0, 0, 1, 1}, {2, 3, 0, 1}};
    for (const std::vector<int>& order : orders)
        for (int i : order) {
            EXPECT_EQ(ini.ReadView("S", expected[i].first, "?"), expected[i].second) << i;
            EXPECT_EQ(ini.ReadView("t", "K0", "?"), "t"); // another section between the look-ups
        }
    EXPECT_EQ(ini.ReadView("s", "K1", "?"), "b");
    EXPECT_EQ(ini.ReadView("S", "k4", "?"), "?");
    // Positions move when a key goes; a copy looks up on its own.
    ini.DeleteKey("S", "k1");
    const IniFile copy = ini;
    for (const IniFile* document : {static_cast<const IniFile*>(&ini), &copy}) {
        EXPECT_EQ(document->ReadView("S", "k2", "?"), "c");
        EXPECT_EQ(document->ReadView("S", "k0", "?"), "a");
        EXPECT_EQ(document->ReadView("S", "k1", "?"), "?");
        EXPECT_EQ(document->ReadView("S", "k3", "?"), "d");
    }
}

// Written values are kept next to the file's text: a value written over and over (the settings
// store) and one written from the document's own text must read back whole.
TEST(IniFileTest, ValuesWrittenOverAndOverReadBack) {
    IniFile ini;
    ini.SetText("[Window]\nLeft=10\nTop=20\n[Other]\nName=first\n");
    for (int i = 0; i < 20000; ++i) {
        ini.WriteInteger("Window", "Left", i);
        ini.WriteString("Other", "Name", std::string(static_cast<std::size_t>(i % 50), 'x') + std::to_string(i));
        if (i % 1000 == 0) ini.DeleteKey("Window", "Gone");
        if (i % 1000 == 1) ini.WriteString("Window", "Gone", "soon");
    }
    EXPECT_EQ(ini.ReadInteger("Window", "Left", -1), 19999);
    EXPECT_EQ(ini.ReadInteger("Window", "Top", -1), 20);
    EXPECT_EQ(ini.ReadString("Other", "Name", ""), std::string(49, 'x') + "19999");
    EXPECT_EQ(ini.Text().size(), IniFile(ini).Text().size());
    EXPECT_LT(ini.Text().size(), 200u);

    // The value is a view into the document, whose text the write moves.
    const std::string name = std::string(49, 'x') + "19999";
    for (int i = 0; i < 100; ++i) ini.WriteString("Other", "Copy" + std::to_string(i), ini.ReadView("Other", "Name", ""));
    ini.EraseSection("Window");
    for (int i = 0; i < 100; ++i) EXPECT_EQ(ini.ReadView("Other", "Copy" + std::to_string(i), ""), name) << i;
    EXPECT_EQ(ini.ReadSection("Other").size(), 101u);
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

// CR LF, LF and a bare CR end lines alike, also mixed in one file: a signal definition whose lines
// end with a bare CR is a TAVO file with every key, and saving it keeps them.
TEST(IniFileTest, EveryLineEndSplitsLines) {
    const auto file = [](std::string_view e1, std::string_view e2) {
        std::string text;
        for (std::string_view line : {"[FileInfo]", "Generator=Tavo 3.9.3", "MajorVersion=3", "", "[Picks]",
                                      "; comment", "P=1.5", "empty=", "S= 2.25 "})
            text.append(line).append(text.size() % 2 ? e1 : e2);
        return text + "last=x";
    };
    struct Case {
        const char* Name;
        std::string Text;
    };
    const Case cases[] = {{"CR LF", file("\r\n", "\r\n")},
                          {"LF", file("\n", "\n")},
                          {"CR", file("\r", "\r")},
                          {"CR and LF mixed", file("\r", "\n")},
                          {"CR LF and CR mixed", file("\r\n", "\r")}};
    const std::vector<std::string> picks{"P=1.5", "empty=", "S= 2.25 ", "last=x"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ScratchDir dir;
        const std::string name = dir.File("event.qci");
        WriteText(name, c.Text);
        std::string message;
        EXPECT_TRUE(CheckFileInfoVersion(name, false, message)) << message;
        IniFile ini(name, IniEncoding::Windows1250);
        EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"FileInfo", "Picks"}));
        EXPECT_EQ(ini.ReadString("FileInfo", "Generator", ""), "Tavo 3.9.3");
        EXPECT_EQ(ini.ReadSectionValues("Picks"), picks);
        ini.WriteString("Picks", "Added", "1");
        ini.UpdateFile();
        const IniFile back(name, IniEncoding::Windows1250);
        EXPECT_EQ(back.ReadSectionValues("Picks").size(), picks.size() + 1);
        EXPECT_EQ(back.ReadString("Picks", "S", ""), " 2.25 ");
    }
}

// Text survives open, save and open again, read in the encoding it was written in: Windows-1250
// files (also where the bytes happen to be valid UTF-8, as J\xD3\x8FWIAK's are), UTF-8 files
// that announce themselves with the byte-order mark, text that Windows-1250 cannot hold, and the
// program's own UTF-8 solution files.
TEST(IniFileTest, TextSurvivesOpenSaveOpen) {
    const std::string bom = "\xEF\xBB\xBF";
    const auto file = [](const std::string& AOperator) { return "[Info]\r\nOperator=" + AOperator + "\r\n\r\n"; };
    struct Case {
        const char* Name;
        IniEncoding Kind;
        std::string Bytes;    // the file as found
        std::string Operator; // what it reads as
        std::string Saved;    // the file as saved unchanged
    };
    const Case cases[] = {
        {"Windows-1250 Polish letters", IniEncoding::Windows1250,
         file("Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1 \xA3\xD3\xAF\x8C\xA5\xC6\xCA\x8F\xD1"),
         "Zażółć gęślą jaźń ŁÓŻŚĄĆĘŹŃ",
         file("Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1 \xA3\xD3\xAF\x8C\xA5\xC6\xCA\x8F\xD1")},
        {"Windows-1250 bytes that are valid UTF-8", IniEncoding::Windows1250, file("J\xD3\x8FWIAK"), "JÓŹWIAK",
         file("J\xD3\x8FWIAK")},
        {"UTF-8 with a byte-order mark", IniEncoding::Windows1250, bom + file("Jóźwiak"), "Jóźwiak",
         file("J\xF3\x9Fwiak")},
        {"UTF-8 outside Windows-1250", IniEncoding::Windows1250, bom + file("Ελλάδα 中 Jóźwiak"), "Ελλάδα 中 Jóźwiak",
         bom + file("Ελλάδα 中 Jóźwiak")},
        {"the program's UTF-8 solution file", IniEncoding::Utf8, file("Jóźwiak Ελλάδα"), "Jóźwiak Ελλάδα",
         file("Jóźwiak Ελλάδα")},
        {"an older Windows-1250 solution file", IniEncoding::Utf8, file("\xA3\xF3" "d\x9F"), "Łódź", file("Łódź")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ScratchDir dir;
        const std::string name = dir.File("event.ini");
        WriteText(name, c.Bytes);
        const IniFile opened(name, c.Kind);
        EXPECT_EQ(opened.ReadString("Info", "Operator", ""), c.Operator);
        opened.UpdateFile();
        EXPECT_EQ(ReadText(name), c.Saved);
        EXPECT_EQ(IniFile(name, c.Kind).ReadString("Info", "Operator", ""), c.Operator);
    }
    // Text typed into a Windows-1250 file that the code page cannot hold.
    ScratchDir dir;
    IniFile typed(dir.File("typed.ini"), IniEncoding::Windows1250);
    typed.WriteString("Info", "Operator", "Ελλάδα");
    typed.UpdateFile();
    EXPECT_EQ(IniFile(typed.FileName(), IniEncoding::Windows1250).ReadString("Info", "Operator", ""), "Ελλάδα");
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

// Files of either kind that an editor saved as UTF-16 read as their text.
TEST(IniFileTest, ReadsUtf16AfterItsMark) {
    ScratchDir dir;
    const std::string bytes("\xFF\xFE[\0A\0]\0\n\0n\0=\0\x41\x01\xF3\0", 18);
    WriteText(dir.File("a.ncf"), bytes);
    for (const IniEncoding encoding : {IniEncoding::Windows1250, IniEncoding::Utf8})
        EXPECT_EQ(IniFile(dir.File("a.ncf"), encoding).ReadString("A", "n", ""), "Łó");
}

// Only what is no INI text at all does not parse; a file edited by hand with an odd line does.
TEST(IniFileTest, TextThatDoesNotParse) {
    struct Case {
        std::string Text;
        std::string Problem; // empty: it parses
    };
    const Case cases[] = {
        {"", ""},
        {"; only a comment\r\n\r\n", ""},
        {"[A]\r\nx=1\r\nan odd line\r\ny=2\r\n", ""},
        {"[A]\r\n\tx=\f1\v\r\n", ""},
        {std::string("[A]\r\nx=1\0\r\ny=2\r\n", 16), ""},
        {"[A]\r\nodd\r\nodd\r\n", "2 of its 3 lines are neither a section, a value nor a comment"},
        {std::string("[A]\r\n\r\nx=1\x1B\r\n\0\0\0", 16),
         "2 of its 4 lines are neither a section, a value nor a comment (2 with control characters, the first "
         "0x1B on line 3)"},
    };
    for (const Case& c : cases) EXPECT_EQ(IniTextProblem(c.Text), c.Problem) << c.Text;
}

TEST(IniFileTest, OrderSectionsTakesOnlyAWholeOrder) {
    IniFile ini;
    ini.SetText("[A]\r\nx=1\r\n[B]\r\n[C]\r\ny=2\r\n");
    ini.OrderSections({"c", "A", "b"});
    EXPECT_EQ(ini.Text(), "[C]\r\ny=2\r\n\r\n[A]\r\nx=1\r\n\r\n[B]\r\n\r\n");
    EXPECT_EQ(ini.ReadString("a", "X", ""), "1");
    EXPECT_THROW(ini.OrderSections({"A", "B"}), Orvanda::OrvEWrongOperation);
    EXPECT_THROW(ini.OrderSections({"A", "B", "B"}), Orvanda::OrvEWrongOperation);
    EXPECT_THROW(ini.OrderSections({"A", "B", "D"}), Orvanda::OrvEWrongOperation);
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"C", "A", "B"}));
}
