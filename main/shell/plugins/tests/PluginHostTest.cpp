// The processing plug-in host with real modules: which ones it keeps, where their items go, when
// they are loaded, what a failing plug-in leaves, and removal through the preferences.
#include "main/core/platform/SettingsStore.h"
#include "main/core/testing/TestFiles.h"
#include "main/core/ui/MdiChild.h"
#include "main/shell/log/TfmLog.h"
#include "main/shell/plugins/PluginMenus.h"
#include "main/shell/plugins/tests/PluginTestSupport.h"
#include "main/shell/preferences/TfmPreferences.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <cstdlib>
#include <set>
#include <stdexcept>

namespace {

using namespace PluginTest;
using Kind = Tavo::HeadlessReporter::Kind;
namespace fs = std::filesystem;

// File names in the host's list order, which is the name order of the last Load.
std::vector<std::string> LoadedNames() {
    std::vector<std::string> names;
    for (const Tavo::ProcPlugInfo& info : Tavo::ProcessingPlugins().Plugins()) names.push_back(info.FileName);
    return names;
}

// A seismogram-kind child, for the enabled states.
class SeismogramStandIn : public QWidget, public MdiChild {
public:
    WindowKind Kind() const override { return wkSeismogram; }
};

// Only the bits above the low 8 count: 0x000400FF is taken as 0x00040000, while 0x00040100 and
// anything higher, including 0x80000000 read as unsigned, is refused.
TEST(ProcessingPluginInterface, VersionRule) {
    for (std::uint32_t version : {0x00030101u, 0x00040000u, 0x000400FFu, 0x00000000u})
        EXPECT_TRUE(Tavo::AcceptedInterfaceVersion(version)) << std::hex << version;
    for (std::uint32_t version : {0x00040100u, 0x00050000u, 0xFFFFFFFFu, 0x80000000u})
        EXPECT_FALSE(Tavo::AcceptedInterfaceVersion(version)) << std::hex << version;
}

TEST(ProcessingPluginInterface, TextFieldsStopAtTheirEnd) {
    // The zero at index 5 ends the field, so the two bytes after it are ignored; the bytes before
    // it are valid UTF-8 and kept as they are.
    const char utf8[8] = {'\xC5', '\x81', 'o', 'd', 'z', '\0', 'x', 'y'};
    EXPECT_EQ(Tavo::PluginFieldText(utf8, sizeof utf8), "Łodz");
    // This field has no zero at all, so all four bytes are read, and since they are not valid
    // UTF-8 they are decoded as Windows-1250.
    const char cp1250[4] = {'\xA3', '\xF3', 'd', '\x9F'};
    EXPECT_EQ(Tavo::PluginFieldText(cp1250, sizeof cp1250), "Łódź");
}

using HostLoading = HostTest;

// qpl_c and qpl_d report interface versions above the accepted one, qpl_e lacks an export, qpl_f
// is no library, and other.so does not match the plug-in file pattern at all.
TEST_F(HostLoading, KeepsOnlyCompleteModulesOfASupportedVersion) {
    PutModule(User, "test_v40000", "qpl_a.so");
    PutModule(User, "test_v400ff", "qpl_b.so");
    PutModule(User, "test_v40100", "qpl_c.so");
    PutModule(Bundled, "test_v50000", "qpl_d.so");
    PutModule(User, "test_missing", "qpl_e.so");
    Tavo::Testing::WriteText(UserPath("qpl_f.so"), "not a library\n");
    PutModule(User, "test_kind1", "qpl_g.so");
    PutModule(User, "test_v40000", "other.so");
    Load();
    // The order is by file name, not by the order in which the modules were put.
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"qpl_a.so", "qpl_b.so", "qpl_g.so"}));
    // One Problems line each for qpl_c, qpl_d, qpl_e and qpl_f; other.so is never looked at, so it
    // has none.
    EXPECT_EQ(Tavo::ProcessingPlugins().Problems().size(), 4u);
    const Tavo::ProcPlugInfo& b = Tavo::ProcessingPlugins().Plugins()[1];
    EXPECT_EQ(b.Name, "Plug B");
    EXPECT_EQ(b.Path, UserPath("qpl_b.so"));
    // Index 1 follows from qpl_a being loaded first.
    EXPECT_EQ(b.Index, 1);
    EXPECT_EQ(b.VersionText(), "1.2.3");
    // Refused and unkept modules are released; none was worth a message.
    for (const char* name : {"qpl_a.so", "qpl_c.so", "qpl_e.so"}) EXPECT_FALSE(IsLoaded(UserPath(name))) << name;
    EXPECT_FALSE(IsLoaded(BundledPath("qpl_d.so")));
    EXPECT_TRUE(Reporter.Messages().empty());
}

