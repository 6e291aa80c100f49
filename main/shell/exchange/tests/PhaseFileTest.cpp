// Observatory phase files as markers of a seismogram document, headless.
#include "main/core/OrvException.h"
#include "main/core/platform/DateTime.h"
#include "main/core/platform/IniFile.h"
#include "main/core/platform/TextCodec.h"
#include "main/core/testing/ExceptionText.h"
#include "main/shell/exchange/PhaseFile.h"
#include "main/shell/exchange/tests/ExchangeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ExchangeTest;
using Tavo::Testing::WriteText;

namespace {

// Eight header lines as the observatory writes them.
std::string Header() {
    std::string text;
    for (int i = 1; i <= PhaseHeaderLines; ++i) text += "HEADER LINE " + std::to_string(i) + "\n";
    return text;
}

// One onset line in the file's columns: station 6-9, phase 11-14, hour 17-18, minute 20-21,
// seconds 23-27.
std::string Onset(const std::string& AStation, const std::string& APhase, const std::string& AHour,
                  const std::string& AMinute, const std::string& ASeconds) {
    std::string line(27, ' ');
    line.replace(5, AStation.size(), AStation);
    line.replace(10, APhase.size(), APhase);
    line.replace(16, AHour.size(), AHour);
    line.replace(19, AMinute.size(), AMinute);
    line.replace(22, ASeconds.size(), ASeconds);
    return line;
}

class PhaseFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Channels 1-3 are one station's components; XYZ1 lies beyond midnight's start.
        WriteRecording(Dir.File("rec.qsf"), {"ABCZ", "ABCN", "ABCE", "XYZ1"}, 23, 59, 58, 500, 8);
        Document = OpenRecording(Dir.File("rec.qsf"));
        ASSERT_NE(Document, nullptr);
        ASSERT_EQ(Document->GetNetwork().GetCount(), 4);
    }
    std::vector<PhaseOnset> Parse(const std::string& AText) {
        WriteText(Dir.File("phase.txt"), AText);
        return ParsePhaseLines(ReadPhaseFile(Dir.File("phase.txt")));
    }
    double Marker(unsigned AChannel, const std::string& AName) { return Document->ReadMarker(AChannel, AName, -1); }

    Tavo::Testing::ScratchDir Dir;
    std::unique_ptr<Tavo::SignalFile> Document;
};

} // namespace

// Station, hour and minute carry over from the line before; lines of 10 characters are no onsets,
// 11 are; "ABC" marks all three components; a first onset without station, onsets before the
// start and a channel the recording lacks are left out; an onset after midnight follows the start
// of 23:59:58.5.
TEST_F(PhaseFile, OnsetsBecomeMarkersOfEveryChannelOfTheStation) {
    const std::string text = Header() +
                             Onset("", "Px", "23", "59", "59.00") + "\n" +     // no station yet: skipped
                             Onset("ABC", "P", "23", "59", "59.25") + "\n" +   // three channels
                             Onset("", "S", "", "", "59,75") + "\n" +          // ABC, 23:59 carried
                             "0123456789\n" +                                 // 10 characters: ignored
                             std::string("     XYZ1 E") + "\n" +               // 11 characters: 23:59:00
                             Onset("XYZ1", "Pn", "00", "00", "1.125") + "\n" + // after midnight
                             Onset("XYZ1", "Sn", "23", "59", "58.4") + "\n" +   // before the start
                             Onset("QQQ", "P", "00", "00", "01") + "\r\n";      // no such station
    const std::vector<PhaseOnset> onsets = Parse(text);
    ASSERT_EQ(onsets.size(), 7u);
    EXPECT_EQ(onsets[2].Station, "ABC");
    EXPECT_EQ(onsets[2].Hour, 23);
    EXPECT_EQ(onsets[2].Minute, 59);
    EXPECT_EQ(onsets[2].MilliSecond, 750);
    EXPECT_EQ(onsets[3].Phase, "E");
    EXPECT_EQ(onsets[3].Second, 0);
    EXPECT_EQ(onsets[3].Line, 13);
    EXPECT_EQ(onsets[4].MilliSecond, 125);

    EXPECT_EQ(WritePhaseMarkers(*Document, onsets), 3 + 3 + 1);
    for (unsigned channel = 0; channel < 3; ++channel) {
        EXPECT_DOUBLE_EQ(Marker(channel, "P"), 0.75);
        EXPECT_DOUBLE_EQ(Marker(channel, "S"), 1.25);
        EXPECT_EQ(Marker(channel, "Px"), -1);
    }
    EXPECT_DOUBLE_EQ(Marker(3, "Pn"), 2.625);
    EXPECT_EQ(Marker(3, "E"), -1);
    EXPECT_EQ(Marker(3, "Sn"), -1);

    // The markers reach the signal definition on disk.
    Document->WriteDefinition();
    const Tavo::IniFile saved(Document->GetDefinitionFileName());
    EXPECT_EQ(saved.ReadString("00", "P", ""), "0.75");
    EXPECT_EQ(saved.ReadString("02", "S", ""), "1.25");
    EXPECT_EQ(saved.ReadString("03", "Pn", ""), "2.625");
}

