/*
 * Google Test cases for the signalprocessing base through TestReader, which fills a 3 × 5 table in
 * its constructor: channels 0 and 1 hold 5 samples, channel 2 holds 4 with column 4 as padding,
 * and only channel 1 has an integrated trace. The tests check exact exception texts, the existence
 * and location flags, that block pointers follow the single cached row, the extremes, and that
 * neither destruction nor a failing constructor leaves a file behind.
 */
#include "plugins/readers/common/signalprocessing.h"

#include "main/core/OrvException.h"
#include "main/core/testing/TestFiles.h"
#include "main/core/testing/ExceptionText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace Tavo;
using Orvanda::OrvEOutOfRange;
using Orvanda::OrvEWrongOperation;
using Orvanda::OrvException;
using Tavo::Testing::MessageOf;
using Tavo::Testing::ScratchDir;

namespace {

// A reader in miniature: three channels, channel c holding c*100 + sample index.
class TestReader : public signalprocessing {
public:
    // With AThrow the constructor throws after the table file exists and before CalcMaxChnlVal;
    // the base destructor still runs for the fully built base and closes the table.
    TestReader(const std::string& AFileName, const std::string& ATemp, LogList* ALog, bool AThrow = false)
        : signalprocessing(AFileName, ALog) {
        ChannelCount = 3;
        MinChannel = 0;
        MaxChannel = 2;
        Table.Create(ATemp, 3, 5, 0.0);
        for (unsigned c = 0; c < 3; ++c) {
            ChannelExists[c] = true;
            StationInfo[c].ChannelLength = c == 2 ? 4 : 5;
            StationInfo[c].Active = true;
            double* row = Table.GetLine(static_cast<int>(c));
            // Channel 2 gets 200 to 203; its column 4 keeps the 0.0 from Create.
            for (unsigned i = 0; i < StationInfo[c].ChannelLength; ++i) row[i] = c * 100.0 + i;
        }
        IntegratedTraces[1].reset(new double[5]{1, 2, 3, 4, 5});
        if (AThrow) throw OrvEWrongOperation("ERROR: refused");
        CalcMaxChnlVal();
    }
    double GetRecounter(unsigned AChannel) override {
        CheckRecounterChannel(AChannel, "TestReader");
        return 1.0;
    }
};

} // namespace

TEST(signalprocessing, FreshContainerIsEmpty) {
    struct Bare : signalprocessing {
        // Trailing space and upper-case extension: FileExt must come out trimmed and lower-cased,
        // while FileName keeps the text as given.
        Bare() : signalprocessing("/data/Event 1.ASC ", nullptr) {}
        double GetRecounter(unsigned) override { return 0; }
    } bare;
    EXPECT_EQ(bare.FileExt, ".asc");
    EXPECT_EQ(bare.FileName, "/data/Event 1.ASC ");
    EXPECT_EQ(bare.Year + bare.Month + bare.Day + bare.Hour + bare.Minute + bare.Second + bare.Millisecond, 0);
    EXPECT_EQ(bare.FileType, "");
    EXPECT_FALSE(bare.StationInfoExists || bare.RecounterExists || bare.LocationExists || bare.HasIntegratedTraces);
    EXPECT_EQ(bare.DateTime, 0.0);
    // With a null log AddLog does nothing.
    bare.AddLog("no log: nothing happens");
    for (unsigned c = 0; c < MaxSignalChannels; ++c) EXPECT_FALSE(bare.ChannelExists[c]);
}

