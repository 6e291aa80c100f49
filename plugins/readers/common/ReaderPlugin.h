#pragma once
// The reader plug-in interface: the one header a reader plug-in includes.
// A reader plug-in is a module exporting two plain C functions:
//   void RegisterPlugIn(Tavo::OrvPluginInfo* AInfo)  fills the record with the plug-in's values;
//   Tavo::signalprocessing* GetPlugIn(const char* AFileName, const char* ATempFileName,
//                                     Tavo::LogList* ALog, const char* ACommandLine)
// which reads one file into a new container (owned by the caller) or throws an exception of the
// Orvanda family after writing an "ERROR: " line to the log.
#include "main/core/OrvException.h"
#include "plugins/readers/common/signalprocessing.h"

#include <string>

namespace Tavo {

struct OrvPluginInfo {
    std::string Name;
    std::string Author;
    std::string Description;
    std::int32_t MajorVersion = 0;
    std::int32_t MinorVersion = 0;
    std::int32_t Release = 0;
    std::string FileMasks;           // "*.asc;*.s;*.me"
    std::string FilterDescription;   // open-dialog name of the file kind
};

using RegisterPlugInFunction = void (*)(OrvPluginInfo*);
using GetPlugInFunction = signalprocessing* (*)(const char*, const char*, LogList*, const char*);

// Fills the record with a reader's registration values (the author credit is the same for all).
void SetPluginInfo(OrvPluginInfo& AInfo, const char* AName, const char* ADescription, int AMajor, int AMinor,
                   int ARelease, const char* AFileMasks, const char* AFilterDescription);

inline constexpr const char* RegisterPlugInName = "RegisterPlugIn";
inline constexpr const char* GetPlugInName = "GetPlugIn";

// Reads the value of KEY=value in reader options: the text after the first occurrence of AKey.
// Empty when the key is absent (AFound tells the two cases apart).
std::string OptionText(const std::string& AOptions, const std::string& AKey, bool* AFound = nullptr);

} // namespace Tavo

// Defines both exports of a reader plug-in whose reader class is AReader and whose
// RegisterPlugIn body is AFill (a function taking OrvPluginInfo&).
#define TAVO_READER_PLUGIN(AReader, AFill)                                                            \
    extern "C" __attribute__((visibility("default"))) void RegisterPlugIn(Tavo::OrvPluginInfo* AInfo) { \
        if (AInfo) AFill(*AInfo);                                                                       \
    }                                                                                                   \
    extern "C" __attribute__((visibility("default"))) Tavo::signalprocessing* GetPlugIn(                \
        const char* AFileName, const char* ATempFileName, Tavo::LogList* ALog, const char* ACommandLine) { \
        return new AReader(AFileName ? AFileName : "", ATempFileName ? ATempFileName : "", ALog,        \
                           ACommandLine ? ACommandLine : "");                                          \
    }
