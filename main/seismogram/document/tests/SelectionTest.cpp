/*
 * Tests the selection window on a loaded channel. They check how SetSelection orders, clamps or
 * refuses bounds, which marker definitions bound a selection, and how selection traces are written
 * back into the channel's full traces. They also check when a window is passed to the spectral
 * sink. Most tests start from Loaded, which builds a two-channel document, creates its network
 * from the signal and loads channel 0, so each processed sample equals its index. Further tests
 * cover the automatic onset pick AutoPickAt, copying a pick to a station's other components with
 * PropagateMarker, and SignalFile's static variance and AIC helpers.
 */
#include "main/seismogram/document/tests/DocumentTesting.h"

#include "main/core/globals/GeneralData.h"
#include "main/core/messages/HeadlessReporter.h"
#include "main/core/preferences/Preferences.h"
#include "main/spectral/SelectionSink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using namespace Tavo;
using namespace Tavo::DocumentTesting;

namespace {

class SelectionTest : public DocumentTest {
protected:
    // 100 samples at 100 Hz, value = index.
    std::unique_ptr<SignalFile> Loaded() {
        // Value equals index at 100 Hz, so sample i sits at i/100 s, and a bound such as 0.10 s
        // maps to index 10.
        std::vector<double> samples(100);
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<double>(i);
        // Channel 0 at X 300, Y 400 gives the distance of 500 checked later. Channel 1 has only 10
        // samples, for the write-back check past its end.
        auto doc = MakeDocument({TestChannel{.Name = "KRZ", .X = 300, .Y = 400, .Rate = 100, .Samples = samples},
                                 TestChannel{.Rate = 100, .Samples = Constant(10, 7)}},
                                "[Chnl000]\r\nPolarity=1\r\n[Chnl001]\r\nPolarity=1\r\n");
        doc->CreateNetworkFromSignal(true, false);
        doc->LoadChannel(0);
        return doc;
    }
};

} // namespace

TEST_F(SelectionTest, BoundsAreOrderedClampedOrRefused) {
    auto doc = Loaded();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double Start, End;
        bool Stored;
        int First, Last;
        double StoredStart, StoredEnd;
    } cases[] = {
        {0.10, 0.20, true, 10, 20, 0.10, 0.20},  {0.20, 0.10, true, 10, 20, 0.10, 0.20},
        {-0.5, 0.05, true, 0, 5, 0.0, 0.05},     {0.95, 7.0, true, 95, 99, 0.95, 0.99},
        {-3.0, 90.0, true, 0, 99, 0.0, 0.99},    {1.5, 2.0, false, 0, 0, 0, 0},
        {-2.0, -1.0, false, 0, 0, 0, 0},         {nan, 0.5, false, 0, 0, 0, 0},
        {0.5, 1e300, true, 50, 99, 0.5, 0.99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Start);
        // The selection is cleared each round, so a refused case cannot see the previous case's
        // selection.
        doc->ClearSelection();
        EXPECT_EQ(doc->SetSelection(c.Start, c.End), c.Stored);
        if (!c.Stored) {
            EXPECT_FALSE(doc->HasSelection());
            continue;
        }
        EXPECT_EQ(doc->GetSelectionStartIndex(), c.First);
        EXPECT_EQ(doc->GetSelectionEndIndex(), c.Last);
        EXPECT_EQ(doc->GetSelectionLength(), static_cast<unsigned>(c.Last - c.First + 1));
        EXPECT_DOUBLE_EQ(doc->GetSelectionStart(), c.StoredStart);
        EXPECT_DOUBLE_EQ(doc->GetSelectionEnd(), c.StoredEnd);
        // Because values equal indices, the first and last processed selection values must equal
        // the first and last indices.
        EXPECT_EQ(doc->TraceOf(tkSelectionProcessed).front(), c.First);
        EXPECT_EQ(doc->TraceOf(tkSelectionProcessed).back(), c.Last);
        EXPECT_EQ(doc->TraceOf(tkSelectionTimeAxis).size(), doc->GetSelectionLength());
        EXPECT_EQ(doc->TraceOf(tkSelectionIntegrated).size(), doc->GetSelectionLength());
    }
    // A refused window keeps the selection there was.
    ASSERT_TRUE(doc->SetSelection(0.1, 0.2));
    // Indices 10 to 20 of the earlier window make 11 samples, and the refused call must leave that
    // length.
    EXPECT_FALSE(doc->SetSelection(5, 6));
    EXPECT_EQ(doc->GetSelectionLength(), 11u);
}

