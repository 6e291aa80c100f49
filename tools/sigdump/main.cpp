// sigdump: reads a waveform file through a reader plug-in and prints the container as JSON.
//   sigdump [--options TEXT] [--samples FOLDER] PLUGIN FILE
// PLUGIN is the plug-in module's path; --samples writes each channel's samples as raw
// little-endian float64 files (channel-NNN.f64) into FOLDER. On failure the exception's type and
// text are printed and the exit code is 1; a usage error exits with 2.
#include "tools/sigdump/SigDump.h"

#include "plugins/readers/common/ReaderModule.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

int Usage() {
    std::fputs("usage: sigdump [--options TEXT] [--samples FOLDER] PLUGIN FILE\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string options, samples, plugin, file;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--options" || arg == "--samples") && i + 1 < argc) {
            (arg == "--options" ? options : samples) = argv[++i];
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            return Usage();
        } else if (plugin.empty()) {
            plugin = arg;
        } else if (file.empty()) {
            file = arg;
        } else {
            return Usage();
        }
    }
    if (plugin.empty() || file.empty()) return Usage();

    std::error_code error;
    const std::string pluginPath = std::filesystem::absolute(plugin, error).string();
    try {
        Tavo::SigDump::LoadResult result =
            Tavo::SigDump::Load(pluginPath, file, Tavo::NewSampleFileName(), options);
        if (!result.Container) {
            std::fputs(Tavo::SigDump::ErrorJson(result).c_str(), stdout);
            std::fprintf(stderr, "sigdump: %s: %s\n", result.ErrorType.c_str(), result.ErrorText.c_str());
            return 1;
        }
        if (!samples.empty()) {
            std::filesystem::create_directories(samples, error);
            Tavo::SigDump::WriteSamples(*result.Container, samples);
        }
        std::fputs(Tavo::SigDump::ToJson(*result.Container, result.Log).c_str(), stdout);
    } catch (Orvanda::OrvException& e) {
        std::fprintf(stderr, "sigdump: %s: %s\n", Tavo::SigDump::ExceptionTypeName(e).c_str(), e.Message());
        return 1;
    }
    return 0;
}
