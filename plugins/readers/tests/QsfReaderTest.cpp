/*
 * Tests the qsf2sig2 reader on signal files written through TavoSignalFile by WriteQsf, whose
 * samples encode the channel and sample index. The tests cover version 1.3 with four sample types,
 * markers and station fields, and the fields that versions 1.0 and 1.2 drop or add. They also
 * check that truncated, empty or patched files fail and leave the scratch directory empty, and run
 * a mutation pass over header counts.
 */
#include "plugins/readers/tests/FixtureWriters.h"

#include "main/core/platform/Numbers.h"
#include "main/core/signalfile/TavoSignalFile.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Tavo;
using namespace Tavo::ReaderTesting;
using Orvanda::QSFChannelInfo;
using Orvanda::TavoSignalFile;
using Tavo::Testing::ScratchDir;

namespace {

// A signal file of the given version whose channel i has ALengths[i] samples of type ATypes[i]:
// value s * 3 - i for sample s (second block: the negated values).
void WriteQsf(const std::string& AFile, const std::string& AVersion, const std::vector<int>& ALengths,
              const std::vector<std::string>& ATypes) {
    TavoSignalFile file;
    file.SetVersion(AVersion);
    file.GetHeader().Filename = "source.bin";
    file.GetHeader().Channels = static_cast<std::int32_t>(ALengths.size());
    file.GetHeader().Longitude = 16.1;
    file.SetStartTime(2019, 7, 23, 14, 5, 42, 125);
    file.SetCoordinates(10, 20, 30, static_cast<unsigned>(-1));
    for (std::size_t i = 0; i < ALengths.size(); ++i) {
        QSFChannelInfo info;
        info.Name = "ST" + std::to_string(i);
        info.Number = static_cast<std::int32_t>(i + 1);
        info.Component = "Z";
        info.X = 100.0 + i;
        info.Magnification = 0.5 * (i + 1);
        info.Length = ALengths[i];
        info.DataType = ATypes[i];
        // Channel 1 gets Active 2, which the reader does not treat as active.
        info.Active = i == 1 ? 2 : 1;
        info.SampleRate = 250;
        // Slots 0 and 10 hold codes 0 and -2, which the version 1.3 test expects to be skipped,
        // leaving only the markers with codes 4 and 7.
        info.MarkerCodes[0] = 0;
        info.MarkerCodes[3] = 4;
        info.MarkerTimes[3] = 1.25;
        info.MarkerCodes[10] = -2;
        info.MarkerCodes[49] = 7;
        info.MarkerTimes[49] = 2.5;
        info.Extra2 = 9.5;
        file.AddChannel(info);
    }
    // Each block round writes one block per channel in channel order. The second block, which
    // version 1.2 has per OlderVersions, holds negated values.
    const int blocks = file.BlocksPerChannel();
    for (int b = 0; b < blocks; ++b)
        for (std::size_t i = 0; i < ALengths.size(); ++i) {
            Bytes block;
            for (int s = 0; s < ALengths[i]; ++s) {
                // For example, block 0, channel 1, sample 2 gives 5. Float and double types add
                // 0.1, and the first sample of an int16 channel is forced to -32768.
                const double v = (b ? -1 : 1) * (s * 3.0 - static_cast<double>(i));
                if (ATypes[i] == "int16") block.Append<std::int16_t>(static_cast<std::int16_t>(s == 0 ? -32768 : v));
                else if (ATypes[i] == "int32") block.Append<std::int32_t>(static_cast<std::int32_t>(v));
                else if (ATypes[i] == "float") block.Append<float>(static_cast<float>(v + 0.1));
                else block.Append<double>(v + 0.1);
            }
            file.AddDataBlock(block.Data().data(), block.Size());
        }
    ASSERT_TRUE(file.Save(AFile));
}

} // namespace