// The marker definitions bound the selection only as a pair. With one of them null, both fall back
// to sel_start and sel_end with ID 9999, and ClearSelection empties the names.
TEST_F(SelectionTest, BoundingDefinitionsNeedBothMarkers) {
    auto doc = Loaded();
    const MarkerDescription* po = Markers.Get().Find("Po");
    const MarkerDescription* pe = Markers.Get().Find("Pe");
    ASSERT_TRUE(doc->SetSelection(0.1, 0.2, po, pe));
    EXPECT_EQ(doc->SelectionStartMarker().Name, "Po");
    EXPECT_EQ(doc->SelectionEndMarker().ID, 12);
    ASSERT_TRUE(doc->SetSelection(0.1, 0.2, po, nullptr));
    EXPECT_EQ(doc->SelectionStartMarker().Name, "sel_start");
    EXPECT_EQ(doc->SelectionEndMarker().Name, "sel_end");
    EXPECT_EQ(doc->SelectionStartMarker().ID, 9999);
    doc->ClearSelection();
    EXPECT_EQ(doc->SelectionStartMarker().Name, "");
    EXPECT_FALSE(doc->HasSelection());
    EXPECT_EQ(doc->GetSelectionLength(), 0u);
}

TEST_F(SelectionTest, WritingBackStaysWithinSelectionAndTrace) {
    auto doc = Loaded();
    // Writing back fails while nothing is selected.
    EXPECT_FALSE(doc->WriteBackSelection(tkSelectionProcessed));
    ASSERT_TRUE(doc->SetSelection(0.90, 0.99));
    double* copy = doc->GetTrace(tkSelectionProcessed);
    // The selection is indices 90 to 99, and all ten copied samples are overwritten with -1.
    for (unsigned k = 0; k < doc->GetSelectionLength(); ++k) copy[k] = -1;
    doc->GetTrace(tkSelectionIntegrated)[0] = -5;
    EXPECT_TRUE(doc->WriteBackSelection(tkSelectionProcessed));
    const std::vector<double>& trace = doc->TraceOf(tkProcessed);
    EXPECT_EQ(trace[89], 89);
    for (int i = 90; i < 100; ++i) EXPECT_EQ(trace[static_cast<std::size_t>(i)], -1);
    // Only the flagged kind is written back, so the change to the integrated copy stays out of the
    // integrated trace.
    EXPECT_NE(doc->TraceOf(tkIntegrated)[90], -5) << "only the flagged kind";

    // Another channel, shorter than the selection's place: nothing is written past its end.
    doc->LoadChannel(1);
    EXPECT_TRUE(doc->WriteBackSelection(tkSelectionProcessed | tkSelectionIntegrated | tkSelectionTimeAxis));
    EXPECT_EQ(doc->TraceOf(tkProcessed), Constant(10, 7));
    EXPECT_EQ(doc->GetBufferLength(), 10u);
}

