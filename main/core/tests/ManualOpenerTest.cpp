// The manual opener: which viewer it finds, what it stores, and the argument vector it starts; and
// the opener of other documents and web pages beside it.
#include "main/core/manual/ManualOpener.h"

#include "main/core/manual/DocumentOpener.h"

#include "main/core/messages/HeadlessReporter.h"
#include "main/core/platform/Folders.h"
#include "main/core/platform/ShellServices.h"
#include "main/core/testing/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

using namespace Tavo;

namespace {

// Each test runs with PATH set to the scratch folder Bin, so programs found by name are the fake
// viewers written into it. HeadlessShellServices is installed in place of the previous services,
// and the tests set its PdfViewer and read its SaveCount.
class ManualOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // getenv returns null when PATH is unset; an empty string is kept then, and TearDown
        // writes that empty value back.
        const char* path = std::getenv("PATH");
        FOldPath = path ? path : "";
        ::setenv("PATH", Bin.Path().c_str(), 1);
        // InstallShellServices returns the services it replaces; TearDown installs them again so
        // that later tests see the earlier ones.
        FPrevious = InstallShellServices(&Preferences);
    }
    void TearDown() override {
        InstallShellServices(FPrevious);
        ::setenv("PATH", FOldPath.c_str(), 1);
    }
    // A viewer that writes the arguments it was started with into a file beside it.
    std::string Viewer(const std::string& AName) {
        const std::string file = Bin.File(AName);
        // The script writes each argument on its own line to a temporary file, then moves it to
        // "<script>.args". The .args file therefore appears complete at once, and the polling
        // loops never read half a list. Quoting "$0" keeps a script path with spaces whole.
        Testing::WriteText(file, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\" && /bin/mv \"$0.tmp\" \"$0.args\"\n");
        // Makes the script executable by its owner so that it can be started as a viewer.
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
        return file;
    }
    // The path every expected command ends with: tavo.pdf in the program's directory.
    std::string Manual() const { return GetDirectory(dkProgram, "tavo.pdf"); }

    Testing::ScratchDir Bin;
    HeadlessShellServices Preferences;
    ScopedHeadlessReporter Reporter;

private:
    std::string FOldPath;
    ShellServices* FPrevious = nullptr;
};

} // namespace

// A viewer name outside the known ones gets no destination argument, only the manual. A viewer
// already in the preferences is not saved again, so SaveCount stays 0.
TEST_F(ManualOpenerTest, ViewerOfThePreferencesWithoutAcroGetsOnlyTheManual) {
    Preferences.PdfViewer = Viewer("zathura");
    const auto command = PrepareManualCommand("sp01");
    ASSERT_TRUE(command);
    EXPECT_EQ(*command, (std::vector<std::string>{Preferences.PdfViewer, Manual()}));
    EXPECT_EQ(Preferences.SaveCount, 0);
}

TEST_F(ManualOpenerTest, AcrobatGetsTheNamedDestination) {
    Preferences.PdfViewer = Viewer("AcroRd32");
    const auto command = PrepareManualCommand("tw01");
    ASSERT_TRUE(command);
    // The Acrobat form: "/A" and then "nameddest=<topic>" as two arguments before the file.
    EXPECT_EQ(*command, (std::vector<std::string>{Preferences.PdfViewer, "/A", "nameddest=tw01", Manual()}));
}

TEST_F(ManualOpenerTest, TopicsThatAreNotPlainDestinationsAreNotPassedOn) {
    Preferences.PdfViewer = Viewer("acroread");
    // Empty, spaced, quoted, relative-path and '=' topics are each dropped, so the command holds
    // only the viewer and the manual.
    for (const char* topic : {"", "a b", "x\"; rm -rf /", "../x", "a=b"}) {
        const auto command = PrepareManualCommand(topic);
        ASSERT_TRUE(command);
        EXPECT_EQ(*command, (std::vector<std::string>{Preferences.PdfViewer, Manual()})) << topic;
    }
    EXPECT_TRUE(IsPlainNamedDestination("main"));
    EXPECT_TRUE(IsPlainNamedDestination("sp-01.a_b"));
    // A 65-character name is refused even though every character in it is allowed.
    EXPECT_FALSE(IsPlainNamedDestination(std::string(65, 'a')));
}

