#pragma once
// Loading a waveform file through a reader plug-in and describing the container: the code of the
// sigdump tool, shared with the readers' tests.
#include "plugins/readers/common/ReaderPlugin.h"

#include <memory>
#include <string>

namespace Tavo::SigDump {

// Outcome of one GetPlugIn call.
struct LoadResult {
    std::unique_ptr<signalprocessing> Container;   // null when the reader threw
    LogList Log;
    std::string ErrorType;   // "OrvEWrongOperation", ... or "std::exception" / "unknown"; empty on success
    std::string ErrorText;
};

// Loads APluginPath and reads AFileName with it, the samples going to ATempFileName.
// Failures of the plug-in module itself (not a library, missing export) are reported in the
// result the same way as the reader's own.
// The module stays loaded for the life of the process, since the container's code lives in it.
LoadResult Load(const std::string& APluginPath, const std::string& AFileName, const std::string& ATempFileName,
                const std::string& AOptions);

// The name of the exception's class in the Orvanda family.
std::string ExceptionTypeName(const Orvanda::OrvException& AException);

// The container and the log as JSON: file type, dates, location, flags, then per channel its
// existence, length, rate, station record, markers and extremes.
std::string ToJson(signalprocessing& AContainer, const LogList& ALog);
// The failure as JSON: {"error": {"type": ..., "text": ...}, "log": [...]}.
std::string ErrorJson(const LoadResult& AResult);

// Writes each existing channel's samples as raw little-endian float64 to
// AFolder/channel-NNN.f64 (NNN the channel number). Throws OrvEIOError when a file cannot be written.
void WriteSamples(signalprocessing& AContainer, const std::string& AFolder);

// Reads one channel's samples in order (one row read per channel).
std::vector<double> ChannelSamples(signalprocessing& AContainer, unsigned AChannel);

} // namespace Tavo::SigDump