TEST_F(SelectionTest, SelectionsReachTheSpectralModuleWhenItIsOn) {
    auto doc = Loaded();
    doc->WriteFloat("Info", "X", 0);
    std::vector<std::unique_ptr<Selection>> received;
    SetSelectionSink([&](std::unique_ptr<Selection> ASelection) { received.push_back(std::move(ASelection)); });
    // Captures reported messages so the short-window warning can be counted.
    ScopedHeadlessReporter reporter;

    ASSERT_TRUE(doc->SetSelection(0.1, 0.6));
    EXPECT_TRUE(received.empty()) << "module switched off";

    // Windows reach the sink only with FeatureSpectralAnalysis on.
    GlobalGeneralData.FeatureSpectralAnalysis = true;
    // NextSelectionSerial reports the serial the next sent window will get without using it up, so
    // it is serial + 1 after one send.
    const std::int32_t serial = NextSelectionSerial();
    ASSERT_TRUE(doc->SetSelection(0.1, 0.6, Markers.Get().Find("Sb"), Markers.Get().Find("Se")));
    ASSERT_EQ(received.size(), 1u);
    const Selection& window = *received.front();
    EXPECT_EQ(window.FileName, "event.tst");
    // The expected values are channel index 0 plus one, 51 samples for 0.1 to 0.6 s at 100 Hz, and
    // a distance of 500, which is sqrt(300² + 400²).
    EXPECT_EQ(window.Channel, 1);
    EXPECT_EQ(window.Length, 51u);
    EXPECT_EQ(window.SampleRate, 100u);
    EXPECT_DOUBLE_EQ(window.Distance, 500);
    EXPECT_EQ(window.StartMarker.Name, "Sb");
    EXPECT_EQ(window.EndTime, 0.6);
    EXPECT_EQ(window.Serial, serial);
    EXPECT_EQ(window.SerialText, std::to_string(serial));
    EXPECT_EQ(window.Name, "Selection01:" + std::string(serial + 1 < 10 ? "0" : "") + std::to_string(serial + 1));
    // The raw velocity starts at sample 10, whose value is 10.
    EXPECT_EQ(window.RawVelocity.front(), 10);
    EXPECT_EQ(window.TimeAxis.size(), 51u);
    EXPECT_EQ(NextSelectionSerial(), serial + 1);

    // 33 samples is the shortest window sent; 32 gets the warning.
    ASSERT_TRUE(doc->SetSelection(0.10, 0.41));
    EXPECT_EQ(received.size(), 1u);
    ASSERT_EQ(reporter->Messages().size(), 1u);
    EXPECT_EQ(reporter->Messages()[0].Text, "Selection must be longer then 32 samples.");
    ASSERT_TRUE(doc->SetSelection(0.10, 0.42));
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1]->Serial, serial + 1);

    // Without a sink a sent selection is freed (and still counted).
    SetSelectionSink({});
    ASSERT_TRUE(doc->SetSelection(0.10, 0.42));
    // Three windows have been sent in all, so the next serial is serial + 3.
    EXPECT_EQ(NextSelectionSerial(), serial + 3);
}

TEST_F(SelectionTest, AutomaticPickFindsOnsetAndPulseEnd) {
    // Weak noise, then at 2.00 s a positive velocity lobe of 0.2 s and a negative one: the
    // displacement rises from the onset to its first extremum at 2.20 s.
    std::vector<double> samples(400);
    // A fixed seed makes the noise, and so the pick, repeatable.
    std::mt19937 random(3);
    std::uniform_real_distribution<double> noise(-1e-3, 1e-3);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / 100 - 2.0;
        samples[i] = noise(random) + (t >= 0 && t < 0.4 ? std::sin(3.14159265358979323846 * t / 0.2) : 0.0);
    }
    auto doc = MakeDocument({TestChannel{.Rate = 100, .Samples = samples}}, "[Chnl000]\r\nPolarity=1\r\n");
    doc->CreateNetworkFromSignal(true, false);
    doc->LoadChannel(0);
    double onset = -1, end = -1;
    // Around 2.3 s, the onset and pulse end must fall within about one sample (0.01 s) of 2.00 s
    // and 2.20 s.
    ASSERT_TRUE(doc->AutoPickAt(2.3, 250, 100, 4, onset, end));
    EXPECT_NEAR(onset, 2.00, 0.011);
    EXPECT_NEAR(end, 2.20, 0.011);
    // Near the channel's start the window is clamped; outside the channel there is no pick.
    EXPECT_TRUE(doc->AutoPickAt(0.5, 250, 100, 4, onset, end));
    // The sentinel -7 shows that failed picks leave both outputs as they were.
    onset = end = -7;
    EXPECT_FALSE(doc->AutoPickAt(4.0, 250, 100, 4, onset, end));
    EXPECT_FALSE(doc->AutoPickAt(-0.1, 250, 100, 4, onset, end));
    EXPECT_FALSE(doc->AutoPickAt(3.99, 1, 2, 4, onset, end)) << "two samples to pick in";
    EXPECT_EQ(onset, -7);
    EXPECT_TRUE(doc->AutoPickAt(3.9, 250, 100, 400, onset, end)) << "a shift past the end stays inside";
}

