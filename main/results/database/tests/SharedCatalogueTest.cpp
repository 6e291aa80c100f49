// The catalogue shared by several programs: refreshes running at once in separate processes, a
// lock held by another program, a catalogue written before it had its name index (holding two rows
// of a name), and a catalogue this program may not write.
#include "main/results/database/SolutionCatalogue.h"

#include "main/core/platform/AtomicFile.h"
#include "main/core/testing/TestFiles.h"
#include "main/results/database/tests/CatalogueFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <future>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Tavo;
using namespace Tavo::CatalogueTesting;
using ::testing::ElementsAre;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// What a refresh in another process reported back.
struct ProcessReport {
    bool Ended = false;
    int Inserted = -1, Updated = -1, Rows = -1;
    std::string Warning;
};

class SharedCatalogue : public Catalogue {
protected:
    // Runs AProcesses refreshes of the catalogue in child processes that start at one moment, and
    // waits for them, a bounded time; what each one reported, in the order they were started.
    std::vector<ProcessReport> RefreshAtOnce(int AProcesses) {
        int start[2];
        EXPECT_EQ(::pipe(start), 0);
        std::vector<pid_t> children;
        std::vector<int> reports;
        for (int i = 0; i < AProcesses; ++i) {
            int report[2];
            EXPECT_EQ(::pipe(report), 0);
            const pid_t child = ::fork();
            if (child == 0) {
                ::close(start[1]);
                ::close(report[0]);
                char go = 0;
                // Returns when the parent closes its end: every child is under way by then.
                [[maybe_unused]] const ssize_t started = ::read(start[0], &go, 1);
                const CatalogueRefresh refresh = Refresh();
                const std::string text = std::to_string(refresh.Inserted) + " " + std::to_string(refresh.Updated) + " " +
                                         std::to_string(refresh.Listed ? refresh.Rows.RowCount() : -1) + "\n" +
                                         refresh.Warning;
                [[maybe_unused]] const ssize_t written = ::write(report[1], text.data(), text.size());
                ::_exit(0);
            }
            EXPECT_GT(child, 0);
            ::close(report[1]);
            children.push_back(child);
            reports.push_back(report[0]);
        }
        ::close(start[0]);
        ::close(start[1]);

        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
        std::vector<ProcessReport> result(children.size());
        for (std::size_t i = 0; i < children.size(); ++i) {
            std::string text;
            for (;;) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
                pollfd ready{reports[i], POLLIN, 0};
                if (left <= 0 || ::poll(&ready, 1, static_cast<int>(left)) <= 0) break;
                char buffer[4096];
                const ssize_t got = ::read(reports[i], buffer, sizeof buffer);
                if (got <= 0) {
                    result[i].Ended = true;
                    break;
                }
                text.append(buffer, static_cast<std::size_t>(got));
            }
            ::close(reports[i]);
            std::istringstream in(text);
            in >> result[i].Inserted >> result[i].Updated >> result[i].Rows;
            in.ignore(1);
            std::getline(in, result[i].Warning, '\0');
        }
        for (std::size_t i = 0; i < children.size(); ++i) {
            // A refresh that never ended is stopped, so that the test fails instead of hanging.
            if (!result[i].Ended) ::kill(children[i], SIGKILL);
            int status = 0;
            ::waitpid(children[i], &status, 0);
        }
        return result;
    }

    // The rows and the distinct file names of the catalogue.
    std::pair<int, int> RowsAndNames() const {
        Orvanda::OrvSQL sql(Db(), false, {});
        Orvanda::OrvSQLTable table;
        EXPECT_TRUE(sql.Query("SELECT COUNT(*), COUNT(DISTINCT filename) FROM qcf;", &table));
        return {std::stoi(table.Cell(0, 0)), std::stoi(table.Cell(0, 1))};
    }
};

TEST_F(SharedCatalogue, TwoProgramsRefreshingAtOnceWriteEachFileOnce) {
    constexpr int Files = 100;
    constexpr int Rounds = 3;
    for (int i = 0; i < Files; ++i) Write("event-" + std::to_string(1000 + i) + ".qcf");
    for (int round = 0; round < Rounds; ++round) {
        fs::remove(Db());
        const struct {
            const char* What;
            int ProcessReport::*Written;
        } steps[] = {{"every file new", &ProcessReport::Inserted}, {"every file changed", &ProcessReport::Updated}};
        for (const auto& step : steps) {
            if (step.Written == &ProcessReport::Updated)
                for (int i = 0; i < Files; ++i)
                    SetModificationTime(Path("event-" + std::to_string(1000 + i) + ".qcf"),
                                        1700000000000000000 + round * 1000000 + i);
            const std::vector<ProcessReport> reports = RefreshAtOnce(2);
            int written = 0;
            for (const ProcessReport& report : reports) {
                ASSERT_TRUE(report.Ended) << step.What << ", round " << round;
                EXPECT_EQ(report.Warning, "") << step.What << ", round " << round;
                EXPECT_EQ(report.Rows, Files) << step.What << ", round " << round;
                written += report.*step.Written;
            }
            // Between them the two programs wrote each file once, and the catalogue has one row a file.
            EXPECT_EQ(written, Files) << step.What << ", round " << round;
            EXPECT_EQ(RowsAndNames(), std::pair(Files, Files)) << step.What << ", round " << round;
            if (HasFailure()) return;
        }
    }
}

