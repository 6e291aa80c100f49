// The recorder files, the station file and the conversion of the ARAMIS plug-in, without its window.
#include "main/core/platform/DateTime.h"
#include "main/core/platform/Numbers.h"
#include "main/core/signalfile/TavoSignalFile.h"
#include "main/core/testing/TestFiles.h"
#include "plugins/aramis/AramisConversion.h"
#include "plugins/aramis/AramisRecorder.h"
#include "plugins/aramis/BrennikNetFile.h"
#include "plugins/processing/ProcessingPlugin.h"
#include "plugins/readers/tests/FixtureWriters.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <dlfcn.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace Orvanda;
using Tavo::ReaderTesting::AramisFile;
using Tavo::ReaderTesting::Bytes;
using Tavo::Testing::ReadBytes;
using Tavo::Testing::ScratchDir;
using Tavo::Testing::WriteText;

// A station line of the fixed columns: name, number, component, X, Y, Z, density, velocity,
// calibration (57 bytes when the calibration field is full).
std::string StationLine(const std::string& AName, const std::string& ANumber, const std::string& AX,
                        const std::string& AY, const std::string& AZ, const std::string& ACalibration) {
    // Right-aligns a text in a field of the given width; a longer text is kept whole, which widens
    // the line instead of cutting it. The widths 4, 4, 1, 7, 8, 8, 7, 7 and 11 add up to 57.
    auto pad = [](const std::string& AText, std::size_t AWidth) {
        return std::string(AWidth > AText.size() ? AWidth - AText.size() : 0, ' ') + AText;
    };
    // Density and velocity are fixed at 2700 and 5000; velocity fills bytes 40 to 46, the field
    // the blank velocity case replaces with spaces between substr(0, 39) and substr(46).
    return pad(AName, 4) + pad(ANumber, 4) + "Z" + pad(AX, 7) + pad(AY, 8) + pad(AZ, 8) + pad("2700", 7) +
           pad("5000", 7) + pad(ACalibration, 11);
}

// The header line of every station file here; parsing it gives 5 stations, sample rate 500, buffer
// length 1024 and file type 1, as the column test checks. It is 29 bytes long, so cutting it to 27
// drops its last field.
const std::string NetHeader = "  5  500  100  20 1024    0 1";

// Station i gets X 100·i, Y 200·i, Z -i and calibration 0.00123, with CRLF line breaks; the
// conversion tests expect exactly these values on channel i.
std::string NetText(int AStations) {
    std::string text = NetHeader + "\r\n";
    for (int i = 1; i <= AStations; ++i)
        text += StationLine("ST" + std::to_string(i), std::to_string(i), std::to_string(100 * i),
                            std::to_string(200 * i), "-" + std::to_string(i), "0.00123") + "\r\n";
    return text;
}

// Builds a network of the given size through the real parser rather than filling NetDataStruct by
// hand.
NetDataStruct Network(int AStations) {
    NetDataStruct data;
    // ASSERT cannot be used in a function returning a value, so a parse failure is recorded with
    // EXPECT and the data returned anyway.
    EXPECT_TRUE(ParseNetFile(SplitTextLines(NetText(AStations)), "net", data).Ok);
    return data;
}

