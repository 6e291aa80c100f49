// The transform and the amplitude spectrum give, bit for bit, what the plain radix-2 form gives: the
// one that takes cos, sin and the bit reversal afresh at every butterfly. Kept here as the yardstick
// so that any faster form of the transform must leave every stored spectrum unchanged. The split
// window likewise keeps the bits of its plain form, a window of ones and full-length weights.
#include "main/core/dsp/SignalProcessing.h"

#include "main/core/OrvException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

using namespace Orvanda;

namespace {

const double Pi = 4.0 * std::atan(1.0);

void PlainRadix2(double* ARe, double* AIm, int AN, int AM, bool AInverse, double* AFrequency, double AFs) {
    int half = AN / 2;
    const double s = AInverse ? -1.0 : 1.0;
    if (AM != 0) {
        int p = AM - 1;
        for (int stage = 1; stage <= AM; ++stage) {
            int c = 0;
            do {
                for (int j = 0; j < half; ++j) {
                    const int k = BitReverse(c / (1 << p), AM);
                    const double theta = 2.0 * Pi * k / AN;
                    const double C = std::cos(theta);
                    const double S = s * std::sin(theta);
                    const int L = c + half;
                    const double tr = ARe[L] * C + AIm[L] * S;
                    const double ti = AIm[L] * C - ARe[L] * S;
                    ARe[L] = ARe[c] - tr;
                    AIm[L] = AIm[c] - ti;
                    ARe[c] += tr;
                    AIm[c] += ti;
                    ++c;
                }
                c += half;
            } while (c < AN - 1);
            --p;
            half /= 2;
        }
    }
    for (int i = 0; i < AN; ++i) {
        const int r = BitReverse(i, AM);
        if (i < r) {
            std::swap(ARe[i], ARe[r]);
            std::swap(AIm[i], AIm[r]);
        }
    }
    if (AFrequency)
        for (int i = 0; i < AN; ++i) AFrequency[i] = AFs * i / AN;
}

// Samples with every kind of value a recording gives: ripples, steps, a spike and exact zeros.
std::vector<double> Samples(int ACount, int ASeed) {
    std::vector<double> v(static_cast<std::size_t>(ACount));
    for (int i = 0; i < ACount; ++i)
        v[std::size_t(i)] = std::sin(0.37 * i + ASeed) * 1e3 + std::cos(0.011 * i * i) + (i % 97 == 0 ? 5e4 : 0.0) -
                            (i % 13 == 0 ? 7.25 : 0.0);
    for (int i = 3; i < ACount; i += 31) v[std::size_t(i)] = 0.0;
    return v;
}

// Equal as bit patterns: a different rounding or sign of zero counts.
::testing::AssertionResult SameBits(const double* AExpected, const double* AActual, std::size_t ACount) {
    for (std::size_t i = 0; i < ACount; ++i)
        if (std::memcmp(&AExpected[i], &AActual[i], sizeof(double)) != 0)
            return ::testing::AssertionFailure()
                   << "index " << i << ": " << AExpected[i] << " became " << AActual[i];
    return ::testing::AssertionSuccess();
}

// SplitWindow as a window of L ones put through ApplyWindow and weights of n entries, every sample
// multiplied by its weight.
void PlainSplitWindow(double* AData, std::uint8_t AType, double AFraction, unsigned ACount) {
    unsigned L = 2u * unsigned(std::trunc(ACount * AFraction / 2.0));
    if (L > ACount) L = ACount;
    std::vector<double> window(L, 1.0);
    if (L > 0) ApplyWindow(window.data(), AType, L);
    std::vector<double> weights(ACount, 1.0);
    for (unsigned i = 0; i < L / 2; ++i) {
        weights[i] = window[i];
        weights[ACount - 1 - i] = window[L - 1 - i];
    }
    for (unsigned i = 0; i < ACount; ++i) AData[i] *= weights[i];
}

} // namespace

