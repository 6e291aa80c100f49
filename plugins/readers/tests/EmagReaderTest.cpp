#include "plugins/readers/tests/ReaderTesting.h"
#include "plugins/readers/tests/FixtureWriters.h"

#include "plugins/readers/emag2sig2/emag2sig.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Tavo;
using namespace Tavo::ReaderTesting;
using Tavo::Testing::ScratchDir;

namespace {

EmagFile TwoStations() {
    EmagFile f;
    EmagStation a;
    a.Name = "ST07";
    a.Components = {{"Z", 1, {{2, 750.0}, {0, 5.0}, {-3, 9.0}}}, {"N", -1, {}}, {"E", 5, {}}};
    a.Length = 12;
    a.Interval = 2.0;
    a.SensorType = 3;
    EmagStation b;
    b.Name = "ST08";
    b.Components = {{"Z", 1, {}}};
    b.Length = 20;
    b.Interval = 2.0;
    f.Stations = {a, b};
    return f;
}

} // namespace

TEST(emag2sig, ReadsStationsComponentsPicksAndSamples) {
    ScratchDir dir;
    const std::string file = dir.File("event.bin");
    EmagFile f = TwoStations();
    f.Save(file);
    auto r = Read("emag2sig2", file, dir.Path().string());
    ASSERT_TRUE(r.Container) << r.ErrorText;
    signalprocessing& c = *r.Container;
    EXPECT_EQ(c.FileType, "EMAGSIGNALv1.0");
    EXPECT_EQ(c.GetChannelCount(), 4u);
    EXPECT_EQ(c.GetMaxChannel(), 3u);
    EXPECT_EQ(c.GetStationInfo(0)->Name, "ST07Z");
    EXPECT_EQ(c.GetStationInfo(2)->Name, "ST07E");
    EXPECT_EQ(c.GetStationInfo(3)->Name, "ST08Z");
    EXPECT_EQ(c.GetStationInfo(1)->Number, 1);
    EXPECT_EQ(c.GetStationInfo(3)->SensorType, 'V');
    EXPECT_EQ(c.GetSamplingRate(0), 500u);
    ASSERT_EQ(c.GetStationInfo(0)->Markers.size(), 1u);
    EXPECT_EQ(c.GetStationInfo(0)->Markers[0].Code, 2);
    EXPECT_EQ(c.GetStationInfo(0)->Markers[0].Time, 0.75);
    EXPECT_EQ(c.GetRecounter(0), 0.001);
    EXPECT_EQ(c.GetRecounter(1), -0.001);
    EXPECT_EQ(c.GetRecounter(2), 0.001);
    EXPECT_EQ(MessageOf([&] { c.GetRecounter(4); }), "emag2sig::GetRecounter(): Channel number is out of range.");
    // Shorter channels: the row is as wide as the longest, the rest stays 0.
    EXPECT_EQ(c.GetChannelLength(0), 12u);
    EXPECT_EQ(c.GetChannelLength(3), 20u);
    EXPECT_EQ(Samples(c, 2), f.ChannelValues(2));
    EXPECT_EQ(Samples(c, 3), f.ChannelValues(3));
    EXPECT_EQ(c.Table.GetLine(0)[12], 0.0);
    EXPECT_TRUE(c.GetLocationExists());
    EXPECT_EQ(c.GetX(), f.X);

    const auto has = [&](const std::string& line) {
        return std::find(r.Log.begin(), r.Log.end(), line) != r.Log.end();
    };
    EXPECT_TRUE(has("  WARNING: Channel #0: Other sensor type then V (geophone/seismometer) is not properly handled. "
                    "Assuming geophone-type sensor."));
    EXPECT_TRUE(has("  WARNING: Channel #0: Unknown polarization, assumed positive (normal) polarity of the sensor "
                    "what may be inapropriate."));
    EXPECT_TRUE(has("Loaded waveform #3"));
    EXPECT_TRUE(has("  Polarization: -1.0"));
}

TEST(emag2sig, StartTimeDecodesToTheNearestMillisecond) {
    ScratchDir dir;
    const std::string file = dir.File("t.bin");
    EmagFile f = TwoStations();
    // 2008-03-14 10:22:31.250 less a fraction of a millisecond, as a float sum would store it.
    f.DateTime = 39521.0 + (10 * 3600 + 22 * 60 + 31.25) / 86400.0 - 1e-9;
    f.Save(file);
    auto r = Read("emag2sig2", file, dir.Path().string());
    ASSERT_TRUE(r.Container) << r.ErrorText;
    const auto& c = *r.Container;
    EXPECT_EQ(StartParts(c), (std::vector<int>{2008, 3, 14, 10, 22, 31, 250}));
    EXPECT_EQ(c.Date, 39521.0);
}

TEST(emag2sig, RateFromTheUnroundedInterval) {
    struct Case { double interval; std::uint32_t rate; };
    const Case cases[] = {{2.0, 500}, {0.3, 3333}, {1.0 / 3.0, 3000}, {0.125, 8000}, {0.004, 250000},
                          {0.0, 0}, {-1.0, 0}, {1e-300, 0}};
    for (const auto& c : cases) EXPECT_EQ(Orvanda::emag2sig::RateOfInterval(c.interval), c.rate) << c.interval;
}