TEST(qsf, Version13StationsPicksAndTypes) {
    ScratchDir dir;
    const std::string file = dir.File("ev.qsf");
    WriteQsf(file, "1.3", {6, 4, 5, 3}, {"int16", "int32", "float", "double"});
    auto r = Read("qsf2sig2", file, dir.Path().string());
    ASSERT_TRUE(r.Container) << r.ErrorText;
    signalprocessing& c = *r.Container;
    EXPECT_EQ(c.FileType, "QSF" + FormatFloat("0.0", 1.3));
    EXPECT_EQ(c.GetChannelCount(), 4u);
    EXPECT_EQ(c.Millisecond, 125);
    EXPECT_EQ(c.GetX(), 10.0);
    EXPECT_EQ(c.GetLongitude(), 16.1);
    // Channel 0 starts with the forced -32768, then continues as s * 3.
    EXPECT_EQ(Samples(c, 0), std::vector<double>({-32768, 3, 6, 9, 12, 15}));
    EXPECT_EQ(Samples(c, 1), std::vector<double>({-1, 2, 5, 8}));
    EXPECT_EQ(c.GetMaxChannelValue(0), 15.0);
    EXPECT_EQ(c.GetMinChannelValue(0), -32768.0);
    EXPECT_EQ(c.GetMaxChannelValue(1), 8.0);   // the zeros beyond the channel's length do not count
    // Channel 2 sample 1 is 3 - 2 + 0.1, rounded through float.
    EXPECT_EQ(Samples(c, 2)[1], static_cast<double>(static_cast<float>(1 + 0.1)));
    EXPECT_EQ(Samples(c, 3)[2], 3.1);
    EXPECT_EQ(c.Table.GetLine(1)[5], 0.0);   // shorter rows end in zeros
    const StationInfo* s = c.GetStationInfo(0);
    EXPECT_EQ(s->Name, "ST0");
    EXPECT_EQ(s->Number, 1);
    EXPECT_EQ(s->SamplingRate, 250u);
    EXPECT_EQ(s->Extra2, 9.5);
    ASSERT_EQ(s->Markers.size(), 2u);
    EXPECT_EQ(s->Markers[0].Code, 4);
    EXPECT_EQ(s->Markers[1].Code, 7);
    EXPECT_EQ(s->Markers[1].Time, 2.5);
    EXPECT_FALSE(c.GetChannelActive(1));   // Active 2 is not active
    // The magnification of channel 2 is 0.5 * (2 + 1) = 1.5.
    EXPECT_EQ(c.GetRecounter(2), 1.5);
    EXPECT_EQ(MessageOf([&] { c.GetRecounter(4); }), "qsf::GetRecounter(): Channel number is out of range.");
    EXPECT_FALSE(c.HasIntegratedTraces);
    // The log line names the zero-based channel index, then the stored and the resulting type.
    EXPECT_EQ(std::find(r.Log.begin(), r.Log.end(), "03: <double> => <double> (3 samples)") != r.Log.end(), true);
}

TEST(qsf, OlderVersions) {
    ScratchDir dir;
    const std::string file = dir.File("EVENT.QSF");
    WriteQsf(file, "1.0", {5, 5}, {"int16", "int16"});
    auto r = Read("qsf2sig2", file, dir.Path().string());
    ASSERT_TRUE(r.Container) << r.ErrorText;
    // Version 1.0 carries no markers, Extra2 or longitude, so these read as empty or zero.
    EXPECT_EQ(r.Container->FileType, "QSF" + FormatFloat("0.0", 1.0));
    EXPECT_TRUE(r.Container->GetStationInfo(0)->Markers.empty());
    EXPECT_EQ(r.Container->GetStationInfo(0)->Extra2, 0.0);
    EXPECT_EQ(r.Container->GetLongitude(), 0.0);
    r.Container.reset();

    WriteQsf(file, "1.2", {5, 3}, {"int32", "double"});
    r = Read("qsf2sig2", file, dir.Path().string());
    ASSERT_TRUE(r.Container) << r.ErrorText;
    signalprocessing& c = *r.Container;
    EXPECT_TRUE(c.HasIntegratedTraces);
    // Integrated samples come from the negated second block: channel 0 sample 4 is -12, and
    // channel 1 sample 2 is -(6 - 1) + 0.1.
    EXPECT_EQ(c.GetSampleInt(0, 4), -12.0);
    EXPECT_EQ(c.GetSampleInt(1, 2), -(6.0 - 1) + 0.1);
    EXPECT_EQ(Samples(c, 1)[2], 5.1);
}

