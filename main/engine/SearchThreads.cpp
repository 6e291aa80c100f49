#include "main/engine/SearchThreads.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Tavo {

namespace {

class SearchPool {
public:
    explicit SearchPool(int AWorkers) {
        for (int i = 0; i < AWorkers; ++i) FThreads.emplace_back([this] { WorkerLoop(); });
    }

    ~SearchPool() {
        {
            std::lock_guard<std::mutex> lock(FMutex);
            FStopping = true;
        }
        FWake.notify_all();
        for (auto& t : FThreads) t.join();
    }

    int Workers() const { return int(FThreads.size()); }

    void Run(int AChunks, const std::function<void(int)>& AJob) {
        {
            std::lock_guard<std::mutex> lock(FMutex);
            FJob = &AJob;
            FChunks = AChunks;
            FNext.store(0);
            FBusy = int(FThreads.size());
            FError = nullptr;
            ++FGeneration;
        }
        FWake.notify_all();
        Work();
        std::unique_lock<std::mutex> lock(FMutex);
        FDone.wait(lock, [this] { return FBusy == 0; });
        FJob = nullptr;
        if (FError) std::rethrow_exception(FError);
    }

private:
    // Takes chunks until none is left.
    void Work() {
        for (;;) {
            const int chunk = FNext.fetch_add(1);
            if (chunk >= FChunks) return;
            try {
                (*FJob)(chunk);
            } catch (...) {
                std::lock_guard<std::mutex> lock(FMutex);
                if (!FError) FError = std::current_exception();
            }
        }
    }

    void WorkerLoop() {
        unsigned long seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(FMutex);
                FWake.wait(lock, [&] { return FStopping || FGeneration != seen; });
                if (FStopping) return;
                seen = FGeneration;
            }
            Work();
            std::lock_guard<std::mutex> lock(FMutex);
            if (--FBusy == 0) FDone.notify_all();
        }
    }

    std::vector<std::thread> FThreads;
    std::mutex FMutex;
    std::condition_variable FWake, FDone;
    const std::function<void(int)>* FJob = nullptr;
    int FChunks = 0;
    std::atomic<int> FNext{0};
    int FBusy = 0;
    unsigned long FGeneration = 0;
    bool FStopping = false;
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
