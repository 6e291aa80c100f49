// Speed of the seismogram window's panes, on recordings read through the signal-file reader:
// - a slow-forward step (the Right key: shift the window, redraw and paint both panes) on a 10 s
//   window, on a channel of 2 million samples against one of 20 thousand: the step draws only the
//   visible samples, so the long channel should cost at most 1.5 times the short one;
// - a redraw of a whole 2-million-sample channel (both panes refilled and painted) against painting
//   the same points from ready arrays in two bare plot controls of the panes' size, timed in turn:
//   from two plain arrays of samples (what the panes paint) and from a fast line's points; at most
//   2 times each.
// Each benchmark keeps its mean time per step; the ratios are printed at the end.
// TAVO_BENCH_SAMPLES sets another length of the long channel.
#include "main/seismogram/window/TfmMBI.h"

#include "graph/OrvLineSeries.h"
#include "main/core/platform/TempFolder.h"
#include "main/core/signalfile/TavoSignalFile.h"
#include "plugins/readers/common/ReaderModule.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Orvanda;
using namespace Tavo;

namespace {

constexpr unsigned Rate = 1000;          // Hz
constexpr unsigned ShortSamples = 20'000; // 20 s
constexpr double WindowSeconds = 10.0;

unsigned LongSamples() {
    const char* text = std::getenv("TAVO_BENCH_SAMPLES");
    const long long n = text ? std::atoll(text) : 0;
    return n > 0 ? unsigned(n) : 2'000'000u;
}

std::string Folder() {
    static const std::string folder = PrivateTempFolder();
    return folder;
}

const std::shared_ptr<const ReaderModule>& Reader() {
    static const std::shared_ptr<const ReaderModule> reader =
        std::make_shared<ReaderModule>(std::string(TAVO_BIN_DIR) + "/plugins/qsf2sig2.so");
    return reader;
}

// A signal file of one vertical channel: low noise-like ripple and a few wave trains.
std::string WriteRecording(unsigned ASamples) {
    const std::string path = Folder() + "/bench" + std::to_string(ASamples) + ".qsf";
    TavoSignalFile file;
    file.GetHeader().Filename = "bench";
    file.GetHeader().Channels = 1;
    file.SetStartTime(2020, 8, 1, 12, 0, 0, 0);
    QSFChannelInfo info;
    info.Name = "STA";
    info.Number = 1;
    info.Component = "Z";
    info.Length = std::int32_t(ASamples);
    info.DataType = "int16";
    info.Active = 1;
    info.SampleRate = std::int32_t(Rate);
    file.AddChannel(info);
    std::vector<std::int16_t> samples(ASamples);
    for (unsigned i = 0; i < ASamples; ++i)
        samples[i] = std::int16_t(200 * std::sin(i * 0.05) + 3000 * std::sin(i * 0.0031) * std::sin(i * 0.00017));
    file.AddDataBlock(samples.data(), samples.size() * sizeof(std::int16_t));
    if (!file.Save(path)) throw OrvEIOError(("cannot write " + path).c_str());
    return path;
}

// A seismogram window over a recording of the given length, properties applied as on opening.
std::unique_ptr<TfmMBI> OpenWindow(unsigned ASamples) {
    const std::string path = WriteRecording(ASamples);
    LogList log;
    std::unique_ptr<signalprocessing> container = Reader()->Open(path, NewSampleFileName(), &log, "");
    auto definition = std::make_unique<IniFile>();
    definition->SetFileName(path + ".qci");
    auto window = std::make_unique<TfmMBI>(nullptr, 1, std::move(definition),
                                           SignalHandle(container.release(), ContainerDeleter{Reader()}));
    window->resize(1400, 900);
    window->show();
    QApplication::processEvents();
    if (!window->EditProperties(false)) throw OrvEWrongOperation("the properties were not applied");
    return window;
}

void Paint(TfmMBI& AWindow) {
    for (TOrvGraph* pane : AWindow.Panes) benchmark::DoNotOptimize(pane->Picture().constBits());
}

std::map<std::string, double> MeanSeconds;

template <class TStep>
void Measure(benchmark::State& AState, const std::string& AName, TStep AStep) {
    double total = 0;
    long steps = 0;
    for (auto _ : AState) {
        const auto start = std::chrono::steady_clock::now();
        AStep(AState);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++steps;
    }
    if (steps) MeanSeconds[AName] = total / double(steps);
}

// One slow-forward step; at the end of the channel the window goes back to the start untimed.
void SlowForward(benchmark::State& AState, unsigned ASamples, const std::string& AName) {
    auto window = OpenWindow(ASamples);
    const double duration = double(ASamples) / Rate;
    window->WindowStart = 0;
    window->WindowLength = WindowSeconds;
    window->SetTimeWindow(0, WindowSeconds);
    Measure(AState, AName, [&](benchmark::State& AInner) {
        if (window->WindowStart + window->WindowLength >= duration - 1e-9) {
            AInner.PauseTiming();
            window->WindowStart = 0;
            window->SetTimeWindow(0, WindowSeconds);
            Paint(*window);
            AInner.ResumeTiming();
        }
        window->NavigateTime(6);
        Paint(*window);
    });
}

void BM_SlowForwardLongChannel(benchmark::State& AState) { SlowForward(AState, LongSamples(), "long"); }
void BM_SlowForwardShortChannel(benchmark::State& AState) { SlowForward(AState, ShortSamples, "short"); }

// Each step in turn, so that all see the same load of a shared machine: a redraw of the whole
// channel (both panes refilled and painted), then the same points painted from ready arrays in
// two bare plot controls of the panes' size: the series kind the panes paint (two plain arrays of
// samples), and the fast line's own points (the plot control's general point storage), each
// filled once before the timing.
void BM_WholeChannelRedraw(benchmark::State& AState) {
    auto window = OpenWindow(LongSamples());
    window->WindowStart = 0;
    window->WindowLength = double(LongSamples()) / Rate;
    window->SetTimeWindow(0, window->WindowLength);
    const std::vector<double>& time = window->Document.TraceOf(tkTimeAxis);
    const std::vector<double>* traces[2] = {&window->Document.TraceOf(tkProcessed),
                                            &window->Document.TraceOf(tkIntegrated)};
    TOrvGraph arrays[2], points[2];
    for (int p = 0; p < 2; ++p) {
        arrays[p].resize(window->Panes[p]->size());
        auto* trace = new TOrvTraceLineSeries("Seismogram", clNavy);
        trace->Assign(time.data(), traces[p]->data(), time.size());
        arrays[p].AddSeries(trace);
        points[p].resize(window->Panes[p]->size());
        auto* line = new TOrvFastLineSeries("Seismogram", int(time.size()), clNavy);
        for (std::size_t i = 0; i < time.size(); ++i) line->AddPoint(std::string(), clNavy, time[i], (*traces[p])[i], 0);
        points[p].AddSeries(line);
    }
    auto repaint = [](TOrvGraph(&AGraphs)[2]) {
        for (TOrvGraph& graph : AGraphs) {
            graph.Change();
            benchmark::DoNotOptimize(graph.Picture().constBits());
        }
    };
    double seconds[3] = {0, 0, 0};
    long steps = 0;
    for (auto _ : AState) {
        const auto t0 = std::chrono::steady_clock::now();
        window->RedrawSeismograms();
        Paint(*window);
        const auto t1 = std::chrono::steady_clock::now();
        repaint(arrays);
        const auto t2 = std::chrono::steady_clock::now();
        repaint(points);
        const auto t3 = std::chrono::steady_clock::now();
        seconds[0] += std::chrono::duration<double>(t1 - t0).count();
        seconds[1] += std::chrono::duration<double>(t2 - t1).count();
        seconds[2] += std::chrono::duration<double>(t3 - t2).count();
        ++steps;
    }
    if (steps) {
        MeanSeconds["window"] = seconds[0] / double(steps);
        MeanSeconds["arrays"] = seconds[1] / double(steps);
        MeanSeconds["points"] = seconds[2] / double(steps);
    }
}

} // namespace

