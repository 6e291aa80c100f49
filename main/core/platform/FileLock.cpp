#include "main/core/platform/FileLock.h"

#include "main/core/OrvException.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace Tavo {

namespace {

[[noreturn]] void Fail(const std::string& AWhat, const std::string& AFileName, int AErrno) {
    const std::string text = AWhat + " " + AFileName + ": " + std::strerror(AErrno);
    throw Orvanda::OrvEIOError(text.c_str());
}

} // namespace

FileLock::FileLock(std::string AFileName, std::chrono::milliseconds AWait, bool* ABusy)
    : FFileName(std::move(AFileName)) {
    if (ABusy) *ABusy = false;
    FFd = ::open(FFileName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (FFd < 0 && (errno == EACCES || errno == EROFS)) {
        // A lock file that is there but not ours to write still locks (flock needs no write
        // access); one that is not there could not be created, which is the cause to name.
        const int createError = errno;
        FFd = ::open(FFileName.c_str(), O_RDONLY | O_CLOEXEC);
        if (FFd < 0 && errno == ENOENT) Fail("Cannot create the lock file", FFileName, createError);
    }
    if (FFd < 0) Fail("Cannot open the lock file", FFileName, errno);
    const auto deadline = std::chrono::steady_clock::now() + AWait;
    // Polled rather than blocking, so that the wait has an end; short steps first, since a writer
    // holds the lock for a few milliseconds.
    auto pause = std::chrono::milliseconds(1);
    while (::flock(FFd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EINTR) continue;
        if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            ::close(FFd);
            FFd = -1;
            if (error != EWOULDBLOCK) Fail("Cannot lock", FFileName, error);
            if (ABusy) {
                *ABusy = true;
                return;
            }
            const std::string text = "Another program has held the lock " + FFileName + " for longer than " +
                                     std::to_string(AWait.count()) + " ms.";
            throw Orvanda::OrvEIOError(text.c_str());
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

FileLock::~FileLock() {
    if (FFd >= 0) ::close(FFd); // closing the last descriptor releases the lock
}

} // namespace Tavo
