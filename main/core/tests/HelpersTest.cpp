// The shared helper routines: versions, the "FileInfo" check, unit texts, padding, markup, paths.
#include "main/core/helpers/Helpers.h"

#include "main/core/OrvException.h"
#include "main/core/platform/IniFile.h"
#include "main/core/testing/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tavo;
using Tavo::Testing::ScratchDir;
using Tavo::Testing::WriteText;

TEST(VersionsTest, PackAndParse) {
    // Versions pack as major*65536 + minor*256 + release, so 3, 9, 3 give 196608 + 2304 + 3 =
    // 198915, the same as 0x030903.
    EXPECT_EQ(PackVersion(3, 9, 3), 198915);
    EXPECT_EQ(BuildVersion(), 0x030903);
    // The release fills one byte, so 3.9.255 packs to 199167, just below 3.10.0 at 199168.
    EXPECT_LT(PackVersion(3, 9, 255), PackVersion(3, 10, 0));
    std::int32_t a = -1, b = -1, c = -1;
    ParseVersion("3.10.2", a, b, c);
    // A minor of 10 parses as a whole number, not a single digit: 3*10000 + 10*100 + 2 = 31002.
    EXPECT_EQ(a * 10000 + b * 100 + c, 31002);
    // Only exactly three numeric parts separated by dots are accepted. Fewer parts, more parts,
    // empty parts or non-numeric parts throw a conversion error.
    for (const char* bad : {"3.9", "3", "", "3.9.x", "3.9.3.4", "a.b.c", "3..3"}) {
        a = b = c = -1;
        EXPECT_THROW(ParseVersion(bad, a, b, c), Orvanda::OrvEConversionError) << bad;
        // A failed parse leaves the first output as it was.
        EXPECT_EQ(a, -1) << bad;
    }
}

TEST(VersionsTest, ModuleFileNames) {
    // A module name splits at its hyphens into base name, three-part version and language, and the
    // extension is taken from the last dot.
    ModuleFileInfo q = ParseModuleFileName("qpl_aramis-3.9.3-pl.dll");
    EXPECT_EQ(q.BaseName, "qpl_aramis");
    EXPECT_EQ(q.VersionText, "3.9.3");
    EXPECT_EQ(q.Major * 10000 + q.Minor * 100 + q.Release, 30903);
    EXPECT_EQ(q.Language, "pl");
    EXPECT_EQ(q.Extension, ".dll");
    // Kind and list icon come from the name: this library gets kind 1 and icon 0, while the .so
    // and .txt names below get kinds 2 and 3 with icon -1.
    EXPECT_EQ(q.Kind, 1);
    EXPECT_EQ(q.ListIcon, 0);
    ModuleFileInfo r = ParseModuleFileName("mbi2sig2-3.9.3-en.so");
    EXPECT_EQ(r.Kind, 2);
    EXPECT_EQ(r.ListIcon, -1);
    EXPECT_EQ(r.Extension, ".so");
    ModuleFileInfo o = ParseModuleFileName("readme-1.0.0-en.txt");
    EXPECT_EQ(o.Kind, 3);
    EXPECT_EQ(o.ListIcon, -1);
    EXPECT_EQ(o.BaseName, "readme");
    // A name without the version and language parts, or with a non-numeric version, throws.
    EXPECT_THROW(ParseModuleFileName("readme.txt"), Orvanda::OrvEConversionError);
    EXPECT_THROW(ParseModuleFileName("x-3.x.1-en.so"), Orvanda::OrvEConversionError);
}