TEST_F(SelectionTest, PicksReachTheOtherComponentsOfTheStation) {
    auto doc = MakeDocument({TestChannel{.Name = "KRZ", .Component = "Z", .Samples = Constant(4, 0)},
                             TestChannel{.Name = " KRZ ", .Component = "N", .Samples = Constant(4, 0)},
                             TestChannel{.Name = "ABC", .Samples = Constant(4, 0)},
                             TestChannel{.Name = "KRZ", .Component = "E", .Samples = Constant(4, 0)}});
    doc->CreateNetworkFromSignal(true, false);
    // With MultipleChannelPicking on, a pick on channel 0 is expected on the channels whose
    // trimmed name matches, " KRZ " and the E component, and the return value counts them. ABC
    // gets no marker section.
    EXPECT_EQ(doc->PropagateMarker(0, "Po", 0.5), 0) << "MultipleChannelPicking is off";
    DefaultPreferences().SetChecked("MultipleChannelPicking", true);
    EXPECT_EQ(doc->PropagateMarker(0, "Po", 0.5), 2);
    EXPECT_EQ(doc->ReadMarker(1, "Po", -1), 0.5);
    EXPECT_EQ(doc->ReadMarker(3, "Po", -1), 0.5);
    EXPECT_FALSE(doc->HasMarkerSection(2));
    EXPECT_FALSE(doc->HasMarkerSection(0)) << "the picked channel itself is the caller's";
}

TEST(OnsetPicker, VarianceAndAkaikeCriterion) {
    const double values[] = {1, 2, 3};
    // The variance of the first two of {1, 2, 3} is expected to be 1. A zero variance makes
    // LogVariance return 0 instead of a logarithm of 0.
    EXPECT_EQ(SignalFile::Variance(values, 2), 1);
    EXPECT_DOUBLE_EQ(SignalFile::LogVariance(values, 0, 2), 0);
    const double flat[] = {4, 4, 4, 4, 4, 4};
    EXPECT_EQ(SignalFile::LogVariance(flat, 1, 4), 0) << "a variance of 0 gives 0";
    double work[8];
    // AICPick returns -1 for 3 or 0 samples and index 0 for constant data. Its scratch buffer is
    // given at least one more element than the count.
    EXPECT_EQ(SignalFile::AICPick(flat, 6, work), 0) << "equal values everywhere: the first";
    EXPECT_EQ(SignalFile::AICPick(flat, 3, work), -1) << "too few samples: no pick";
    EXPECT_EQ(SignalFile::AICPick(flat, 0, work), -1);

    for (unsigned seed = 1; seed <= 5; ++seed) {
        std::mt19937 random(seed);
        std::normal_distribution<double> noise(0, 1);
        std::vector<double> trace(400);
        // The noise has standard deviation 1 before index 250 and 12 after it. For each of five
        // seeds, the pick must lie within one sample of 250.
        for (std::size_t i = 0; i < trace.size(); ++i) trace[i] = noise(random) * (i < 250 ? 1.0 : 12.0);
        std::vector<double> scratch(trace.size() + 1);
        const int pick = SignalFile::AICPick(trace.data(), static_cast<unsigned>(trace.size()), scratch.data());
        EXPECT_LE(std::abs(pick - 250), 1) << "seed " << seed;
    }
}
