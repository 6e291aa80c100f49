/*
 * Tests the mbi2sig2 reader and its Orvanda::mbi2sig class using images built by the fixture
 * writers. Recognise is checked against a table of identifiers and extensions. The other tests
 * save MBI32, MIN32, 64-channel MIN/MBI and MBJ images, read them through Read, sometimes with an
 * option string, and compare samples, station info, header times and log lines. Refusals builds
 * damaged images and expects each read to fail with a given error type, text and log line, leaving
 * nothing behind in the scratch directory.
 */
#include "plugins/readers/tests/FixtureWriters.h"

#include "plugins/readers/mbi2sig2/mbi2sig.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Tavo;
using namespace Tavo::ReaderTesting;
using Tavo::Testing::ScratchDir;

namespace {

// Channel c sample s holds c * 1000 - s, so an expected value encodes both indices: channel 2
// sample 7 is 1993.
std::vector<std::vector<int>> Ramp(int AChannels, int ASamples) {
    std::vector<std::vector<int>> v(static_cast<std::size_t>(AChannels), std::vector<int>(static_cast<std::size_t>(ASamples)));
    for (int c = 0; c < AChannels; ++c)
        for (int s = 0; s < ASamples; ++s) v[c][s] = c * 1000 - s;
    return v;
}

// Requires an exact match of a whole log line, not a substring.
bool HasLine(const LogList& ALog, const std::string& ALine) {
    return std::find(ALog.begin(), ALog.end(), ALine) != ALog.end();
}

} // namespace

// Every identifier with every extension: the code and name the file is recognised as.
TEST(mbi2sig, IdentificationTable) {
    // The expected Recognise codes for the .mbi, .min and .mbj extensions, where 0 means the
    // identifier is not recognised.
    struct Row { const char* id; int mbi; int min; int mbj; };
    const Row rows[] = {
        {"CONVERT_KRAW_v2.0_RUDNA-------", 1, 5, 0},  {"CONVERT_KRAW_v2.0_LUBIN-------", 2, 4, 0},
        {"CONVERT_KRAW_v2.0_POLKOWICE---", 3, 6, 0},  {"CONVERT_KRAW_v2.6_POLSIER_2---", 9, 8, 0},
        {"K.VOLMAR_ELOGOR-C32_v1.0_RUDNA", 1, 0, 0},  {"K.VOLMAR_ELOGOR-C64_v1.0_RUDNA", 0, 0, 7},
        {"K.VOLMAR_ELOGOR-C32_v1.0_POLKO", 0, 0, 10}, {"K.VOLMAR_ELOGOR-C32_v1.2_POLKO", 0, 0, 18},
        {"K.VOLMAR_ELOGOR-C64_v1.0_LUBIN", 0, 0, 11}, {"K.VOLMAR_ELOGOR-C64_v1.1_RUDNA", 0, 0, 12},
        {"K.VOLMAR_ELOGOR-C64_v1.1_LUBIN", 0, 0, 16}, {"K.VOLMAR_ELOGOR-C64_v1.1_POLKO", 0, 0, 17},
        {"K.VOLMAR_ELOGOR-C64_v1.2_LUBIN", 0, 0, 13}, {"K.VOLMAR_ELOGOR-C64_v1.2_RUDNA", 0, 0, 14},
        {"K.VOLMAR_ELOGOR-C64_v1.2_POLKO", 0, 0, 15}, {"SOMETHING_ELSE_ENTIRELY_______", 0, 0, 0},
    };
    // Indexed by the recognition code. Index 19 is the name returned when recognition is forced.
    const char* names[] = {"Unknown", "ZEZI-MBI32-Rudna", "ZEZI-MBI32-Lubin", "ZEZI-MBI32-Polkowice",
                           "ZEZI-MIN32-Lubin", "ZEZI-MIN32-Rudna", "ZEZI-MIN32-Polkowice", "ZEZI-MBJ64-Rudna-v1.0",
                           "ZEZI-MIN64-Polkowice/Sieroszowice", "ZEZI-MBI64-Polkowice/Sieroszowice",
                           "ZEZI-MBJ-C32-Polkowice-v1.0", "ZEZI-MBJ64-Lubin-v1.0", "ZEZI-MBJ64-Rudna-v1.1",
                           "ZEZI-MBJ64-Lubin-v1.2", "ZEZI-MBJ64-Rudna-v1.2", "ZEZI-MBJ64-Polkowice-v1.2",
                           "ZEZI-MBJ64-Lubin-v1.1", "ZEZI-MBJ64-Polkowice-v1.1", "ZEZI-MBJ-C32-Polkowice-v1.2",
                           "ZEZI-MBJ-General(Forced)"};
    for (const auto& row : rows) {
        // The .bin extension yields code 0 whatever the identifier.
        const std::pair<const char*, int> extensions[] = {{".mbi", row.mbi}, {".min", row.min}, {".mbj", row.mbj},
                                                          {".bin", 0}};
        for (const auto& [ext, code] : extensions) {
            std::string name;
            EXPECT_EQ(Orvanda::mbi2sig::Recognise(ext, row.id, false, name), code) << row.id << ext;
            // This one identifier gets its own name wherever it is recognised.
            const bool simplified = std::string(row.id) == "K.VOLMAR_ELOGOR-C32_v1.0_RUDNA" && code;
            EXPECT_EQ(name, simplified ? "ZEZI-MBI32-Rudna(Simplified)" : names[code]) << row.id << ext;
        }
        std::string name;
        // With the forcing flag set, an .mbj identifier that matches no row gets code 19 instead
        // of 0.
        EXPECT_EQ(Orvanda::mbi2sig::Recognise(".mbj", row.id, true, name), row.mbj ? row.mbj : 19) << row.id;
    }
    // Only the leading characters count; a zero byte among them never matches.
    std::string name;
    EXPECT_EQ(Orvanda::mbi2sig::Recognise(".mbi", "CONVERT_KRAW_v2.0_RUDNA#######", false, name), 1);
    // A 30-byte buffer with no terminating zero, holding a known identifier with byte 5 cleared.
    char withZero[30];
    std::memcpy(withZero, "CONVERT_KRAW_v2.0_RUDNA-------", 30);
    withZero[5] = '\0';
    EXPECT_EQ(Orvanda::mbi2sig::Recognise(".mbi", withZero, false, name), 0);
}

