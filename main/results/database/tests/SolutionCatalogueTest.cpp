// The catalogue refresh on an output folder of solution files written by the engine: what it
// stores, what it reads again, what it skips, and how it treats databases it cannot use.
#include "main/results/database/SolutionCatalogue.h"

#include "main/core/platform/AtomicFile.h"
#include "main/core/testing/TestFiles.h"
#include "main/results/database/tests/CatalogueFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <regex>

using namespace Tavo;
using namespace Tavo::CatalogueTesting;
using Orvanda::OrvSQL;
using Orvanda::OrvSQLTable;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

const std::vector<std::string> DefaultCells{"1234.5", "-678.25", "-950.0", "L2", "45356.5884375", "0", "1",
                                            "/data/events/e1.mbi"};

// A file written from a default TestSolution lists these eight cells. They are in the order ByName
// gives them: the later checks read [0] as x and [3] as the norm, and b.qcf's flipped depth and
// jackknife flags show as the sixth and seventh cells.
TEST_F(Catalogue, FirstRefreshStoresEveryFileAndASecondOnlyReads) {
    Write("a.qcf");
    TestSolution l1;
    l1.NormType = 0;
    l1.X = 0.125;
    // The expected row shows how values are rounded: X 0.125 and Y 1e6/3 come back as "0.13" and
    // "333333.33", so x and y keep two decimals. Data 45000 plus Czas 1/3 comes back as
    // "45000.3333333333", with ten decimals.
    l1.Y = 1e6 / 3;
    l1.DepthTest = true;
    l1.JacknifeTest = false;
    l1.Data = 45000;
    l1.Czas = 1.0 / 3;
    l1.SignalFile = "C:\\Dane\\zdarzenie 7.mbi";
    Write("b.qcf", l1);

    const CatalogueRefresh first = Refresh();
    EXPECT_EQ(first.Warning, "");
    EXPECT_EQ(first.Inserted, 2);
    const auto rows = ByName(first);
    EXPECT_THAT(rows, ElementsAre(std::pair{std::string("a.qcf"), DefaultCells},
                                  std::pair{std::string("b.qcf"),
                                            std::vector<std::string>{"0.13", "333333.33", "-950.0", "L1",
                                                                     "45000.3333333333", "1", "0",
                                                                     "C:\\Dane\\zdarzenie 7.mbi"}}));
    // The table columns go to the list's columns: the name to the caption, then date, x, y, z, ...
    int column = -1;
    // Each table column is found by name and checked against the list column it feeds; id has no
    // list column (NotShown).
    for (const auto& [name, listColumn] : std::vector<std::pair<const char*, int>>{
             {"id", Orvanda::OrvSQLTable::NotShown}, {"filename", 0}, {"datetime", 1}, {"x", 2}, {"z", 4},
             {"norm", 5}, {"jacknifetest", 6}, {"depthtest", 7}, {"signalfilename", 8}}) {
        ASSERT_TRUE(first.Rows.FindColumn(name, column));
        EXPECT_EQ(first.Rows.ColumnMap(column), listColumn) << name;
    }

    // A snapshot of id, name and age taken before the second refresh shows that an unchanged
    // folder rewrites nothing.
    const std::vector<std::string> stored = Stored();
    const CatalogueRefresh second = Refresh();
    EXPECT_EQ(second.Warning, "");
    EXPECT_EQ(second.Inserted + second.Updated, 0);
    EXPECT_EQ(ByName(second), rows);
    EXPECT_EQ(Stored(), stored);
    // The second session logs only the table creation and the two SELECTs, with no BEGIN, INSERT
    // or UPDATE, so files whose stored age still matches cost no write.
    EXPECT_THAT(LastLogBlock(Log()),
                ElementsAre("[C] Log session opened.", "[C] Opening/creating '" + Db() + "'",
                            std::string("[Q] ") + CreateSolutionTable, "[Q] SELECT id, filename, age FROM qcf;",
                            "[Q] SELECT id, filename, x, y, z, norm, datetime, depthtest, jacknifetest, "
                            "signalfilename FROM qcf;",
                            "[C] Closing database object.", "[C] Database object closed.", "[C] Closing log file."));
}