TEST(AramisPlugin, ExportsTheInterfaceVersionAndItsInformation) {
    // Loads the built module from the path TAVO_QPL_ARAMIS names and looks its four exports up by
    // their published names.
    void* module = ::dlopen(TAVO_QPL_ARAMIS, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << ::dlerror();
    auto test = reinterpret_cast<PluginTestFunction>(::dlsym(module, TAVO_PLUGIN_TEST_NAME));
    auto information = reinterpret_cast<PluginInformationFunction>(::dlsym(module, TAVO_PLUGIN_INFORMATION_NAME));
    ASSERT_NE(test, nullptr);
    ASSERT_NE(information, nullptr);
    EXPECT_NE(::dlsym(module, TAVO_PLUGIN_EXECUTE_NAME), nullptr);
    EXPECT_NE(::dlsym(module, TAVO_PLUGIN_PREFERENCES_NAME), nullptr);
    // Called twice to show the version does not change between calls.
    EXPECT_EQ(test(), 0x00030101u);
    EXPECT_EQ(test(), 0x00030101u);
    ProcPluginInformation info;
    // Zeroing the block first makes any field the export left unset compare as 0 rather than as
    // leftover memory.
    std::memset(&info, 0, sizeof info);
    information(&info);
    EXPECT_STREQ(info.Name, "Konwerter ARAMIS>QSF");
    EXPECT_STREQ(info.MenuCaption, "Konwerter ARAMIS>QSF...");
    EXPECT_STREQ(info.Description, "Konwersja sygnałów z rejestratora analogowego ARAMIS do plików QSF v1.1 "
                                   "wykorzystywanych w programie TAVO.");
    // Fields of the packed block are read by value (a reference to one would be misaligned).
    EXPECT_EQ(std::vector<int>({info.MenuKind, info.Flags, info.MajorVersion, info.MinorVersion, info.Release}),
              std::vector<int>({TAVO_PLUGIN_MENU_FILE, 0, 0, 9, 9}));
    ::dlclose(module);
}

// A file that opens but holds no recording is told by what is wrong with its contents; the
// system's error number belongs to a system error only.
TEST(AramisRecorder, StatusOfEachKindOfFile) {
    ScratchDir dir;
    // The header is 21 bytes and the complete fixture carries 120 bytes of samples after it, so 21
    // bytes pass the header and fail on 0 of 120, and dropping the last 2 bytes leaves 118.
    const Bytes good = AramisFile{}.Build();
    // headerWith copies the complete file and overwrites one header field: offset 3 is the channel
    // count as one signed byte, offset 4 the sampling interval and offset 6 the samples per
    // channel, both 16-bit.
    auto headerWith = [&](std::size_t AOffset, auto AValue) {
        Bytes bytes = good;
        bytes.Put(AOffset, AValue);
        return bytes.Data();
    };
    const std::vector<std::uint8_t> goodBytes = good.Data();
    struct Case {
        const char* Name;
        std::vector<std::uint8_t> Content;
        std::string Status;
    } cases[] = {
        {"empty", {}, "Problem odczytu nagłówka (plik jest pusty)"},
        {"20 bytes", std::vector<std::uint8_t>(goodBytes.begin(), goodBytes.begin() + 20),
         "Problem odczytu nagłówka (plik jest krótszy niż nagłówek: ma 20 z 21 bajtów)"},
        {"21 bytes", std::vector<std::uint8_t>(goodBytes.begin(), goodBytes.begin() + 21),
         "Problem odczytu sygnału (plik kończy się przed końcem próbek: jest 0 z 120 bajtów)"},
        {"one sample short", std::vector<std::uint8_t>(goodBytes.begin(), goodBytes.end() - 2),
         "Problem odczytu sygnału (plik kończy się przed końcem próbek: jest 118 z 120 bajtów)"},
        {"0 channels", headerWith(3, std::int8_t{0}), "Problem odczytu sygnału (nieprawidłowa liczba kanałów: 0)"},
        {"-3 channels", headerWith(3, std::int8_t{-3}), "Problem odczytu sygnału (nieprawidłowa liczba kanałów: -3)"},
        {"0 samples", headerWith(6, std::int16_t{0}),
         "Problem odczytu sygnału (nieprawidłowa liczba próbek kanału: 0)"},
        {"-20 samples", headerWith(6, std::int16_t{-20}),
         "Problem odczytu sygnału (nieprawidłowa liczba próbek kanału: -20)"},
        {"interval 0", headerWith(4, std::int16_t{0}),
         "Problem odczytu nagłówka (nieprawidłowy odstęp próbkowania: 0 µs)"},
        {"interval -400", headerWith(4, std::int16_t{-400}),
         "Problem odczytu nagłówka (nieprawidłowy odstęp próbkowania: -400 µs)"},
        {"complete", goodBytes, "Prawidłowy"},
    };
    // All cases reuse one file name, each writing over the last.
    for (const Case& c : cases) {
        const std::string file = dir.File("rec.s25");
        Tavo::Testing::WriteBytes(file, c.Content);
        AramisHeader header;
        // 99 is no channel count of the fixture, so finding it unchanged shows that a failed read
        // left the record alone.
        header.Channels = 99;
        EXPECT_EQ(ReadAramisHeader(file, header), c.Status) << c.Name;
        // The caller's record is written only for a readable file.
        EXPECT_EQ(header.Channels, c.Status == "Prawidłowy" ? 3 : 99) << c.Name;
    }
    AramisHeader header;
    // A missing file gets the open failure status, with no detail after it.
    EXPECT_EQ(ReadAramisHeader(dir.File("missing.s25"), header), "Nie można otworzyć pliku do odczytu");
}

// The fixture's defaults give 2008-03-14 and 31.250 seconds; the minutes of the day split into
// hour and minute, 754 as 12·60 + 34, with 0 and 1439 as the first and last minute of a day. An
// interval of 2000 µs gives 500 samples per second.
TEST(AramisRecorder, HeaderFieldsAndDerivedStart) {
    ScratchDir dir;
    const std::string file = dir.File("rec.s16");
    struct Case {
        int Minutes;
        int Hour, Minute;
    } cases[] = {{754, 12, 34}, {0, 0, 0}, {1439, 23, 59}};
    for (const Case& c : cases) {
        AramisFile recorder;
        recorder.MinutesOfDay = c.Minutes;
        recorder.Interval = 2000;
        recorder.Build().Save(file);
        AramisHeader header;
        ASSERT_EQ(ReadAramisHeader(file, header), "Prawidłowy");
        EXPECT_EQ(header.Hour, c.Hour);
        EXPECT_EQ(header.Minute, c.Minute);
        EXPECT_EQ(header.SampleRate(), 500);
        EXPECT_EQ(header.Year, 2008);
        double start = 0;
        ASSERT_TRUE(AramisStartTime(header, start));
        EXPECT_EQ(Tavo::FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", start),
                  "2008-03-14 " + Tavo::FormatFloat("00", c.Hour) + ":" + Tavo::FormatFloat("00", c.Minute) +
                      ":31.250");
    }
    // Starts that do not exist: the window marks such rows instead of converting them.
    for (auto [month, day, minutes] : {std::tuple{13, 1, 0}, std::tuple{2, 30, 0}, std::tuple{3, 14, 1440},
                                       std::tuple{3, 14, -5}}) {
        // Month 13, 30 February, minute 1440 (one past the last of a day) and a negative minute
        // all pass the header read; only AramisStartTime refuses them.
        AramisFile recorder;
        recorder.Month = month;
        recorder.Day = day;
        recorder.MinutesOfDay = minutes;
        recorder.Build().Save(file);
        AramisHeader header;
        ASSERT_EQ(ReadAramisHeader(file, header), "Prawidłowy");
        double start = 0;
        EXPECT_FALSE(AramisStartTime(header, start)) << month << " " << day << " " << minutes;
    }
}

TEST(BrennikNetFile, FixedColumnsAndTheirFaults) {
    // Empty X, a comma decimal in Y and a point in Z: the parse must give 0, 12.5 and 12.5.
    const std::string station = StationLine("AB", "7", "", "12,5", "12.5", "0.00123");
    ASSERT_EQ(station.size(), 57u);
    NetDataStruct data;
    // Header, a station line one byte short of 57 and a full one with text after column 57.
    NetFileParse parse = ParseNetFile({NetHeader, station.substr(0, 56), station + "  trailing text"}, "x.net", data);
    ASSERT_TRUE(parse.Ok) << parse.Message;
    EXPECT_EQ(data.Stations, 5);
    EXPECT_EQ(data.SampleRate, 500);
    EXPECT_EQ(data.BufferLength, 1024);
    EXPECT_EQ(data.FileType, 1);
    // The 56-byte line is passed over; the long one is read up to column 57.
    ASSERT_EQ(data.StationList.size(), 1u);
    const StationStruct& s = data.StationList.front();
    EXPECT_EQ(s.Name, "AB");
    EXPECT_EQ(s.Number, 7);
    EXPECT_EQ(s.Component, "Z");
    EXPECT_EQ(s.X, 0.0);
    EXPECT_EQ(s.Y, 12.5);
    EXPECT_EQ(s.Z, 12.5);
    EXPECT_EQ(s.Density, 2700);
    EXPECT_EQ(s.Velocity, 5000);
    EXPECT_DOUBLE_EQ(s.Calibration, 0.00123);

    struct Fault {
        const char* Name;
        std::vector<std::string> Lines;
        std::string Message;
        std::size_t StationsKept;
    } faults[] = {
        {"1a in line 1", {"  1a 500  100  20 1024    0 1", station}, NetHeaderProblem + std::string("x.net."), 0},
        {"line 1 cut short", {NetHeader.substr(0, 27), station}, NetHeaderProblem + std::string("x.net."), 0},
        {"number of line 3", {NetHeader, station, StationLine("CD", "x", "1", "2", "3", "1")},
         NetStationProblem + std::string("3 pliku x.net."), 1},
        {"blank velocity",
         {NetHeader, station.substr(0, 39) + "       " + station.substr(46)},
         NetStationProblem + std::string("2 pliku x.net."), 0},
        {"text as Z", {NetHeader, StationLine("CD", "1", "1", "2", "abc", "1")},
         NetStationProblem + std::string("2 pliku x.net."), 0},
        {"binary line 1", {std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10) + std::string(60, '\xff')},
         NetHeaderProblem + std::string("x.net."), 0},
    };
    for (const Fault& f : faults) {
        parse = ParseNetFile(f.Lines, "x.net", data);
        EXPECT_FALSE(parse.Ok) << f.Name;
        EXPECT_EQ(parse.Message, f.Message) << f.Name;
        EXPECT_EQ(data.StationList.size(), f.StationsKept) << f.Name;
    }
    // A file without lines fails without a message.
    parse = ParseNetFile({}, "x.net", data);
    EXPECT_FALSE(parse.Ok);
    EXPECT_TRUE(parse.Message.empty());
}

