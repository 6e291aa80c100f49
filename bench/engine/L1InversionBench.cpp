// One complete L1 inversion (full, trace-null and double-couple grid searches) on synthetic
// events of 8, 20 and 192 lines, on one thread and on all cores. After the runs a table gives
// the time of each and the speed-up.
#include "main/engine/InvertMomentTensor.h"
#include "main/engine/SearchThreads.h"
#include "main/engine/tests/SyntheticEvent.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <thread>
#include <utility>

using namespace Tavo;
using namespace Tavo::Testing;

namespace {

int Cores() {
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : int(n);
}

// Seconds per inversion, by (lines, threads).
std::map<std::pair<int, int>, double> Seconds;

void BM_L1Inversion(benchmark::State& state) {
    const int lines = int(state.range(0));
    const int threads = state.range(1) == 0 ? 1 : Cores();
    Tensor6 m = DoubleCouple(35, 55, 75, 3e14);
    m[1] += 0.4e14;
    const SMTInputData input = BuildInput(SpreadStations(lines, 3), m, 0.05, 11);
    SetSearchThreads(threads);
    double total = 0;
    long runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        InvertMomentTensor(NormL1, 1, input, nullptr);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    state.counters["threads"] = threads;
    Seconds[{lines, threads}] = total / double(runs);
}

BENCHMARK(BM_L1Inversion)
    ->ArgNames({"lines", "parallel"})
    ->ArgsProduct({{8, 20, 192}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const int cores = Cores();
    std::printf("\nL1 inversion, %d cores\n%8s %14s %14s %10s %12s\n", cores, "lines", "sequential s", "parallel s",
                "speed-up", "per core");
    for (int lines : {8, 20, 192}) {
        const auto seq = Seconds.find({lines, 1}), par = Seconds.find({lines, cores});
        if (seq == Seconds.end() || par == Seconds.end()) continue;
        const double speedup = seq->second / par->second;
        std::printf("%8d %14.3f %14.3f %10.2f %12.2f\n", lines, seq->second, par->second, speedup, speedup / cores);
    }
    return 0;
}
