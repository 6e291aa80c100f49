#include "main/core/dsp/SignalProcessing.h"

#include "main/core/OrvException.h"
#include "main/core/platform/LargeBlocks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Orvanda {

namespace {
const double Pi = 4.0 * std::atan(1.0);
}

const char* const WindowNames[6] = {"von Hann", "Hamming", "Barthannwin", "Nuttallwin", "Blackman-Harris",
                                    "Blackman"};

namespace {

// Storage of the spectra and of the transforms' working arrays. A spectrum of 2^18 points takes
// 7 MB; memory fresh from the system is cleared page by page on first use, which costs more than
// the transform itself, so released blocks are kept for the next ones (an analysis takes several
// spectra of one length).
class SpectrumBlocks {
public:
    double* Take(std::size_t ASize) {
        {
            std::lock_guard<std::mutex> lock(FGuard);
            for (auto it = FKept.begin(); it != FKept.end(); ++it)
                if (it->second == ASize) {
                    double* block = it->first;
                    FKept.erase(it);
                    return block;
                }
        }
        return Tavo::TakeLargeBlock(ASize);
    }
    void Give(double* ABlock, std::size_t ASize) {
        if (!ABlock) return;
        {
            std::lock_guard<std::mutex> lock(FGuard);
            if (ASize <= MaxKeptSize) {
                FKept.emplace_back(ABlock, ASize);
                if (FKept.size() <= MaxKept) return;
                ABlock = FKept.front().first;
                FKept.erase(FKept.begin());
            }
        }
        Tavo::GiveLargeBlock(ABlock, ASize);
    }

private:
    static constexpr std::size_t MaxKept = 2;                  // a velocity and a displacement spectrum
    static constexpr std::size_t MaxKeptSize = std::size_t(1) << 23;  // doubles: 64 MB
    std::mutex FGuard;
    std::vector<std::pair<double*, std::size_t>> FKept;
};

// Never destroyed, so that a spectrum released during exit still finds it.
SpectrumBlocks& Blocks() {
    static SpectrumBlocks* blocks = new SpectrumBlocks;
    return *blocks;
}

} // namespace

fft_data::~fft_data() { Free(); }

void fft_data::Free() {
    Blocks().Give(FBlock, FBlockSize);
    FBlock = nullptr;
    FBlockSize = 0;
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
    SubtractRegression(AX, AY, ACount);
    if (ACount == 1) AX[0] = 0;
    return true;
}

void SubtractRegression(const double* AX, double* AY, unsigned ACount) {
    if (!AX || !AY) throw OrvENullPointer("NULL Pointer");
    if (ACount == 0) return;
    if (ACount == 1) {
        AY[0] = 0;
        return;
    }
    double a, b;
    FitLine(AX, AY, ACount, a, b);
    for (unsigned i = 0; i < ACount; ++i) AY[i] -= b * AX[i] + a;
}

int BitReverse(int AValue, int ABits) {
    int r = 0;
    for (int i = 0; i < ABits; ++i) {
        r = r * 2 + AValue % 2;
        AValue /= 2;
    }
    return r;
}

namespace {

// Cosine and sine of the twiddle of each butterfly group of a 2^m transform. Group g of every
// stage turns by 2 pi k / N with k = BitReverse(2g, m), whatever the stage, so one table of N / 2
// entries serves all stages; the values are those cos and sin give for that angle. Both halves
// lie in one block, kept as long as transforms of its length are taken.
struct Twiddles {
    explicit Twiddles(int AM)
        : Bits(AM), Groups(std::size_t(1) << AM >> 1), Block(Tavo::TakeLargeBlock(2 * Groups)), Cos(Block),
          Sin(Block + Groups) {}
    ~Twiddles() { Tavo::GiveLargeBlock(Block, 2 * Groups); }
    Twiddles(const Twiddles&) = delete;
    Twiddles& operator=(const Twiddles&) = delete;