TEST(BrennikNetFile, LinesEndAtEveryKindOfBreak) {
    // CRLF, LF and CR each end a line; a break at the very end adds no line, but an empty line
    // between two breaks is kept, so a\r\n\r\n gives a and one empty line. An empty text gives no
    // lines at all.
    EXPECT_EQ(SplitTextLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitTextLines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
    EXPECT_TRUE(SplitTextLines("").empty());
    // GetTrimmedPart takes a 1-based start and a length, then trims: bytes 1 to 6 of '  12,5 x'
    // are '  12,5', trimmed to 12,5. A length past the end stops at the end, and a start past the
    // end gives an empty text.
    EXPECT_EQ(GetTrimmedPart("  12,5 x", 1, 6), "12,5");
    EXPECT_EQ(GetTrimmedPart("abc", 2, 10), "bc");
    EXPECT_EQ(GetTrimmedPart("abc", 4, 10), "");
}

TEST(AramisConversion, ChannelsTakeTheStationsInFileOrder) {
    ScratchDir dir;
    AramisFile recorder;
    recorder.Channels = 3;
    recorder.Interval = 2000;
    // Four samples per channel, including both int16 extremes 32767 and -32768, which must come
    // back unchanged.
    recorder.Values = {{1, -2, 3, 32767}, {-32768, 5, 6, 7}, {8, 9, 10, 11}};
    const std::string source = dir.File("A.s16");
    recorder.Build().Save(source);

    // Location texts '1,5', '-2' and '' parse to 1.5, -2 and 0; an empty result means the
    // conversion succeeded.
    ASSERT_EQ(ConvertAramisFile(source, "1,5", "-2", "", Network(5)), "");
    TavoSignalFile out;
    // The signal file is written beside the source, named as the source plus .qsf.
    ASSERT_TRUE(out.Load(dir.File("A.s16.qsf"))) << out.ErrorText;
    const QSFHeader& head = out.GetHeader();
    EXPECT_EQ(head.Filename, dir.File("A.s16.qsf"));
    EXPECT_EQ(head.Channels, 3);
    EXPECT_EQ(head.X, 1.5);
    EXPECT_EQ(head.Y, -2.0);
    EXPECT_EQ(head.Z, 0.0);
    EXPECT_EQ(std::vector<int>({head.Year, head.Month, head.Day, head.Hour, head.Minute, head.Second,
                                head.MiliSecond}),
              std::vector<int>({2008, 3, 14, 12, 34, 31, 250}));
    ASSERT_EQ(out.ChannelCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const QSFChannelInfo& c = out.GetChannel(i);
        // Channel i takes station i of the file: its name is 0, the station number and ZZ, built
        // from the number rather than the station name ST1, with component ZZ, the station's
        // coordinates and its calibration as magnification.
        EXPECT_EQ(c.Name, "0" + std::to_string(i + 1) + "ZZ");
        EXPECT_EQ(c.Number, i + 1);
        EXPECT_EQ(c.Component, "ZZ");
        EXPECT_EQ(c.X, 100.0 * (i + 1));
        EXPECT_EQ(c.Y, 200.0 * (i + 1));
        EXPECT_EQ(c.Z, -1.0 * (i + 1));
        EXPECT_DOUBLE_EQ(c.Magnification, 0.00123);
        EXPECT_EQ(c.Length, 4);
        EXPECT_EQ(c.DataType, "int16");
        EXPECT_EQ(c.Active, 1);
        EXPECT_EQ(c.SampleRate, 500);
        std::vector<double> samples(4);
        // The channel's raw block is read back as int16 and converted to doubles for comparison
        // with the recorder values.
        ASSERT_TRUE(QSFSamplesToDouble("int16", out.GetDataBlock(i, 0), 4, samples.data()));
        EXPECT_EQ(samples, std::vector<double>(recorder.Values[i].begin(), recorder.Values[i].end()));
    }
}

TEST(AramisConversion, RefusalsLeaveNoFileBehind) {
    // The default fixture has 3 channels, so a network of 2 stations is too small and the refusal
    // names the source.
    ScratchDir dir;
    const std::string source = dir.File("B.s25");
    AramisFile{}.Build().Save(source);
    const std::string target = source + ".qsf";
    struct Case {
        const char* Name;
        std::string Source, X;
        int Stations;
        std::string Message;
    } cases[] = {
        {"more channels than stations", source, "0", 2,
         "Liczba kanałów pliku " + source +
             " przekracza liczbę stanowisk w konfiguracji sieci. Plik nie zostanie przetworzony."},
    };
    for (const Case& c : cases) {
        // Each refusal must leave no target file.
        EXPECT_EQ(ConvertAramisFile(c.Source, c.X, "0", "0", Network(c.Stations)), c.Message) << c.Name;
        EXPECT_FALSE(std::filesystem::exists(target)) << c.Name;
    }
    // A location that is no number gives the number reader's own message.
    EXPECT_NE(ConvertAramisFile(source, "abc", "0", "0", Network(5)), "");
    EXPECT_FALSE(std::filesystem::exists(target));
    // Files that are no recording: what is wrong with them, never an error number of 0.
    const std::string notProcessed = ". Plik nie zostanie przetworzony.";
    // good supplies the first 100 bytes for the cut case: 21 of header and 79 of the 120 sample
    // bytes.
    const std::vector<std::uint8_t> good = AramisFile{}.Build().Data();
    AramisFile noSuchMonth;
    noSuchMonth.Month = 13;
    const struct {
        const char* Name;
        std::vector<std::uint8_t> Content;
        std::string Message;
    } contents[] = {
        {"-1 samples", AramisFile{}.Build().Put(6, std::int16_t{-1}).Data(),
         "Problem odczytu pliku sygnału " + source + " (nieprawidłowa liczba próbek kanału: -1)" + notProcessed},
        {"10 bytes", std::vector<std::uint8_t>(10, 0),
         "Problem odczytu nagłówka pliku " + source + " (plik jest krótszy niż nagłówek: ma 10 z 21 bajtów)" +
             notProcessed},
        {"interval 0", AramisFile{}.Build().Put(4, std::int16_t{0}).Data(),
         "Problem odczytu nagłówka pliku " + source + " (nieprawidłowy odstęp próbkowania: 0 µs)" + notProcessed},
        {"cut in the samples", std::vector<std::uint8_t>(good.begin(), good.begin() + 100),
         "Problem odczytu pliku sygnału " + source + " (plik kończy się przed końcem próbek: jest 79 z 120 bajtów)" +
             notProcessed},
        {"a start that does not exist", noSuchMonth.Build().Data(),
         "Problem odczytu nagłówka pliku " + source + " (nieprawidłowa data nagrania: 2008-13-14 12:34:31.250)" +
             notProcessed},
    };
    // Once the file opened, each failure names what is wrong with its contents inside the header
    // or signal read message, and never an errno.
    for (const auto& c : contents) {
        Tavo::Testing::WriteBytes(source, c.Content);
        const std::string message = ConvertAramisFile(source, "0", "0", "0", Network(5));
        EXPECT_EQ(message, c.Message) << c.Name;
        EXPECT_EQ(message.find("errno"), std::string::npos) << c.Name;
        EXPECT_FALSE(std::filesystem::exists(target)) << c.Name;
    }
}

// The open fails in three ways: a missing file and a missing folder give ENOENT, and a path that
// continues through a regular file gives ENOTDIR; the message carries that errno.
TEST(AramisConversion, ASourceThatCannotBeOpenedNamesTheSystemsErrorNumber) {
    ScratchDir dir;
    const std::string plain = dir.File("plain.s25");
    AramisFile{}.Build().Save(plain);
    const struct {
        const char* Name;
        std::string Source;
        int Errno;
    } cases[] = {
        {"missing file", dir.File("none.s25"), ENOENT},
        {"missing folder", dir.File("none/rec.s25"), ENOENT},
        {"a file taken for a folder", plain + "/rec.s25", ENOTDIR},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConvertAramisFile(c.Source, "0", "0", "0", Network(5)),
                  "Wystąpił problem z otwarciem do odczytu pliku " + c.Source + ". (errno:" + std::to_string(c.Errno) +
                      "). Plik nie zostanie przetworzony.")
            << c.Name;
        EXPECT_FALSE(std::filesystem::exists(c.Source + ".qsf")) << c.Name;
    }
}

