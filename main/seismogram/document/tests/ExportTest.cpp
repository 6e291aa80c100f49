/*
 * Tests the SignalFile exports and template loading on documents built by DocumentTest. One test
 * writes a signal file and reads it back through the qsf reader plugin. Others round-trip a
 * network template and check that malformed templates are refused without partial changes. Further
 * tests export sample windows between two markers and a channel as text, then write marker codes
 * into an exported file's slots. Most cases use FiveChannels, whose network knows only some
 * channels, to show how channels outside the network are handled.
 */
#include "main/seismogram/document/tests/DocumentTesting.h"

#include "main/core/signalfile/TavoSignalFile.h"
#include "main/core/testing/ExceptionText.h"
#include "plugins/readers/common/ReaderModule.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Tavo;
using namespace Tavo::DocumentTesting;
using Tavo::Testing::ReadText;
using Tavo::Testing::WriteText;

namespace {

class ExportTest : public DocumentTest {
protected:
    // Five channels; the network knows idents 1, 2 and 5 (channels 0, 1 and 4).
    std::unique_ptr<SignalFile> FiveChannels(const std::string& AQci = {}) {
        std::vector<TestChannel> channels;
        for (int c = 0; c < 5; ++c) {
            // At rate 10, sample i lies at i·0.1 s; its value is c·100+i+0.25, e.g. channel 1
            // starts 100.25, 101.25.
            TestChannel testChannel{.Name = "S" + std::to_string(c), .Rate = 10};
            for (int i = 0; i < 8; ++i) testChannel.Samples.push_back(c * 100 + i + 0.25);
            channels.push_back(testChannel);
        }
        auto doc = MakeDocument(channels, AQci);
        NetFileInfo& network = doc->GetNetwork();
        network.AddChannel("ALPHA", 1, "Z", 10, 20, 30, 1.5, true, 10);
        network.AddChannel("BETA", 2, "N", 11, 21, 31, 2.5, true, 10);
        network.AddChannel("EPS", 5, "E", 14, 24, 34, 4.5, false, 10);
        return doc;
    }
};

} // namespace

TEST_F(ExportTest, SignalFileHoldsTheChannelsTheNetworkKnows) {
    std::vector<TestChannel> channels;
    // Channel c holds c+0.5, c+1.5, -c-0.25; channel 1's third sample is -1.25 and channel 3's
    // first is 3.5.
    for (int c = 0; c < 4; ++c) channels.push_back(TestChannel{.Rate = 10, .Samples = {c + 0.5, c + 1.5, -c - 0.25}});
    auto doc = MakeDocument(channels, "[Info]\r\nX=100\r\nY=-200\r\nZ=-800\r\n");
    doc->GetNetwork().AddChannel("ALPHA", 2, "Z", 1, 2, 3, 1.25, true, 10);
    doc->GetNetwork().AddChannel("DELTA", 4, "HHZ", 4, 5, 6, 2.5, false, 10);
    // Idents 2 and 4 pick channels 1 and 3, so only two records are written, in the network's
    // order.
    ASSERT_TRUE(doc->ExportQSF(Dir.File("out.qsf")));

    ReaderModule reader(std::string(TAVO_READER_FOLDER) + "/qsf2sig2.so");
    LogList log;
    Testing::ScratchDir samples;
    const auto container = reader.Open(Dir.File("out.qsf"), samples.File("table"), &log, "");
    ASSERT_EQ(container->GetChannelCount(), 2u);
    EXPECT_EQ(container->GetStationInfo(0)->Name, "ALPHA");
    EXPECT_EQ(container->GetStationInfo(0)->Number, 2);
    EXPECT_EQ(container->GetStationInfo(1)->Component, "HHZ");
    EXPECT_EQ(container->GetStationInfo(1)->Z, 6);
    // DELTA is added inactive yet reads back active.
    EXPECT_TRUE(container->GetStationInfo(1)->Active) << "every record is active";
    EXPECT_EQ(container->GetRecounter(1), 2.5);
    unsigned offset = 2;
    EXPECT_EQ(container->GetSample(0, offset), -1.25) << "channel 1's raw samples";
    offset = 0;
    EXPECT_EQ(container->GetSample(1, offset), 3.5) << "channel 3's raw samples";
    // The definition's [Info] Z supplies the location, since the container has none.
    EXPECT_EQ(container->GetZ(), -800) << "the definition's event without a container location";
    EXPECT_EQ(container->Year, 2021);
    EXPECT_EQ(container->Millisecond, 250);

    // A missing folder makes the export fail without creating the folder.
    EXPECT_FALSE(doc->ExportQSF(Dir.File("missing/out.qsf")));
    EXPECT_FALSE(std::filesystem::exists(Dir.File("missing")));
}