TEST_F(ManualOpenerTest, WithoutAViewerTheSystemOpenerIsFoundAndStored) {
    // One pass starts with no stored viewer, the other with a stored path that does not exist.
    // Both fall back to xdg-open found in PATH.
    for (const std::string& old : {std::string(), Bin.File("gone")}) {
        Preferences.PdfViewer = old;
        Preferences.SaveCount = 0;
        const std::string opener = Viewer("xdg-open");
        const auto command = PrepareManualCommand("main");
        ASSERT_TRUE(command);
        EXPECT_EQ(*command, (std::vector<std::string>{opener, Manual()}));
        EXPECT_EQ(Preferences.PdfViewer, opener);
        // The found opener is written to the preferences exactly once.
        EXPECT_EQ(Preferences.SaveCount, 1);
        // The next call finds it in the preferences and saves nothing.
        ASSERT_TRUE(PrepareManualCommand("main"));
        EXPECT_EQ(Preferences.SaveCount, 1);
        std::filesystem::remove(opener);
    }
}

TEST_F(ManualOpenerTest, NoViewerAnywhereWarnsAtEachCall) {
    Preferences.PdfViewer = Bin.Path().string(); // a folder is no program
    // The stored path is a folder, so no command is built. OpenManualAt warns as well, which gives
    // the two messages counted below.
    EXPECT_FALSE(PrepareManualCommand("main"));
    OpenManualAt("main");
    const auto messages = Reporter->Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].MessageKind, HeadlessReporter::Kind::Warning);
    EXPECT_EQ(messages[0].Text, NoPdfViewerWarning(Manual()));
    // The user is told where the manual is, not sent to a setting that cannot be seen.
    EXPECT_NE(messages[0].Text.find(Manual()), std::string::npos);
    EXPECT_NE(messages[0].Text.find("PDF viewer"), std::string::npos);
    EXPECT_EQ(messages[0].Text.find("Preferences"), std::string::npos);
    // Nothing was found, so nothing is saved.
    EXPECT_EQ(Preferences.SaveCount, 0);
}

TEST_F(ManualOpenerTest, OpenStartsTheViewerWithTheArgumentVector) {
    // The space in the name checks that the path reaches the viewer as one argument. The expected
    // "/A" form shows that the name still counts as an Acrobat one.
    Preferences.PdfViewer = Viewer("acro reader");
    OpenManualAt("cw01");
    const std::string argsFile = Preferences.PdfViewer + ".args";
    // The viewer may still be running when OpenManualAt returns, so the test polls for up to 500 ×
    // 10 ms = 5 s.
    for (int i = 0; i < 500 && !std::filesystem::exists(argsFile); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(Testing::ReadText(argsFile), "/A\nnameddest=cw01\n" + Manual() + "\n");
}

// A viewer that is there but does not start is reported, not left to a line on standard error.
TEST_F(ManualOpenerTest, AViewerThatDoesNotStartIsReported) {
    Preferences.PdfViewer = Bin.File("broken-viewer");
    // The interpreter line names no existing program, so the file is executable yet cannot start.
    Testing::WriteText(Preferences.PdfViewer, "#!/no/such/interpreter\n");
    std::filesystem::permissions(Preferences.PdfViewer, std::filesystem::perms::owner_all);
    OpenManualAt("main");
    const auto messages = Reporter->Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].MessageKind, HeadlessReporter::Kind::Warning);
    EXPECT_EQ(messages[0].Text, ViewerNotStartedWarning(Preferences.PdfViewer, Manual()));
}

