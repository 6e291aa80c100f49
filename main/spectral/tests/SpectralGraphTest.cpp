// What the spectral graphs draw: series, their order and points, the axis ranges, the guide lines,
// and the checks of the axis-limit edits and the offered export name.
#include "main/spectral/SpectralExports.h"
#include "main/spectral/SpectralGraph.h"
#include "main/spectral/frameFFTSpectrumThread.h"
#include "main/spectral/tests/SpectralTesting.h"

#include "main/core/messages/HeadlessReporter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tavo;
using namespace Tavo::SpectralTesting;

namespace {

// Members are built in declaration order, so the reporter exists before the worker and View exists
// before Worker takes its address. Exponent 8 gives a 256-point transform, the length of
// SmallSelection's 256 samples, and both cosine tapers are off.
struct Fixture {
    ScopedHeadlessReporter Reporter;
    HeadlessSpectralView View;
    frameFFTSpectrumThread Worker{&View};
    Fixture() {
        View.Settings.FFTLengthExponent = 8;
        View.Settings.CosineTaper = View.Settings.CosineTaperDisplacement = false;
    }
    // Queues one selection and analyses it in exactly one pass. The ASSERT leaves only this
    // helper, so a caller that analyses several selections keeps going after a failed pass.
    void Analyse(std::unique_ptr<Selection> ASelection) {
        Worker.AddSelection(std::move(ASelection));
        ASSERT_TRUE(Worker.RunCycle());
    }
};

// Returns the names in plan order, so the kind, order and count of series are compared in one
// expectation.
std::vector<std::string> Names(const std::vector<SpectralGraphSeries>& ASeries) {
    std::vector<std::string> names;
    for (const auto& s : ASeries) names.push_back(s.Name);
    return names;
}

} // namespace

// Serials 1, 2 and 3 are all on channel 1, which becomes the current channel. Only 1 and 3 stay
// checked, so the two drawn spectra take the opacities of two counted selections: 0.5 for the
// older and 1.0 for the newest.
TEST(SpectralGraph, SeriesOfTheDrawnSelections) {
    Fixture f;
    for (std::int32_t serial : {1, 2, 3}) f.Analyse(SmallSelection(serial));
    f.Worker.PostCommand(2, 2); // unchecked: neither drawn nor counted
    f.Worker.RunCycle();
    SpectralGraphPlan plan = PlanSpectralGraph(f.Worker, {});
    // Per selection: spectrum, level line, corner line, model.
    EXPECT_EQ(Names(plan.Spectra), (std::vector<std::string>{"1", "Asymptotes1", "Asymptotes1", "Model1", "3",
                                                             "Asymptotes3", "Asymptotes3", "Model3"}));
    const SpectralGraphSeries& first = plan.Spectra[0];
    EXPECT_EQ(first.Layout, SpectralSeriesLayout::PolyLine);
    // The spectrum has one point per displacement bin and takes its heights from the displacement
    // amplitudes while the displacement option is on.
    ASSERT_EQ(first.Points.size(), f.Worker.Find(1)->DisplacementFrequencies.size());
    EXPECT_EQ(first.Points[5].Y, f.Worker.Find(1)->DisplacementAmplitudes[5]);
    EXPECT_EQ(first.Points[5].Opacity, 0.5);
    EXPECT_EQ(plan.Spectra[4].Points[0].Opacity, 1.0);
    EXPECT_EQ(plan.Spectra[1].Layout, SpectralSeriesLayout::Horizontal);
    EXPECT_EQ(plan.Spectra[2].Layout, SpectralSeriesLayout::Vertical);
    // The level guide's first point sits at the corner frequency and the spectral level, dotted
    // and fainter than the spectra.
    const SpectralGraphPoint level = plan.Spectra[1].Points.at(0);
    EXPECT_EQ(level.X, f.Worker.Find(1)->Final.corner_frequency);
    EXPECT_EQ(level.Y, f.Worker.Find(1)->Final.spectral_level);
    EXPECT_EQ(level.PenStyle, spDot);
    EXPECT_DOUBLE_EQ(level.Opacity, 0.4);
    // The model takes every fourth bin.
    ASSERT_EQ(plan.Spectra[3].Points.size(), (first.Points.size() + 3) / 4);
    EXPECT_EQ(plan.Spectra[3].Points[1].X, first.Points[4].X);

    // Waveforms of the current channel after one zero line per graph.
    EXPECT_EQ(Names(plan.Velocity), (std::vector<std::string>{"ZeroLine1", "1", "3"}));
    EXPECT_EQ(Names(plan.Displacement), (std::vector<std::string>{"ZeroLine2", "1", "3"}));
    // Each waveform has one point per sample, 256 for SmallSelection.
    EXPECT_EQ(plan.Velocity[1].Points.size(), 256u);
    EXPECT_EQ(plan.Displacement[2].Points[100].Y, f.Worker.Find(3)->DisplacementTrace[100]);
    EXPECT_FALSE(plan.Bottom.Fixed);
    EXPECT_FALSE(plan.Left.Fixed);

    // A locked selection of another channel: its spectrum, no waveforms.
    f.Worker.PostCommand(7, 3);
    f.Worker.PostCommand(9, 5);
    f.Worker.RunCycle();
    plan = PlanSpectralGraph(f.Worker, {});
    EXPECT_EQ(Names(plan.Spectra), (std::vector<std::string>{"3", "Asymptotes3", "Asymptotes3", "Model3"}));
    EXPECT_EQ(plan.Spectra[0].Points[0].PenStyle, spDash);
    EXPECT_EQ(plan.Spectra[0].Points[0].Opacity, 0.3);
    EXPECT_TRUE(plan.Velocity.empty());
    EXPECT_TRUE(plan.Displacement.empty());

    // The options without guides show the velocity spectrum alone.
    f.View.Settings.ShowSpectralLevel = f.View.Settings.ShowCornerFrequency = false;
    f.View.Settings.ShowDisplacement = false;
    // Only a pass copies the changed options into the worker's snapshot. Without displacement the
    // heights come from the velocity amplitudes, and without the two guides the model goes as
    // well.
    f.Worker.RunCycle();
    plan = PlanSpectralGraph(f.Worker, {});
    ASSERT_EQ(Names(plan.Spectra), std::vector<std::string>{"3"});
    EXPECT_EQ(plan.Spectra[0].Points[7].Y, f.Worker.Find(3)->VelocityAmplitudes[7]);
}