// qpl_m throws from PluginInformation, and the load goes on to qpl_n, whose text fields are
// written without a terminating zero.
TEST_F(HostLoading, AThrowingInformationSparesTheOthersAndBlocksNeedNoTerminator) {
    PutModule(User, "test_v40000", "qpl_a.so");
    PutModule(User, "test_infothrows", "qpl_m.so");
    PutModule(User, "test_noterm", "qpl_n.so");
    Load();
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"qpl_a.so", "qpl_n.so"}));
    // A single warning, built by LoadModule from the file name and the exception's message.
    ASSERT_EQ(Reporter.Texts(Kind::Warning).size(), 1u);
    EXPECT_EQ(Reporter.Texts(Kind::Warning).front(),
              "The processing plugin qpl_m.so could not describe itself and was not loaded: no information today.");
    // The refused module is closed even though it threw, because its handle goes out of scope on
    // return.
    EXPECT_FALSE(IsLoaded(UserPath("qpl_m.so")));
    // Fields filled to their last byte with Windows-1250 text.
    const Tavo::ProcPlugInfo& n = Tavo::ProcessingPlugins().Plugins()[1];
    std::string name64;
    // Each "ł" is two bytes in UTF-8, so 64 of them show that all 64 bytes of the field were read
    // and decoded one by one.
    for (int i = 0; i < 64; ++i) name64 += "ł";
    EXPECT_EQ(n.Name, name64);
    EXPECT_EQ(n.MenuCaption, name64);
    // 1024 bytes of UTF-8 come from a field of 512 one-byte characters, each decoding to two
    // bytes.
    EXPECT_EQ(n.Description.size(), 512u * 2);
}

// Every start reloads the plug-ins twice; a reload says what it passed over, and says it once.
TEST_F(HostLoading, RefusalsGoToTheLoadingLogOncePerRun) {
    PutModule(User, "test_v40000", "qpl_a.so");
    PutModule(User, "test_v40100", "qpl_c.so");
    PutModule(User, "test_missing", "qpl_e.so");
    Tavo::Testing::WriteText(UserPath("qpl_f.so"), "not a library\n");
    PutModule(User, "test_infothrows", "qpl_m.so");
    // Log windows are looked up anew each time, because a closed one is deleted.
    const auto logs = [this] { return Main->findChildren<TfmLog*>(); };
    const auto shown = [](TfmLog* AWindow) { return AWindow->Log->toPlainText().toStdString(); };
    // The second load finds the same refusals, yet the window count and the single warning stay as
    // they were: the host's FWarned set holds the warning back, and Load does not clear it.
    for (int reload = 0; reload < 2; ++reload) {
        SCOPED_TRACE(reload);
        Load();
        EXPECT_EQ(LoadedNames(), std::vector<std::string>{"qpl_a.so"});
        ASSERT_EQ(logs().size(), 1);
        EXPECT_EQ(Reporter.Texts(Kind::Warning).size(), 1u);
    }
    TfmLog* log = logs().front();
    EXPECT_FALSE(log->isModal());
    EXPECT_TRUE(log->isVisible());
    const std::string text = shown(log);
    const struct {
        const char* File;
        const char* Reason;
    } refusals[] = {{"qpl_c.so", "interface version 0x00040100"},
                    {"qpl_e.so", "does not export PluginPreferences"},
                    {"qpl_f.so", "not a loadable module"},
                    {"qpl_m.so", "could not describe itself: no information today"}};
    for (const auto& r : refusals) {
        // Each refusal must sit on a line that starts with this prefix and the module's full path.
        const std::string line = "WARNING: Processing plug-in " + UserPath(r.File) + ": ";
        const std::size_t at = text.find(line);
        ASSERT_NE(at, std::string::npos) << text;
        // The substring runs from the prefix to the next newline, so the reason must be on that
        // same line and not anywhere later in the log.
        EXPECT_NE(text.substr(at, text.find('\n', at) - at).find(r.Reason), std::string::npos) << text;
    }
    // An accepted module is never named in the log.
    EXPECT_EQ(text.find("qpl_a.so"), std::string::npos) << text;
    // A picture of the window for a person to look at, when asked for.
    if (const char* folder = std::getenv("TAVO_SCREENSHOT_DIR"))
        log->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/plugin-refusals.png"));

    // A module refused for the first time is told in a window of its own.
    PutModule(Bundled, "test_v50000", "qpl_d.so");
    // qpl_d is a refusal not yet seen in this run, so this load opens a second window that holds
    // only its line.
    Load();
    ASSERT_EQ(logs().size(), 2);
    // findChildren promises no order, so the new window is whichever one is not the first.
    TfmLog* second = logs().back() == log ? logs().front() : logs().back();
    EXPECT_EQ(shown(second), "WARNING: Processing plug-in " + BundledPath("qpl_d.so") +
                                 ": its interface version 0x00050000 is newer than this program takes");
    second->close();
    // Closing leaves the window to deferred deletion; sending those events deletes it, so the
    // count drops back to 1.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(logs().size(), 1);
}