TEST(VersionsTest, FileInfoCheck) {
    ScratchDir dir;
    const std::string invalid = "An error occured. This file is not a valid TAVO file. If you are sure, that it is a "
                                "TAVO-readable file, please contact author.";
    const std::string older = "This file was created with the older version of TAVO. This is only a notification "
                              "message, you need not take any further actions.";
    auto write = [&](const std::string& name, const std::string& text) {
        WriteText(dir.File(name), text);
        return dir.File(name);
    };
    std::string msg = "untouched";
    // A file with no FileInfo section passes, whatever the case of its extension or its content,
    // and leaves the message unchanged.
    EXPECT_TRUE(CheckFileInfoVersion(write("n.ncf", "garbage"), true, msg));
    EXPECT_TRUE(CheckFileInfoVersion(write("N.QCI", ""), true, msg));
    EXPECT_EQ(msg, "untouched");

    // A file that does not exist fails with the not-a-valid-file message.
    EXPECT_FALSE(CheckFileInfoVersion(dir.File("missing.qci"), true, msg));
    EXPECT_EQ(msg, invalid);

    const std::string v392 = write("old.qci", "[FileInfo]\r\nMajorVersion=3\r\nMinorVersion=9\r\nRelease=2\r\n");
    msg.clear();
    // Version 3.9.2 is older than the build's 3.9.3. With the flag true the file passes and the
    // message holds the older-version notice; with the flag false the message is left alone.
    EXPECT_TRUE(CheckFileInfoVersion(v392, true, msg));
    EXPECT_EQ(msg, older);
    msg = "untouched";
    EXPECT_TRUE(CheckFileInfoVersion(v392, false, msg));
    EXPECT_EQ(msg, "untouched");

    // A Generator naming another program fails. One naming this program at an older version passes
    // with the older notice, even with no version keys.
    EXPECT_FALSE(CheckFileInfoVersion(write("x.qcf", "[FileInfo]\r\nGenerator=Other 1.0\r\n"), true, msg));
    EXPECT_EQ(msg, invalid);
    msg.clear();
    EXPECT_TRUE(CheckFileInfoVersion(write("g.qcf", "[FileInfo]\nGenerator=Tavo 2.0\n"), true, msg));
    EXPECT_EQ(msg, older);
    msg = "untouched";
    // Files at the build's version or newer pass without touching the message.
    EXPECT_TRUE(CheckFileInfoVersion(
        write("new.qcf", "[FileInfo]\nMajorVersion=3\nMinorVersion=9\nRelease=3\n"), true, msg));
    EXPECT_TRUE(CheckFileInfoVersion(
        write("newer.qcf", "[FileInfo]\nMajorVersion=4\nMinorVersion=0\nRelease=0\n"), true, msg));
    EXPECT_EQ(msg, "untouched");
    // Non-numeric version keys count as 0.
    EXPECT_FALSE(CheckFileInfoVersion(write("nn.qci", "[FileInfo]\nMajorVersion=three\n"), true, msg));
    EXPECT_EQ(msg, invalid);
    // An existing file that cannot be read.
    std::filesystem::create_directory(dir.Path() / "folder.qci");
    EXPECT_FALSE(CheckFileInfoVersion(dir.File("folder.qci"), true, msg));
    EXPECT_EQ(msg, "An unexpected error has occured while reading of file attributes.");
}

TEST(VersionsTest, WrittenFileInfoPassesTheCheck) {
    Tavo::Testing::ScratchDir dir;
    IniFile ini(dir.File("w.qcf"));
    // WriteFileInfo puts the generator, the dotted version and the three version keys first, in
    // that order and with CR LF line ends, and the file must then pass the check without a
    // message.
    WriteFileInfo(ini);
    ini.UpdateFile();
    EXPECT_EQ(Tavo::Testing::ReadText(dir.File("w.qcf")).rfind(
                  "[FileInfo]\r\nGenerator=Tavo 3.9.3\r\nVersion=3.9.3\r\nMajorVersion=3\r\nMinorVersion=9\r\n"
                  "Release=3\r\n", 0),
              0u);
    std::string msg;
    EXPECT_TRUE(CheckFileInfoVersion(dir.File("w.qcf"), true, msg));
    EXPECT_TRUE(msg.empty());
}

namespace {

// One value and the text expected for it, shared by the FormatSeconds and FormatMeters tables.
struct UnitCase {
    double Value;
    const char* Text;
};

} // namespace