TEST_F(Catalogue, ChangedFilesAreReadAgainUnderTheirIdAndRowsOfGoneFilesStay) {
    Write("a.qcf");
    Write("b.qcf");
    Write("c.qcf");
    ASSERT_EQ(Refresh().Inserted, 3);
    const std::vector<std::string> before = Stored();

    TestSolution moved;
    moved.X = -1;
    moved.NormType = 0;
    Write("b.qcf", moved);
    // The stored age is the file's modification time in nanoseconds, so a fixed time lets the row
    // be checked exactly as id|name|age.
    SetModificationTime(Path("b.qcf"), 1700000000123456789);
    // c.qcf's row must outlive its file: the refresh still lists it with its old cells and leaves
    // its stored line as it was.
    fs::remove(Path("c.qcf"));
    const CatalogueRefresh refresh = Refresh();
    EXPECT_EQ(refresh.Warning, "");
    EXPECT_EQ(refresh.Updated, 1);
    EXPECT_EQ(refresh.Inserted, 0);
    EXPECT_THAT(Stored(), ElementsAre(before[0], "2|b.qcf|1700000000123456789", before[2]));
    EXPECT_EQ(ByName(refresh).at("b.qcf")[0], "-1.0");
    EXPECT_EQ(ByName(refresh).at("b.qcf")[3], "L1");
    EXPECT_EQ(ByName(refresh).at("c.qcf"), DefaultCells);
    const std::vector<std::string> log = LastLogBlock(Log());
    // The changed file is rewritten under its old id 2 with every column set. x, y and z have two
    // decimals, the date has ten, and the flags are 0 or 1.
    EXPECT_THAT(log, ::testing::Contains(
                         "[Q] UPDATE qcf SET filename = 'b.qcf', age = 1700000000123456789, x = -1.00, y = -678.25, "
                         "z = -950.00, datetime = 45356.5884375000, norm = 'L1', depthtest = 0, jacknifetest = 1, "
                         "signalfilename = '/data/events/e1.mbi' WHERE id = 2;"));
    // The UPDATE is made between BEGIN IMMEDIATE and COMMIT, so it is written as one transaction.
    EXPECT_THAT(log, ::testing::Contains("[Q] BEGIN IMMEDIATE;"));
    EXPECT_THAT(log, ::testing::Contains("[Q] COMMIT;"));
}

TEST_F(Catalogue, HostileNamesAreStoredLiterallyAndLeaveTheTableWhole) {
    // Each name holds a quote, SQL text, format directives, a line break, non-ASCII UTF-8 or a
    // control character. Every one must come back as its own row with the default cells.
    const std::vector<std::string> names{"o'brien.qcf",        "x'); DELETE FROM qcf;--.qcf", "%s%n.qcf",
                                         "two\nlines.qcf",     "zażółć gęślą.qcf",            "\"quoted\".qcf",
                                         "tab\there\r.qcf"};
    for (const std::string& name : names) Write(name);
    const CatalogueRefresh refresh = Refresh();
    EXPECT_EQ(refresh.Warning, "");
    EXPECT_EQ(refresh.Inserted, static_cast<int>(names.size()));
    const auto rows = ByName(refresh);
    ASSERT_EQ(rows.size(), names.size());
    for (const std::string& name : names) EXPECT_EQ(rows.at(name), DefaultCells) << name;

    // Matched by name again: nothing new, nothing lost.
    const CatalogueRefresh again = Refresh();
    // Each stored name is matched exactly to its file, so a second refresh neither inserts nor
    // updates any of them.
    EXPECT_EQ(again.Inserted + again.Updated, 0);
    EXPECT_EQ(ByName(again), rows);
    // No logged text starts a line of its own.
    for (const std::string& line : LogLines(Log()))
        EXPECT_TRUE(line.rfind("[C] ", 0) == 0 || line.rfind("[Q] ", 0) == 0 || line.rfind("[*] ", 0) == 0 ||
                    line.rfind("[P] ", 0) == 0)
            << line;
    // The line break inside a name is logged as backslash and n within the quoted value, which is
    // why no log line is cut short.
    EXPECT_THAT(LogLines(Log()), ::testing::Contains(::testing::HasSubstr("VALUES('two\\nlines.qcf', ")));
}

