#include "plugins/readers/tests/FixtureWriters.h"

#include "plugins/readers/asc2sig2/asc2sig.h"

#include "main/core/platform/Numbers.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Tavo;
using namespace Tavo::ReaderTesting;
using Tavo::Testing::ScratchDir;

namespace {

// A text seismogram: the header, then ALines lines of AColumns values (channel k, line j holds
// k * 100 + j / 4), with ALeading extra leading columns.
std::string AsciiText(const std::string& AHeader, int AColumns, int ALines, int ALeading = 0,
                      const std::string& AEnd = "\r\n", const std::string& ASeparator = " ", bool AFinalEnd = true) {
    std::string text = AHeader + AEnd;
    for (int j = 0; j < ALines; ++j) {
        for (int l = 0; l < ALeading; ++l) text += std::to_string(j) + ASeparator;
        for (int k = 0; k < AColumns; ++k)
            text += FloatToStr(k * 100 + j / 4.0, '.') + (k + 1 < AColumns ? ASeparator : "");
        if (j + 1 < ALines || AFinalEnd) text += AEnd;
    }
    return text;
}

bool HasLine(const LogList& ALog, const std::string& ALine) {
    return std::find(ALog.begin(), ALog.end(), ALine) != ALog.end();
}

} // namespace

TEST(asc2sig, SosFile) {
    ScratchDir dir;
    const std::string file = dir.File("2008-03-14 10-22-31 250 event.asc");
    Testing::WriteText(file, AsciiText("1 2 3", 3, 12));
    auto r = Read("asc2sig2", file, dir.Path().string());
    ASSERT_TRUE(r.Container) << r.ErrorText;
    signalprocessing& c = *r.Container;
    EXPECT_EQ(c.GetChannelCount(), 3u);
    EXPECT_EQ(c.GetMaxChannel(), 2u);
    EXPECT_EQ(c.GetChannelLength(2), 12u);
    EXPECT_EQ(StartParts(c), (std::vector<int>{2008, 3, 14, 10, 22, 31, 250}));
    EXPECT_EQ(c.FileType, "SOS_ASCII (v" + FormatFloat("0.0", 1.1) + ")");
    EXPECT_EQ(c.GetRecounter(1), 1.0);
    EXPECT_EQ(Samples(c, 1)[5], 100.0 + 1.25);
    EXPECT_FALSE(c.GetStationInfoExists());
    EXPECT_EQ(c.GetSamplingRate(0), 0u);
    EXPECT_TRUE(HasLine(r.Log, "001 002 003 "));
}

TEST(asc2sig, LineEndingsAndSeparators) {
    ScratchDir dir;
    const std::string file = dir.File("2008-03-14 10-22-31 250 event.asc");
    std::vector<std::vector<double>> reference;
    for (const std::string end : {"\r\n", "\n", "\r", "\r\n."})
        for (const std::string separator : {" ", "\t", ";", " ;\t "}) {
            // The last form has no line end after the last line.
            const bool ended = end.size() < 3;
            Testing::WriteText(file, AsciiText("1;2\t3", 3, 11, 0, ended ? end : "\r\n", separator, ended));
            auto r = Read("asc2sig2", file, dir.Path().string());
            ASSERT_TRUE(r.Container) << r.ErrorText;
            ASSERT_EQ(r.Container->GetChannelLength(0), 11u);
            std::vector<std::vector<double>> samples;
            for (unsigned ch = 0; ch < 3; ++ch) samples.push_back(Samples(*r.Container, ch));
            if (reference.empty()) reference = samples;
            EXPECT_EQ(samples, reference);
        }
    std::string commas = "1 2\n";
    for (int j = 0; j < 10; ++j) commas += "1,5 -2.25E1\n";
    Testing::WriteText(file, commas);
    auto r = Read("asc2sig2", file, dir.Path().string());
    ASSERT_TRUE(r.Container) << r.ErrorText;
    EXPECT_EQ(Samples(*r.Container, 0)[9], 1.5);
    EXPECT_EQ(Samples(*r.Container, 1)[0], -22.5);
}

TEST(asc2sig, MissingChannelInHeader) {
    ScratchDir dir;
    const std::string file = dir.File("2008-03-14 10-22-31 250 x.asc");
    Testing::WriteText(file, AsciiText("3 1", 2, 10));
    auto r = Read("asc2sig2", file, dir.Path().string());
    ASSERT_TRUE(r.Container) << r.ErrorText;
    signalprocessing& c = *r.Container;
    EXPECT_EQ(c.GetChannelCount(), 3u);
    EXPECT_FALSE(c.GetChannelExists(1));
    EXPECT_EQ(c.GetChannelLength(1), 0u);
    EXPECT_EQ(Samples(c, 2)[4], 1.0);          // first column is channel 3
    EXPECT_EQ(Samples(c, 0)[4], 100.0 + 1.0);  // second column is channel 1
}