TEST_F(ExportTest, NetworkTemplateRoundTrip) {
    auto doc = FiveChannels("[Chnl000]\r\nChecked=1\r\nPolarity=1\r\n[Chnl001]\r\nChecked=0\r\nPolarity=-1\r\n"
                            "[Chnl004]\r\nChecked=1\r\nPolarity=1\r\n");
    ASSERT_TRUE(doc->SaveNetTemplate(Dir.File("net.nettemplate")));
    // Format: the line count, then channel, Checked and Polarity, tab-separated with CRLF; only
    // channels with a section appear.
    EXPECT_EQ(ReadText(Dir.File("net.nettemplate")), "3\r\n0\t1\t1\r\n1\t0\t-1\r\n4\t1\t1\r\n");
    EXPECT_FALSE(doc->SaveNetTemplate(Dir.File("missing/net.nettemplate")));

    // Applied to a recording whose channel 4 has no Polarity key and channel 1 no keys at all.
    auto other = FiveChannels("[Chnl000]\r\nChecked=0\r\nPolarity=-1\r\n[Chnl004]\r\nChecked=0\r\n");
    int changes = 0;
    other->SetChangeCallback([&] { ++changes; });
    ASSERT_TRUE(other->LoadNetTemplate(Dir.File("net.nettemplate")));
    EXPECT_TRUE(other->ReadChannelBool(0, "Checked", false));
    EXPECT_EQ(other->ReadChannelInt(0, "Polarity", 0), 1);
    EXPECT_FALSE(other->ChannelValueExists(1, "Checked")) << "a template never creates keys";
    EXPECT_FALSE(other->ChannelValueExists(4, "Polarity"));
    EXPECT_TRUE(other->ReadChannelBool(4, "Checked", false));
    // Three values change (channel 0's Checked and Polarity, channel 4's Checked), and each change
    // calls back once.
    EXPECT_EQ(changes, 3);

    // A polarity of 0 never changes a channel's Polarity.
    WriteText(Dir.File("zero.nettemplate"), "1\n0 1 0\n");
    ASSERT_TRUE(other->LoadNetTemplate(Dir.File("zero.nettemplate")));
    EXPECT_EQ(other->ReadChannelInt(0, "Polarity", 0), 1);
}

TEST_F(ExportTest, IncompleteTemplatesAreRefusedWhole) {
    auto doc = FiveChannels("[Chnl000]\r\nChecked=1\r\nPolarity=1\r\n[Chnl001]\r\nChecked=1\r\nPolarity=1\r\n");
    // Each text is malformed in one way: a short line, fewer lines than counted, a non-number, a
    // count past int, a count far above the lines, a negative count or channel, no text, or a
    // trailing extra line.
    const char* bad[] = {"2\r\n0\t0\t-1\r\n1\t0\r\n", "2\r\n0\t0\t-1\r\n",       "2\r\n0\t0\t-1\r\n1\tx\t1\r\n",
                         "99999999999\r\n0\t0\t-1\r\n", "2147483647\r\n0\t0\t-1\r\n", "-1\r\n",
                         "1\r\n-1\t0\t-1\r\n",         "",                          "1\r\n0\t0\t-1\r\n7\r\n"};
    for (const char* text : bad) {
        WriteText(Dir.File("bad.nettemplate"), text);
        EXPECT_FALSE(doc->LoadNetTemplate(Dir.File("bad.nettemplate"))) << text;
        // Channel 0 keeps Checked=1 and Polarity=1 after every refusal, so nothing is applied
        // partially.
        EXPECT_TRUE(doc->ReadChannelBool(0, "Checked", false)) << text;
        EXPECT_EQ(doc->ReadChannelInt(0, "Polarity", 0), 1) << text;
    }
    EXPECT_FALSE(doc->LoadNetTemplate(Dir.File("missing.nettemplate")));
}