TEST_F(Catalogue, FilesThatAreNoReadableSolutionsAreSkippedAndTriedAgain) {
    Write("good.qcf");
    const std::string good = ReadWholeFile(Path("good.qcf"));
    const struct {
        const char* Name;
        std::string Content; // empty: made below
    } bad[] = {
        {"not-a-number.qcf", "[Params]\r\nNormType=1\r\n[Info]\r\nX=12,5,7\r\n"},
        {"garbage.qcf", std::string("\x01\x02\x00\xff\xfe binary", 12)},
        {"empty.qcf", ""},
        {"truncated.qcf", good.substr(0, 40)},
        {"bad-count.qcf", std::regex_replace(good, std::regex("SolutionsCount=[0-9]+"), "SolutionsCount=many")},
    };
    // The bad files are written as raw text, not through Write, so none of them parses as a
    // solution.
    for (const auto& b : bad) Testing::WriteText(Path(b.Name), b.Content);
    // A folder and a dangling link also end in .qcf. Like the unreadable files, they are passed
    // over without a warning and without a row.
    fs::create_directory(Path("folder.qcf"));
    fs::create_symlink(Path("missing-target.qcf.bak"), Path("dangling.qcf"));
    Write("caf\xE9.qcf"); // a name in an old one-byte encoding

    const CatalogueRefresh refresh = Refresh();
    // Skipped files cost neither a warning nor a row, so only good.qcf is stored, with id 1.
    EXPECT_EQ(refresh.Warning, "");
    EXPECT_EQ(refresh.Inserted, 1);
    EXPECT_THAT(Stored(), ElementsAre(::testing::StartsWith("1|good.qcf|")));
    // A name that is not UTF-8 is logged with its stray byte written as an escape, so the log
    // itself stays readable text.
    EXPECT_THAT(LastLogBlock(Log()), ::testing::Contains("[*] File name is not valid UTF-8, skipped: 'caf\\xE9.qcf'"));

    // Mended, a skipped file is catalogued at the next refresh.
    Write("not-a-number.qcf");
    // Write replaces not-a-number.qcf with a valid solution. A skipped file left no row, so the
    // mended file is inserted rather than updated.
    EXPECT_EQ(Refresh().Inserted, 1);
    EXPECT_EQ(Stored().size(), 2u);
}

TEST_F(Catalogue, ALockedCatalogueLosesNothingAndIsCompletedOnceFree) {
    Write("a.qcf");
    ASSERT_EQ(Refresh().Inserted, 1);
    const struct {
        const char* Lock;
        bool Listed;
    } locks[] = {
        // Nobody may even read: nothing is listed.
        {"BEGIN EXCLUSIVE;", false},
        // Others may read but not write: the rows are listed, nothing new is written.
        {"BEGIN IMMEDIATE;", true},
    };
    // Across the whole refresh, the tests below expect the lock wait to take at least this long
    // less 100 ms and less than twice this long.
    const auto wait = std::chrono::milliseconds(CatalogueLockWaitMilliseconds);
    for (const auto& lock : locks) {
        Write("b.qcf");
        Write("c.qcf");
        // The other connection holds its lock until the COMMIT below, so the refresh meets the
        // lock all through.
        OtherConnection other(Db());
        other.Run(lock.Lock);
        const auto start = std::chrono::steady_clock::now();
        const CatalogueRefresh refresh = Refresh();
        // One bounded wait, not one for each statement.
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_GE(waited, wait - std::chrono::milliseconds(100)) << lock.Lock;
        EXPECT_LT(waited, 2 * wait) << lock.Lock;
        EXPECT_EQ(refresh.Warning, "The solution database is locked by another program: not every solution file could "
                                   "be catalogued. Press Refresh again later.\n" + Db());
        // An EXCLUSIVE lock blocks even reads, so nothing is listed; with an IMMEDIATE lock the
        // one stored row can still be read.
        EXPECT_EQ(refresh.Listed, lock.Listed) << lock.Lock;
        if (lock.Listed) {
            EXPECT_EQ(refresh.Rows.RowCount(), 1);
        }
        other.Run("COMMIT;");
        // After the lock ends, only a.qcf's row exists: the blocked refresh wrote no partial rows
        // for b.qcf or c.qcf.
        EXPECT_EQ(Stored().size(), 1u) << lock.Lock;

        const CatalogueRefresh free = Refresh();
        EXPECT_EQ(free.Warning, "");
        EXPECT_EQ(free.Inserted, 2);
        EXPECT_EQ(Stored().size(), 3u);
        fs::remove(Path("b.qcf"));
        fs::remove(Path("c.qcf"));
        // Only a.qcf's row is kept, so the next lock case again finds b.qcf and c.qcf new.
        OrvSQL(Db(), false, {}).Query("DELETE FROM qcf WHERE filename <> 'a.qcf';");
    }
}

