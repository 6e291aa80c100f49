/*
 * Loads reader modules from folders into `FReaders` and collects the reasons of modules that fail
 * in `FProblems`. It opens a file with the first reader whose split mask list holds the file's
 * extension key. `FindReader` and `Open` see only what the last `Load` kept. `Unload` clears the
 * list, while every handle from `Open` holds its module through its deleter.
 */
#include "plugins/readers/common/ReaderHost.h"

#include "main/core/OrvException.h"
#include "main/core/messages/Reporter.h"
#include "main/core/platform/DirectoryFiles.h"
#include "main/core/platform/Folders.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <map>

namespace Tavo {

namespace {

// Spaces and control characters at both ends, as the class library's Trim removes them.
std::string TrimControls(const std::string& AText) {
    // Every byte up to a blank counts, control characters included. The cast keeps bytes of 128
    // and above, so " *.s\t" becomes "*.s".
    std::size_t first = 0, last = AText.size();
    while (first < last && static_cast<unsigned char>(AText[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(AText[last - 1]) <= ' ') --last;
    return AText.substr(first, last - first);
}

} // namespace

std::string ReaderHost::DefaultFolder() { return ProgramFolder() + "/plugins"; }

void ReaderHost::Unload() { FReaders.clear(); }

void ReaderHost::Load(const std::string& AFolder, const std::function<void(const std::string&)>& AEachModule) {
    Load(std::vector<std::string>{AFolder}, AEachModule);
}

void ReaderHost::Load(const std::vector<std::string>& AFolders,
                      const std::function<void(const std::string&)>& AEachModule) {
    Unload();
    // Problems of an earlier `Load` are dropped together with its readers.
    FProblems.clear();
    // Name order over all folders; a later folder's module of a name replaces an earlier one's.
    std::map<std::string, std::string> modules;
    for (const std::string& folder : AFolders) {
        // The readers' folders belong to the installed program and the user: none is made here.
        std::error_code ec;
        // With an error code, the check does not throw, and an unreachable path is treated like a
        // missing one.
        if (!std::filesystem::is_directory(folder, ec)) {
            FProblems.push_back("The reader plug-in folder " + folder + " cannot be read.");
            continue;
        }
        // The map assignment lets the last folder win for a name and keeps names sorted over all
        // folders.
        for (const std::string& name : ListDirectoryFiles(folder, ModulePattern)) modules[name] = folder + "/" + name;
    }
    for (const auto& [name, path] : modules) {
        // The callback runs before the module is constructed, so a module that then fails is named
        // as well.
        if (AEachModule) AEachModule(name);
        try {
            auto module = std::make_shared<const ReaderModule>(path);
            // `Register` runs once here, and `Info` keeps that copy.
            FReaders.push_back(Reader{name, module, module->Register()});
        } catch (const Orvanda::OrvException& e) {
            // Only the Orvanda family is caught; any other exception leaves `Load` with the
            // readers loaded so far kept.
            FProblems.push_back(e.Message());
        }
    }
}

std::vector<std::string> ReaderHost::SplitMasks(const std::string& AMasks) {
    // Without a separator the text is returned untrimmed, so " *.asc " keeps its blanks and cannot
    // equal a key.
    if (AMasks.find(';') == std::string::npos) return {AMasks};
    std::vector<std::string> masks;
    std::string text = TrimControls(AMasks);
    while (!text.empty()) {
        const std::size_t separator = text.find(';');
        if (separator == std::string::npos) {
            masks.push_back(TrimControls(text));
            break;
        }
        // The part before a ";" keeps its trailing blanks. For example, "*.asc ; *.s" gives "*.asc
        // " and "*.s".
        masks.push_back(text.substr(0, separator));
        // The rest is taken at most 1000 characters long, then trimmed.
        text = TrimControls(text.substr(separator + 1, 1000));
    }
    return masks;
}

std::string ReaderHost::MaskKey(const std::string& AFileName) {
    // Searching for "/" as well keeps a point in a folder name out. "data.v2/file" gives the key
    // "*" and "Rec.ASC" gives "*.asc".
    const std::size_t dot = AFileName.find_last_of("./");
    std::string extension = dot == std::string::npos || AFileName[dot] != '.' ? std::string() : AFileName.substr(dot);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "*" + extension;
}

const ReaderHost::Reader* ReaderHost::FindReader(const std::string& AFileName) const {
    const std::string key = MaskKey(AFileName);
    for (const Reader& reader : FReaders) {
        // The reader is asked again, as its masks may depend on its state.
        const std::vector<std::string> masks = SplitMasks(reader.Module->Register().FileMasks);
        // The comparison is exact, and the key is lower case, so a mask written "*.ASC" never
        // matches.
        if (std::find(masks.begin(), masks.end(), key) != masks.end()) return &reader;
    }
    return nullptr;
}

SignalHandle ReaderHost::Open(const std::string& AFileName, LogList* ALog, const std::string& AOptions) const {
    const Reader* reader = FindReader(AFileName);
    if (!reader) return SignalHandle();
    // Each open gets a fresh sample file name from `NewSampleFileName`.
    std::unique_ptr<signalprocessing> container = reader->Module->Open(AFileName, NewSampleFileName(), ALog, AOptions);
    // The container moves into a handle whose deleter shares the module, so the module outlives a
    // later `Unload`.
    return SignalHandle(container.release(), ContainerDeleter{reader->Module});
}

SignalHandle ReaderHost::OpenWithSignalPlugin(const std::string& AFileName, LogList* ALog,
                                              const std::string& AOptions) const {
    try {
        return Open(AFileName, ALog, AOptions);
    } catch (const Orvanda::OrvException& e) {
        // The Orvanda family is caught first so that it gets the wording with the plug-in's
        // message.
        CurrentReporter().Warning("Error while loading signal file " + AFileName +
                                  ". The following message has been returned by plugin: \"" + e.Message() + "\".");
    } catch (const std::exception& e) {
        // Not of the family: the text says what went wrong, so it is shown after the usual words.
        CurrentReporter().Warning("Error occurred while loading signal file " + AFileName + ": " + e.what());
    } catch (...) {
        CurrentReporter().Warning("Error occurred while loading signal file " + AFileName);
    }
    // Reached only after one of the warnings above.
    return SignalHandle();
}

} // namespace Tavo
