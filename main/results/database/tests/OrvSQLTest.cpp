// The connection and its log, and the result table, on databases of the test's scratch folder.
#include "main/results/database/OrvSQL.h"

#include "main/core/OrvException.h"
#include "main/core/testing/TestFiles.h"
#include "main/results/database/tests/SolutionFiles.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

using Orvanda::OrvSQL;
using Orvanda::OrvSQLTable;
using Orvanda::SQLValue;
using Tavo::CatalogueTesting::LogLines;
using Tavo::Testing::ScratchDir;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// The cells of one row as text, in column order, so that a row compares as a whole with the
// expected vector.
std::vector<std::string> Row(const OrvSQLTable& ATable, int ARow) {
    std::vector<std::string> out;
    for (int c = 0; c < ATable.ColumnCount(); ++c) out.push_back(ATable.Cell(ARow, c));
    return out;
}

// The column names in order; a table that a failed statement left alone still answers {"stale"}.
std::vector<std::string> Names(const OrvSQLTable& ATable) {
    std::vector<std::string> out;
    for (int c = 0; c < ATable.ColumnCount(); ++c) out.push_back(ATable.ColumnName(c));
    return out;
}

// A table holding something, to see whether a statement cleared it.
OrvSQLTable Stale() {
    // One column "stale" with one row "old". In the cases below, failures caught before the
    // statement runs (a syntax error, a missing table, too few values) keep this content, while
    // the UNIQUE failure leaves an empty table.
    OrvSQLTable table;
    table.AddColumn("stale");
    table.AddRow({"old"});
    return table;
}

// Each case runs on a fresh stale table against the same connection, so the rows it reads come
// from the earlier cases. Bound values reach the log as literals: Fixed(1.005, 2) is logged as
// 1.00 because the double lies just below 1.005. The -7 stored in a DOUBLE column reads back as
// "-7.0", and a NULL reads back as an empty cell. A "?" inside quotes is no parameter.
TEST(OrvSQL, StatementsLeaveTheirResultInTheTable) {
    ScratchDir dir;
    OrvSQL sql(dir.File("t.sqlite"), true, dir.File("t.log"));
    const struct {
        const char* Sql;
        std::vector<SQLValue> Values;
        bool Ok;
        std::vector<std::string> Columns; // {"stale"}: the table kept its content
        std::vector<std::vector<std::string>> Rows;
        const char* LastLog;
    } cases[] = {
        {"CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, x DOUBLE);", {}, true, {}, {},
         "[Q] CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, x DOUBLE);"},
        {"INSERT INTO t(name, x) VALUES(?, ?);", {SQLValue::Text("a"), SQLValue::Fixed(1.005, 2)}, true, {}, {},
         "[Q] INSERT INTO t(name, x) VALUES('a', 1.00);"},
        {"INSERT INTO t(name, x) VALUES(?, ?);", {SQLValue::Null(), SQLValue::Integer(-7)}, true, {}, {},
         "[Q] INSERT INTO t(name, x) VALUES(NULL, -7);"},
        {"SELECT id, name, x AS \"why?\" FROM t WHERE name IS NULL OR name = '?';", {}, true,
         {"id", "name", "why?"}, {{"2", "", "-7.0"}},
         "[Q] SELECT id, name, x AS \"why?\" FROM t WHERE name IS NULL OR name = '?';"},
        {"SELECT name FROM t ORDER BY id; SELECT 1;", {}, true, {"name"}, {{"a"}, {""}},
         "[Q] SELECT name FROM t ORDER BY id; SELECT 1;"},
        {"UPDATE t SET name = ? WHERE id = ?;", {SQLValue::Text("b"), SQLValue::Integer(1)}, true, {}, {},
         "[Q] UPDATE t SET name = 'b' WHERE id = 1;"},
        {"SELEKT * FROM t;", {}, false, {"stale"}, {{"old"}}, "[*] near \"SELEKT\": syntax error"},
        {"SELECT * FROM missing;", {}, false, {"stale"}, {{"old"}}, "[*] no such table: missing"},
        {"SELECT ?;", {}, false, {"stale"}, {{"old"}}, "[*] statement has 1 parameters but 0 values were given"},
        {"INSERT INTO t(id) VALUES(1);", {}, false, {}, {}, "[*] UNIQUE constraint failed: t.id"},
    };
    // The table is rebuilt each time so that every case shows for itself whether its statement
    // replaced, cleared or kept the content.
    for (const auto& c : cases) {
        OrvSQLTable table = Stale();
        EXPECT_EQ(sql.Query(c.Sql, c.Values, &table), c.Ok) << c.Sql;
        EXPECT_EQ(Names(table), c.Columns) << c.Sql;
        ASSERT_EQ(table.RowCount(), static_cast<int>(c.Rows.size())) << c.Sql;
        for (int r = 0; r < table.RowCount(); ++r) EXPECT_EQ(Row(table, r), c.Rows[static_cast<std::size_t>(r)]) << c.Sql;
        std::vector<std::string> lines = LogLines(dir.File("t.log"));
        // A tenth statement is followed by a "[P]" statistics line, which is dropped so that the
        // statement's own line is compared.
        if (lines.back().rfind("[P] ", 0) == 0) lines.pop_back();
        EXPECT_EQ(lines.back(), c.LastLog) << c.Sql;
        // For a failure, the "[*]" log line and LastError give the same reason.
        if (!c.Ok) {
            EXPECT_EQ("[*] " + sql.LastError(), c.LastLog);
        }
    }
    // Failed statements count as well: ten cases give a count of ten.
    EXPECT_EQ(sql.QueryCount(), std::size(cases));
}

