// Installing the downloads of the updates folder: where each kind goes, what is deleted, what stays,
// and what the user is told.
#include "main/core/messages/HeadlessReporter.h"
#include "main/core/testing/TestFiles.h"
#include "main/core/platform/Md5.h"
#include "main/shell/update/InstallUpdates.h"
#include "main/shell/update/tests/support/FtpTestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace Tavo;

namespace {

// Each test gets a fresh scratch root with updates, plugins and Desktop folders. The home folder
// (OtherFolder) is not created here, so tests that put files there beforehand create it
// themselves.
class InstallUpdatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        To.UpdatesFolder = (Root.Path() / "updates").string();
        To.PluginsFolder = (Root.Path() / "plugins").string();
        To.OtherFolder = (Root.Path() / "home").string();
        To.DesktopFolder = (Root.Path() / "Desktop").string();
        To.Language = "en";
        fs::create_directories(To.UpdatesFolder);
        fs::create_directories(To.PluginsFolder);
        fs::create_directories(To.DesktopFolder);
        // The two plug-in steps only record their names in Calls, so tests can check whether they
        // ran and in which order.
        Steps.ReleasePlugins = [this] { Calls.push_back("release"); };
        Steps.ReloadPlugins = [this] { Calls.push_back("reload"); };
    }

    // This writes a download into the updates folder. The default bytes "new" serve tests that
    // never read the installed content.
    void Update(const std::string& AName, const std::string& ABytes = "new") {
        Testing::WriteText(To.UpdatesFolder + "/" + AName, ABytes);
    }

    std::vector<std::string> Messages() {
        std::vector<std::string> texts;
        for (const auto& message : Reporter->Messages()) texts.push_back(message.Text);
        return texts;
    }

    Testing::ScratchDir Root;
    UpdateDestinations To;
    InstallSteps Steps;
    std::vector<std::string> Calls;
    ScopedHeadlessReporter Reporter;
};

