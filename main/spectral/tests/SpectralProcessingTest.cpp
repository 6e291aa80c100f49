// Preparation of the traces, the transforms and the attenuation correction of a selection.
#include "main/spectral/SpectralProcessing.h"
#include "main/spectral/tests/SpectralTesting.h"

#include "main/core/messages/HeadlessReporter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tavo;
using namespace Tavo::SpectralTesting;

namespace {

const double Pi = 3.14159265358979323846;

// Returns the message texts in the order the reporter kept them, for exact comparison with the
// expected warnings.
std::vector<std::string> Texts(HeadlessReporter& AReporter) {
    std::vector<std::string> texts;
    for (const auto& m : AReporter.Messages()) texts.push_back(m.Text);
    return texts;
}

// A Brune pulse on a constant offset, so that mean removal changes it.
std::vector<double> Trace() {
    std::vector<double> v = BrunePulse().VelocityTrace();
    for (double& x : v) x += 2e-5;
    return v;
}

// Builds a P-wave selection at 5000 m and analyses it synchronously, with no worker or view. The
// default trace and rate match BrunePulse's 4096 samples at 1024 Hz.
std::unique_ptr<Selection> Analyse(const SpectralSettings& ASettings, const std::vector<double>& ATrace = Trace(),
                               unsigned ARate = 1024) {
    auto s = MakeSelection(ATrace, ARate, wtPrimary, 5000);
    AnalyseSelection(ASettings, *s);
    return s;
}

// Each bin must be within 1e-9 of its own size. The 1e-300 keeps the tolerance above zero where B
// is 0, and ASSERT stops at the first bad bin instead of reporting thousands.
void ExpectRatio(const std::vector<double>& A, const std::vector<double>& B, double ARatio, const char* AWhat) {
    ASSERT_EQ(A.size(), B.size()) << AWhat;
    ASSERT_FALSE(A.empty()) << AWhat;
    for (std::size_t i = 0; i < A.size(); ++i)
        ASSERT_NEAR(A[i], ARatio * B[i], 1e-9 * std::fabs(B[i]) + 1e-300) << AWhat << " bin " << i;
}

} // namespace

TEST(SpectralProcessing, IntegrationPointDecidesWhatReachesTheDisplacement) {
    ScopedHeadlessReporter reporter;
    // plain is the reference: no single-component factor, no mean removal, no tapers, and
    // integration before every step.
    const auto plain = Analyse(PlainSettings());
    SpectralSettings noOffset = PlainSettings();
    noOffset.SingleComponentCorrection = true;

    // Integrated first: the displacement is the received trace's integral, whatever the
    // velocity chain does afterwards.
    SpectralSettings first = noOffset;
    // IntegrateAfter stays 0 from PlainSettings, so the displacement is taken before mean removal
    // and tapering. Those steps change the velocity of this offset trace but leave the
    // displacement at ratio 1.
    first.RemoveMean = true;
    first.UseTaper = true;
    first.CosineTaper = true;
    const auto early = Analyse(first);
    ExpectRatio(early->DisplacementAmplitudes, plain->DisplacementAmplitudes, 1.0, "displacement, integrated first");

    // Integrated after the single-component factor: both spectra are sqrt(3) times larger.
    for (int after = 1; after <= 5; ++after) {
        SCOPED_TRACE(after);
        SpectralSettings s = noOffset;
        s.IntegrateAfter = after;
        const auto late = Analyse(s);
        ExpectRatio(late->VelocityAmplitudes, plain->VelocityAmplitudes, std::sqrt(3.0), "velocity");
        ExpectRatio(late->DisplacementAmplitudes, plain->DisplacementAmplitudes, std::sqrt(3.0), "displacement");
    }
    // None of these chains may warn.
    EXPECT_TRUE(reporter->Messages().empty());
}

