// spectral-run end to end: a Brune pulse written as a signal file, read back through the
// signal-file reader and analysed headless; and the refusals of the harness.
#ifdef TAVO_SPECTRAL_RUN
#include "main/spectral/SpectralSettings.h"
#include "main/spectral/tests/SpectralTesting.h"

#include "main/core/platform/Numbers.h"
#include "main/core/signalfile/TavoSignalFile.h"
#include "main/core/testing/TestFiles.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <charconv>
#include <cmath>

using namespace Tavo;
using namespace Tavo::SpectralTesting;
using Tavo::Testing::ReadText;
using Tavo::Testing::ScratchDir;

namespace {

// A signal file whose channel 0 holds the pulse and channel 1 a short trace of 20 samples.
void WriteSignalFile(const std::string& AFile, const BrunePulse& APulse) {
    // Channels get the 1-based numbers 1 and 2, the pulse's sample rate and double samples. All
    // channel descriptions come first, and the data blocks follow in the same channel order.
    Orvanda::TavoSignalFile file;
    file.GetHeader().Filename = "brune.bin";
    file.GetHeader().Channels = 2;
    file.SetStartTime(2020, 1, 2, 3, 4, 5, 0);
    const std::vector<double> traces[2] = {APulse.VelocityTrace(), std::vector<double>(20, 1e-6)};
    for (int ch = 0; ch < 2; ++ch) {
        Orvanda::QSFChannelInfo info;
        info.Name = "ST" + std::to_string(ch);
        info.Number = ch + 1;
        info.Component = "Z";
        info.Length = std::int32_t(traces[ch].size());
        info.DataType = "double";
        info.Active = 1;
        info.SampleRate = std::int32_t(APulse.SampleRate);
        file.AddChannel(info);
    }
    // Each block's size is in bytes: samples times sizeof(double).
    for (const auto& t : traces) file.AddDataBlock(t.data(), t.size() * sizeof(double));
    // The ASSERT leaves only this helper when the save fails.
    ASSERT_TRUE(file.Save(AFile));
}

struct Outcome {
    int Code = -1;
    std::string Out, Err;
};

// Puts the tool path in front as the program name. The two output files in the scratch directory
// are overwritten by each call, then read back whole.
Outcome RunTool(const ScratchDir& ADir, std::vector<std::string> AArgs) {
    AArgs.insert(AArgs.begin(), TAVO_SPECTRAL_RUN);
    Outcome o;
    o.Code = Testing::RunAndWait(AArgs, ADir.File("stdout.txt"), ADir.File("stderr.txt"));
    o.Out = ReadText(ADir.File("stdout.txt"));
    o.Err = ReadText(ADir.File("stderr.txt"));
    return o;
}

// The number after "AName": inside the JSON object that follows "AStage": (or at the top when
// AStage is empty).
double Field(const std::string& AJson, const std::string& AStage, const std::string& AName) {
    std::size_t from = 0;
    if (!AStage.empty()) from = AJson.find("\"" + AStage + "\": {");
    const std::size_t at = AJson.find("\"" + AName + "\": ", from);
    if (from == std::string::npos || at == std::string::npos) return std::nan("");
    const char* begin = AJson.data() + at + AName.size() + 4;
    double value = std::nan("");
    std::from_chars(begin, AJson.data() + AJson.size(), value);
    return value;
}

// Dir is declared first, so it exists when Signal and Settings take paths in it. End, (4096 - 1) /
// 1024 ≈ 3.999 s, is the time of the pulse's last sample, so the default window is the whole
// trace.
struct Scene {
    ScratchDir Dir;
    BrunePulse Pulse;
    std::string Signal = Dir.File("brune.qsf");
    std::string Settings = Dir.File("plain.xml");
    std::string End = FloatToStr((4096 - 1) / 1024.0);
    Scene() {
        WriteSignalFile(Signal, Pulse);
        SpectralSettings plain = PlainSettings();
        EXPECT_TRUE(ExportSpectralSettings(Settings, plain));
    }
    // The options come first, then the reader, the file, the channel index, and the window's start
    // and end in seconds; an empty AEnd takes End.
    Outcome Run(const std::vector<std::string>& AOptions, const std::string& AChannel = "0",
                const std::string& AStart = "0", const std::string& AEnd = "") {
        std::vector<std::string> args = AOptions;
        for (const std::string& a : {std::string(TAVO_QSF_READER), Signal, AChannel, AStart, AEnd.empty() ? End : AEnd})
            args.push_back(a);
        return RunTool(Dir, args);
    }
};

} // namespace