TEST_F(InstallUpdatesTest, EachKindGoesToItsPlace) {
    // An existing plug-in that the first case must replace.
    Testing::WriteText(To.PluginsFolder + "/qpl_aramis.so", "old");
    struct Case {
        const char* Update;
        std::string Installed; // empty: deleted unused
    };
    // The Polish file does not match the language "en", so it is expected to disappear without
    // being installed.
    const Case cases[] = {
        {"qpl_aramis-0.9.9-x86-en.so", To.PluginsFolder + "/qpl_aramis.so"},
        {"asc2sig2-1.0.4-x86-en.so", To.PluginsFolder + "/asc2sig2.so"},
        {"release-3.9.4-x86-en.txt", To.OtherFolder + "/release.txt"},
        {"emag2sig2-1.0.4-x86-pl.so", ""},
    };
    // Each download holds its own name as bytes, so reading a destination shows which download
    // landed there.
    for (const Case& c : cases) Update(c.Update, c.Update);
    const InstallOutcome outcome = InstallUpdates(To, Steps);
    for (const Case& c : cases) {
        if (c.Installed.empty()) continue;
        EXPECT_EQ(Testing::ReadText(c.Installed), c.Update) << c.Update;
        struct stat st {};
        ASSERT_EQ(::stat(c.Installed.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0111, 0u) << c.Update; // nothing installed is made executable
    }
    // The Polish file is not installed, which gives three installs from four downloads, and all
    // four are cleared from the updates folder as checked below.
    EXPECT_EQ(outcome.Installed.size(), 3u);
    EXPECT_EQ(outcome.Deleted.size(), 4u);
    // Only the list of what updates installed stays: release.txt.
    EXPECT_EQ(Testing::FileNamesIn(To.UpdatesFolder), std::vector<std::string>{InstalledListName});
    EXPECT_EQ(Testing::FileNamesIn(To.PluginsFolder), (std::vector<std::string>{"asc2sig2.so", "qpl_aramis.so"}));
    // The plug-ins are released once before and reloaded once after.
    EXPECT_EQ(Calls, (std::vector<std::string>{"release", "reload"}));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(InstallUpdatesTest, AnInstallerIsPlacedAndReportedNeverRun) {
    // The bytes are a shell script that would create a file named ran if executed, and the last
    // check expects no such file under the root.
    Update("TAVO-3.9.4-x86-en.deb", "#!/bin/sh\ntouch ran\n");
    struct Case {
        const char* Name;
        bool Desktop;
        std::string Where;
    };
    const Case cases[] = {
        {"desktop", true, To.DesktopFolder + "/TAVO-3.9.4-x86-en.deb"},
        {"no desktop", false, To.UpdatesFolder + "/TAVO-3.9.4-x86-en.deb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The first case moved the installer to the Desktop, so it is written again after the
        // Desktop folder is removed; with no Desktop, the installer is expected to stay in the
        // updates folder.
        if (!c.Desktop) {
            fs::remove_all(To.DesktopFolder);
            Update("TAVO-3.9.4-x86-en.deb");
        }
        // Clearing here lets each case see only its own message.
        Reporter->ClearMessages();
        const InstallOutcome outcome = InstallUpdates(To, Steps);
        EXPECT_EQ(outcome.InstallerPath, c.Where);
        EXPECT_TRUE(fs::exists(c.Where));
        struct stat st {};
        ASSERT_EQ(::stat(c.Where.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0111, 0u);
        EXPECT_EQ(Messages(), std::vector<std::string>{"A new version of TAVO (3.9.4) has been downloaded to " + c.Where +
                                                       ". Install it with your system's package tools."});
    }
    EXPECT_FALSE(fs::exists(Root.Path() / "ran"));
}

TEST_F(InstallUpdatesTest, ABlockedDestinationKeepsItsSourceAndWarns) {
    // A folder where the module should go: the rename over it fails.
    fs::create_directories(To.PluginsFolder + "/qpl_aramis.so");
    Update("qpl_aramis-0.9.9-x86-en.so");
    Update("asc2sig2-1.0.4-x86-en.so");
    const InstallOutcome outcome = InstallUpdates(To, Steps);
    // Only the blocked file fails: asc2sig2 is still installed, and the failed download stays in
    // the updates folder.
    EXPECT_EQ(outcome.Failed, std::vector<std::string>{"qpl_aramis-0.9.9-x86-en.so"});
    EXPECT_EQ(Testing::FileNamesIn(To.UpdatesFolder), std::vector<std::string>{"qpl_aramis-0.9.9-x86-en.so"});
    EXPECT_EQ(Testing::FileNamesIn(To.PluginsFolder), (std::vector<std::string>{"asc2sig2.so", "qpl_aramis.so"}));
    EXPECT_TRUE(fs::is_directory(To.PluginsFolder + "/qpl_aramis.so"));
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"Program was not able to install the following file: qpl_aramis-0.9.9-x86-en.so."});
    // No temporary file of the failed copy stays beside the destination.
    EXPECT_EQ(Testing::FileNamesIn(To.PluginsFolder).size(), 2u);
}

TEST_F(InstallUpdatesTest, AMissingUpdatesFolderIsCreatedAndNothingElseHappens) {
    // With the folder removed, InstallUpdates is expected to create it and return without
    // releasing or reloading plug-ins.
    fs::remove_all(To.UpdatesFolder);
    const InstallOutcome outcome = InstallUpdates(To, Steps);
    EXPECT_TRUE(outcome.FolderCreated);
    EXPECT_TRUE(fs::is_directory(To.UpdatesFolder));
    EXPECT_TRUE(Calls.empty());
}

TEST_F(InstallUpdatesTest, LeftoversAreClearedAndStrangeNamesStay) {
    // Files ending in .part or .md5 are expected to be cleared. readme.txt lacks the name-version
    // form, x-1.y.0 has a non-numeric version part and sub-1.0.0 is a folder, and all three are
    // expected to stay.
    for (const char* name : {"asc2sig2-1.0.4-x86-en.so.part", "asc2sig2-1.0.4-x86-en.so.md5.part",
                             "asc2sig2-1.0.4-x86-en.so.md5", "readme.txt", "x-1.y.0-x86-en.so"})
        Update(name);
    fs::create_directories(To.UpdatesFolder + "/sub-1.0.0-x86-en.so");
    const InstallOutcome outcome = InstallUpdates(To, Steps);
    EXPECT_EQ(Testing::FileNamesIn(To.UpdatesFolder), (std::vector<std::string>{"readme.txt", "sub-1.0.0-x86-en.so", "x-1.y.0-x86-en.so"}));
    EXPECT_TRUE(Testing::FileNamesIn(To.PluginsFolder).empty());
    EXPECT_EQ(outcome.Log.size(), 2u);
    // The plug-ins are reloaded also when nothing was installed.
    EXPECT_EQ(Calls, (std::vector<std::string>{"release", "reload"}));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(InstallUpdatesTest, TheUsersDataIsNeverReplaced) {
    // The .ini download would go to home, not to config where tavo.ini lies, yet the test expects
    // it refused and home/tavo.ini absent.
    const std::string home = To.OtherFolder;
    const std::string config = (Root.Path() / "config").string();
    fs::create_directories(home);
    fs::create_directories(config);
    To.UserFiles = {home + "/tavo.sqlite", home + "/tavo.log", config + "/tavo.ini"};
    Testing::WriteText(home + "/tavo.sqlite", "catalogue");
    Testing::WriteText(home + "/tavo.log", "log");
    Testing::WriteText(config + "/tavo.ini", "settings");
    // Another name of the catalogue is still the catalogue.
    fs::create_symlink(home + "/tavo.sqlite", home + "/tavo.db");
    // In installing order (by name), with what each would have replaced.
    struct Case {
        const char* Update;
        const char* Target;
    };
    const Case cases[] = {
        {"Catalogue-1.0.0-x86-en.SQLite", "Catalogue.SQLite"},
        {"tavo-1.0.0-x86-en.db", "tavo.db"},
        {"tavo-1.0.0-x86-en.ini", "tavo.ini"},
        {"tavo-1.0.0-x86-en.log", "tavo.log"},
        {"tavo-1.0.0-x86-en.sqlite", "tavo.sqlite"},
    };
    // The default bytes "new" differ from every user file, so an unchanged read shows that nothing
    // was replaced.
    for (const Case& c : cases) Update(c.Update);
    // An ordinary other file that must still install, showing that the refusals do not stop the
    // run.
    Update("release-3.9.4-x86-en.txt", "notes");
    const InstallOutcome outcome = InstallUpdates(To, Steps);
    EXPECT_EQ(Testing::ReadText(home + "/tavo.sqlite"), "catalogue");
    EXPECT_EQ(Testing::ReadText(home + "/tavo.log"), "log");
    EXPECT_EQ(Testing::ReadText(config + "/tavo.ini"), "settings");
    EXPECT_FALSE(fs::exists(home + "/Catalogue.SQLite"));
    EXPECT_FALSE(fs::exists(home + "/tavo.ini"));
    EXPECT_TRUE(fs::is_symlink(home + "/tavo.db"));
    EXPECT_EQ(Testing::ReadText(home + "/release.txt"), "notes");
    EXPECT_EQ(outcome.Installed, std::vector<std::string>{home + "/release.txt"});
    // Refused, logged with the file and what it would have replaced, and gone from the updates folder.
    ASSERT_EQ(outcome.Log.size(), std::size(cases));
    // Entry i is checked against case i because the cases are listed in installing order.
    // Upper-case 'C' sorts before lower-case 't', which puts the Catalogue download first.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_NE(outcome.Log[i].find(cases[i].Update), std::string::npos) << outcome.Log[i];
        EXPECT_NE(outcome.Log[i].find(home + "/" + cases[i].Target), std::string::npos) << outcome.Log[i];
    }
    // The refused downloads are removed too, leaving only the list of installed files.
    EXPECT_EQ(Testing::FileNamesIn(To.UpdatesFolder), std::vector<std::string>{InstalledListName});
    EXPECT_TRUE(Messages().empty());
}

// The home folder is the user's: an other file goes where no file of its name lies, and replaces
// one only while it is still exactly what an earlier update installed there. Each step is one
// installation, in order.
TEST_F(InstallUpdatesTest, OtherFilesReplaceOnlyWhatAnEarlierUpdateInstalled) {
    const std::string home = To.OtherFolder;
    fs::create_directories(home);
    Testing::WriteText(home + "/dc.qcf", "the user's solution");
    // A link to the user's file, so that a link name is also tried as a target.
    fs::create_symlink(home + "/dc.qcf", home + "/link.qcf");
    // The fourth step replaces notes.txt because its bytes still match what the third installed.
    // The fifth is refused because the user rewrote the file, and the sixth installs again because
    // no file of that name remains.
    const struct {
        const char* Name;
        std::function<void()> Before;
        const char* Update;
        const char* Target;
        const char* Expected; // the target's bytes afterwards
        bool Installed;
    } steps[] = {
        {"a file of the user's of that name", [] {}, "dc-1.0.0-x86-en.qcf", "dc.qcf", "the user's solution", false},
        {"a link of that name", [] {}, "link-1.0.0-x86-en.qcf", "dc.qcf", "the user's solution", false},
        {"no file of that name", [] {}, "notes-1.0.0-x86-en.txt", "notes.txt", "notes-1.0.0-x86-en.txt", true},
        {"the file an update installed", [] {}, "notes-1.0.1-x86-en.txt", "notes.txt", "notes-1.0.1-x86-en.txt", true},
        {"a file changed since an update installed it", [&] { Testing::WriteText(home + "/notes.txt", "my notes"); },
         "notes-1.0.2-x86-en.txt", "notes.txt", "my notes", false},
        {"a file the user removed", [&] { fs::remove(home + "/notes.txt"); }, "notes-1.0.3-x86-en.txt", "notes.txt",
         "notes-1.0.3-x86-en.txt", true},
    };
    // The steps share the home folder and the list of installed files, so each depends on those
    // before it and their order matters.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Name);
        // Before changes the home folder between installs, as the user would.
        step.Before();
        Update(step.Update, step.Update);
        const InstallOutcome outcome = InstallUpdates(To, Steps);
        // For the link step the target read is dc.qcf, the file the link points to, which must
        // keep the user's bytes.
        EXPECT_EQ(Testing::ReadText(home + "/" + step.Target), step.Expected);
        EXPECT_EQ(outcome.Installed.size(), step.Installed ? 1u : 0u);
        if (!step.Installed) {
            // Refused and logged with what it would have replaced; the download is gone.
            ASSERT_EQ(outcome.Log.size(), 1u);
            EXPECT_NE(outcome.Log[0].find(step.Update), std::string::npos) << outcome.Log[0];
            EXPECT_EQ(outcome.Deleted, std::vector<std::string>{step.Update});
        }
        // No update file stays; the list appears with the first file installed.
        std::vector<std::string> left = Testing::FileNamesIn(To.UpdatesFolder);
        std::erase(left, std::string(InstalledListName));
        EXPECT_TRUE(left.empty());
    }
    // The link itself is expected to survive rather than be replaced by a plain file.
    EXPECT_TRUE(fs::is_symlink(home + "/link.qcf"));
    EXPECT_EQ(Testing::FileNamesIn(home), (std::vector<std::string>{"dc.qcf", "link.qcf", "notes.txt"}));
    // The list names what the last update wrote, by the digest of its bytes.
    EXPECT_EQ(Testing::ReadText(To.UpdatesFolder + "/" + InstalledListName),
              MD5OfText("notes-1.0.3-x86-en.txt") + "\tnotes.txt\n");
    EXPECT_TRUE(Messages().empty());
}

} // namespace
