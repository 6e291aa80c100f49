/*
 * Loads a signal file through a reader plug-in and turns the result into JSON text, or into an
 * error object when loading fails, and can also write each existing channel's samples as raw
 * doubles. Load catches every exception and records its type and text in a LoadResult. ToJson or
 * ErrorJson then renders that outcome with the plug-in's log appended. JSON is built by string
 * concatenation through JsonObject, Quoted and Number, and fields appear in the order they are
 * added. Channel loops run from the minimum to the maximum channel but stop below
 * MaxSignalChannels.
 */
#include "tools/sigdump/SigDump.h"

#include "plugins/readers/common/ReaderModule.h"

#include "main/core/platform/AtomicFile.h"

#include <bit>
#include <charconv>
#include <cstdio>
#include <exception>
#include <map>
#include <mutex>

namespace Tavo::SigDump {

using namespace Orvanda;

namespace {

// Modules stay loaded until the process ends: containers they made may outlive any one call.
std::shared_ptr<ReaderModule> ModuleFor(const std::string& APath) {
    // The mutex and map are shared by every call, so lookups from several threads cannot create
    // two modules for one path.
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<ReaderModule>> modules;
    std::lock_guard<std::mutex> guard(lock);
    // operator[] inserts an empty pointer the first time a path is seen, so the module is built
    // once per distinct path string; two spellings of the same file give two modules.
    auto& slot = modules[APath];
    if (!slot) slot = std::make_shared<ReaderModule>(APath);
    return slot;
}

std::string Quoted(const std::string& AText) {
    std::string out = "\"";
    // Iterating as unsigned char keeps bytes of 0x80 and above from reading as negative and
    // falling into the control-character branch, so UTF-8 text passes through unchanged.
    for (unsigned char c : AText) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\u%04x", c);
                out += hex;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

// Shortest text that reads back as the same double; locale-independent.
std::string Number(double AValue) {
    // NaN is the only value unequal to itself; NaN and the infinities have no JSON number form, so
    // they are emitted as strings.
    if (AValue != AValue) return "\"nan\"";
    if (AValue == 1.0 / 0.0) return "\"inf\"";
    if (AValue == -1.0 / 0.0) return "\"-inf\"";
    char buffer[64];
    // to_chars with no format gives the shortest round-trip text, for example 0.1 becomes 0.1; 64
    // bytes is ample for any double.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, AValue);
    return std::string(buffer, result.ptr);
}

std::string Bool(bool AValue) { return AValue ? "true" : "false"; }

// Values are inserted raw, so callers must pass text that is already JSON, such as the output of
// Quoted, Number or Bool. Duplicate keys are not checked.
class JsonObject {
public:
    void Add(const std::string& AKey, const std::string& AValue) {
        FText += (FText.empty() ? "" : ", ") + Quoted(AKey) + ": " + AValue;
    }
    std::string Text() const { return "{" + FText + "}"; }

private:
    std::string FText;
};

std::string LogJson(const LogList& ALog) {
    std::string out = "[";
    // Each entry goes on its own line indented four spaces; an empty log yields [].
    for (std::size_t i = 0; i < ALog.size(); ++i) out += (i ? ",\n    " : "\n    ") + Quoted(ALog[i]);
    return out + (ALog.empty() ? "]" : "\n  ]");
}

std::string StationJson(const StationInfo& AInfo) {
    JsonObject o;
    o.Add("number", std::to_string(AInfo.Number));
    o.Add("active", Bool(AInfo.Active));
    o.Add("name", Quoted(AInfo.Name));
    o.Add("component", Quoted(AInfo.Component));
    o.Add("x", Number(AInfo.X));
    o.Add("y", Number(AInfo.Y));
    o.Add("z", Number(AInfo.Z));
    // A zero sensor type becomes an empty string rather than a NUL character.
    o.Add("sensorType", Quoted(AInfo.SensorType ? std::string(1, AInfo.SensorType) : std::string()));
    std::string markers = "[";
    for (std::size_t i = 0; i < AInfo.Markers.size(); ++i) {
        JsonObject m;
        m.Add("code", std::to_string(AInfo.Markers[i].Code));
        m.Add("time", Number(AInfo.Markers[i].Time));
        markers += (i ? ", " : "") + m.Text();
    }
    o.Add("markers", markers + "]");
    o.Add("extra", "[" + Number(AInfo.Extra1) + ", " + Number(AInfo.Extra2) + ", " + Number(AInfo.Extra3) + "]");
    o.Add("calibration", "[" + Number(AInfo.Calibration1) + ", " + Number(AInfo.Calibration2) + ", " +
                             Number(AInfo.Calibration3) + "]");
    return o.Text();
}

} // namespace

// The listed subclasses are tested in order and the first match wins; any other OrvException
// reports the base name.
std::string ExceptionTypeName(const OrvException& AException) {
    if (dynamic_cast<const OrvEWrongOperation*>(&AException)) return "OrvEWrongOperation";
    if (dynamic_cast<const OrvEOutOfRange*>(&AException)) return "OrvEOutOfRange";
    if (dynamic_cast<const OrvEOperationAborted*>(&AException)) return "OrvEOperationAborted";
    if (dynamic_cast<const OrvEIOError*>(&AException)) return "OrvEIOError";
    if (dynamic_cast<const OrvEConversionError*>(&AException)) return "OrvEConversionError";
    if (dynamic_cast<const OrvEEmptyString*>(&AException)) return "OrvEEmptyString";
    if (dynamic_cast<const OrvENullPointer*>(&AException)) return "OrvENullPointer";
    return "OrvException";
}

// Exceptions never leave this function. Failures are reported through ErrorType and ErrorText, and
// a caught unknown exception leaves ErrorText empty. The log is passed by pointer, so whatever the
// plug-in wrote before failing is kept.
LoadResult Load(const std::string& APluginPath, const std::string& AFileName, const std::string& ATempFileName,
                const std::string& AOptions) {
    LoadResult result;
    try {
        const auto module = ModuleFor(APluginPath);
        result.Container = module->Open(AFileName, ATempFileName, &result.Log, AOptions);
        if (!result.Container) {
            result.ErrorType = "null";
            result.ErrorText = "The plug-in returned no container.";
        }
    } catch (OrvException& e) {
        result.ErrorType = ExceptionTypeName(e);
        result.ErrorText = e.Message();
    } catch (std::exception& e) {
        result.ErrorType = "std::exception";
        result.ErrorText = e.what();
    } catch (...) {
        result.ErrorType = "unknown";
    }
    return result;
}

std::string ToJson(signalprocessing& AContainer, const LogList& ALog) {
    signalprocessing& c = AContainer;
    JsonObject o;
    o.Add("fileName", Quoted(c.FileName));
    o.Add("fileType", Quoted(c.FileType));
    char start[64];
    // The widths are minimums, so out-of-range fields widen the text rather than being cut; the
    // 64-byte buffer bounds the worst case.
    std::snprintf(start, sizeof start, "%04u-%02u-%02u %02u:%02u:%02u.%03u", c.Year, c.Month, c.Day, c.Hour,
                  c.Minute, c.Second, c.Millisecond);
    o.Add("start", Quoted(start));
    o.Add("date", Number(c.Date));
    o.Add("time", Number(c.Time));
    o.Add("dateTime", Number(c.DateTime));
    o.Add("channelCount", std::to_string(c.GetChannelCount()));
    o.Add("minChannel", std::to_string(c.GetMinChannel()));
    o.Add("maxChannel", std::to_string(c.GetMaxChannel()));
    o.Add("stationInfoExists", Bool(c.GetStationInfoExists()));
    o.Add("recounterExists", Bool(c.GetRecounterExists()));
    o.Add("locationExists", Bool(c.GetLocationExists()));
    o.Add("location", "[" + Number(c.X) + ", " + Number(c.Y) + ", " + Number(c.Z) + "]");
    o.Add("geographic", "[" + Number(c.GetLongitude()) + ", " + Number(c.GetLatitude()) + ", " +
                            Number(c.GetDepth()) + "]");
    o.Add("hasIntegratedTraces", Bool(c.HasIntegratedTraces));
    std::string channels = "[";
    // If the minimum channel exceeds the maximum, no entries are written and the array renders as
    // an empty bracket pair on two lines.
    for (unsigned ch = c.GetMinChannel(); ch <= c.GetMaxChannel() && ch < MaxSignalChannels; ++ch) {
        JsonObject k;
        k.Add("channel", std::to_string(ch));
        k.Add("exists", Bool(c.GetChannelExists(ch)));
        k.Add("active", Bool(c.GetChannelActive(ch)));
        k.Add("length", std::to_string(c.GetChannelLength(ch)));
        k.Add("samplingRate", std::to_string(c.GetSamplingRate(ch)));
        k.Add("max", Number(c.GetMaxChannelValue(ch)));
        k.Add("min", Number(c.GetMinChannelValue(ch)));
        std::string recounter;
        // A failing recounter read is stored as its message string, so one bad channel does not
        // abort the whole dump.
        try {
            recounter = Number(c.GetRecounter(ch));
        } catch (OrvException& e) {
            recounter = Quoted(e.Message());
        }
        k.Add("recounter", recounter);
        k.Add("station", StationJson(c.StationInfo[ch]));
        // Only the first channel, the one equal to the minimum, gets no leading comma.
        channels += (ch != c.GetMinChannel() ? ",\n    " : "\n    ") + k.Text();
    }
    o.Add("channels", channels + "\n  ]");
    o.Add("log", LogJson(ALog));
    return o.Text() + "\n";
}

// Produces an object with error type and text plus the log, for the case where Load returned no
// usable container.
std::string ErrorJson(const LoadResult& AResult) {
    JsonObject error;
    error.Add("type", Quoted(AResult.ErrorType));
    error.Add("text", Quoted(AResult.ErrorText));
    JsonObject o;
    o.Add("error", error.Text());
    o.Add("log", LogJson(AResult.Log));
    return o.Text() + "\n";
}

std::vector<double> ChannelSamples(signalprocessing& AContainer, unsigned AChannel) {
    // Reads length doubles starting at the address returned for sample 0; a zero length skips that
    // call and returns an empty vector.
    const unsigned length = AContainer.GetChannelLength(AChannel);
    std::vector<double> values(length);
    if (length) {
        const double* row = AContainer.GetSampleBlockAddress(AChannel, 0);
        std::copy(row, row + length, values.begin());
    }
    return values;
}

void WriteSamples(signalprocessing& AContainer, const std::string& AFolder) {
    // Bytes are written in native order, so this assertion fails the build on big-endian targets
    // and the files are always little-endian.
    static_assert(std::endian::native == std::endian::little, "samples are written in the machine's order");
    for (unsigned ch = AContainer.GetMinChannel(); ch <= AContainer.GetMaxChannel() && ch < MaxSignalChannels; ++ch) {
        // Channels that do not exist get no file at all.
        if (!AContainer.GetChannelExists(ch)) continue;
        const std::vector<double> values = ChannelSamples(AContainer, ch);
        char name[32];
        // Channel 7 gives /channel-007.f64; the leading slash means AFolder needs no trailing
        // separator.
        std::snprintf(name, sizeof name, "/channel-%03u.f64", ch);
        WriteFileAtomically(AFolder + name, std::string_view(reinterpret_cast<const char*>(values.data()),
                                                             values.size() * sizeof(double)));
    }
}

} // namespace Tavo::SigDump