TEST(SpectralRun, BrunePulseFromASignalFile) {
    Scene scene;
    const std::string xml = scene.Dir.File("brune.xml");
    const Outcome o = scene.Run({"--settings", scene.Settings, "--wave", "P", "--distance", "5000", "--xml", xml});
    ASSERT_EQ(o.Code, 0) << o.Err << o.Out;
    const std::string& j = o.Out;
    // Channel index 0 comes back as channel number 1, and exponent 12 from PlainSettings gives the
    // 4096-point transform.
    EXPECT_EQ(Field(j, "", "channel"), 1);
    EXPECT_EQ(Field(j, "", "length"), 4096);
    EXPECT_EQ(Field(j, "", "sampleRate"), 1024);
    EXPECT_EQ(Field(j, "", "fftLength"), 4096);
    EXPECT_EQ(Field(j, "", "distance"), 5000);
    EXPECT_EQ(Field(j, "", "pathVelocity"), 5600);
    EXPECT_EQ(Field(j, "", "pathQualityFactor"), 400);
    EXPECT_NE(j.find("\"wave\": \"P\""), std::string::npos);
    // PlainSettings leaves the correction off; the P path takes 5600 m/s and Q 400.
    EXPECT_NE(j.find("\"attenuationCorrected\": false"), std::string::npos);

    EXPECT_NEAR(Field(j, "final", "corner_frequency"), 5.0, 0.01);
    // 2.6 matches (2/3)(log10 1e13 - 9.1). The level of 2.720e-7 matches 1e13 0.52 / (4 pi 2750
    // 4800^3 5000) ≈ 2.72e-7.
    EXPECT_NEAR(Field(j, "final", "moment_magnitude"), 2.6, 0.005);
    const std::pair<const char*, double> expected[] = {
        {"spectral_level", 2.720e-7}, {"energy", 2.35e6},       {"radius", 177.9},
        {"stress_drop", 7.77e5},      {"apparent_stress", 4.99e3}, {"average_displacement", 4.73e-3}};
    for (const auto& [name, value] : expected) EXPECT_NEAR(Field(j, "final", name), value, value * 0.01) << name;

    // The time-domain estimates must agree with the final ones to 0.1%; with nothing corrected,
    // the values before correction match exactly.
    for (const char* name : {"spectral_level", "corner_frequency"})
        EXPECT_NEAR(Field(j, "timeDomain", name), Field(j, "final", name), Field(j, "final", name) * 0.001) << name;
    for (const char* name : {"j", "k", "spectral_level", "corner_frequency"})
        EXPECT_EQ(Field(j, "beforeCorrection", name), Field(j, "final", name)) << name;

    // The XML export holds the selection; the default settings ask for the table beside it.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(xml.c_str()));
    const pugi::xml_node file = doc.child("tavo").child("data").child("selections").child("file");
    // The file's name attribute holds the bare file name, not the scratch path.
    EXPECT_STREQ(file.attribute("name").value(), "brune.qsf");
    EXPECT_STREQ(file.child("selectiongroup").attribute("channel").value(), "1");
    EXPECT_TRUE(file.child("selectiongroup").child("selection"));
}

TEST(SpectralRun, DefaultsWithoutSettingsFile) {
    Scene scene;
    // Without a settings file the tool's own settings apply: the S path velocity of 3240 m/s and
    // the attenuation correction on.
    const Outcome o = scene.Run({"--wave", "S", "--distance", "2500"});
    ASSERT_EQ(o.Code, 0) << o.Err;
    EXPECT_EQ(Field(o.Out, "", "pathVelocity"), 3240);
    EXPECT_NE(o.Out.find("\"attenuationCorrected\": true"), std::string::npos);
    EXPECT_GT(Field(o.Out, "final", "moment_magnitude"), 0);
}

