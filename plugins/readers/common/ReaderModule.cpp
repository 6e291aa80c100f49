/*
 * Loads one reader plug-in library by absolute path with `dlopen`, looks up its two exported
 * functions and forwards `Register` and `Open` to them. The library stays loaded until the object
 * is destroyed, so the shared owners of the object decide when its code goes away.
 */
#include "plugins/readers/common/ReaderModule.h"

#include "main/core/platform/TempFolder.h"

#include <cctype>
#include <dlfcn.h>

namespace Tavo {

using Orvanda::OrvEIOError;
using Orvanda::OrvEWrongOperation;

ReaderModule::ReaderModule(const std::string& APath) : FPath(APath) {
    // A name without a "/" would make `dlopen` search the library paths, so only absolute paths
    // are taken.
    if (APath.empty() || APath.front() != '/')
        throw OrvEWrongOperation(("Reader plug-in path is not absolute: " + APath).c_str());
    // `RTLD_NOW` makes unresolved symbols fail here rather than at a later call. `RTLD_LOCAL`
    // keeps the module's symbols out of later lookups, so readers exporting the same names do not
    // mix.
    FHandle = ::dlopen(APath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!FHandle) {
        const char* why = ::dlerror();
        throw OrvEIOError(("Cannot load reader plug-in " + APath + ": " + (why ? why : "unknown error")).c_str());
    }
    FRegister = reinterpret_cast<RegisterPlugInFunction>(::dlsym(FHandle, RegisterPlugInName));
    FGetPlugIn = reinterpret_cast<GetPlugInFunction>(::dlsym(FHandle, GetPlugInName));
    if (!FRegister || !FGetPlugIn) {
        ::dlclose(FHandle);
        // The handle is cleared before throwing, because no destructor runs for a constructor that
        // throws.
        FHandle = nullptr;
        // The message names the first export found missing.
        throw OrvEWrongOperation(("Reader plug-in " + APath + " does not export " +
                                  (FRegister ? GetPlugInName : RegisterPlugInName) + ".")
                                     .c_str());
    }
}

ReaderModule::~ReaderModule() {
    if (FHandle) ::dlclose(FHandle);
}

OrvPluginInfo ReaderModule::Register() const {
    OrvPluginInfo info;
    // A fresh record each call leaves no values from an earlier call behind.
    FRegister(&info);
    return info;
}

std::unique_ptr<signalprocessing> ReaderModule::Open(const std::string& AFileName, const std::string& ATempFileName,
                                                     LogList* ALog, const std::string& AOptions) const {
    // The plug-in's raw pointer is taken over here, and the caller then owns the deletion.
    return std::unique_ptr<signalprocessing>(
        FGetPlugIn(AFileName.c_str(), ATempFileName.c_str(), ALog, AOptions.c_str()));
}

std::string NewSampleFileName() {
    // "{XXXXXXXX-XXXX-XXXX-...}": the digits of the first three fields, in lower case.
    std::string digits;
    // Braces and dashes are skipped, so 8, 4 and 4 hexadecimal digits of the first three fields
    // make 16.
    for (char c : NewGuidText()) {
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digits += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (digits.size() == 16) break;
    }
    return PrivateTempFolder() + "/" + digits;
}

} // namespace Tavo
