/*
 * Tests that fill the seismogram properties form from a document and apply edited values back to
 * it. Each test builds a document from the fixture's three channels and an optional definition
 * text, reads display strings with FillSeismogramProperties, edits them, and writes them with
 * ApplySeismogramProperties, which resolves network file names inside the test directory.
 * Preferences set through DefaultPreferences supply the operator and factor shown, and they decide
 * which Checked value a channel gets on apply. The cases cover station records against a chosen
 * network file, comma decimals, rejected file names, unparsable numbers and a forced container
 * location.
 */
#include "main/seismogram/document/SeismogramProperties.h"
#include "main/seismogram/document/tests/DocumentTesting.h"

#include "main/core/preferences/Preferences.h"
#include "main/core/testing/ExceptionText.h"

#include <gtest/gtest.h>

using namespace Tavo;
using namespace Tavo::DocumentTesting;
using Tavo::Testing::MessageOf;

namespace {

// The three channels carry the distinct Recounter values 1.5, 2.5 and 3.5, so a network channel's
// coefficient shows which test channel it came from.
class PropertiesTest : public DocumentTest {
protected:
    // Three channels: 0 present and active, 1 present and inactive, 2 missing but marked active.
    std::vector<TestChannel> Channels() {
        // Only A has coordinates. All three hold the same four constant samples, so the checks
        // depend on flags and factors only.
        return {TestChannel{.Name = "A", .X = 1, .Y = 2, .Z = 3, .Samples = Constant(4, 1), .Recounter = 1.5},
                TestChannel{.Name = "B", .Samples = Constant(4, 1), .Active = false, .Recounter = 2.5},
                TestChannel{.Name = "C", .Samples = Constant(4, 1), .Exists = false, .Recounter = 3.5}};
    }
};

} // namespace

// X=12.3456 from the definition is shown as 12.346. The preferred factor 2,5 is shown as 2.5. The
// caption, date and time are those MakeDocument gives the test container.
TEST_F(PropertiesTest, FillShowsTheDefinitionAndBuildsTheNetworkFromStationRecords) {
    DefaultPreferences().Set("DefaultOperator", "Jan Kowalski");
    DefaultPreferences().Set("AmplificationFactor", "2,5");
    auto doc = MakeDocument(Channels(), "[Info]\r\nX=12.3456\r\n");
    const SeismogramPropertiesValues values = FillSeismogramProperties(*doc);
    EXPECT_EQ(values.Caption, "Signal properties [event.tst, 2021-05-17 13:45:15]");
    EXPECT_EQ(values.DateText, "2021:05:17");
    EXPECT_EQ(values.TimeText, "13:45:15.840");
    EXPECT_EQ(values.X, "12.346");
    EXPECT_EQ(values.Y, "0") << "the container's location is the default";
    EXPECT_FALSE(values.LocationFromContainer);
    EXPECT_EQ(values.Operator, "Jan Kowalski");
    EXPECT_EQ(values.AmplificationFactor, "2.5");
    EXPECT_EQ(values.Description, std::vector<std::string>{"Jan Kowalski"});
    EXPECT_EQ(values.NCFFile, "-");
    // Fill builds the network from the container's station records. Network channels are numbered
    // from 1, so test channel index 1 (B) is GetChannel(2) and keeps its Recounter 2.5 as Coeff.
    ASSERT_TRUE(values.NetworkFromContainer);
    ASSERT_EQ(doc->GetNetwork().GetCount(), 3);
    EXPECT_EQ(doc->GetNetwork().GetChannel(2).Name, "B");
    EXPECT_EQ(doc->GetNetwork().GetChannel(2).Coeff, 2.5);
    // B is inactive in the container, and its network channel is expected to carry that as Active
    // false.
    EXPECT_FALSE(doc->GetNetwork().GetChannel(2).Active) << "the third status: present and active";
}

