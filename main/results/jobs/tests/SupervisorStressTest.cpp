// Many jobs and a stream of random user requests through the timer-driven supervisor: never two
// inversions at once, every job run once, none lost, no request acting on a job that is not idle.
#include "main/results/jobs/ThreadControl.h"

#include "main/core/messages/HeadlessReporter.h"
#include "main/core/preferences/Preferences.h"
#include "main/results/jobs/JobRows.h"
#include "main/results/jobs/tests/SupervisorFixtures.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

using namespace Tavo;
using namespace Tavo::Jobs;
using namespace Tavo::JobsTesting;

TEST(SupervisorStress, TwoHundredJobsUnderRandomRequests) {
    constexpr int JobCount = 200;
    ScopedHeadlessReporter reporter;
    DefaultPreferences().Reset();
    StubInversion stub;
    stub.SetSleep(1, 20);
    QStandardItemModel list;
    std::map<int, std::string> names;
    std::vector<std::string> violations;
    // A job may be shown or removed only once its one run is over and nothing runs it.
    auto checkIdle = [&](const std::string& AName, const char* AWhat) {
        if (stub.Starts(AName) != 1 || !stub.Finished().count(AName) || stub.Current() == AName)
            violations.push_back(std::string(AWhat) + " " + AName);
    };

    ThreadControl::Options options;
    options.PeriodMs = 5;
    options.WorkerPriority = SMTThread::Priority::Normal;
    options.Inversion = stub.Get();
    int shownResults = 0, shownTexts = 0;
    options.Viewers.ShowResult = [&](const SMTThreadStruct& AJob, const QString&) -> QWidget* {
        checkIdle(AJob.ThreadID, "result of");
        ++shownResults;
        return nullptr;
    };
    options.Viewers.ShowText = [&](const std::vector<std::string>&, const QString& ACaption, bool) {
        const QString id = ACaption.section(QStringLiteral("[Process ID: "), 1).chopped(1);
        checkIdle(id.toStdString(), "text of");
        ++shownTexts;
    };
    auto control = std::make_unique<ThreadControl>(&list, options);
    std::set<int> removeAsked, removed;
    QObject::connect(control.get(), &ThreadControl::JobRemoved, [&](int AId) {
        if (!removeAsked.count(AId)) violations.push_back("removed unasked " + std::to_string(AId));
        checkIdle(names[AId], "removal of");
        removed.insert(AId);
    });

    for (int k = 0; k < JobCount; ++k) {
        const std::string name = "job-" + std::to_string(k);
        names[control->AddJob(MakeJob(name, k % 2))] = name;
    }
    // The user at 50 Hz: remove, show, text or covariance on any id, some of which never existed.
    std::mt19937 random(7);
    const std::int8_t requests[] = {JobShowResult, JobRemove, JobShowText, JobShowCovariance};
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        const int id = std::uniform_int_distribution<int>(1, JobCount + 10)(random);
        const std::int8_t state = requests[std::uniform_int_distribution<int>(0, 3)(random)];
        if (state == JobRemove) removeAsked.insert(id);
        control->RequestJobState(id, state);
    });
    user.start(20);

    ASSERT_TRUE(WaitFor([&] { return stub.Finished().size() == JobCount; }, 300000));
    // Let the user go on until some finished jobs have been removed.
    EXPECT_TRUE(WaitFor([&] { return removed.size() >= 10; }, 60000));
    user.stop();
    ASSERT_TRUE(WaitFor([&] {
        for (const int id : control->JobIds())
            if (control->JobStateOf(id) != JobIdle) return false;
        return true;
    }));

    EXPECT_EQ(stub.MostAtOnce(), 1);
    EXPECT_TRUE(violations.empty()) << violations.front();
    for (const auto& [id, name] : names) {
        EXPECT_EQ(stub.Starts(name), 1) << name;
        if (removed.count(id)) {
            EXPECT_EQ(control->JobStateOf(id), JobNone) << name;
        } else {
            EXPECT_EQ(control->JobStateOf(id), JobIdle) << name;
            EXPECT_GE(FindJobRow(list, id), 0) << name;
        }
    }
    EXPECT_EQ(list.rowCount(), JobCount - int(removed.size()));
    EXPECT_GT(shownResults, 0);
    EXPECT_GT(shownTexts, 0);
    DefaultPreferences().Reset();
}
