/*
 * Loads processing plug-in modules with dlopen from two folders, keeps a decoded record for each
 * accepted one, and calls their exported functions for menu tags. Load gathers the matching file
 * names of both folders in name order, letting the user's copy win a clash. It applies the
 * deletion list and passes each path to LoadModule, which checks the exports, the interface
 * version and the information block. ModuleHandle scopes every dlopen, so a refused or unkept
 * module is closed on any return path; only a record's Module outlives it, until Free. Run turns a
 * tag into a record and opens the module again when it was not kept.
 */
#include "main/shell/plugins/ProcessingPluginHost.h"

#include "main/core/OrvException.h"
#include "main/core/messages/MessageBoxes.h"
#include "main/core/platform/Folders.h"
#include "main/core/platform/TextCodec.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/ui/Guarded.h"
#include "main/shell/plugins/PluginServices.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include <dlfcn.h>
#include <fnmatch.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <map>
#include <set>

namespace Tavo {

namespace fs = std::filesystem;

namespace {

// How long each module's name stays in the busy box during a shown load; with 256 modules that
// adds up to about 26 seconds.
constexpr unsigned long ProgressPauseMs = 100;

// A module loaded for one use: released when it goes unless kept.
class ModuleHandle {
public:
    ModuleHandle() = default;
    // Closing in the destructor releases a refused module on every early return of LoadModule, and
    // an unkept one at the end of Run.
    ~ModuleHandle() { Reset(); }
    ModuleHandle(const ModuleHandle&) = delete;
    ModuleHandle& operator=(const ModuleHandle&) = delete;
    void Open(const std::string& APath) {
        // Opening again first closes the module already held, so one handle never leaks an earlier
        // module.
        Reset();
        // RTLD_NOW resolves every symbol the module needs right here, so an unresolved reference
        // refuses it at load rather than in the middle of a call; RTLD_LOCAL keeps its symbols out
        // of the lookups of modules loaded later.
        FHandle = ::dlopen(APath.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    void* Get() const { return FHandle; }
    // The caller keeps the module from now on.
    void* Release() {
        void* handle = FHandle;
        FHandle = nullptr;
        return handle;
    }
    void Reset() {
        if (FHandle) ::dlclose(FHandle);
        FHandle = nullptr;
    }

private:
    void* FHandle = nullptr;
};

template <typename F>
F Export(void* AModule, const char* AName) {
    // Null when the module has no symbol of that name; every caller checks before calling.
    return reinterpret_cast<F>(::dlsym(AModule, AName));
}

std::string DlError() {
    // dlerror reports the last dl failure and clears it, so it must be read once, right after the
    // failing dlopen; null means no failure was recorded.
    const char* why = ::dlerror();
    return why ? why : "unknown error";
}

// The module names of a folder that match the pattern (none for a missing folder).
std::vector<std::string> ModuleNames(const std::string& AFolder) {
    std::vector<std::string> names;
    if (AFolder.empty()) return names;
    std::error_code ec;
    // The error_code overload makes a missing or unreadable folder yield no entries instead of
    // throwing; entries come in no set order, which Load sorts.
    for (const fs::directory_entry& entry : fs::directory_iterator(AFolder, ec)) {
        const std::string name = entry.path().filename().string();
        // is_regular_file follows symbolic links, so a link to a module counts, and a folder whose
        // name matches the pattern does not.
        if (::fnmatch(TAVO_PLUGIN_FILE_PATTERN, name.c_str(), 0) == 0 && entry.is_regular_file(ec))
            names.push_back(name);
    }
    return names;
}

} // namespace

// Each '|' or '\' gets a '\' before it, and every name ends with '|'; for example "a|b" becomes
// "a\|b|".
std::string JoinDeleteList(const std::vector<std::string>& ANames) {
    std::string list;
    for (const std::string& name : ANames) {
        for (char c : name) {
            if (c == '|' || c == '\\') list += '\\';
            list += c;
        }
        list += '|';
    }
    return list;
}

std::set<std::string> SplitDeleteList(const std::string& AList) {
    std::set<std::string> names;
    std::string name;
    for (std::size_t i = 0; i < AList.size(); ++i) {
        // A '\' takes the next character literally, whatever it is; a '\' as the very last
        // character falls to the else branch and is kept as itself.
        if (AList[i] == '\\' && i + 1 < AList.size()) {
            name += AList[++i];
        } else if (AList[i] == '|') {
            // Empty names are never inserted, so "||" yields nothing, and a list without a final
            // '|' still yields its last name below.
            if (!name.empty()) names.insert(name);
            name.clear();
        } else {
            name += AList[i];
        }
    }
    if (!name.empty()) names.insert(name);
    return names;
}

std::string ProcPlugInfo::VersionText() const {
    return std::to_string(MajorVersion) + "." + std::to_string(MinorVersion) + "." + std::to_string(Release);
}

std::string PluginFieldText(const char* AField, std::size_t ASize) {
    // strnlen stops at the first zero or at ASize, so a field filled to its last byte is read
    // whole and nothing past it is touched.
    return DecodeText(std::string_view(AField, ::strnlen(AField, ASize)));
}

ProcPlugInfo DecodePluginInformation(const ProcPluginInformation& ABlock) {
    ProcPlugInfo info;
    info.Name = PluginFieldText(ABlock.Name, sizeof ABlock.Name);
    info.Author = PluginFieldText(ABlock.Author, sizeof ABlock.Author);
    info.Description = PluginFieldText(ABlock.Description, sizeof ABlock.Description);
    info.MajorVersion = ABlock.MajorVersion;
    info.MinorVersion = ABlock.MinorVersion;
    info.Release = ABlock.Release;
    info.MenuCaption = PluginFieldText(ABlock.MenuCaption, sizeof ABlock.MenuCaption);
    info.MenuKind = ABlock.MenuKind;
    info.Flags = ABlock.Flags;
    return info;
}

bool AcceptedInterfaceVersion(std::uint32_t AVersion) {
    // The low 8 bits are ignored: 0x000400FF masks to 0x00040000 and the tests accept it, while
    // 0x00040100 is refused.
    return (AVersion & 0xFFFFFF00u) <= TAVO_PLUGIN_INTERFACE_VERSION;
}

std::string PluginErrorText(const std::string& AName, const std::string& AMessage) {
    return "An error has occured while executing processing plugin  {" + AName +
           "}. Plugin returned the following message: " + AMessage + ".";
}

std::string PluginUndefinedErrorText(const std::string& AName) {
    return "An undefined error has occured while executing processing plugin {" + AName + "}.";
}

ProcessingPluginHost::ProcessingPluginHost()
    : FBundledFolder(ProgramFolder() + "/plugins"), FUserFolder(GetDirectory(dkPlugins)) {}

ProcessingPluginHost::~ProcessingPluginHost() { Free(); }

void ProcessingPluginHost::SetFolders(std::string ABundledFolder, std::string AUserFolder) {
    FBundledFolder = std::move(ABundledFolder);
    FUserFolder = std::move(AUserFolder);
}

void ProcessingPluginHost::Load(bool AShowProgress, const std::string& ADeleteList) {
    // Kept modules of the previous load are closed before their records go, since clearing the
    // list alone would leave them open.
    Free();
    FPlugins.clear();
    FProblems.clear();
    const bool keepLoaded = CurrentPreferences().Checked("LoadDlls");

    // Name order; the user's copy of a name replaces the bundled one.
    std::map<std::string, std::string> bundled, user;
    // The map keys give name order whatever the directory order, and the set below merges both
    // folders so each name is handled once.
    for (const std::string& name : ModuleNames(FBundledFolder)) bundled[name] = FBundledFolder + "/" + name;
    for (const std::string& name : ModuleNames(FUserFolder)) user[name] = FUserFolder + "/" + name;
    std::set<std::string> names;
    for (const auto& [name, path] : bundled) names.insert(name);
    for (const auto& [name, path] : user) names.insert(name);
    const std::set<std::string> doomed = SplitDeleteList(ADeleteList);

    for (const std::string& name : names) {
        std::string path = user.count(name) ? user[name] : bundled[name];
        if (doomed.count(name)) {
            if (user.count(name)) {
                std::error_code ec;
                // Once the user's file is gone, the bundled module of that name is loaded instead;
                // with none there is nothing left to load.
                if (fs::remove(user[name], ec)) {
                    path = bundled.count(name) ? bundled[name] : std::string();
                } else {
                    ShowWarning("The processing plugin " + user[name] + " could not be deleted: " + ec.message() + ".");
                }
            }
            if (path.empty()) continue;
            // Reached for a doomed name only when what remains is the bundled file, either because
            // there was no user copy or because it was just deleted; the module is still loaded
            // after the warning.
            if (path == bundled[name])
                ShowWarning("The processing plugin " + name + " is part of the program and cannot be removed.");
        }
        if (AShowProgress) {
            // processEvents lets the busy box repaint with the new name before the pause.
            SetProcessingText("Loading processing plug-ins: " + name);
            QCoreApplication::processEvents();
            QThread::msleep(ProgressPauseMs);
        }
        // 256 is the number of indexes 0 to 255 that PluginIndexMask can carry; a further module
        // gets a Problems line, not a warning.
        if (FPlugins.size() >= MaxPlugins) {
            FProblems.push_back(path + ": more than " + std::to_string(MaxPlugins) + " processing plugins are loaded");
            continue;
        }
        LoadModule(name, path, keepLoaded);
    }
}

void ProcessingPluginHost::LoadModule(const std::string& AFileName, const std::string& APath, bool AKeep) {
    ModuleHandle module;
    module.Open(APath);
    if (!module.Get()) {
        FProblems.push_back(APath + ": it is not a loadable module: " + DlError());
        return;
    }
    auto test = Export<PluginTestFunction>(module.Get(), TAVO_PLUGIN_TEST_NAME);
    auto information = Export<PluginInformationFunction>(module.Get(), TAVO_PLUGIN_INFORMATION_NAME);
    // All four exports are required even though only two are called here; Run looks up the other
    // two at each call.
    if (!test || !information || !::dlsym(module.Get(), TAVO_PLUGIN_EXECUTE_NAME) ||
        !::dlsym(module.Get(), TAVO_PLUGIN_PREFERENCES_NAME)) {
        std::string missing;
        for (const char* name : {TAVO_PLUGIN_TEST_NAME, TAVO_PLUGIN_INFORMATION_NAME, TAVO_PLUGIN_EXECUTE_NAME,
                                 TAVO_PLUGIN_PREFERENCES_NAME})
            if (!::dlsym(module.Get(), name)) missing += (missing.empty() ? "" : ", ") + std::string(name);
        FProblems.push_back(APath + ": it does not export " + missing);
        return;
    }
    ProcPluginInformation block;
    // Zeroing first makes any field the plug-in leaves unwritten decode as empty text or zero.
    std::memset(&block, 0, sizeof block);
    std::string failure;
    bool threw = false;
    try {
        // The version is checked first, so PluginInformation of a refused module is never called.
        const std::uint32_t version = test();
        if (!AcceptedInterfaceVersion(version)) {
            char hex[16];
            // With the "0x", this gives ten characters, for example 0x00040100, well within the 16
            // bytes.
            std::snprintf(hex, sizeof hex, "0x%08X", version);
            FProblems.push_back(APath + ": its interface version " + hex + " is newer than this program takes");
            return;
        }
        information(&block);
    } catch (...) {
        // The message is copied here: the exception may live in the module, released below.
        threw = true;
        // KnownExceptionText fills failure from the exception in flight when it recognises its
        // kind; otherwise a generic text is used.
        if (!KnownExceptionText(failure)) failure = "an exception of unknown kind";
    }
    if (threw) {
        // The Problems line is added at every load; only the warning below is limited.
        FProblems.push_back(APath + ": it could not describe itself: " + failure);
        // Told once per run: every start reloads the plug-ins more than once.
        if (FWarned.insert(APath + '\n' + failure).second)
            ShowWarning("The processing plugin " + AFileName + " could not describe itself and was not loaded: " +
                        failure + ".");
        return;
    }
    ProcPlugInfo info = DecodePluginInformation(block);
    info.FileName = AFileName;
    info.Path = APath;
    // Index equals the record's position in FPlugins and is what the low 8 bits of a menu Tag
    // carry.
    info.Index = static_cast<std::int32_t>(FPlugins.size());
    // Seismograms-menu plug-ins are always kept; any other module is kept only with LoadDlls, else
    // the handle closes it on return and Run opens it again for each call.
    if (AKeep || info.MenuKind == TAVO_PLUGIN_MENU_SEISMOGRAMS) info.Module = module.Release();
    FPlugins.push_back(std::move(info));
}

void ProcessingPluginHost::Free() {
    for (ProcPlugInfo& info : FPlugins) {
        if (!info.Module) continue;
        ::dlclose(info.Module);
        // Nulled so that a later Free, such as the destructor's after an explicit one, does not
        // close it again.
        info.Module = nullptr;
    }
}

bool ProcessingPluginHost::Run(std::uint32_t ATag) {
    // Declared first, so an unkept module is released only after the exception of a failed call
    // (which may live in the module) has been handled.
    ModuleHandle ownModule;
    std::string name;
    std::string failure;
    bool failed = false;
    bool called = false;
    try {
        // A tag without PluginItemBit belongs to no generated item; this throw is caught below and
        // shown as a warning with an empty name, since name is still unset.
        if (!(ATag & PluginItemBit)) throw Orvanda::OrvEWrongOperation("Błąd pobierania uchwytu wtyczki przetwarzania");
        const std::size_t index = ATag & PluginIndexMask;
        // An index past the list returns false with no warning; nothing has been opened yet.
        if (index >= FPlugins.size()) return false;
        const ProcPlugInfo& info = FPlugins[index];
        name = info.Name;
        void* module = info.Module;
        if (!module) {
            ownModule.Open(info.Path);
            module = ownModule.Get();
        }
        if (!module) return false;
        auto execute = Export<PluginExecuteFunction>(module, TAVO_PLUGIN_EXECUTE_NAME);
        auto preferences = Export<PluginPreferencesFunction>(module, TAVO_PLUGIN_PREFERENCES_NAME);
        if (!execute || !preferences) return false;
        SeismogramData table;
        InitSeismogramData(table);
        PluginCallScope call(fs::path(info.Path).filename().string());
        // The first of the three bits that is set decides: 0xE0000001 has ExecuteBit and runs
        // PluginExecute of index 1, and 0x90000003 runs PluginPreferences in properties mode for
        // index 3.
        if (ATag & ExecuteBit)
            execute(table);
        else if (ATag & PropertiesBit)
            preferences(table, TAVO_PLUGIN_SHOW_PROPERTIES);
        else if (ATag & InformationBit)
            preferences(table, TAVO_PLUGIN_SHOW_INFORMATION);
        called = true;
    } catch (...) {
        failed = true;
        // The name is empty when the throw came before the record was found.
        failure = KnownExceptionText(failure) ? PluginErrorText(name, failure) : PluginUndefinedErrorText(name);
    }
    // Only a module opened for this call is closed here; a kept one stays with its record.
    if (ownModule.Get()) {
        // Objects the plug-in left for deferred deletion still need its code.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ownModule.Reset();
    }
    if (failed) ShowWarning(failure);
    return called;
}

ProcessingPluginHost& ProcessingPlugins() {
    // Built on the first call and destroyed at program exit, when its destructor closes the
    // modules still kept.
    static ProcessingPluginHost host;
    return host;
}

} // namespace Tavo
