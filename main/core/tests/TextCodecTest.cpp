// Windows-1250 and UTF-8 conversion, tolerant decoding and case folding.
#include "main/core/platform/TextCodec.h"

#include <gtest/gtest.h>

using namespace Tavo;

TEST(TextCodecTest, PolishLettersBothWays) {
    const std::string cp = "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1 \xA3\xD3\xAF\x8C\xA5\xC6\xCA\x8F\xD1";
    const std::string utf = "Zażółć gęślą jaźń ŁÓŻŚĄĆĘŹŃ";
    EXPECT_EQ(Cp1250ToUtf8(cp), utf);
    EXPECT_EQ(Utf8ToCp1250(utf), cp);
}

TEST(TextCodecTest, EveryByteRoundTrips) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf = Cp1250ToUtf8(all);
    EXPECT_TRUE(IsValidUtf8(utf));
    EXPECT_EQ(Utf8ToCp1250(utf), all);
    EXPECT_EQ(Cp1250ToUtf8("\x80\x96\x84"), "€–„");
}

TEST(TextCodecTest, UnmappableBecomesQuestionMark) {
    EXPECT_EQ(Utf8ToCp1250("a😀b中"), "a?b?");
    EXPECT_EQ(Utf8ToCp1250("x\xFFy"), "x?y");
}

TEST(TextCodecTest, Utf8Validation) {
    EXPECT_TRUE(IsValidUtf8(""));
    EXPECT_TRUE(IsValidUtf8("plain ascii"));
    EXPECT_TRUE(IsValidUtf8("łódź €"));
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));         // overlong '/'
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));     // surrogate
    EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80")); // above U+10FFFF
    EXPECT_FALSE(IsValidUtf8("\xC5"));             // cut short
    EXPECT_FALSE(IsValidUtf8("\xB3\xF3"));         // Windows-1250 "łó"
}

TEST(TextCodecTest, TolerantDecoding) {
    EXPECT_EQ(DecodeText("łódź"), "łódź");
    EXPECT_EQ(DecodeText("\xB3\xF3" "d\x9F"), "łódź");
    EXPECT_EQ(DecodeText("\xEF\xBB\xBFtext"), "text");
}

// File text is Windows-1250 unless the byte-order mark announces UTF-8; writing picks whichever
// reads back the same, also for a code-page text whose bytes begin like the mark.
TEST(TextCodecTest, FileTextRoundTrips) {
    struct Case {
        std::string Text;
        std::string Bytes;
        bool Fits; // the code page holds every character
    };
    const Case cases[] = {
        {"plain", "plain", true},
        {"Łódź", "\xA3\xF3" "d\x9F", true},
        {"JÓŹWIAK", "J\xD3\x8FWIAK", true},
        {"Ελλάδα", "\xEF\xBB\xBFΕλλάδα", false},
        {"Łódź 中", "\xEF\xBB\xBFŁódź 中", false},
        {"\xEF\xBB\xBFmark", "\xEF\xBB\xBF\xEF\xBB\xBFmark", false},
        {"ď»żSTA", "\xEF\xBB\xBFď»żSTA", true},
        {"ď»żŁódź", "\xEF\xBB\xBFď»żŁódź", true},
        {"ď»", "\xEF\xBB", true},
        {"xď»żSTA", "x\xEF\xBB\xBFSTA", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeFileText(c.Text), c.Bytes) << c.Text;
        EXPECT_EQ(DecodeFileText(c.Bytes), c.Text) << c.Text;
        EXPECT_EQ(FitsCp1250(c.Text), c.Fits) << c.Text;
    }
    // Bytes after a mark that are no UTF-8 are read as Windows-1250.
    EXPECT_EQ(DecodeFileText("\xEF\xBB\xBF\xA3\xF3" "d\x9F"), "Łódź");
}

