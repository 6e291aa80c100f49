// Event-record files of the three layouts, written here byte by byte, and what the reader makes of them.
#include "main/core/dbs/DBSFile.h"

#include "main/core/binary/LittleEndian.h"
#include "main/core/platform/Numbers.h"
#include "main/core/testing/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace Tavo;

namespace {

// The field offsets of one layout, as the observation system writes them.
struct Offsets {
    // Each field is a byte offset into one record, except Size, the whole record length, and
    // RegionSize, the width of the region text; a Type of 0 means the layout has no type byte.
    std::uint32_t Size, Date, Time, Division, Type, X, Y, Z, T0, Energy, Notes, Region, RegionSize;
};
// A file whose size matches none of the three layouts is refused, as the one-byte-longer file
// further down shows.
constexpr Offsets Short{3446, 44, 53, 62, 69, 70, 78, 86, 94, 670, 2374, 2415, 4};
constexpr Offsets NoType{3450, 45, 54, 67, 0, 74, 82, 90, 98, 674, 2378, 2419, 5};
constexpr Offsets Long{6712, 44, 53, 62, 69, 70, 78, 86, 94, 1214, 4614, 4655, 4};

// The expected strings in the tests below are derived from these defaults.
struct Event {
    std::string Date = "12.03.19";
    std::string Time = "10:15:02";
    std::string Division = "G-1";
    std::uint8_t Type = 3;
    double X = -12.7, Y = 3.2, Z = 0.9, T0 = 12.5, Energy = 123456;
    std::string Notes = "wstrzas";
    std::string Region = "R7";
};

// A failed ASSERT here returns only from this helper, so the calling test goes on.
void PutText(std::vector<std::uint8_t>& ABytes, std::uint32_t AOffset, std::uint32_t ASize, const std::string& AText) {
    ASSERT_LE(AText.size(), ASize);
    std::memcpy(ABytes.data() + AOffset, AText.data(), AText.size());
}

// Fields are blanked to spaces before the texts go in, so a shorter text leaves trailing spaces
// that the reader must trim.
std::vector<std::uint8_t> Record(const Offsets& AAt, const Event& AEvent) {
    // Filler bytes everywhere, so a read of an unlisted offset would show.
    std::vector<std::uint8_t> bytes(AAt.Size, 0x41);
    auto blank = [&](std::uint32_t AOffset, std::uint32_t ASize) { std::memset(bytes.data() + AOffset, ' ', ASize); };
    blank(AAt.Date, 8);
    blank(AAt.Time, 8);
    blank(AAt.Division, 6);
    blank(AAt.Notes, 15);
    blank(AAt.Region, AAt.RegionSize);
    PutText(bytes, AAt.Date, 8, AEvent.Date);
    PutText(bytes, AAt.Time, 8, AEvent.Time);
    PutText(bytes, AAt.Division, 6, AEvent.Division);
    // NoType has a Type offset of 0, so it writes no type byte and byte 0 keeps its filler.
    if (AAt.Type) bytes[AAt.Type] = AEvent.Type;
    LittleEndian::PutF64(bytes.data() + AAt.X, AEvent.X);
    LittleEndian::PutF64(bytes.data() + AAt.Y, AEvent.Y);
    LittleEndian::PutF64(bytes.data() + AAt.Z, AEvent.Z);
    LittleEndian::PutF64(bytes.data() + AAt.T0, AEvent.T0);
    LittleEndian::PutF64(bytes.data() + AAt.Energy, AEvent.Energy);
    PutText(bytes, AAt.Notes, 15, AEvent.Notes);
    PutText(bytes, AAt.Region, AAt.RegionSize, AEvent.Region);
    return bytes;
}

// Turns a brace list of literals into strings, for comparing with Keys and Values.
std::vector<std::string> Strings(std::initializer_list<const char*> ATexts) { return {ATexts.begin(), ATexts.end()}; }

class DBSFileTest : public ::testing::Test {
protected:
    // The separator setting outlives a test, so it is put back to '.' after each one to keep later
    // tests' expectations valid.
    void TearDown() override { SetDecimalSeparator('.'); }
    Testing::ScratchDir Dir;
};

} // namespace

TEST_F(DBSFileTest, EachLayoutGivesItsKeysAndValuesInOrder) {
    struct Case {
        Offsets At;
        std::vector<std::string> Keys, Values;
    } cases[] = {
        {Short,
         Strings({"Data", "Czas", "Oddział", "Typ zjawiska", "X", "Y", "Z", "Energia", "T0", "Notatki", "Rejon"}),
         Strings({"12.03.19", "10:15:02", "G-1", "3", "-12.7", "3.2", "0.9", "1.23e+05", "12.5", "wstrzas", "R7"})},
        {NoType, Strings({"Data", "Czas", "Oddział", "X", "Y", "Z", "Energia", "T0", "Notatki", "Rejon"}),
         Strings({"12.03.19", "10:15:02", "G-1", "-12.7", "3.2", "0.9", "1.23e+05", "12.5", "wstrzas", "R7"})},
        {Long,
         Strings({"Data", "Czas", "Oddział", "Typ zjawiska", "X", "Y", "Z", "Energia", "T0", "Notatki", "Rejon"}),
         Strings({"12.03.19", "10:15:02", "G-1", "3", "-12.7", "3.2", "0.9", "1.23e+05", "12.500", "wstrzas", "R7"})},
    };
    // Energy 123456 becomes "1.23e+05" in every layout, but T0 12.5 becomes "12.500" only in Long,
    // which formats it with three decimals; NoType simply lacks the type key.
    for (const Case& c : cases) {
        const std::string file = Dir.File("event.dbs");
        Testing::WriteBytes(file, Record(c.At, Event{}));
        DBSFile dbs;
        EXPECT_TRUE(dbs.Load(file)) << dbs.LastError();
        EXPECT_EQ(dbs.Keys, c.Keys) << c.At.Size;
        EXPECT_EQ(dbs.Values, c.Values) << c.At.Size;
        // The location is whole numbers with the fraction dropped toward zero: -12.7 gives -12 and
        // 0.9 gives 0.
        EXPECT_EQ(dbs.X, -12);
        EXPECT_EQ(dbs.Y, 3);
        EXPECT_EQ(dbs.Z, 0);
        EXPECT_TRUE(dbs.LastError().empty());
    }
}