// The bundled qpl_a.so answers "Plug A" and the user's copy "Plug B", so the record's Name shows
// which copy was loaded.
TEST_F(HostLoading, TheUsersCopyWinsAndRemovalTakesWholeNamesOnly) {
    PutModule(Bundled, "test_v40000", "qpl_a.so");
    PutModule(User, "test_v400ff", "qpl_a.so");
    // A name that contains another module's whole name, to check that removal matches whole names
    // only.
    PutModule(User, "test_v40000", "qpl_xqpl_a.so");
    PutModule(Bundled, "test_kind1", "qpl_k.so");
    Load();
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"qpl_a.so", "qpl_k.so", "qpl_xqpl_a.so"}));
    EXPECT_EQ(Tavo::ProcessingPlugins().Plugins()[0].Name, "Plug B");

    // Only qpl_xqpl_a.so is deleted; qpl_a.so, contained in it, is kept, and no warning is shown.
    Load("qpl_xqpl_a.so|");
    EXPECT_FALSE(fs::exists(UserPath("qpl_xqpl_a.so")));
    EXPECT_TRUE(fs::exists(UserPath("qpl_a.so")));
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"qpl_a.so", "qpl_k.so"}));
    EXPECT_TRUE(Reporter.Texts(Kind::Warning).empty());

    // Removing the user's copy brings the program's own back; the program's cannot be removed.
    Load("qpl_a.so|qpl_k.so|");
    EXPECT_FALSE(fs::exists(UserPath("qpl_a.so")));
    EXPECT_TRUE(fs::exists(BundledPath("qpl_a.so")));
    EXPECT_TRUE(fs::exists(BundledPath("qpl_k.so")));
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"qpl_a.so", "qpl_k.so"}));
    EXPECT_EQ(Tavo::ProcessingPlugins().Plugins()[0].Name, "Plug A");
    EXPECT_EQ(Reporter.Texts(Kind::Warning),
              (std::vector<std::string>{"The processing plugin qpl_a.so is part of the program and cannot be removed.",
                                        "The processing plugin qpl_k.so is part of the program and cannot be removed."}));
}

using HostMenus = HostTest;

