// The program's reader host with real modules: which modules become readers, the preferences' list
// and the settings records, which reader opens a file, and what a failing reader leaves.
#include "main/shell/readers/SignalPlugins.h"

#include "main/core/messages/HeadlessReporter.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/platform/TempFolder.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/testing/TestFiles.h"
#include "main/shell/TfmMain.h"
#include "main/shell/preferences/TfmPreferences.h"

#include <QLabel>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <algorithm>
#include <filesystem>
#include <regex>

namespace {

namespace fs = std::filesystem;
using Tavo::Testing::ScratchDir;

// RTLD_NOLOAD makes dlopen return a handle only for a library that is already loaded, and never
// loads it. That handle adds a reference, so it is closed again at once.
bool IsLoaded(const std::string& APath) {
    void* handle = ::dlopen(APath.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return false;
    ::dlclose(handle);
    return true;
}

// Each test gets its own scratch folders for bundled and user modules, a fresh TfmMain with its
// preferences window, and a headless reporter that collects warnings.
class SignalPluginsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Warnings go to Reporter instead of message boxes. The previous reporter is restored in
        // TearDown.
        FPrevious = Tavo::InstallReporter(&Reporter);
        Folder = Dir.Path() / "plugins";
        // Only the bundled folder is created here; the user folder exists only once Put copies a
        // module into it.
        fs::create_directories(Folder);
        UserFolder = Dir.Path() / "user-plugins";
        // The host's folder strings are shared by the whole process, so they are saved here and
        // restored in TearDown.
        SavedFolder = Tavo::SignalPluginFolder();
        SavedUserFolder = Tavo::SignalPluginUserFolder();
        Tavo::SignalPluginFolder() = Folder.string();
        Tavo::SignalPluginUserFolder() = UserFolder.string();
        // Clears the records left by earlier tests, so ValueNames lists only this load's modules.
        Tavo::Settings().EraseKey("Plugins");
        Main = std::make_unique<TfmMain>();
        // Its parent is Main, so Main.reset() in TearDown destroys it too.
        Preferences = new TfmPreferences(Main.get());
    }
    void TearDown() override {
        // Releases the readers before Main goes, so no test module stays loaded into the next
        // test.
        Tavo::SignalPluginHost().Unload();
        Tavo::SignalPluginFolder() = SavedFolder;
        Tavo::SignalPluginUserFolder() = SavedUserFolder;
        Main.reset();
        Tavo::InstallReporter(FPrevious);
    }
    // The test reader AModule ("reader_family") copied in as AName ("first2sig1.so").
    std::string Put(const std::string& AModule, const std::string& AName, const fs::path& AFolder = {}) {
        // An empty AFolder means the bundled folder. Parent folders are created, so a module can
        // be the first thing in the user folder.
        const fs::path target = (AFolder.empty() ? Folder : AFolder) / AName;
        fs::create_directories(target.parent_path());
        // copy_file fails if the target exists, so each name can be put only once per folder.
        fs::copy_file(fs::path(TAVO_TEST_READER_DIR) / (AModule + ".so"), target);
        return target.string();
    }
    std::string PutReal(const std::string& AName) {
        const fs::path target = Folder / AName;
        fs::copy_file(fs::path(TAVO_BIN_DIR) / "plugins" / AName, target);
        return target.string();
    }
    // Each row becomes "caption|masks|version|description", so one string comparison checks all
    // four columns.
    std::vector<std::string> ListCaptions() const {
        std::vector<std::string> rows;
        auto* list = Preferences->findChild<QTreeWidget*>(QStringLiteral("SignalPlugins"));
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = list->topLevelItem(i);
            rows.push_back((row->text(0) + "|" + row->text(1) + "|" + row->text(2) + "|" + row->text(3)).toStdString());
        }
        return rows;
    }
    std::vector<std::string> Warnings() const {
        std::vector<std::string> texts;
        for (const auto& message : Reporter.Messages()) texts.push_back(message.Text);
        return texts;
    }

    ScratchDir Dir;
    fs::path Folder;
    fs::path UserFolder;
    std::string SavedFolder;
    std::string SavedUserFolder;
    std::unique_ptr<TfmMain> Main;
    TfmPreferences* Preferences = nullptr;
    Tavo::HeadlessReporter Reporter;
    Tavo::Reporter* FPrevious = nullptr;
};

