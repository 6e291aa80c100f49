/*
 * Tests how LoadChannel turns a channel's samples into the processed, integrated and time-axis
 * traces. They cover the gain from polarity, reversal and amplification, the moving-average
 * filter, the Butterworth high- and low-pass filters with their error flags, and a precomputed
 * integral. Each case builds its own document, creates the network from the signal so the
 * Recounter coefficient enters the gain, sets filter fields on the document, then loads channel 0
 * and compares TraceOf results with values computed here. Further tests check values at times,
 * time formats by rate, rates taken from the network, and the bounds of pulse integration.
 */
#include "main/seismogram/document/tests/DocumentTesting.h"

#include "main/core/OrvException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>

using namespace Tavo;
using namespace Tavo::DocumentTesting;

namespace {

constexpr double Pi = 3.14159265358979323846;

class TraceTest : public DocumentTest {};

std::vector<double> Ramp(std::size_t ACount) {
    std::vector<double> values(ACount);
    // Mixing i*i mod 7 with i/2 leaves no constant stretch, so any wrong averaging window changes
    // the result. Example: i = 3 gives 2 + 1.5 = 3.5.
    for (std::size_t i = 0; i < ACount; ++i) values[i] = static_cast<double>(i * i % 7) + 0.5 * static_cast<double>(i);
    return values;
}

// The moving average as the window lengths say, written out directly.
std::vector<double> MovingAverageReference(const std::vector<double>& AValues, double AGain,
                                           const std::vector<std::size_t>& AWidths) {
    std::vector<double> out(AValues.size());
    for (std::size_t i = 0; i < AValues.size(); ++i) {
        const std::size_t m = AWidths[i];
        if (m == 0) {
            out[i] = AValues[i] * AGain;
            continue;
        }
        double sum = 0;
        // A width of m averages the m gained samples ending at i. For i = 2 and m = 2, those are
        // samples 1 and 2.
        for (std::size_t k = i + 1 - m; k <= i; ++k) sum += AValues[k] * AGain;
        out[i] = AValues[i] * AGain - sum / static_cast<double>(m);
    }
    return out;
}

// The amplitude of a sine from its mean square over whole periods.
double AmplitudeBetween(const std::vector<double>& AValues, std::size_t AFrom, std::size_t ATo) {
    double squares = 0;
    for (std::size_t i = AFrom; i < ATo; ++i) squares += AValues[i] * AValues[i];
    // For a sine of amplitude A, the mean square over whole periods is A²/2, so sqrt(2 × mean)
    // gives A back.
    return std::sqrt(2 * squares / static_cast<double>(ATo - AFrom));
}

} // namespace

