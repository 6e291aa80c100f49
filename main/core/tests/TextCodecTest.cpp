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
// reads back the same.
TEST(TextCodecTest, FileTextRoundTrips) {
    struct Case {
        std::string Text;
        std::string Bytes;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"Łódź", "\xA3\xF3" "d\x9F"},
        {"JÓŹWIAK", "J\xD3\x8FWIAK"},
        {"Ελλάδα", "\xEF\xBB\xBFΕλλάδα"},
        {"Łódź 中", "\xEF\xBB\xBFŁódź 中"},
        {"\xEF\xBB\xBFmark", "\xEF\xBB\xBF\xEF\xBB\xBFmark"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeFileText(c.Text), c.Bytes) << c.Text;
        EXPECT_EQ(DecodeFileText(c.Bytes), c.Text) << c.Text;
        EXPECT_EQ(FitsCp1250(c.Text), c.Bytes.rfind("\xEF\xBB\xBF", 0) != 0) << c.Text;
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