BENCHMARK(BM_SlowForwardLongChannel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SlowForwardShortChannel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeChannelRedraw)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto ratio = [](const char* ATop, const char* ABottom) {
        return MeanSeconds.count(ATop) && MeanSeconds.count(ABottom) ? MeanSeconds[ATop] / MeanSeconds[ABottom] : -1.0;
    };
    std::printf("\nslow-forward step on a %.0f s window: %u samples %.3f ms, %u samples %.3f ms, ratio %.2f (at most 1.5)\n",
                WindowSeconds, LongSamples(), MeanSeconds["long"] * 1e3, ShortSamples, MeanSeconds["short"] * 1e3,
                ratio("long", "short"));
    std::printf("whole-channel redraw of %u samples: window %.1f ms, painting the points from ready sample arrays "
                "%.1f ms, ratio %.2f (at most 2)\n",
                LongSamples(), MeanSeconds["window"] * 1e3, MeanSeconds["arrays"] * 1e3, ratio("window", "arrays"));
    std::printf("whole-channel redraw of %u samples: window %.1f ms, painting the points from a ready fast line "
                "%.1f ms, ratio %.2f (at most 2)\n",
                LongSamples(), MeanSeconds["window"] * 1e3, MeanSeconds["points"] * 1e3, ratio("window", "points"));
    return 0;
}