TEST(mbi2sig, Mbi32WithOptions) {
    ScratchDir dir;
    // The extension is given in upper case and is still accepted.
    const std::string file = dir.File("ev.MBI");
    Mbi32File("CONVERT_KRAW_v2.0_LUBIN", Ramp(4, 25)).Save(file);
    // Options are passed as one string of NAME=value entries separated by semicolons.
    auto r = Read("mbi2sig2", file, dir.Path().string(), "LGCD_MARKER_OVERWRITE=12;LGCD_VOLTAGE_RANGE=2500;");
    ASSERT_TRUE(r.Container) << r.ErrorText;
    signalprocessing& c = *r.Container;
    EXPECT_EQ(c.FileType, "ZEZI-MBI32-Lubin");
    EXPECT_EQ(c.GetChannelCount(), 4u);
    EXPECT_EQ(c.GetChannelLength(3), 25u);
    EXPECT_EQ(Samples(c, 2)[7], 2000.0 - 7);
    EXPECT_EQ(c.GetRecounter(0), 0.0);
    EXPECT_FALSE(c.GetStationInfoExists());
    EXPECT_EQ(c.Year, 2019);
    EXPECT_EQ(c.Hour, 14);
    EXPECT_TRUE(HasLine(r.Log, "LGCD_VOLTAGE_RANGE found in the command line. Assuming V=2500[mV]"));
    EXPECT_TRUE(HasLine(r.Log, "LGCD_MARKER_OVERWRITE found in the command line. Assuming Marker=12"));
    // The valid channel numbers are 0 to 3, so 4 throws, and MessageOf returns the text of the
    // exception.
    EXPECT_EQ(MessageOf([&] { c.GetRecounter(4); }), "mbi2sig::GetRecounter(): Wrong channel number.");
}

