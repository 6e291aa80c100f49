// One amplitude spectrum of a window of 2^18 samples, three ways, timed in pairs in the same run:
// - the program's own spectrum (transform, frequencies, amplitudes) against FFTW's real-to-complex
//   transform and the amplitudes of the same samples (planned once): at most 2 times;
// - the spectral analysis of the window (both traces prepared, two transforms, attenuation
//   correction, the three stages of source parameters) against the program's own spectrum: at
//   most 4 times.
// `spectral_bench --scene DIR` instead writes DIR/window.qsf (a Brune pulse of 2^18 + 8192 samples
// at 8192 Hz on channel 0) and DIR/settings.xml (the defaults with a 2^18-point transform), on
// which spectral-run is timed as a whole process against fftw-spectrum:
//   spectral-run --settings DIR/settings.xml --wave P --distance 5000 PLUGIN DIR/window.qsf 0 0 31.9998779296875
//   fftw-spectrum DIR/window.qsf 0 0 31.9998779296875
#include "bench/spectral/FftwSpectrum.h"

#include "main/spectral/SpectralProcessing.h"
#include "main/spectral/tests/SpectralTesting.h"

#include "main/core/dsp/SignalProcessing.h"
#include "main/core/messages/HeadlessReporter.h"
#include "main/core/platform/LargeBlocks.h"
#include "main/core/signalfile/TavoSignalFile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

using namespace Tavo;
using namespace Tavo::SpectralTesting;

namespace {

constexpr unsigned Exponent = 18;
constexpr unsigned Points = 1u << Exponent;
constexpr unsigned Rate = 8192;

// Mean seconds of each step, timed in pairs: the program's spectrum then its yardstick, in turn,
// so that both see the same load of a shared machine.
double SpectrumSeconds = 0, FftwSeconds = 0, AnalysisSeconds = 0, AnalysisSpectrumSeconds = 0;

std::vector<double> LongTrace(unsigned ASamples = Points) {
    BrunePulse pulse;
    pulse.SampleRate = Rate;
    pulse.Samples = ASamples;
    pulse.Onset = 3.0;
    return pulse.VelocityTrace();
}

double Seconds(std::chrono::steady_clock::time_point AFrom, std::chrono::steady_clock::time_point ATo) {
    return std::chrono::duration<double>(ATo - AFrom).count();
}

void OwnSpectrum(const std::vector<double>& ATrace) {
    Orvanda::fft_data spectrum;
    Orvanda::AmplitudeSpectrum(ATrace.data(), Points, Points, Rate, spectrum);
    benchmark::DoNotOptimize(spectrum.Amplitude);
}

// Each iteration: the program's amplitude spectrum, then FFTW's of the same samples.
void BM_SpectrumAgainstFftw(benchmark::State& state) {
    const std::vector<double> trace = LongTrace();
    Bench::FftwSpectrum fftw(Points);
    double own = 0, reference = 0;
    long runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        OwnSpectrum(trace);
        const auto middle = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(fftw.Amplitudes(trace.data(), Points, Rate).data());
        const auto end = std::chrono::steady_clock::now();
        own += Seconds(start, middle);
        reference += Seconds(middle, end);
        ++runs;
    }
    SpectrumSeconds = own / double(runs);
    FftwSeconds = reference / double(runs);
}

// Each iteration: the analysis of the window, then one amplitude spectrum of it.
void BM_AnalysisAgainstSpectrum(benchmark::State& state) {
    ScopedHeadlessReporter reporter;
    const std::vector<double> trace = LongTrace();
    const auto prototype = MakeSelection(trace, Rate, wtPrimary, 5000);
    SpectralSettings settings;
    settings.FFTLengthExponent = Exponent;
    double analysis = 0, spectrum = 0;
    long runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Selection selection = *prototype;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        AnalyseSelection(settings, selection);
        benchmark::DoNotOptimize(selection.Final.moment_magnitude);
        const auto middle = std::chrono::steady_clock::now();
        OwnSpectrum(trace);
        const auto end = std::chrono::steady_clock::now();
        analysis += Seconds(start, middle);
        spectrum += Seconds(middle, end);
        ++runs;
    }
    AnalysisSeconds = analysis / double(runs);
    AnalysisSpectrumSeconds = spectrum / double(runs);
}

BENCHMARK(BM_SpectrumAgainstFftw)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_AnalysisAgainstSpectrum)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The recording and the settings on which spectral-run and fftw-spectrum are timed.
int WriteScene(const std::string& AFolder) {
    const std::vector<double> trace = LongTrace(Points + 8192);
    Orvanda::TavoSignalFile file;
    file.GetHeader().Filename = "window.bin";
    file.GetHeader().Channels = 1;
    file.SetStartTime(2020, 1, 2, 3, 4, 5, 0);
    Orvanda::QSFChannelInfo info;
    info.Name = "STA";
    info.Number = 1;
    info.Component = "Z";
    info.Length = std::int32_t(trace.size());
    info.DataType = "double";
    info.Active = 1;
    info.SampleRate = std::int32_t(Rate);
    file.AddChannel(info);
    file.AddDataBlock(trace.data(), trace.size() * sizeof(double));
    SpectralSettings settings;
    settings.FFTLengthExponent = Exponent;
    if (!file.Save(AFolder + "/window.qsf") || !ExportSpectralSettings(AFolder + "/settings.xml", settings)) {
        std::fprintf(stderr, "cannot write the scene into %s\n", AFolder.c_str());
        return 1;
    }
    std::printf("window: 0 to %.17g s (%u samples at %u Hz)\n", double(Points - 1) / Rate, Points, Rate);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--scene") == 0) return WriteScene(argv[2]);
    // As the program and spectral-run do at their start.
    Tavo::KeepFreedBlocksForReuse();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (SpectrumSeconds > 0 && FftwSeconds > 0)
        std::printf("\none amplitude spectrum of %u samples: own %.3f ms, FFTW real-to-complex %.3f ms, ratio %.2f "
                    "(at most 2)\n",
                    Points, SpectrumSeconds * 1e3, FftwSeconds * 1e3, SpectrumSeconds / FftwSeconds);
    if (AnalysisSeconds > 0 && AnalysisSpectrumSeconds > 0)
        std::printf("window of %u samples: analysis %.3f ms, own spectrum %.3f ms, ratio %.2f (at most 4)\n", Points,
                    AnalysisSeconds * 1e3, AnalysisSpectrumSeconds * 1e3, AnalysisSeconds / AnalysisSpectrumSeconds);
    return 0;
}