TEST(asc2sig, AramisFileDates) {
    ScratchDir dir;
    struct Case { std::string name; int year, month, day, hour, minute, second, ms; };
    const Case cases[] = {
        {"ev_080314_102231250.s", 2008, 3, 14, 10, 22, 31, 250},
        {"080314x102231250.s", 2008, 3, 14, 10, 22, 31, 250},
        {"ab_191231_235959999_more.s", 2019, 12, 31, 23, 59, 59, 999},
    };
    for (const auto& c : cases) {
        const std::string file = dir.File(c.name);
        Testing::WriteText(file, AsciiText("1 2", 2, 10, 1));
        auto r = Read("asc2sig2", file, dir.Path().string());
        ASSERT_TRUE(r.Container) << c.name << ": " << r.ErrorText;
        const signalprocessing& s = *r.Container;
        EXPECT_EQ(StartParts(s), std::vector<int>({c.year, c.month, c.day, c.hour, c.minute, c.second, c.ms}))
            << c.name;
        EXPECT_EQ(MessageOf([&] { r.Container->GetRecounter(0); }),
                  "asc2sig::GetRecounter(): Magnification factor does not exist.");
        EXPECT_EQ(Samples(*r.Container, 1)[8], 102.0);
        r.Container.reset();
        std::filesystem::remove(file);
    }
}

TEST(asc2sig, Refusals) {
    ScratchDir dir;
    const std::string sos = "2008-03-14 10-22-31 250 e.asc";
    struct Case { std::string name; std::string text; std::string type; std::string message; };
    std::string blank = AsciiText("1 2", 2, 12);
    blank.insert(blank.find("\r\n", blank.find("\r\n") + 2) + 2, "\r\n");
    const std::string badAsc = "ERROR: Date or time conversion error. Please check if your file name follows the naming "
                               "convention: 'yyyy-mm-dd hr-mi-se mse*.asc'.";
    const Case cases[] = {
        {sos, AsciiText("1 2", 2, 9), "OrvEOutOfRange",
         "ERROR: Waveform data are too short (less than 10 samples) and cannot be processed in Tavo."},
        {sos, blank, "OrvEWrongOperation",
         "ERROR: Number of samples in line 3 does not match the number of channels (2)."},
        {sos, AsciiText("1 2", 2, 12) + "1 2 3\r\n", "OrvEWrongOperation",
         "ERROR: Number of samples in line 14 does not match the number of channels (2)."},
        {sos, "1 2\r\n", "OrvEWrongOperation", "ERROR: Cannot read header information. Operation aborted."},
        {sos, "", "OrvEWrongOperation", "ERROR: Cannot read header information. Operation aborted."},
        {sos, AsciiText("1 x", 2, 12), "OrvEConversionError", "ERROR: Cannot convert line: 1 x"},
        {sos, AsciiText("1 2", 2, 12) + "1 1e\r\n", "OrvEConversionError", "ERROR: Cannot convert line: 1 1e"},
        {sos, AsciiText("", 2, 12), "OrvEOutOfRange", "ERROR: No channels in file. Operation aborted."},
        {sos, AsciiText("0 1", 2, 12), "OrvEOutOfRange", "ERROR: Wrong channel number in header: 0. Operation aborted."},
        {sos, AsciiText("1 1", 2, 12), "OrvEOutOfRange", "ERROR: Wrong channel number in header: 1. Operation aborted."},
        {sos, AsciiText("1 193", 2, 12), "OrvEOutOfRange", "ERROR: Wrong channel number in header: 193. Operation aborted."},
        {"2008-02-30 10-22-31 250 e.asc", AsciiText("1", 1, 12), "OrvEConversionError", badAsc},
        {"short.asc", AsciiText("1", 1, 12), "OrvEConversionError", badAsc},
        {"ev_08031x_102231250.s", AsciiText("1", 1, 12, 1), "OrvEConversionError",
         "ERROR: Date or time conversion error. Please check if your file name follows the convention: "
         "'*_RRMMDD_HHMMSSMMM*.S"},
    };
    for (const auto& c : cases) {
        const std::string file = dir.File(c.name);
        Testing::WriteText(file, c.text);
        auto r = Read("asc2sig2", file, dir.Path().string());
        EXPECT_FALSE(r.Container) << c.message;
        EXPECT_EQ(r.ErrorType, c.type) << c.message;
        EXPECT_EQ(r.ErrorText, c.message);
        EXPECT_TRUE(HasLine(r.Log, c.message)) << c.message;
        std::filesystem::remove(file);
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << c.message;
    }
    auto r = Read("asc2sig2", dir.File(sos), dir.Path().string());
    EXPECT_EQ(r.ErrorText, "ERROR: Input file does not exist. Operation aborted.");
}

