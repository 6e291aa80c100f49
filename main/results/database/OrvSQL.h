#pragma once
// A thin layer over SQLite for the solution catalogue: OrvSQL is one connection to one database
// file with a plain-text log of everything done on it; OrvSQLTable holds the result of one query
// as text (column names and rows) and says which list-view column shows each table column.
//
// Values never enter a statement's text: a statement holds "?" parameters and its values are bound
// (texts as texts, whatever quotes or control characters they hold). The log shows the statement
// with its values written in, as SQL literals, for a reader only; that text is never run.
//
// Log lines, one per event, no time stamps:
//   "[C] " connection events, "[Q] " a statement, "[*] " SQLite's message for a failed statement,
//   "[P] " the statistics line, after every tenth statement (not after one that did not compile).
// Control characters and bytes that are not UTF-8 are written as "\xNN" (line breaks as "\n",
// "\r", tabs as "\t"), so that no logged text can start a line of its own.
//
// Errors: the constructor throws OrvEIOError when the database cannot be opened or created;
// Query never throws for SQL errors, it logs them and answers false. A log that cannot be opened
// leaves logging off without a word. Main thread only; one connection is never shared by threads.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace Orvanda {

// One value bound to a "?" parameter of a statement.
class SQLValue {
public:
    static SQLValue Null() { return SQLValue(std::monostate{}); }
    static SQLValue Integer(std::int64_t AValue) { return SQLValue(AValue); }
    static SQLValue Text(std::string AValue) { return SQLValue(std::move(AValue)); }
    // A real number rounded to ADecimals decimals (0..15): it is bound as the number that its
    // fixed-point text with that many decimals reads back as, and that text is what the log shows.
    static SQLValue Fixed(double AValue, int ADecimals);

    // The value as an SQL literal: NULL, a decimal integer, the fixed-point text (always with a
    // point), or the text in single quotes with its quotes doubled.
    std::string Literal() const;

    struct Real {
        double Value;
        std::string Text;
    };
    const std::variant<std::monostate, std::int64_t, std::string, Real>& Held() const { return FValue; }

private:
    template <typename T>
    explicit SQLValue(T AValue) : FValue(std::move(AValue)) {}
    std::variant<std::monostate, std::int64_t, std::string, Real> FValue;
};

// The result of one query: every cell as SQLite's text form of the value (NULL is an empty text).
// Every row holds exactly as many cells as there are columns.
class OrvSQLTable {
public:
    // Map value of a column that no list-view column shows.
    static constexpr int NotShown = 9999;

    // Empties names, map and rows.
    void Clear();
    // Appends a column that no list-view column shows.
    void AddColumn(std::string AName);
    // Appends a row; OrvEOutOfRange "Inserted row does not have enough columns." when its width
    // differs from the column count.
    void AddRow(std::vector<std::string> ACells);
    // The first column whose name equals AName exactly (case-sensitive); false when none.
    bool FindColumn(std::string_view AName, int& AIndex) const;
    // Every row's cell of a column as an integer; AValues is emptied first. OrvEOutOfRange for an
    // index that is no column, OrvEConversionError for a cell that is not a decimal integer.
    void GetColumnInt(int AIndex, std::vector<std::int64_t>& AValues) const;
    // The same by column name: false, AValues untouched, when no column has that name.
    bool GetColumnInt(std::string_view AName, std::vector<std::int64_t>& AValues) const;
    // Every row's cell of a column as text; AValues is emptied first; OrvEOutOfRange for a bad index.
    void GetColumnText(int AIndex, std::vector<std::string>& AValues) const;
    // The same by column name: false, AValues untouched, when no column has that name.
    bool GetColumnText(std::string_view AName, std::vector<std::string>& AValues) const;
    // Shows the column in list-view column AListColumn (0 the item's caption, k >= 1 the k-th
    // sub-item); false when no column has that name.
    bool MapColumn(std::string_view AName, int AListColumn);

    int ColumnCount() const { return static_cast<int>(FNames.size()); }
    int RowCount() const { return static_cast<int>(FRows.size()); }
    const std::string& ColumnName(int AIndex) const { return FNames.at(static_cast<std::size_t>(AIndex)); }
    // The list-view column of a table column, or NotShown.
    int ColumnMap(int AIndex) const { return FMap.at(static_cast<std::size_t>(AIndex)); }
    const std::string& Cell(int ARow, int AColumn) const {
        return FRows.at(static_cast<std::size_t>(ARow)).at(static_cast<std::size_t>(AColumn));
    }

private:
    void CheckColumn(int AIndex) const;

    std::vector<std::string> FNames;
    std::vector<int> FMap;
    std::vector<std::vector<std::string>> FRows;
};

class OrvSQL {
public:
    // Opens (creating when missing) the database file; when ALogging, appends a new block of lines
    // to the log file (created when missing). Throws OrvEIOError "[C] Cannot open/create SQLite
    // database." when the database cannot be opened; nothing is left open then.
    OrvSQL(std::string ADatabaseFileName, bool ALogging, std::string ALogFileName);
    // Closes the database, then the log ("[C] Closing log file." is the block's last line).
    ~OrvSQL();
    OrvSQL(const OrvSQL&) = delete;
    OrvSQL& operator=(const OrvSQL&) = delete;

    // Runs the first statement of ASQL, its "?" parameters bound to AValues in order. With a table,
    // the table receives the result's columns and rows (its previous content stays when the
    // statement does not compile; rows read before a step error stay). True when the statement
    // compiled, took its values and ran to its end; otherwise "[*] " and SQLite's message are
    // logged, LastError holds the message, and the answer is false. Every call counts.
    bool Query(const std::string& ASQL, OrvSQLTable* ATable = nullptr);
    bool Query(const std::string& ASQL, const std::vector<SQLValue>& AValues, OrvSQLTable* ATable = nullptr);

    // How long a statement waits for another connection's lock before it fails as busy.
    void SetBusyTimeout(int AMilliseconds);
    // True while a transaction is open on this connection.
    bool InTransaction() const;
    // True when the database could be opened for reading only (a file this process may not write).
    bool ReadOnly() const;

    // Appends one line to the log (when logging and the log is open); escaped as above.
    void Log(std::string_view ALine);
    // True while log lines reach the log file.
    bool LogOpen() const { return FLogging && FLog; }

    // SQLite's message and primary result code of the last statement that failed ("" and 0 before any).
    const std::string& LastError() const { return FLastError; }
    int LastErrorCode() const { return FLastErrorCode; }
    // Rows changed by the last statement that ran.
    int Changes() const { return FChanges; }
    std::uint32_t QueryCount() const { return FQueryCount; }
    const std::string& DatabaseFileName() const { return FDatabaseFileName; }
    const std::string& LogFileName() const { return FLogFileName; }

private:
    void Fail(std::string_view AMessage, int ACode);
    void CloseLog();
    void WriteStatistics();

    std::chrono::steady_clock::time_point FOpened;
    std::uint32_t FQueryCount = 0;
    bool FLogging;
    std::string FLogFileName;
    std::string FDatabaseFileName;
    sqlite3* FConnection = nullptr;
    std::FILE* FLog = nullptr;
    std::string FLastError;
    int FLastErrorCode = 0;
    int FChanges = 0;
};

// The statement as the log shows it: each "?" outside quoted parts replaced by the next value's
// literal ("?" left as it is when the values run out).
std::string StatementText(std::string_view ASQL, const std::vector<SQLValue>& AValues);
// A text with control characters and bytes that are not UTF-8 escaped as the log writes it.
std::string EscapeLogText(std::string_view AText);

} // namespace Orvanda
