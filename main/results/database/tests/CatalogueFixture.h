#pragma once
// The fixture of the catalogue tests: an output folder of solution files written by the engine,
// a home folder with the catalogue and its log, and another program's connection to it.
#include "main/core/testing/TestFiles.h"
#include "main/results/database/SolutionCatalogue.h"
#include "main/results/database/tests/SolutionFiles.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Tavo::CatalogueTesting {

// Another program's connection to the catalogue.
class OtherConnection {
public:
    explicit OtherConnection(const std::string& AFile) { EXPECT_EQ(sqlite3_open(AFile.c_str(), &FHandle), SQLITE_OK); }
    ~OtherConnection() { sqlite3_close(FHandle); }
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;
    void Run(const std::string& ASql) { EXPECT_EQ(Try(ASql), SQLITE_OK) << ASql << ": " << FError; }
    // SQLite's primary result code of the statements; their message in Error().
    int Try(const std::string& ASql) {
        char* error = nullptr;
        const int code = sqlite3_exec(FHandle, ASql.c_str(), nullptr, nullptr, &error) & 0xFF;
        FError = error ? error : "";
        sqlite3_free(error);
        return code;
    }
    const std::string& Error() const { return FError; }

private:
    sqlite3* FHandle = nullptr;
    std::string FError;
};

class Catalogue : public ::testing::Test {
protected:
    std::string Db() const { return Home.File("tavo.sqlite"); }
    std::string Log() const { return Home.File("tavo.log"); }
    std::string Path(const std::string& AName) const { return Output.File(AName); }
    std::string Write(const std::string& AName, const TestSolution& ASolution = {}) {
        WriteSolutionFile(Path(AName), ASolution);
        return Path(AName);
    }
    // Every entry of the folder whose name ends in ".qcf", whatever it is, in byte order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(Output.Path())) {
            const std::string name = entry.path().filename().string();
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".qcf") == 0) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    CatalogueRefresh Refresh() { return RefreshSolutionCatalogue(Output.Path().string(), Names(), Db(), Log()); }

    // The listed rows by file name: every cell after the id.
    static std::map<std::string, std::vector<std::string>> ByName(const CatalogueRefresh& ARefresh) {
        std::map<std::string, std::vector<std::string>> rows;
        EXPECT_TRUE(ARefresh.Listed);
        for (int r = 0; r < ARefresh.Rows.RowCount(); ++r) {
            std::vector<std::string> cells;
            for (int c = 2; c < ARefresh.Rows.ColumnCount(); ++c) cells.push_back(ARefresh.Rows.Cell(r, c));
            rows[ARefresh.Rows.Cell(r, 1)] = cells;
        }
        return rows;
    }
    // The stored rows as "id|filename|age", read by a connection of the test's own.
    std::vector<std::string> Stored() const {
        Orvanda::OrvSQL sql(Db(), false, {});
        Orvanda::OrvSQLTable table;
        EXPECT_TRUE(sql.Query("SELECT id || '|' || COALESCE(filename, '') || '|' || COALESCE(age, '') FROM qcf ORDER BY id;", &table));
        std::vector<std::string> rows;
        table.GetColumnText(0, rows);
        return rows;
    }

    Testing::ScratchDir Output, Home;
};

} // namespace Tavo::CatalogueTesting
