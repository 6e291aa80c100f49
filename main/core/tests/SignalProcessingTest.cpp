/*
 * Tests the Orvanda signal-processing routines against values worked out independently. Transforms
 * are checked against a direct DFT, windows and tapers against closed-form samples, and
 * Butterworth filters against the bilinear magnitude formula. Trend removal, integration and
 * statistics are checked on small hand-computed inputs. Three helpers supply the references:
 * DirectDft sums the +j kernel directly, FittedAmplitude measures a filtered sinusoid's amplitude
 * by least squares, and Ramp gives a fixed test signal. Each test builds its own buffers, so the
 * tests share no mutable state.
 */
#include "main/core/dsp/SignalProcessing.h"

#include "main/core/OrvException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

using namespace Orvanda;

namespace {

// atan(1) is π/4, so this gives π for every reference formula and test signal below.
const double Pi = 4.0 * std::atan(1.0);

// Direct DFT with the kernel e^(+j2pi nk/N), the form the spectrum uses.
std::vector<std::complex<double>> DirectDft(const std::vector<double>& x, unsigned N) {
    // Bins start at zero and the inner loop runs only over x.size() samples, so an input shorter
    // than N acts as if zero-padded to N.
    std::vector<std::complex<double>> out(N);
    for (unsigned k = 0; k < N; ++k)
        for (unsigned n = 0; n < x.size(); ++n)
            out[k] += x[n] * std::polar(1.0, 2.0 * Pi * double(n) * k / N);
    return out;
}

// Amplitude of the sinusoid of frequency f (cycles per sample) fitted to y[from..to).
double FittedAmplitude(const std::vector<double>& y, double f, int from, int to) {
    // Least-squares fit of y[i] ≈ a·sin + b·cos over the range: these sums are the entries of the
    // normal equations ss·a + sc·b = ys and sc·a + cc·b = yc.
    double ss = 0, sc = 0, cc = 0, ys = 0, yc = 0;
    for (int i = from; i < to; ++i) {
        const double s = std::sin(2.0 * Pi * f * i), c = std::cos(2.0 * Pi * f * i);
        ss += s * s;
        sc += s * c;
        cc += c * c;
        ys += y[i] * s;
        yc += y[i] * c;
    }
    // Determinant of those equations; it is zero when every s is zero, as for f = 0, and no finite
    // amplitude results.
    const double d = ss * cc - sc * sc;
    // Cramer's rule; hypot(a, b) is the amplitude whatever the phase, so a filter's phase shift
    // does not affect it.
    const double a = (ys * cc - yc * sc) / d, b = (yc * ss - ys * sc) / d;
    return std::hypot(a, b);
}

std::vector<double> Ramp(unsigned n) {
    std::vector<double> v(n);
    // Two sinusoids plus a linear trend, the same on every run; e.g. v[0] = 0.3·cos 0 = 0.3.
    for (unsigned i = 0; i < n; ++i) v[i] = std::sin(0.7 * i) + 0.3 * std::cos(2.1 * i) + 0.05 * i;
    return v;
}

} // namespace

TEST(SignalProcessing, SpectrumMatchesDirectDft) {
    for (unsigned n : {5u, 8u, 13u, 64u}) {
        const auto x = Ramp(n);
        // Smallest of 8, 16 and 64 not below n: 5→8, 8→8, 13→16, 64→64, covering padded and
        // unpadded inputs.
        const unsigned N = n <= 8 ? 8 : (n <= 16 ? 16 : 64);
        fft_data spectrum;
        // Real and Imag hold all N bins, while Count and the amplitude check cover only the first
        // N/2.
        AmplitudeSpectrum(x.data(), n, N, 100.0, spectrum);
        ASSERT_TRUE(spectrum.Valid);
        ASSERT_EQ(spectrum.Count, N / 2);
        const auto ref = DirectDft(x, N);
        for (unsigned k = 0; k < N; ++k) {
            EXPECT_NEAR(spectrum.Real[k], ref[k].real(), 1e-9) << n << " bin " << k;
            EXPECT_NEAR(spectrum.Imag[k], ref[k].imag(), 1e-9) << n << " bin " << k;
            // Bin frequency is fs·k/N, e.g. 100·3/16 = 18.75 for k = 3 at N = 16.
            EXPECT_DOUBLE_EQ(spectrum.Frequency[k], 100.0 * k / N);
        }
        // Amplitude is |X[k]| divided by the sampling frequency; the constant-signal case below
        // gives 8/4 = 2.
        for (unsigned k = 0; k < N / 2; ++k) EXPECT_NEAR(spectrum.Amplitude[k], std::abs(ref[k]) / 100.0, 1e-11);
    }
}