TEST(UnitTextsTest, Seconds) {
    // Units step by thousands from ns up to s, and a one-letter unit is padded with a blank so
    // every unit takes two characters. 0.9996 rounds within ms to "1000ms" rather than moving up
    // to seconds, and -1 falls to the smallest unit as -1000000000ns.
    const UnitCase cases[] = {{0, "0s "},          {0.0000005, "500ns"}, {0.0000123, "12us"}, {0.0123, "12ms"},
                              {0.9996, "1000ms"},  {2.5, "2.500s "},     {61.25, "61.250s "}, {-1, "-1000000000ns"}};
    for (const UnitCase& c : cases) EXPECT_EQ(FormatSeconds(c.Value), c.Text) << c.Value;
}

TEST(UnitTextsTest, SecondsScaled) {
    struct Case {
        double T, R;
        const char* Text;
    };
    // The second value sets the unit and the digits: 0.0123 shown against 0.05 reads 12.3ms, but
    // against 5 reads 0.01s. The plain and Text variants must give the same string.
    const Case cases[] = {{0.0123, 0.05, "12.3ms"}, {0.0123, 5, "0.01s"},      {0, 123, "0s "},
                          {2e-7, 5e-7, "200ns"},    {2e-6, 5e-6, "2.00us"},    {2e-5, 5e-5, "20.0us"},
                          {2e-4, 5e-4, "200us"},    {0.002, 0.005, "2.00ms"},  {0.5, 0.5, "500ms"},
                          {12.34, 50, "12.3s"},     {1234.5, 1000, "1235s"},   {-0.25, 0.5, "-250ms"}};
    for (const Case& c : cases) {
        EXPECT_EQ(FormatSecondsScaled(c.T, c.R), c.Text) << c.T << " " << c.R;
        EXPECT_EQ(FormatSecondsScaledText(c.T, c.R), c.Text);
    }
}

TEST(UnitTextsTest, Meters) {
    // 10000 and above show in km, 1 to 234.5 show in m, 0.25 shows as 25.0cm, and 0.1 or less
    // shows in mm. -3 falls to mm as -3000mm.
    const UnitCase cases[] = {{0, "0m "},       {25000, "25.0km"}, {10000, "10.0km"}, {234.5, "234.5m "},
                              {1, "1.0m "},     {0.25, "25.0cm"},  {0.1, "100mm"},    {0.05, "50mm"},
                              {-3, "-3000mm"}};
    for (const UnitCase& c : cases) EXPECT_EQ(FormatMeters(c.Value), c.Text) << c.Value;
}

TEST(UnitTextsTest, CompareNumberTexts) {
    // Only the leading numbers are compared: 12.5 beats 3.0 even though "3" sorts after "1" as
    // text, and 3.0ms equals 3ms.
    EXPECT_EQ(CompareNumberTexts("12.5ms", "3.0ms"), 1);
    EXPECT_EQ(CompareNumberTexts("3.0ms", "12.5ms"), -1);
    EXPECT_EQ(CompareNumberTexts("3.0ms", "3ms"), 0);
    // A text with no leading number compares equal to anything.
    EXPECT_EQ(CompareNumberTexts("ms", "1ms"), 0);
    EXPECT_EQ(CompareNumberTexts("", "1ms"), 0);
    EXPECT_EQ(CompareNumberTexts("abcms", "1ms"), 0);
    // Texts from FormatSeconds compare by value, trailing blank included.
    EXPECT_EQ(CompareNumberTexts(FormatSeconds(2.5), FormatSeconds(1.25)), 1);
}

TEST(TextHelpersTest, Padding) {
    // Longer text is cut from its start to the width on both sides, and a width of 0 or below
    // gives an empty string.
    EXPECT_EQ(PadLeft("abc", 5), "  abc");
    EXPECT_EQ(PadLeft("abcdef", 4), "abcd");
    EXPECT_EQ(PadRight("abc", 5), "abc  ");
    EXPECT_EQ(PadRight("abcdef", 4), "abcd");
    EXPECT_EQ(PadLeft("abc", 0), "");
    EXPECT_EQ(PadLeft("abc", -2), "");
    // Widths count UTF-8 characters, not bytes: the four letters of łódź get two blanks, and
    // cutting to 3 keeps whole letters.
    EXPECT_EQ(PadRight("łódź", 6), "łódź  ");
    EXPECT_EQ(PadLeft("łódźmy", 3), "łód");
}

