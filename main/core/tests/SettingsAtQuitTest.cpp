// The last save of the settings before the program ends, when they cannot be written: the user
// hears why, and tries again or ends without them; then the file keeps what it held.
#include "main/core/globals/SettingsAtQuit.h"

#include "main/core/OrvException.h"
#include "main/core/globals/GeneralData.h"
#include "main/core/markers/MarkerBaseClass.h"
#include "main/core/messages/Reporter.h"
#include "main/core/platform/FileLock.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/testing/ScriptedReporter.h"
#include "main/core/testing/TestFiles.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>

using namespace Tavo;
using Tavo::Testing::ReadText;
using Tavo::Testing::ScratchDir;
using Tavo::Testing::WriteText;

namespace {

const char* const KStored = "[Advanced]\r\nLoadDlls=0\r\n\r\n[Markers\\Po]\r\nName=Po\r\nActive=1\r\n\r\n";

// A reporter that answers as scripted and runs the test's step at each question (the user frees
// the lock or the folder before answering).
class QuitReporter : public Testing::ScriptedReporter {
public:
    bool YesNo(const std::string& AText) override {
        if (AtQuestion) AtQuestion();
        return ScriptedReporter::YesNo(AText);
    }
    std::function<void()> AtQuestion;
};

} // namespace

TEST(SettingsAtQuit, SettingsThatCannotBeSavedAreAskedAbout) {
    struct Case {
        const char* Name;
        bool LockHeld;       // else the folder is read-only
        std::deque<bool> Answers;
        bool FreedAtQuestion; // the user puts it right before answering
        bool Saved;
    };
    const Case cases[] = {
        {"a held lock, freed, then Yes", true, {true}, true, true},
        {"a held lock, No", true, {false}, false, false},
        {"a read-only folder, Yes while it stays, then No", false, {true, false}, false, false},
        {"a read-only folder made writable, then Yes", false, {true}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ScratchDir dir;
        const std::string folder = dir.File("tavo");
        std::filesystem::create_directory(folder);
        const std::string file = folder + "/tavo.ini";
        WriteText(file, KStored);
        SettingsStore store(file);
        store.SetLockWait(std::chrono::milliseconds(100));
        StartGlobals(&store); // stores the definition back complete
        const std::string before = ReadText(file);
        GlobalMarkers->SetActive("Po", false);
        std::optional<FileLock> held;
        if (c.LockHeld)
            held.emplace(file + ".lock", std::chrono::milliseconds(0));
        else
            std::filesystem::permissions(folder, std::filesystem::perms(0555));
        EXPECT_THROW(store.WriteBool("Advanced", "LoadDlls", true), Orvanda::OrvEIOError);

        QuitReporter reporter;
        reporter.Answers = c.Answers;
        reporter.AtQuestion = [&] {
            if (!c.FreedAtQuestion) return;
            held.reset();
            std::filesystem::permissions(folder, std::filesystem::perms(0700));
        };
        Reporter* previous = InstallReporter(&reporter);
        SaveSettingsBeforeQuit(store);
        ShutdownGlobals(); // writes the definitions back once more, as the program's end does
        InstallReporter(previous);
        held.reset();
        std::filesystem::permissions(folder, std::filesystem::perms(0700));

        ASSERT_EQ(reporter.Questions.size(), c.Answers.size());
        for (const std::string& question : reporter.Questions) {
            EXPECT_EQ(question.rfind("The settings could not be saved to " + file + ": ", 0), 0u) << question;
            EXPECT_NE(question.find(c.LockHeld ? file + ".lock" : "the folder " + folder + " is not writable"),
                      std::string::npos)
                << question;
            EXPECT_NE(question.find(file + " keeps the settings it held before"), std::string::npos) << question;
        }
        if (c.Saved) {
            const SettingsStore back(file);
            EXPECT_TRUE(back.ReadBool("Advanced", "LoadDlls", false));
            EXPECT_FALSE(back.ReadBool("Markers\\Po", "Active", true));
        } else {
            EXPECT_EQ(ReadText(file), before);
        }
    }
}

// Nothing left unsaved: nothing is asked, whatever stands in the way of a write.
TEST(SettingsAtQuit, NothingUnsavedAsksNothing) {
    ScratchDir dir;
    const std::string file = dir.File("tavo.ini");
    WriteText(file, KStored);
    SettingsStore store(file);
    StartGlobals(&store);
    const FileLock held(file + ".lock", std::chrono::milliseconds(0));
    Testing::ScriptedReporter reporter;
    Reporter* previous = InstallReporter(&reporter);
    SaveSettingsBeforeQuit(store);
    InstallReporter(previous);
    EXPECT_TRUE(reporter.Questions.empty());
    ShutdownGlobals();
}
