/*
 * Opens a waveform file read-only with POSIX calls and reads exact byte counts through `pread`.
 * `FPosition` is kept by the object itself and not by the descriptor, and it moves only when a
 * sequential read arrives whole. `FError` keeps the last error number, or 0 when a read stopped at
 * the end of the file.
 */
#include "plugins/readers/common/ReaderFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tavo {

ReaderFile::~ReaderFile() { Close(); }

bool ReaderFile::Open(const std::string& AFileName) {
    Close();
    FHandle = ::open(AFileName.c_str(), O_RDONLY | O_CLOEXEC);
    // The error number is taken only from a failed open, and a successful open clears the old one.
    FError = FHandle < 0 ? errno : 0;
    FPosition = 0;
    if (FHandle >= 0) {
        struct stat st {};
        // A folder opens read-only without complaint; it is not a waveform file.
        if (::fstat(FHandle, &st) != 0 || !S_ISREG(st.st_mode)) {
            // A failed `fstat` is reported as `EISDIR` too.
            FError = EISDIR;
            Close();
        }
    }
    return FHandle >= 0;
}

void ReaderFile::Close() {
    if (FHandle >= 0) ::close(FHandle);
    FHandle = -1;
}

std::int64_t ReaderFile::Size() const {
    struct stat st {};
    if (FHandle < 0 || ::fstat(FHandle, &st) != 0) return -1;
    return st.st_size;
}

bool ReaderFile::Read(void* AData, std::int64_t ASize) {
    if (!ReadAt(FPosition, AData, ASize)) return false;
    // The position advances only after every byte arrived, so a short read leaves it unchanged.
    FPosition += ASize;
    return true;
}

bool ReaderFile::ReadAt(std::int64_t AOffset, void* AData, std::int64_t ASize) {
    if (FHandle < 0 || AOffset < 0 || ASize < 0) return false;
    char* p = static_cast<char*>(AData);
    while (ASize > 0) {
        const ssize_t n = ::pread(FHandle, p, static_cast<std::size_t>(ASize), static_cast<off_t>(AOffset));
        // An interrupted call is retried at the same offset.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // End of file (`n == 0`) stores 0, so `Error()` tells an early end from a failure. For
            // example, asking 10 bytes at 95 of a 100-byte file gets 5 bytes, then 0, and the
            // result is false with error 0.
            FError = n < 0 ? errno : 0;
            return false;
        }
        p += n;
        AOffset += n;
        ASize -= n;
    }
    return true;
}

} // namespace Tavo