TEST(mbi2sig, OptionTexts) {
    ScratchDir dir;
    const std::string file = dir.File("ev.mbi");
    Mbi32File("CONVERT_KRAW_v2.0_RUDNA", Ramp(2, 5)).Save(file);
    // Each case constructs a reader directly on the file, then checks the voltage range it reports
    // and the log lines it must contain.
    struct Case { std::string options; double volts; std::vector<std::string> lines; };
    // "1200.5" gives 1.2 V, so millivolts after the decimal point are dropped, and that case
    // checks no log lines. A missing or unreadable range falls back to 5000 mV, and an empty
    // marker value falls back to 1.
    const Case cases[] = {
        {"LGCD_VOLTAGE_RANGE=2500", 2.5, {"LGCD_VOLTAGE_RANGE found in the command line. Assuming V=2500[mV]"}},
        {"LGCD_VOLTAGE_RANGE=  1200.5;", 1.2, {}},
        {"LGCD_VOLTAGE_RANGE=abc;", 5.0,
         {"LGCD_VOLTAGE_RANGE found in the command line. Assuming V=[mV]", "WARNING: Cannot interpret voltage range.",
          "WARNING: Default voltage range fixed at 5000[mV]"}},
        {"", 5.0,
         {"WARNING: Command LGCD_VOLTAGE_RANGE not found in the command line.",
          "WARNING: Default voltage range fixed at 5000[mV]"}},
        {"LGCD_MARKER_OVERWRITE=", 5.0,
         {"WARNING: Cannot interpret marker value.", "WARNING: Marker value set to default=1"}},
        {"LGCD_DO_NOT_INTERPRET_MARKERS;", 5.0,
         {"LGCD_DO_NOT_INTERPRET_MARKERS found in the command line. Markers will be ignored."}},
    };
    for (const auto& c : cases) {
        LogList log;
        Orvanda::mbi2sig reader(file, dir.File("t"), &log, c.options);
        EXPECT_DOUBLE_EQ(reader.GetVoltageRange(), c.volts) << c.options;
        for (const auto& line : c.lines) EXPECT_TRUE(HasLine(log, line)) << c.options << ": " << line;
    }
}

TEST(mbi2sig, Min32ActivityFlagsAndStations) {
    ScratchDir dir;
    const std::string file = dir.File("ev.min");
    std::vector<MinChannel> channels(4);
    for (int i = 0; i < 4; ++i) channels[i].Number = i + 1;
    // Channel 1 is not recorded, so only three value rows are written, and they belong to channels
    // 0, 2 and 3 in that order.
    channels[1].Recorded = false;
    channels[2].Component = "X";
    channels[2].Acceleration = true;
    channels[3].Active = false;
    MinFile("CONVERT_KRAW_v2.0_RUDNA", channels, Ramp(3, 10), 1000.9, false, true).Save(file);
    auto r = Read("mbi2sig2", file, dir.Path().string());
    ASSERT_TRUE(r.Container) << r.ErrorText;
    signalprocessing& c = *r.Container;
    EXPECT_EQ(c.FileType, "ZEZI-MIN32-Rudna");
    EXPECT_FALSE(c.GetChannelExists(1));
    EXPECT_TRUE(c.GetChannelExists(2));
    // Ramp rows 0, 1 and 2 land on channels 0, 2 and 3, and the unrecorded channel reads as ten
    // zeros.
    EXPECT_EQ(Samples(c, 0)[3], -3.0);
    EXPECT_EQ(Samples(c, 2)[3], 1000.0 - 3);
    EXPECT_EQ(Samples(c, 3)[3], 2000.0 - 3);
    EXPECT_EQ(Samples(c, 1), std::vector<double>(10, 0.0));
    const StationInfo* s = c.GetStationInfo(2);
    // The station name is the two-digit channel number followed by the component. The acceleration
    // flag gives sensor type 'a', and the rate 1000.9 reads as 1000.
    EXPECT_EQ(s->Name, "03X");
    EXPECT_EQ(s->Component, "X");
    EXPECT_EQ(s->SensorType, 'a');
    EXPECT_EQ(s->SamplingRate, 1000u);
    EXPECT_FALSE(c.GetChannelActive(3));
    // 2 * 0.5 * 2048 counts per full range.
    EXPECT_DOUBLE_EQ(c.GetRecounter(0), 5.0 / 2048);
    // Halving the voltage range halves the recounter.
    EXPECT_TRUE(c.SetVoltageRange(2.5));
    EXPECT_DOUBLE_EQ(c.GetRecounter(0), 2.5 / 2048);
}

