/*
 * Checks the Tavo signal file reader and writer against fixture bytes built independently here.
 * FixtureWriter appends little-endian integers, doubles and length-prefixed strings. FixtureFile
 * uses it to lay out the magic text, a header, one record per channel and then the sample blocks,
 * with sections that depend on the version. Tests load fixtures, compare fields, save and compare
 * bytes, and cut, overwrite or randomise bytes to check which section's error text Load reports.
 * Others check range checks, that a throwing Save leaves the target and its folder as they were,
 * and how station names move between Windows-1250 and UTF-8.
 */
#include "main/core/OrvException.h"
#include "main/core/signalfile/TavoSignalFile.h"
#include "main/core/testing/TestFiles.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace Orvanda;
using Tavo::Testing::ReadBytes;
using Tavo::Testing::ScratchDir;
using Tavo::Testing::WriteBytes;

namespace {

using Bytes = std::vector<std::uint8_t>;

double VersionNumber(const std::string& AText) {
    // Anything other than "1.0", "1.1" or "1.2" maps to 1.3, including "1.3" itself.
    return AText == "1.0" ? 1.0 : AText == "1.1" ? 1.1 : AText == "1.2" ? 1.2 : 1.3;
}

// An independent writer of the file layout, byte by byte, for fixtures.
struct FixtureWriter {
    Bytes out;
    // Bytes only, with no length or terminator; Str adds the 4-byte length in front.
    void Raw(const std::string& s) { out.insert(out.end(), s.begin(), s.end()); }
    void U32(std::uint32_t v) {
        // Least significant byte first: 0x07E8 becomes E8 07 00 00.
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void F64(double v) {
        // The double's bit pattern, little-endian, so values such as −0.0 survive byte for byte.
        const auto bits = std::bit_cast<std::uint64_t>(v);
        for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    void Str(const std::string& s) {
        I32(static_cast<std::int32_t>(s.size()));
        Raw(s);
    }
};

struct FixtureChannel {
    std::string name, component, type;
    std::int32_t length = 0;
    // samples holds the encoded sample bytes; integrated holds the running sums in the same type,
    // written only for 1.2 files.
    Bytes samples, integrated;
};

// A file of the given version ("1.0" .. "1.3") with fixed header values and the channels given.
Bytes FixtureFile(const std::string& AVersion, const std::vector<FixtureChannel>& AChannels) {
    // 1.1 and later add 50 marker codes and 50 marker times per record, 1.3 adds three header
    // doubles and three per record, and only exactly 1.2 appends a second block per channel.
    const double v = VersionNumber(AVersion);
    FixtureWriter w;
    w.Raw("Tavo_Signal-v" + AVersion);
    // Header: 16-byte magic, length-prefixed name, channel count, three doubles and seven 32-bit
    // time parts, 76 bytes plus the name before the 1.3 extras.
    w.Str("C:/data/event.mbi");
    w.I32(static_cast<std::int32_t>(AChannels.size()));
    w.F64(100.5); w.F64(-200.25); w.F64(300);
    // File order is day, month, year, hour, minute, second, millisecond.
    for (std::int32_t part : {17, 3, 2024, 14, 7, 9, 250}) w.I32(part);
    if (v >= 1.3) { w.F64(16.1); w.F64(51.4); w.F64(850); }
    int n = 0;
    for (const FixtureChannel& c : AChannels) {
        ++n;
        // Record n (from 1) gets coordinates 10n, 20n, −1.5n, magnification 1e-9·n and active flag
        // n % 2, so channel index 1 reads 20, 40, −3, 2e-9 and 0.
        w.Str(c.name); w.I32(n); w.Str(c.component);
        w.F64(n * 10.0); w.F64(n * 20.0); w.F64(-n * 1.5); w.F64(1e-9 * n);
        // A record's fixed fields take 84 bytes plus the lengths of name, component and type.
        w.I32(c.length); w.Str(c.type); w.I32(n % 2);
        w.F64(2.5); w.F64(0.125); w.F64(0.707);
        w.I32(500);
        if (v >= 1.1) {
            // Code 1 in the first slot and 7 in the last, with times 0.5 and 12.75: 200 + 400 =
            // 600 bytes.
            for (int s = 0; s < 50; ++s) w.I32(s == 0 ? 1 : s == 49 ? 7 : 0);
            for (int s = 0; s < 50; ++s) w.F64(s == 0 ? 0.5 : s == 49 ? 12.75 : 0);
        }
        if (v >= 1.3) { w.F64(1); w.F64(2); w.F64(3); }
    }
    // All sample blocks follow all records, in channel order.
    for (const FixtureChannel& c : AChannels) w.out.insert(w.out.end(), c.samples.begin(), c.samples.end());
    if (AVersion == "1.2")
        for (const FixtureChannel& c : AChannels) w.out.insert(w.out.end(), c.integrated.begin(), c.integrated.end());
    return w.out;
}

Bytes SampleBytes(const std::string& AType, const std::vector<double>& AValues) {
    FixtureWriter w;
    for (double v : AValues) {
        if (AType == "int16") {
            // Through int16 to unsigned for two's-complement bytes: −32768 becomes 00 80.
            const auto x = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
            w.out.push_back(static_cast<std::uint8_t>(x));
            w.out.push_back(static_cast<std::uint8_t>(x >> 8));
        } else if (AType == "int32") {
            w.I32(static_cast<std::int32_t>(v));
        } else if (AType == "float") {
            w.U32(std::bit_cast<std::uint32_t>(static_cast<float>(v)));
        } else {
            // Any type name not matched above is written as 8-byte doubles.
            w.F64(v);
        }
    }
    return w.out;
}

FixtureChannel Channel(const std::string& AName, const std::string& AType, const std::vector<double>& AValues) {
    // Length is the value count, not the byte count; the component is always "ZZ".
    FixtureChannel c{AName, "ZZ", AType, static_cast<std::int32_t>(AValues.size()), SampleBytes(AType, AValues), {}};
    std::vector<double> integrated;
    double sum = 0;
    // Running sums: int32 values 3, 4 give 3, 7, read back below as channel B's second block.
    for (double v : AValues) integrated.push_back(sum += v);
    c.integrated = SampleBytes(AType, integrated);
    return c;
}

std::vector<FixtureChannel> MixedChannels() {
    // Each sample type at or near its limits; −0.0 checks that the sign bit survives the byte
    // comparison.
    return {Channel("ST01", "int16", {-32768, 0, 32767, 5}),
            Channel("ST02", "int32", {-2147483648.0, 7, 2147483647.0}),
            Channel("ST03", "float", {0.1f, -1.5e-20f}),
            Channel("ST04", "double", {0.1, 1e300, -0.0, 3.25, 8})};
}

bool StartsWith(const std::string& AText, const std::string& APrefix) {
    return AText.compare(0, APrefix.size(), APrefix) == 0;
}

std::size_t EntriesIn(const std::filesystem::path& ADir) {
    std::size_t n = 0;
    // Counts folder entries so tests can check that a save leaves no extra file behind.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(ADir)) ++n;
    return n;
}

} // namespace

TEST(TavoSignalFile, NewObjectIsAnEmptyVersion13File) {
    TavoSignalFile f;
    EXPECT_DOUBLE_EQ(f.Version, 1.3);
    EXPECT_EQ(f.GetHeader().Magic, "Tavo_Signal-v1.3");
    EXPECT_EQ(f.ChannelCount(), 0);
    EXPECT_EQ(f.DataBlockCount(), 0);
    EXPECT_TRUE(f.ErrorText.empty());
}

TEST(TavoSignalFile, EveryVersionAndSampleTypeLoadsAndSavesByteIdentical) {
    ScratchDir dir;
    for (const std::string version : {"1.0", "1.1", "1.2", "1.3"}) {
        SCOPED_TRACE(version);
        const Bytes original = FixtureFile(version, MixedChannels());
        WriteBytes(dir.File("in.qsf"), original);
        TavoSignalFile f;
        ASSERT_TRUE(f.Load(dir.File("in.qsf"))) << f.ErrorText;
        EXPECT_TRUE(f.ErrorText.empty());
        EXPECT_DOUBLE_EQ(f.Version, VersionNumber(version));
        EXPECT_EQ(f.GetHeader().Magic, "Tavo_Signal-v" + version);
        EXPECT_EQ(f.ChannelCount(), 4);
        // Only 1.2 doubles the blocks: 4 channels give 8.
        EXPECT_EQ(f.DataBlockCount(), version == "1.2" ? 8 : 4);
        ASSERT_TRUE(f.Save(dir.File("out.qsf")));
        // Saving must reproduce the loaded bytes for each version, older layouts included.
        EXPECT_EQ(ReadBytes(dir.File("out.qsf")), original);
    }
}

TEST(TavoSignalFile, FieldsReadBackAsWritten) {
    ScratchDir dir;
    WriteBytes(dir.File("a.qsf"), FixtureFile("1.3", MixedChannels()));
    TavoSignalFile f(dir.File("a.qsf"));
    ASSERT_TRUE(f.ErrorText.empty()) << f.ErrorText;
    const QSFHeader& h = f.GetHeader();
    EXPECT_EQ(h.Filename, "C:/data/event.mbi");
    EXPECT_EQ(h.Channels, 4);
    EXPECT_EQ(h.X, 100.5);
    EXPECT_EQ(h.Y, -200.25);
    EXPECT_EQ(h.Depth, 850);
    std::uint16_t y, mo, d, hh, mi, s, ms;
    f.GetStartTime(y, mo, d, hh, mi, s, ms);
    EXPECT_EQ((std::vector<int>{y, mo, d, hh, mi, s, ms}), (std::vector<int>{2024, 3, 17, 14, 7, 9, 250}));

    const QSFChannelInfo& c = f.GetChannel(1);
    EXPECT_EQ(c.Name, "ST02");
    EXPECT_EQ(c.Number, 2);
    EXPECT_EQ(c.DataType, "int32");
    EXPECT_EQ(c.Length, 3);
    EXPECT_EQ(c.Magnification, 2e-9);
    EXPECT_EQ(c.Active, 0);
    EXPECT_EQ(c.SampleRate, 500);
    EXPECT_EQ(c.MarkerCodes[0], 1);
    EXPECT_EQ(c.MarkerCodes[49], 7);
    EXPECT_EQ(c.MarkerTimes[49], 12.75);
    EXPECT_EQ(c.Extra3, 3);
    double x, yy, z;
    f.GetCoordinates(x, yy, z, 1, 0);
    EXPECT_EQ(std::vector<double>({x, yy, z}), std::vector<double>({20, 40, -3}));

    std::vector<double> values(4);
    // GetDataBlock(channel, block) gives the raw bytes; QSFSamplesToDouble decodes them by type
    // name.
    ASSERT_TRUE(QSFSamplesToDouble("int16", f.GetDataBlock(0, 0), 4, values.data()));
    EXPECT_EQ(values, std::vector<double>({-32768, 0, 32767, 5}));
    double fl[2];
    ASSERT_TRUE(QSFSamplesToDouble("float", f.GetDataBlock(2, 0), 2, fl));
    EXPECT_EQ(fl[0], static_cast<double>(0.1f));
    EXPECT_EQ(fl[1], static_cast<double>(-1.5e-20f));
    // Type names are matched case-sensitively: "Double" is refused.
    EXPECT_FALSE(QSFSamplesToDouble("Double", f.GetDataBlock(3, 0), 1, fl));
}

TEST(TavoSignalFile, WrittenFileHasTheDocumentedLayout) {
    ScratchDir dir;
    TavoSignalFile f;
    f.GetHeader().Filename = "src";
    f.GetHeader().Channels = 1;
    f.SetStartTime(2024, 3, 5, 14, 7, 9, 999);
    QSFChannelInfo c;
    c.Name = "AB";
    c.Component = "Z";
    c.DataType = "int16";
    c.Length = 2;
    c.MarkerCodes[3] = 9;
    f.AddChannel(c);
    const std::uint8_t samples[] = {0x01, 0x80, 0xff, 0x7f};
    f.AddDataBlock(samples, sizeof samples);
    ASSERT_TRUE(f.Save(dir.File("n.qsf")));
    const Bytes b = ReadBytes(dir.File("n.qsf"));
    // header 76 + 3 + 24, record 84 + 2 + 1 + 5 + 600 + 24, block 4
    ASSERT_EQ(b.size(), 103u + 716u + 4u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 16), "Tavo_Signal-v1.3");
    // The name is a 4-byte length, 3, then its bytes without terminator.
    EXPECT_EQ(Bytes(b.begin() + 16, b.begin() + 23), Bytes({3, 0, 0, 0, 's', 'r', 'c'}));
    // Channel count at 23, three doubles up to 51, then day and month, so the year sits at 59..63.
    EXPECT_EQ(Bytes(b.begin() + 23, b.begin() + 27), Bytes({1, 0, 0, 0}));
    // the year, zero-extended to 32 bits: 2024 = 0x07E8
    EXPECT_EQ(Bytes(b.begin() + 59, b.begin() + 63), Bytes({0xE8, 0x07, 0, 0}));
    EXPECT_EQ(Bytes(b.end() - 4, b.end()), Bytes(std::begin(samples), std::end(samples)));
}

TEST(TavoSignalFile, Version10HasNoPicksAndStays10) {
    ScratchDir dir;
    const Bytes original = FixtureFile("1.0", {Channel("A", "double", {1, 2})});
    WriteBytes(dir.File("v10.qsf"), original);
    WriteBytes(dir.File("v13.qsf"), FixtureFile("1.3", MixedChannels()));
    TavoSignalFile f;
    ASSERT_TRUE(f.Load(dir.File("v13.qsf")));
    // Loading a 1.0 file after a 1.3 one clears what a 1.0 file lacks: marker codes, extras and
    // longitude read 0.
    ASSERT_TRUE(f.Load(dir.File("v10.qsf")));
    EXPECT_EQ(f.GetChannel(0).MarkerCodes[0], 0);
    EXPECT_EQ(f.GetChannel(0).Extra1, 0);
    EXPECT_EQ(f.GetHeader().Longitude, 0);
    f.GetChannel(0).MarkerCodes[0] = 5;  // not part of a 1.0 file
    // The file stays version 1.0, so the changed marker code is not written and the bytes match.
    ASSERT_TRUE(f.Save(dir.File("v10.qsf")));
    EXPECT_EQ(ReadBytes(dir.File("v10.qsf")), original);
}

TEST(TavoSignalFile, Version12CarriesIntegratedTracesAsSecondBlocks) {
    ScratchDir dir;
    std::vector<FixtureChannel> channels = {Channel("A", "int32", {1, 2}), Channel("B", "int32", {3, 4}),
                                            Channel("C", "int32", {5, 6})};
    WriteBytes(dir.File("v12.qsf"), FixtureFile("1.2", channels));
    TavoSignalFile f;
    ASSERT_TRUE(f.Load(dir.File("v12.qsf"))) << f.ErrorText;
    ASSERT_EQ(f.DataBlockCount(), 6);
    // Sample blocks come first, then integrated ones: index = block·channels + channel = 1·3 + 1 =
    // 4.
    EXPECT_EQ(f.GetDataBlock(1, 1), f.DataBlocks[4].data());
    double v[2];
    QSFSamplesToDouble("int32", f.GetDataBlock(1, 1), 2, v);
    EXPECT_EQ(v[0], 3);
    EXPECT_EQ(v[1], 7);
    EXPECT_THROW(f.GetDataBlock(3, 0), OrvEOutOfRange);
    EXPECT_THROW(f.GetDataBlock(0, 2), OrvEOutOfRange);
    EXPECT_THROW(f.GetDataBlock(-1, 0), OrvEOutOfRange);
}

TEST(TavoSignalFile, VersionTextDecidesTheLayout) {
    ScratchDir dir;
    struct Case { std::string magicVersion; std::string layout; double version; };
    // Text such as "1.4" uses the 1.3 layout and keeps 1.4 as Version; text that does not read as
    // a number, "abc" or "9,9", gives 0 and the 1.0 layout.
    const Case cases[] = {{"1.4", "1.3", 1.4}, {"abc", "1.0", 0.0}, {"1.1", "1.1", 1.1}, {"9,9", "1.0", 0.0}};
    for (const Case& c : cases) {
        Bytes file = FixtureFile(c.layout, {Channel("A", "int16", {1})});
        // Overwrites the three version characters after "Tavo_Signal-v".
        std::memcpy(file.data() + 13, c.magicVersion.data(), 3);
        WriteBytes(dir.File("m.qsf"), file);
        TavoSignalFile f;
        EXPECT_TRUE(f.Load(dir.File("m.qsf"))) << c.magicVersion << " " << f.ErrorText;
        EXPECT_DOUBLE_EQ(f.Version, c.version) << c.magicVersion;
    }
}

TEST(TavoSignalFile, UnopenableFileKeepsThePreviousContent) {
    ScratchDir dir;
    WriteBytes(dir.File("a.qsf"), FixtureFile("1.3", MixedChannels()));
    TavoSignalFile f;
    ASSERT_TRUE(f.Load(dir.File("a.qsf")));
    // A failed open keeps the loaded channels, and ErrorText names the file.
    EXPECT_FALSE(f.Load(dir.File("missing.qsf")));
    EXPECT_TRUE(StartsWith(f.ErrorText, "Error occured during opening of file (2)")) << f.ErrorText;
    EXPECT_NE(f.ErrorText.find("missing.qsf"), std::string::npos);
    EXPECT_EQ(f.ChannelCount(), 4);
    // Opening a folder fails too.
    EXPECT_FALSE(f.Load(dir.Path().string()));
    EXPECT_TRUE(StartsWith(f.ErrorText, "Error occured during opening of file (")) << f.ErrorText;
}

TEST(TavoSignalFile, UnknownDataTypeFailsTheWaveformSection) {
    ScratchDir dir;
    // An unknown type fails the waveform section even with zero samples.
    WriteBytes(dir.File("d.qsf"), FixtureFile("1.3", {Channel("A", "Double", {})}));
    TavoSignalFile f;
    EXPECT_FALSE(f.Load(dir.File("d.qsf")));
    EXPECT_TRUE(StartsWith(f.ErrorText, "Error occured during reading of waveform information (")) << f.ErrorText;
    EXPECT_NE(f.ErrorText.find("Unrecognized data type of seismogram"), std::string::npos);
}

TEST(TavoSignalFile, EveryTruncationFailsWithItsSectionText) {
    ScratchDir dir;
    const std::vector<FixtureChannel> channels = {Channel("AB", "int16", {1, 2, 3}), Channel("C", "double", {4})};
    const Bytes full = FixtureFile("1.3", channels);
    // 76 + 17 for the fixture's file name + 24 for the 1.3 extras = 117.
    const std::size_t headerEnd = 76 + 17 + 24;
    // The blocks after the records: 3 int16 samples (6 bytes) and one double (8 bytes).
    const std::size_t recordsEnd = full.size() - 6 - 8;
    const std::string file = dir.File("t.qsf");
    WriteBytes(file, full);
    // Every length from one byte short down to empty; the text must name the section the cut falls
    // in.
    for (std::size_t cut = full.size(); cut-- > 0;) {
        std::filesystem::resize_file(file, cut);
        TavoSignalFile f;
        ASSERT_FALSE(f.Load(file)) << "cut at " << cut;
        const char* section = cut < headerEnd    ? "Error occured during reading of header information ("
                              : cut < recordsEnd ? "Error occured during reading of channel information ("
                                                 : "Error occured during reading of waveform information (";
        EXPECT_TRUE(StartsWith(f.ErrorText, section)) << "cut at " << cut << ": " << f.ErrorText;
        EXPECT_NE(f.ErrorText.find("t.qsf"), std::string::npos);
    }
    WriteBytes(file, full);
    TavoSignalFile f;
    EXPECT_TRUE(f.Load(file)) << f.ErrorText;
}

TEST(TavoSignalFile, OversizedCountsAreRefusedBeforeAllocation) {
    ScratchDir dir;
    const Bytes base = FixtureFile("1.3", {Channel("AB", "int16", {1, 2, 3})});
    // Magic, name length and the 17-byte name precede the channel count.
    const std::size_t channelsAt = 16 + 4 + 17;
    const std::size_t recordAt = 76 + 17 + 24;
    // Skips name length, "AB", number, component length, "ZZ" and four doubles to reach the sample
    // count.
    const std::size_t lengthAt = recordAt + 4 + 2 + 4 + 4 + 2 + 32;
    struct Case { const char* what; std::size_t offset; std::int32_t value; const char* section; };
    const Case cases[] = {
        {"193 channels", channelsAt, 193, "header"},
        {"negative channels", channelsAt, -1, "header"},
        {"more channels than bytes", channelsAt, 2, "channel"},
        {"huge file name", 16, 0x7fffffff, "header"},
        {"negative file name", 16, -4, "header"},
        {"huge station name", recordAt, 0x7fffffff, "channel"},
        {"huge sample count", lengthAt, 0x7fffffff, "waveform"},
        {"negative sample count", lengthAt, -3, "waveform"},
    };
    for (const Case& c : cases) {
        Bytes bad = base;
        // Writes the value little-endian over the 4 bytes at the offset.
        for (int i = 0; i < 4; ++i) bad[c.offset + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(c.value) >> (8 * i));
        WriteBytes(dir.File("o.qsf"), bad);
        TavoSignalFile f;
        // 193 or −1 channels fail in the header; 2 channels fail in the records, as only one
        // record exists; bad sample counts fail in the waveform section.
        EXPECT_FALSE(f.Load(dir.File("o.qsf"))) << c.what;
        EXPECT_NE(f.ErrorText.find(std::string("reading of ") + c.section), std::string::npos)
            << c.what << ": " << f.ErrorText;
    }
}

TEST(TavoSignalFile, GarbageNeverLoadsAsSuccess) {
    ScratchDir dir;
    std::uint32_t seed = 12345;
    Bytes junk(1400);
    // Fixed-seed linear congruential bytes from bits 16 to 23 of each state, the same on every
    // run.
    for (auto& b : junk) b = static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
    WriteBytes(dir.File("g.qsf"), junk);
    // Sizes 1400, 1393, down to 7, since 1400 is a multiple of 7.
    for (std::size_t size = junk.size(); size > 0; size -= 7) {
        std::filesystem::resize_file(dir.File("g.qsf"), size);
        TavoSignalFile f;
        EXPECT_FALSE(f.Load(dir.File("g.qsf"))) << size;
        EXPECT_FALSE(f.ErrorText.empty());
    }
}

TEST(TavoSignalFile, StartTimeChecksEachPartInOrder) {
    TavoSignalFile f;
    try {
        // Parts are checked and set in order, so month 13 throws after the year is stored and
        // before the day.
        f.SetStartTime(2030, 13, 5, 1, 1, 1, 1);
        FAIL();
    } catch (const OrvEOutOfRange& e) {
        EXPECT_STREQ(e.Message(), "Wrong month value");
    }
    EXPECT_EQ(f.GetHeader().Year, 2030);
    EXPECT_EQ(f.GetHeader().Day, 0);
    // The day is checked only against 1..31, not the month: February 31 is accepted.
    f.SetStartTime(2024, 2, 31, 0, 0, 0, 0);
    EXPECT_EQ(f.GetHeader().Day, 31);
    struct Case { std::uint16_t d, h, mi, s, ms; const char* text; };
    // Each case is valid except for one part just outside its range.
    const Case cases[] = {{0, 0, 0, 0, 0, "Wrong day value"}, {1, 24, 0, 0, 0, "Wrong hour value"},
                          {1, 0, 60, 0, 0, "Wrong minute value"}, {1, 0, 0, 60, 0, "Wrong second value"},
                          {1, 0, 0, 0, 1000, "Wrong milisecond value"}};
    for (const Case& c : cases) {
        try {
            f.SetStartTime(2024, 1, c.d, c.h, c.mi, c.s, c.ms);
            ADD_FAILURE() << c.text;
        } catch (const OrvEOutOfRange& e) {
            EXPECT_STREQ(e.Message(), c.text);
        }
    }
}

TEST(TavoSignalFile, CoordinatesAndChannelsAreRangeChecked) {
    TavoSignalFile f;
    // The all-ones unsigned index addresses the header's coordinates; with no channels, index 0
    // throws.
    f.SetCoordinates(1, 2, 3, static_cast<unsigned>(-1));
    EXPECT_EQ(f.GetHeader().Z, 3);
    EXPECT_THROW(f.SetCoordinates(1, 2, 3, 0), OrvEOutOfRange);
    f.GetHeader().Channels = 1;
    f.AddChannel(QSFChannelInfo());
    f.SetCoordinates(4, 5, 6, 0);
    EXPECT_EQ(f.GetChannel(0).Y, 5);
    EXPECT_THROW(f.SetCoordinates(1, 2, 3, 1), OrvEOutOfRange);
    EXPECT_THROW(f.SetCoordinates(1, 2, 3, 0, 1), OrvEOutOfRange);
    EXPECT_THROW(f.GetChannel(1), OrvEOutOfRange);
    EXPECT_THROW(f.GetChannel(-1), OrvEOutOfRange);
    // Indices are checked against the header's Channels, not the records held: with Channels 0,
    // index 0 throws though a record exists.
    f.GetHeader().Channels = 0;
    try {
        f.GetChannel(0);
        FAIL();
    } catch (const OrvEOutOfRange& e) {
        EXPECT_STREQ(e.Message(), "Wrong channel number");
    }
}

TEST(TavoSignalFile, SavingOverALongerFileLeavesExactlyTheNewBytes) {
    ScratchDir dir;
    const std::string file = dir.File("s.qsf");
    WriteBytes(file, Bytes(100000, 0xAA));
    TavoSignalFile f;
    ASSERT_TRUE(f.Save(file));
    // No name and no channels: 76 + 24 bytes, so none of the old 100000 remain and no other file
    // is left.
    EXPECT_EQ(ReadBytes(file).size(), 76u + 24u);
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

TEST(TavoSignalFile, InconsistentObjectNeverReplacesAGoodFile) {
    ScratchDir dir;
    const std::string file = dir.File("rec.qsf");
    const Bytes original = FixtureFile("1.1", MixedChannels());
    WriteBytes(file, original);
    struct Case { const char* what; std::function<void(TavoSignalFile&)> spoil; };
    // Each spoiled object disagrees with its header or type names; Save must throw, keep the file
    // byte for byte and leave no extra entry. The short block is the float channel's 8 bytes less
    // one.
    const Case cases[] = {
        {"missing record", [](TavoSignalFile& f) { f.ChannelInfos.pop_back(); }},
        {"missing block", [](TavoSignalFile& f) { f.DataBlocks.pop_back(); }},
        {"short block", [](TavoSignalFile& f) { f.DataBlocks[2].pop_back(); }},
        {"unknown type", [](TavoSignalFile& f) { f.GetChannel(0).DataType = "int8"; }},
        {"too many channels", [](TavoSignalFile& f) { f.GetHeader().Channels = 193; }},
    };
    for (const Case& c : cases) {
        TavoSignalFile f;
        ASSERT_TRUE(f.Load(file));
        c.spoil(f);
        EXPECT_THROW(f.Save(file), OrvException) << c.what;
        EXPECT_EQ(ReadBytes(file), original) << c.what;
        EXPECT_EQ(EntriesIn(dir.Path()), 1u) << c.what;
    }
    TavoSignalFile f;
    ASSERT_TRUE(f.Load(file));
    f.GetChannel(0).DataType = "Double";
    try {
        f.Save(file);
        FAIL();
    } catch (const OrvException& e) {
        EXPECT_STREQ(e.Message(), "Unrecognized data type of seismogram");
    }
}

TEST(TavoSignalFile, PartlyLoadedFileCannotBeSavedBackOverTheRecording) {
    ScratchDir dir;
    const std::string file = dir.File("rec.qsf");
    const Bytes original = FixtureFile("1.3", MixedChannels());
    WriteBytes(file, Bytes(original.begin(), original.end() - 3));
    TavoSignalFile f;
    // The truncated file fails to load, and the partly filled object then refuses to save.
    EXPECT_FALSE(f.Load(file));
    EXPECT_THROW(f.Save(file), OrvException);
    EXPECT_EQ(ReadBytes(file).size(), original.size() - 3);
}

TEST(TavoSignalFile, SaveIntoAMissingFolderFails) {
    ScratchDir dir;
    TavoSignalFile f;
    // Nothing is created in the scratch folder.
    EXPECT_FALSE(f.Save(dir.File("none/x.qsf")));
    EXPECT_EQ(EntriesIn(dir.Path()), 0u);
    // The caller that asks learns why, with the file named.
    std::string error;
    // The overload with an error string reports why, naming the path.
    EXPECT_FALSE(f.Save(dir.File("none/x.qsf"), error));
    EXPECT_NE(error.find("none/x.qsf"), std::string::npos) << error;
}

TEST(TavoSignalFile, TextsAreWindows1250InTheFile) {
    ScratchDir dir;
    TavoSignalFile f;
    f.GetHeader().Channels = 1;
    QSFChannelInfo c;
    c.Name = "Łódź";
    c.DataType = "int16";
    f.AddChannel(c);
    // One empty data block for the one channel.
    f.AddDataBlock("", 0);
    ASSERT_TRUE(f.Save(dir.File("pl.qsf")));
    const Bytes b = ReadBytes(dir.File("pl.qsf"));
    // Length 4, then Ł, ó, d, ź as one code-page byte each.
    const Bytes cp1250 = {4, 0, 0, 0, 0xA3, 0xF3, 'd', 0x9F};
    EXPECT_NE(std::search(b.begin(), b.end(), cp1250.begin(), cp1250.end()), b.end());
    TavoSignalFile back;
    ASSERT_TRUE(back.Load(dir.File("pl.qsf"))) << back.ErrorText;
    EXPECT_EQ(back.GetChannel(0).Name, "Łódź");
}

// Station names survive load, save and load: Windows-1250 names (also where the bytes happen to be
// valid UTF-8), names the code page cannot hold, which the field carries as UTF-8 after the
// byte-order mark, and code-page names whose bytes would begin like that mark.
TEST(TavoSignalFile, TextsSurviveLoadSaveLoad) {
    struct Case {
        std::string Field; // the name's bytes in the file
        std::string Name;  // what it reads as
    };
    // The second field's bytes also form valid UTF-8, yet without the mark they still read as code
    // page.
    const Case cases[] = {{"\xA3\xF3" "d\x9F", "Łódź"},
                          {"J\xD3\x8F", "JÓŹ"},
                          {"\xEF\xBB\xBF" "Ελλάδα", "Ελλάδα"},
                          {"\xEF\xBB\xBF" "ď»żSTA", "ď»żSTA"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ScratchDir dir;
        WriteBytes(dir.File("a.qsf"), FixtureFile("1.3", {Channel(c.Field, "int16", {1, 2})}));
        TavoSignalFile first;
        ASSERT_TRUE(first.Load(dir.File("a.qsf"))) << first.ErrorText;
        EXPECT_EQ(first.GetChannel(0).Name, c.Name);
        ASSERT_TRUE(first.Save(dir.File("b.qsf")));
        // Save writes each name back in the form it was read, so the bytes match.
        EXPECT_EQ(ReadBytes(dir.File("b.qsf")), ReadBytes(dir.File("a.qsf")));
        TavoSignalFile second;
        ASSERT_TRUE(second.Load(dir.File("b.qsf"))) << second.ErrorText;
        EXPECT_EQ(second.GetChannel(0).Name, c.Name);
    }
}

// The layout names the same blocks that Load reads, and refuses what Load refuses.
TEST(TavoSignalFile, LayoutGivesEachBlocksPlace) {
    ScratchDir dir;
    for (const std::string version : {"1.2", "1.3"}) {
        const Bytes full = FixtureFile(version, MixedChannels());
        const std::string file = dir.File("layout.qsf");
        WriteBytes(file, full);
        TavoSignalFile loaded;
        ASSERT_TRUE(loaded.Load(file)) << loaded.ErrorText;
        TavoSignalFile f;
        std::vector<QSFBlockPlace> places;
        ASSERT_TRUE(f.LoadLayout(file, places)) << f.ErrorText;
        // LoadLayout reads header and records but holds no blocks.
        EXPECT_EQ(f.DataBlockCount(), 0);
        EXPECT_EQ(f.ChannelCount(), 4);
        // One place per block, in Load's DataBlocks order, each with offset and size; the last
        // ends at the file's end.
        ASSERT_EQ(places.size(), loaded.DataBlocks.size());
        for (std::size_t k = 0; k < places.size(); ++k) {
            ASSERT_EQ(places[k].Size, loaded.DataBlocks[k].size());
            EXPECT_TRUE(std::equal(loaded.DataBlocks[k].begin(), loaded.DataBlocks[k].end(),
                                   full.begin() + static_cast<long>(places[k].Offset)));
        }
        EXPECT_EQ(places.back().Offset + places.back().Size, full.size());
        std::filesystem::resize_file(file, full.size() - 1);
        // One byte short of the last block fails in the waveform section, as Load does.
        EXPECT_FALSE(f.LoadLayout(file, places));
        EXPECT_TRUE(StartsWith(f.ErrorText, "Error occured during reading of waveform information (")) << f.ErrorText;
    }
}
