// The analysis of a selection gives, bit for bit, the traces, spectra and source parameters that it
// gave before its buffers were reused and its copies dropped. The yardstick is a digest of every
// output of a generated window under settings that reach each branch of the processing, taken from
// the former code; a faster form of the analysis must leave every stored value unchanged.
#include "main/spectral/SpectralProcessing.h"
#include "main/spectral/tests/SpectralTesting.h"

#include "main/core/messages/HeadlessReporter.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace Tavo;
using namespace Tavo::SpectralTesting;

namespace {

// FNV-1a over the bytes of the values: any change of a bit, of a sign of zero or of a length shows.
class Digest {
public:
    // Hashes the eight bytes of the double as stored, so 0.0 and -0.0, or two NaNs with different
    // bit patterns, give different digests.
    void Add(double AValue) { Bytes(&AValue, sizeof AValue); }
    void Add(const std::vector<double>& AValues) {
        // The element count goes in first as a 64-bit value, so an empty vector still changes the
        // digest and a value moved from the end of one vector to the start of the next does too.
        const std::uint64_t n = AValues.size();
        Bytes(&n, sizeof n);
        Bytes(AValues.data(), AValues.size() * sizeof(double));
    }
    // The eleven fields go in a fixed order; changing this order changes every Parameters digest,
    // and every expected value in the cases below would have to be taken again.
    void Add(const SourceParameters& P) {
        for (double v : {P.j, P.k, P.spectral_level, P.corner_frequency, P.seismic_moment, P.moment_magnitude, P.energy,
                         P.radius, P.stress_drop, P.apparent_stress, P.average_displacement})
            Add(v);
    }
    // Reading the value does not end the digest; later Add calls continue from the same state.
    std::uint64_t Value() const { return FHash; }

private:
    void Bytes(const void* AData, std::size_t ACount) {
        const auto* p = static_cast<const unsigned char*>(AData);
        // The FNV-1a step: XOR the byte into the state, then multiply by the 64-bit FNV prime,
        // wrapping modulo 2^64 because the type is unsigned.
        for (std::size_t i = 0; i < ACount; ++i) FHash = (FHash ^ p[i]) * 0x100000001b3ull;
    }
    // The 64-bit FNV offset basis, which is also the digest of no bytes at all.
    std::uint64_t FHash = 0xcbf29ce484222325ull;
};

// The digests of one analysed selection, by group of outputs.
struct Outputs {
    // One digest per group of outputs, so a failing case names the group that changed.
    std::uint64_t Traces = 0, Velocity = 0, Displacement = 0, Parameters = 0;
    // Only the number of messages the reporter collected during the analysis is compared, not
    // their texts.
    std::size_t Messages = 0;
    // The defaulted comparison checks all five members.
    bool operator==(const Outputs&) const = default;
};

// Called after AnalyseSelection. The message count comes from the caller because the reporter
// belongs to the calling scope.
Outputs Take(const Selection& S, std::size_t AMessages) {
    Outputs o;
    Digest traces, velocity, displacement, parameters;
    // Both traces share one digest, velocity first; the order of the Add calls is part of every
    // expected value.
    traces.Add(S.VelocityTrace);
    traces.Add(S.DisplacementTrace);
    velocity.Add(S.VelocityFrequencies);
    velocity.Add(S.VelocityAmplitudes);
    displacement.Add(S.DisplacementFrequencies);
    displacement.Add(S.DisplacementAmplitudes);
    // Final, TimeDomain and BeforeCorrection, then the selection's own constants, all feed the
    // Parameters digest.
    parameters.Add(S.Final);
    parameters.Add(S.TimeDomain);
    parameters.Add(S.BeforeCorrection);
    // The two flags are converted to 0.0 or 1.0 so that they hash like the other values.
    for (double v : {S.PathVelocity, S.PathQualityFactor, S.CutoffFrequency, S.Density, S.VelocityInSource,
                     S.RadiationCorrection, S.FreeSurfaceCorrection, S.SiteCorrection, S.RadiusCoeff,
                     double(S.AttenuationCorrected), double(S.UseCutoffFrequency)})
        parameters.Add(v);
    o.Traces = traces.Value();
    o.Velocity = velocity.Value();
    o.Displacement = displacement.Value();
    o.Parameters = parameters.Value();
    o.Messages = AMessages;
    return o;
}

// A Brune pulse on an offset and a slope, with a ripple and exact zeros, so that mean and trend
// removal, the tapers and every bin have work to do.
std::vector<double> Window(unsigned ASamples, double ARate) {
    BrunePulse pulse;
    pulse.SampleRate = ARate;
    pulse.Samples = ASamples;
    // The onset is 0.3 s plus half a sample; at 200 samples per second that is 0.3 + 0.0025 =
    // 0.3025 s.
    pulse.Onset = 0.3 + 0.5 / ARate;
    std::vector<double> v = pulse.VelocityTrace();
    // Adds an offset of 3e-6, a slope of 1e-8 per sample (1e-6 by sample 100) and a sine ripple of
    // amplitude 2e-7.
    for (unsigned i = 0; i < ASamples; ++i) v[i] += 3e-6 + 1e-8 * i + 2e-7 * std::sin(0.37 * i);
    // Zeroes samples 5, 102, 199 and so on; for the single-sample case the loop does not run.
    for (unsigned i = 5; i < ASamples; i += 97) v[i] = 0.0;
    return v;
}

// Wave and Distance go to MakeSelection. Change edits default-constructed settings, and Expected
// holds the five digests of the result.
struct Case {
    const char* Name;
    unsigned Samples;
    std::uint8_t Wave;
    double Distance;
    std::function<void(SpectralSettings&)> Change;
    Outputs Expected;
};

// Prints an entry shaped like one of the cases below, with the samples, wave, distance and
// settings change left as "...", so that new digests can be copied in.
void Print(const char* AName, const Outputs& O) {
    std::printf("    {\"%s\", ..., {0x%016" PRIx64 "ull, 0x%016" PRIx64 "ull, 0x%016" PRIx64 "ull, 0x%016" PRIx64
                "ull, %zu}},\n",
                AName, O.Traces, O.Velocity, O.Displacement, O.Parameters, O.Messages);
}

} // namespace

