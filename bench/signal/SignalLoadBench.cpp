// Loading a large signal file through the signal-file reader plug-in: time against a plain
// sequential write of the table's bytes to the same folder, peak resident memory above the
// program's baseline, and the system calls of reading every channel once.
//
// The recording is 192 channels of int16 samples, 1.5 million per channel (576 MB of file,
// 2.3 GB of table); TAVO_BENCH_SAMPLES sets another number of samples per channel. Each
// measurement runs in a child process of its own so that its peak memory is its own.
#include "main/core/platform/TempFolder.h"
#include "main/core/signalfile/TavoSignalFile.h"
#include "plugins/readers/common/ReaderModule.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Channels = 192;

struct Figures {
    double Seconds = 0;
    double PeakRssMiB = 0;
    double ReadSyscalls = 0;
    double Value = 0;
};

std::int64_t SamplesPerChannel() {
    const char* text = std::getenv("TAVO_BENCH_SAMPLES");
    const long long n = text ? std::atoll(text) : 0;
    return n > 0 ? n : 1500000;
}

std::string Folder() {
    static const std::string folder = Tavo::PrivateTempFolder();
    return folder;
}

std::string SignalFileName() { return Folder() + "/bench.qsf"; }

double PeakRssMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Read system calls so far, from /proc/self/io.
double ReadSyscalls() {
    std::ifstream io("/proc/self/io");
    std::string key;
    double value = 0;
    while (io >> key >> value)
        if (key == "syscr:") return value;
    return -1;
}

// Runs AWork in a child process and returns the figures it reports through a pipe.
Figures InChild(const std::function<Figures()>& AWork) {
    int fds[2];
    if (pipe(fds) != 0) std::abort();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        Figures f{};
        try {
            f = AWork();
        } catch (Orvanda::OrvException& e) {
            std::fprintf(stderr, "failed: %s\n", e.Message());
            _exit(1);
        }
        if (write(fds[1], &f, sizeof f) != sizeof f) _exit(1);
        _exit(0);
    }
    close(fds[1]);
    Figures f{};
    const bool ok = read(fds[0], &f, sizeof f) == sizeof f;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "measurement failed\n");
        std::exit(1);
    }
    return f;
}

void WriteSignalFile() {
    InChild([] {
        const std::int64_t n = SamplesPerChannel();
        Orvanda::TavoSignalFile file;
        file.GetHeader().Filename = "bench";
        file.GetHeader().Channels = Channels;
        file.SetStartTime(2020, 8, 1, 12, 0, 0, 0);
        std::vector<std::int16_t> block(static_cast<std::size_t>(n));
        for (int c = 0; c < Channels; ++c) {
            Orvanda::QSFChannelInfo info;
            info.Name = "S" + std::to_string(c);
            info.Number = c + 1;
            info.Component = "Z";
            info.Length = static_cast<std::int32_t>(n);
            info.DataType = "int16";
            info.Active = 1;
            info.SampleRate = 500;
            file.AddChannel(info);
            for (std::int64_t i = 0; i < n; ++i) block[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i * 7 + c);
            file.AddDataBlock(block.data(), block.size() * 2);
        }
        if (!file.Save(SignalFileName())) throw Orvanda::OrvEIOError("cannot write the signal file");
        return Figures{};
    });
}

std::string PluginPath() { return std::string(TAVO_BIN_DIR) + "/plugins/qsf2sig2.so"; }

Figures Baseline() {
    return InChild([] {
        Tavo::ReaderModule module(PluginPath());
        module.Register();
        return Figures{0, PeakRssMiB(), 0, 0};
    });
}

Figures Load() {
    return InChild([] {
        Tavo::ReaderModule module(PluginPath());
        Tavo::LogList log;
        const auto start = std::chrono::steady_clock::now();
        auto container = module.Open(SignalFileName(), Tavo::NewSampleFileName(), &log, "");
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Read every channel once, in order, and count the system calls it took.
        const double before = ReadSyscalls();
        double sum = 0;
        for (unsigned c = 0; c < container->GetChannelCount(); ++c) {
            const double* row = container->GetSampleBlockAddress(c, 0);
            const unsigned length = container->GetChannelLength(c);
            for (unsigned i = 0; i < length; ++i) sum += row[i];
        }
        const double calls = ReadSyscalls() - before;
        return Figures{seconds, PeakRssMiB(), calls, sum};
    });
}

Figures SequentialWrite(std::int64_t ABytes) {
    return InChild([ABytes] {
        const std::string name = Folder() + "/bench.write";
        std::vector<char> buffer(1 << 20, 1);
        const auto start = std::chrono::steady_clock::now();
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0) throw Orvanda::OrvEIOError("cannot create the write test file");
        for (std::int64_t left = ABytes; left > 0;) {
            const ssize_t n = write(fd, buffer.data(), static_cast<std::size_t>(std::min<std::int64_t>(left, buffer.size())));
            if (n <= 0) throw Orvanda::OrvEIOError("write failed");
            left -= n;
        }
        close(fd);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        unlink(name.c_str());
        return Figures{seconds, PeakRssMiB(), 0, 0};
    });
}

void BM_LoadLargeSignalFile(benchmark::State& AState) {
    const std::int64_t n = SamplesPerChannel();
    const std::int64_t tableBytes = static_cast<std::int64_t>(Channels) * n * 8;
    Folder();   // made here, so that every child works in the same folder
    WriteSignalFile();
    Figures baseline, load, write;
    for (auto _ : AState) {
        baseline = Baseline();
        // Each timed run starts without dirty pages of earlier steps waiting to be written, and
        // the two alternate twice; the faster run of each counts (the page cache and the
        // machine's other work make single runs noisy).
        for (int round = 0; round < 2; ++round) {
            sync();
            const Figures w = SequentialWrite(tableBytes);
            sync();
            const Figures l = Load();
            if (round == 0 || w.Seconds < write.Seconds) write = w;
            if (round == 0 || l.Seconds < load.Seconds) load = l;
        }
        AState.SetIterationTime(load.Seconds);
    }
    unlink(SignalFileName().c_str());
    const double rowMiB = n * 8 / 1048576.0;
    AState.counters["samples_per_channel"] = static_cast<double>(n);
    AState.counters["load_s"] = load.Seconds;
    AState.counters["write_s"] = write.Seconds;
    AState.counters["load_to_write"] = load.Seconds / write.Seconds;
    AState.counters["rss_above_baseline_MiB"] = load.PeakRssMiB - baseline.PeakRssMiB;
    AState.counters["rss_above_baseline_rows"] = (load.PeakRssMiB - baseline.PeakRssMiB) / rowMiB;
    AState.counters["read_syscalls_all_channels"] = load.ReadSyscalls;
    std::printf("\n192 channels x %lld int16 samples (%.0f MiB file, %.0f MiB table)\n", static_cast<long long>(n),
                Channels * n * 2 / 1048576.0, tableBytes / 1048576.0);
    std::printf("load: %.2f s; sequential write of the table's bytes: %.2f s; ratio %.2f (target <= 3)\n",
                load.Seconds, write.Seconds, load.Seconds / write.Seconds);
    std::printf("peak resident memory above baseline: %.1f MiB = %.2f rows of %.1f MiB (target: within 64 MiB + a "
                "few rows)\n",
                load.PeakRssMiB - baseline.PeakRssMiB, (load.PeakRssMiB - baseline.PeakRssMiB) / rowMiB, rowMiB);
    std::printf("read system calls for reading every channel once: %.0f for %d channels\n\n", load.ReadSyscalls,
                Channels);
}

BENCHMARK(BM_LoadLargeSignalFile)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
