/*
 * Reads through a POSIX descriptor. The size comes from fstat at open and the position is counted
 * here, so Remaining bounds every request before any system read. Open both returns and stores the
 * error number. Read fails with LastError 0 when a request passes the end or the file comes up
 * short. The typed reads decode their bytes through LittleEndian.
 */
#include "main/core/binary/BinaryFileReader.h"

#include "main/core/binary/LittleEndian.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tavo {

BinaryFileReader::~BinaryFileReader() { Close(); }

int BinaryFileReader::Open(const std::string& AFileName) {
    // Closing first keeps a reopen from leaking the earlier descriptor.
    Close();
    const int fd = ::open(AFileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return FLastError = errno;
    struct stat st {};
    int error = 0;
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (S_ISDIR(st.st_mode))
        error = EISDIR;
    else if (!S_ISREG(st.st_mode))
        error = EINVAL;
    if (error != 0) {
        ::close(fd);
        return FLastError = error;
    }
    FHandle = fd;
    FSize = static_cast<std::uint64_t>(st.st_size);
    FPosition = 0;
    FLastError = 0;
    return 0;
}

void BinaryFileReader::Close() {
    if (FHandle >= 0) ::close(FHandle);
    // Resetting to -1 makes a second Close, including the one in the destructor, do nothing.
    FHandle = -1;
}

bool BinaryFileReader::Read(void* ABuffer, std::size_t ACount) {
    if (FHandle < 0) {
        FLastError = EBADF;
        return false;
    }
    // Example: with size 10 and position 8, a 4-byte request fails here with no read at all and
    // LastError 0.
    if (ACount > Remaining()) {
        FLastError = 0;
        return false;
    }
    auto* out = static_cast<char*>(ABuffer);
    std::size_t done = 0;
    while (done < ACount) {
        const ssize_t n = ::read(FHandle, out + done, ACount - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            FLastError = errno;
            return false;
        }
        if (n == 0) {  // shrank while being read
            FLastError = 0;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    FPosition += ACount;
    return true;
}

bool BinaryFileReader::ReadI32(std::int32_t& AValue) {
    std::uint8_t b[4];
    if (!Read(b, sizeof b)) return false;
    AValue = LittleEndian::GetI32(b);
    return true;
}

bool BinaryFileReader::ReadF64(double& AValue) {
    std::uint8_t b[8];
    if (!Read(b, sizeof b)) return false;
    AValue = LittleEndian::GetF64(b);
    return true;
}

} // namespace Tavo