TEST_F(SignalPluginsTest, ListAndRecordsHoldTheCompleteReadersInNameOrder) {
    // The file names are given out of order to show that the list follows file names: a2sig1 comes
    // before b2sig1.
    Put("reader_second", "b2sig1.so");
    Put("reader_family", "a2sig1.so");
    // A module without GetPlugIn: it registers, yet never becomes a reader.
    const std::string half = Put("reader_noget", "c2sig1.so");
    Put("reader_family", "d2sig12.so"); // does not match the pattern
    // A file with a reader's name that cannot be loaded as a library must be passed over without a
    // warning.
    Tavo::Testing::WriteText((Folder / "e2sig1.so").string(), "not a library");
    Tavo::LoadSignalPlugins(*Main, false);

    EXPECT_EQ(ListCaptions(), (std::vector<std::string>{"Family|*.tst|2.7.11|Test reader Family",
                                                        "Second|*.tst;*.two|2.7.11|Test reader Second"}));
    Tavo::SettingsStore& store = Tavo::Settings();
    // Only the two complete readers get records, under their file names, in name order.
    EXPECT_EQ(store.ValueNames("Plugins"), (std::vector<std::string>{"a2sig1.so", "b2sig1.so"}));
    EXPECT_EQ(store.ReadString("Plugins", "b2sig1.so", ""), "b2sig1.so");
    // The versions are kept under a subkey per file: "Plugins\\a2sig1.so".
    EXPECT_EQ(store.ReadInteger("Plugins\\a2sig1.so", "MinorVersion", 0), 7);
    EXPECT_EQ(store.ReadInteger("Plugins\\a2sig1.so", "Release", 0), 11);
    EXPECT_FALSE(store.KeyExists("Plugins\\c2sig1.so"));
    EXPECT_FALSE(IsLoaded(half)) << "a module without GetPlugIn is released again";
    EXPECT_TRUE(Reporter.Messages().empty()) << "modules that are no readers are passed over silently";

    // The details of a selected row; nothing without a selection.
    auto* list = Preferences->findChild<QTreeWidget*>(QStringLiteral("SignalPlugins"));
    // The lambda looks the label up on each call, so it shows the text after each click.
    auto label = [&](const char* AName) { return Preferences->findChild<QLabel*>(AName)->text().toStdString(); };
    // Row 1 is b2sig1.so, the reader named "Second".
    list->topLevelItem(1)->setSelected(true);
    Tavo::SignalPluginsClick(*Preferences);
    EXPECT_EQ(label("PluginName"), "Second");
    EXPECT_EQ(label("PluginVersion"), "2.7.11");
    EXPECT_EQ(label("PluginFormats"), "*.tst;*.two");
    list->clearSelection();
    // With no selection every label is cleared, the version included.
    Tavo::SignalPluginsClick(*Preferences);
    EXPECT_EQ(label("PluginName"), "");
    EXPECT_EQ(label("PluginVersion"), "");
}

// Installed updates of readers go to the user's plug-in folder: its modules load beside the
// program's, and its copy of a name replaces the bundled one.
TEST_F(SignalPluginsTest, TheUsersPluginFolderAddsReadersAndItsCopyWins) {
    // The bundled folder holds Family twice, as a2 and b2. The user folder replaces b2 with Second
    // and adds c2.
    Put("reader_family", "a2sig1.so");
    const std::string bundledB = Put("reader_family", "b2sig1.so");
    const std::string userB = Put("reader_second", "b2sig1.so", UserFolder);
    Put("reader_spaced", "c2sig1.so", UserFolder);
    Tavo::LoadSignalPlugins(*Main, false);

    EXPECT_EQ(ListCaptions(), (std::vector<std::string>{"Family|*.tst|2.7.11|Test reader Family",
                                                        "Second|*.tst;*.two|2.7.11|Test reader Second",
                                                        "Spaced|*.mbx ;*.mby; *.mbz|2.7.11|Test reader Spaced"}));
    EXPECT_EQ(Tavo::Settings().ValueNames("Plugins"), (std::vector<std::string>{"a2sig1.so", "b2sig1.so", "c2sig1.so"}));
    // The user's b2sig1.so is the one loaded; the bundled copy of that name never gets loaded.
    EXPECT_TRUE(IsLoaded(userB));
    EXPECT_FALSE(IsLoaded(bundledB));
    // FindReader picks the reader by the file's extension: ".mbz" matches the trimmed "*.mbz" of
    // Spaced.
    const Tavo::ReaderHost::Reader* reader = Tavo::SignalPluginHost().FindReader("x.mbz");
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->FileName, "c2sig1.so");

    // Without a user folder the program's readers still load.
    fs::remove_all(UserFolder);
    Tavo::LoadSignalPlugins(*Main, false);
    EXPECT_EQ(ListCaptions(), (std::vector<std::string>{"Family|*.tst|2.7.11|Test reader Family",
                                                        "Family|*.tst|2.7.11|Test reader Family"}));
    EXPECT_TRUE(Reporter.Messages().empty());
}

