#pragma once
// The host side of one reader plug-in: a module loaded by its absolute path with its two exports
// looked up. Used by the program's plug-in host, the sigdump tool and the readers' tests.
#include "plugins/readers/common/ReaderPlugin.h"

#include <memory>
#include <string>

namespace Tavo {

class ReaderModule {
public:
    // Loads the module (dlopen, RTLD_NOW). Throws OrvEIOError when it is not a loadable library
    // and OrvEWrongOperation when it lacks RegisterPlugIn or GetPlugIn; no module stays loaded then.
    explicit ReaderModule(const std::string& APath);
    // Unloads the module. Containers made by it must be gone by then.
    ~ReaderModule();
    ReaderModule(const ReaderModule&) = delete;
    ReaderModule& operator=(const ReaderModule&) = delete;

    // A fresh record filled by the plug-in's RegisterPlugIn.
    OrvPluginInfo Register() const;

    // Reads AFileName with the plug-in; the container is the caller's. Every exception of the
    // reader passes through unchanged.
    std::unique_ptr<signalprocessing> Open(const std::string& AFileName, const std::string& ATempFileName,
                                           LogList* ALog, const std::string& AOptions) const;

    const std::string& Path() const { return FPath; }

private:
    std::string FPath;
    void* FHandle = nullptr;
    RegisterPlugInFunction FRegister = nullptr;
    GetPlugInFunction FGetPlugIn = nullptr;
};

// A fresh name for a reader's sample file in the process's private temporary folder: 16 lower-case
// hexadecimal digits from a new GUID (its first three fields), no extension.
std::string NewSampleFileName();

} // namespace Tavo