TEST(mbi2sig, SixtyFourChannelLayouts) {
    ScratchDir dir;
    std::vector<MinChannel> channels(3);
    for (int i = 0; i < 3; ++i) channels[i].Number = 5 + i;
    // Channel 0 is unrecorded in the flagged .min, so only two rows are passed for three channels.
    channels[0].Recorded = false;
    const std::string min = dir.File("ev.min");
    MinFile("CONVERT_KRAW_v2.6_POLSIER_2", channels, Ramp(2, 8), 250, true, true).Save(min);
    auto r = Read("mbi2sig2", min, dir.Path().string());
    ASSERT_TRUE(r.Container) << r.ErrorText;
    EXPECT_EQ(r.Container->FileType, "ZEZI-MIN64-Polkowice/Sieroszowice");
    // The wide header stores 125 as a uint16 at offset 40, which is read as the millisecond.
    EXPECT_EQ(r.Container->Millisecond, 125);
    EXPECT_FALSE(r.Container->GetChannelExists(0));
    EXPECT_EQ(Samples(*r.Container, 2)[5], 1000.0 - 5);
    EXPECT_EQ(r.Container->GetStationInfo(0)->Name, "05Z");
    // The container is released before r is reused for the second read.
    r.Container.reset();

    const std::string mbi = dir.File("ev.mbi");
    // Without flags every channel counts as recorded, so three rows are written and channel 2 gets
    // row 2.
    MinFile("CONVERT_KRAW_v2.6_POLSIER_2", channels, Ramp(3, 8), 250, true, false).Save(mbi);
    r = Read("mbi2sig2", mbi, dir.Path().string());
    ASSERT_TRUE(r.Container) << r.ErrorText;
    EXPECT_EQ(r.Container->FileType, "ZEZI-MBI64-Polkowice/Sieroszowice");
    EXPECT_EQ(Samples(*r.Container, 2)[5], 2000.0 - 5);
    EXPECT_EQ(r.Container->GetSamplingRate(1), 250u);
}