TEST(SignalProcessing, ForwardKernelWithFlagClear) {
    std::vector<double> re = Ramp(16), im(16, 0.0);
    const auto ref = DirectDft(re, 16);
    // 16 points in log2(16) = 4 stages, transformed in place in re and im.
    FFTRadix2(re.data(), im.data(), 16, 4, false, nullptr, 0);
    // With the flag clear the result is the e^(−j2πnk/N) transform; for a real input that is the
    // conjugate of the reference, so only the imaginary sign flips.
    for (unsigned k = 0; k < 16; ++k) {
        EXPECT_NEAR(re[k], ref[k].real(), 1e-9);
        EXPECT_NEAR(im[k], -ref[k].imag(), 1e-9);  // conjugate kernel for a real input
    }
}

TEST(SignalProcessing, SpectrumEdgeCases) {
    std::vector<double> nine(9, 1.0);
    fft_data a;
    try {
        // Nine samples do not fit an 8-point transform, so this throws and the output's Real stays
        // null.
        AmplitudeSpectrum(nine.data(), 9, 8, 1.0, a);
        FAIL();
    } catch (OrvEOutOfRange& e) {
        EXPECT_STREQ(e.Message(), "FFT length is smaller than input signal length.");
    }
    EXPECT_EQ(a.Real, nullptr);
    fft_data ones;
    // Only the first 8 of the nine ones are passed; a constant puts everything in bin 0: |X[0]| =
    // 8, over fs 4 gives 2.
    AmplitudeSpectrum(nine.data(), 8, 8, 4.0, ones);
    EXPECT_NEAR(ones.Amplitude[0], 2.0, 1e-12);
    for (unsigned k = 1; k < 4; ++k) EXPECT_NEAR(ones.Amplitude[k], 0.0, 1e-12);
    std::vector<double> x(1000, 0.5);
    fft_data p;
    // 1000 samples give a 1024-point transform, reported as Count 512; an exact 512 is not doubled
    // and gives Count 256.
    FFTNextPow2(x.data(), 1000, 50, p);
    EXPECT_EQ(p.Count, 512u);
    EXPECT_EQ(p.SamplingFrequency, 50.0);
    fft_data q;
    FFTNextPow2(x.data(), 512, 50, q);
    EXPECT_EQ(q.Count, 256u);
    // Free releases the arrays and zeroes Count but leaves Valid set.
    q.Free();
    EXPECT_EQ(q.Real, nullptr);
    EXPECT_EQ(q.Count, 0u);
    EXPECT_TRUE(q.Valid);
    // Reverses the lowest 3 bits: 001 becomes 100 = 4, and 110 becomes 011 = 3.
    EXPECT_EQ(BitReverse(1, 3), 4);
    EXPECT_EQ(BitReverse(6, 3), 3);
}

