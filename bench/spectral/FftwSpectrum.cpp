/*
 * Wraps one FFTW real-to-complex plan over buffers sized once at construction. Each Amplitudes
 * call fills the input, runs the plan and rewrites the same amplitude vector, which it returns by
 * reference.
 */
#include "bench/spectral/FftwSpectrum.h"

#include <algorithm>
#include <cmath>

namespace Tavo::Bench {

FftwSpectrum::FftwSpectrum(unsigned ALength)
    : FLength(ALength), FIn(fftw_alloc_real(ALength)), FOut(fftw_alloc_complex(ALength / 2 + 1)),
      FPlan(fftw_plan_dft_r2c_1d(int(ALength), FIn, FOut, FFTW_ESTIMATE)), FAmplitude(ALength / 2) {}

FftwSpectrum::~FftwSpectrum() {
    fftw_destroy_plan(FPlan);
    fftw_free(FOut);
    fftw_free(FIn);
}

const std::vector<double>& FftwSpectrum::Amplitudes(const double* ASamples, unsigned ACount, double AFs) {
    const unsigned n = std::min(ACount, FLength);
    std::copy(ASamples, ASamples + n, FIn);
    // Zero-padding overwrites whatever an earlier, longer call left behind; with FLength 8 and
    // ACount 5, points 5 to 7 become 0.
    std::fill(FIn + n, FIn + FLength, 0.0);
    fftw_execute(FPlan);
    for (unsigned k = 0; k < FLength / 2; ++k) FAmplitude[k] = std::sqrt(FOut[k][0] * FOut[k][0] + FOut[k][1] * FOut[k][1]) / AFs;
    return FAmplitude;
}

} // namespace Tavo::Bench