    int Bits;
    std::size_t Groups;
    double* Block;
    double* Cos;
    double* Sin;
};

std::shared_ptr<const Twiddles> MakeTwiddles(int AM) {
    auto table = std::make_shared<Twiddles>(AM);
    const int n = 1 << AM, groups = n / 2;
    for (int g = 0; g < groups; ++g) {
        const double theta = 2.0 * Pi * BitReverse(2 * g, AM) / n;
        table->Cos[std::size_t(g)] = std::cos(theta);
        table->Sin[std::size_t(g)] = std::sin(theta);
    }
    return table;
}

// The table of the last length asked for: an analysis takes all its spectra at one length.
std::shared_ptr<const Twiddles> TwiddlesFor(int AM) {
    static std::mutex guard;
    static std::shared_ptr<const Twiddles> last;
    {
        std::lock_guard<std::mutex> lock(guard);
        if (last && last->Bits == AM) return last;
    }
    std::shared_ptr<const Twiddles> table = MakeTwiddles(AM);
    std::lock_guard<std::mutex> lock(guard);
    last = table;
    return table;
}

// Two lanes of doubles: each lane rounds exactly as the scalar operation does.
typedef double Pair __attribute__((vector_size(16)));

inline Pair LoadPair(const double* AFrom) {
    Pair v;
    std::memcpy(&v, AFrom, sizeof v);
    return v;
}

inline void StorePair(double* ATo, Pair AValue) { std::memcpy(ATo, &AValue, sizeof AValue); }

// One butterfly on (u, x) turned by (C, S), on doubles or on pairs of them.
template <class T>
inline void Butterfly(T& AUr, T& AUi, T& AXr, T& AXi, T C, T S) {
    const T tr = AXr * C + AXi * S;
    const T ti = AXi * C - AXr * S;
    AXr = AUr - tr;
    AXi = AUi - ti;
    AUr = AUr + tr;
    AUi = AUi + ti;
}

template <class T>
inline T Load(const double* AFrom) {
    if constexpr (std::is_same_v<T, double>) return *AFrom;
    else return LoadPair(AFrom);
}

inline void Store(double* ATo, double AValue) { *ATo = AValue; }
inline void Store(double* ATo, Pair AValue) { StorePair(ATo, AValue); }

template <class T>
inline T Splat(double AValue) {
    if constexpr (std::is_same_v<T, double>) return AValue;
    else return T{AValue, AValue};
}

// The butterflies of points [AFrom, ATo) of one group's halves AU and AX, by T at a time.
template <class T>
inline void Halves(double* AUr, double* AUi, double* AXr, double* AXi, int AFrom, int ATo, double C, double S) {
    const T c = Splat<T>(C), s = Splat<T>(S);
    constexpr int step = sizeof(T) / sizeof(double);
    for (int j = AFrom; j + step <= ATo; j += step) {
        T ur = Load<T>(AUr + j), ui = Load<T>(AUi + j), xr = Load<T>(AXr + j), xi = Load<T>(AXi + j);
        Butterfly(ur, ui, xr, xi, c, s);
        Store(AUr + j, ur);
        Store(AUi + j, ui);
        Store(AXr + j, xr);
        Store(AXi + j, xi);
    }
}

// One stage over the groups of APart points that make up [AFrom, ATo): each group's halves are
// paired point by point and turned by the group's twiddle.
void Stage(double* ARe, double* AIm, int AFrom, int ATo, int APart, const Twiddles& ATable, double ASign) {
    const int half = APart / 2, paired = half & ~1;
    std::size_t g = std::size_t(AFrom / APart);
    for (int base = AFrom; base < ATo; base += APart, ++g) {
        const double C = ATable.Cos[g], S = ASign * ATable.Sin[g];
        double* re = ARe + base;
        double* im = AIm + base;
        Halves<Pair>(re, im, re + half, im + half, 0, paired, C, S);
        Halves<double>(re, im, re + half, im + half, paired, half, C, S);
    }
}

// The four quarters' points [AFrom, ATo) of one group in the two stages of TwoStages.
template <class T>
inline void Quarters(double* const (&ARe)[4], double* const (&AIm)[4], int AFrom, int ATo, const double (&ACos)[3],
                     const double (&ASin)[3]) {
    const T c = Splat<T>(ACos[0]), s = Splat<T>(ASin[0]);
    const T c0 = Splat<T>(ACos[1]), s0 = Splat<T>(ASin[1]);
    const T c1 = Splat<T>(ACos[2]), s1 = Splat<T>(ASin[2]);
    constexpr int step = sizeof(T) / sizeof(double);
    for (int j = AFrom; j + step <= ATo; j += step) {
        T r0 = Load<T>(ARe[0] + j), r1 = Load<T>(ARe[1] + j), r2 = Load<T>(ARe[2] + j), r3 = Load<T>(ARe[3] + j);
        T i0 = Load<T>(AIm[0] + j), i1 = Load<T>(AIm[1] + j), i2 = Load<T>(AIm[2] + j), i3 = Load<T>(AIm[3] + j);
        Butterfly(r0, i0, r2, i2, c, s);
        Butterfly(r1, i1, r3, i3, c, s);
        Butterfly(r0, i0, r1, i1, c0, s0);
        Butterfly(r2, i2, r3, i3, c1, s1);
        Store(ARe[0] + j, r0);
        Store(ARe[1] + j, r1);
        Store(ARe[2] + j, r2);
        Store(ARe[3] + j, r3);
        Store(AIm[0] + j, i0);
        Store(AIm[1] + j, i1);
        Store(AIm[2] + j, i2);
        Store(AIm[3] + j, i3);
    }
}

// Two stages in one pass over the groups of APart points: the group's stage on its quarters 0-2
// and 1-3, then the next stage on quarters 0-1 (twiddle of group 2g) and 2-3 (group 2g + 1).
// Every butterfly takes the same values as in two separate passes.
void TwoStages(double* ARe, double* AIm, int AFrom, int ATo, int APart, const Twiddles& ATable, double ASign) {
    const int quarter = APart / 4, paired = quarter & ~1;
    std::size_t g = std::size_t(AFrom / APart);
    for (int base = AFrom; base < ATo; base += APart, ++g) {
        const double cosines[3] = {ATable.Cos[g], ATable.Cos[2 * g], ATable.Cos[2 * g + 1]};
        const double sines[3] = {ASign * ATable.Sin[g], ASign * ATable.Sin[2 * g], ASign * ATable.Sin[2 * g + 1]};
        double* const re[4] = {ARe + base, ARe + base + quarter, ARe + base + 2 * quarter, ARe + base + 3 * quarter};
        double* const im[4] = {AIm + base, AIm + base + quarter, AIm + base + 2 * quarter, AIm + base + 3 * quarter};
        Quarters<Pair>(re, im, 0, paired, cosines, sines);
        Quarters<double>(re, im, paired, quarter, cosines, sines);
    }
}

// The stages from groups of APart points down to groups of two over [AFrom, ATo), two per pass.
void StagesDownTo2(double* ARe, double* AIm, int AFrom, int ATo, int APart, const Twiddles& ATable, double ASign) {
    for (; APart >= 4; APart /= 4) TwoStages(ARe, AIm, AFrom, ATo, APart, ATable, ASign);
    if (APart == 2) Stage(ARe, AIm, AFrom, ATo, 2, ATable, ASign);
}

// Blocks of at most this many points go through all their remaining stages at once, while they sit
// in the cache; every butterfly still sees the same inputs, so the result is the same.
constexpr int CacheBlock = 1 << 12;

// Puts each point at its bit-reversed index. An index is split into its top, middle and bottom
// TileBits bits; the points sharing a middle part form a tile of short rows, all of which go to
// the tile of the reversed middle. Each pair of tiles is copied out row by row and written back
// exchanged, so the rows, a power of two apart, are each read and written once rather than
// leapt between point by point.
constexpr int TileBits = 5;

void BitReversePermute(double* AData, int AN, int AM) {
    if (AM < 2 * TileBits + 1) {
        for (int i = 0; i < AN; ++i) {
            const int r = BitReverse(i, AM);
            if (i < r) std::swap(AData[i], AData[r]);
        }
        return;
    }
    constexpr int side = 1 << TileBits;
    int reversed[side];
    for (int k = 0; k < side; ++k) reversed[k] = BitReverse(k, TileBits);
    const int middleBits = AM - 2 * TileBits, topShift = AM - TileBits;
    double tiles[2][side][side];
    for (int middle = 0; middle < (1 << middleBits); ++middle) {
        const int mirror = BitReverse(middle, middleBits);
        if (mirror < middle) continue;  // that pair of tiles was exchanged from the other side
        const int parts[2] = {middle, mirror};
        const int count = mirror == middle ? 1 : 2;
        for (int t = 0; t < count; ++t)
            for (int top = 0; top < side; ++top)
                std::memcpy(tiles[t][top], AData + ((top << topShift) | (parts[t] << TileBits)), sizeof tiles[t][top]);
        // Point (top, part, bottom) takes the point (reversed bottom, other part, reversed top).
        for (int t = 0; t < count; ++t) {
            const double(*from)[side] = tiles[count - 1 - t];
            for (int top = 0; top < side; ++top) {
                double* row = AData + ((top << topShift) | (parts[t] << TileBits));
                for (int bottom = 0; bottom < side; ++bottom) row[bottom] = from[reversed[bottom]][reversed[top]];
            }
        }
    }
}

// Entries 0 .. ACount - 1 of the frequency axis of a transform of AN points: fs * i / N.
void Frequencies(double* AOut, unsigned ACount, int AN, double AFs) {
    // Two at a time: the divisions are the cost, and each lane rounds as the scalar form.
    const Pair fs = {AFs, AFs}, n = {double(AN), double(AN)};
    unsigned i = 0;
    for (; i + 2 <= ACount; i += 2) StorePair(AOut + i, fs * Pair{double(i), double(i + 1)} / n);
    for (; i < ACount; ++i) AOut[i] = AFs * double(i) / AN;
}

// |X_k| / fs for k = 0 .. ACount - 1.
void Amplitudes(const double* ARe, const double* AIm, unsigned ACount, double AFs, double* AOut) {
    unsigned k = 0;
#if defined(__SSE2__)
    // Two at a time; the square root and the division round each lane as the scalar forms do.
    const Pair fs = {AFs, AFs};
    for (; k + 2 <= ACount; k += 2) {
        const Pair re = LoadPair(ARe + k), im = LoadPair(AIm + k);
        StorePair(AOut + k, Pair(_mm_sqrt_pd(__m128d(re * re + im * im))) / fs);
    }
#endif
    for (; k < ACount; ++k) AOut[k] = std::sqrt(ARe[k] * ARe[k] + AIm[k] * AIm[k]) / AFs;
}

// The m of a transform of ALength = 2^m points.
int Log2Length(unsigned ALength) {
    int m = 0;
    while (m < 31 && (1u << m) < ALength) ++m;
    return m;
}

// The forward transform of ACount samples zero-padded to ALength points, into ARe and AIm.
void TransformSamples(const double* AData, unsigned ACount, unsigned ALength, double* ARe, double* AIm,
                      double* AFrequency, double AFs) {
    std::copy(AData, AData + ACount, ARe);
    std::fill(ARe + ACount, ARe + ALength, 0.0);
    std::fill(AIm, AIm + ALength, 0.0);
    FFTRadix2(ARe, AIm, int(ALength), Log2Length(ALength), true, AFrequency, AFs);
}

} // namespace

