// Speed of the L1 inversion.
//
// 1. Cost per line evaluation of each grid search on one thread: the full search, the trace-null
//    search and the double-couple search, in nanoseconds per (trial x line).
// 2. One complete L1 inversion (three searches with their exact refinements) on synthetic events
//    of 8, 20 and 191 lines (191 is MaxInputLines), at each chosen thread count; the table after
//    the runs gives the speed-up over one thread and the speed-up per core.
//
// The thread counts are chosen with --threads=1,2,4,8 (default: 1, 2, 4 and 8, or the cores when
// fewer); every other option is Google Benchmark's own (--benchmark_filter, --benchmark_min_time).
// Run it on a quiet machine: other work on the cores lowers the per-core figures.
#include "main/engine/GridSearchL1.h"
#include "main/engine/InputLimits.h"
#include "main/engine/InvertL2Norm.h"
#include "main/engine/InvertMomentTensor.h"
#include "main/engine/MomentTensorCore.h"
#include "main/engine/SearchThreads.h"
#include "main/engine/tests/SyntheticEvent.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace Tavo;
using namespace Tavo::Testing;

namespace {

const int LineCounts[] = {8, 20, MaxInputLines};

SMTInputData Event(int lines) {
    Tensor6 m = DoubleCouple(35, 55, 75, 3e14);
    m[1] += 0.4e14;
    return BuildInput(SpreadStations(lines, 3), m, 0.05, 11);
}

// Seconds per inversion, by (lines, threads); nanoseconds per line evaluation, by search.
std::map<std::pair<int, int>, double> Seconds;
std::map<std::string, double> PerLineEvaluation;

void BM_L1Inversion(benchmark::State& state, int lines, int threads) {
    const SMTInputData input = Event(lines);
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

// One search on one thread, on the L1 Green rows of a 191-line event.
void BM_Search(benchmark::State& state, const std::string& name) {
    SetSearchThreads(1);
    InvertMomentTensor(NormL2, 1, Event(MaxInputLines), nullptr);
    std::int32_t order = 0;
    CalcMomentOrder(order);
    CalcGreenRows(1.0);
    double total = 0, evaluations = 0;
    for (auto _ : state) {
        double m[7];
        std::int32_t o = order;
        const auto start = std::chrono::steady_clock::now();
        double trials;
        if (name == "full") {
            GridSearchFull(m, o);
            trials = 50.0 * 117649;
        } else if (name == "trace-null") {
            GridSearchTraceNull(m, o);
            trials = 50.0 * 16807;
        } else {
            GridSearchDoubleCouple(m, o);
            trials = double(LastDoubleCoupleTrials());
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        evaluations += trials * CoreState.LineCount;
    }
    state.counters["ns_per_line_eval"] = total / evaluations * 1e9;
    PerLineEvaluation[name] = total / evaluations * 1e9;
}

std::vector<int> ThreadCounts(int& argc, char** argv) {
    std::vector<int> counts;
    for (int k = 1; k < argc; ++k)
        if (std::strncmp(argv[k], "--threads=", 10) == 0) {
            for (const char* p = argv[k] + 10; *p;) {
                char* end = nullptr;
                const long v = std::strtol(p, &end, 10);
                if (end == p || v < 1 || v > 256) {
                    std::fprintf(stderr, "bad --threads list: %s\n", argv[k]);
                    std::exit(2);
                }
                counts.push_back(int(v));
                p = *end == ',' ? end + 1 : end;
            }
            for (int j = k; j + 1 < argc; ++j) argv[j] = argv[j + 1];
            --argc;
            break;
        }
    if (counts.empty()) {
        const int cores = std::max(1u, std::thread::hardware_concurrency());
        for (int c : {1, 2, 4, 8})
            if (c <= cores) counts.push_back(c);
    }
    if (counts.front() != 1) counts.insert(counts.begin(), 1);
    return counts;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<int> threads = ThreadCounts(argc, argv);
    for (const char* name : {"full", "trace-null", "double-couple"})
        benchmark::RegisterBenchmark((std::string("BM_Search/") + name).c_str(), BM_Search, std::string(name))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(1.0);
    for (int lines : LineCounts)
        for (int t : threads)
            benchmark::RegisterBenchmark(
                ("BM_L1Inversion/lines:" + std::to_string(lines) + "/threads:" + std::to_string(t)).c_str(),
                BM_L1Inversion, lines, t)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(1.0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (!PerLineEvaluation.empty()) {
        std::printf("\nGrid searches on one thread, %d lines: ns per line evaluation\n", MaxInputLines);
        for (const auto& [name, ns] : PerLineEvaluation) std::printf("%16s %8.3f\n", name.c_str(), ns);
        const auto full = PerLineEvaluation.find("full"), dc = PerLineEvaluation.find("double-couple");
        if (full != PerLineEvaluation.end() && dc != PerLineEvaluation.end())
            std::printf("%16s %8.2f\n", "dc / full", dc->second / full->second);
    }
    std::printf("\nL1 inversion\n%8s %8s %12s %10s %10s\n", "lines", "threads", "seconds", "speed-up", "per core");
    for (int lines : LineCounts)
        for (int t : threads) {
            const auto one = Seconds.find({lines, 1}), run = Seconds.find({lines, t});
            if (one == Seconds.end() || run == Seconds.end()) continue;
            const double speedup = one->second / run->second;
            std::printf("%8d %8d %12.4f %10.2f %10.2f\n", lines, t, run->second, speedup, speedup / t);
        }
    return 0;
}