TEST_F(Catalogue, DatabasesThatCannotBeUsedAreReportedAndLeftAlone) {
    Write("a.qcf");
    const std::string text = "This is a text file, not a database.\nSecond line.\n";
    Testing::WriteText(Db(), text);
    CatalogueRefresh refresh = Refresh();
    // The warning passes on SQLite's own reason, and the text file is left byte for byte as it
    // was.
    EXPECT_EQ(refresh.Warning, "The solution database " + Db() + " cannot be used: file is not a database.");
    EXPECT_FALSE(refresh.Listed);
    EXPECT_EQ(ReadWholeFile(Db()), text);

    // A table of that name that is not the catalogue's.
    fs::remove(Db());
    // A foreign qcf table makes the refresh fail with a warning that points to the log. Its one
    // row must survive untouched.
    OtherConnection(Db()).Run("CREATE TABLE qcf(name TEXT); INSERT INTO qcf VALUES('theirs');");
    refresh = Refresh();
    EXPECT_EQ(refresh.Warning,
              "Not every solution file could be catalogued. The reasons are written in the log file " + Log() + ".");
    OrvSQLTable table;
    ASSERT_TRUE(OrvSQL(Db(), false, {}).Query("SELECT * FROM qcf;", &table));
    ASSERT_EQ(table.RowCount(), 1);
    EXPECT_EQ(table.Cell(0, 0), "theirs");

    // A home folder that cannot be made.
    const std::string blocked = Home.File("file") + "/tavo.sqlite";
    Testing::WriteText(Home.File("file"), "");
    refresh = RefreshSolutionCatalogue(Output.Path().string(), Names(), blocked, Home.File("file") + "/tavo.log");
    // The warning is the logged open failure followed by the database path on a second line.
    EXPECT_EQ(refresh.Warning, "[C] Cannot open/create SQLite database.\n" + blocked);
    EXPECT_FALSE(refresh.Listed);
}

TEST_F(Catalogue, WorksWithoutALogFile) {
    // A folder at the log's path means no log can be written, yet the refresh must still work and
    // leave the folder as it is.
    fs::create_directory(Log());
    Write("a.qcf");
    const CatalogueRefresh refresh = Refresh();
    EXPECT_EQ(refresh.Warning, "");
    EXPECT_EQ(refresh.Inserted, 1);
    EXPECT_TRUE(fs::is_directory(Log()));

    // With no log to point to, the warning says why itself.
    fs::remove(Db());
    OtherConnection(Db()).Run("CREATE TABLE qcf(name TEXT);");
    // With no log to point to, the SQLite error is put into the warning itself; the foreign table
    // has no id column.
    EXPECT_EQ(Refresh().Warning, "Not every solution file could be catalogued: no such column: id.");
}

