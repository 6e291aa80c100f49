// Estimation of the source parameters from the spectra and traces of a selection, checked against a
// Brune pulse whose corner frequency and moment are known.
#include "main/spectral/SpectralProcessing.h"
#include "main/spectral/tests/SpectralTesting.h"

#include "main/core/messages/HeadlessReporter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tavo;
using namespace Tavo::SpectralTesting;

namespace {

// Used by the expected formulas below.
const double Pi = 3.14159265358979323846;

// The selection is built from the pulse's velocity trace, sample rate and distance, then analysed;
// PlainSettings() applies unless the test passes other settings.
std::unique_ptr<Selection> Analysed(const BrunePulse& APulse, std::uint8_t AWave,
                                    const SpectralSettings& ASettings = PlainSettings()) {
    auto s = MakeSelection(APulse.VelocityTrace(), unsigned(APulse.SampleRate), AWave, APulse.Distance);
    AnalyseSelection(ASettings, *s);
    return s;
}

// The tolerance is relative to the expected value, so an expected 0 must be matched exactly.
void ExpectNear(double AActual, double AExpected, double ARelative, const char* AWhat) {
    EXPECT_NEAR(AActual, AExpected, std::fabs(AExpected) * ARelative) << AWhat;
}

} // namespace

// The pulse's known moment 1e13 corresponds to Mw 2.6, as checked with CalcMw, and a clean
// analysis must send the headless reporter no messages.
TEST(SourceParameters, BrunePulseGivesItsCornerFrequencyMomentAndDerivedValues) {
    ScopedHeadlessReporter reporter;
    const BrunePulse pulse;
    const auto s = Analysed(pulse, wtPrimary);
    const SourceParameters& f = s->Final;
    EXPECT_NEAR(f.corner_frequency, 5.0, 0.01);
    ExpectNear(f.spectral_level, 2.720e-7, 0.01, "level");
    EXPECT_NEAR(f.moment_magnitude, 2.6, 0.005);
    ExpectNear(f.seismic_moment, 1e13, 0.01, "moment");
    ExpectNear(f.energy, 2.35e6, 0.01, "energy");
    ExpectNear(f.radius, 177.9, 0.01, "radius");
    ExpectNear(f.stress_drop, 7.77e5, 0.01, "stress drop");
    ExpectNear(f.apparent_stress, 4.99e3, 0.01, "apparent stress");
    ExpectNear(f.average_displacement, 4.73e-3, 0.01, "slip");
    EXPECT_TRUE(reporter->Messages().empty());

    // The selection carries the constants it was estimated with.
    EXPECT_EQ(s->VelocityInSource, 4800);
    EXPECT_EQ(s->RadiationCorrection, 0.52);
    EXPECT_EQ(s->RadiusCoeff, 2.01);
    EXPECT_EQ(s->Density, 2750);

    // Parseval: the integrals over the traces give the same level and corner frequency.
    ExpectNear(s->TimeDomain.spectral_level, f.spectral_level, 0.001, "time-domain level");
    ExpectNear(s->TimeDomain.corner_frequency, f.corner_frequency, 0.001, "time-domain fc");
    ExpectNear(s->TimeDomain.seismic_moment, f.seismic_moment, 0.001, "time-domain moment");
    // The time-domain stage fills level, corner frequency and moment but leaves energy and radius
    // at 0.
    EXPECT_EQ(s->TimeDomain.energy, 0);
    EXPECT_EQ(s->TimeDomain.radius, 0);
    // Without attenuation correction the stage before it is the final one.
    EXPECT_EQ(s->BeforeCorrection.j, f.j);
    EXPECT_EQ(s->BeforeCorrection.k, f.k);
    EXPECT_EQ(s->BeforeCorrection.spectral_level, f.spectral_level);
    EXPECT_EQ(s->BeforeCorrection.corner_frequency, f.corner_frequency);
    // The stage before correction copies j, k, level and corner frequency but leaves its magnitude
    // at UnsetMagnitude.
    EXPECT_EQ(s->BeforeCorrection.moment_magnitude, UnsetMagnitude);
}

TEST(SourceParameters, DoublingTheDistanceDoublesMomentAndStressDropAndQuadruplesEnergy) {
    ScopedHeadlessReporter reporter;
    BrunePulse pulse;
    const auto near = Analysed(pulse, wtPrimary);
    // The same recorded pulse, said to come from twice as far.
    auto far = MakeSelection(pulse.VelocityTrace(), 1024, wtPrimary, 2 * pulse.Distance);
    AnalyseSelection(PlainSettings(), *far);
    // The moment scales with r and the energy with r². The radius depends only on the corner
    // frequency, and the stress drop, moment over radius cubed, doubles along with the moment.
    EXPECT_DOUBLE_EQ(far->Final.seismic_moment, 2 * near->Final.seismic_moment);
    EXPECT_DOUBLE_EQ(far->Final.stress_drop, 2 * near->Final.stress_drop);
    EXPECT_DOUBLE_EQ(far->Final.energy, 4 * near->Final.energy);
    EXPECT_DOUBLE_EQ(far->Final.radius, near->Final.radius);
}