TEST(emag2sig, ShortTextLengthStaysInsideItsSlot) {
    unsigned char slot[11] = {200, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'};
    EXPECT_EQ(Orvanda::emag2sig::getStr(slot, 11), "ABCDEFGHIJ");
    slot[0] = 3;
    EXPECT_EQ(Orvanda::emag2sig::getStr(slot, 11), "ABC");
}

TEST(emag2sig, Refusals) {
    ScratchDir dir;
    const std::string file = dir.File("bad.bin");
    struct Case {
        std::function<void(EmagFile&)> change;
        std::string type;
        std::string text;
        std::string line;
    };
    const std::string maxLine = "ERROR: Cannot handle more then 192 channels.";
    const Case cases[] = {
        {[](EmagFile& f) { f.Type = "EMAGSIGNALv1.1"; }, "OrvEWrongOperation", "Undefined EMAG header.",
         "ERROR: Undefined EMAG header. Cannot process the file. Operation aborted."},
        {[](EmagFile& f) { f.Type = "emagsignalv1.0"; }, "OrvEWrongOperation", "Undefined EMAG header.", ""},
        {[](EmagFile& f) { f.StationCountOverride = 193; }, "OrvEOutOfRange", "ERROR: Maximum number of channels reached.", maxLine},
        {[](EmagFile& f) { f.StationCountOverride = -1; }, "OrvEOutOfRange", "ERROR: Maximum number of channels reached.", maxLine},
        {[](EmagFile& f) {
             EmagStation s = f.Stations[1];
             s.Components = {{"Z", 1, {}}, {"N", 1, {}}, {"E", 1, {}}};
             f.Stations.assign(65, s);   // 195 channels
         },
         "OrvEOutOfRange", "ERROR: Maximum number of channels reached.", maxLine},
        {[](EmagFile& f) { f.Stations[1].Components.push_back({"N", 1, {}}); }, "OrvEOutOfRange",
         "Improper component number (should be 1 or 3). Aborted.",
         " ERROR: Improper component number (should be 1 or 3). Aborted."},
        {[](EmagFile& f) { f.Stations[1].Interval = 0.0; }, "OrvEOutOfRange", "ERROR: Channel #1: Inapropriate sample rate.",
         "  ERROR: Channel #1: Inapropriate sample rate."},
        {[](EmagFile& f) { f.Stations[0].Length = -5; }, "OrvEOutOfRange",
         "ERROR: Channel #0: Negative record length. Operation aborted.", ""},
        {[](EmagFile& f) { f.DateTime = 1e7; }, "OrvEConversionError", "Cannot convert date or time value. Aborted.",
         "ERROR: Cannot convert date or time value. Aborted."},
        {[](EmagFile& f) { f.TruncateBy = 8; }, "OrvEWrongOperation", "ERROR: Waveform data are incomplete. Operation aborted.", ""},
        {[](EmagFile& f) { f.Stations[1].Length = 0x7fffffff; }, "OrvEWrongOperation",
         "ERROR: Waveform data are incomplete. Operation aborted.", ""},
        {[](EmagFile& f) { f.Stations = {}; }, "OrvEOutOfRange", "ERROR: No channels in file. Operation aborted.", ""},
    };
    for (const auto& c : cases) {
        EmagFile f = TwoStations();
        c.change(f);
        f.Save(file);
        auto r = Read("emag2sig2", file, dir.Path().string());
        EXPECT_FALSE(r.Container);
        EXPECT_EQ(r.ErrorType, c.type) << c.text;
        EXPECT_EQ(r.ErrorText, c.text);
        if (!c.line.empty()) {
            EXPECT_NE(std::find(r.Log.begin(), r.Log.end(), c.line), r.Log.end()) << c.line;
        }
        std::filesystem::remove(file);
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << c.text;
    }
}

TEST(emag2sig, OneHundredNinetyTwoStationsAreAccepted) {
    ScratchDir dir;
    const std::string file = dir.File("full.bin");
    EmagFile f;
    EmagStation s;
    s.Name = "S";
    s.Components = {{"Z", 1, {}}};
    s.Length = 2;
    s.Interval = 1.0;
    f.Stations.assign(192, s);
    f.Save(file);
    auto r = Read("emag2sig2", file, dir.Path().string());
    ASSERT_TRUE(r.Container) << r.ErrorText;
    EXPECT_EQ(r.Container->GetMaxChannel(), 191u);
}

TEST(emag2sig, MutationPass) {
    ScratchDir dir;
    const std::string file = dir.File("m.bin");
    EmagFile f = TwoStations();
    f.Save(file);
    // Station count, first station's component count, record length and interval.
    const std::size_t station0 = 86;
    MutationPass("emag2sig2", Testing::ReadBytes(file), file,
                 {74, station0 + 43, station0 + 51, station0 + 55, station0 + 59}, 6, 240);
}
