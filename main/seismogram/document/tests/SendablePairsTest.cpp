// The marker pairs a document offers for the spectral module, and the order of the dialog's rows.
#include "main/seismogram/document/SendablePairs.h"
#include "main/seismogram/document/tests/DocumentTesting.h"

#include <gtest/gtest.h>

using namespace Tavo;
using namespace Tavo::DocumentTesting;

namespace {

// Adds three pick pairs to the marker table, so listing can be checked against switched-off and
// tertiary definitions.
class SendablePairsTest : public DocumentTest {
protected:
    void SetUp() override {
        // "Xb"/"Xe": the end is switched off; "Yb"/"Ye": the start is; "Tb"/"Te": a tertiary pair.
        for (const char* name : {"Xb", "Yb", "Tb"}) {
            // Each begin names its end as partner ("X" gives "Xe"), and each end names its begin.
            MarkerDescription begin = PickDefinition(name, mtBlockBegin, std::string(1, name[0]) + "e", 31);
            begin.SMTInversion = false;
            // The Y begin is inactive.
            begin.Active = name[0] != 'Y';
            if (name[0] == 'T') begin.WaveType = wtTertiary;
            Markers.Get().Add(begin);
            MarkerDescription end = PickDefinition(std::string(1, name[0]) + "e", mtBlockEnd, name, 32);
            // The X end is inactive.
            end.Active = name[0] != 'X';
            Markers.Get().Add(end);
        }
    }
};

// The section name comes from SignalFile::MarkerSection, so it matches what the document reads.
std::string Section(unsigned AChannel, const std::string& AKeys) {
    return "[" + SignalFile::MarkerSection(AChannel) + "]\r\n" + AKeys;
}

} // namespace

// Only three pairs qualify: the S pair of channel 0, the T pair of channel 4 and the pair of
// channel 9, whose keys are given in reverse order. Texts hold the channel number from 1, the
// names, the wave type, start, end and length.
TEST_F(SendablePairsTest, OnlyUsablePairsAreListed) {
    std::vector<TestChannel> channels(11, TestChannel{.Rate = 100, .Samples = Constant(200, 0)});
    // Channel 4 at 1000 Hz gets three decimals in its times, where the 100 Hz channels get two.
    channels[4].Rate = 1000;
    const std::string qci =
        Section(0, "Po=0.2\r\nPe=0.3\r\nSb=0.5\r\nSe=0.9\r\nXb=0.5\r\nXe=0.9\r\nYb=0.5\r\nYe=0.9\r\n") +
        Section(1, "Sb=0\r\nSe=0.5\r\n") +             // a start at time 0
        Section(2, "Sb=0.6\r\nSe=0.4\r\n") +           // the end before the start
        Section(3, "Sb=0.6\r\nSe=-1\r\nTb=0.25\r\n") + // an end not set; a start without its end
        Section(4, "Tb=0.125\r\nTe=0.5\r\n") +         // a faster channel writes more decimals
        Section(9, "Se=0.2\r\nSb=0.1\r\n");            // listed by the start's place
    auto doc = MakeDocument(channels, qci);
    const std::vector<SendablePair> pairs = ListSendablePairs(*doc);
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0].Texts, (std::vector<std::string>{"1", "Sb", "Se", "secondary", "0.50", "0.90", "0.40"}));
    EXPECT_EQ(pairs[0].Channel, 0u);
    EXPECT_EQ(pairs[0].Start, 0.5);
    EXPECT_EQ(pairs[0].End, 0.9);
    EXPECT_EQ(pairs[1].Texts, (std::vector<std::string>{"5", "Tb", "Te", "tertiary", "0.125", "0.500", "0.375"}));
    EXPECT_EQ(pairs[2].Texts, (std::vector<std::string>{"10", "Sb", "Se", "secondary", "0.10", "0.20", "0.10"}));
}

TEST_F(SendablePairsTest, WithoutTheDefinitionsNothingIsListed) {
    auto doc = MakeDocument({TestChannel{.Rate = 100, .Samples = Constant(100, 0)}}, Section(0, "Sb=0.1\r\nSe=0.5\r\n"));
    EXPECT_EQ(ListSendablePairs(*doc).size(), 1u);
    Markers.Get().Clear();
    // With the marker table cleared, even the S pair that was listed before is dropped.
    EXPECT_TRUE(ListSendablePairs(*doc).empty());
}

TEST(SendablePairOrder, NumbersByValueNamesByFoldedText) {
    const struct {
        int Column;
        const char* A;
        const char* B;
        bool Less;
    } cases[] = {
        {0, "2", "10", true},          {0, "10", "2", false},       {0, "3", "3", false},
        {1, "sb", "Pe", false},        {1, "Pe", "sb", true},       {2, "se", "SE", false},
        {2, "SE", "se", false},        {3, "primary", "secondary", true},
        {4, "9.50", "10.25", true},    {5, "1,5", "1.25", false},   {6, "0.40", "0.400", false},
        {6, "x", "0.1", true},
    };
    // Column 0 compares as integers, columns 1 to 3 as case-folded text, and columns 4 to 6 as
    // numbers. "1,5" reads as 1.5, and a text that is not a number sorts before a number.
    for (const auto& c : cases)
        EXPECT_EQ(SendablePairTextLess(c.Column, c.A, c.B), c.Less) << c.Column << " " << c.A << " " << c.B;
}