TEST(AnalysisBits, EveryOutputKeepsTheFormerBits) {
    // Cases that change only corrections or the site term expect the Traces digest of the first
    // case. The three cases with a one-message result and the single-sample case all expect the
    // same velocity and displacement digests, and all but the displacement-taper case share the
    // same parameters digest.
    const Case cases[] = {
        {"defaults, P", 1000, wtPrimary, 5000, [](SpectralSettings&) {},
         {0x5cb31ee368316036ull, 0xe16db3780b0f46d2ull, 0x665486b616c667abull, 0x8d1a484836a0d78cull, 0}},
        {"integrated first, detrended, Hamming taper, S", 1000, wtSecondary, 8000,
         [](SpectralSettings& s) {
             s.IntegrateAfter = 0;
             s.Detrend = true;
             s.UseTaper = true;
             s.TaperType = 1;
             s.Percentage = 0.1;
         },
         {0x8b7baab6ef0d5bffull, 0x50bc4104cce36bf7ull, 0x2b67b88867eb17d7ull, 0xcc930c096ae4bdd4ull, 0}},
        {"integrated after the trend, displacement prepared on its own, default wave", 1000, wtDefault, 3000,
         [](SpectralSettings& s) {
             s.IntegrateAfter = 3;
             s.Detrend = true;
             s.RemoveMeanDisplacement = true;
             s.DetrendDisplacement = true;
             s.UseTaperDisplacement = true;
             s.TaperTypeDisplacement = 4;
             s.PercentageDisplacement = 0.2;
             s.CosineTaperLengthDisplacement = 20;
         },
         {0x66d8376ce029dc10ull, 0xbdbbed2757dde1bcull, 0x823379822cd2abf3ull, 0x5eab6ca8369d93baull, 0}},
        {"integrated after the Barthann taper, dynamic length", 1000, wtPrimary, 5000,
         [](SpectralSettings& s) {
             s.IntegrateAfter = 4;
             s.UseTaper = true;
             s.TaperType = 2;
             s.DynamicLength = true;
         },
         {0x8c918e37da9e725bull, 0x1248813c41e0c7f5ull, 0xb333dd9338411880ull, 0x4f262ce6245c30b2ull, 0}},
        {"integrated after the cosine taper, Nuttall and Blackman", 1000, wtSecondary, 5000,
         [](SpectralSettings& s) {
             s.IntegrateAfter = 5;
             s.UseTaper = true;
             s.TaperType = 3;
             s.CosineTaperLength = 30;
             s.UseTaperDisplacement = true;
             s.TaperTypeDisplacement = 5;
         },
         {0xc3fe34d6b90a5893ull, 0xbb00da70e8e5bc7bull, 0x7b38b2b3ed0fa419ull, 0x97298364a0abed3dull, 0}},
        {"correction over every bin", 1000, wtPrimary, 5000,
         [](SpectralSettings& s) {
             s.UseCutoffFrequency = false;
             s.QualityFactorP = 50;
         },
         {0x5cb31ee368316036ull, 0x1212bae784e0afaeull, 0xa9e28dd645a14c36ull, 0x673caadedf4c71e7ull, 0}},
        {"correction refused", 1000, wtPrimary, 5000, [](SpectralSettings& s) { s.QualityFactorP = 0; },
         {0x5cb31ee368316036ull, 0xd7f9d8e32ac96318ull, 0xe57d3034c1637bddull, 0x5b1b6bd2f811f703ull, 0}},
        {"overflowing correction", 1000, wtPrimary, 1e9, [](SpectralSettings& s) { s.UseCutoffFrequency = false; },
         {0x5cb31ee368316036ull, 0x408462901fbc91d1ull, 0x7990ae615bbc90a6ull, 0xd88917dca4b7c151ull, 2}},
        {"transform shorter than the window", 1000, wtPrimary, 5000,
         [](SpectralSettings& s) { s.FFTLengthExponent = 6; },
         {0x4d91176034f2b7dcull, 0x88201fb960ff6465ull, 0x88201fb960ff6465ull, 0xd5311aeaa5e7ccecull, 1}},
        {"cosine taper longer than half the window", 300, wtPrimary, 5000,
         [](SpectralSettings& s) { s.CosineTaperLength = 255; },
         {0x71a83d9731b7d1daull, 0x88201fb960ff6465ull, 0x88201fb960ff6465ull, 0xd5311aeaa5e7ccecull, 1}},
        {"displacement cosine taper longer than half the window", 300, wtPrimary, 5000,
         [](SpectralSettings& s) { s.CosineTaperLengthDisplacement = 255; },
         {0xf392541db557c38bull, 0xbaae11b0b210064aull, 0x88201fb960ff6465ull, 0xb7370a67a5605cc7ull, 1}},
        {"no site correction", 1000, wtSecondary, 5000, [](SpectralSettings& s) { s.Sc = 0; },
         {0x5cb31ee368316036ull, 0xef63669b74e27e54ull, 0xf65ae03e0adad56eull, 0xdb0f3307593d2beaull, 0}},
        {"power-of-two window, dynamic length", 1024, wtPrimary, 5000,
         [](SpectralSettings& s) { s.DynamicLength = true; },
         {0xfa1f5861525019b4ull, 0x2d7d7b224457d14aull, 0x13ee438c6d696e91ull, 0x6714acc75f3d6ebfull, 0}},
        {"long window, own radius constant", 20000, wtSecondary, 12000,
         [](SpectralSettings& s) {
             s.FFTLengthExponent = 15;
             s.UseMadariaga = false;
             s.RadiusS = 1.5;
         },
         {0x0a8a6991e7d58f60ull, 0xb210b9de9d0c6150ull, 0x2566998e3b3d4d56ull, 0xf4e32908f12b1c2bull, 0}},
        {"single sample, detrended", 1, wtPrimary, 5000,
         [](SpectralSettings& s) {
             s.Detrend = true;
             s.DetrendDisplacement = true;
             s.CosineTaper = false;
             s.CosineTaperDisplacement = false;
             s.DynamicLength = true;
         },
         {0x56277359bda9cd65ull, 0x88201fb960ff6465ull, 0x88201fb960ff6465ull, 0xd5311aeaa5e7ccecull, 0}},
    };
    // The same rate sets the generated window's sample rate and, as an unsigned 200,
    // MakeSelection's rate; the expected digests hold only for this rate.
    const double rate = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets a fresh reporter, so the message count covers only this case.
        ScopedHeadlessReporter reporter;
        SpectralSettings settings;
        // Each case starts from default settings and applies only its own change.
        c.Change(settings);
        auto s = MakeSelection(Window(c.Samples, rate), unsigned(rate), c.Wave, c.Distance);
        AnalyseSelection(settings, *s);
        const Outputs got = Take(*s, reporter->Messages().size());
        // On any mismatch the new digests are printed first; the separate checks below then name
        // the group that differs.
        if (!(got == c.Expected)) Print(c.Name, got);
        EXPECT_EQ(got.Traces, c.Expected.Traces) << "traces";
        EXPECT_EQ(got.Velocity, c.Expected.Velocity) << "velocity spectrum";
        EXPECT_EQ(got.Displacement, c.Expected.Displacement) << "displacement spectrum";
        EXPECT_EQ(got.Parameters, c.Expected.Parameters) << "source parameters";
        EXPECT_EQ(got.Messages, c.Expected.Messages) << "messages";
    }
}