void FFTRadix2(double* ARe, double* AIm, int AN, int AM, bool AInverse, double* AFrequency, double AFs) {
    if (AN != 0 && (AM < 0 || AM > 30 || AN != (1 << AM)))
        throw OrvEOutOfRange("FFT length must be a power of two.");
    const double s = AInverse ? -1.0 : 1.0;
    if (AM != 0) {
        const std::shared_ptr<const Twiddles> table = TwiddlesFor(AM);
        int size = AN;
        for (; size > CacheBlock; size /= 4) {
            if (size / 2 <= CacheBlock) {
                Stage(ARe, AIm, 0, AN, size, *table, s);
                size /= 2;
                break;
            }
            TwoStages(ARe, AIm, 0, AN, size, *table, s);
        }
        for (int block = 0; block < AN; block += size) StagesDownTo2(ARe, AIm, block, block + size, size, *table, s);
    }
    BitReversePermute(ARe, AN, AM);
    BitReversePermute(AIm, AN, AM);
    if (AFrequency) Frequencies(AFrequency, unsigned(AN), AN, AFs);
}

void AmplitudeSpectrum(const double* AData, unsigned ACount, unsigned ALength, double AFs, fft_data& AOut) {
    if (ALength < ACount) throw OrvEOutOfRange("FFT length is smaller than input signal length.");
    // One block for the four arrays. Every entry is written below, so only the padding after the
    // samples and the imaginary parts are cleared.
    AOut.Free();
    const std::size_t n = ALength, half = ALength / 2 > 0 ? ALength / 2 : 1;
    AOut.FBlockSize = 3 * n + half;
    AOut.FBlock = Blocks().Take(AOut.FBlockSize);
    AOut.Real = AOut.FBlock;
    AOut.Imag = AOut.Real + n;
    AOut.Frequency = AOut.Imag + n;
    AOut.Amplitude = AOut.Frequency + n;
    AOut.Amplitude[0] = 0;
    AOut.SamplingFrequency = AFs;
    AOut.Count = ALength / 2;
    TransformSamples(AData, ACount, ALength, AOut.Real, AOut.Imag, AOut.Frequency, AFs);
    Amplitudes(AOut.Real, AOut.Imag, AOut.Count, AFs, AOut.Amplitude);
    AOut.Valid = true;
}