TEST(AramisConversion, AFailedWriteKeepsTheOldTargetAndSaysWhy) {
    ScratchDir dir;
    const std::string source = dir.File("C.s16");
    AramisFile recorder;
    // 2000 samples per channel make the signal file larger than the 512-byte limit, so the write
    // fails partway.
    recorder.SamplesPerChannel = 2000;
    recorder.Build().Save(source);
    const std::string target = source + ".qsf";
    // A target from an earlier conversion already exists and must come through the failure
    // unchanged.
    WriteText(target, "the earlier conversion");
    std::string message;
    // A disk that takes no more than a few bytes per file.
    Tavo::Testing::WithFileSizeLimit(512, [&] { message = ConvertAramisFile(source, "0", "0", "0", Network(5)); });
    const std::string start = "Wystąpił błąd w przetwarzaniu docelowego pliku " + target +
                              " Moduł qsflib zwrócił następujący błąd: ";
    // The message starts with the fixed text naming the target and continues with the signal file
    // library's own reason, which must not be empty.
    EXPECT_EQ(message.substr(0, start.size()), start) << message;
    EXPECT_GT(message.size(), start.size());
    EXPECT_EQ(Tavo::Testing::ReadText(target), "the earlier conversion");
    // Nothing half-written lies beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}

TEST(AramisConversion, SampleRateIsTheWholePartOfTheQuotient) {
    ScratchDir dir;
    const std::string source = dir.File("D.s25");
    // The rate is 1,000,000 µs divided by the interval with the fraction dropped: 2000 gives 500,
    // 400 gives 2500, and 3 gives 333333 from 333333.33.
    for (auto [interval, rate] : {std::pair{2000, 500}, std::pair{3, 333333}, std::pair{400, 2500}}) {
        AramisFile recorder;
        recorder.Channels = 1;
        recorder.Interval = interval;
        recorder.Build().Save(source);
        // One channel needs only one station, so Network(1) suffices.
        ASSERT_EQ(ConvertAramisFile(source, "0", "0", "0", Network(1)), "");
        TavoSignalFile out;
        ASSERT_TRUE(out.Load(source + ".qsf"));
        EXPECT_EQ(out.GetChannel(0).SampleRate, rate);
    }
}

} // namespace