TEST(SignalProcessing, WindowsKnownValues) {
    struct Case { std::uint8_t type; std::vector<double> expect; };
    // On all-ones input the output is the window itself, a cosine sum a0 − a1·cos(2πi/(N−1)) +
    // a2·cos(4πi/(N−1)) − a3·cos(6πi/(N−1)); with N = 5 the angle steps by π/2, so type 5 at i = 1
    // is 0.42 − 0.08.
    const Case cases[] = {
        {0, {0, 0.5, 1, 0.5, 0}},
        {1, {0.08, 0.54, 1, 0.54, 0.08}},
        {5, {0.42 - 0.5 + 0.08, 0.42 - 0.08, 0.42 + 0.5 + 0.08, 0.42 - 0.08, 0.42 - 0.5 + 0.08}},
        {4, {0.35875 - 0.48829 + 0.14128 - 0.01168, 0.35875 - 0.14128, 1.0, 0.35875 - 0.14128,
             0.35875 - 0.48829 + 0.14128 - 0.01168}},
    };
    for (const auto& c : cases) {
        std::vector<double> x(5, 1.0);
        ASSERT_TRUE(ApplyWindow(x.data(), c.type, 5));
        for (int i = 0; i < 5; ++i) EXPECT_NEAR(x[i], c.expect[i], 1e-12) << int(c.type) << " " << i;
    }
    // Types 0 to 5 are all accepted here, and a zero input stays zero under each.
    for (std::uint8_t t = 0; t < 6; ++t) {
        std::vector<double> z(7, 0.0);
        ApplyWindow(z.data(), t, 7);
        for (double v : z) EXPECT_EQ(v, 0.0);
    }
    std::vector<double> x(4, 1.0);
    // Type 6 is refused and leaves the data untouched; a null buffer is refused, a single sample
    // accepted.
    EXPECT_FALSE(ApplyWindow(x.data(), 6, 4));
    EXPECT_EQ(x[0], 1.0);
    EXPECT_FALSE(ApplyWindow(nullptr, 0, 4));
    EXPECT_TRUE(ApplyWindow(x.data(), 0, 1));
    EXPECT_STREQ(WindowNames[2], "Barthannwin");
}

TEST(SignalProcessing, SplitWindowHalves) {
    std::vector<double> x(10, 2.0), y(10, 2.0);
    // Fraction 0 leaves the data as it is; 1.0 matches applying the whole window.
    EXPECT_TRUE(SplitWindow(x.data(), 0, 0.0, 10));
    for (double v : x) EXPECT_EQ(v, 2.0);
    EXPECT_TRUE(SplitWindow(x.data(), 1, 1.0, 10));
    ApplyWindow(y.data(), 1, 10);
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(x[i], y[i], 1e-15);
    std::vector<double> z(10, 1.0);
    EXPECT_TRUE(SplitWindow(z.data(), 0, 0.4, 10));  // L = 4: two tapered samples at each end
    EXPECT_NEAR(z[0], 0.0, 1e-15);
    // The 4 tapered samples follow a 4-point type-0 window split in halves: 0.5 − 0.5·cos(2π/3) =
    // 0.75, mirrored at the end.
    EXPECT_NEAR(z[1], 0.75, 1e-12);
    for (int i = 2; i < 8; ++i) EXPECT_EQ(z[i], 1.0);
    EXPECT_NEAR(z[8], 0.75, 1e-12);
    EXPECT_NEAR(z[9], 0.0, 1e-15);
    // A NaN or a fraction above 1 is refused.
    EXPECT_FALSE(SplitWindow(z.data(), 0, std::nan(""), 10));
    EXPECT_FALSE(SplitWindow(z.data(), 0, 1.5, 10));
}