// Five readers, each failing in its own way, are used to check which one opens a file and what the
// log and the warning then hold.
TEST_F(SignalPluginsTest, TheFirstMatchingReaderOpensAndReportsItsFailure) {
    Put("reader_family", "a2sig1.so");
    Put("reader_second", "b2sig1.so");
    Put("reader_spaced", "c2sig1.so");
    Put("reader_int", "d2sig1.so");
    Put("reader_std", "e2sig1.so");
    Tavo::LoadSignalPlugins(*Main, false);
    const std::string dir = Dir.Path().string();
    // Family fails by throwing OrvEIOError, and the warning quotes that exception's message.
    const std::string family = "Error while loading signal file " + dir +
                               "/x.tst. The following message has been returned by plugin: "
                               "\"Family::Read(): Unexpected end of file.\".";
    const struct {
        const char* File;
        const char* Reader; // whose lines the log holds; null: no reader took the file
        std::string Warning;
    } cases[] = {
        {"x.tst", "Family", family},  // two readers claim it: the first by name, the other never tried
        {"X.TST", "Family", "Error while loading signal file " + dir +
                                "/X.TST. The following message has been returned by plugin: "
                                "\"Family::Read(): Unexpected end of file.\"."},
        {"x.two", "Second", ""},
        {"x.mbz", "Spaced", ""},      // "; *.mbz": the remainder is trimmed
        {"x.mbx", nullptr, ""},       // "*.mbx ;": the blank stays with the mask, which never matches
        {"x.int", "Int", "Error occurred while loading signal file " + dir + "/x.int"},
        {"x.std", "Std", "Error occurred while loading signal file " + dir + "/x.std: Std ran out of memory"},
        {"x.t?t", nullptr, ""},
        {"noext", nullptr, ""},
    };
    // The sample file: 16 lower-case hexadecimal digits in the private temporary folder, no extension.
    const std::string samplePrefix = "Sample file " + Tavo::PrivateTempFolder() + "/";
    // The reader writes the host's sample file name into the log. Only its shape is checked: 16
    // hexadecimal digits in the private temporary folder.
    const std::regex sampleName("[0-9a-f]{16}");
    for (const auto& c : cases) {
        // Warnings from the previous case are cleared, so each case expects either none or exactly
        // one.
        Reporter.ClearMessages();
        Tavo::LogList log;
        const std::string file = dir + "/" + c.File;
        // Every test reader throws, so each open returns null.
        EXPECT_FALSE(Tavo::OpenWithSignalPlugin(file, &log, "")) << c.File;
        if (!c.Reader) {
            // Files no reader takes leave the log empty and raise no warning.
            EXPECT_TRUE(log.empty()) << c.File;
            EXPECT_TRUE(Reporter.Messages().empty()) << c.File;
            continue;
        }
        // The reader's three lines: who reads, the sample file, and its error line.
        ASSERT_EQ(log.size(), 3u) << c.File;
        EXPECT_EQ(log[0], std::string("Reader ") + c.Reader + " reads " + file);
        EXPECT_EQ(log[1].rfind(samplePrefix, 0), 0u) << log[1];
        // std::min keeps substr in range if the line is shorter than the prefix, so a wrong line
        // fails the regex instead of throwing.
        EXPECT_TRUE(std::regex_match(log[1].substr(std::min(log[1].size(), samplePrefix.size())), sampleName))
            << log[1];
        ASSERT_EQ(Reporter.Messages().size(), 1u) << c.File;
        // An empty Warning only checks that one warning came, not its text.
        if (!c.Warning.empty()) {
            EXPECT_EQ(Reporter.Messages()[0].Text, c.Warning) << c.File;
        }
    }
}

} // namespace
