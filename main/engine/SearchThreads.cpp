#include "main/engine/SearchThreads.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace Tavo {

namespace {

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

// A pool whose workers take chunks through one ticket word: the round number, the round's chunk
// count and the next chunk, so that taking chunks is one compare-and-swap and a worker that wakes
// late cannot take a chunk of a round that is over. Each take is a run of consecutive chunks, a
// quarter of the remainder's share per thread (at least one): few takes while much is left, single
// chunks at the end, so that small passes are not eaten up by contention on the ticket. A round ends when all its chunks are done (not
// when every worker has looked), so a worker that the system holds back delays nothing. Between
// rounds the workers spin for a while (the passes of a search follow each other within
// microseconds) and then sleep until work comes.
class SearchPool {
public:
    explicit SearchPool(int AWorkers) : FParticipants(AWorkers + 1) {
        for (int i = 0; i < AWorkers; ++i) FThreads.emplace_back([this] { WorkerLoop(); });
    }

    ~SearchPool() {
        {
            std::lock_guard<std::mutex> lock(FMutex);
            FStopping.store(true);
        }
        FWake.notify_all();
        for (auto& t : FThreads) t.join();
    }

    int Workers() const { return int(FThreads.size()); }

    void Run(int AChunks, const std::function<void(int)>& AJob) {
        FJob = &AJob;
        FDone.store(0, std::memory_order_relaxed);
        FError = nullptr;
        FRound = (FRound + 1) & RoundMask;
        // Publishing the ticket releases the job to the workers.
        FTicket.store(Ticket(FRound, std::uint64_t(AChunks), 0), std::memory_order_seq_cst);
        if (FSleepers.load(std::memory_order_seq_cst) > 0) {
            { std::lock_guard<std::mutex> lock(FMutex); }
            FWake.notify_all();
        }
        Work();
        // The caller has run out of chunks to take; wait for those still running elsewhere,
        // soon giving the processor away in case their thread waits for it.
        for (int spins = 0; FDone.load(std::memory_order_acquire) != AChunks; ++spins) {
            if (spins < 256) Pause();
            else std::this_thread::yield();
        }
        FJob = nullptr;
        if (FError) std::rethrow_exception(FError);
    }

private:
    static constexpr std::uint64_t RoundMask = (std::uint64_t(1) << 24) - 1;
    static std::uint64_t Ticket(std::uint64_t ARound, std::uint64_t AChunks, std::uint64_t ANext) {
        return ARound << 40 | AChunks << 20 | ANext;
    }
    static int Chunks(std::uint64_t ATicket) { return int((ATicket >> 20) & 0xFFFFF); }
    static int Next(std::uint64_t ATicket) { return int(ATicket & 0xFFFFF); }
    static bool HasWork(std::uint64_t ATicket) { return Next(ATicket) < Chunks(ATicket); }

    // Takes chunks of the current round until none is left.
    void Work() {
        for (;;) {
            std::uint64_t t = FTicket.load(std::memory_order_acquire);
            if (!HasWork(t)) return;
            const int take = std::max(1, (Chunks(t) - Next(t)) / (4 * FParticipants));
            if (!FTicket.compare_exchange_weak(t, t + take, std::memory_order_acq_rel)) continue;
            // The round cannot end (nor the job change) before these chunks are done.
            for (int c = Next(t); c < Next(t) + take; ++c) {
                try {
                    (*FJob)(c);
                } catch (...) {
                    std::lock_guard<std::mutex> lock(FMutex);
                    if (!FError) FError = std::current_exception();
                }
            }
            FDone.fetch_add(take, std::memory_order_release);
        }
    }

    void WorkerLoop() {
        using Clock = std::chrono::steady_clock;
        for (;;) {
            // Wait for work up to 200 microseconds, spinning briefly and then yielding (a busy
            // machine may need this processor for a thread still finishing a chunk), then sleep.
            const auto until = Clock::now() + std::chrono::microseconds(200);
            for (int spins = 0; !HasWork(FTicket.load(std::memory_order_acquire)); ++spins) {
                if (FStopping.load(std::memory_order_relaxed)) return;
                if ((spins & 63) == 63 && Clock::now() > until) {
                    std::unique_lock<std::mutex> lock(FMutex);
                    FSleepers.fetch_add(1, std::memory_order_seq_cst);
                    FWake.wait(lock, [this] {
                        return FStopping.load() || HasWork(FTicket.load(std::memory_order_seq_cst));
                    });
                    FSleepers.fetch_sub(1, std::memory_order_seq_cst);
                    if (FStopping.load()) return;
                    break;
                }
                if (spins < 256) Pause();
                else std::this_thread::yield();
            }
            Work();
        }
    }

    std::vector<std::thread> FThreads;
    std::mutex FMutex;
    std::condition_variable FWake;
    const std::function<void(int)>* FJob = nullptr;
    const int FParticipants;  // the workers and the calling thread
    // The ticket and the count of finished chunks each on a cache line of its own.
    alignas(64) std::atomic<std::uint64_t> FTicket{0};
    alignas(64) std::atomic<int> FDone{0};
    std::atomic<int> FSleepers{0};
    std::atomic<bool> FStopping{false};
    std::uint64_t FRound = 0;
    std::exception_ptr FError;
};

std::mutex PoolMutex;  // one search at a time; also guards the pool's replacement
std::unique_ptr<SearchPool> Pool;
int Threads = 0;       // 0: not chosen yet

int DefaultThreads() {
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : int(n);
}

} // namespace

void SetSearchThreads(int ACount) {
    std::lock_guard<std::mutex> lock(PoolMutex);
    Threads = ACount < 1 ? 1 : ACount;
    if (Pool && Pool->Workers() != Threads - 1) Pool.reset();
}

int GetSearchThreads() {
    std::lock_guard<std::mutex> lock(PoolMutex);
    return Threads == 0 ? DefaultThreads() : Threads;
}

void RunChunks(int AChunks, const std::function<void(int)>& AJob) {
    std::lock_guard<std::mutex> lock(PoolMutex);
    if (Threads == 0) Threads = DefaultThreads();
    if (Threads == 1 || AChunks <= 1) {
        for (int c = 0; c < AChunks; ++c) AJob(c);
        return;
    }
    if (!Pool) Pool = std::make_unique<SearchPool>(Threads - 1);
    Pool->Run(AChunks, AJob);
}

} // namespace Tavo