// Loaded in name order, qpl_a is index 0, qpl_b 1, qpl_g 2 and qpl_p 3; the tags checked below
// carry these indexes in their low 8 bits.
TEST_F(HostMenus, ItemsStandAboveTheirAnchorsInLoadingOrder) {
    PutModule(User, "test_v400ff", "qpl_b.so");
    PutModule(User, "test_v40000", "qpl_a.so");
    PutModule(User, "test_kind1", "qpl_g.so");
    PutModule(User, "test_kind3", "qpl_p.so");
    Load();
    const std::vector<std::string> file = MenuTexts(Main->FileMenu);
    const auto anchor = std::find(file.begin(), file.end(), "PluginMenuPlaceFile");
    ASSERT_NE(anchor, file.end());
    // The two File items sit just before the placeholder anchor, in loading order.
    EXPECT_EQ(std::vector<std::string>(anchor - 2, anchor), (std::vector<std::string>{"Plug A...", "Plug B..."}));
    EXPECT_EQ(Tavo::PluginItems(Main->SeismogramsMenu).size(), 1u);
    EXPECT_EQ(MenuTexts(Main->PluginsMenu),
              (std::vector<std::string>{"Properties: Plug B...", "Properties: Probe...", "PluginMenuPlacePreferences"}));
    const std::vector<std::string> help = MenuTexts(Main->HelpMenu);
    const auto info = std::find(help.begin(), help.end(), "PluginMenuPlaceInfo");
    ASSERT_NE(info, help.end());
    EXPECT_EQ(std::vector<std::string>(info - 2, info), (std::vector<std::string>{"Information: Plug B", "Information: Probe"}));
    // The listed-only plug-in has no item anywhere.
    for (QMenu* menu : {Main->FileMenu, Main->SeismogramsMenu, Main->PluginsMenu, Main->HelpMenu})
        for (QAction* item : Tavo::PluginItems(menu)) EXPECT_FALSE(item->text().contains("Listed only"));
    EXPECT_TRUE(Main->PluginsMenu->menuAction()->isVisible());
    // 0xE0000001 is PluginItemBit, NoWindowNeededBit and ExecuteBit with index 1, qpl_b.
    EXPECT_EQ(Tavo::PluginItemTag(Item(Main->FileMenu, "Plug B...")), 0xE0000001u);
    // 0xA0000003 lacks NoWindowNeededBit, so this command needs a seismogram window; index 3 is
    // qpl_p.
    EXPECT_EQ(Tavo::PluginItemTag(Item(Main->SeismogramsMenu, "Probe...")), 0xA0000003u);
    // 0x90000003 is PluginItemBit and PropertiesBit for qpl_p, so it runs PluginPreferences in
    // mode 1.
    EXPECT_EQ(Tavo::PluginItemTag(Item(Main->PluginsMenu, "Properties: Probe...")), 0x90000003u);
    // 0x88000001 is PluginItemBit and InformationBit for qpl_b, so it runs PluginPreferences in
    // mode 2.
    EXPECT_EQ(Tavo::PluginItemTag(Item(Main->HelpMenu, "Information: Plug B")), 0x88000001u);

    // A reload replaces the items instead of adding to them.
    Load();
    EXPECT_EQ(Tavo::PluginItems(Main->FileMenu).size(), 2u);
    EXPECT_EQ(Tavo::PluginItems(Main->PluginsMenu).size(), 2u);

    // The records of each module in the settings.
    Tavo::SettingsStore& store = Tavo::Settings();
    // The "Plugins" section lists each module's file name, and a subsection named after the file
    // holds its version numbers as text.
    EXPECT_EQ(store.ReadString("Plugins", "qpl_g.so", ""), "qpl_g.so");
    EXPECT_EQ(store.ReadString("Plugins\\qpl_g.so", "MajorVersion", ""), "1");
    EXPECT_EQ(store.ReadString("Plugins\\qpl_g.so", "Release", ""), "3");
}

TEST_F(HostMenus, SeismogramCommandsWaitForASeismogramWindowAndNoPropertiesHideThePluginsMenu) {
    PutModule(User, "test_v40000", "qpl_a.so");
    PutModule(User, "test_kind3", "qpl_p.so");
    Load();
    QAction* file = Item(Main->FileMenu, "Plug A...");
    QAction* seismogram = Item(Main->SeismogramsMenu, "Probe...");
    ASSERT_TRUE(file && seismogram);
    EXPECT_TRUE(file->isEnabled());
    // The Seismograms command starts disabled and then follows the kind of the active child
    // window.
    EXPECT_FALSE(seismogram->isEnabled());
    // Properties items need no window.
    EXPECT_TRUE(Item(Main->PluginsMenu, "Properties: Probe...")->isEnabled());
    Main->SetActiveWindowKind(wkSeismogram);
    EXPECT_TRUE(seismogram->isEnabled());
    Main->SetActiveWindowKind(wkNetwork);
    EXPECT_FALSE(seismogram->isEnabled());
    EXPECT_TRUE(file->isEnabled());

    // With qpl_p gone, no plug-in has a properties item, so the Plugins menu is hidden and the
    // Seismograms menu has no plug-in item.
    fs::remove(UserPath("qpl_p.so"));
    Load();
    EXPECT_FALSE(Main->PluginsMenu->menuAction()->isVisible());
    EXPECT_TRUE(Tavo::PluginItems(Main->SeismogramsMenu).isEmpty());
}

using HostCalls = HostTest;

