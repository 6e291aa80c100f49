#pragma once
// The reference amplitude spectrum: FFTW's real-to-complex transform of N samples (zero-padded),
// then |X_k| / fs for k < N / 2, the values the program's own spectrum gives.
#include <fftw3.h>

#include <vector>

namespace Tavo::Bench {

class FftwSpectrum {
public:
    // Plans once (FFTW_ESTIMATE, as a one-off program would) for transforms of ALength points.
    explicit FftwSpectrum(unsigned ALength);
    ~FftwSpectrum();
    FftwSpectrum(const FftwSpectrum&) = delete;
    FftwSpectrum& operator=(const FftwSpectrum&) = delete;

    // The amplitudes of the first ACount samples (at most the length), sampled at AFs.
    const std::vector<double>& Amplitudes(const double* ASamples, unsigned ACount, double AFs);

private:
    unsigned FLength;
    double* FIn;
    fftw_complex* FOut;
    fftw_plan FPlan;
    std::vector<double> FAmplitude;
};

} // namespace Tavo::Bench