// A number that does not convert, a time no clock shows or a phase that cannot name a marker refuse
// the whole file (naming the line) before anything is written; files with fewer than 9 lines,
// binary bytes, Windows-1250 text and megabyte lines read without harm.
TEST_F(PhaseFile, BadLinesRefuseTheWholeFile) {
    struct Case {
        const char* Name;
        std::string Text;
        int Onsets; // below 0: refused at that line
    };
    const std::string good = Onset("ABC", "P", "23", "59", "59.25") + "\n";
    const Case cases[] = {
        {"bad seconds", Header() + good + Onset("ABC", "S", "23", "59", "5x.1") + "\n", -10},
        {"bad hour", Header() + good + Onset("ABC", "S", "2y", "59", "1") + "\n", -10},
        {"hour 24", Header() + good + Onset("ABC", "S", "24", "00", "1") + "\n", -10},
        {"minute 60", Header() + good + Onset("ABC", "S", "23", "60", "1") + "\n", -10},
        {"seconds 60", Header() + good + Onset("ABC", "S", "23", "59", "60") + "\n", -10},
        {"negative", Header() + good + Onset("ABC", "S", "-1", "59", "1") + "\n", -10},
        {"not a number", Header() + good + Onset("ABC", "S", "23", "59", "nan") + "\n", -10},
        {"marker name", Header() + good + Onset("ABC", "S=1", "23", "59", "1") + "\n", -10},
        {"eight lines", Header(), 0},
        {"short file", "one\ntwo\n" + good, 0},
        {"cr only", "1\r2\r3\r4\r5\r6\r7\r8\r" + Onset("ABC", "P", "23", "59", "59.5") + "\r", 1},
        {"binary", Header() + std::string("\x00\x01\x02\xff\xfe\x80\x81\x82\x83\x84\x85\x86", 12) + "\n", 1},
        {"binary clock", Header() + std::string(30, '\xff') + "\n", -9},
        {"cp1250", Header() + Onset("ABC", "\xa5\xb9", "23", "59", "59.5") + "\n", 1},
        {"megabyte line", Header() + Onset("ABC", "P", "23", "59", "59.5") + std::string(1 << 20, 'x') + "\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Onsets < 0) {
            EXPECT_THROW(Parse(c.Text), Orvanda::OrvEConversionError);
            try {
                Parse(c.Text);
            } catch (const Orvanda::OrvEConversionError& e) {
                const std::string line = "Line " + std::to_string(-c.Onsets) + " of the phase file:";
                EXPECT_EQ(std::string(e.Message()).rfind(line, 0), 0u) << e.Message();
            }
        } else {
            EXPECT_EQ(Parse(c.Text).size(), std::size_t(c.Onsets));
        }
    }
    EXPECT_EQ(Parse(Header() + Onset("ABC", "\xa5\xb9", "23", "59", "59.5") + "\n")[0].Phase,
              Tavo::Cp1250ToUtf8("\xa5\xb9"));
    // A number too large for the program is not said to be no number.
    EXPECT_EQ(Tavo::Testing::MessageOf<Orvanda::OrvEConversionError>(
                  [&] { Parse(Header() + good + Onset("ABC", "S", "23", "59", "1e999") + "\n"); }),
              "Line 10 of the phase file: the seconds \"1e999\" is too large. The file was not imported.");
    EXPECT_FALSE(Document->HasMarkerSection(0));
}

// The offset is the signed difference of the times of day, a day later when it is below -12 h.
TEST(PhaseOnsetOffset, SignedDifferenceWithMidnight) {
    struct Case {
        int H, M, S, Ms;
        double Start; // hours
        double Offset;
    };
    const Case cases[] = {
        {10, 0, 5, 500, 10, 5.5},       {9, 59, 59, 0, 10, -1},      {0, 0, 1, 0, 23.5, 1801},
        {11, 0, 0, 0, 23, -43200},      {10, 59, 59, 999, 23, 43199.999},
    };
    for (const Case& c : cases) {
        PhaseOnset onset;
        onset.Hour = c.H;
        onset.Minute = c.M;
        onset.Second = c.S;
        onset.MilliSecond = c.Ms;
        EXPECT_NEAR(PhaseOnsetOffset(onset, c.Start / 24.0), c.Offset, 1e-9) << c.H << ":" << c.M;
    }
}