// Under Madariaga, P and S waves use fixed radius coefficients 2.01 and 1.32, while the default
// wave still takes settings.RadiusDefault (5.5). With UseMadariaga off, the P wave takes RadiusP
// (3.5).
TEST(SourceParameters, ConstantsFollowTheWaveType) {
    ScopedHeadlessReporter reporter;
    const BrunePulse pulse;
    SpectralSettings settings = PlainSettings();
    settings.RadiusP = 3.5;
    settings.RadiusS = 4.5;
    settings.RadiusDefault = 5.5;
    const auto p = Analysed(pulse, wtPrimary, settings);
    const auto s = Analysed(pulse, wtSecondary, settings);
    const auto d = Analysed(pulse, wtDefault, settings);
    settings.UseMadariaga = false;
    const auto pOwn = Analysed(pulse, wtPrimary, settings);

    struct Case {
        const Selection* Sel;
        double Vs, Rc, R2, K;
    } cases[] = {{p.get(), 4800, 0.52, 4.0 / 15.0, 2.01},
                 {s.get(), 2780, 0.63, 0.4, 1.32},
                 {d.get(), 5700, 1.0, 1.0, 5.5},
                 {pOwn.get(), 4800, 0.52, 4.0 / 15.0, 3.5}};
    for (const Case& c : cases) {
        const Selection& x = *c.Sel;
        const SourceParameters& f = x.Final;
        EXPECT_EQ(x.VelocityInSource, c.Vs);
        EXPECT_EQ(x.RadiationCorrection, c.Rc);
        EXPECT_EQ(x.RadiusCoeff, c.K);
        const double r = 5000;
        // The moment is 4π·ρ·v³·r·level / Rc with ρ = 2750. The energy is 4π·ρ·v·R2·r²·j / Rc²,
        // where j comes from the estimate itself, so only the constants are being checked.
        EXPECT_DOUBLE_EQ(f.seismic_moment, 4 * Pi * 2750 * c.Vs * c.Vs * c.Vs * r * f.spectral_level / c.Rc);
        EXPECT_DOUBLE_EQ(f.energy, 4 * Pi * 2750 * c.Vs * c.R2 * r * r * f.j / (c.Rc * c.Rc));
        // The shear velocity of the radius is the S-wave velocity in the source for every wave.
        EXPECT_DOUBLE_EQ(f.radius, 2780 * c.K / (2 * Pi * f.corner_frequency));
    }
}

// With Sc at zero the spectrum is still fitted, but the moments and magnitudes come out as 0
// rather than unset, and energy and radius stay 0.
TEST(SourceParameters, AZeroConstantGivesZeroMomentsAndNothingDerived) {
    ScopedHeadlessReporter reporter;
    SpectralSettings settings = PlainSettings();
    settings.Sc = 0;
    const auto s = Analysed(BrunePulse(), wtPrimary, settings);
    EXPECT_GT(s->Final.corner_frequency, 0);
    EXPECT_GT(s->Final.spectral_level, 0);
    EXPECT_EQ(s->Final.seismic_moment, 0);
    EXPECT_EQ(s->Final.moment_magnitude, 0);
    EXPECT_EQ(s->TimeDomain.seismic_moment, 0);
    EXPECT_EQ(s->TimeDomain.moment_magnitude, 0);
    EXPECT_EQ(s->Final.energy, 0);
    EXPECT_EQ(s->Final.radius, 0);
}

// An all-zero trace and a trace with one NaN sample both leave the magnitudes at UnsetMagnitude
// and the corner frequency at 0. The exponent 8 gives an FFT length of 256, the same as the trace.
TEST(SourceParameters, SilenceAndNaNSamplesEstimateNothing) {
    ScopedHeadlessReporter reporter;
    std::vector<double> nan(256, 1.0);
    nan[100] = std::nan("");
    for (const std::vector<double>& trace : {std::vector<double>(256, 0.0), nan}) {
        SpectralSettings settings;
        settings.FFTLengthExponent = 8;
        auto s = MakeSelection(trace, 100, wtPrimary, 1000);
        AnalyseSelection(settings, *s);
        EXPECT_EQ(s->Final.moment_magnitude, UnsetMagnitude);
        EXPECT_EQ(s->Final.corner_frequency, 0);
        EXPECT_EQ(s->TimeDomain.moment_magnitude, UnsetMagnitude);
    }
}

TEST(SourceParameters, OmegaSquareSpectraGiveBackLevelAndCornerFrequency) {
    // Spectra of the model shape sampled densely to a hundred times fc.
    Selection s;
    const double level = 3e-6, fc = 2.0;
    // 40001 points at 0.005 Hz reach 200 Hz, which is a hundred times fc = 2. The velocity
    // spectrum is 2πf times the displacement spectrum.
    for (int i = 0; i <= 40000; ++i) {
        const double f = i * 0.005;
        const double d = level / (1 + (f / fc) * (f / fc));
        s.DisplacementFrequencies.push_back(f);
        s.DisplacementAmplitudes.push_back(d);
        s.VelocityFrequencies.push_back(f);
        s.VelocityAmplitudes.push_back(2 * Pi * f * d);
    }
    // Two-sample traces give the time-domain step defined input. CalcSourceParameters is called
    // directly, so no FFT is computed and only the fit of the given spectra is tested.
    s.TimeAxis = {0, 1};
    s.VelocityTrace = {1, 1};
    s.DisplacementTrace = {1, 1};
    s.Distance = 1000;
    CalcSourceParameters(SpectralSettings(), s);
    EXPECT_NEAR(s.Final.spectral_level, level, level * 0.03);
    EXPECT_NEAR(s.Final.corner_frequency, fc, fc * 0.03);
}