// With 35 statements, statistics follow the 10th and 20th. The 30th does not compile, so none
// follows it, and the 35th is no multiple of ten. The count still reaches 35.
TEST(OrvSQL, EveryTenthStatementIsFollowedByTheStatisticsUnlessItDidNotCompile) {
    ScratchDir dir;
    {
        OrvSQL sql(dir.File("t.sqlite"), true, dir.File("t.log"));
        for (int i = 1; i <= 35; ++i) sql.Query(i == 30 ? "NOT SQL;" : "SELECT " + std::to_string(i) + ";");
        EXPECT_EQ(sql.QueryCount(), 35u);
    }
    const std::vector<std::string> lines = LogLines(dir.File("t.log"));
    std::vector<std::string> expected{"[C] Log session opened.", "[C] Opening/creating '" + dir.File("t.sqlite") + "'"};
    for (int i = 1; i <= 35; ++i) {
        if (i == 30) {
            expected.push_back("[Q] NOT SQL;");
            expected.push_back("[*] near \"NOT\": syntax error");
            continue;
        }
        expected.push_back("[Q] SELECT " + std::to_string(i) + ";");
        if (i % 10 == 0) expected.push_back("[P] " + std::to_string(i));
    }
    for (const char* line : {"[C] Closing database object.", "[C] Database object closed.", "[C] Closing log file."})
        expected.push_back(line);
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The rate depends on timing, so a statistics line is matched by pattern: the running
        // count and a rate with three decimals.
        if (expected[i].rfind("[P] ", 0) == 0) {
            const std::regex statistics("\\[P\\] Executed " + expected[i].substr(4) +
                                        " queries so far\\. \\(average \\d+\\.\\d{3} queries/s\\)");
            EXPECT_TRUE(std::regex_match(lines[i], statistics)) << lines[i];
        } else {
            EXPECT_EQ(lines[i], expected[i]);
        }
    }
}

// A connection that logs appends one block of five lines from open to close. The middle
// connection, with logging off, adds nothing even though it runs a statement, so the shared log
// holds exactly two blocks.
TEST(OrvSQL, EachConnectionAppendsOneBlockAndNoneWithoutLogging) {
    ScratchDir dir;
    const std::string db = dir.File("t.sqlite"), log = dir.File("t.log");
    { OrvSQL sql(db, true, log); }
    { OrvSQL sql(db, false, log); sql.Query("SELECT 1;"); }
    { OrvSQL sql(db, true, log); }
    const std::vector<std::string> block{"[C] Log session opened.", "[C] Opening/creating '" + db + "'",
                                         "[C] Closing database object.", "[C] Database object closed.",
                                         "[C] Closing log file."};
    std::vector<std::string> twice = block;
    twice.insert(twice.end(), block.begin(), block.end());
    EXPECT_EQ(LogLines(log), twice);

    // Without logging, neither a statement nor an explicit Log call creates the log file.
    OrvSQL quiet(db, false, dir.File("never.log"));
    quiet.Query("SELECT 1;");
    quiet.Log("[C] anything");
    EXPECT_FALSE(std::filesystem::exists(dir.File("never.log")));
}

