// One seeded recording written in every format reads back as the same samples, rate and start.
#include "plugins/readers/tests/FixtureWriters.h"

#include "main/core/network/NetFileInfo.h"
#include "main/core/platform/DateTime.h"
#include "main/core/platform/Numbers.h"
#include "main/core/signalfile/TavoSignalFile.h"

#include <gtest/gtest.h>

using namespace Tavo;
using namespace Tavo::ReaderTesting;
using Tavo::Testing::ScratchDir;

namespace {

const char* const Names[] = {"STA", "STB", "STC"};

std::string WriteEmag(const Recording& R, const ScratchDir& ADir) {
    EmagFile f;
    f.DateTime = EncodeDate(R.Year, R.Month, R.Day) + EncodeTime(R.Hour, R.Minute, R.Second, R.Millisecond);
    for (int c = 0; c < R.Channels; ++c) {
        EmagStation s;
        s.Name = Names[c];
        s.Components = {{"Z", 1, {}}};
        s.Length = R.SamplesPerChannel;
        s.Interval = 1000.0 / R.Rate;
        s.Samples = {std::vector<double>(R.Values[c].begin(), R.Values[c].end())};
        f.Stations.push_back(s);
    }
    f.Save(ADir.File("event.bin"));
    return ADir.File("event.bin");
}

std::string WriteAramis(const Recording& R, const ScratchDir& ADir) {
    AramisFile f;
    f.Channels = R.Channels;
    f.Interval = static_cast<int>(1000000 / R.Rate);
    f.Year = R.Year;
    f.Month = R.Month;
    f.Day = R.Day;
    f.MinutesOfDay = R.Hour * 60 + R.Minute;
    f.Second = R.Second;
    f.Millisecond = R.Millisecond;
    f.Values = R.Values;
    f.Build().Save(ADir.File("event.s25"));
    return ADir.File("event.s25");
}

std::string WriteMbj(const Recording& R, const ScratchDir& ADir) {
    MbjFile f;
    f.Year = R.Year;
    f.Month = R.Month;
    f.Day = R.Day;
    f.Hour = R.Hour;
    f.Minute = R.Minute;
    f.Second = R.Second;
    f.Millisecond = R.Millisecond;
    f.Rate = R.Rate;
    f.Channels.resize(static_cast<std::size_t>(R.Channels));
    f.Values = R.Values;
    f.Build().Save(ADir.File("event.mbj"));
    return ADir.File("event.mbj");
}

std::string WriteQsf(const Recording& R, const ScratchDir& ADir) {
    Orvanda::TavoSignalFile file;
    file.GetHeader().Channels = R.Channels;
    file.SetStartTime(static_cast<std::uint16_t>(R.Year), static_cast<std::uint16_t>(R.Month),
                      static_cast<std::uint16_t>(R.Day), static_cast<std::uint16_t>(R.Hour),
                      static_cast<std::uint16_t>(R.Minute), static_cast<std::uint16_t>(R.Second),
                      static_cast<std::uint16_t>(R.Millisecond));
    for (int c = 0; c < R.Channels; ++c) {
        Orvanda::QSFChannelInfo info;
        info.Name = Names[c];
        info.Length = R.SamplesPerChannel;
        info.DataType = "int16";
        info.SampleRate = static_cast<std::int32_t>(R.Rate);
        file.AddChannel(info);
    }
    for (int c = 0; c < R.Channels; ++c) {
        Bytes block;
        for (int v : R.Values[c]) block.Append<std::int16_t>(static_cast<std::int16_t>(v));
        file.AddDataBlock(block.Data().data(), block.Size());
    }
    EXPECT_TRUE(file.Save(ADir.File("event.qsf")));
    return ADir.File("event.qsf");
}

// ARAMIS ME text with its network file; returns the file and sets the reader options.
std::string WriteMe(const Recording& R, const ScratchDir& ADir, std::string& AOptions) {
    NetFileInfo network;
    for (int c = 0; c < R.Channels; ++c)
        network.AddChannel(Names[c], c + 1, "Z", 1.0 * c, 2.0, 3.0, 1.0, true, static_cast<std::int32_t>(R.Rate));
    network.Save(ADir.File("net.ncf"));
    AOptions = "ARAMISMEASCII_EARLYBIND=" + ADir.File("net.ncf") + ";";
    char name[64];
    std::snprintf(name, sizeof name, "ev_%02d%02d%02d_%02d%02d%02d%03d.me", R.Year % 100, R.Month, R.Day, R.Hour,
                  R.Minute, R.Second, R.Millisecond);
    std::string text = "STA STB STC\r\n";
    for (int s = 0; s < R.SamplesPerChannel; ++s) {
        text += std::to_string(s);
        for (int c = 0; c < R.Channels; ++c) text += " " + std::to_string(R.Values[c][s]);
        text += "\r\n";
    }
    Testing::WriteText(ADir.File(name), text);
    return ADir.File(name);
}

} // namespace

TEST(CrossFormat, OneRecordingReadsTheSameInEveryFormat) {
    const Recording R = SeededRecording(20190723);
    ScratchDir dir, temp;
    std::string meOptions;
    struct Format { const char* plugin; std::string file; std::string options; };
    const Format formats[] = {
        {"emag2sig2", WriteEmag(R, dir), ""},   {"aramis2sig2", WriteAramis(R, dir), ""},
        {"mbi2sig2", WriteMbj(R, dir), ""},     {"qsf2sig2", WriteQsf(R, dir), ""},
        {"asc2sig2", WriteMe(R, dir, meOptions), ""},
    };
    const double start = EncodeDate(R.Year, R.Month, R.Day) + EncodeTime(R.Hour, R.Minute, R.Second, R.Millisecond);
    for (const auto& f : formats) {
        const std::string options = std::string(f.plugin) == "asc2sig2" ? meOptions : f.options;
        auto r = Read(f.plugin, f.file, temp.Path().string(), options);
        ASSERT_TRUE(r.Container) << f.plugin << ": " << r.ErrorText;
        signalprocessing& c = *r.Container;
        ASSERT_EQ(c.GetChannelCount(), 3u) << f.plugin;
        EXPECT_EQ(StartParts(c), std::vector<int>({R.Year, R.Month, R.Day, R.Hour, R.Minute, R.Second, R.Millisecond}))
            << f.plugin;
        EXPECT_NEAR(c.DateTime, start, 1e-9) << f.plugin;
        for (unsigned ch = 0; ch < 3; ++ch) {
            const std::vector<double> samples = Samples(c, ch);
            EXPECT_EQ(samples, std::vector<double>(R.Values[ch].begin(), R.Values[ch].end())) << f.plugin << " " << ch;
            EXPECT_EQ(c.GetSamplingRate(ch), R.Rate) << f.plugin << " " << ch;
        }
    }
}