TEST_F(DBSFileTest, TextsAreTrimmedOfBlanksAndControlsAndDecodedFromWindows1250) {
    Event event;
    // The six-byte division field holds "  ABC ", which trims to "ABC"; the notes hold only blanks
    // and NULs, so they trim to empty.
    event.Division = std::string("  ABC \0\0", 8).substr(0, 6);
    event.Notes = std::string(" \t\0 \0", 5);
    event.Region = "\xA3\xF3" "d"; // Łód in Windows-1250
    event.Type = 200;
    const std::string file = Dir.File("event.dbs");
    Testing::WriteBytes(file, Record(Short, event));
    DBSFile dbs;
    ASSERT_TRUE(dbs.Load(file));
    EXPECT_EQ(dbs.Values[2], "ABC");
    // A type byte of 200 shows as "200", so the byte is read unsigned.
    EXPECT_EQ(dbs.Values[3], "200");
    EXPECT_EQ(dbs.Values[9], "");
    EXPECT_EQ(dbs.Values[10], "Łód");
}

TEST_F(DBSFileTest, NumbersUseTheDecimalSeparatorSetting) {
    // With ',' every number changes, including the exponent form and Long's three-decimal T0.
    SetDecimalSeparator(',');
    const std::string file = Dir.File("event.dbs");
    Testing::WriteBytes(file, Record(Long, Event{}));
    DBSFile dbs;
    ASSERT_TRUE(dbs.Load(file));
    EXPECT_EQ(dbs.Values[4], "-12,7");
    EXPECT_EQ(dbs.Values[7], "1,23e+05");
    EXPECT_EQ(dbs.Values[8], "12,500");
}

TEST_F(DBSFileTest, OtherSizesAndMissingFilesAddNothingAndKeepTheLocation) {
    const std::string good = Dir.File("good.dbs");
    Testing::WriteBytes(good, Record(Short, Event{}));
    DBSFile dbs;
    ASSERT_TRUE(dbs.Load(good));

    const std::string odd = Dir.File("odd.dbs");
    std::vector<std::uint8_t> bytes = Record(Short, Event{});
    // One extra byte gives a size that no layout has.
    bytes.push_back(0);
    Testing::WriteBytes(odd, bytes);
    const std::string empty = Dir.File("empty.dbs");
    Testing::WriteBytes(empty, {});
    // Every failure leaves the 11 keys and the X of the good load in place, and its message names
    // the file.
    for (const std::string& file : {odd, empty, Dir.File("missing.dbs"), Dir.Path().string()}) {
        EXPECT_FALSE(dbs.Load(file)) << file;
        EXPECT_NE(dbs.LastError().find(file), std::string::npos) << dbs.LastError();
        EXPECT_EQ(dbs.Keys.size(), 11u);
        EXPECT_EQ(dbs.X, -12);
    }
    // The last failure, the folder, gives the open-failure message.
    EXPECT_EQ(dbs.LastError().rfind("Cannot open the event-record file ", 0), 0u) << dbs.LastError();
}

TEST_F(DBSFileTest, LoadingTwiceListsEveryKeyTwice) {
    const std::string file = Dir.File("event.dbs");
    Testing::WriteBytes(file, Record(NoType, Event{}));
    DBSFile dbs;
    ASSERT_TRUE(dbs.Load(file));
    ASSERT_TRUE(dbs.Load(file));
    // Load appends rather than replacing, so two loads of NoType's ten keys give 20, with the
    // second set starting at index 10.
    ASSERT_EQ(dbs.Keys.size(), 20u);
    EXPECT_EQ(dbs.Keys[10], "Data");
    EXPECT_EQ(dbs.Values.size(), 20u);
}

TEST_F(DBSFileTest, LocationsThatAreNoNumberOrTooLargeDoNotOverflow) {
    Event event;
    event.X = std::numeric_limits<double>::quiet_NaN();
    event.Y = 1e300;
    event.Z = -std::numeric_limits<double>::infinity();
    const std::string file = Dir.File("event.dbs");
    Testing::WriteBytes(file, Record(Short, event));
    DBSFile dbs;
    ASSERT_TRUE(dbs.Load(file));
    // NaN becomes 0, and values beyond the int32 range clamp to its maximum or minimum.
    EXPECT_EQ(dbs.X, 0);
    EXPECT_EQ(dbs.Y, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(dbs.Z, std::numeric_limits<std::int32_t>::min());
}
