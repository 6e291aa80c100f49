// Repaints one fast-line trace of 10 million samples into a 1920-pixel-wide plot and, in the same
// run, sums the same samples in a plain loop. Both report samples per second (items_per_second);
// the repaint should reach at least a quarter of the summing rate.
#include "graph/OrvGraph.h"
#include "graph/OrvLineSeries.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

using namespace Orvanda;

namespace {

constexpr int Samples = 10'000'000;
constexpr int PlotWidth = 1920;
constexpr int PlotHeight = 600;

TOrvFastLineSeries* MakeTrace() {
    auto* s = new TOrvFastLineSeries("Seismogram", Samples, clBlack);
    for (int i = 0; i < Samples; ++i) s->AddPoint("", 0, i * 0.01, std::sin(i * 0.001) + 0.1 * std::sin(i * 0.37), 0);
    return s;
}

TOrvFastLineSeries& Trace() {
    static std::unique_ptr<TOrvFastLineSeries> trace(MakeTrace());
    return *trace;
}

// The series alone drawn into a cleared plot bitmap, as the control does at each paint.
void BM_FastLineRepaint(benchmark::State& AState) {
    TOrvFastLineSeries& s = Trace();
    TOrvBitmap bmp;
    bmp.SetSize(PlotWidth, PlotHeight);
    for (auto _ : AState) {
        bmp.Image().fill(Qt::white);
        s.DrawSeries(&bmp, s.GetMinXValue(), s.GetMaxXValue(), -1.2, 1.2, false, false, false, false);
        benchmark::DoNotOptimize(bmp.Image().constBits());
    }
    AState.SetItemsProcessed(AState.iterations() * Samples);
}

// The whole control: layout, axis strips, the series and the composed picture.
void BM_FastLineControlRepaint(benchmark::State& AState) {
    TOrvGraph graph;
    graph.SetMarginLeft(0);
    graph.SetMarginRight(0);
    graph.AxisLeft()->SetVisible(false);
    graph.resize(PlotWidth, PlotHeight);
    auto* s = MakeTrace();
    graph.AddSeries(s);
    for (auto _ : AState) {
        graph.Change();
        benchmark::DoNotOptimize(graph.Picture().constBits());
    }
    AState.SetItemsProcessed(AState.iterations() * Samples);
}

void BM_SumSamples(benchmark::State& AState) {
    TOrvFastLineSeries& s = Trace();
    for (auto _ : AState) {
        double sum = 0;
        for (const TOrvPoint& p : s.Points) sum += p.Y;
        benchmark::DoNotOptimize(sum);
    }
    AState.SetItemsProcessed(AState.iterations() * Samples);
}

} // namespace

BENCHMARK(BM_SumSamples)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastLineRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastLineControlRepaint)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