TEST(asc2sig, MeWithoutNetwork) {
    ScratchDir dir;
    const std::string file = dir.File("ev_080314_102231250.me");
    Testing::WriteText(file, AsciiText("STA STB", 2, 10, 1));
    auto r = Read("asc2sig2", file, dir.Path().string());
    ASSERT_TRUE(r.Container) << r.ErrorText;
    signalprocessing& c = *r.Container;
    EXPECT_TRUE(c.GetStationInfoExists());
    EXPECT_FALSE(c.GetChannelExists(0));
    EXPECT_FALSE(c.GetChannelExists(1));
    EXPECT_EQ(Samples(c, 1)[4], 101.0);   // absent channels are read all the same
    EXPECT_EQ(c.GetRecounter(1), 0.001);
    EXPECT_EQ(c.FileType, "ARAMISME_ASCII (v" + FormatFloat("0.0", 1.0) + ")");
    r.Container.reset();

    r = Read("asc2sig2", file, dir.Path().string(), "ARAMISMEASCII_EARLYBIND=" + dir.File("net.ncf"));
    EXPECT_EQ(r.ErrorType, "OrvEWrongOperation");
    EXPECT_EQ(r.ErrorText, "ERROR: Network file does not exist. Operation aborted.");
}

// 192 columns and more lines than one fill block holds: every value lands in its place.
TEST(asc2sig, WideFileStreamsThroughTheTable) {
    ScratchDir dir;
    const std::string file = dir.File("2008-03-14 10-22-31 250 wide.asc");
    std::string header;
    for (int h = 192; h >= 1; --h) header += std::to_string(h) + " ";
    const int lines = 1370;
    std::string text = header + "\n";
    for (int j = 0; j < lines; ++j) {
        for (int k = 0; k < 192; ++k) text += std::to_string(j * 7 + k) + " ";
        text += "\n";
    }
    Testing::WriteText(file, text);
    auto r = Read("asc2sig2", file, dir.Path().string());
    ASSERT_TRUE(r.Container) << r.ErrorText;
    for (unsigned ch : {0u, 1u, 100u, 191u}) {
        const std::vector<double> s = Samples(*r.Container, ch);
        ASSERT_EQ(s.size(), static_cast<std::size_t>(lines));
        const int k = 191 - static_cast<int>(ch);
        for (int j : {0, 1364, 1365, 1366, 1369}) EXPECT_EQ(s[j], j * 7 + k) << ch << "," << j;
    }
}

TEST(asc2sig, MutationPass) {
    ScratchDir dir;
    const std::string text = AsciiText("1 2 3", 3, 12, 0, "\r\n", " ");
    MutationPass("asc2sig2", std::vector<std::uint8_t>(text.begin(), text.end()),
                 dir.File("2008-03-14 10-22-31 250 m.asc"), {}, 11, 150);
}

// A network file that exists but cannot be loaded: the recording is read, with a warning.
TEST(asc2sig, MeWithBrokenNetwork) {
    ScratchDir dir;
    const std::string file = dir.File("ev_080314_102231250.me");
    Testing::WriteText(file, AsciiText("STA STB", 2, 10, 1));
    const std::string net = dir.File("broken.ncf");
    Testing::WriteText(net, "[Info]\r\nStations=2\r\n");
    auto r = Read("asc2sig2", file, dir.Path().string(), "ARAMISMEASCII_EARLYBIND=" + net + ";");
    ASSERT_TRUE(r.Container) << r.ErrorText;
    EXPECT_FALSE(r.Container->GetChannelExists(0));
    EXPECT_TRUE(std::any_of(r.Log.begin(), r.Log.end(), [](const std::string& line) {
        return line.rfind("WARNING: Cannot load network file: ", 0) == 0;
    }));
    EXPECT_FALSE(HasLine(r.Log, "Network file successfully loaded."));
}