TEST(TextCodecTest, CaseFolding) {
    EXPECT_EQ(FoldCase("ABC xyz ŁÓDŹ ĄĘŚĆŃŻ Ÿ"), "abc xyz łódź ąęśćńż ÿ");
    EXPECT_TRUE(SameText("FileInfo", "FILEINFO"));
    EXPECT_FALSE(SameText("a", "b"));
    EXPECT_EQ(FoldCase("\xFFx"), "\xFFx");
    EXPECT_TRUE(SameText("ŁÓDŹ Ÿ", "łódź ÿ"));
    EXPECT_FALSE(SameText("łódź", "łódźx"));
    EXPECT_EQ(FoldedHash("FileInfo"), FoldedHash("FILEINFO"));
    EXPECT_EQ(FoldedHash("ŻÓŁW"), FoldedHash("żółw"));
    EXPECT_NE(FoldedHash("a"), FoldedHash("b"));
}

TEST(TextCodecTest, Utf16WithItsMark) {
    struct Case {
        const char* Name;
        std::string Bytes;
        bool Decodes;
        std::string Text;
    };
    const Case cases[] = {
        {"little-endian", std::string("\xFF\xFE" "A\0\x41\x01\n\0", 8), true, "AŁ\n"},
        {"big-endian", std::string("\xFE\xFF\0A\x01\x41", 6), true, "AŁ"},
        {"a surrogate pair", std::string("\xFF\xFE\x34\xD8\x1E\xDD", 6), true, "𝄞"},
        {"the mark alone", "\xFF\xFE", true, ""},
        {"a high surrogate alone", std::string("\xFF\xFE\x34\xD8" "A\0", 6), false, ""},
        {"a low surrogate first", std::string("\xFF\xFE\x1E\xDD\x34\xD8", 6), false, ""},
        {"a high surrogate at the end", std::string("\xFE\xFF\xD8\x34", 4), false, ""},
        {"an odd count of bytes", std::string("\xFF\xFE" "A\0B", 5), false, ""},
        {"no mark", std::string("A\0B\0", 4), false, ""},
    };
    for (const Case& c : cases) {
        std::string text = "left over";
        EXPECT_EQ(DecodeUtf16(c.Bytes, text), c.Decodes) << c.Name;
        EXPECT_EQ(text, c.Text) << c.Name;
        EXPECT_EQ(HasUtf16Mark(c.Bytes), std::string_view(c.Name) != "no mark") << c.Name;
    }
}

// A file of the program's own that is UTF-8 but for a line reads that line alone as Windows-1250;
// one that is mostly Windows-1250 is an older file in the code page.
TEST(TextCodecTest, Utf8FileTextReadsAnOddLineAlone) {
    struct Case {
        std::string Bytes;
        std::string Text;
    };
    const Case cases[] = {
        {"a=Łódź\r\nb=\xF3\r\n", "a=Łódź\r\nb=ó\r\n"},
        {"\xEF\xBB\xBF" "a=Łódź\nb=\xF3", "a=Łódź\nb=ó"},
        {"a=\xA3\xF3" "d\x9F\nb=\xB3\xF3\nc=\xC5\x82\n", "a=Łódź\nb=łó\nc=Ĺ‚\n"},
        {"a=Łódź\n", "a=Łódź\n"},
        {std::string("\xFF\xFE" "a\0=\0\x41\x01", 8), "a=Ł"},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeUtf8FileText(c.Bytes), c.Text) << c.Bytes;
}

// The odd line is read alone at every line end the readers accept, also in a file of bare CRs
// (an old Mac editor), where a split at line feeds alone would make the whole file one odd line.
TEST(TextCodecTest, Utf8FileTextReadsAnOddLineAloneAtEveryLineEnd) {
    for (const std::string end : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(end == "\r\n" ? "CR LF" : end == "\n" ? "LF" : "CR");
        const std::string bytes = "[Globals]" + end + "PDFPath=/data/Žatec" + end + "Old=\xE9" + end;
        EXPECT_EQ(DecodeUtf8FileText(bytes), "[Globals]" + end + "PDFPath=/data/Žatec" + end + "Old=é" + end);
        // Without a line end after the odd line too.
        EXPECT_EQ(DecodeUtf8FileText("a=Žatec" + end + "b=\xE9"), "a=Žatec" + end + "b=é");
    }
}