TEST_F(HostCalls, AnUnkeptModuleIsLoadedForEachClickOnly) {
    PutModule(User, "test_v40000", "qpl_a.so");
    PutModule(User, "test_kind3", "qpl_p.so");
    // With LoadDlls off, only qpl_p, a Seismograms-menu plug-in, stays loaded after Load.
    SetLoadDlls(false);
    Load();
    EXPECT_FALSE(IsLoaded(UserPath("qpl_a.so")));
    EXPECT_TRUE(IsLoaded(UserPath("qpl_p.so")));
    std::vector<bool> loadedDuringCall;
    // Runs from inside the plug-in's call and records whether qpl_a is mapped at that moment.
    Reporter.OnInfo = [&](const std::string&) { loadedDuringCall.push_back(IsLoaded(UserPath("qpl_a.so"))); };
    Click(Item(Main->FileMenu, "Plug A..."));
    Click(Item(Main->FileMenu, "Plug A..."));
    // qpl_a is mapped during each click and closed after each one.
    EXPECT_EQ(loadedDuringCall, (std::vector<bool>{true, true}));
    EXPECT_EQ(Reporter.Texts(Kind::Info), (std::vector<std::string>{"PluginExecute Plug A", "PluginExecute Plug A"}));
    EXPECT_FALSE(IsLoaded(UserPath("qpl_a.so")));

    // Kept when the preferences ask for it, until the plug-ins are freed.
    SetLoadDlls(true);
    Load();
    EXPECT_TRUE(IsLoaded(UserPath("qpl_a.so")));
    Click(Item(Main->PluginsMenu, "Properties: Probe..."));
    Click(Item(Main->HelpMenu, "Information: Probe"));
    EXPECT_EQ(Reporter.Texts(Kind::Info).back(), "PluginPreferences Probe 2");
    // Entries 0 and 1 are the two PluginExecute calls, so entry 2 is the properties call in mode 1
    // and the last is the information call in mode 2.
    EXPECT_EQ(Reporter.Texts(Kind::Info)[2], "PluginPreferences Probe 1");
    Tavo::FreeProcessingPlugins(*Main);
    EXPECT_FALSE(IsLoaded(UserPath("qpl_a.so")));
    EXPECT_FALSE(IsLoaded(UserPath("qpl_p.so")));
}

TEST_F(HostCalls, WhatAPluginThrowsEndsInAWarningAndTheCommandRunsAgain) {
    PutModule(User, "test_throws", "qpl_t.so");
    PutModule(User, "test_kind3", "qpl_p.so");
    Load();
    const std::string thrower =
        "An error has occured while executing processing plugin  {Thrower}. Plugin returned the following message: "
        "Nothing to process.";
    // Two clicks give two identical warnings: a throw leaves the command usable and the unkept
    // module closed.
    Click(Item(Main->FileMenu, "Thrower..."));
    Click(Item(Main->FileMenu, "Thrower..."));
    EXPECT_EQ(Reporter.Texts(Kind::Warning), (std::vector<std::string>{thrower, thrower}));
    EXPECT_FALSE(IsLoaded(UserPath("qpl_t.so")));

    // Every other kind of exception, thrown through the plug-in.
    struct Case {
        std::function<void()> Throw;
        std::string Warning;
    } cases[] = {
        {[] { throw std::runtime_error("standard"); },
         "An error has occured while executing processing plugin  {Probe}. Plugin returned the following message: "
         "standard."},
        {[] { throw "plain text"; },
         "An error has occured while executing processing plugin  {Probe}. Plugin returned the following message: "
         "plain text."},
        {[] { throw 42; }, "An undefined error has occured while executing processing plugin {Probe}."},
    };
    for (const Case& c : cases) {
        Reporter.ClearMessages();
        // The installed handler throws from inside qpl_p's call, so the exception passes through
        // the plug-in before the host catches it.
        ASSERT_TRUE(InstallHandler(UserPath("qpl_p.so"), [&](const SeismogramData&) { c.Throw(); }));
        // Run answers false because the call did not return.
        EXPECT_FALSE(Tavo::ProcessingPlugins().Run(Tavo::PluginItemTag(Item(Main->SeismogramsMenu, "Probe..."))));
        // A standard exception and a thrown C string give their message; an int has no text and
        // gets the undefined-error warning.
        EXPECT_EQ(Reporter.Texts(Kind::Warning), std::vector<std::string>{c.Warning});
    }
    // A Tag that is no plug-in item's.
    Reporter.ClearMessages();
    // Tag 1 lacks PluginItemBit, so Run throws its own error; the braces are empty because no
    // record was looked up.
    EXPECT_FALSE(Tavo::ProcessingPlugins().Run(0x00000001u));
    EXPECT_EQ(Reporter.Texts(Kind::Warning),
              std::vector<std::string>{"An error has occured while executing processing plugin  {}. Plugin returned "
                                       "the following message: Błąd pobierania uchwytu wtyczki przetwarzania."});
    // An index without a plug-in does nothing.
    Reporter.ClearMessages();
    // Index 9 is past the loaded plug-ins, so Run gives false and no message even though the
    // execute bits are set.
    EXPECT_FALSE(Tavo::ProcessingPlugins().Run(0xE0000009u));
    EXPECT_TRUE(Reporter.Messages().empty());
}

