#include "plugins/readers/tests/FixtureWriters.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Tavo;
using namespace Tavo::ReaderTesting;
using Tavo::Testing::ScratchDir;

TEST(aramis2sig, ReadsInterleavedSamples) {
    ScratchDir dir;
    const std::string file = dir.File("ev.s25");
    AramisFile f;
    f.SamplesPerChannel = 1000;
    f.Build().Save(file);
    auto r = Read("aramis2sig2", file, dir.Path().string());
    ASSERT_TRUE(r.Container) << r.ErrorText;
    signalprocessing& c = *r.Container;
    EXPECT_EQ(c.GetChannelCount(), 3u);
    EXPECT_EQ(c.GetMaxChannel(), 2u);
    EXPECT_EQ(c.GetChannelLength(1), 1000u);
    EXPECT_EQ(c.GetSamplingRate(1), 2500u);
    unsigned offset = 10;
    EXPECT_EQ(c.GetSample(1, offset), 110.0);
    EXPECT_EQ(c.Hour, 12);
    EXPECT_EQ(c.Minute, 34);
    EXPECT_EQ(c.Second, 31);
    EXPECT_EQ(c.Millisecond, 250);
    EXPECT_EQ(c.Year, 2008);
    EXPECT_EQ(c.FileType, "ARAMIS1.1");
    EXPECT_FALSE(c.GetStationInfoExists());
    EXPECT_EQ(MessageOf([&] { c.GetStationInfo(0); }), "No information on station.");
    EXPECT_EQ(MessageOf([&] { c.GetRecounter(0); }), "aramis2sig::GetRecounter(): Magnification factor does not exist.");
    EXPECT_EQ(MessageOf([&] { c.GetRecounter(3); }), "aramis2sig::GetRecounter(): Channel number is out of range.");
    EXPECT_EQ(c.GetMaxChannelValue(2), 200.0 + 999.0);
}

TEST(aramis2sig, RateIsTruncated) {
    ScratchDir dir;
    const std::string file = dir.File("ev.s16");
    AramisFile f;
    f.Interval = 62;
    f.Build().Save(file);
    auto r = Read("aramis2sig2", file, dir.Path().string());
    ASSERT_TRUE(r.Container) << r.ErrorText;
    EXPECT_EQ(r.Container->GetSamplingRate(0), 16129u);
}

TEST(aramis2sig, Refusals) {
    ScratchDir dir;
    const std::string file = dir.File("bad.s25");
    struct Case {
        std::function<void(AramisFile&)> change;
        std::size_t cut;
        std::string type;
        std::string text;
    };
    const Case cases[] = {
        {[](AramisFile& f) { f.Day = 31; f.Month = 2; }, 0, "OrvEConversionError", "ERROR: Conversion of date/time value failed."},
        {[](AramisFile& f) { f.MinutesOfDay = 24 * 60; }, 0, "OrvEConversionError", "ERROR: Conversion of date/time value failed."},
        {[](AramisFile& f) { f.Channels = 0; }, 0, "OrvEOutOfRange", "ERROR: No channels in file. Operation aborted."},
        {[](AramisFile& f) { f.Channels = -3; }, 0, "OrvEOutOfRange", "ERROR: No channels in file. Operation aborted."},
        {[](AramisFile& f) { f.Interval = 0; }, 0, "OrvEOutOfRange", "ERROR: Wrong sampling interval. Operation aborted."},
        {[](AramisFile& f) { f.Interval = -5; }, 0, "OrvEOutOfRange", "ERROR: Wrong sampling interval. Operation aborted."},
        {[](AramisFile&) {}, 1, "OrvEIOError", "ERROR: Waveform data are incomplete. Operation aborted."},
        {[](AramisFile&) {}, 1000, "OrvEIOError", "ERROR: Cannot read header information. Operation aborted."},
    };
    for (const auto& c : cases) {
        AramisFile f;
        c.change(f);
        Bytes b = f.Build();
        b.Data().resize(b.Size() - std::min(c.cut, b.Size() - 5));
        b.Save(file);
        auto r = Read("aramis2sig2", file, dir.Path().string());
        EXPECT_FALSE(r.Container);
        EXPECT_EQ(r.ErrorType, c.type);
        EXPECT_EQ(r.ErrorText, c.text);
        EXPECT_EQ(r.Log.back(), c.text);
        std::filesystem::remove(file);
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    }
    auto r = Read("aramis2sig2", dir.File("missing.s25"), dir.Path().string());
    EXPECT_EQ(r.ErrorType, "OrvEIOError");
    EXPECT_EQ(r.ErrorText, "ERROR: Cannot open file: " + dir.File("missing.s25"));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(aramis2sig, MutationPass) {
    ScratchDir dir;
    const std::string file = dir.File("m.s25");
    AramisFile f;
    const Bytes b = f.Build();
    MutationPass("aramis2sig2", b.Data(), file, {3, 4, 6, 12, 17}, 5, 240);
}
