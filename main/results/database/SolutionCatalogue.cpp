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
    std::string Norm;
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
    sql->SetBusyTimeout(2000);

    // A file that is no database (or one locked for good) fails here: leave it as it is.
    if (!sql->Query(CreateSolutionTable)) {
        result.Warning = "The solution database " + ADatabaseFile + " cannot be used: " + sql->LastError() + ".";
        return result;
    }
    // Where to read why; without a log (it could not be opened) the last reason itself.
    const auto logWarning = [&] {
        if (!sql->LogOpen()) return "Not every solution file could be catalogued: " + sql->LastError() + ".";
        return "Not every solution file could be catalogued. The reasons are written in the log file " + ALogFile + ".";
    };

    // Without the stored rows every file would look new and be inserted a second time.
    OrvSQLTable stored;
    std::vector<std::string> ids, names, ages;
    if (!sql->Query(SelectAges, &stored) || !stored.GetColumnText("id", ids) || !stored.GetColumnText("filename", names) ||
        !stored.GetColumnText("age", ages)) {
        result.Warning = logWarning();
        return result;
    }
    std::unordered_map<std::string, StoredRow> byName;
    byName.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) byName.try_emplace(names[i], StoredRow{ids[i], ages[i]});

    bool failed = false;
    for (const std::string& name : ANames) {
        if (!IsPlainFileName(name)) continue;
        if (!IsValidUtf8(name)) {
            sql->Log("[*] File name is not valid UTF-8, skipped: '" + name + "'");
            continue;
        }
        const std::string path = JoinPlainFileName(AOutputFolder, name);
        const std::int64_t age = SolutionFileAge(path);
        if (age == -1) continue;
        const auto row = byName.find(name);
        if (row != byName.end()) {
            // An age edited into something that is not an integer counts as changed.
            std::int64_t storedAge = 0;
            if (TryStrToInt64(row->second.Age, storedAge) && storedAge == age) continue;
        }
        const std::optional<SolutionFacts> facts = ReadSolution(path);
        if (!facts) continue;

        // One transaction for all writes of a refresh, opened only when there is something to write.
        if (!sql->InTransaction() && !sql->Query("BEGIN;")) {
            failed = true;
            break;
        }
        std::vector<SQLValue> values{SQLValue::Text(name),
                                     SQLValue::Integer(age),
                                     SQLValue::Fixed(facts->X, CoordinateDecimals),
                                     SQLValue::Fixed(facts->Y, CoordinateDecimals),
                                     SQLValue::Fixed(facts->Z, CoordinateDecimals),
                                     SQLValue::Fixed(facts->DateTime, DateTimeDecimals),
                                     SQLValue::Text(facts->Norm),
                                     SQLValue::Integer(facts->DepthTest ? 1 : 0),
                                     SQLValue::Integer(facts->JacknifeTest ? 1 : 0),
                                     SQLValue::Text(facts->SignalFile)};
        bool written;
        if (row != byName.end()) {
            values.push_back(IdValue(row->second.Id));
            written = sql->Query(UpdateSolution, values);
            if (written) ++result.Updated;
        } else {
            // The insert's columns: filename, age, datetime, norm, x, y, z, then the rest.
            std::vector<SQLValue> insert{values[0], values[1], values[5], values[6], values[2],
                                         values[3], values[4], values[7], values[8], values[9]};
            written = sql->Query(InsertSolution, insert);
            if (written) ++result.Inserted;
        }
        if (!written) {
            failed = true;
            if (StopsWriting(sql->LastErrorCode())) break;
        }
    }
    if (sql->InTransaction() && !sql->Query("COMMIT;")) {
        failed = true;
        // A commit that could not take its lock leaves the transaction open: give its writes up
        // (the files are tried again next time) rather than hold the lock.
        if (sql->InTransaction()) sql->Query("ROLLBACK;");
        result.Inserted = result.Updated = 0;
    }

    if (sql->Query(SelectListed, &result.Rows)) {
        result.Listed = true;
        for (std::size_t column = 0; column < ListedSolutionColumns.size(); ++column)
            result.Rows.MapColumn(ListedSolutionColumns[column], static_cast<int>(column));
    } else {
        failed = true;
    }
    if (failed) result.Warning = logWarning();
    return result;
}

} // namespace Tavo
