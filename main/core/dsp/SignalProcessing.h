#pragma once
// Signal-processing routines on plain arrays of samples: trend removal, Butterworth filters,
// tapers and windows, a radix-2 FFT with an amplitude spectrum, integrals and statistics.
// Every routine works in place on the caller's arrays unless an output is named; none keeps state.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Orvanda {

// Result of an amplitude spectrum of transform length N.
class fft_data {
public:
    fft_data() = default;
    ~fft_data();
    fft_data(const fft_data&) = delete;
    fft_data& operator=(const fft_data&) = delete;

    // Releases the four arrays (their storage may serve the next spectrum); Valid keeps its value.
    void Free();

    double* Frequency = nullptr;  // N entries: fs * i / N
    double* Amplitude = nullptr;  // N / 2 entries
    double* Real = nullptr;       // N entries
    double* Imag = nullptr;       // N entries
    std::uint32_t Count = 0;      // N / 2
    double SamplingFrequency = 0;
    bool Valid = false;

private:
    friend void AmplitudeSpectrum(const double*, unsigned, unsigned, double, fft_data&);
    // The one block that holds the four arrays.
    double* FBlock = nullptr;
    std::size_t FBlockSize = 0;
};

// Window types of ApplyWindow and SplitWindow.
enum : std::uint8_t {
    WindowVonHann = 0,
    WindowHamming = 1,
    WindowBarthann = 2,
    WindowNuttall = 3,
    WindowBlackmanHarris = 4,
    WindowBlackman = 5,
};
// The names the spectral module lists, indexed by window type.
extern const char* const WindowNames[6];

bool RemoveMean(double* AData, unsigned ACount);
bool RemoveTrend(double* AData, unsigned ACount);
bool RemoveRegression(double* AX, double* AY, unsigned ACount);
// RemoveRegression that leaves the abscissae alone: y alone is changed, also for one sample.
void SubtractRegression(const double* AX, double* AY, unsigned ACount);

void AmplitudeSpectrum(const double* AData, unsigned ACount, unsigned ALength, double AFs, fft_data& AOut);
void FFTNextPow2(const double* AData, unsigned ACount, unsigned AFs, fft_data& AOut);
// The transform length FFTNextPow2 takes for ACount samples: 2 to the power ceil(ln n / ln 2).
unsigned NextPow2Length(unsigned ACount);
// The bins AmplitudeSpectrum keeps, straight into the caller's arrays of ALength / 2 entries each:
// frequencies fs * i / N and amplitudes |X_i| / fs, the same values to the bit. The working arrays
// of the transform are kept for the next call of the same length. Throws OrvEOutOfRange "FFT
// length is smaller than input signal length." before anything is written.
void AmplitudeBins(const double* AData, unsigned ACount, unsigned ALength, double AFs, double* AFrequency,
                   double* AAmplitude);
// In-place complex transform of N = 2^m points; with AInverse set the kernel is e^(+j2pi nk/N).
void FFTRadix2(double* ARe, double* AIm, int AN, int AM, bool AInverse, double* AFrequency, double AFs);
int BitReverse(int AValue, int ABits);

// Recursive Butterworth filters; AFc is the cut-off as a fraction of the sampling frequency.
// Return the number of second-order sections (order / 2).
int ButterworthHighPass(int AOrder, double AFc, int ACount, const double* AIn, double* AOut, bool ATwoPass);
int ButterworthLowPass(int AOrder, double AFc, int ACount, const double* AIn, double* AOut, bool ATwoPass);

bool CosineTaper(double* AData, unsigned ACount, int ATaperLength);
bool CosineTaperVector(std::vector<double>& AData, int ATaperLength);
bool ApplyWindow(double* AData, std::uint8_t AType, unsigned ACount);
bool SplitWindow(double* AData, std::uint8_t AType, double AFraction, unsigned ACount);

void Integrate(const double* AX, const double* AY, double* AOut, unsigned ACount);
double Energy(const double* AX, const double* AY, unsigned ACount);
double mean(const double* AData, unsigned ACount);
double std(const double* AData, unsigned ACount);

} // namespace Orvanda
