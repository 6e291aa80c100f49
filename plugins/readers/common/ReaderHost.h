#pragma once
// The plain part of the reader plug-in host: finds the reader modules of the program folder (and
// of the user's plug-in folder, where installed updates go), answers which reader opens a file, and opens it. The preferences window lists Readers(), the
// open command calls OpenWithSignalPlugin, tools call Open. Main thread only.
//
// A container returned here keeps its module loaded (SignalHandle), so Load and Unload may run
// while seismogram documents still hold containers of the previous modules.
#include "plugins/readers/common/ReaderModule.h"
#include "plugins/readers/common/SignalHandle.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tavo {

class ReaderHost {
public:
    struct Reader {
        std::string FileName;  // module file name without folder ("qsf2sig2.so")
        std::shared_ptr<const ReaderModule> Module;
        OrvPluginInfo Info;    // as the module filled it when it was loaded
    };

    // The module name pattern of reader plug-ins.
    static constexpr const char* ModulePattern = "*2sig?.so";
    // The folder the program's readers live in: <program folder>/plugins.
    static std::string DefaultFolder();

    // Releases the readers loaded before, then loads every regular file of AFolder whose name
    // matches ModulePattern (letter case aside), in name order, by its absolute path. A module that
    // does not load or lacks one of the two exports is skipped (and released again) with its reason
    // kept in Problems(). A missing folder loads nothing (one problem; it is the installed
    // program's and is not made here).
    // AEachModule, when set, runs before each module is loaded (the busy box names it there).
    void Load(const std::string& AFolder = DefaultFolder(),
              const std::function<void(const std::string& AFileName)>& AEachModule = {});
    // The same over several folders: the module names of all of them in name order, each loaded
    // from the last folder that holds it (so the user's plug-in folder, given after the program's,
    // replaces a bundled reader by its update). A missing folder adds a problem and nothing else.
    void Load(const std::vector<std::string>& AFolders,
              const std::function<void(const std::string& AFileName)>& AEachModule = {});
    // Forgets the loaded readers (containers keep their own module loaded).
    void Unload();

    const std::vector<Reader>& Readers() const { return FReaders; }
    const std::vector<std::string>& Problems() const { return FProblems; }

    // A reader's mask list as the open command splits its FileMasks text: without ";" the whole
    // text; otherwise the trimmed parts between the separators (the part before a ";" untrimmed).
    static std::vector<std::string> SplitMasks(const std::string& AMasks);
    // "*" and the file's extension (from its last point, in lower case): the key a mask must equal.
    static std::string MaskKey(const std::string& AFileName);
    // The first reader one of whose masks equals MaskKey(AFileName) exactly; null when none.
    const Reader* FindReader(const std::string& AFileName) const;

    // Reads the file with the first matching reader (a fresh sample file name in the private
    // temporary folder). Null when no reader matches; the reader's exceptions pass through.
    SignalHandle Open(const std::string& AFileName, LogList* ALog, const std::string& AOptions) const;
    // Open, reporting a failure as the program's open command does: an Orvanda exception as the
    // warning "Error while loading signal file <file>. The following message has been returned by
    // plugin: "<message>".", any other as "Error occurred while loading signal file <file>" (with
    // ": " and its text for a standard exception); null then. A later reader is never tried.
    SignalHandle OpenWithSignalPlugin(const std::string& AFileName, LogList* ALog, const std::string& AOptions) const;

private:
    std::vector<Reader> FReaders;
    std::vector<std::string> FProblems;
};

} // namespace Tavo
