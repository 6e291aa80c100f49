/*
 * Google Test cases for DiskTable<double>, each in its own ScratchDir. They pin down that Create
 * sizes the file to rows × columns × 8 bytes with mode 0600 and fills every cell, that one row is
 * cached and written back on a switch only when fetched with GetLine, that Close, destruction and
 * a short read remove the file, which inputs Create refuses, and that rows past 2 GiB land at the
 * right offsets.
 */
#include "plugins/readers/common/disktable.h"

#include "main/core/OrvException.h"
#include "main/core/testing/TestFiles.h"
#include "main/core/testing/ExceptionText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using Orvanda::DiskTable;
using Orvanda::OrvEIOError;
using Orvanda::OrvEOutOfRange;
using Orvanda::OrvException;
using Tavo::Testing::MessageOf;
using Tavo::Testing::ScratchDir;
namespace fs = std::filesystem;

// 4 rows of 7 doubles make 224 bytes. The nonzero initial value shows the fill value is written,
// and the order 3, 0, 2, 1 forces switches both ways.
TEST(DiskTable, CreateFillsEveryCellAndSizesTheFile) {
    ScratchDir dir;
    const std::string name = dir.File("t");
    for (double initial : {0.0, -2.5}) {
        DiskTable<double> table;
        table.Create(name, 4, 7, initial);
        EXPECT_EQ(fs::file_size(name), 4u * 7u * 8u);
        struct stat st {};
        ASSERT_EQ(::stat(name.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        for (int r : {3, 0, 2, 1})
            for (int c = 0; c < 7; ++c) EXPECT_EQ(table.GetLine(r)[c], initial) << r << "," << c;
        table.Close();
        EXPECT_FALSE(fs::exists(name));
    }
}

TEST(DiskTable, RowSwitchWritesBackTheCachedRow) {
    ScratchDir dir;
    DiskTable<double> table;
    table.Create(dir.File("t"), 3, 10, 0.0);
    // 42.5 survives the switches to rows 0 and 2 only if row 1 reaches the file when it leaves the
    // cache.
    table.GetLine(1)[5] = 42.5;
    EXPECT_EQ(table.GetLine(0)[5], 0.0);
    EXPECT_EQ(table.GetLine(2)[5], 0.0);
    EXPECT_EQ(table.GetLine(1)[5], 42.5);
}

TEST(DiskTable, OutOfRangeRowLeavesTheCachedRow) {
    ScratchDir dir;
    DiskTable<double> table;
    table.Create(dir.File("t"), 2, 4, 1.0);
    double* row = table.GetLine(1);
    row[0] = 9.0;
    // Row 2 equals the row count, so it and -1 are both outside; the failed request keeps row 1
    // cached at the same address with its unsaved 9.0.
    EXPECT_EQ(MessageOf([&] { table.GetLine(2); }), "Row number is out of range.");
    EXPECT_EQ(MessageOf([&] { table.GetLine(-1); }), "Row number is out of range.");
    EXPECT_EQ(table.GetLine(1), row);
    EXPECT_EQ(row[0], 9.0);
}

TEST(DiskTable, CachedRowNeedsNoFileAccess) {
    ScratchDir dir;
    const std::string name = dir.File("t");
    DiskTable<double> table;
    table.Create(name, 2, 4, 0.0);
    table.GetLine(1)[0] = 3.0;
    // With the file gone, only a request for another row can notice.
    ASSERT_EQ(::truncate(name.c_str(), 0), 0);
    // Row 1 is still cached, so it comes from memory without touching the emptied file.
    EXPECT_EQ(table.GetLine(1)[0], 3.0);
    EXPECT_EQ(table.GetLine(1)[0], 3.0);
}

TEST(DiskTable, DestructionRemovesTheFile) {
    ScratchDir dir;
    const std::string name = dir.File("t");
    {
        DiskTable<double> table;
        table.Create(name, 2, 2, 0.0);
        table.GetLine(1)[1] = 1.0;
        EXPECT_TRUE(fs::exists(name));
    }
    EXPECT_FALSE(fs::exists(name));
    // Nothing else is left in the folder either.
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

TEST(DiskTable, RefusesExistingFilesLinksAndMissingFolders) {
    ScratchDir dir;
    const std::string existing = dir.File("existing");
    Tavo::Testing::WriteText(existing, "keep me");
    const std::string link = dir.File("link");
    // The link's target does not exist; Create must neither follow the link nor create the target.
    fs::create_symlink(dir.File("target"), link);
    struct Case { std::string name; std::string text; };
    const Case cases[] = {
        {existing, "Temporary file open error (0017)"},
        {link, "Temporary file open error (0017)"},
        {dir.File("missing/t"), "Temporary file open error (0002)"},
    };
    for (const auto& c : cases) {
        DiskTable<double> table;
        EXPECT_EQ(MessageOf([&] { table.Create(c.name, 2, 2, 0.0); }), c.text) << c.name;
        EXPECT_FALSE(table.IsOpen());
    }
    // The refused Create left the existing file's content alone.
    EXPECT_EQ(Tavo::Testing::ReadText(existing), "keep me");
    EXPECT_FALSE(fs::exists(dir.File("target")));
}

TEST(DiskTable, ShortReadIsAnErrorNeverStaleData) {
    ScratchDir dir;
    const std::string name = dir.File("t");
    DiskTable<double> table;
    table.Create(name, 3, 4, 7.0);
    // Row 0 takes 32 bytes, so 40 bytes leave one value of row 1, and row 2 would start at byte
    // 64.
    ASSERT_EQ(::truncate(name.c_str(), 8 * 4 + 8), 0);   // row 1 is cut after one value
    // A short read throws rather than handing out old buffer content, and the table closes and
    // deletes its file.
    EXPECT_EQ(MessageOf([&] { table.GetLine(2); }), "Buffer read error (0005)");
    EXPECT_FALSE(table.IsOpen());
    EXPECT_FALSE(fs::exists(name));
}

// An empty name, zero rows and zero columns each throw; only the base OrvException type is
// checked.
TEST(DiskTable, RefusesEmptyNameAndSizes) {
    DiskTable<double> table;
    EXPECT_THROW(table.Create("", 1, 1, 0.0), OrvException);
    EXPECT_THROW(table.Create("/nonexistent/x", 0, 1, 0.0), OrvException);
    EXPECT_THROW(table.Create("/nonexistent/x", 1, 0, 0.0), OrvException);
}

TEST(DiskTable, WriteSegmentFillsRowsWithoutSwitching) {
    ScratchDir dir;
    DiskTable<double> table;
    table.Create(dir.File("t"), 3, 6, 0.0);
    const double a[] = {1, 2, 3};
    // The arguments are row, first column, count and values: 1, 2, 3 go into row 2, columns 3 to
    // 5.
    table.WriteSegment(2, 3, 3, a);   // not cached: straight to the file
    table.WriteSegment(0, 0, 2, a);   // cached row
    // Columns 4 to 6 of a 6-column row run one past the end, so this throws.
    EXPECT_THROW(table.WriteSegment(1, 4, 3, a), OrvEOutOfRange);
    EXPECT_EQ(table.GetLine(2)[3], 1.0);
    EXPECT_EQ(table.GetLine(2)[5], 3.0);
    EXPECT_EQ(table.GetLine(2)[2], 0.0);
    EXPECT_EQ(table.GetLine(0)[1], 2.0);
}

// A 192-channel recording can exceed 2 GiB: rows beyond that offset must be the right ones.
TEST(DiskTable, RowsBeyondTwoGibibytes) {
    ScratchDir dir;
    DiskTable<double> table;
    const int columns = 1 << 20;   // 8 MiB rows
    // 260 rows of 8 MiB are 2080 MiB; the last row starts at 259 × 8 = 2072 MiB, past 2048 MiB, an
    // offset that does not fit in a signed 32-bit integer.
    const int rows = 260;          // about 2.03 GiB
    try {
        table.Create(dir.File("big"), rows, columns, 0.0);
    } catch (OrvEIOError& e) {
        GTEST_SKIP() << "no room for a 2 GiB file: " << e.Message();
    }
    double* last = table.GetLine(rows - 1);
    last[0] = 1.5;
    last[columns - 1] = -2.5;
    double* low = table.GetLine(3);
    EXPECT_EQ(low[0], 0.0);
    low[columns - 1] = 4.0;
    last = table.GetLine(rows - 1);
    EXPECT_EQ(last[0], 1.5);
    EXPECT_EQ(last[columns - 1], -2.5);
    EXPECT_EQ(table.GetLine(3)[columns - 1], 4.0);
    // Row 258 was never written and must still hold the fill value.
    EXPECT_EQ(table.GetLine(258)[columns - 1], 0.0);
}

// A row fetched for reading only is not written back; a row handed out for writing is.
TEST(DiskTable, OnlyRowsOpenForWritingAreWrittenBack) {
    ScratchDir dir;
    const std::string name = dir.File("t");
    DiskTable<double> table;
    table.Create(name, 2, 2, 0.0);
    // Overwrites the file's first 8 bytes, row 0 column 0, behind the table's back.
    const auto poke = [&](double AValue) {
        std::vector<std::uint8_t> bytes = Tavo::Testing::ReadBytes(name);
        std::memcpy(bytes.data(), &AValue, sizeof AValue);   // row 0, column 0
        std::FILE* f = std::fopen(name.c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    };
    table.ReadLine(1);
    table.ReadLine(0);
    poke(5.0);
    table.ReadLine(1);
    EXPECT_EQ(table.ReadLine(0)[0], 5.0);   // the clean cached copy did not overwrite the file
    // GetLine caches row 0, still 5.0, open for writing; after 6.0 is poked, the switch to row 1
    // writes the cached 5.0 over it.
    table.GetLine(0);
    poke(6.0);
    table.ReadLine(1);
    EXPECT_EQ(table.ReadLine(0)[0], 5.0);   // the row open for writing was written back
}
