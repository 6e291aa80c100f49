// The spectral analysis of one window of 2^18 samples (both traces prepared, two transforms,
// attenuation correction, the three stages of source parameters) against one amplitude spectrum of
// 2^18 points, in the same run. The analysis should take at most six spectra's time.
#include "main/spectral/SpectralProcessing.h"
#include "main/spectral/tests/SpectralTesting.h"

#include "main/core/dsp/SignalProcessing.h"
#include "main/core/messages/HeadlessReporter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

using namespace Tavo;
using namespace Tavo::SpectralTesting;

namespace {

constexpr unsigned Points = 1u << 18;

double SpectrumSeconds = 0, AnalysisSeconds = 0;

std::vector<double> LongTrace() {
    BrunePulse pulse;
    pulse.SampleRate = 8192;
    pulse.Samples = Points;
    pulse.Onset = 3.0;
    return pulse.VelocityTrace();
}

void BM_AmplitudeSpectrum(benchmark::State& state) {
    const std::vector<double> trace = LongTrace();
    double total = 0;
    long runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Orvanda::fft_data spectrum;
        Orvanda::AmplitudeSpectrum(trace.data(), Points, Points, 8192, spectrum);
        benchmark::DoNotOptimize(spectrum.Amplitude);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    SpectrumSeconds = total / double(runs);
}

void BM_AnalyseWindow(benchmark::State& state) {
    ScopedHeadlessReporter reporter;
    const auto prototype = MakeSelection(LongTrace(), 8192, wtPrimary, 5000);
    SpectralSettings settings;
    settings.FFTLengthExponent = 18;
    double total = 0;
    long runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Selection selection = *prototype;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        AnalyseSelection(settings, selection);
        benchmark::DoNotOptimize(selection.Final.moment_magnitude);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    AnalysisSeconds = total / double(runs);
}

BENCHMARK(BM_AmplitudeSpectrum)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_AnalyseWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (SpectrumSeconds > 0 && AnalysisSeconds > 0)
        std::printf("\nwindow of %u samples: spectrum %.3f ms, analysis %.3f ms, ratio %.2f (at most 6)\n", Points,
                    SpectrumSeconds * 1e3, AnalysisSeconds * 1e3, AnalysisSeconds / SpectrumSeconds);
    return 0;
}