TEST(mbi2sig, MbjStationsMarkersAndCoordinates) {
    ScratchDir dir;
    const std::string file = dir.File("ev.mbj");
    MbjFile f;
    f.Channels.resize(3);
    // Eight characters fill the name field exactly.
    f.Channels[0].Name = "ABCDEFGH";
    f.Channels[0].Pick = 250;
    f.Channels[1].Letter = 'x';
    f.Channels[1].X = 6000000.5;
    f.Channels[1].Y = 6000001;
    f.Channels[2].Name = "RUD";
    f.Channels[2].Letter = 'y';
    f.Channels[2].X = f.Channels[2].Y = f.Channels[2].Z = 0;
    f.Values = Ramp(3, 12);
    f.Identifier = "K.VOLMAR_ELOGOR-C64_v1.2_LUBIN";
    f.Build().Save(file);
    auto r = Read("mbi2sig2", file, dir.Path().string(), "LGCD_MARKER_OVERWRITE=7;");
    ASSERT_TRUE(r.Container) << r.ErrorText;
    signalprocessing& c = *r.Container;
    EXPECT_EQ(c.FileType, "ZEZI-MBJ64-Lubin-v1.2");
    EXPECT_TRUE(HasLine(r.Log, "WARNING: Recognized format may be not fully supported by TAVO."));
    EXPECT_EQ(c.Millisecond, 125);
    EXPECT_TRUE(c.GetLocationExists());
    const StationInfo* s0 = c.GetStationInfo(0);
    EXPECT_EQ(s0->Name, "ABCDEFGH");
    // The same default Z of 350.7 reads as -350 here, but as 350 for channel 1, whose X and Y are
    // in the millions. Both drop the fraction, as X does on channel 1.
    EXPECT_EQ(s0->Z, -350.0);
    // Letter 'z' gives the component "ZZ" and 'x' gives "NS".
    EXPECT_EQ(s0->Component, "ZZ");
    ASSERT_EQ(s0->Markers.size(), 1u);
    EXPECT_EQ(s0->Markers[0].Code, 7);
    // Pick 250 at the default rate of 500 gives 250 / 500 = 0.5, and the code 7 comes from
    // LGCD_MARKER_OVERWRITE.
    EXPECT_EQ(s0->Markers[0].Time, 0.5);
    const StationInfo* s1 = c.GetStationInfo(1);
    EXPECT_EQ(s1->Name, "02x");
    EXPECT_EQ(s1->Component, "NS");
    EXPECT_EQ(s1->X, 6000000.0);
    EXPECT_EQ(s1->Z, 350.0);
    EXPECT_TRUE(HasLine(r.Log, "02 Assuming default station name (02x)"));
    EXPECT_TRUE(HasLine(r.Log, "01 Assuming new coordinate system."));
    // Channel 2 has all-zero coordinates, so it is marked inactive and logged as not existing.
    EXPECT_FALSE(c.GetStationInfo(2)->Active);
    EXPECT_TRUE(HasLine(r.Log, "02 X=0 Y=0 Z=0 Station does not exist."));
    EXPECT_EQ(Samples(c, 1)[11], 1000.0 - 11);

    r.Container.reset();
    // Reading the same file with LGCD_DO_NOT_INTERPRET_MARKERS yields no markers.
    r = Read("mbi2sig2", file, dir.Path().string(), "LGCD_DO_NOT_INTERPRET_MARKERS");
    ASSERT_TRUE(r.Container);
    EXPECT_TRUE(r.Container->GetStationInfo(0)->Markers.empty());
}