TEST(signalprocessing, ChannelAndOffsetChecksNameTheOperation) {
    ScratchDir dir;
    TestReader r("x.tst", dir.File("t"), nullptr);
    // Set so that GetStationInfo reaches the channel check instead of failing on the flag.
    r.StationInfoExists = true;
    unsigned off = 0;
    struct Case { std::function<void()> call; const char* text; };
    // Channel 3 is one past MaxChannel 2; offset 4 is the length of channel 2 and 5 that of
    // channels 0 and 1. For GetSampleInt the offset check comes before the trace check.
    const Case cases[] = {
        {[&] { r.GetSample(3, off); }, "signalprocessing::GetSample(): Wrong channel number."},
        {[&] { unsigned o = 4; r.GetSample(2, o); }, "signalprocessing::GetSample(): Wrong sample offset."},
        {[&] { r.GetSampleBlockAddress(3, 0); }, "signalprocessing::GetSampleBlockAddress(): Wrong channel number."},
        {[&] { r.GetSampleBlockAddress(0, 5); }, "signalprocessing::GetSampleBlockAddress(): Wrong sample offset."},
        {[&] { r.GetSampleInt(1, 5); }, "signalprocessing::GetSampleInt(): Wrong sample offset."},
        {[&] { r.GetSampleBlockAddressInt(7, 0); }, "signalprocessing::GetSampleBlockAddressInt(): Wrong channel number."},
        {[&] { r.PutSample(0, 5, 1.0); }, "signalprocessing::PutSample(): Wrong sample offset."},
        {[&] { r.PutSample(3, 0, 1.0); }, "signalprocessing::PutSample(): Wrong channel number."},
        {[&] { r.GetMaxChannelValue(3); }, "signalprocessing::GetMaxChannelValue(): Wrong channel number."},
        {[&] { r.GetMinChannelValue(3); }, "signalprocessing::GetMinChannelValue(): Wrong channel number."},
        {[&] { r.GetStationInfo(3); }, "signalprocessing::GetStationInfo(): Wrong channel number."},
        {[&] { r.GetChannelLength(3); }, "signalprocessing::GetChannelLength(): Wrong channel number."},
        {[&] { r.GetSamplingRate(3); }, "signalprocessing::GetSamplingRate(): Wrong channel number."},
        {[&] { r.GetRecounter(3); }, "TestReader::GetRecounter(): Channel number is out of range."},
    };
    for (const auto& c : cases) EXPECT_EQ(MessageOf(c.call), c.text);
    unsigned last = 4;
    // Channel 0, offset 4: 0 × 100 + 4 = 4.0, and the offset passed by reference comes back
    // unchanged.
    EXPECT_EQ(r.GetSample(0, last), 4.0);
    EXPECT_EQ(last, 4u);
    EXPECT_FALSE(r.GetChannelExists(3));
    EXPECT_FALSE(r.GetChannelActive(3));
    EXPECT_TRUE(r.GetChannelActive(2));
}

TEST(signalprocessing, StationInfoAndLocationFlags) {
    ScratchDir dir;
    TestReader r("x.tst", dir.File("t"), nullptr);
    // StationInfoExists stays false here, so the Active field does not count and GetStationInfo
    // fails on the flag.
    r.StationInfo[0].Active = true;
    EXPECT_EQ(MessageOf([&] { r.GetStationInfo(0); }), "No information on station.");
    EXPECT_FALSE(r.GetChannelActive(0));
    r.X = 5.0;
    EXPECT_EQ(r.GetX(), 0.0);
    r.LocationExists = true;
    EXPECT_EQ(r.GetX(), 5.0);
    EXPECT_FALSE(r.SetVoltageRange(2.5));
}

TEST(signalprocessing, BlockAddressFollowsTheCachedRowAndPutSampleSticks) {
    ScratchDir dir;
    TestReader r("x.tst", dir.File("t"), nullptr);
    double* p0 = r.GetSampleBlockAddress(0, 0);
    EXPECT_EQ(p0[1], 1.0);
    r.GetSampleBlockAddress(1, 0);
    EXPECT_EQ(p0[1], 101.0);   // the one cached row now holds channel 1
    // PutSample writes through GetLine, so fetching channel 2 writes -7.5 back and reading channel
    // 0 again returns it.
    EXPECT_TRUE(r.PutSample(0, 3, -7.5));
    unsigned off = 3;
    r.GetSample(2, off);
    EXPECT_EQ(r.GetSample(0, off), -7.5);
    // Offset 4 of the trace {1, 2, 3, 4, 5} is 5.
    EXPECT_EQ(r.GetSampleInt(1, 4), 5.0);
}

TEST(signalprocessing, ExtremesPerChannel) {
    ScratchDir dir;
    TestReader r("x.tst", dir.File("t"), nullptr);
    EXPECT_EQ(r.GetMaxChannelValue(2), 203.0);   // the padding column beyond length 4 is ignored
    EXPECT_EQ(r.GetMinChannelValue(2), 200.0);
    for (unsigned i = 0; i < 5; ++i) r.PutSample(1, i, 3.25);
    r.CalcMaxChnlVal();
    EXPECT_EQ(r.GetMaxChannelValue(1), 3.25);
    EXPECT_EQ(r.GetMinChannelValue(1), 3.25);
    // With length 0 the channel is not scanned and both values stay at the seeds StoreExtremes
    // starts from.
    r.StationInfo[1].ChannelLength = 0;
    r.CalcMaxChnlVal();
    EXPECT_EQ(r.GetMaxChannelValue(1), -1.797693134862316e300);
    EXPECT_EQ(r.GetMinChannelValue(1), 1.797693134862316e300);
}

TEST(signalprocessing, DestructionAndFailedConstructionLeaveNoFile) {
    ScratchDir dir;
    LogList log;
    {
        TestReader r("x.tst", dir.File("t"), &log);
        r.AddLog("line");
    }
    EXPECT_EQ(log, LogList{"line"});
    // A constructor that throws after Table.Create must still delete its file "u"; the folder then
    // ends up empty.
    EXPECT_THROW(TestReader("x.tst", dir.File("u"), &log, true), OrvEWrongOperation);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}