TEST_F(ExportTest, ChannelWindowsBetweenTwoMarkers) {
    // Channel 0: samples 2 .. 5 (0.2 s to 0.5 s); channel 1: end marker missing; channel 4: past the end.
    auto doc = FiveChannels("[00]\r\nPo=0.2\r\nPe=0.5\r\n[01]\r\nPo=0.2\r\n[04]\r\nPo=0.5\r\nPe=1.5\r\n");
    ASSERT_TRUE(doc->ExportChannelWindows(Dir.File("w.txt"), {0, 1, 4}, true, "Po", "Pe"));
    // Only channel 0 yields a line: ident 1, 1.5, marker names with sample indices, coordinates
    // 10/20/30, then 4 samples 2.25 to 5.25.
    EXPECT_EQ(ReadText(Dir.File("w.txt")), "1\t1.5\tPo\t2\tPe\t5\t10\t20\t30\t4\t2.25\t3.25\t4.25\t5.25\t\r\n");
    // Without the header flag the line holds just the count and samples.
    ASSERT_TRUE(doc->ExportChannelWindows(Dir.File("w.txt"), {0}, false, "Po", "Pe"));
    EXPECT_EQ(ReadText(Dir.File("w.txt")), "4\t2.25\t3.25\t4.25\t5.25\t\r\n");

    // A channel the network lacks ends the export with the network's error; the old file stays.
    EXPECT_THROW(doc->ExportChannelWindows(Dir.File("w.txt"), {0, 2}, false, "Po", "Pe"), Orvanda::OrvEOutOfRange);
    EXPECT_EQ(ReadText(Dir.File("w.txt")), "4\t2.25\t3.25\t4.25\t5.25\t\r\n");
    EXPECT_FALSE(doc->ExportChannelWindows(Dir.File("missing/w.txt"), {0}, false, "Po", "Pe"));
}

TEST_F(ExportTest, ChannelText) {
    auto doc = FiveChannels();
    doc->ExportChannelText(1, Dir.File("c.txt"), ";");
    const std::string text = ReadText(Dir.File("c.txt"));
    // Each line is time, separator, value; channel 1 at 10 Hz gives 8 lines.
    EXPECT_EQ(text.substr(0, 30), "0.0;100.25\r\n0.1;101.25\r\n0.2;10");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 8);
    // Unlike the other exports, a failed write throws OrvEIOError rather than returning false.
    EXPECT_THROW(doc->ExportChannelText(1, Dir.File("missing/c.txt"), ";"), Orvanda::OrvEIOError);
}

TEST_F(ExportTest, MarkersIntoTheSlotsOfASignalFile) {
    // Po/Pe and Se have definitions (11, 12, 22); Xx has none and Sb's time is -1.
    auto doc = FiveChannels("[00]\r\nPo=0.2\r\nPe=0.5\r\nXx=0.3\r\nSb=-1\r\n[03]\r\nSe=0.7\r\n");
    ASSERT_TRUE(doc->ExportQSF(Dir.File("m.qsf")));
    // The first export holds three records (idents 1, 2, 5) for five channels, so writing markers
    // is refused.
    EXPECT_FALSE(doc->WriteMarkersToQSF(Dir.File("m.qsf"))) << "the file has fewer records than the recording";
    doc->GetNetwork().AddChannel("GAMMA", 3, "Z", 0, 0, 0, 1, true, 10);
    doc->GetNetwork().AddChannel("DELTA", 4, "Z", 0, 0, 0, 1, true, 10);
    // With idents 3 and 4 added, every channel has a record.
    ASSERT_TRUE(doc->ExportQSF(Dir.File("m.qsf")));
    ASSERT_TRUE(doc->WriteMarkersToQSF(Dir.File("m.qsf")));
    Orvanda::TavoSignalFile file(Dir.File("m.qsf"));
    ASSERT_EQ(file.ErrorText, "");
    const auto& first = file.GetChannel(0);
    EXPECT_EQ(first.MarkerCodes[0], 11);
    EXPECT_EQ(first.MarkerTimes[0], 0.2);
    EXPECT_EQ(first.MarkerCodes[1], 12);
    // Xx and Sb are skipped, so slot 2 stays empty.
    EXPECT_EQ(first.MarkerCodes[2], 0) << "names without a definition and unset times stay out";
    EXPECT_EQ(file.GetChannel(3).MarkerCodes[0], 22);
    EXPECT_EQ(file.GetChannel(3).MarkerTimes[0], 0.7);
    EXPECT_FALSE(doc->WriteMarkersToQSF(Dir.File("absent.qsf")));

    // A version 1.0 file has no marker slots; the write is refused and the file stays byte for
    // byte the same.
    file.SetVersion("1.0");
    ASSERT_TRUE(file.Save(Dir.File("old.qsf")));
    const std::string before = ReadText(Dir.File("old.qsf"));
    EXPECT_FALSE(doc->WriteMarkersToQSF(Dir.File("old.qsf"))) << "a 1.0 file has no marker slots";
    EXPECT_EQ(ReadText(Dir.File("old.qsf")), before);
}