TEST(TextHelpersTest, StripMarkup) {
    std::vector<std::string> out = {"kept"};
    // Results are appended after what out already holds. An @ removes itself and the character
    // after it, so @b and @n vanish, @@b leaves b, a trailing @ goes alone, and @ł drops the whole
    // two-byte letter.
    StripMarkup({"@bMw@n = 2.1", "end@", "@@b", "M@s0@o", "@ł x"}, out);
    EXPECT_EQ(out, (std::vector<std::string>{"kept", "Mw = 2.1", "end", "b", "M0", " x"}));
}

TEST(TextHelpersTest, CollapseBackslashes) {
    // Each run of backslashes, or of slashes, becomes one, and that includes a leading double
    // backslash.
    EXPECT_EQ(CollapseBackslashes("C:\\\\data\\\\\\x"), "C:\\data\\x");
    EXPECT_EQ(CollapseBackslashes("\\\\server\\share"), "\\server\\share");
    EXPECT_EQ(CollapseBackslashes("/data//out///x"), "/data/out/x");
    EXPECT_EQ(CollapseBackslashes(""), "");
}

// CR LF, LF and CR end lines alike, wherever they fall in the eight-byte steps of the search.
TEST(TextHelpersTest, SplitTextLinesAtEveryLineEnd) {
    using Lines = std::vector<std::string>;
    struct Case {
        std::string Text;
        Lines Expected;
    };
    const Case cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a"}},
        {"a\r\r\n\nb", {"a", "", "", "b"}},
        {"\n\r", {"", ""}},
        {"a long first line\ra second line of more than eight\r\nthird", {"a long first line", "a second line of more than eight", "third"}},
        {"twelve chars\r", {"twelve chars"}},
    };
    // A line end at the very end adds no empty line, while each CR, CR LF or LF inside the text
    // ends one line. So a, CR, CR LF, LF, b gives a, two empty lines and b, and ForEachTextLine
    // must visit the same lines in the same order.
    for (const Case& c : cases) {
        EXPECT_EQ(Tavo::SplitTextLines(c.Text), c.Expected) << c.Text;
        Lines visited;
        Tavo::ForEachTextLine(c.Text, [&](std::string_view ALine) { visited.emplace_back(ALine); });
        EXPECT_EQ(visited, c.Expected) << c.Text;
    }
}

TEST(TextHelpersTest, SortPair) {
    double a = 3, b = 1;
    SortPair(a, b);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    double n = std::nan(""), m = 1;
    // A NaN compares false both ways, so the pair stays as given.
    SortPair(n, m);
    EXPECT_TRUE(std::isnan(n));
    EXPECT_EQ(m, 1);
}

TEST(TextHelpersTest, CompareTextIgnoresTheCaseOfAsciiLetters) {
    const struct {
        const char* A;
        const char* B;
        int Sign;
    } cases[] = {{"rud01", "RUD01", 0}, {"abc", "ABD", -1}, {"ab", "abc", -1}, {"b", "A", 1},
                 {"_", "a", 1}, {"Łódź", "łódź", -1}, {"", "", 0}};
    for (const auto& c : cases) {
        // Only ASCII letters are folded, and they are folded to upper case, which is why '_' sorts
        // above 'a'. Ł and ł keep their different bytes, so Łódź sorts first.
        const int r = CompareText(c.A, c.B);
        EXPECT_EQ((r > 0) - (r < 0), c.Sign) << c.A << " " << c.B;
        // Swapping the arguments must flip the sign.
        const int back = CompareText(c.B, c.A);
        EXPECT_EQ((back > 0) - (back < 0), -c.Sign) << c.A << " " << c.B;
    }
}