unsigned NextPow2Length(unsigned ACount) {
    if (ACount < 2) return 1;
    const int m = int(std::ceil(std::log(double(ACount)) / std::log(2.0)));
    if (m > 31) throw OrvEOutOfRange("FFT length is smaller than input signal length.");
    return 1u << m;
}

void FFTNextPow2(const double* AData, unsigned ACount, unsigned AFs, fft_data& AOut) {
    AmplitudeSpectrum(AData, ACount, NextPow2Length(ACount), double(AFs), AOut);
}

void AmplitudeBins(const double* AData, unsigned ACount, unsigned ALength, double AFs, double* AFrequency,
                   double* AAmplitude) {
    if (ALength < ACount) throw OrvEOutOfRange("FFT length is smaller than input signal length.");
    // The real and imaginary parts, taken from and given back to the kept blocks.
    struct Workspace {
        std::size_t Size;
        double* Block;
        ~Workspace() { Blocks().Give(Block, Size); }
    } work{2 * std::size_t(ALength), nullptr};
    work.Block = Blocks().Take(work.Size);
    double* re = work.Block;
    double* im = re + ALength;
    TransformSamples(AData, ACount, ALength, re, im, nullptr, AFs);
    Frequencies(AFrequency, ALength / 2, int(ALength), AFs);
    Amplitudes(re, im, ALength / 2, AFs, AAmplitude);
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
    // The rising half of a window of L points weighs the first L / 2 samples and its falling half
    // the last L / 2; the samples between keep their values (a weight of one). The weights are
    // those ApplyWindow gives a window of ones, taken where they are used.
    if (L < 2 || AType > WindowBlackman) return true;
    for (unsigned i = 0; i < L / 2; ++i) {
        AData[i] *= WindowWeight(AType, double(i) / (L - 1));
        AData[ACount - 1 - i] *= WindowWeight(AType, double(L - 1 - i) / (L - 1));
    }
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