TEST(SignalProcessing, ButterworthFirstOrderAndStep) {
    std::vector<double> ones = {1, 1, 1}, out(3);
    // At fc = 0.25, tan(π·fc) = 1, so the first-order low-pass is y[n] = (x[n] + x[n−1])/2 from a
    // zero state: ones give 0.5, 1, 1; the high-pass (x[n] − x[n−1])/2 gives 0.5, 0, 0.
    EXPECT_EQ(ButterworthLowPass(1, 0.25, 3, ones.data(), out.data(), false), 0);
    EXPECT_NEAR(out[0], 0.5, 1e-15);
    EXPECT_NEAR(out[1], 1.0, 1e-15);
    EXPECT_NEAR(out[2], 1.0, 1e-15);
    ButterworthHighPass(1, 0.25, 3, ones.data(), out.data(), false);
    EXPECT_NEAR(out[0], 0.5, 1e-15);
    EXPECT_NEAR(out[1], 0.0, 1e-15);
    EXPECT_NEAR(out[2], 0.0, 1e-15);
    std::vector<double> step(200, 1.0);
    // Input and output may be the same buffer. The second-order step starts at 1/(2 + √2) ≈
    // 0.2929, overshoots to about 1.1213 and settles at 1.
    EXPECT_EQ(ButterworthLowPass(2, 0.25, 200, step.data(), step.data(), false), 1);
    EXPECT_NEAR(step[0], 0.2928932, 1e-7);
    EXPECT_NEAR(step[1], 0.8786797, 1e-7);
    EXPECT_NEAR(step[2], 1.1213203, 1e-7);
    EXPECT_NEAR(step[199], 1.0, 1e-12);
    std::vector<double> same = {3, -1, 4};
    // Order 0 passes the input through unchanged.
    EXPECT_EQ(ButterworthHighPass(0, 0.1, 3, same.data(), out.data(), true), 0);
    EXPECT_EQ(out, same);
    EXPECT_EQ(ButterworthLowPass(3, 0.1, 3, same.data(), out.data(), false), 1);
}

// The bilinear Butterworth response |H|^2 = 1 / (1 + (tan(pi f) / tan(pi fc))^(2N)) for a low-pass
// and 1 / (1 + (tan(pi fc) / tan(pi f))^(2N)) for a high-pass, checked on a steady sinusoid.
TEST(SignalProcessing, ButterworthMatchesClosedFormResponse) {
    const double fc = 0.1;
    for (int order : {1, 2, 3, 4}) {
        for (double f : {0.03, 0.1, 0.2}) {
            for (bool high : {false, true}) {
                const int n = 4000;
                std::vector<double> x(n);
                for (int i = 0; i < n; ++i) x[i] = std::sin(2.0 * Pi * f * i);
                high ? ButterworthHighPass(order, fc, n, x.data(), x.data(), false)
                     : ButterworthLowPass(order, fc, n, x.data(), x.data(), false);
                // Fitted only on the second half, after the start-up transient has decayed.
                const double peak = FittedAmplitude(x, f, n / 2, n);
                // At f = fc, r = 1 and every order expects 1/√2; f = 0.03 gives r ≈ 0.291 and an
                // order-1 low-pass gain ≈ 0.960.
                const double r = std::tan(Pi * f) / std::tan(Pi * fc);
                const double expect = 1.0 / std::sqrt(1.0 + std::pow(high ? 1.0 / r : r, 2.0 * order));
                EXPECT_NEAR(peak, expect, 1e-6) << order << " " << f << " " << high;
            }
        }
    }
}

TEST(SignalProcessing, TwoPassSquaresTheGain) {
    const int n = 6000;
    const double f = 0.1, fc = 0.1;
    std::vector<double> x(n);
    for (int i = 0; i < n; ++i) x[i] = std::sin(2.0 * Pi * f * i);
    // With the flag set the gain is applied twice, so 1/√2 at f = fc becomes 0.5; the fit uses the
    // middle third, away from both ends.
    ButterworthLowPass(2, fc, n, x.data(), x.data(), true);
    EXPECT_NEAR(FittedAmplitude(x, f, n / 3, 2 * n / 3), 0.5, 1e-6);
}