TEST(FFTBits, TheSplitWindowKeepsThePlainFormsBits) {
    for (unsigned n : {2u, 9u, 10u, 1001u})
        for (std::uint8_t type = 0; type <= 6; ++type)
            for (double fraction : {0.0, 0.05, 0.37, 1.0}) {
                std::vector<double> plain = Samples(int(n), type), fast = plain;
                PlainSplitWindow(plain.data(), type, fraction, n);
                EXPECT_TRUE(SplitWindow(fast.data(), type, fraction, n));
                EXPECT_TRUE(SameBits(plain.data(), fast.data(), n)) << n << " type " << int(type) << " " << fraction;
            }
}

TEST(FFTBits, TheTransformKeepsThePlainFormsBitsInBothDirections) {
    for (int m = 0; m <= 16; ++m) {
        const int n = 1 << m;
        for (bool inverse : {false, true}) {
            std::vector<double> re = Samples(n, m), im = Samples(n, m + 100);
            std::vector<double> plainRe = re, plainIm = im;
            std::vector<double> frequency(static_cast<std::size_t>(n)), plainFrequency(static_cast<std::size_t>(n));
            PlainRadix2(plainRe.data(), plainIm.data(), n, m, inverse, plainFrequency.data(), 8192.0);
            FFTRadix2(re.data(), im.data(), n, m, inverse, frequency.data(), 8192.0);
            EXPECT_TRUE(SameBits(plainRe.data(), re.data(), re.size())) << "2^" << m << " inverse " << inverse;
            EXPECT_TRUE(SameBits(plainIm.data(), im.data(), im.size())) << "2^" << m << " inverse " << inverse;
            EXPECT_TRUE(SameBits(plainFrequency.data(), frequency.data(), frequency.size())) << "2^" << m;
        }
    }
}

TEST(FFTBits, TheAmplitudeSpectrumKeepsThePlainFormsBits) {
    struct Case {
        unsigned Count, Length;
        double Rate;
    } cases[] = {{1, 1, 100}, {5, 8, 100}, {64, 64, 250}, {1000, 1024, 200}, {3000, 16384, 8192}, {65536, 65536, 8192}};
    for (const Case& c : cases) {
        const std::vector<double> samples = Samples(int(c.Count), 7);
        int m = 0;
        while ((1u << m) < c.Length) ++m;
        std::vector<double> re(c.Length, 0.0), im(c.Length, 0.0), frequency(c.Length, 0.0);
        std::copy(samples.begin(), samples.end(), re.begin());
        PlainRadix2(re.data(), im.data(), int(c.Length), m, true, frequency.data(), c.Rate);
        std::vector<double> amplitude(c.Length / 2);
        for (unsigned k = 0; k < c.Length / 2; ++k) amplitude[k] = std::sqrt(re[k] * re[k] + im[k] * im[k]) / c.Rate;

        fft_data spectrum;
        AmplitudeSpectrum(samples.data(), c.Count, c.Length, c.Rate, spectrum);
        ASSERT_TRUE(spectrum.Valid);
        ASSERT_EQ(spectrum.Count, c.Length / 2);
        EXPECT_TRUE(SameBits(re.data(), spectrum.Real, c.Length)) << c.Length;
        EXPECT_TRUE(SameBits(im.data(), spectrum.Imag, c.Length)) << c.Length;
        EXPECT_TRUE(SameBits(frequency.data(), spectrum.Frequency, c.Length)) << c.Length;
        EXPECT_TRUE(SameBits(amplitude.data(), spectrum.Amplitude, c.Length / 2)) << c.Length;

        // The bins written where the caller keeps them are the same.
        std::vector<double> binFrequency(c.Length / 2), binAmplitude(c.Length / 2);
        AmplitudeBins(samples.data(), c.Count, c.Length, c.Rate, binFrequency.data(), binAmplitude.data());
        EXPECT_TRUE(SameBits(frequency.data(), binFrequency.data(), c.Length / 2)) << c.Length;
        EXPECT_TRUE(SameBits(amplitude.data(), binAmplitude.data(), c.Length / 2)) << c.Length;
    }
    std::vector<double> untouched(4, 1.5);
    EXPECT_THROW(AmplitudeBins(untouched.data(), 9, 8, 100, untouched.data(), untouched.data() + 2), OrvEOutOfRange);
    EXPECT_EQ(untouched, std::vector<double>(4, 1.5));
}