using HostPreferences = HostTest;

TEST_F(HostPreferences, ListsDetailsAndRemovesSelectedPlugins) {
    auto* preferences = new TfmPreferences(Main.get());
    preferences->OnProcessingPluginsListClick = [preferences] { Tavo::ProcessingPluginsListClick(*preferences); };
    preferences->OnRemoveProcessingPlugins = [this, preferences] {
        Tavo::RemoveProcessingPluginsButtonClick(*Main, *preferences);
    };
    PutModule(User, "test_v40000", "qpl_a.so");
    PutModule(User, "test_kind1", "qpl_g.so");
    PutModule(User, "test_v400ff", "qpl_b.so");
    Load();
    auto* list = preferences->findChild<QTreeWidget*>(QStringLiteral("ProcessingPluginsList"));
    ASSERT_NE(list, nullptr);
    // Rows follow loading order: qpl_a, qpl_b, qpl_g.
    ASSERT_EQ(list->topLevelItemCount(), 3);
    // The columns are name, author, version text and menu caption.
    EXPECT_EQ(list->topLevelItem(2)->text(0), QStringLiteral("Listed only"));
    EXPECT_EQ(list->topLevelItem(2)->text(1), QStringLiteral("Test author"));
    EXPECT_EQ(list->topLevelItem(2)->text(2), QStringLiteral("1.2.3"));
    EXPECT_EQ(list->topLevelItem(2)->text(3), QStringLiteral("Listed only..."));

    auto label = [&](const char* AName) { return preferences->findChild<QLabel*>(QLatin1String(AName))->text(); };
    list->topLevelItem(1)->setSelected(true);
    EXPECT_EQ(label("PName"), QStringLiteral("Plug B"));
    EXPECT_EQ(label("PVersion"), QStringLiteral("1.2.3"));
    EXPECT_EQ(label("PMenuName"), QStringLiteral("Plug B..."));
    // qpl_g is added to the selection; with two rows selected, the details are left blank.
    list->topLevelItem(2)->setSelected(true);
    EXPECT_EQ(label("PName"), QString());

    // Remove: the selected modules' files go in the reload that follows.
    auto* remove = preferences->findChild<QPushButton*>(QStringLiteral("RemoveProcessingPluginsButton"));
    ASSERT_TRUE(remove->isEnabled());
    // Both selected rows are removed: their user files are deleted during the reload the button
    // starts.
    remove->click();
    EXPECT_FALSE(fs::exists(UserPath("qpl_b.so")));
    EXPECT_FALSE(fs::exists(UserPath("qpl_g.so")));
    EXPECT_TRUE(fs::exists(UserPath("qpl_a.so")));
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"qpl_a.so"});
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(Tavo::PluginItems(Main->FileMenu).size(), 1u);
    // The settings record of a removed module goes too.
    EXPECT_FALSE(Tavo::Settings().ValueExists("Plugins", "qpl_b.so"));
}

// Names with "|" and "\" in every position, and bytes that are not UTF-8, must all come back
// unchanged from the list.
TEST(ProcessingPluginDeleteList, EveryFileNameComesBackWholeAndAlone) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"qpl_a.so"},
        {"qpl_x|qpl_good.so", "qpl_good.so"},
        {"|", "||", "qpl_|.so|", "|qpl_b.so"},
        {"a|", "|b", "a", "\\", "a\\|b", "\\|"},
        {"qpl_\xFF\xFE.so", "qpl_\xC5\x81.so"}};
    for (const std::vector<std::string>& names : cases) {
        // Comparing sets checks that no name is split, merged or lost.
        const std::set<std::string> back = Tavo::SplitDeleteList(Tavo::JoinDeleteList(names));
        EXPECT_EQ(back, std::set<std::string>(names.begin(), names.end())) << Tavo::JoinDeleteList(names);
    }
    // The lists of earlier builds (no "|" inside a name) read as they always did.
    EXPECT_EQ(Tavo::SplitDeleteList("qpl_a.so|qpl_k.so|"), (std::set<std::string>{"qpl_a.so", "qpl_k.so"}));
}

