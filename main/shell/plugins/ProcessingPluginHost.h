#pragma once
// The processing plug-in host: finds the "qpl_*.so" modules of the program's bundled plug-in folder
// and of the user's plug-in folder (the user's copy wins a name clash), checks their four exports
// and interface version, keeps their information records in loading order, and runs their
// commands with a fresh service table. The menus, the preferences list and the settings records
// built from the records are the shell's (PluginMenus.h).
//
// Modules are loaded by absolute path with RTLD_NOW, never by bare name, and the current folder is
// never changed. A module is kept loaded from loading to Free when the preference LoadDlls is
// checked or when it is a Seismograms-menu plug-in; any other module is loaded for each call only
// and released right after it, once the objects it left for deferred deletion are gone.
//
// Nothing a plug-in throws leaves the host: a failed load skips that module alone (its reason kept
// in Problems(); a failing PluginInformation is also warned about, once per run), a failed call
// ends in a warning naming the plug-in. Main thread only.
#include "plugins/processing/ProcessingPlugin.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Tavo {

// The host's record of one accepted plug-in: its information block, decoded, and the host's fields.
struct ProcPlugInfo {
    std::string Name;
    std::string Author;
    std::string Description;
    std::int32_t MajorVersion = 0;
    std::int32_t MinorVersion = 0;
    std::int32_t Release = 0;
    std::string MenuCaption;
    std::uint8_t MenuKind = 0;
    std::int32_t Flags = 0;
    std::string Path;           // full path of the module
    std::string FileName;       // the module's file name
    std::int32_t Index = 0;     // position in the host's list
    void* Module = nullptr;     // the module while the host keeps it loaded

    // The three version numbers joined by ".".
    std::string VersionText() const;
};

// A text field of the information block: the bytes up to its first zero (or the whole field when
// it has none), UTF-8 when they are valid UTF-8, else read as Windows-1250.
std::string PluginFieldText(const char* AField, std::size_t ASize);
// The record of a filled information block (the host's fields empty).
ProcPlugInfo DecodePluginInformation(const ProcPluginInformation& ABlock);
// True when the host keeps a module whose PluginTest answered AVersion.
bool AcceptedInterfaceVersion(std::uint32_t AVersion);

// Bits of the Tag of a generated menu item; the low 8 bits are the plug-in's Index.
inline constexpr std::uint32_t PluginItemBit = 0x80000000u;    // every generated item
inline constexpr std::uint32_t NoWindowNeededBit = 0x40000000u; // enabled without a seismogram window
inline constexpr std::uint32_t ExecuteBit = 0x20000000u;        // runs PluginExecute
inline constexpr std::uint32_t PropertiesBit = 0x10000000u;     // runs PluginPreferences, mode 1
inline constexpr std::uint32_t InformationBit = 0x08000000u;    // runs PluginPreferences, mode 2
inline constexpr std::uint32_t PluginIndexMask = 0xFFu;

// The deletion list of the preferences' Remove button: each module file name followed by "|", with
// a "\" before every "|" and "\" inside a name, so that every file name comes back whole and alone.
std::string JoinDeleteList(const std::vector<std::string>& ANames);
std::set<std::string> SplitDeleteList(const std::string& AList);

// The warnings of a failed plug-in call.
std::string PluginErrorText(const std::string& AName, const std::string& AMessage);
std::string PluginUndefinedErrorText(const std::string& AName);

class ProcessingPluginHost {
public:
    // Tags carry 8 bits of index: further modules are refused.
    static constexpr std::size_t MaxPlugins = 256;

    // Searches <program folder>/plugins and the user's plug-in folder (GetDirectory kind 6).
    ProcessingPluginHost();
    // Releases the kept modules.
    ~ProcessingPluginHost();
    ProcessingPluginHost(const ProcessingPluginHost&) = delete;
    ProcessingPluginHost& operator=(const ProcessingPluginHost&) = delete;

    // The two folders searched (either may be empty or missing).
    void SetFolders(std::string ABundledFolder, std::string AUserFolder);
    const std::string& BundledFolder() const { return FBundledFolder; }
    const std::string& UserFolder() const { return FUserFolder; }

    // Frees the modules and empties the list, then goes through the modules of both folders in
    // name order. A name in ADeleteList (JoinDeleteList; whole names only) has its file in the user's folder deleted instead of loaded; a bundled module of that
    // name is part of the program: the user is warned and it is loaded. With AShowProgress the
    // busy box names each module for 100 ms.
    void Load(bool AShowProgress, const std::string& ADeleteList);
    // Releases every kept module (the records stay, their Module null).
    void Free();
    // Runs the command of a generated item's Tag; true when the plug-in function was called and
    // returned. A failure is shown as a warning (false then).
    bool Run(std::uint32_t ATag);

    const std::vector<ProcPlugInfo>& Plugins() const { return FPlugins; }
    // Why modules were passed over at the last Load, one line each: the module's path, ": " and
    // the reason.
    const std::vector<std::string>& Problems() const { return FProblems; }

private:
    void LoadModule(const std::string& AFileName, const std::string& APath, bool AKeep);

    std::string FBundledFolder;
    std::string FUserFolder;
    std::vector<ProcPlugInfo> FPlugins;
    std::vector<std::string> FProblems;
    std::set<std::string> FWarned; // failures of PluginInformation already shown in this run
};

// The program's one host.
ProcessingPluginHost& ProcessingPlugins();

} // namespace Tavo