// Exactly one ChannelDefaultStatus preference is on in each case. Status 1 checks the present
// channels 0 and 1, status 2 checks the active channels 0 and 2, and status 3 checks only channel
// 0, which is both present and active.
TEST_F(PropertiesTest, ApplyWritesTheValuesAndOnlyMissingChannelDefaults) {
    const struct {
        const char* Status;
        std::vector<bool> Checked;
    } cases[] = {{"ChannelDefaultStatus1", {true, true, false}},
                 {"ChannelDefaultStatus2", {true, false, true}},
                 {"ChannelDefaultStatus3", {true, false, false}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Status);
        // All three are set each round, so the choice left by the previous case is cleared.
        for (const char* status : {"ChannelDefaultStatus1", "ChannelDefaultStatus2", "ChannelDefaultStatus3"})
            DefaultPreferences().SetChecked(status, std::string(status) == c.Status);
        // Only channel 1 starts with a Polarity key, which lets the Polarity checks below tell a
        // written default from a kept value.
        auto doc = MakeDocument(Channels(), "[Chnl001]\r\nPolarity=-1\r\n");
        int changes = 0;
        doc->SetChangeCallback([&] { ++changes; });
        SeismogramPropertiesValues values = FillSeismogramProperties(*doc);
        // The comma decimal must parse as 100.5 when applied.
        values.X = "100,5";
        values.Z = "-800";
        values.Operator = "Ewa";
        values.Description = {"line one", "line two"};
        ASSERT_TRUE(ApplySeismogramProperties(*doc, values, Dir.Path().string()));
        EXPECT_GT(changes, 0);
        EXPECT_EQ(doc->ReadFloat("Info", "X", 0), 100.5);
        EXPECT_EQ(doc->ReadFloat("Info", "Z", 0), -800);
        EXPECT_EQ(doc->ReadString("Info", "Operator", ""), "Ewa");
        EXPECT_EQ(doc->ReadString("Description", "1", ""), "line two");
        // The default passed to ReadChannelBool is the opposite of the expected value, so the
        // check passes only if the key was actually written.
        for (unsigned ch = 0; ch < 3; ++ch) EXPECT_EQ(doc->ReadChannelBool(ch, "Checked", !c.Checked[ch]), c.Checked[ch]) << ch;
        // Channel 0 had no Polarity key and is expected to get 1, while channel 1 keeps its -1.
        EXPECT_EQ(doc->ReadChannelInt(0, "Polarity", 0), 1);
        EXPECT_EQ(doc->ReadChannelInt(1, "Polarity", 0), -1) << "an existing key stays";
        EXPECT_FALSE(doc->Definition().ValueExists("Info", "NCFFile")) << "station records: no network file";

        // A second apply changes no channel key.
        doc->WriteChannelBool(0, "Checked", false);
        // Channel 0's Checked was just cleared. The second apply leaves it false, because defaults
        // go only to keys that are missing.
        ASSERT_TRUE(ApplySeismogramProperties(*doc, values, Dir.Path().string()));
        EXPECT_FALSE(doc->ReadChannelBool(0, "Checked", true));
        // This returns preferences to their defaults before the next case.
        DefaultPreferences().Reset();
    }
}

