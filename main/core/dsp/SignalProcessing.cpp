#include "main/core/dsp/SignalProcessing.h"

#include "main/core/OrvException.h"

#include <cmath>

namespace Orvanda {

namespace {
const double Pi = 4.0 * std::atan(1.0);
}

const char* const WindowNames[6] = {"von Hann", "Hamming", "Barthannwin", "Nuttallwin", "Blackman-Harris",
                                    "Blackman"};

fft_data::~fft_data() { Free(); }

void fft_data::Free() {
    delete[] Frequency;
    delete[] Amplitude;
    delete[] Real;
    delete[] Imag;
    Frequency = Amplitude = Real = Imag = nullptr;
    Count = 0;
}

bool RemoveMean(double* AData, unsigned ACount) {
    if (!AData) throw OrvENullPointer("NULL Pointer");
    if (ACount == 0) return false;
    if (ACount == 1) {
        AData[0] = 0;
        return true;
    }
    double sum = 0;
    for (unsigned i = 0; i < ACount; ++i) sum += AData[i];
    const double m = sum / ACount;
    for (unsigned i = 0; i < ACount; ++i) AData[i] -= m;
    return true;
}

namespace {
// Intercept and slope of the least-squares line through (x_i, y_i).
void FitLine(const double* AX, const double* AY, unsigned ACount, double& AIntercept, double& ASlope) {
    double sx = 0, sy = 0, sxy = 0, sxx = 0;
    for (unsigned i = 0; i < ACount; ++i) {
        const double x = AX ? AX[i] : double(i);
        sx += x;
        sy += AY[i];
        sxy += x * AY[i];
        sxx += x * x;
    }
    const double n = ACount;
    const double d = n * sxx - sx * sx;
    AIntercept = (sy * sxx - sx * sxy) / d;
    ASlope = (n * sxy - sy * sx) / d;
}
} // namespace

bool RemoveTrend(double* AData, unsigned ACount) {
    if (!AData) throw OrvENullPointer("NULL Pointer");
    if (ACount == 0) return false;
    if (ACount == 1) {
        AData[0] = 0;
        return true;
    }
    double a, b;
    FitLine(nullptr, AData, ACount, a, b);
    for (unsigned i = 0; i < ACount; ++i) AData[i] -= b * i + a;
    return true;
}

bool RemoveRegression(double* AX, double* AY, unsigned ACount) {
    if (!AX || !AY) throw OrvENullPointer("NULL Pointer");
    if (ACount == 0) return true;
    if (ACount == 1) {
        AX[0] = 0;
        AY[0] = 0;
        return true;
    }
    double a, b;
    FitLine(AX, AY, ACount, a, b);
    for (unsigned i = 0; i < ACount; ++i) AY[i] -= b * AX[i] + a;
    return true;
}

int BitReverse(int AValue, int ABits) {
    int r = 0;
    for (int i = 0; i < ABits; ++i) {
        r = r * 2 + AValue % 2;
        AValue /= 2;
    }
    return r;
}

void FFTRadix2(double* ARe, double* AIm, int AN, int AM, bool AInverse, double* AFrequency, double AFs) {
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

void AmplitudeSpectrum(const double* AData, unsigned ACount, unsigned ALength, double AFs, fft_data& AOut) {
    const int m = int(std::ceil(std::log(double(ALength)) / std::log(2.0)));
    if (ALength < ACount) throw OrvEOutOfRange("FFT length is smaller than input signal length.");
    AOut.Real = new double[ALength]();
    AOut.Imag = new double[ALength]();
    AOut.Frequency = new double[ALength]();
    AOut.Amplitude = new double[ALength / 2 > 0 ? ALength / 2 : 1]();
    AOut.SamplingFrequency = AFs;
    AOut.Count = ALength / 2;
    for (unsigned i = 0; i < ACount; ++i) AOut.Real[i] = AData[i];
    FFTRadix2(AOut.Real, AOut.Imag, int(ALength), m, true, AOut.Frequency, AFs);
    for (unsigned k = 0; k < ALength / 2; ++k)
        AOut.Amplitude[k] = std::sqrt(AOut.Real[k] * AOut.Real[k] + AOut.Imag[k] * AOut.Imag[k]) / AFs;
    AOut.Valid = true;
}

void FFTNextPow2(const double* AData, unsigned ACount, unsigned AFs, fft_data& AOut) {
    const int m = int(std::ceil(std::log(double(ACount)) / std::log(2.0)));
    AmplitudeSpectrum(AData, ACount, 1u << m, double(AFs), AOut);
}

namespace {

// The filters share one shape: an optional first-order section from the input into the output,
// then order / 2 second-order sections in place on the output.
int Butterworth(bool AHighPass, int AOrder, double AFc, int ACount, const double* AIn, double* AOut, bool ATwoPass) {
    const double c = 2.0 * std::tan(Pi * std::fabs(AFc));
    if (AOrder % 2 != 0) {
        const double e = c + 2.0;
        const double f = (c - 2.0) / e;
        double xp = 0, yp = 0;
        auto step = [&](int i) {
            const double x = AIn[i];
            const double y = AHighPass ? (2.0 / e) * (x - xp) - f * yp : (c / e) * (x + xp) - f * yp;
            xp = x;
            yp = y;
            AOut[i] = y;
        };
        if (ATwoPass)
            for (int i = ACount - 1; i >= 0; --i) step(i);
        for (int i = 0; i < ACount; ++i) step(i);
    } else if (AOut != AIn) {
        for (int i = 0; i < ACount; ++i) AOut[i] = AIn[i];
    }
    const int sections = AOrder / 2;
    for (int s = 0; s < sections; ++s) {
        const double theta = Pi * (2.0 * s + 1.0) / (2.0 * AOrder);
        const double q = std::sin(theta);
        const double D = c * c + 4.0 * c * q + 4.0;
        const double a1 = (2.0 * c * c - 8.0) / D;
        const double a2 = (c * c - 4.0 * c * q + 4.0) / D;
        const double g = AHighPass ? 4.0 / D : c * c / D;
        const double k1 = AHighPass ? -2.0 : 2.0;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        auto step = [&](int j) {
            const double x = AOut[j];
            const double y = g * (x + k1 * x1 + x2) - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            AOut[j] = y;
        };
        if (ATwoPass)
            for (int j = ACount - 1; j >= 0; --j) step(j);
        for (int j = 0; j < ACount; ++j) step(j);
    }
    return sections;
}

} // namespace

int ButterworthHighPass(int AOrder, double AFc, int ACount, const double* AIn, double* AOut, bool ATwoPass) {
    return Butterworth(true, AOrder, AFc, ACount, AIn, AOut, ATwoPass);
}

int ButterworthLowPass(int AOrder, double AFc, int ACount, const double* AIn, double* AOut, bool ATwoPass) {
    return Butterworth(false, AOrder, AFc, ACount, AIn, AOut, ATwoPass);
}

bool CosineTaper(double* AData, unsigned ACount, int ATaperLength) {
    if (!AData) throw OrvENullPointer("Pointer to input sequence is NULL.");
    if (ACount < 2u * unsigned(ATaperLength))
        throw OrvEOutOfRange("Input sequence length must be doubled taper length or greater.");
    const int m = ATaperLength;
    if (m < 2) return false;
    AData[0] = 0;
    AData[ACount - 1] = 0;
    if (m == 2) return false;
    for (int k = 1; k <= m - 2; ++k) {
        const double w = std::cos(Pi * k / (m - 1));
        AData[k] *= (1.0 - w) / 2.0;
        AData[ACount - m + k] *= (1.0 + w) / 2.0;
    }
    return true;
}

bool CosineTaperVector(std::vector<double>& AData, int ATaperLength) {
    return CosineTaper(AData.data(), unsigned(AData.size()), ATaperLength);
}

namespace {
double WindowWeight(std::uint8_t AType, double t) {
    const double c1 = std::cos(2.0 * Pi * t), c2 = std::cos(4.0 * Pi * t), c3 = std::cos(6.0 * Pi * t);
    switch (AType) {
    case WindowVonHann: return 0.5 * (1.0 - c1);
    case WindowHamming: return 0.54 - 0.46 * c1;
    case WindowBarthann: return 0.62 - 0.48 * std::fabs(t - 0.5) + 0.38 * std::cos(2.0 * Pi * (t - 0.5));
    case WindowNuttall: return 0.3635819 - 0.4891775 * c1 + 0.1365995 * c2 - 0.0106411 * c3;
    case WindowBlackmanHarris: return 0.35875 - 0.48829 * c1 + 0.14128 * c2 - 0.01168 * c3;
    default: return 0.42 - 0.5 * c1 + 0.08 * c2;
    }
}
} // namespace

bool ApplyWindow(double* AData, std::uint8_t AType, unsigned ACount) {
    if (!AData || ACount == 0) return false;
    if (ACount == 1) return true;
    if (AType > WindowBlackman) return false;
    for (unsigned i = 0; i < ACount; ++i) AData[i] *= WindowWeight(AType, double(i) / (ACount - 1));
    return true;
}

bool SplitWindow(double* AData, std::uint8_t AType, double AFraction, unsigned ACount) {
    if (!(AFraction >= 0.0 && AFraction <= 1.0) || !AData || ACount == 0) return false;
    if (ACount == 1) return true;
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
    return true;
}

void Integrate(const double* AX, const double* AY, double* AOut, unsigned ACount) {
    if (!AX || !AY) throw OrvENullPointer("NULL Pointer");
    if (!AOut || ACount == 0) return;
    AOut[0] = 0;
    for (unsigned i = 1; i < ACount; ++i) {
        AOut[i] = (AY[i] + AY[i - 1]) / 2.0 * (AX[i] - AX[i - 1]);
        AOut[i] += AOut[i - 1];
    }
}

double Energy(const double* AX, const double* AY, unsigned ACount) {
    if (!AX || !AY) throw OrvENullPointer("NULL Pointer");
    if (ACount < 2) return 0;
    double e = 0;
    for (unsigned i = 0; i + 1 < ACount; ++i)
        e += (AY[i + 1] * AY[i + 1] + AY[i] * AY[i]) / 2.0 * (AX[i + 1] - AX[i]);
    return e;
}

double mean(const double* AData, unsigned ACount) {
    if (!AData) throw OrvENullPointer("Orvanda:mean(): Input pointer is NULL.");
    if (ACount == 0) throw OrvEOutOfRange("Orvanda:mean(): Size of input vector is zero.");
    double sum = 0;
    for (unsigned i = 0; i < ACount; ++i) sum += AData[i];
    return sum / ACount;
}

double std(const double* AData, unsigned ACount) {
    if (!AData) throw OrvENullPointer("Orvanda:std(): Input pointer is NULL.");
    if (ACount == 0) throw OrvEOutOfRange("Orvanda:std(): Size of input vector is zero.");
    if (ACount == 1) return 0;
    const double m = mean(AData, ACount);
    double sum = 0;
    for (unsigned i = 0; i < ACount; ++i) sum += (AData[i] - m) * (AData[i] - m);
    return ::std::sqrt(sum / (ACount - 1));
}

} // namespace Orvanda