// 256 samples at 65536 Hz give bins 65536 / 256 = 256 Hz apart under exponent 8. The onset half a
// sample in keeps the pulse's jump off a sample time.
TEST(SpectralGraph, FixedFrequencyScaleClipsThePointsAndFixesTheAxis) {
    Fixture f;
    BrunePulse pulse;
    pulse.SampleRate = 65536;
    pulse.Samples = 256;
    pulse.CornerFrequency = 3000;
    pulse.Onset = 0.5 / 65536;
    f.Analyse(MakeSelection(pulse.VelocityTrace(), 65536, wtPrimary, 5000));
    f.View.Settings.FixedX = true;
    f.View.Settings.XMin = "1000";
    f.View.Settings.XMax = "25000";
    // Without this pass the plan would still see the old limits, because only a pass copies them
    // into the worker's snapshot.
    f.Worker.RunCycle();
    const SpectralGraphPlan plan = PlanSpectralGraph(f.Worker, {});
    const SpectralGraphSeries& spectrum = plan.Spectra.at(0);
    ASSERT_FALSE(spectrum.Points.empty());
    for (const SpectralGraphPoint& p : spectrum.Points) {
        EXPECT_GE(p.X, 1000);
        EXPECT_LE(p.X, 25000);
    }
    EXPECT_EQ(spectrum.Points.size(), 94u); // 1024 .. 24832 Hz in steps of 256 Hz
    ASSERT_TRUE(plan.Bottom.Fixed);
    // Fixed ranges are in decades: log10(1000) = 3 and log10(25000) ≈ 4.398.
    EXPECT_DOUBLE_EQ(plan.Bottom.Min, 3);
    EXPECT_NEAR(plan.Bottom.Max, 4.398, 0.0005);
    EXPECT_FALSE(plan.Left.Fixed);

    // A linear frequency axis is never fixed; limits that give no logarithmic range neither.
    f.View.Settings.XLinearScale = true;
    f.Worker.RunCycle();
    EXPECT_FALSE(PlanSpectralGraph(f.Worker, {}).Bottom.Fixed);
    f.View.Settings.XLinearScale = false;
    // XMin 0 has no finite logarithm, so the frequency axis stays free, while the amplitude limits
    // 1e-9 and 1e-6 fix the left axis at -9 .. -6.
    f.View.Settings.XMin = "0";
    f.View.Settings.FixedY = true;
    f.View.Settings.YMin = "1e-9";
    f.View.Settings.YMax = "1e-6";
    f.Worker.RunCycle();
    const SpectralGraphPlan refused = PlanSpectralGraph(f.Worker, {});
    EXPECT_FALSE(refused.Bottom.Fixed);
    ASSERT_TRUE(refused.Left.Fixed);
    EXPECT_DOUBLE_EQ(refused.Left.Min, -9);
    EXPECT_DOUBLE_EQ(refused.Left.Max, -6);
}