TEST_F(Catalogue, AReadOnlyHomeFolderIsReportedAndLeftUntouched) {
    Write("a.qcf");
    // The home folder can be read and entered but not written, so neither the database nor the log
    // can be created there.
    fs::permissions(Home.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    CatalogueRefresh refresh;
    Testing::WithoutPrivileges([&] { refresh = Refresh(); });
    fs::permissions(Home.Path(), fs::perms::owner_all);
    EXPECT_EQ(refresh.Warning, "[C] Cannot open/create SQLite database.\n" + Db());
    EXPECT_FALSE(refresh.Listed);
    // The failed refresh leaves nothing behind in the home folder: no database, no log and no
    // journal.
    EXPECT_TRUE(fs::is_empty(Home.Path()));
}

TEST_F(Catalogue, RowsEditedElsewhereAreRewrittenOrKept) {
    Write("a.qcf");
    Write("b.qcf");
    ASSERT_EQ(Refresh().Inserted, 2);
    // a.qcf gets a text age, b.qcf a NULL age, and a third row is added that has no file of its
    // own.
    OtherConnection(Db()).Run("UPDATE qcf SET age = 'yesterday', x = 0 WHERE filename = 'a.qcf';"
                              "UPDATE qcf SET age = NULL WHERE filename = 'b.qcf';"
                              "INSERT INTO qcf(id, filename) VALUES(77, 'kept by hand.qcf');");
    const CatalogueRefresh refresh = Refresh();
    EXPECT_EQ(refresh.Warning, "");
    // A non-integer age and a NULL age both count as changed. Both files are read again under
    // their own ids, and a.qcf's hand-set x is replaced by the file's value.
    EXPECT_EQ(refresh.Updated, 2);
    const auto rows = ByName(refresh);
    EXPECT_EQ(rows.at("a.qcf"), DefaultCells);
    // The hand-made row keeps id 77 and is listed with eight empty cells; its NULL age shows as
    // the empty last field of its stored line.
    EXPECT_EQ(rows.at("kept by hand.qcf"), std::vector<std::string>(8, ""));
    const std::vector<std::string> stored = Stored();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_THAT(stored[0], ::testing::MatchesRegex("1[|]a[.]qcf[|][0-9]+"));
    EXPECT_THAT(stored[1], ::testing::MatchesRegex("2[|]b[.]qcf[|][0-9]+"));
    EXPECT_EQ(stored[2], "77|kept by hand.qcf|");
}

TEST_F(Catalogue, AFullDiskKeepsTheCatalogueAndTheNextRefreshCompletesIt) {
    Write("a.qcf");
    ASSERT_EQ(Refresh().Inserted, 1);
    const std::vector<std::string> before = Stored();
    // More rows than the database's free room holds.
    for (int i = 0; i < 60; ++i) fs::copy_file(Path("a.qcf"), Path("many-" + std::to_string(100 + i) + ".qcf"));
    CatalogueRefresh refresh;
    const auto size = fs::file_size(Db());
    // The database may grow by only 1024 bytes during this refresh. It must fail partway without
    // harming the row already stored.
    Testing::WithFileSizeLimit(size + 1024, [&] { refresh = Refresh(); });
    EXPECT_THAT(refresh.Warning, HasSubstr("The reasons are written in the log file"));
    const std::vector<std::string> after = Stored();
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after[0], before[0]);

    const CatalogueRefresh completed = Refresh();
    EXPECT_EQ(completed.Warning, "");
    // Once the limit is gone, the next refresh stores a.qcf and all 60 copies: 61 rows.
    EXPECT_EQ(Stored().size(), 61u);
}

} // namespace

// A solution file that another tool saved with bare CR, LF or CR LF line ends and one line in
// Windows-1250 (a hand-edited note) keeps its UTF-8 names in the catalogue.
TEST_F(Catalogue, AnOddLineDoesNotChangeHowTheRestOfAFileIsReadWhateverItsLineEnds) {
    for (const std::string end : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(end == "\r\n" ? "CR LF" : end == "\n" ? "LF" : "CR");
        TestSolution solution;
        solution.SignalFile = "/data/Žatec.mbi";
        const std::string file = Write("zatec.qcf", solution);
        std::string text = Tavo::Testing::ReadText(file);
        // The file's CR LF ends are replaced by the pass's line end, and a note section holding
        // one stray byte is appended after the last line.
        text = std::regex_replace(text, std::regex("\r\n"), end) + "[Note]" + end + "Text=\xE9" + end;
        WriteFileAtomically(file, text);
        // Each pass sets a different time, 1, 2 or 3 seconds in nanoseconds, so the refresh sees
        // the file as changed and reads it again rather than keeping the last pass's row.
        SetModificationTime(file, 1000000000LL * (end == "\r\n" ? 1 : end == "\n" ? 2 : 3));
        const CatalogueRefresh refresh = Refresh();
        EXPECT_EQ(refresh.Warning, "");
        const auto rows = ByName(refresh);
        ASSERT_EQ(rows.count("zatec.qcf"), 1u);
        // The signal file is the last cell, and its UTF-8 letter must come through unchanged on
        // every line-end style.
        EXPECT_EQ(rows.at("zatec.qcf").back(), "/data/Žatec.mbi");
    }
}
