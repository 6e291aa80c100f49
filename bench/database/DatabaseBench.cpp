// The solution catalogue's refresh of an output folder of 2000 solution files written by the
// engine: the first refresh (every file read and inserted) and a refresh with no file changed,
// against a plain C++ reader that splits the same files into lines and key/value pairs, in the
// same run. The first refresh should cost at most 1.5 plain reads, the unchanged one at most 0.2
// first refreshes. With --benchmark_repetitions=N the ratios take the best run of each.
#include "main/core/messages/HeadlessReporter.h"
#include "main/core/platform/DirectoryFiles.h"
#include "main/results/database/SolutionCatalogue.h"
#include "main/results/database/tests/SolutionFiles.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

using namespace Tavo;
namespace fs = std::filesystem;

namespace {

constexpr int FileCount = 2000;

// The output folder and the home folder of the catalogue, made once for the whole run.
struct Folders {
    fs::path Root, Output, Home;
    Folders() {
        std::string pattern = (fs::temp_directory_path() / "tavo-database-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        Root = pattern;
        Output = Root / "output";
        Home = Root / "home";
        fs::create_directories(Output);
        fs::create_directories(Home);
        for (int i = 0; i < FileCount; ++i) {
            CatalogueTesting::TestSolution solution;
            solution.X = 100.0 + i;
            solution.NormType = i % 2;
            CatalogueTesting::WriteSolutionFile((Output / ("event-" + std::to_string(10000 + i) + ".qcf")).string(),
                                                solution);
        }
    }
    ~Folders() {
        std::error_code error;
        fs::remove_all(Root, error);
    }
    std::string Database() const { return (Home / "tavo.sqlite").string(); }
    std::string Log() const { return (Home / "tavo.log").string(); }
    void ForgetCatalogue() const {
        fs::remove(Database());
        fs::remove(Log());
    }
    CatalogueRefresh Refresh() const {
        const std::string folder = Output.string();
        return RefreshSolutionCatalogue(folder, ListDirectoryFiles(folder, "*.qcf"), Database(), Log());
    }
};

const Folders& TheFolders() {
    static const Folders folders;
    return folders;
}

// The best of the repetitions (--benchmark_repetitions) of each, so that a busy machine's slow
// run does not decide the ratios.
double PlainSeconds = 0, FirstSeconds = 0, UnchangedSeconds = 0;

void KeepBest(double& ABest, double ASeconds) {
    if (ABest == 0 || ASeconds < ABest) ABest = ASeconds;
}

template <typename Work>
double TimeRuns(benchmark::State& AState, Work AWork, bool AForgetFirst) {
    double total = 0;
    long runs = 0;
    for (auto _ : AState) {
        if (AForgetFirst) {
            AState.PauseTiming();
            TheFolders().ForgetCatalogue();
            AState.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        AWork();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    return total / double(runs);
}

// What any reader of these files does at least: each file read line by line, a line "[name]"
// starting a section, any other line split at its first '=' into a key and a value kept in the
// section's list.
struct PlainSection {
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Values;
};

std::vector<PlainSection> ReadPlain(const fs::path& APath) {
    std::vector<PlainSection> sections;
    std::ifstream in(APath, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            sections.push_back(PlainSection{line.substr(1, line.size() - 2), {}});
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos && !sections.empty())
            sections.back().Values.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    return sections;
}

void BM_PlainReader(benchmark::State& state) {
    const Folders& folders = TheFolders();
    KeepBest(PlainSeconds, TimeRuns(
        state,
        [&] {
            std::size_t values = 0;
            for (const fs::directory_entry& entry : fs::directory_iterator(folders.Output))
                if (entry.path().extension() == ".qcf")
                    for (const PlainSection& section : ReadPlain(entry.path())) values += section.Values.size();
            benchmark::DoNotOptimize(values);
        },
        false));
}

void BM_FirstRefresh(benchmark::State& state) {
    const Folders& folders = TheFolders();
    KeepBest(FirstSeconds, TimeRuns(
        state,
        [&] {
            const CatalogueRefresh refresh = folders.Refresh();
            if (refresh.Inserted != FileCount) state.SkipWithError(("inserted " + std::to_string(refresh.Inserted)).c_str());
        },
        true));
}

void BM_UnchangedRefresh(benchmark::State& state) {
    const Folders& folders = TheFolders();
    folders.ForgetCatalogue();
    folders.Refresh();
    KeepBest(UnchangedSeconds, TimeRuns(
        state,
        [&] {
            const CatalogueRefresh refresh = folders.Refresh();
            if (refresh.Inserted + refresh.Updated != 0 || refresh.Rows.RowCount() != FileCount)
                state.SkipWithError("the unchanged refresh wrote rows");
        },
        false));
}

BENCHMARK(BM_PlainReader)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FirstRefresh)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_UnchangedRefresh)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    ScopedHeadlessReporter reporter;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (PlainSeconds > 0 && FirstSeconds > 0 && UnchangedSeconds > 0)
        std::printf("\n%d solution files: plain line and key/value reader %.1f ms, first refresh %.1f ms "
                    "(ratio %.2f, at most 1.5), unchanged refresh %.1f ms (ratio %.3f of the first, at most 0.2)\n",
                    FileCount, PlainSeconds * 1e3, FirstSeconds * 1e3, FirstSeconds / PlainSeconds,
                    UnchangedSeconds * 1e3, UnchangedSeconds / FirstSeconds);
    return 0;
}