// A database in a folder that does not exist cannot be created. The constructor throws
// OrvEIOError, and the log still ends with its closing line.
TEST(OrvSQL, ADatabaseThatCannotBeOpenedThrowsAndLeavesAClosedLog) {
    ScratchDir dir;
    const std::string db = dir.File("missing-folder/t.sqlite");
    try {
        OrvSQL sql(db, true, dir.File("t.log"));
        FAIL() << "opened " << db;
    } catch (const Orvanda::OrvEIOError& error) {
        EXPECT_STREQ(error.Message(), "[C] Cannot open/create SQLite database.");
    }
    EXPECT_THAT(LogLines(dir.File("t.log")),
                ElementsAre("[C] Log session opened.", "[C] Opening/creating '" + db + "'",
                            "[C] Cannot open/create SQLite database.", "[C] Closing log file."));
}

// The log path is a folder, so the log cannot be opened, yet statements still run and return their
// rows.
TEST(OrvSQL, ALogThatCannotBeOpenedLeavesTheConnectionWorking) {
    ScratchDir dir;
    // The folder takes the log's name, so the log file itself cannot be opened.
    std::filesystem::create_directory(dir.File("t.log"));
    OrvSQL sql(dir.File("t.sqlite"), true, dir.File("t.log"));
    OrvSQLTable table;
    EXPECT_TRUE(sql.Query("SELECT 6 * 7;", &table));
    EXPECT_EQ(table.Cell(0, 0), "42");
}

