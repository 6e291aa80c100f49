// The job record made from a document: the pick threshold, the norm, the depth test with its
// faulty depth lists, the definition's event depth after the test, and every field from its source.
#include "main/seismogram/document/tests/DocumentTesting.h"

#include "main/core/messages/HeadlessReporter.h"
#include "main/core/platform/IniFile.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/testing/ExceptionText.h"
#include "main/seismogram/document/JobPreparation.h"
#include "main/seismogram/document/SeismogramProperties.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tavo;
using namespace Tavo::DocumentTesting;

namespace {

using Kind = HeadlessReporter::Kind;

class JobPreparation : public DocumentTest {
protected:
    // A document of AStations vertical stations around the event, the first APicked of them picked
    // and checked; [Info] Z as given.
    std::unique_ptr<SignalFile> Event(int AStations, int APicked, const std::string& AZ = "-800") {
        // Builds the stations and picks with MakeRingEvent. The [Description] lines later come
        // back as the job's DBSFile.
        const RingEvent event = MakeRingEvent(AStations, APicked, 1500,
                                              "[Info]\r\nX=0\r\nY=0\r\nZ=" + AZ +
                                                  "\r\n[Description]\r\n0=Rudna, panel G-3\r\n1=second line\r\n");
        auto doc = MakeDocument(event.Channels, event.Qci);
        doc->CreateNetworkFromSignal(true, false);
        // Built here so each job is prepared from a document whose input is already made.
        doc->UpdateSMTInput();
        return doc;
    }

    static SeismogramPropertiesValues Properties() {
        SeismogramPropertiesValues values;
        // A comma decimal that must arrive in the job as 12.5.
        values.X = "12,5";
        values.Y = "-7.25";
        values.Z = "-800";
        values.Operator = "J. Kowalski";
        values.ModificationDate = "2021-05-18";
        values.ReversePolarization = true;
        return values;
    }

    // Collects message and busy-box output; tests clear it between cases.
    ScopedHeadlessReporter Reporter;
};

} // namespace

TEST_F(JobPreparation, SixUsablePicksMakeAJobFiveDoNot) {
    const struct {
        int Picked;
        bool L2;
        bool Queued;
    } cases[] = {{6, true, true}, {6, false, true}, {5, true, false}, {0, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Picked);
        Reporter->ClearMessages();
        auto doc = Event(8, c.Picked);
        const auto job = PrepareSMTJobRecord(*doc, Properties(), {.L2 = c.L2, .ThreadID = "0003:0012"});
        ASSERT_EQ(job != nullptr, c.Queued);
        if (!c.Queued) {
            ASSERT_EQ(Reporter->Messages().size(), 1u);
            EXPECT_EQ(Reporter->Messages()[0].Text, InsufficientMarkersText);
            continue;
        }
        EXPECT_TRUE(Reporter->Messages().empty());
        EXPECT_EQ(job->NormType, c.L2 ? 1 : 0);
        EXPECT_EQ(job->ThreadID, "0003:0012");
        EXPECT_EQ(job->AddParams.Count, 6);
        EXPECT_EQ(job->NominalInput.GetCount(), 6);
        EXPECT_FALSE(job->INPFile.empty());
        EXPECT_FALSE(job->DepthTest);
        EXPECT_TRUE(job->DepthOffsets.empty());
    }
}