TEST_F(TraceTest, ChannelGainAndProcessingSettings) {
    const std::vector<double> raw = Ramp(20);
    // The widths grow from 0 at the start and shrink to 0 at the end, so every window stays inside
    // the 20 samples. Indices 1 and 18 have width 1, so they average only themselves, which gives
    // exactly 0.
    std::vector<std::size_t> windows = {0, 1, 2, 3, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 4, 3, 2, 1, 0};
    const struct {
        const char* Name;
        std::string Qci;
        bool MovingAverage;
        unsigned Length;
        std::size_t Samples;
        double Gain; // expected channel gain (network coefficient 2)
    } cases[] = {
        {"polarity missing: silent", "", false, 5, 20, 0.0},
        {"polarity 1", "[Chnl000]\r\nPolarity=1\r\n", false, 5, 20, 2.0},
        {"reverse x polarity -1", "[Info]\r\nReversePolarization=1\r\n[Chnl000]\r\nPolarity=-1\r\n", false, 5, 20, 2.0},
        {"reverse x polarity 1", "[Info]\r\nReversePolarization=1\r\n[Chnl000]\r\nPolarity=1\r\n", false, 5, 20, -2.0},
        {"amplification", "[Additional]\r\nAmplificationFactor=2,5\r\n[Chnl000]\r\nPolarity=1\r\n", false, 5, 20, 5.0},
        {"moving average L=5 on 20", "[Chnl000]\r\nPolarity=1\r\n", true, 5, 20, 2.0},
        {"moving average, trace too short", "[Chnl000]\r\nPolarity=1\r\n", true, 5, 9, 2.0},
        {"moving average, one sample", "[Chnl000]\r\nPolarity=1\r\n", true, 5, 1, 2.0},
        {"moving average, no samples", "[Chnl000]\r\nPolarity=1\r\n", true, 5, 0, 2.0},
        {"moving average, no window", "[Chnl000]\r\nPolarity=1\r\n", true, 0, 20, 2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<double> samples(raw.begin(), raw.begin() + static_cast<long>(c.Samples));
        auto doc = MakeDocument({TestChannel{.Samples = samples, .Recounter = 2.0}}, c.Qci);
        doc->CreateNetworkFromSignal(true, false);
        doc->MovingAverageFilter = c.MovingAverage;
        doc->MovingAverageFilterLength = c.Length;
        // The gain is the coefficient 2 times Polarity, negated when ReversePolarization is set,
        // times the definition's AmplificationFactor, where 2,5 read as 2.5 gives 5. Without
        // Polarity, the expected gain is 0.
        EXPECT_DOUBLE_EQ(doc->GetChannelGain(0, doc->DefaultAmplificationFactor), c.Gain);
        doc->LoadChannel(0);
        ASSERT_EQ(doc->GetBufferLength(), c.Samples);
        const std::vector<double>& trace = doc->TraceOf(tkProcessed);
        // The cases with 9, 1 or 0 samples or a length of 0 expect the filter to leave the gained
        // samples unchanged.
        if (c.MovingAverage && c.Samples == 20 && c.Length == 5) {
            const std::vector<double> expected = MovingAverageReference(samples, c.Gain, windows);
            for (std::size_t i = 0; i < 20; ++i) EXPECT_NEAR(trace[i], expected[i], 1e-12) << i;
            EXPECT_EQ(trace[1], 0.0);
            EXPECT_EQ(trace[18], 0.0);
            EXPECT_EQ(trace[0], samples[0] * c.Gain);
            EXPECT_EQ(trace[19], samples[19] * c.Gain);
        } else {
            for (std::size_t i = 0; i < c.Samples; ++i) EXPECT_EQ(trace[i], samples[i] * c.Gain) << i;
        }
        // The integral is the running trapezoid over the time axis.
        const std::vector<double>& time = doc->TraceOf(tkTimeAxis);
        const std::vector<double>& integral = doc->TraceOf(tkIntegrated);
        double sum = 0;
        for (std::size_t i = 1; i < c.Samples; ++i) {
            sum += (trace[i] + trace[i - 1]) / 2 * (time[i] - time[i - 1]);
            EXPECT_NEAR(integral[i], sum, 1e-12);
        }
    }
}

TEST_F(TraceTest, ButterworthCornersAtOrAboveHalfTheRateAreRefused) {
    // 20 Hz sine sampled at 100 Hz.
    std::vector<double> sine(2000);
    for (std::size_t i = 0; i < sine.size(); ++i) sine[i] = std::sin(2 * Pi * 20 * static_cast<double>(i) / 100);
    const struct {
        const char* Name;
        bool HighPass;
        double Corner;
        unsigned Rate;
        bool Refused;
    } cases[] = {
        {"LP 120 Hz", false, 120, 100, true},  {"LP 60 Hz", false, 60, 100, true}, {"LP 50 Hz", false, 50, 100, true},
        {"HP 60 Hz", true, 60, 100, true},     {"LP no rate", false, 10, 0, true}, {"LP 40 Hz", false, 40, 100, false},
        {"LP 10 Hz", false, 10, 100, false},   {"HP 30 Hz", true, 30, 100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto doc = MakeDocument({TestChannel{.Rate = c.Rate, .Samples = sine}}, "[Chnl000]\r\nPolarity=1\r\n");
        doc->CreateNetworkFromSignal(true, false);
        (c.HighPass ? doc->HPFilter : doc->LPFilter) = true;
        (c.HighPass ? doc->HPCutoff : doc->LPCutoff) = c.Corner;
        doc->LoadChannel(0);
        EXPECT_EQ(c.HighPass ? doc->HPError : doc->LPError, c.Refused);
        EXPECT_FALSE(c.HighPass ? doc->LPError : doc->HPError);
        const std::vector<double>& trace = doc->TraceOf(tkProcessed);
        // Corners at or above 50 Hz, and any corner at rate 0, set the matching error flag, and
        // the trace is expected to equal the raw sine.
        if (c.Refused) {
            EXPECT_EQ(trace, sine);
            continue;
        }
        // Two passes of the order-2 bilinear Butterworth: the squared magnitude at 20 Hz.
        const double ratio = std::tan(Pi * 20 / 100) / std::tan(Pi * c.Corner / 100);
        const double magnitude = 1 / std::sqrt(1 + std::pow(c.HighPass ? 1 / ratio : ratio, 4));
        // Samples 500 to 1500 skip the filter's edges and hold 200 whole periods of 5 samples
        // each.
        EXPECT_NEAR(AmplitudeBetween(trace, 500, 1500), magnitude * magnitude, 0.002);
    }
}

TEST_F(TraceTest, AnIntegratedTraceOfTheSignalFileLoadsUnchanged) {
    TestChannel channel{.Samples = {1, 2, 3, 4}, .Recounter = 5};
    channel.Integrated = {10, 20, 30, 40};
    auto doc = MakeDocument({channel});
    doc->CreateNetworkFromSignal(true, false);
    doc->HPError = true;
    doc->LPFilter = true;
    doc->LoadChannel(0);
    // A channel that comes with its own integrated trace is expected to load both traces as given,
    // and LoadChannel leaves HPError and LPError unchanged.
    EXPECT_EQ(doc->TraceOf(tkProcessed), (std::vector<double>{1, 2, 3, 4})) << "no gain (Polarity is missing)";
    EXPECT_EQ(doc->TraceOf(tkIntegrated), (std::vector<double>{10, 20, 30, 40}));
    EXPECT_TRUE(doc->HPError) << "the flags keep their values";
    EXPECT_FALSE(doc->LPError);

    doc->IgnoreQSF12 = true;
    doc->WriteChannelInt(0, "Polarity", 1);
    doc->LoadChannel(0);
    EXPECT_EQ(doc->TraceOf(tkProcessed), (std::vector<double>{5, 10, 15, 20}));
    // With IgnoreQSF12 and Polarity 1, the integral is recomputed from the gained samples 5 and
    // 10: (5 + 10) / 2 × 0.01 s = 0.075.
    EXPECT_DOUBLE_EQ(doc->TraceOf(tkIntegrated)[1], 0.075);
}

TEST_F(TraceTest, ValuesAtTimes) {
    auto doc = MakeDocument({TestChannel{.Rate = 10, .Samples = {1, 2, 3, 4}}}, "[Chnl000]\r\nPolarity=1\r\n");
    doc->CreateNetworkFromSignal(true, false);
    doc->LoadChannel(0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double Time;
        double Value;
    } cases[] = {{0, 1}, {-0.03, 1}, {0.149, 2}, {0.15, 3}, {0.3, 4}, {0.36, 0}, {-0.2, 0}, {1e300, 0}, {-1e300, 0},
                 {nan, 0}};
    for (const auto& c : cases) EXPECT_EQ(doc->GetValueAt(c.Time, false), c.Value) << c.Time;
    // Reading the integral at 0.3 s gives (1.5 + 2.5 + 3.5) × 0.1 = 0.75.
    EXPECT_DOUBLE_EQ(doc->GetValueAt(0.3, true), 0.75);
}

TEST_F(TraceTest, TimeFormatsAndWindows) {
    const struct {
        unsigned Rate;
        const char* Format;
    } cases[] = {{200, "0.000"}, {500, "0.000"}, {1000, "0.000"}, {1001, "0.0000"}, {10, "0.0"}, {1, "0."}, {0, "0.0"}};
    for (const auto& c : cases) {
        auto doc = MakeDocument({TestChannel{.Rate = c.Rate, .Samples = Constant(30, 0)}});
        EXPECT_EQ(doc->GetTimeFormat(0), c.Format) << c.Rate;
    }
    auto doc = MakeDocument({TestChannel{.Rate = 200, .Samples = Constant(30, 0)}});
    doc->LoadChannel(0);
    // 30 samples at 200 Hz last 0.15 s. Rounding to the "0.000" format cuts 0.12345 to 0.123.
    EXPECT_DOUBLE_EQ(doc->GetMinWindow(), 0.15);
    EXPECT_DOUBLE_EQ(doc->GetDuration(), 0.15);
    EXPECT_EQ(doc->RoundToTimeFormat(0, 0.12345), 0.123);
}

TEST_F(TraceTest, WithoutStationRecordsTheRateComesFromTheNetwork) {
    auto doc = MakeDocument({TestChannel{.Rate = 100, .Samples = Constant(8, 1)}, TestChannel{.Samples = Constant(8, 1)}},
                            "", false);
    doc->GetNetwork().AddChannel("A", 1, "Z", 0, 0, 0, 1, true, 250);
    // Without station records, channel index 0 takes the 250 Hz of network channel 1, the index
    // plus one. Channel 1 has no network channel, so its rate and interval are 0 and its time axis
    // is all zeros.
    EXPECT_EQ(doc->GetSamplingRate(0), 250);
    EXPECT_EQ(doc->GetSamplingRate(1), 0) << "a channel the network lacks";
    EXPECT_EQ(doc->GetSamplingInterval(1), 0);
    doc->LoadChannel(1);
    EXPECT_EQ(doc->TraceOf(tkTimeAxis), Constant(8, 0));
}

TEST_F(TraceTest, PulseAreasStayWithinTheChannel) {
    auto doc = MakeDocument({TestChannel{.Rate = 10, .Samples = {0, 1, 1, 0, 2}}}, "[Chnl000]\r\nPolarity=1\r\n");
    doc->CreateNetworkFromSignal(true, false);
    doc->LoadChannel(0);
    // Trapezoids at 0.1 s over 0, 1, 1, 0 give (0.5 + 1 + 0.5) × 0.1 = 0.2, and over 0, 2 they
    // give 0.1. End index 5 lies past the last sample, and a missing channel throws from the
    // container.
    EXPECT_DOUBLE_EQ(doc->IntegratePulse(0, 0, 3), 0.2);
    EXPECT_DOUBLE_EQ(doc->IntegratePulse(0, 3, 4), 0.1);
    EXPECT_THROW(doc->IntegratePulse(0, 0, 5), Orvanda::OrvEOutOfRange);
    EXPECT_THROW(doc->LoadChannel(1), Orvanda::OrvEOutOfRange) << "the container's error passes";
}