TEST(SpectralProcessing, TransformLengths) {
    ScopedHeadlessReporter reporter;
    SpectralSettings dynamic = PlainSettings();
    dynamic.DynamicLength = true;
    // With DynamicLength, 33 samples take 64, the first power of two not below 33. That gives 32
    // bins spaced 200 / 64 = 3.125 Hz; a fixed exponent of 12 gives 4096 whatever the window.
    const auto s = Analyse(dynamic, std::vector<double>(33, 1.0), 200);
    ASSERT_EQ(s->VelocityFrequencies.size(), 32u);
    ASSERT_EQ(s->DisplacementFrequencies.size(), 32u);
    for (std::size_t i = 0; i < 32; ++i) EXPECT_DOUBLE_EQ(s->VelocityFrequencies[i], 200.0 * i / 64);
    EXPECT_EQ(SpectralFFTLength(dynamic, 33), 64u);
    EXPECT_EQ(SpectralFFTLength(PlainSettings(), 33), 4096u);

    // A fixed length below the window: the module's warning, no spectrum, no magnitude.
    SpectralSettings fixed = PlainSettings();
    // 2^6 = 64 points cannot hold the 100-sample window, so the analysis stops with the single
    // warning and leaves no magnitude.
    fixed.FFTLengthExponent = 6;
    const auto refused = Analyse(fixed, std::vector<double>(100, 1.0), 200);
    EXPECT_EQ(Texts(reporter.Get()), std::vector<std::string>{FFTLengthWarning});
    EXPECT_TRUE(refused->VelocityFrequencies.empty());
    EXPECT_TRUE(refused->DisplacementFrequencies.empty());
    EXPECT_EQ(refused->Final.moment_magnitude, UnsetMagnitude);
}

TEST(SpectralProcessing, TooLongCosineTaperIsToldAsSuch) {
    for (const bool displacement : {false, true}) {
        ScopedHeadlessReporter reporter;
        SpectralSettings s = PlainSettings();
        (displacement ? s.CosineTaperDisplacement : s.CosineTaper) = true;
        (displacement ? s.CosineTaperLengthDisplacement : s.CosineTaperLength) = 40;
        // A 79-sample trace is one sample short of two tapers of 40. Either taper refuses the
        // selection with the same warning and leaves the displacement spectrum empty.
        const auto sel = Analyse(s, std::vector<double>(79, 1.0), 100);
        EXPECT_EQ(Texts(reporter.Get()), std::vector<std::string>{CosineTaperWarning});
        EXPECT_TRUE(sel->DisplacementFrequencies.empty());
        EXPECT_EQ(sel->Final.moment_magnitude, UnsetMagnitude);
    }
}

TEST(SpectralProcessing, TaperedPartOfTheTrace) {
    ScopedHeadlessReporter reporter;
    SpectralSettings s = PlainSettings();
    s.UseTaper = true;
    // 0.05 of 1000 samples is 50, 25 at each end: indices 0 .. 24 and 975 .. 999 fall below 1, and
    // the rest keep exactly 1.
    s.Percentage = 0.05;
    const auto sel = Analyse(s, std::vector<double>(1000, 1.0), 1000);
    const std::vector<double>& v = sel->VelocityTrace;
    for (std::size_t i = 0; i < 1000; ++i) {
        const bool tapered = i < 25 || i >= 975;
        EXPECT_EQ(v[i] < 1.0, tapered) << i;
    }
}