TEST_F(JobPreparation, DepthListsAndTheEventDepthAfterwards) {
    const struct {
        const char* Depths;
        bool DepthTest;
        std::vector<double> Offsets;
        // An empty string means no message besides the busy box is expected.
        const char* Message; // the one box besides the busy box, "" for none
    } cases[] = {
        {"-100|100", true, {-100, 100}, ""},
        {"", true, {}, ""},
        {"10|x|30", false, {10}, DepthListErrorText},
        {"1e999", false, {}, DepthListErrorText},
        {"nan|10", false, {}, DepthListErrorText},
        {"1|2|3|4|5|6|7|8|9|10|11|12|13", true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, "at most 12 depths; 1 more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Depths);
        Reporter->ClearMessages();
        DefaultPreferences().Set("Depths", c.Depths);
        // Z is given as "-800,0" to check that the definition's exact text is restored after the
        // trial depths.
        auto doc = Event(8, 8, "-800,0");
        const auto job = PrepareSMTJobRecord(*doc, Properties(), {.DepthTest = true});
        ASSERT_NE(job, nullptr);
        EXPECT_EQ(job->DepthTest, c.DepthTest);
        EXPECT_EQ(job->DepthOffsets, c.Offsets);
        // The definition's text itself comes back, not a rewritten number.
        EXPECT_EQ(doc->ReadString("Info", "Z", "?"), "-800,0");
        // The busy box is hidden again after the depth builds.
        EXPECT_FALSE(Reporter->Busy().Visible);
        for (std::size_t i = 0; i < c.Offsets.size(); ++i) {
            ASSERT_EQ(job->DepthInputs[i].GetCount(), 8) << i;
            EXPECT_EQ(job->DepthAddDatas[i].Count, 8);
            // Each slot holds the rays of its own depth: a deeper event sends them out steeper.
            EXPECT_NE(job->DepthInputs[i].GetLine(0).takeoff, job->NominalInput.GetLine(0).takeoff);
        }
        // Slots past the parsed offsets stay empty.
        for (std::size_t i = c.Offsets.size(); i < job->DepthInputs.size(); ++i)
            EXPECT_EQ(job->DepthInputs[i].GetCount(), 0) << i;
        const auto messages = Reporter->Messages();
        if (*c.Message) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_NE(messages[0].Text.find(c.Message), std::string::npos) << messages[0].Text;
            // A warning when the test survives, such as truncation; an error when it was switched
            // off.
            EXPECT_EQ(messages[0].MessageKind, c.DepthTest ? Kind::Warning : Kind::Error);
        } else {
            EXPECT_TRUE(messages.empty());
        }
    }
}

TEST_F(JobPreparation, TheDepthTestCountsItsStepsInTheBusyBoxAndRefusesAfterIt) {
    DefaultPreferences().Set("Depths", "-10|10");
    auto doc = Event(8, 5);
    // Five picks: the depth test starts, then the job is refused. The busy box keeps its last step
    // text and is hidden, and Z is restored to "-800".
    EXPECT_EQ(PrepareSMTJobRecord(*doc, Properties(), {.DepthTest = true}), nullptr);
    EXPECT_EQ(DepthTestBusyText(2), "Preparing input data for the depth test (2/6)");
    EXPECT_EQ(Reporter->Busy().Text, DepthTestBusyText(2));
    EXPECT_FALSE(Reporter->Busy().Visible);
    EXPECT_EQ(Reporter->Busy().Caption, "Processing...");
    EXPECT_EQ(doc->ReadString("Info", "Z", "?"), "-800");
}

TEST_F(JobPreparation, AFailingDepthBuildRestoresTheEventDepthAndPassesItsError) {
    DefaultPreferences().Set("Depths", "-10|10");
    auto doc = Event(8, 8);
    // The nominal input stands; the trial depths cannot be traced.
    DefaultPreferences().Set("Density", "dense");
    try {
        PrepareSMTJobRecord(*doc, Properties(), {.DepthTest = true});
        ADD_FAILURE() << "no exception";
    } catch (const Orvanda::OrvException& e) {
        EXPECT_NE(std::string(e.Message()).find("Density"), std::string::npos) << e.Message();
    }
    // Even when an exception escapes, Z is restored and the busy box is hidden.
    EXPECT_EQ(doc->ReadString("Info", "Z", "?"), "-800");
    EXPECT_FALSE(Reporter->Busy().Visible);
}

