#pragma once
// An exclusive advisory lock (flock) on a lock file, held for the object's life. Processes, and
// objects within one process, that lock the same file take turns; the lock of a process that was
// killed goes with it. The lock file is created when missing (mode 0600) and never removed: a
// holder that removed it would let the next two lock different files.
#include <chrono>
#include <string>

namespace Tavo {

class FileLock {
public:
    // Waits at most AWait for the lock. Throws OrvEIOError when the lock file cannot be opened or
    // created (a read-only folder) or the lock is not free in time. With ABusy, a lock that is not
    // free in time sets *ABusy instead of throwing, and the object holds nothing (Held() false).
    FileLock(std::string AFileName, std::chrono::milliseconds AWait, bool* ABusy = nullptr);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    // True while the lock is held.
    bool Held() const { return FFd >= 0; }

private:
    std::string FFileName;
    int FFd = -1;
};

} // namespace Tavo