// Documents and web pages go to the desktop's opener (xdg-open by default); one that nothing takes
// is reported, with the caller's warning when it has one.
TEST_F(ManualOpenerTest, DocumentsAndPagesThatNothingOpensAreReported) {
    struct Case {
        const char* Name;
        bool Opener; // xdg-open is in the search path
        std::string Target;
        std::string Warning;  // the caller's
        std::string Reported; // empty: opened, nothing reported
    };
    const std::string page = "https://example.org/tavo";
    // An empty target and an option-like target are both refused. The caller's warning is used
    // when one is given; otherwise CannotOpenWarning names the target.
    const Case cases[] = {
        {"opened", true, page, "", ""},
        {"no opener", false, page, "", CannotOpenWarning(page)},
        {"no opener, own warning", false, Manual(), "Cannot open it.", "Cannot open it."},
        {"no target", true, "", "Nothing to open.", "Nothing to open."},
        {"an option is no target", true, "--help", "", CannotOpenWarning("--help")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Removes the arguments of an earlier case, so that the wait below sees only this case's
        // run.
        std::filesystem::remove(Bin.File("xdg-open.args"));
        const std::string opener = c.Opener ? Viewer("xdg-open") : std::string();
        Reporter->ClearMessages();
        // True exactly when nothing is reported.
        EXPECT_EQ(OpenDocumentOrPage(c.Target, c.Warning), c.Reported.empty());
        const auto messages = Reporter->Messages();
        if (c.Reported.empty()) {
            EXPECT_TRUE(messages.empty());
            for (int i = 0; i < 500 && !std::filesystem::exists(opener + ".args"); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EXPECT_EQ(Testing::ReadText(opener + ".args"), c.Target + "\n");
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].MessageKind, HeadlessReporter::Kind::Warning);
            EXPECT_EQ(messages[0].Text, c.Reported);
        }
        if (c.Opener) std::filesystem::remove(opener);
    }
    EXPECT_NE(CannotOpenWarning(page).find(page), std::string::npos);
}

// Each known viewer gets the destination in its own syntax. evince and atril take an option,
// okular takes a '#' fragment on the file path, and acroread takes the /A pair.
TEST_F(ManualOpenerTest, ViewersThatTakeANamedDestinationGetItTheirWay) {
    struct Case {
        const char* Name;
        std::vector<std::string> Middle; // between the viewer and the manual
        std::string ManualSuffix;
    };
    const Case cases[] = {{"evince", {"--named-dest=pw04"}, ""},
                          {"atril", {"--named-dest=pw04"}, ""},
                          {"okular", {}, "#pw04"},
                          {"acroread", {"/A", "nameddest=pw04"}, ""}};
    for (const Case& c : cases) {
        Preferences.PdfViewer = Viewer(c.Name);
        std::vector<std::string> expected{Preferences.PdfViewer};
        expected.insert(expected.end(), c.Middle.begin(), c.Middle.end());
        expected.push_back(Manual() + c.ManualSuffix);
        EXPECT_EQ(PrepareManualCommand("pw04"), expected) << c.Name;
        // A topic that is no plain destination is never passed on.
        EXPECT_EQ(PrepareManualCommand("a b"), (std::vector<std::string>{Preferences.PdfViewer, Manual()})) << c.Name;
    }
}

// A default for application/pdf in mimeapps.list wins over xdg-open, although xdg-open is also in
// PATH. The "../x.desktop" entry is passed over; the Evince entry's Exec names evince, which is
// found in PATH and stored.
TEST_F(ManualOpenerTest, TheDesktopsRegisteredViewerComesBeforeTheSystemOpener) {
    Viewer("xdg-open");
    const std::string evince = Viewer("evince");
    // Both XDG variables are expected to be set by the test environment; the association files are
    // written under them.
    const std::string config = std::getenv("XDG_CONFIG_HOME");
    const std::string applications = std::string(std::getenv("XDG_DATA_HOME")) + "/applications";
    std::filesystem::create_directories(applications);
    Testing::WriteText(config + "/mimeapps.list",
                       "[Added Associations]\napplication/pdf=other.desktop;\n"
                       "[Default Applications]\ntext/plain=gedit.desktop\napplication/pdf=../x.desktop;org.gnome.Evince.desktop;\n");
    Testing::WriteText(applications + "/org.gnome.Evince.desktop",
                       "[Desktop Entry]\nName=Document Viewer\nExec=evince %U\nType=Application\n");
    Preferences.PdfViewer.clear();
    const auto command = PrepareManualCommand("dw01");
    // The files are removed before the assertions, so a failing ASSERT_TRUE does not leave them
    // behind.
    std::filesystem::remove(config + "/mimeapps.list");
    std::filesystem::remove(applications + "/org.gnome.Evince.desktop");
    ASSERT_TRUE(command);
    // The "%U" from Exec is not passed on; evince gets its own named-destination option instead.
    EXPECT_EQ(*command, (std::vector<std::string>{evince, "--named-dest=dw01", Manual()}));
    EXPECT_EQ(Preferences.PdfViewer, evince);
    EXPECT_EQ(Preferences.SaveCount, 1);
}