TEST_F(JobPreparation, EveryFieldComesFromItsSourceAndSurvivesTheSolutionFile) {
    HeadlessPreferences& preferences = DefaultPreferences();
    preferences.SetChecked("ReverseOrientation", true);
    preferences.SetChecked("ReverseX", true);
    preferences.SetChecked("ReverseY", false);
    preferences.Set("wu", 1.0);
    preferences.SetChecked("st", false);
    preferences.SetChecked("ax", true);
    preferences.SetChecked("dc", false);
    preferences.Set("qf", 2.0);
    preferences.SetChecked("ShowCenter", false);
    preferences.SetChecked("ShowStationNames", false);
    preferences.Set("PlusSymbol", 1.0);
    preferences.Set("MinusSymbol", 3.0);
    preferences.Set("PlusColor", 0x00FF00);
    preferences.Set("MinusColor", 0x123456);
    auto doc = Event(8, 8);
    auto job = PrepareSMTJobRecord(*doc, Properties(), {.L2 = true, .JacknifeTest = true, .ThreadID = "0001:0002"});
    ASSERT_NE(job, nullptr);
    // A solution file needs a run; one empty nominal entry stands for it.
    job->FullSolutions.emplace_back();
    job->TraceNullSolutions.emplace_back();
    job->DoubleCoupleSolutions.emplace_back();
    job->SolutionTypes.push_back("N");
    job->SolutionDescriptions.push_back("--------");
    job->RelativeDepths.push_back(0);
    SMTThreadStruct read;
    try {
        job->SaveToFile(Dir.File("job.qcf"));
        read.ReadIni(IniFile(Dir.File("job.qcf")));
    } catch (const Orvanda::OrvException& e) {
        FAIL() << e.Message();
    }
    // Each field is checked both on the prepared job and on the copy read back from the saved
    // file.
    for (const SMTThreadStruct* j : {job.get(), &read}) {
        EXPECT_EQ(j->MBIFilename, "event.tst");
        EXPECT_EQ(j->ThreadID, "0001:0002");
        EXPECT_EQ(j->NormType, 1);
        EXPECT_TRUE(j->JacknifeTest);
        EXPECT_TRUE(j->ReverseOrientation);
        EXPECT_TRUE(j->ReverseX);
        EXPECT_FALSE(j->ReverseY);
        EXPECT_DOUBLE_EQ(j->X, 12.5);
        EXPECT_DOUBLE_EQ(j->Y, -7.25);
        EXPECT_DOUBLE_EQ(j->Z, -800);
        EXPECT_DOUBLE_EQ(j->Longitude, doc->GetLongitude());
        EXPECT_DOUBLE_EQ(j->Latitude, doc->GetLatitude());
        EXPECT_DOUBLE_EQ(j->Depth, doc->GetDepth());
        EXPECT_EQ(j->wu, 1);
        EXPECT_EQ(j->st, 0);
        EXPECT_EQ(j->ax, 1);
        EXPECT_EQ(j->dc, 0);
        // The preference value 2 is expected to appear as QualityFactorType 3.
        EXPECT_EQ(j->QualityFactorType, 3);
        EXPECT_EQ(j->ShowCenter, 0);
        EXPECT_FALSE(j->ShowStationNames);
        EXPECT_EQ(j->PlusSymbol, 1);
        EXPECT_EQ(j->MinusSymbol, 3);
        EXPECT_EQ(j->PlusColor, 0x00FF00);
        EXPECT_EQ(j->MinusColor, 0x123456);
        EXPECT_DOUBLE_EQ(j->Data, doc->GetDate());
        EXPECT_NEAR(j->Czas, doc->GetTime(), 1e-9);
        EXPECT_EQ(j->Operator, "J. Kowalski");
        EXPECT_EQ(j->Date, "2021-05-18");
        EXPECT_TRUE(j->ReversePolarization);
        EXPECT_EQ(j->Network.GetCount(), 8);
        EXPECT_EQ(j->Network.GetNameByRow(3), "ST3");
        EXPECT_EQ(j->DBSFile, (std::vector<std::string>{"Rudna, panel G-3", "second line"}));
        EXPECT_EQ(j->INPFile, job->INPFile);
    }
    EXPECT_EQ(job->NominalInput.GetCount(), 8);
}

TEST_F(JobPreparation, ALocationThatIsNoNumberRefusesTheJob) {
    auto doc = Event(8, 8);
    SeismogramPropertiesValues values = Properties();
    // A coordinate with trailing text is refused with a conversion error rather than read as its
    // leading number.
    values.Y = "12 m";
    EXPECT_THROW(PrepareSMTJobRecord(*doc, values, {}), Orvanda::OrvEConversionError);
}