TEST(SpectralProcessing, AttenuationCorrection) {
    const double R = 5000, Q = 400, V = 5600, cutoff = 40;
    // 1 Hz bins: 256 samples at 256 Hz.
    const std::vector<double> trace = BrunePulse{256, 256, 5, 1e13, R}.VelocityTrace();
    SpectralSettings off = PlainSettings();
    off.FFTLengthExponent = 8;
    ScopedHeadlessReporter reporter;
    const auto plain = Analyse(off, trace, 256);

    struct Case {
        const char* Name;
        double QualityP;
        bool UseCutoff;
        double Cutoff;
    } cases[] = {{"cutoff at 40 Hz", Q, true, cutoff}, {"no cutoff", Q, false, cutoff}, {"Q 0", 0, true, cutoff}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SpectralSettings s = off;
        s.CorrectAttenuation = true;
        s.QualityFactorP = c.QualityP;
        s.VelocityP = V;
        s.UseCutoffFrequency = c.UseCutoff;
        s.CutoffFrequency = c.Cutoff;
        const auto sel = Analyse(s, trace, 256);
        ASSERT_EQ(sel->VelocityAmplitudes.size(), 128u);
        for (std::size_t i = 0; i < 128; ++i) {
            const double f = sel->VelocityFrequencies[i];
            const bool corrected = c.QualityP > 0 && (!c.UseCutoff || f <= c.Cutoff);
            // The factor is exp(pi R f / (Q V)); at 40 Hz that is exp(pi 5000 40 / (400 5600)) =
            // exp(0.2805) ≈ 1.324.
            const double factor = corrected ? std::exp(Pi * R * f / (Q * V)) : 1.0;
            ASSERT_NEAR(sel->VelocityAmplitudes[i], plain->VelocityAmplitudes[i] * factor,
                        1e-12 * plain->VelocityAmplitudes[i] * factor)
                << f;
            ASSERT_NEAR(sel->DisplacementAmplitudes[i], plain->DisplacementAmplitudes[i] * factor,
                        1e-12 * plain->DisplacementAmplitudes[i] * factor)
                << f;
        }
        // The path constants are recorded even when Q is 0. BeforeCorrection keeps the uncorrected
        // fit, which equals the plain run's.
        EXPECT_EQ(sel->AttenuationCorrected, c.QualityP > 0);
        EXPECT_EQ(sel->PathQualityFactor, c.QualityP);
        EXPECT_EQ(sel->PathVelocity, V);
        EXPECT_EQ(sel->BeforeCorrection.j, plain->Final.j);
        if (c.QualityP == 0) {
            EXPECT_EQ(sel->Final.j, sel->BeforeCorrection.j);
            EXPECT_EQ(sel->Final.k, sel->BeforeCorrection.k);
        } else {
            EXPECT_GT(sel->Final.j, sel->BeforeCorrection.j);
        }
    }
    EXPECT_TRUE(reporter->Messages().empty());
}

TEST(SpectralProcessing, OverflowingCorrectionStopsAtTheFirstInfiniteBin) {
    ScopedHeadlessReporter reporter;
    SpectralSettings s = PlainSettings();
    s.FFTLengthExponent = 8;
    const std::vector<double> trace = BrunePulse{256, 256, 5, 1e13, 5000}.VelocityTrace();
    const auto plain = Analyse(s, trace, 256);
    s.CorrectAttenuation = true;
    s.UseCutoffFrequency = false;
    s.QualityFactorP = 1;
    s.VelocityP = 1;
    // a = pi R / (Q V) is about 1.6e4 per Hz: exp overflows from 1 Hz on.
    const auto sel = Analyse(s, trace, 256);
    // The same message comes twice. The velocity spectrum still equals the uncorrected one: bin 0
    // has the factor exp(0) = 1, and bin 1 already overflows.
    EXPECT_EQ(Texts(reporter.Get()), (std::vector<std::string>{"Error in CorrectForAttenuation(.) routine.",
                                                                "Error in CorrectForAttenuation(.) routine."}));
    EXPECT_EQ(sel->VelocityAmplitudes, plain->VelocityAmplitudes);
    for (double a : sel->VelocityAmplitudes) EXPECT_TRUE(std::isfinite(a));
}

// P takes QualityFactorP and 5600 m/s, S takes QualityFactorS and 3240 m/s, and the default and
// surface types both fall back to QualityFactor and 5700 m/s.
TEST(SpectralProcessing, PathConstantsByWaveType) {
    ScopedHeadlessReporter reporter;
    SpectralSettings s = PlainSettings();
    s.QualityFactor = 100;
    s.QualityFactorP = 300;
    s.QualityFactorS = 200;
    const struct {
        std::uint8_t Wave;
        double Q, V;
    } cases[] = {{wtPrimary, 300, 5600}, {wtSecondary, 200, 3240}, {wtDefault, 100, 5700}, {wtSurface, 100, 5700}};
    for (const auto& c : cases) {
        // Each wave type gets a fresh selection, so no path constant carries over from the case
        // before.
        auto sel = MakeSelection(Trace(), 1024, c.Wave, 5000);
        AnalyseSelection(s, *sel);
        EXPECT_EQ(sel->PathQualityFactor, c.Q);
        EXPECT_EQ(sel->PathVelocity, c.V);
    }
}