// Exit code 1 marks a refused analysis and 2 a bad command line; an empty End uses the whole
// trace.
TEST(SpectralRun, Refusals) {
    Scene scene;
    const struct {
        const char* Name;
        std::vector<std::string> Options;
        std::string Channel, Start, End;
        int Code;
        const char* Message;
    } cases[] = {
        {"bad channel", {}, "5", "0", "", 1, "channel 5 does not exist"},
        {"start after end", {}, "0", "2", "1", 1, "START must come before END"},
        {"past the end", {}, "0", "1", "4", 1, "lies outside"},
        {"32 samples", {}, "0", "0", FloatToStr(31 / 1024.0), 1, "Selection must be longer then 32 samples."},
        {"short channel", {}, "1", "0", "0.1", 1, "lies outside"},
        {"fixed length too short",
         {"--settings", "short"}, "0", "0", "", 1, "Długość sejsmogramu"},
        {"no distance: no magnitude", {"--settings", scene.Settings}, "0", "0", "", 0, ""},
        {"unknown option", {"--fast"}, "0", "0", "", 2, "unknown option"},
        {"bad wave", {"--wave", "Q"}, "0", "0", "", 2, "the wave is"},
        {"not a number", {}, "zero", "0", "", 2, "CHANNEL"},
    };
    // The case table is built before this path is known, so its "short" placeholder is swapped for
    // the path in the loop. Exponent 6 gives 64 points for a 4096-sample window.
    const std::string shortSettings = scene.Dir.File("short.xml");
    SpectralSettings s = PlainSettings();
    s.FFTLengthExponent = 6;
    ASSERT_TRUE(ExportSpectralSettings(shortSettings, s));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::string> options = c.Options;
        for (std::string& o : options)
            if (o == "short") o = shortSettings;
        // The end 31/1024 s covers samples 0 to 31, 32 in all. Channel 1's 20 samples end near
        // 0.0186 s, so 0.1 lies outside.
        const Outcome o = scene.Run(options, c.Channel, c.Start, c.End);
        EXPECT_EQ(o.Code, c.Code) << o.Err;
        // An empty expected message is found at 0 in any text, so that case checks only the exit
        // code.
        EXPECT_NE(o.Err.find(c.Message), std::string::npos) << o.Err;
    }
    // A window of 33 samples is analysed.
    EXPECT_EQ(scene.Run({"--distance", "100"}, "0", "0.5", FloatToStr(0.5 + 32 / 1024.0)).Code, 0);
}

TEST(SpectralRun, NaNSamplesAndBadSettingsFiles) {
    Scene scene;
    // A pulse whose level is not a number.
    BrunePulse broken;
    // A NaN moment makes every sample from the onset on NaN; rewriting Signal replaces the scene's
    // file.
    broken.Moment = std::nan("");
    WriteSignalFile(scene.Signal, broken);
    Outcome o = scene.Run({"--settings", scene.Settings, "--distance", "5000"});
    EXPECT_EQ(o.Code, 1);
    EXPECT_NE(o.Err.find("no moment magnitude"), std::string::npos) << o.Err;

    const std::string bad = scene.Dir.File("bad.xml");
    // The first 400 characters of a valid settings file make a truncated file. A missing file gets
    // a different message, and both runs exit with 1.
    Testing::WriteText(bad, ReadText(scene.Settings).substr(0, 400));
    o = scene.Run({"--settings", bad});
    EXPECT_EQ(o.Code, 1);
    EXPECT_NE(o.Err.find("OrvEWrongOperation"), std::string::npos) << o.Err;
    o = scene.Run({"--settings", scene.Dir.File("missing.xml")});
    EXPECT_EQ(o.Code, 1);
    EXPECT_NE(o.Err.find("is not a spectral analysis settings file"), std::string::npos) << o.Err;
}
#endif
