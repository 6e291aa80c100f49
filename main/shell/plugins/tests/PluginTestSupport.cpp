/*
 * Helpers for the plug-in host's tests. They copy built test modules into scratch folders, and
 * look at or change modules that are already loaded through dlopen with RTLD_NOLOAD, which never
 * loads anything itself. They also turn a thrown Orvanda exception into text and list a menu's
 * captions. HostTest sets up the reporter, preferences and folder pair before it builds the main
 * window, and TearDown undoes these steps. One handler is shared across the whole process:
 * InstallHandler stores it and gives the module the CallHandler trampoline, which forwards each
 * table to that handler.
 */
#include "main/shell/plugins/tests/PluginTestSupport.h"

#include "main/core/OrvException.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/preferences/Preferences.h"
#include "main/shell/plugins/PluginMenus.h"
#include "main/shell/preferences/TfmPreferences.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>

#include <dlfcn.h>

#include <typeinfo>

namespace PluginTest {

namespace fs = std::filesystem;

namespace {

using Trampoline = void (*)(const SeismogramData*);

// The handler of the module the test installed one in (one at a time).
TableHandler& Handler() {
    // A function-local static outlives every test and lives in this executable. A second
    // InstallHandler therefore replaces the handler for every module that holds the trampoline.
    static TableHandler handler;
    return handler;
}

void CallHandler(const SeismogramData* ATable) {
    // TearDown empties the handler but never tells the module. A module still holding the
    // trampoline then reaches this check and calls nothing.
    if (Handler()) Handler()(*ATable);
}

} // namespace

void PutModule(const fs::path& AFolder, const std::string& AModule, const std::string& AName) {
    fs::create_directories(AFolder);
    // overwrite_existing lets a test put a different build under a name already in the folder. A
    // missing source module throws std::filesystem::filesystem_error.
    fs::copy_file(fs::path(TAVO_TEST_MODULE_DIR) / (AModule + ".so"), AFolder / AName,
                  fs::copy_options::overwrite_existing);
}

bool IsLoaded(const std::string& APath) {
    // When the module is already loaded, RTLD_NOLOAD still raises its reference count, so the
    // dlclose below is needed to leave the count unchanged.
    void* handle = ::dlopen(APath.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return false;
    ::dlclose(handle);
    return true;
}

bool InstallHandler(const std::string& APath, TableHandler AHandler) {
    void* handle = ::dlopen(APath.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return false;
    // A module without the ProbeInstall export makes this return false, and the stored handler is
    // left as it was.
    auto install = reinterpret_cast<void (*)(Trampoline)>(::dlsym(handle, "ProbeInstall"));
    const bool ok = install != nullptr;
    if (ok) {
        Handler() = std::move(AHandler);
        // An empty AHandler passes nullptr, so the module falls back to its own information box.
        install(Handler() ? CallHandler : nullptr);
    }
    ::dlclose(handle);
    return ok;
}

std::string Thrown(const std::function<void()>& AAction) {
    try {
        AAction();
    } catch (const Orvanda::OrvException& e) {
        std::string name = typeid(e).name();
        // The class name without the namespace's mangling ("N7Orvanda14OrvEOutOfRangeE").
        const std::size_t at = name.find("Orv", name.find("Orvanda") + 7);
        if (at != std::string::npos) name = name.substr(at, name.size() - at - 1);
        return name + ": " + e.Message();
    }
    return "(nothing thrown)";
}

std::vector<std::string> MenuTexts(const QMenu* AMenu) {
    std::vector<std::string> texts;
    for (QAction* item : AMenu->actions()) {
        // An unnamed separator gives "-", and a named one gives its object name.
        if (item->isSeparator())
            texts.push_back(item->objectName().isEmpty() ? "-" : item->objectName().toStdString());
        else
            texts.push_back(item->text().toStdString());
    }
    return texts;
}

void Recorder::Info(const std::string& AText) {
    // The base reporter handles the text before OnInfo runs.
    HeadlessReporter::Info(AText);
    if (OnInfo) OnInfo(AText);
}

std::vector<std::string> Recorder::Texts(Kind AKind) const {
    std::vector<std::string> out;
    for (const Message& message : Messages())
        if (message.MessageKind == AKind) out.push_back(message.Text);
    return out;
}

void HostTest::SetUp() {
    // The previous reporter is kept so that TearDown can put it back.
    FPreviousReporter = Tavo::InstallReporter(&Reporter);
    // Resetting here keeps a LoadDlls or other setting from an earlier test out of this one.
    Tavo::DefaultPreferences().Reset();
    Bundled = Dir.Path() / "bundled";
    User = Dir.Path() / "user";
    fs::create_directories(Bundled);
    fs::create_directories(User);
    // The folders are set before TfmMain is built, so the window starts with this test's pair.
    Tavo::ProcessingPlugins().SetFolders(Bundled.string(), User.string());
    Main = std::make_unique<TfmMain>();
}

void HostTest::TearDown() {
    // The host lives for the process: it leaves this test with nothing loaded.
    Tavo::ProcessingPlugins().SetFolders(std::string(), std::string());
    // The reporter is restored last, so messages sent while the modules unload still reach the
    // Recorder.
    Tavo::ProcessingPlugins().Load(false, std::string());
    Main.reset();
    Handler() = nullptr;
    Tavo::InstallReporter(FPreviousReporter);
}

void HostTest::Load(const std::string& ADeleteList) {
    // UpdateActionStates refreshes the enabled state of the newly generated items.
    Tavo::LoadProcessingPlugins(*Main, false, QString::fromStdString(ADeleteList));
    Main->UpdateActionStates();
}

void HostTest::SetLoadDlls(bool AOn) {
    // When the preferences dialog exists, its check box is set instead of the stored preference.
    if (fmPreferences)
        static_cast<QAbstractButton*>(fmPreferences->Control("LoadDlls"))->setChecked(AOn);
    else
        Tavo::DefaultPreferences().SetChecked("LoadDlls", AOn);
}

QAction* HostTest::Item(QMenu* AMenu, const QString& ACaption) const {
    // Only the generated plug-in items are searched, and the first one whose caption matches is
    // returned.
    for (QAction* item : Tavo::PluginItems(AMenu))
        if (item->text() == ACaption) return item;
    return nullptr;
}

void HostTest::Click(QAction* AItem) {
    // ASSERT_NE is a fatal gtest assertion, so a null item returns from Click, and the test then
    // goes on.
    ASSERT_NE(AItem, nullptr);
    AItem->trigger();
}

} // namespace PluginTest