TEST_F(HostPreferences, RemovingAPluginWhoseNameHoldsTheSeparatorRemovesNoOther) {
    auto* preferences = new TfmPreferences(Main.get());
    preferences->OnRemoveProcessingPlugins = [this, preferences] {
        Tavo::RemoveProcessingPluginsButtonClick(*Main, *preferences);
    };
    // A file name that holds the separator and another module's whole name.
    const std::string cheat = "qpl_x|qpl_good.so";
    const std::string bytes = "qpl_\xFF|.so";
    PutModule(User, "test_v40000", "qpl_good.so");
    PutModule(User, "test_v400ff", cheat);
    PutModule(User, "test_v40000", bytes);
    Load();
    // Sorted bytewise: "g" comes before "x", and the byte 0xFF after both.
    ASSERT_EQ(LoadedNames(), (std::vector<std::string>{"qpl_good.so", cheat, bytes}));
    auto* list = preferences->findChild<QTreeWidget*>(QStringLiteral("ProcessingPluginsList"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->topLevelItemCount(), 3);
    auto* remove = preferences->findChild<QPushButton*>(QStringLiteral("RemoveProcessingPluginsButton"));
    ASSERT_NE(remove, nullptr);

    // Row 1 is the name with the separator; removing it must leave qpl_good.so alone.
    list->topLevelItem(1)->setSelected(true);
    remove->click();
    EXPECT_FALSE(fs::exists(UserPath(cheat)));
    EXPECT_TRUE(fs::exists(UserPath("qpl_good.so")));
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"qpl_good.so", bytes}));

    ASSERT_EQ(list->topLevelItemCount(), 2);
    // After the reload, row 1 is the name with the byte that is not UTF-8.
    list->topLevelItem(1)->setSelected(true);
    remove->click();
    EXPECT_FALSE(fs::exists(UserPath(bytes)));
    EXPECT_TRUE(fs::exists(UserPath("qpl_good.so")));
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"qpl_good.so"});
}

TEST_F(HostPreferences, TheStationFileOfTheConversionPluginSurvivesAReload) {
    // A key of the plug-in's own, in a section without the ".so" of the host's records.
    Tavo::Settings().WriteString("Plugins\\qpl_aramis", "NetFile", "/data/siec.net");
    fs::copy_file(std::string(TAVO_BIN_DIR) + "/plugins/qpl_aramis.so", BundledPath("qpl_aramis.so"));
    // Two reloads must not wipe that key.
    Main->ReloadPlugins(false, QString());
    Main->ReloadPlugins(false, QString());
    EXPECT_EQ(Tavo::Settings().ReadString("Plugins\\qpl_aramis", "NetFile", ""), "/data/siec.net");
    // The host writes its record of the module's versions under the full file name.
    EXPECT_EQ(Tavo::Settings().ReadString("Plugins\\qpl_aramis.so", "MinorVersion", ""), "9");

    // Its command opens its window (closed here as the user would), through the host.
    QAction* item = Item(Main->FileMenu, QStringLiteral("Konwerter ARAMIS>QSF..."));
    ASSERT_NE(item, nullptr);
    // Made disabled; the File menu enables it as it opens.
    EXPECT_FALSE(item->isEnabled());
    // Emitting aboutToShow does what opening the File menu does.
    emit Main->FileMenu->aboutToShow();
    EXPECT_TRUE(item->isEnabled());
    QString shown;
    // The zero timer fires inside the modal loop that the click opens, records the dialog's title
    // and closes it, so Click returns.
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shown = modal->windowTitle();
            modal->close();
        }
    });
    Click(item);
    EXPECT_EQ(shown, QStringLiteral("Konwerter sygnałów ARAMIS <-> QSF"));
    // No warning, so the call returned normally.
    EXPECT_TRUE(Reporter.Texts(Kind::Warning).empty());
}

} // namespace