TEST(SignalProcessing, CosineTaper) {
    std::vector<double> five(5, 1.0);
    // A ramp length of 3 is refused for five samples but accepted for six; a null buffer throws a
    // different exception.
    EXPECT_THROW(CosineTaper(five.data(), 5, 3), OrvEOutOfRange);
    EXPECT_THROW(CosineTaper(nullptr, 5, 1), OrvENullPointer);
    std::vector<double> six(6, 1.0);
    EXPECT_TRUE(CosineTaper(six.data(), 6, 3));
    // The ramp is 0.5 − 0.5·cos(πi/(m−1)): m = 3 gives 0, 0.5, 1, mirrored at the end; m = 2 below
    // gives 0, 1.
    const double expect[] = {0, 0.5, 1, 1, 0.5, 0};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(six[i], expect[i], 1e-15);
    std::vector<double> v(6, 1.0);
    EXPECT_FALSE(CosineTaperVector(v, 2));
    EXPECT_EQ(v, (std::vector<double>{0, 1, 1, 1, 1, 0}));
    EXPECT_FALSE(CosineTaperVector(v, 1));
}

TEST(SignalProcessing, TrendRemoval) {
    std::vector<double> x = {1, 3, 5, 7, 9};
    // The input is exactly a line, so removing the fitted trend leaves zeros.
    EXPECT_TRUE(RemoveTrend(x.data(), 5));
    for (double v : x) EXPECT_NEAR(v, 0.0, 1e-12);
    std::vector<double> m = {2, 4, 6};
    EXPECT_TRUE(RemoveMean(m.data(), 3));
    EXPECT_EQ(m, (std::vector<double>{-2, 0, 2}));
    EXPECT_FALSE(RemoveMean(m.data(), 0));
    double one = 5;
    EXPECT_TRUE(RemoveMean(&one, 1));
    EXPECT_EQ(one, 0.0);
    std::vector<double> ax = {0, 1, 3}, ay = {1, 3, 7};
    // ay = 2·ax + 1 exactly, so all of ay is removed while ax stays; a zero count returns true,
    // unlike RemoveMean.
    EXPECT_TRUE(RemoveRegression(ax.data(), ay.data(), 3));
    for (double v : ay) EXPECT_NEAR(v, 0.0, 1e-12);
    EXPECT_EQ(ax, (std::vector<double>{0, 1, 3}));
    EXPECT_TRUE(RemoveRegression(ax.data(), ay.data(), 0));
    EXPECT_THROW(RemoveRegression(nullptr, ay.data(), 3), OrvENullPointer);
    EXPECT_THROW(RemoveTrend(nullptr, 3), OrvENullPointer);
}

TEST(SignalProcessing, IntegralsAndStatistics) {
    std::vector<double> x = {0, 1, 2, 4}, y = {0, 2, 2, 0}, out(4);
    // Cumulative trapezoids: (0+2)/2·1 = 1, then +(2+2)/2·1 = 3, then +(2+0)/2·2 = 5.
    Integrate(x.data(), y.data(), out.data(), 4);
    EXPECT_EQ(out, (std::vector<double>{0, 1, 3, 5}));
    // Trapezoid integral of y²: 2 + 4 + 4; a single sample spans no interval and gives 0.
    EXPECT_DOUBLE_EQ(Energy(x.data(), y.data(), 4), 2.0 + 4.0 + 4.0);
    EXPECT_EQ(Energy(x.data(), y.data(), 1), 0.0);
    std::vector<double> s = {2, 4};
    EXPECT_DOUBLE_EQ(Orvanda::mean(s.data(), 2), 3.0);
    // std divides by n − 1: deviations ±1 from 3 square-sum to 2, over 1, giving √2; one sample
    // gives 0.
    EXPECT_DOUBLE_EQ(Orvanda::std(s.data(), 2), std::sqrt(2.0));
    EXPECT_EQ(Orvanda::std(s.data(), 1), 0.0);
    try {
        Orvanda::mean(s.data(), 0);
        FAIL();
    } catch (OrvEOutOfRange& e) {
        EXPECT_STREQ(e.Message(), "Orvanda:mean(): Size of input vector is zero.");
    }
    try {
        Orvanda::std(nullptr, 2);
        FAIL();
    } catch (OrvENullPointer& e) {
        EXPECT_STREQ(e.Message(), "Orvanda:std(): Input pointer is NULL.");
    }
}
