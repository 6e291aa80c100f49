/*
 * Wraps SQLite for one database file and a plain-text log. Query prepares the first statement,
 * binds SQLValues to its "?" parameters by type, steps it to the end and, when given an
 * OrvSQLTable, fills it with column names and rows as text. StatementText and SQLValue::Literal
 * build only the logged form of a statement; the bound values never pass through that text. Every
 * log line goes through EscapeLogText and is flushed, failures go through Fail into LastError, and
 * every tenth query that runs to the end writes a statistics line.
 */
#include "main/results/database/OrvSQL.h"

#include "main/core/OrvException.h"
#include "main/core/helpers/MessageValues.h"
#include "main/core/platform/Numbers.h"
#include "main/core/platform/TextCodec.h"

#include <sqlite3.h>

#include <algorithm>

namespace Orvanda {

namespace {

// Used both as the log line and as the exception text, so that the two match.
constexpr const char* CannotOpenText = "[C] Cannot open/create SQLite database.";

// Length of the UTF-8 sequence that a lead byte starts (1 for a byte that starts none).
std::size_t SequenceLength(unsigned char ALead) {
    // A lead byte such as 0xE2 gives 3; bytes 0x80..0xBF, which only continue a sequence, give 1,
    // so that EscapeLogText escapes them one at a time.
    if (ALead >= 0xF0) return 4;
    if (ALead >= 0xE0) return 3;
    if (ALead >= 0xC0) return 2;
    return 1;
}

// The byte 0x1B becomes the four characters "\x1B", high nibble first.
void AppendHexEscape(std::string& AOut, unsigned char AByte) {
    static const char Digits[] = "0123456789ABCDEF";
    AOut += "\\x";
    AOut += Digits[AByte >> 4];
    AOut += Digits[AByte & 0x0F];
}

} // namespace

// --- SQLValue ---------------------------------------------------------------------------------

SQLValue SQLValue::Fixed(double AValue, int ADecimals) {
    // Keeps the pattern within the 0..15 decimals that Fixed accepts.
    ADecimals = std::clamp(ADecimals, 0, 15);
    // For 2 decimals the pattern is "0.00"; for 0 it is "0", with no point.
    const std::string pattern = ADecimals == 0 ? std::string("0") : "0." + std::string(static_cast<std::size_t>(ADecimals), '0');
    // 3.14159 with 2 decimals gives the text "3.14" with a point, whatever the locale's separator.
    Real real{AValue, Tavo::FormatFloat(pattern, AValue, '.')};
    double rounded = 0;
    // The value that gets bound is what the text reads back as, 3.14 here, so the bound number and
    // the logged text agree; if the text does not read back, the unrounded value stays.
    if (Tavo::TryTextToFloat(real.Text, '.', rounded)) real.Value = rounded;
    return SQLValue(std::move(real));
}

std::string SQLValue::Literal() const {
    if (std::holds_alternative<std::monostate>(FValue)) return "NULL";
    if (const auto* integer = std::get_if<std::int64_t>(&FValue)) return Tavo::IntToStr(*integer);
    if (const auto* real = std::get_if<Real>(&FValue)) return real->Text;
    const std::string& text = std::get<std::string>(FValue);
    std::string out;
    out.reserve(text.size() + 2);
    // A single quote inside the text is doubled: it's becomes 'it''s'.
    out += '\'';
    for (char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    out += '\'';
    return out;
}

std::string StatementText(std::string_view ASQL, const std::vector<SQLValue>& AValues) {
    std::string out;
    out.reserve(ASQL.size() + 16 * AValues.size());
    // next is the index of the next unused value; quote is the open quote character, or 0 outside
    // quotes.
    std::size_t next = 0;
    char quote = 0;
    for (char c : ASQL) {
        if (quote) {
            // A doubled quote closes and at once reopens the quoted part, so "it''s" stays quoted
            // as a whole and no "?" in it is replaced.
            if (c == quote) quote = 0;
            out += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
            out += c;
        } else if (c == '?' && next < AValues.size()) {
            // "SELECT '?', ?" with Integer(5) gives "SELECT '?', 5"; once the values run out,
            // further "?" are copied unchanged.
            out += AValues[next++].Literal();
        } else {
            out += c;
        }
    }
    return out;
}

std::string EscapeLogText(std::string_view AText) {
    std::string out;
    out.reserve(AText.size());
    for (std::size_t i = 0; i < AText.size();) {
        const auto byte = static_cast<unsigned char>(AText[i]);
        if (byte >= 0x80) {
            const std::size_t length = SequenceLength(byte);
            // A sequence is copied whole only when all its bytes lie inside the text and form
            // valid UTF-8.
            if (length > 1 && i + length <= AText.size() && Tavo::IsValidUtf8(AText.substr(i, length))) {
                out.append(AText.substr(i, length));
                i += length;
            } else {
                // Otherwise only the lead byte is escaped, and the scan resumes at the next byte:
                // "\xC3(" gives "\xC3" followed by "(".
                AppendHexEscape(out, byte);
                ++i;
            }
            continue;
        }
        if (byte == '\n') out += "\\n";
        else if (byte == '\r') out += "\\r";
        else if (byte == '\t') out += "\\t";
        else if (byte < 0x20 || byte == 0x7F) AppendHexEscape(out, byte);
        else out += static_cast<char>(byte);
        ++i;
    }
    return out;
}

// --- OrvSQLTable ------------------------------------------------------------------------------

void OrvSQLTable::Clear() {
    // The three vectors are cleared together, which keeps FMap the same length as FNames.
    FNames.clear();
    FMap.clear();
    FRows.clear();
}

void OrvSQLTable::AddColumn(std::string AName) {
    FNames.push_back(std::move(AName));
    // FMap runs in step with FNames, so every column has a map entry from the start.
    FMap.push_back(NotShown);
}

void OrvSQLTable::AddRow(std::vector<std::string> ACells) {
    // Any width other than the column count is refused, too many cells as well as too few.
    if (ACells.size() != FNames.size()) throw OrvEOutOfRange("Inserted row does not have enough columns.");
    FRows.push_back(std::move(ACells));
}

bool OrvSQLTable::FindColumn(std::string_view AName, int& AIndex) const {
    const auto it = std::find(FNames.begin(), FNames.end(), AName);
    if (it == FNames.end()) return false;
    // The first match wins when names repeat; AIndex is left untouched when there is no match.
    AIndex = static_cast<int>(it - FNames.begin());
    return true;
}

void OrvSQLTable::CheckColumn(int AIndex) const {
    if (AIndex < 0 || AIndex >= ColumnCount()) throw OrvEOutOfRange("Column index out of range.");
}

void OrvSQLTable::GetColumnInt(int AIndex, std::vector<std::int64_t>& AValues) const {
    CheckColumn(AIndex);
    AValues.clear();
    for (const auto& row : FRows) {
        std::int64_t value = 0;
        // Stops at the first cell that does not convert; the values read before it stay in
        // AValues.
        if (!Tavo::TryStrToInt64(row[static_cast<std::size_t>(AIndex)], value))
            throw OrvEConversionError(
                ("'" + Tavo::ShortenedForMessage(row[static_cast<std::size_t>(AIndex)]) + "' is not a valid integer value")
                    .c_str());
        AValues.push_back(value);
    }
}

bool OrvSQLTable::GetColumnInt(std::string_view AName, std::vector<std::int64_t>& AValues) const {
    int index = 0;
    if (!FindColumn(AName, index)) return false;
    GetColumnInt(index, AValues);
    return true;
}

void OrvSQLTable::GetColumnText(int AIndex, std::vector<std::string>& AValues) const {
    CheckColumn(AIndex);
    AValues.clear();
    for (const auto& row : FRows) AValues.push_back(row[static_cast<std::size_t>(AIndex)]);
}

bool OrvSQLTable::GetColumnText(std::string_view AName, std::vector<std::string>& AValues) const {
    int index = 0;
    if (!FindColumn(AName, index)) return false;
    GetColumnText(index, AValues);
    return true;
}

bool OrvSQLTable::MapColumn(std::string_view AName, int AListColumn) {
    int index = 0;
    if (!FindColumn(AName, index)) return false;
    // AListColumn is stored as given; several table columns may name the same list-view column.
    FMap[static_cast<std::size_t>(index)] = AListColumn;
    return true;
}

// --- OrvSQL -----------------------------------------------------------------------------------

OrvSQL::OrvSQL(std::string ADatabaseFileName, bool ALogging, std::string ALogFileName)
    : FLogging(ALogging), FLogFileName(std::move(ALogFileName)), FDatabaseFileName(std::move(ADatabaseFileName)) {
    if (FLogging) {
        // When the file cannot be opened, FLog stays null and Log writes nothing, with no error
        // raised.
        FLog = std::fopen(FLogFileName.c_str(), "ae");
        Log("[C] Log session opened.");
    }
    Log("[C] Opening/creating '" + FDatabaseFileName + "'");
    if (sqlite3_open(FDatabaseFileName.c_str(), &FConnection) != SQLITE_OK) {
        // SQLite hands out a handle even when opening fails; it must be closed all the same.
        sqlite3_close(FConnection);
        FConnection = nullptr;
        Log(CannotOpenText);
        // A constructor that throws never runs the destructor, so the log has to be closed here.
        CloseLog();
        throw OrvEIOError(CannotOpenText);
    }
    // The statistics rate is measured from this point, after a successful open.
    FOpened = std::chrono::steady_clock::now();
    FQueryCount = 0;
}

OrvSQL::~OrvSQL() {
    if (FConnection) {
        // Logged before CloseLog below, so that the closing-log line stays the block's last.
        Log("[C] Closing database object.");
        sqlite3_close(FConnection);
        FConnection = nullptr;
        Log("[C] Database object closed.");
    }
    CloseLog();
}

void OrvSQL::Log(std::string_view ALine) {
    if (!FLogging || !FLog) return;
    // The newline is added after escaping, so it stays a real line break while breaks inside ALine
    // become "\n".
    const std::string line = EscapeLogText(ALine) + '\n';
    // Written through at once, so that the log is complete even when the program dies.
    std::fwrite(line.data(), 1, line.size(), FLog);
    std::fflush(FLog);
}

void OrvSQL::CloseLog() {
    if (!FLogging || !FLog) return;
    // Written while FLog is still open; clearing FLog afterwards makes a second call do nothing.
    Log("[C] Closing log file.");
    std::fclose(FLog);
    FLog = nullptr;
}

void OrvSQL::SetBusyTimeout(int AMilliseconds) { sqlite3_busy_timeout(FConnection, AMilliseconds); }

// SQLite's autocommit mode is off only while a transaction is open.
bool OrvSQL::InTransaction() const { return FConnection && sqlite3_get_autocommit(FConnection) == 0; }

// sqlite3_db_readonly answers 1 for read-only, 0 for read-write and -1 when there is no such
// database, so only 1 counts.
bool OrvSQL::ReadOnly() const { return FConnection && sqlite3_db_readonly(FConnection, "main") == 1; }

void OrvSQL::Fail(std::string_view AMessage, int ACode) {
    FLastError.assign(AMessage);
    // Keeps the primary code of an extended one: SQLITE_CONSTRAINT_UNIQUE, 2067, becomes 19,
    // SQLITE_CONSTRAINT.
    FLastErrorCode = ACode & 0xFF;
    Log("[*] " + FLastError);
}

bool OrvSQL::Query(const std::string& ASQL, OrvSQLTable* ATable) { return Query(ASQL, {}, ATable); }

bool OrvSQL::Query(const std::string& ASQL, const std::vector<SQLValue>& AValues, OrvSQLTable* ATable) {
    // Logged and counted before compiling, so that statements which fail appear in the log and in
    // QueryCount.
    Log("[Q] " + StatementText(ASQL, AValues));
    ++FQueryCount;

    sqlite3_stmt* statement = nullptr;
    // -1 reads up to the terminating NUL; no tail pointer is asked for, so anything after the
    // first statement is ignored.
    int rc = sqlite3_prepare_v2(FConnection, ASQL.c_str(), -1, &statement, nullptr);
    if (rc != SQLITE_OK || !statement) {
        // An empty or comment-only text compiles to no statement: nothing to run, nothing failed.
        if (rc == SQLITE_OK) return true;
        Fail(sqlite3_errmsg(FConnection), rc);
        sqlite3_finalize(statement);
        return false;
    }
    const int parameters = sqlite3_bind_parameter_count(statement);
    // Checked before binding, so "? , ?" with one value fails with SQLITE_RANGE instead of running
    // with a NULL.
    if (static_cast<std::size_t>(parameters) != AValues.size()) {
        sqlite3_finalize(statement);
        Fail("statement has " + std::to_string(parameters) + " parameters but " + std::to_string(AValues.size()) +
                 " values were given",
             SQLITE_RANGE);
        return false;
    }
    // SQLite numbers parameters from 1; the loop stops at the first bind that fails.
    for (std::size_t i = 0; i < AValues.size() && rc == SQLITE_OK; ++i) {
        const int index = static_cast<int>(i) + 1;
        const auto& held = AValues[i].Held();
        if (const auto* integer = std::get_if<std::int64_t>(&held))
            rc = sqlite3_bind_int64(statement, index, *integer);
        else if (const auto* real = std::get_if<SQLValue::Real>(&held))
            rc = sqlite3_bind_double(statement, index, real->Value);
        else if (const auto* text = std::get_if<std::string>(&held))
            rc = sqlite3_bind_text64(statement, index, text->data(), text->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        else
            rc = sqlite3_bind_null(statement, index);
    }
    if (rc != SQLITE_OK) {
        Fail(sqlite3_errmsg(FConnection), rc);
        sqlite3_finalize(statement);
        return false;
    }

    // Known once the statement compiles, so a query that returns no rows still gives the table its
    // column names.
    const int columns = sqlite3_column_count(statement);
    if (ATable) {
        ATable->Clear();
        for (int c = 0; c < columns; ++c) {
            const char* name = sqlite3_column_name(statement, c);
            ATable->AddColumn(name ? name : "");
        }
    }
    // Steps run even without a table, so a statement with effects still runs to its end.
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (!ATable) continue;
        std::vector<std::string> row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            // SQLite turns any value into text here; a NULL gives a null pointer, stored as an
            // empty text, and the byte count is read after the text, as SQLite requires.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
            row.emplace_back(text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, c)))
                                  : std::string());
        }
        ATable->AddRow(std::move(row));
    }
    // Rows read before a step error stay in the table; the error is logged.
    const bool done = rc == SQLITE_DONE;
    if (!done) Fail(sqlite3_errmsg(FConnection), rc);
    sqlite3_finalize(statement);
    // sqlite3_changes counts the last INSERT, UPDATE or DELETE that completed, so after a SELECT
    // it still reports the earlier count.
    FChanges = sqlite3_changes(FConnection);
    // Reached only by a statement that compiled, so a multiple of ten passed through an early
    // return writes no statistics line.
    if (FQueryCount % 10 == 0) WriteStatistics();
    return done;
}

void OrvSQL::WriteStatistics() {
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - FOpened).count();
    // 20 queries in 4 seconds give 5.000 queries/s; the check on elapsed keeps the rate from
    // dividing by zero.
    const double rate = elapsed > 0 ? FQueryCount / elapsed : 0.0;
    Log("[P] Executed " + Tavo::FormatFloat("0", FQueryCount) + " queries so far. (average " +
        Tavo::FormatFloat("0.000", rate) + " queries/s)");
}

} // namespace Orvanda
