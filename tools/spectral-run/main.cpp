// spectral-run: the spectral module's analysis of one window of one channel, headless.
//   spectral-run [--settings XML] [--wave P|S|default] [--distance M] [--xml OUT]
//                PLUGIN FILE CHANNEL START END
// FILE is read through the reader plug-in PLUGIN; CHANNEL is the container's channel index; the
// window holds the samples floor(t * rate + 0.5) from START to END (seconds), taken as velocities
// in m/s without gain or filters. One worker pass analyses it with the settings file (or the
// defaults); --xml writes the XML export (and the text table when the settings ask for it).
// Prints JSON with the window, the path constants and the stages final, timeDomain and
// beforeCorrection. Exit 1, with the reasons on standard error, when the window cannot be taken,
// a box reported a failure or no magnitude was estimated; 2 on usage errors.
#include "main/core/OrvException.h"
#include "main/core/messages/HeadlessReporter.h"
#include "main/core/platform/LargeBlocks.h"
#include "main/core/platform/Numbers.h"
#include "main/spectral/SpectralProcessing.h"
#include "main/spectral/frameFFTSpectrumThread.h"
#include "plugins/readers/common/ReaderModule.h"
#include "tools/sigdump/SigDump.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

using namespace Tavo;

namespace {

struct Options {
    std::string Settings, Xml, Plugin, File;
    std::uint8_t Wave = wtDefault;
    std::string WaveText = "default";
    double Distance = 0;
    int Channel = 0;
    double Start = 0, End = 0;
};

int Usage(const std::string& AWhy) {
    std::fprintf(stderr, "spectral-run: %s\n", AWhy.c_str());
    std::fputs("usage: spectral-run [--settings XML] [--wave P|S|default] [--distance M] [--xml OUT] "
               "PLUGIN FILE CHANNEL START END\n",
               stderr);
    return 2;
}

int Fail(const std::string& AText) {
    std::fprintf(stderr, "spectral-run: %s\n", AText.c_str());
    return 1;
}

bool Number(const std::string& AText, double& AValue) {
    return TryStrToFloatAnySeparator(AText, AValue) && std::isfinite(AValue) && !AText.empty();
}

// 0 when the options are complete, else the usage error's exit code (after its message).
int Parse(int argc, char** argv, Options& AOut) {
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool valued = arg == "--settings" || arg == "--wave" || arg == "--distance" || arg == "--xml";
        if (valued) {
            if (i + 1 >= argc) return Usage(arg + " needs a value");
            const std::string value = argv[++i];
            if (arg == "--settings") AOut.Settings = value;
            if (arg == "--xml") AOut.Xml = value;
            if (arg == "--distance" && (!Number(value, AOut.Distance) || AOut.Distance < 0))
                return Usage("the distance must be a number of metres");
            if (arg == "--wave") {
                if (value == "P") AOut.Wave = wtPrimary;
                else if (value == "S") AOut.Wave = wtSecondary;
                else if (value == "default") AOut.Wave = wtDefault;
                else return Usage("the wave is P, S or default");
                AOut.WaveText = value;
            }
        } else if (arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9')) {
            return Usage("unknown option " + arg);
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 5) return Usage("PLUGIN FILE CHANNEL START END are needed");
    AOut.Plugin = positional[0];
    AOut.File = positional[1];
    if (!TryStrToInt(positional[2], AOut.Channel)) return Usage("CHANNEL must be a whole number");
    if (!Number(positional[3], AOut.Start) || !Number(positional[4], AOut.End))
        return Usage("START and END must be numbers of seconds");
    return 0;
}

std::string Json(double AValue) {
    if (!std::isfinite(AValue)) return "null";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, AValue, std::chars_format::general, 17);
    return std::string(buffer, result.ptr);
}