TEST(qsf, Refusals) {
    ScratchDir dir;
    const std::string file = dir.File("ev.qsf");
    WriteQsf(file, "1.3", {50, 50}, {"int16", "int16"});
    const auto whole = Testing::ReadBytes(file);
    struct Case { std::size_t keep; std::string type; };
    // Cuts the file to one byte short, 100 bytes short, 40 bytes and 10 bytes. Each read must fail
    // as an I/O error whose text starts with "ERROR: ".
    for (std::size_t keep : {whole.size() - 1, whole.size() - 100, std::size_t{40}, std::size_t{10}}) {
        Testing::WriteBytes(file, std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<long>(keep)));
        auto r = Read("qsf2sig2", file, dir.Path().string());
        EXPECT_FALSE(r.Container) << keep;
        EXPECT_EQ(r.ErrorType, "OrvEIOError") << keep;
        EXPECT_EQ(r.ErrorText.rfind("ERROR: ", 0), 0u) << r.ErrorText;
        EXPECT_EQ(r.Log.back(), "ERROR: Unexpected error occurred. Aborted.");
        std::filesystem::remove(file);
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    }
    // Channels of length zero and a file with no channels each fail with their own message.
    WriteQsf(file, "1.3", {0, 0}, {"int16", "int16"});
    auto r = Read("qsf2sig2", file, dir.Path().string());
    EXPECT_EQ(r.ErrorText, "ERROR: No waveform data in file. Operation aborted.");
    WriteQsf(file, "1.3", {}, {});
    r = Read("qsf2sig2", file, dir.Path().string());
    EXPECT_EQ(r.ErrorType, "OrvEOutOfRange");
    EXPECT_EQ(r.ErrorText, "ERROR: No channels in file. Operation aborted.");
    // The extension is refused even for a path that was never written.
    r = Read("qsf2sig2", dir.File("ev.bin"), dir.Path().string());
    EXPECT_EQ(r.ErrorType, "OrvEWrongOperation");
    EXPECT_EQ(r.ErrorText, "Wrong file extension (must be ''.qsf'').");
    // A header that claims more channels than the container holds.
    const std::string many = dir.File("many.qsf");
    WriteQsf(many, "1.3", {1}, {"int16"});
    Bytes patched;
    patched.Data() = Testing::ReadBytes(many);
    // 16 + 4 + 10 skips the filename count and the ten characters of "source.bin", reaching the
    // channel count.
    patched.Put<std::int32_t>(16 + 4 + 10, 193).Save(many);
    r = Read("qsf2sig2", many, dir.Path().string());
    EXPECT_FALSE(r.Container);
    EXPECT_EQ(r.ErrorText.rfind("ERROR: ", 0), 0u) << r.ErrorText;
    std::filesystem::remove(many);
    std::filesystem::remove(file);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(qsf, MutationPass) {
    ScratchDir dir;
    const std::string file = dir.File("m.qsf");
    // Two channels of different lengths and sample sizes.
    WriteQsf(file, "1.3", {20, 30}, {"int16", "float"});
    // The filename's count, the channel count and the first record's name count.
    MutationPass("qsf2sig2", Testing::ReadBytes(file), file, {16, 16 + 4 + 10, 16 + 4 + 10 + 4 + 24 + 28 + 24}, 12, 240);
}