// An all-zero trace gives a corner frequency of 0; the model series is left out, while both guide
// lines remain.
TEST(SpectralGraph, ACornerFrequencyOfZeroGivesNoModel) {
    Fixture f;
    f.Analyse(MakeSelection(std::vector<double>(256, 0.0), 256, wtPrimary, 5000, 7));
    ASSERT_EQ(f.Worker.Find(7)->Final.corner_frequency, 0);
    const SpectralGraphPlan plan = PlanSpectralGraph(f.Worker, {});
    EXPECT_EQ(Names(plan.Spectra), (std::vector<std::string>{"7", "Asymptotes7", "Asymptotes7"}));
}

TEST(SpectralGraph, EqualAxesAndOmegaLines) {
    SpectralAxisRange bottom, left;
    // The bottom keeps 0 .. 3. The left top of -6.2 comes back as -6, and the left axis spans six
    // decades, down to -12, for the bottom's three.
    EqualAxesRanges(0, 3, -6.2, bottom, left);
    EXPECT_TRUE(bottom.Fixed);
    EXPECT_EQ(bottom.Min, 0);
    EXPECT_EQ(bottom.Max, 3);
    EXPECT_TRUE(left.Fixed);
    EXPECT_EQ(left.Max, -6);
    EXPECT_EQ(left.Min, -12);
    // A non-finite value in either call leaves both ranges unfixed. Fresh ranges for each value
    // keep one case from hiding another.
    for (double bad : {NAN, INFINITY, -INFINITY}) {
        SpectralAxisRange b, l;
        EqualAxesRanges(bad, 3, -6, b, l);
        EqualAxesRanges(0, 3, bad, b, l);
        EXPECT_FALSE(b.Fixed || l.Fixed);
    }

    // Segments take the points two at a time. Each line runs from X = 10^0 = 1 to X = 10^2 = 100,
    // so the line for p = -7 starts at 1e-7 and ends four decades lower, at 1e-11.
    const SpectralGraphSeries lines = OmegaLinesSeries(0, 2, -9, -6);
    EXPECT_EQ(lines.Layout, SpectralSeriesLayout::Segments);
    // p = -7 .. -2: six segments falling two decades per decade.
    ASSERT_EQ(lines.Points.size(), 12u);
    EXPECT_DOUBLE_EQ(lines.Points[0].X, 1);
    EXPECT_DOUBLE_EQ(lines.Points[0].Y, 1e-7);
    EXPECT_DOUBLE_EQ(lines.Points[1].X, 100);
    EXPECT_NEAR(lines.Points[1].Y, 1e-11, 1e-24);
    EXPECT_EQ(lines.Points[0].Opacity, 0.2);
    EXPECT_EQ(lines.Points[0].Color, 0xFF0000u);
    // Non-finite bounds give no lines at all.
    for (double bad : {NAN, INFINITY, -INFINITY}) {
        EXPECT_TRUE(OmegaLinesSeries(0, 2, bad, -6).Points.empty());
        EXPECT_TRUE(OmegaLinesSeries(bad, 2, -9, -6).Points.empty());
    }
    // A range two million decades tall is held to at most 400 points, which is 200 segments.
    EXPECT_LE(OmegaLinesSeries(0, 2, -1e6, 1e6).Points.size(), 400u);
}

TEST(SpectralGraph, AxisLimitEdits) {
    const struct {
        const char* Text;
        const char* Partner;
        bool Minimum;
        bool Accepted;
    } cases[] = {
        {"5000", "1000", true, false}, {"500", "1000", true, true},   {"1000", "1000", true, false},
        {"0", "1000", true, false},    {"-1", "1000", true, false},   {"abc", "1000", true, false},
        {"", "1000", true, false},     {"2000", "1", false, true},    {"0,5", "1", false, false},
        {"1,5e3", "1", false, true},   {"1e-6", "1e-9", false, true}, {"1e-9", "0", true, false},
    };
    // In these cases a minimum passes only when it is positive and below its partner, and a
    // maximum only when it is above its partner. A comma counts as the decimal point, so "1,5e3"
    // is 1500 and passes over 1, while "0,5" is 0.5 and fails; the streamed text names the failing
    // case.
    for (const auto& c : cases) EXPECT_EQ(AxisLimitAccepted(c.Text, c.Partner, c.Minimum), c.Accepted) << c.Text;
}

TEST(SpectralGraph, OfferedResultFileName) {
    // The last extension becomes .xml, so "a.b.mbi" keeps "a.b"; an empty name with false is
    // offered output.xml.
    EXPECT_EQ(OfferedResultFileName("event.qsf", true), "event.xml");
    EXPECT_EQ(OfferedResultFileName("a.b.mbi", true), "a.b.xml");
    EXPECT_EQ(OfferedResultFileName("noext", true), ".xml");
    EXPECT_EQ(OfferedResultFileName("", false), "output.xml");
}