// Bound texts are stored byte for byte. In the log, quotes are doubled, the control characters \n,
// \r and \t and bytes like 0x07 are escaped, and valid UTF-8 passes as it is. The bytes E9 and C5,
// which here have no continuation byte, appear as \xHH. The text holding "DELETE FROM t" stays one
// value: all seven rows remain.
TEST(OrvSQL, BoundTextsAreStoredAsTheyAreAndLoggedAsQuotedLiterals) {
    ScratchDir dir;
    OrvSQL sql(dir.File("t.sqlite"), true, dir.File("t.log"));
    ASSERT_TRUE(sql.Query("CREATE TABLE t(name TEXT);"));
    const struct {
        std::string Text;
        const char* Logged;
    } cases[] = {
        {"o'brien.qcf", "[Q] INSERT INTO t VALUES('o''brien.qcf');"},
        {"x'); DELETE FROM t;--.qcf", "[Q] INSERT INTO t VALUES('x''); DELETE FROM t;--.qcf');"},
        {"%s%n%Q.qcf", "[Q] INSERT INTO t VALUES('%s%n%Q.qcf');"},
        {"two\nlines\r\t.qcf", "[Q] INSERT INTO t VALUES('two\\nlines\\r\\t.qcf');"},
        {"bell\x07\x7F.qcf", "[Q] INSERT INTO t VALUES('bell\\x07\\x7F.qcf');"},
        {"zażółć ?.qcf", "[Q] INSERT INTO t VALUES('zażółć ?.qcf');"},
        {"caf\xE9 \xC5.qcf", "[Q] INSERT INTO t VALUES('caf\\xE9 \\xC5.qcf');"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(sql.Query("INSERT INTO t VALUES(?);", {SQLValue::Text(c.Text)})) << c.Logged;
        EXPECT_EQ(LogLines(dir.File("t.log")).back(), c.Logged);
    }
    OrvSQLTable table;
    ASSERT_TRUE(sql.Query("SELECT name FROM t ORDER BY rowid;", &table));
    ASSERT_EQ(table.RowCount(), static_cast<int>(std::size(cases)));
    // Every text reads back exactly as it was bound, in insertion order.
    for (int r = 0; r < table.RowCount(); ++r) EXPECT_EQ(table.Cell(r, 0), cases[r].Text);
}

// A fixed number is rounded to its decimals, and the value it holds is the value of that text
// rather than the original double: 0.125 becomes "0.13" and holds 0.13. A number that is only near
// a half, such as -678.254999, rounds to the nearest value, here -678.25.
TEST(SQLValue, FixedNumbersAreStoredAsTheirFixedPointText) {
    const struct {
        double Value;
        int Decimals;
        const char* Text;
        double Stored;
    } cases[] = {
        {1234.5, 2, "1234.50", 1234.5},
        {-678.254999, 2, "-678.25", -678.25},
        {0.125, 2, "0.13", 0.13},
        {-950, 2, "-950.00", -950},
        {45356.5884375, 10, "45356.5884375000", 45356.5884375},
        {45356.0 + 1.0 / 3.0, 10, "45356.3333333333", 45356.3333333333},
        {123456789.125, 2, "123456789.13", 123456789.13},
    };
    for (const auto& c : cases) {
        const SQLValue value = SQLValue::Fixed(c.Value, c.Decimals);
        EXPECT_EQ(value.Literal(), c.Text);
        EXPECT_EQ(std::get<SQLValue::Real>(value.Held()).Value, c.Stored) << c.Text;
    }
}

// The table has two columns named "id", to show that lookups by name find the first of them. Row
// two holds INT64_MAX, to show that integers are read as 64-bit.
TEST(OrvSQLTable, RowsColumnsAndTheirConversions) {
    OrvSQLTable table;
    for (const char* name : {"id", "Name", "age", "id"}) table.AddColumn(name);
    table.AddRow({"1", "a", "100", "x"});
    table.AddRow({"-2", "b", "9223372036854775807", "y"});
    std::vector<std::int64_t> numbers{99};
    std::vector<std::string> texts{"kept"};

    // A row must have exactly as many cells as there are columns; a short row and a long row both
    // throw the same message.
    const struct {
        const char* What;
        std::function<void()> Action;
        const char* Thrown; // nullptr: nothing thrown
    } cases[] = {
        {"a short row", [&] { table.AddRow({"3", "c", "1"}); }, "Inserted row does not have enough columns."},
        {"a long row", [&] { table.AddRow({"3", "c", "1", "z", "extra"}); }, "Inserted row does not have enough columns."},
        {"texts are no integers", [&] { table.GetColumnInt(1, numbers); }, "'a' is not a valid integer value"},
        {"no such column", [&] { table.GetColumnText(4, texts); }, "Column index out of range."},
        {"64-bit integers", [&] { table.GetColumnInt("age", numbers); }, nullptr},
    };
    // Each action either throws the expected OrvException message or throws nothing when Thrown is
    // null.
    for (const auto& c : cases) {
        try {
            c.Action();
            EXPECT_EQ(c.Thrown, nullptr) << c.What;
        } catch (const Orvanda::OrvException& error) {
            ASSERT_NE(c.Thrown, nullptr) << c.What << ": " << error.Message();
            EXPECT_STREQ(error.Message(), c.Thrown) << c.What;
        }
    }
    // The rejected rows added nothing: two rows remain.
    EXPECT_EQ(table.RowCount(), 2);
    EXPECT_THAT(numbers, ElementsAre(100, INT64_MAX));

    int index = -1;
    EXPECT_TRUE(table.FindColumn("id", index));
    EXPECT_EQ(index, 0); // the first of two of that name
    // Lookups by a name that is not found return false and leave the output vectors as they were.
    EXPECT_FALSE(table.FindColumn("name", index)); // names compare case-sensitively
    EXPECT_FALSE(table.GetColumnInt("name", numbers));
    EXPECT_FALSE(table.GetColumnText("name", texts));
    EXPECT_THAT(numbers, ElementsAre(100, INT64_MAX));
    EXPECT_THAT(texts, ElementsAre("kept"));
    EXPECT_TRUE(table.GetColumnText("Name", texts));
    EXPECT_THAT(texts, ElementsAre("a", "b"));

    // A column starts out not shown. MapColumn gives the column "Name" list column 0 and returns
    // false for a name the table lacks. Clear then removes both columns and rows.
    EXPECT_EQ(table.ColumnMap(1), OrvSQLTable::NotShown);
    EXPECT_TRUE(table.MapColumn("Name", 0));
    EXPECT_FALSE(table.MapColumn("nothing", 1));
    EXPECT_EQ(table.ColumnMap(1), 0);
    table.Clear();
    EXPECT_EQ(table.ColumnCount(), 0);
    EXPECT_EQ(table.RowCount(), 0);
}

} // namespace