std::string Quoted(const std::string& AText) {
    std::string out = "\"";
    for (unsigned char c : AText) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\u%04x", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

std::string StageJson(const SourceParameters& P) {
    const std::pair<const char*, double> fields[] = {
        {"j", P.j},
        {"k", P.k},
        {"spectral_level", P.spectral_level},
        {"corner_frequency", P.corner_frequency},
        {"seismic_moment", P.seismic_moment},
        {"moment_magnitude", P.moment_magnitude},
        {"energy", P.energy},
        {"radius", P.radius},
        {"stress_drop", P.stress_drop},
        {"apparent_stress", P.apparent_stress},
        {"average_displacement", P.average_displacement}};
    std::string out = "{";
    for (const auto& [name, value] : fields) out += (out.size() > 1 ? ", " : "") + Quoted(name) + ": " + Json(value);
    return out + "}";
}

// The window of the channel as a selection, or null after a message.
std::unique_ptr<Selection> TakeWindow(signalprocessing& AContainer, const Options& AOptions) {
    const int ch = AOptions.Channel;
    if (ch < 0 || unsigned(ch) >= MaxSignalChannels || !AContainer.GetChannelExists(unsigned(ch))) {
        Fail("channel " + IntToStr(ch) + " does not exist in " + AOptions.File + ".");
        return nullptr;
    }
    const unsigned rate = AContainer.GetSamplingRate(unsigned(ch));
    const unsigned length = AContainer.GetChannelLength(unsigned(ch));
    if (rate == 0) {
        Fail("channel " + IntToStr(ch) + " has no sampling rate.");
        return nullptr;
    }
    if (!(AOptions.Start < AOptions.End)) {
        Fail("START must come before END.");
        return nullptr;
    }
    const double first = std::floor(AOptions.Start * rate + 0.5), last = std::floor(AOptions.End * rate + 0.5);
    if (first < 0 || last >= double(length)) {
        Fail("the window from sample " + FloatToStr(first) + " to " + FloatToStr(last) + " lies outside the " +
             IntToStr(length) + " samples of channel " + IntToStr(ch) + ".");
        return nullptr;
    }
    const unsigned i0 = unsigned(first), i1 = unsigned(last);
    if (i1 - i0 + 1 <= 32) {
        Fail("Selection must be longer then 32 samples.");
        return nullptr;
    }
    auto s = std::make_unique<Selection>();
    s->FileName = std::filesystem::path(AOptions.File).filename().string();
    s->Channel = ch + 1;
    s->Length = i1 - i0 + 1;
    s->Serial = 1;
    s->SerialText = "1";
    s->SampleRate = rate;
    s->Name = "Selection" + FormatFloat("00", ch + 1) + ":" + FormatFloat("00", 2);
    s->StartMarker.Name = "sel_start";
    s->StartMarker.WaveType = AOptions.Wave;
    s->EndMarker.Name = "sel_end";
    s->StartTime = AOptions.Start;
    s->EndTime = AOptions.End;
    s->Distance = AOptions.Distance;
    // The window is read where the container keeps it, not through a copy of the whole channel.
    const double* samples = AContainer.GetSampleBlockAddress(unsigned(ch), i0);
    s->RawVelocity.assign(samples, samples + s->Length);
    const double dt = 1.0 / rate;
    s->TimeAxis.resize(s->Length);
    for (unsigned i = i0; i <= i1; ++i) s->TimeAxis[i - i0] = i * dt;
    return s;
}

int Run(const Options& AOptions) {
    HeadlessSpectralView view;
    if (!AOptions.Settings.empty() && !ImportSpectralSettings(AOptions.Settings, view.Settings))
        return Fail(AOptions.Settings + " is not a spectral analysis settings file.");

    std::error_code error;
    const std::string plugin = std::filesystem::absolute(AOptions.Plugin, error).string();
    SigDump::LoadResult loaded = SigDump::Load(plugin, AOptions.File, NewSampleFileName(), "");
    if (!loaded.Container) return Fail(AOptions.File + ": " + loaded.ErrorType + ": " + loaded.ErrorText);
    std::unique_ptr<Selection> window = TakeWindow(*loaded.Container, AOptions);
    if (!window) return 1;
    // The recording is not needed past its window: its memory serves the analysis.
    loaded.Container.reset();

    // The boxes of the analysis go to standard error and are counted.
    HeadlessReporter reporter(&std::cerr);
    struct Installed {
        Reporter* Previous;
        ~Installed() { InstallReporter(Previous); }
    } installed{InstallReporter(&reporter)};
    int rc = 0;
    {
        frameFFTSpectrumThread worker(&view);
        // Queued before the first pass, so that no setting can drop it.
        worker.AddSelection(std::move(window));
        worker.RunCycle();
        if (worker.Processed().empty()) return Fail("the window was not analysed.");
        const Selection& s = *worker.Processed().front();
        if (!AOptions.Xml.empty() && !worker.ExportXML(AOptions.Xml)) rc = Fail("cannot write " + AOptions.Xml + ".");

        std::string out = "{\n";
        auto add = [&out](const char* AName, const std::string& AValue) {
            out += std::string(out.size() > 2 ? ",\n" : "") + "  " + Quoted(AName) + ": " + AValue;
        };
        add("file", Quoted(AOptions.File));
        add("channel", IntToStr(s.Channel));
        add("length", IntToStr(s.Length));
        add("sampleRate", IntToStr(s.SampleRate));
        add("fftLength", IntToStr(SpectralFFTLength(worker.Settings(), s.Length)));
        add("wave", Quoted(AOptions.WaveText));
        add("distance", Json(s.Distance));
        add("pathVelocity", Json(s.PathVelocity));
        add("pathQualityFactor", Json(s.PathQualityFactor));
        add("attenuationCorrected", s.AttenuationCorrected ? "true" : "false");
        add("final", StageJson(s.Final));
        add("timeDomain", StageJson(s.TimeDomain));
        add("beforeCorrection", StageJson(s.BeforeCorrection));
        std::fputs((out + "\n}\n").c_str(), stdout);

        for (const auto& m : reporter.Messages())
            if (m.MessageKind == HeadlessReporter::Kind::Error || m.MessageKind == HeadlessReporter::Kind::Warning)
                rc = 1;
        if (s.Final.moment_magnitude == UnsetMagnitude) rc = Fail("no moment magnitude was estimated.");
    }
    return rc;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (const int rc = Parse(argc, argv, options)) return rc;
    // The reader's blocks, freed once the recording is read, then hold the window and its analysis.
    KeepFreedBlocksForReuse();
    try {
        return Run(options);
    } catch (const Orvanda::OrvException& e) {
        return Fail(std::string(SigDump::ExceptionTypeName(e)) + ": " + e.Message());
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}