TEST(mbi2sig, Refusals) {
    ScratchDir dir;
    struct Case { std::string name; Bytes bytes; std::string type; std::string text; std::string line; };
    MbjFile unknown;
    // An identifier version that no table row matches.
    unknown.Identifier = "K.VOLMAR_ELOGOR-C64_v9.9_RUDNA";
    unknown.Channels.resize(1);
    unknown.Values = Ramp(1, 4);
    MbjFile tooMany;
    // 65 channels: the builder fills only 64 table slots, but the count byte holds 65.
    tooMany.Channels.resize(65);
    tooMany.Values = Ramp(65, 2);
    // No Values are given, so the file ends right after the header.
    MbjFile noSamples;
    noSamples.Channels.resize(2);
    std::vector<MinChannel> silent(2);
    silent[0].Recorded = silent[1].Recorded = false;
    Bytes badDate = Mbi32File("CONVERT_KRAW_v2.0_RUDNA", Ramp(2, 4));
    // Replaces the 7 that Mbi32File puts at offset 47 with 13, which the reader cannot convert to
    // a date.
    badDate.Put<std::uint8_t>(47, 13);
    Bytes hugeHeader = Mbi32File("CONVERT_KRAW_v2.0_RUDNA", Ramp(2, 4));
    // Claims a header far longer than the file, so reading the header fails.
    hugeHeader.Put<std::uint16_t>(30, 60000);
    Bytes noChannels = Mbi32File("CONVERT_KRAW_v2.0_RUDNA", Ramp(2, 4));
    noChannels.Put<std::int16_t>(62, 0);
    Bytes manyChannels = Mbi32File("CONVERT_KRAW_v2.0_RUDNA", Ramp(2, 4));
    manyChannels.Put<std::int16_t>(62, 193);
    Bytes shortMin = MinFile("CONVERT_KRAW_v2.0_RUDNA", std::vector<MinChannel>(3), Ramp(3, 2), 100, false, true);
    // Claims 190 channels while only three records and their samples are present, so reading the
    // channel records runs past the file.
    shortMin.Put<std::int16_t>(62, 190);
    const Bytes zeroRateMin = MinFile("CONVERT_KRAW_v2.0_RUDNA", std::vector<MinChannel>(3), Ramp(3, 2), 0, false, true);
    MbjFile slowMbj;
    slowMbj.Channels.resize(1);
    slowMbj.Values = Ramp(1, 4);
    slowMbj.Rate = 0.5;
    // The .xyz case uses a valid MBI32 identifier, yet it is refused and logs "Recognized format:
    // " with nothing after it.
    const Case cases[] = {
        {"u.mbj", unknown.Build(), "OrvEWrongOperation", "Undefined header.", "ERROR: Undefined header. Operation aborted."},
        {"u.xyz", Mbi32File("CONVERT_KRAW_v2.0_RUDNA", Ramp(2, 4)), "OrvEWrongOperation", "Undefined header.", "Recognized format: "},
        {"m.mbj", tooMany.Build(), "OrvEOutOfRange", "ERROR: Wrong number of channels (65). Operation aborted.", ""},
        {"n.mbj", noSamples.Build(), "OrvEIOError", "ERROR: No waveform data in file. Operation aborted.", ""},
        {"s.min", MinFile("CONVERT_KRAW_v2.0_RUDNA", silent, {{1}}, 100, false, true), "OrvEOutOfRange",
         "ERROR: No recorded channel in file. Operation aborted.", ""},
        {"d.mbi", badDate, "OrvEConversionError", "ERROR: Cannot convert date or time value of the header. Operation aborted.", ""},
        {"h.mbi", hugeHeader, "OrvEIOError", "mbi2sig::IOErrorCheck(): Read error.", "ERROR: .mbi header read error"},
        {"z.mbi", noChannels, "OrvEOutOfRange", "ERROR: Wrong number of channels (0). Operation aborted.", ""},
        {"y.mbi", manyChannels, "OrvEOutOfRange", "ERROR: Wrong number of channels (193). Operation aborted.", ""},
        {"c.min", shortMin, "OrvEIOError", "mbi2sig::IOErrorCheck(): Read error.", "ERROR: Channel information read error"},
        {"e.mbi", Bytes(), "OrvEIOError", "Bad file length.", "ERROR: Bad file length."},
        {"r.min", zeroRateMin, "OrvEOutOfRange", "ERROR: Wrong sampling rate in header. Operation aborted.", ""},
        {"r.mbj", slowMbj.Build(), "OrvEOutOfRange", "ERROR: Wrong sampling rate in header. Operation aborted.", ""},
    };
    // After each failed read the input is removed, and the directory must then be empty, so a
    // refused file leaves no output behind.
    for (const auto& c : cases) {
        const std::string file = dir.File(c.name);
        c.bytes.Save(file);
        auto r = Read("mbi2sig2", file, dir.Path().string());
        EXPECT_FALSE(r.Container) << c.name;
        EXPECT_EQ(r.ErrorType, c.type) << c.name;
        EXPECT_EQ(r.ErrorText, c.text) << c.name;
        if (!c.line.empty()) {
            EXPECT_TRUE(HasLine(r.Log, c.line)) << c.name << ": " << c.line;
        }
        std::filesystem::remove(file);
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << c.name;
    }
    // A path that was never written.
    auto r = Read("mbi2sig2", dir.File("none.mbi"), dir.Path().string());
    EXPECT_EQ(r.ErrorText, "File does not exist.");
}

TEST(mbi2sig, MutationPass) {
    ScratchDir dir;
    MbjFile f;
    f.Channels.resize(3);
    f.Values = Ramp(3, 30);
    // The listed offsets are the header size at 34, the rate at 49 and a byte inside it at 53, the
    // channel count at 57, and the scale at 58.
    MutationPass("mbi2sig2", f.Build().Data(), dir.File("m.mbj"), {34, 49, 53, 57, 58}, 8, 150);
    std::vector<MinChannel> channels(3);
    // The listed offsets are the rate at 52 and a byte inside it, the channel count at 62, and
    // 4096 + 270, where the first activity flag follows three 90-byte records.
    MutationPass("mbi2sig2", MinFile("CONVERT_KRAW_v2.0_RUDNA", channels, Ramp(3, 20), 500, false, true).Data(),
                 dir.File("m.min"), {52, 56, 62, 4096 + 270}, 9, 150);
}
