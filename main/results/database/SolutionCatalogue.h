#pragma once
// The catalogue of the moment tensor solution files (.qcf) of the output folder: one SQLite table
// "qcf" in "tavo.sqlite" of the home folder, with its log "tavo.log" beside it. A refresh inserts
// the files it has not seen, re-reads those whose modification time changed and updates their
// rows, and never deletes a row but a duplicate of a name; then it reads back every row for the list.
//
// A row is matched to a file by the bare file name (exact, case-sensitive), and each name has one
// row however many programs refresh the catalogue at once: the files are read without a lock, then
// one transaction takes the write lock, reads the stored names again and writes. A refresh with
// nothing to write only reads. The first refresh that writes makes a unique index on the name (rows
// without a name excepted), which holds the rule against any other writer; a catalogue that holds
// two rows of a name (made before the index) has them merged by the first refresh: the newest row
// stays with its id (the highest age, then the highest id; an age that is no integer counts as the
// oldest). A catalogue this program may not write is listed as it is. "age" is the file's
// modification time in nanoseconds since the epoch.
//
// Failures never throw. A file that is not a regular file, or cannot be read or converted, is
// skipped without a word and tried again at the next refresh (a name that is not UTF-8 is skipped
// with a "[*]" log line). A database that cannot be opened, a file that is not a database, a lock
// that another program holds longer than the wait below, and SQL failures while cataloguing
// (read-only, disk full) each end in one warning text; what was written before a failure is kept,
// and nothing is ever emptied. Main thread only.
#include "main/results/database/OrvSQL.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Tavo {

// The database and log files of the home folder.
std::string SolutionDatabaseFile();
std::string SolutionDatabaseLogFile();

// How long a statement waits for another program's lock on the catalogue before it gives up.
inline constexpr int CatalogueLockWaitMilliseconds = 2000;

// The statement that makes the table; kept as it always was, so that older catalogues stay usable.
inline constexpr const char* CreateSolutionTable =
    "CREATE TABLE IF NOT EXISTS qcf(id INTEGER PRIMARY KEY AUTOINCREMENT, filename VARCHAR(255), "
    "signalfilename VARCHAR(255), depthtest TININT, jacknifetest TINYINT, age INTEGER, datetime DOUBLE, "
    "norm VARCHAR(5), x DOUBLE, y DOUBLE, z DOUBLE);";

// The table columns that the list shows, in list-column order (0 is the item's caption).
inline constexpr std::array<const char*, 9> ListedSolutionColumns{
    "filename", "datetime", "x", "y", "z", "norm", "jacknifetest", "depthtest", "signalfilename"};

// The modification time of a regular file in nanoseconds since the epoch (links followed); -1 for
// anything else: missing, a folder, a dangling link.
std::int64_t SolutionFileAge(const std::string& APath);

struct CatalogueRefresh {
    // Every row of the catalogue (id and the listed columns, mapped to the list columns), when
    // they could be read.
    bool Listed = false;
    Orvanda::OrvSQLTable Rows;
    // The one warning of this refresh for the user; empty when all went well.
    std::string Warning;
    // Rows written by this refresh.
    int Inserted = 0;
    int Updated = 0;
    // Rows removed by this refresh as older rows of a name that another row holds.
    int Merged = 0;
};

// Brings the catalogue in ADatabaseFile (log ALogFile) up to date with the files ANames of
// AOutputFolder (bare names, as listed), and reads back every row. The database's folder is
// created when missing.
CatalogueRefresh RefreshSolutionCatalogue(const std::string& AOutputFolder, const std::vector<std::string>& ANames,
                                          const std::string& ADatabaseFile, const std::string& ALogFile);

} // namespace Tavo
