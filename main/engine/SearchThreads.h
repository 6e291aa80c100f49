#pragma once
// A small fixed pool of threads on which the L1 grid searches evaluate the trials of one pass.
// Each job is split into numbered chunks; every chunk writes only its own result slot, and the
// caller combines the slots in chunk order, so results do not depend on the number of threads.
#include <functional>

namespace Tavo {

// Number of threads the searches use (1: everything on the calling thread). Default: all cores.
void SetSearchThreads(int ACount);
int GetSearchThreads();

// Runs AJob(chunk) for chunk = 0 .. AChunks - 1 on the pool and the calling thread; returns when
// all chunks are done. An exception thrown by a chunk is passed on to the caller.
void RunChunks(int AChunks, const std::function<void(int)>& AJob);

} // namespace Tavo