TEST_F(SharedCatalogue, ALockHeldForAWhileIsWaitedForAndTheRefreshCompletes) {
    Write("a.qcf");
    ASSERT_EQ(Refresh().Inserted, 1);
    const auto hold = std::chrono::milliseconds(CatalogueLockWaitMilliseconds / 4);
    int next = 0;
    for (const char* lock : {"BEGIN IMMEDIATE;", "BEGIN EXCLUSIVE;"}) {
        Write("new-" + std::to_string(++next) + ".qcf");
        std::promise<void> locked;
        std::thread other([&] {
            OtherConnection connection(Db());
            connection.Run(lock);
            locked.set_value();
            std::this_thread::sleep_for(hold);
            connection.Run("COMMIT;");
        });
        locked.get_future().wait();
        const Clock::time_point start = Clock::now();
        const CatalogueRefresh refresh = Refresh();
        const auto waited = Clock::now() - start;
        other.join();
        EXPECT_GE(waited, hold - std::chrono::milliseconds(50)) << lock;
        EXPECT_EQ(refresh.Warning, "") << lock;
        EXPECT_EQ(refresh.Inserted, 1) << lock;
        EXPECT_EQ(refresh.Rows.RowCount(), 1 + next) << lock;
    }
}

TEST_F(SharedCatalogue, AnOlderCatalogueKeepsTheNewestRowOfANameAndThenOneRowPerName) {
    OtherConnection older(Db());
    older.Run(std::string(CreateSolutionTable) +
              "INSERT INTO qcf(id, filename, age) VALUES"
              // The highest age stays ...
              "(1, 'a.qcf', 100), (2, 'a.qcf', 300), (3, 'a.qcf', 200),"
              // ... of equal ages the highest id ...
              "(4, 'b.qcf', 500), (5, 'b.qcf', 500),"
              // ... an age that is no integer counts as the oldest ...
              "(6, 'c.qcf', NULL), (7, 'c.qcf', 'yesterday'), (8, 'c.qcf', -5), (9, 'd.qcf', NULL), (10, 'd.qcf', 'edited'),"
              // ... and rows alone under their name, or with none, stay as they are.
              "(11, 'e.qcf', 50), (12, NULL, 1), (13, NULL, 2), (14, '', 3), (15, '', 4), (16, 'A.qcf', 1);");
    const CatalogueRefresh refresh = Refresh();
    EXPECT_EQ(refresh.Warning, "");
    EXPECT_EQ(refresh.Merged, 6);
    EXPECT_EQ(refresh.Rows.RowCount(), 10);
    EXPECT_THAT(Stored(), ElementsAre("2|a.qcf|300", "5|b.qcf|500", "8|c.qcf|-5", "10|d.qcf|edited", "11|e.qcf|50",
                                      "12||1", "13||2", "14||3", "15||4", "16|A.qcf|1"));

    // From now on a second row of a name is refused, whoever writes it.
    EXPECT_EQ(older.Try("INSERT INTO qcf(filename, age) VALUES('a.qcf', 1);"), SQLITE_CONSTRAINT) << older.Error();
    // A file of a merged name is matched to the row that stayed.
    Write("a.qcf");
    const CatalogueRefresh again = Refresh();
    EXPECT_EQ(again.Warning, "");
    EXPECT_EQ(again.Merged, 0);
    EXPECT_EQ(again.Updated, 1);
    EXPECT_THAT(Stored().front(), ::testing::StartsWith("2|a.qcf|"));
    EXPECT_EQ(Stored().size(), 10u);
    // Rows without a name stay as many as they are.
    older.Run("INSERT INTO qcf(filename) VALUES(NULL), ('');");
}

TEST_F(SharedCatalogue, ACatalogueThatCannotBeWrittenIsListedAsItIs) {
    Write("a.qcf");
    const struct {
        const char* What;
        bool Indexed;
        bool NewFile;
    } cases[] = {
        {"up to date", true, false},
        {"older, with two rows of a name", false, false},
        {"with a new file", true, true},
        {"older, with a new file", false, true},
    };
    for (const auto& c : cases) {
        fs::remove(Db());
        fs::remove(Path("b.qcf"));
        ASSERT_EQ(Refresh().Inserted, 1);
        if (!c.Indexed) OtherConnection(Db()).Run("DROP INDEX qcf_filename; INSERT INTO qcf(filename, age) VALUES('a.qcf', 1);");
        if (c.NewFile) Write("b.qcf");
        fs::permissions(Db(), fs::perms::owner_read);
        const std::string before = ReadWholeFile(Db());
        CatalogueRefresh refresh;
        Testing::WithoutPrivileges([&] { refresh = Refresh(); });
        fs::permissions(Db(), fs::perms::owner_read | fs::perms::owner_write);

        EXPECT_TRUE(refresh.Listed) << c.What;
        EXPECT_EQ(refresh.Rows.RowCount(), c.Indexed ? 1 : 2) << c.What;
        // Only a file that could not be written makes a warning.
        EXPECT_EQ(refresh.Warning, c.NewFile ? "Not every solution file could be catalogued. The reasons are written in "
                                               "the log file " + Log() + "."
                                             : "")
            << c.What;
        EXPECT_EQ(ReadWholeFile(Db()), before) << c.What;
        EXPECT_FALSE(fs::exists(Db() + "-journal")) << c.What;
    }
}

} // namespace
