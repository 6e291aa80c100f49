#include "main/results/database/SolutionCatalogue.h"

#include "main/core/OrvException.h"
#include "main/core/platform/Folders.h"
#include "main/core/platform/IniFile.h"
#include "main/core/platform/Numbers.h"
#include "main/core/platform/TempFolder.h"
#include "main/core/platform/TextCodec.h"
#include "main/engine/SMTThreadStruct.h"

#include <sqlite3.h>

#include <exception>
#include <optional>
#include <sys/stat.h>
#include <unordered_map>

namespace Tavo {

using Orvanda::OrvSQL;
using Orvanda::OrvSQLTable;
using Orvanda::SQLValue;

namespace {

constexpr const char* SelectAges = "SELECT id, filename, age FROM qcf;";
constexpr const char* SelectListed =
    "SELECT id, filename, x, y, z, norm, datetime, depthtest, jacknifetest, signalfilename FROM qcf;";
constexpr const char* InsertSolution =
    "INSERT INTO qcf(filename, age, datetime, norm, x, y, z, depthtest, jacknifetest, signalfilename) "
    "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?);";
constexpr const char* UpdateSolution =
    "UPDATE qcf SET filename = ?, age = ?, x = ?, y = ?, z = ?, datetime = ?, norm = ?, depthtest = ?, "
    "jacknifetest = ?, signalfilename = ? WHERE id = ?;";
// The unique index keeps one row per file name even against a program that writes without taking
// the write lock first (an older version of this one). Rows without a name (NULL or empty, made by
// hand) match no file and may be many.
constexpr const char* CreateNameIndex =
    "CREATE UNIQUE INDEX IF NOT EXISTS qcf_filename ON qcf(filename) WHERE filename <> '';";
// Of the rows of one file name the newest stays, under its own id: the highest age, then the
// highest id; an age that is no integer (edited by hand, or none) counts as the oldest.
constexpr const char* MergeDuplicateNames =
    "DELETE FROM qcf WHERE id IN (SELECT id FROM (SELECT id, ROW_NUMBER() OVER (PARTITION BY filename ORDER BY "
    "CASE WHEN typeof(age) = 'integer' THEN age END DESC, id DESC) AS place FROM qcf WHERE filename <> '') "
    "WHERE place > 1);";

// Decimals of the stored numbers: coordinates to the centimetre, date-times to about 10 µs.
constexpr int CoordinateDecimals = 2;
constexpr int DateTimeDecimals = 10;

// A stored row of the first select: its id and age as they were read.
struct StoredRow {
    std::string Id;
    std::string Age;
};

// What the catalogue stores of one solution file.
struct SolutionFacts {
    double X = 0, Y = 0, Z = 0, DateTime = 0;
    const char* Norm = "L1";
    bool DepthTest = false, JacknifeTest = false;
    std::string SignalFile;
};

// The solution file read as the result window reads it; nothing for a file that cannot be read or
// converted, or that has no event section (not a solution file at all).
std::optional<SolutionFacts> ReadSolution(const std::string& APath) {
    try {
        const IniFile ini(APath);
        if (!ini.SectionExists("Info")) return std::nullopt;
        SMTThreadStruct job;
        job.ReadIni(ini);
        SolutionFacts facts;
        facts.X = job.X;
        facts.Y = job.Y;
        facts.Z = job.Z;
        facts.DateTime = job.Data + job.Czas;
        facts.Norm = job.NormType != 0 ? "L2" : "L1";
        facts.DepthTest = job.DepthTest;
        facts.JacknifeTest = job.JacknifeTest;
        facts.SignalFile = job.MBIFilename;
        return facts;
    } catch (const Orvanda::OrvException&) {
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// The bound id of a stored row: the integer when it is one, else the text as stored.
SQLValue IdValue(const std::string& AId) {
    std::int64_t id = 0;
    return TryStrToInt64(AId, id) ? SQLValue::Integer(id) : SQLValue::Text(AId);
}

// Failures that every further write would meet as well: stop writing, try again next refresh.
bool StopsWriting(int ACode) {
    switch (ACode) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
    case SQLITE_NOMEM:
    case SQLITE_PERM:
        return true;
    default:
        return false;
    }
}

std::string FolderOf(const std::string& APath) {
    const std::size_t slash = APath.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? std::string("/") : APath.substr(0, slash);
}

bool IsBusy(int ACode) { return ACode == SQLITE_BUSY || ACode == SQLITE_LOCKED; }

using StoredRows = std::unordered_map<std::string, StoredRow>;

// The stored rows by file name (the first of a name, should the catalogue hold more: ADuplicates).
bool ReadStoredRows(OrvSQL& ASql, StoredRows& ARows, bool& ADuplicates) {
    OrvSQLTable stored;
    std::vector<std::string> ids, names, ages;
    if (!ASql.Query(SelectAges, &stored) || !stored.GetColumnText("id", ids) || !stored.GetColumnText("filename", names) ||
        !stored.GetColumnText("age", ages))
        return false;
    ARows.clear();
    ARows.reserve(names.size());
    ADuplicates = false;
    // A row without a name matches no file and is never merged.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!ARows.try_emplace(names[i], StoredRow{ids[i], ages[i]}).second && !names[i].empty()) ADuplicates = true;
    return true;
}

// True when the row stored for a file (if any) already holds the file of this age.
bool IsStored(const StoredRows& ARows, const std::string& AName, std::int64_t AAge) {
    const auto row = ARows.find(AName);
    // An age edited into something that is not an integer counts as changed.
    std::int64_t storedAge = 0;
    return row != ARows.end() && TryStrToInt64(row->second.Age, storedAge) && storedAge == AAge;
}

// A solution file to write: new, or changed since it was stored.
struct ChangedFile {
    std::string Name;
    std::int64_t Age = 0;
    SolutionFacts Facts;
};

// The listed files that the stored rows do not hold as they are now, read. The reading is the slow
// part of a refresh and needs no lock, so another program's refresh never waits for it.
std::vector<ChangedFile> ReadChangedFiles(OrvSQL& ASql, const std::string& AOutputFolder,
                                          const std::vector<std::string>& ANames, const StoredRows& AStored) {
    std::vector<ChangedFile> changed;
    for (const std::string& name : ANames) {
        if (!IsPlainFileName(name)) continue;
        if (!IsValidUtf8(name)) {
            ASql.Log("[*] File name is not valid UTF-8, skipped: '" + name + "'");
            continue;
        }
        const std::string path = JoinPlainFileName(AOutputFolder, name);
        const std::int64_t age = SolutionFileAge(path);
        if (age == -1 || IsStored(AStored, name, age)) continue;
        std::optional<SolutionFacts> facts = ReadSolution(path);
        if (facts) changed.push_back(ChangedFile{name, age, std::move(*facts)});
    }
    return changed;
}

// Inserts the file's row, or updates the stored row of its name; false when the statement failed.
bool WriteRow(OrvSQL& ASql, const ChangedFile& AFile, const StoredRows& AStored, CatalogueRefresh& AResult) {
    const SolutionFacts& facts = AFile.Facts;
    std::vector<SQLValue> values{SQLValue::Text(AFile.Name),
                                 SQLValue::Integer(AFile.Age),
                                 SQLValue::Fixed(facts.X, CoordinateDecimals),
                                 SQLValue::Fixed(facts.Y, CoordinateDecimals),
                                 SQLValue::Fixed(facts.Z, CoordinateDecimals),
                                 SQLValue::Fixed(facts.DateTime, DateTimeDecimals),
                                 SQLValue::Text(facts.Norm),
                                 SQLValue::Integer(facts.DepthTest ? 1 : 0),
                                 SQLValue::Integer(facts.JacknifeTest ? 1 : 0),
                                 SQLValue::Text(facts.SignalFile)};
    const auto row = AStored.find(AFile.Name);
    if (row != AStored.end()) {
        values.push_back(IdValue(row->second.Id));
        if (!ASql.Query(UpdateSolution, values)) return false;
        ++AResult.Updated;
        return true;
    }
    // The insert's columns: filename, age, datetime, norm, x, y, z, then the rest.
    const std::vector<SQLValue> insert{values[0], values[1], values[5], values[6], values[2],
                                       values[3], values[4], values[7], values[8], values[9]};
    if (!ASql.Query(InsertSolution, insert)) return false;
    ++AResult.Inserted;
    return true;
}

// All writes of a refresh in one transaction that takes the write lock before it reads the stored
// names, so that two programs refreshing at once write each file once: the second waits (a bounded
// time) and then finds the first one's rows. Rows of one name are merged and the name index is
// made (when missing) before the files are written. False when anything failed; what was written
// before a failure that stops the writing is kept.
bool WriteCatalogue(OrvSQL& ASql, const std::vector<ChangedFile>& AChanged, CatalogueRefresh& AResult) {
    if (!ASql.Query("BEGIN IMMEDIATE;")) return false;
    bool ok = true;
    // Runs one write; false when no further write should be tried.
    const auto wrote = [&](bool ASucceeded) {
        if (ASucceeded) return true;
        ok = false;
        return !StopsWriting(ASql.LastErrorCode());
    };
    StoredRows stored;
    bool duplicates = false;
    // Without the stored rows every file would look new: nothing is written then.
    bool go = ReadStoredRows(ASql, stored, duplicates);
    if (go && duplicates) {
        const bool merged = ASql.Query(MergeDuplicateNames);
        if (merged) AResult.Merged = ASql.Changes();
        go = wrote(merged) && ReadStoredRows(ASql, stored, duplicates);
    }
    if (!go) ok = false;
    if (go) go = wrote(ASql.Query(CreateNameIndex));
    for (const ChangedFile& file : AChanged) {
        if (!go) break;
        // Another program may have stored it since the first look.
        if (IsStored(stored, file.Name, file.Age)) continue;
        go = wrote(WriteRow(ASql, file, stored, AResult));
    }
    if (!ASql.Query("COMMIT;")) {
        ok = false;
        // A commit that could not take its lock leaves the transaction open: give its writes up
        // (the files are tried again next time) rather than hold the lock.
        if (ASql.InTransaction()) ASql.Query("ROLLBACK;");
        AResult.Inserted = AResult.Updated = AResult.Merged = 0;
    }
    return ok;
}

} // namespace

std::string SolutionDatabaseFile() { return HomeFolder() + "/tavo.sqlite"; }

std::string SolutionDatabaseLogFile() { return HomeFolder() + "/tavo.log"; }

std::int64_t SolutionFileAge(const std::string& APath) {
    struct stat st {};
    if (::stat(APath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

CatalogueRefresh RefreshSolutionCatalogue(const std::string& AOutputFolder, const std::vector<std::string>& ANames,
                                          const std::string& ADatabaseFile, const std::string& ALogFile) {
    CatalogueRefresh result;
    const std::string folder = FolderOf(ADatabaseFile);
    if (!folder.empty()) ForceDirectories(folder);

    std::optional<OrvSQL> sql;
    try {
        sql.emplace(ADatabaseFile, true, ALogFile);
    } catch (const Orvanda::OrvException& error) {
        result.Warning = std::string(error.Message()) + "\n" + ADatabaseFile;
        return result;
    }
    sql->SetBusyTimeout(CatalogueLockWaitMilliseconds);

    // Why this refresh failed: another program's lock, or where to read why; without a log (it
    // could not be opened) the last reason itself.
    const auto failureWarning = [&] {
        if (IsBusy(sql->LastErrorCode()))
            return "The solution database is locked by another program: not every solution file could be catalogued. "
                   "Press Refresh again later.\n" + ADatabaseFile;
        if (!sql->LogOpen()) return "Not every solution file could be catalogued: " + sql->LastError() + ".";
        return "Not every solution file could be catalogued. The reasons are written in the log file " + ALogFile + ".";
    };

    // A file that is no database (or one locked for good) fails here: leave it as it is.
    if (!sql->Query(CreateSolutionTable)) {
        result.Warning = IsBusy(sql->LastErrorCode())
                             ? failureWarning()
                             : "The solution database " + ADatabaseFile + " cannot be used: " + sql->LastError() + ".";
        return result;
    }
    // Without the stored rows every file would look new and be inserted a second time.
    StoredRows stored;
    bool duplicates = false;
    if (!ReadStoredRows(*sql, stored, duplicates)) {
        result.Warning = failureWarning();
        return result;
    }
    const std::vector<ChangedFile> changed = ReadChangedFiles(*sql, AOutputFolder, ANames, stored);

    // An unchanged catalogue is only read. One that this program may not write is listed as it is:
    // only files to write make that a failure.
    bool failed = false;
    if ((!changed.empty() || (duplicates && !sql->ReadOnly())) && !WriteCatalogue(*sql, changed, result)) failed = true;

    if (sql->Query(SelectListed, &result.Rows)) {
        result.Listed = true;
        for (std::size_t column = 0; column < ListedSolutionColumns.size(); ++column)
            result.Rows.MapColumn(ListedSolutionColumns[column], static_cast<int>(column));
    } else {
        failed = true;
    }
    if (failed) result.Warning = failureWarning();
    return result;
}

} // namespace Tavo