// With station records off (the false argument), Fill builds no network, and Apply needs an NCF
// file name from the test directory.
TEST_F(PropertiesTest, WithoutStationRecordsTheNetworkComesFromTheChosenFile) {
    NetFileInfo network;
    // The file's channels are numbered 1 and 3, and both carry the coefficient 9.9. After loading,
    // the expected coefficients are the container's Recounter values instead.
    network.AddChannel("NA", 1, "Z", 5, 6, 7, 9.9, true, 200);
    network.AddChannel("NB", 3, "Z", 5, 6, 7, 9.9, true, 200);
    network.Save(Dir.File("net.ncf"));
    auto doc = MakeDocument(Channels(), "", false);
    SeismogramPropertiesValues values = FillSeismogramProperties(*doc);
    EXPECT_FALSE(values.NetworkFromContainer);
    EXPECT_EQ(doc->GetNetwork().GetCount(), 0);
    EXPECT_FALSE(ApplySeismogramProperties(*doc, values, Dir.Path().string())) << "no file chosen: no network";

    values.NCFFile = "net.ncf";
    ASSERT_TRUE(ApplySeismogramProperties(*doc, values, Dir.Path().string()));
    EXPECT_EQ(doc->ReadString("Info", "NCFFile", ""), "net.ncf");
    EXPECT_EQ(doc->GetNetwork().GetCount(), 2);
    EXPECT_EQ(doc->GetNetwork().GetChannel(1).Coeff, 1.5) << "the container's factor";
    EXPECT_EQ(doc->GetNetwork().GetChannel(3).Coeff, 3.5);
    // Channel 2 is missing, so it is expected unchecked even though it is marked active.
    EXPECT_TRUE(doc->ReadChannelBool(2, "Checked", true) == false) << "without station records: presence decides";
    EXPECT_EQ(FillSeismogramProperties(*doc).NCFFile, "net.ncf");

    // Each name leaves the directory or contains a path part. Apply is expected to throw
    // OrvEWrongOperation for each.
    for (const char* name : {"../net.ncf", "/etc/passwd", "a/b.ncf"}) {
        values.NCFFile = name;
        EXPECT_THROW(ApplySeismogramProperties(*doc, values, Dir.Path().string()), Orvanda::OrvEWrongOperation) << name;
    }
    values.NCFFile = "absent.ncf";
    // A missing file throws OrvEIOError, and its message must contain the file name.
    EXPECT_NE(MessageOf<Orvanda::OrvEIOError>([&] { ApplySeismogramProperties(*doc, values, Dir.Path().string()); })
                  .find("absent.ncf"),
              std::string::npos);
    EXPECT_EQ(doc->GetNetwork().GetCount(), 2) << "a failed load keeps the network";
    values.NCFFile = "net.ncf";
    // The factor is parsed before anything is written. The throw leaves the new Operator unstored.
    values.AmplificationFactor = "abc";
    values.Operator = "someone else";
    EXPECT_THROW(ApplySeismogramProperties(*doc, values, Dir.Path().string()), Orvanda::OrvEConversionError);
    EXPECT_NE(doc->ReadString("Info", "Operator", ""), "someone else") << "a wrong number writes nothing";
    values.AmplificationFactor = "1";
    // The 400-zero mantissa with e-3 is still far too large for a location. The expected message
    // shortens the long text around "...".
    values.X = "1" + std::string(400, '0') + "e-3";
    EXPECT_EQ(MessageOf<Orvanda::OrvEConversionError>(
                  [&] { ApplySeismogramProperties(*doc, values, Dir.Path().string()); }),
              "Seismogram properties: the location X '1000000000000000000...000000000000000e-3' is too large.");
}

TEST_F(PropertiesTest, RecorderRangeAndForcedLocation) {
    auto doc = MakeDocument(Channels());
    auto* container = static_cast<TestSignal*>(doc->GetContainer());
    // The container's FileType and location are set directly on the TestSignal behind the
    // document.
    container->FileType = "ZEZI MBI";
    container->LocationExists = true;
    container->X = 1.23456;
    container->Y = 2;
    container->Z = -3;
    // With ForceReadLoc checked and a location in the container, Fill takes X from the container,
    // rounded to three decimals (1.23456 becomes 1.235).
    DefaultPreferences().SetChecked("ForceReadLoc", true);
    const SeismogramPropertiesValues values = FillSeismogramProperties(*doc);
    EXPECT_TRUE(values.LocationFromContainer);
    EXPECT_EQ(values.X, "1.235");
    ASSERT_TRUE(ApplySeismogramProperties(*doc, values, Dir.Path().string()));
    EXPECT_EQ(doc->ReadFloat("Info", "X", 0), 1.235);
    EXPECT_NEAR(container->VoltageRange, 5.0, 1e-6);
    // The exact comparison expects the range to be computed as 5000 times 0.001 rounded to float
    // first, not as exactly 5.0.
    EXPECT_EQ(container->VoltageRange, 5000 * static_cast<double>(0.001f));
}
