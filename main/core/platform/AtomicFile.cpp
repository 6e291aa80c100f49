#include "main/core/platform/AtomicFile.h"

#include "main/core/OrvException.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tavo {

namespace {

std::string FolderOf(const std::string& APath) {
    std::size_t slash = APath.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return APath.substr(0, slash);
}

mode_t DefaultMode(const std::string& ATarget) {
    struct stat st {};
    if (::stat(ATarget.c_str(), &st) == 0) return st.st_mode & 07777;
    // The umask read without changing it (umask() itself would race with other threads).
    mode_t mask = 022;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "Umask:", 6) == 0) {
                mask = static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8));
                break;
            }
        std::fclose(f);
    }
    return 0666 & ~mask;
}

} // namespace

AtomicFileWriter::AtomicFileWriter(std::string ATarget, std::optional<mode_t> AMode)
    : FTarget(std::move(ATarget)) {
    if (FTarget.empty()) throw Orvanda::OrvEIOError("Cannot write a file without a name.");
    FMode = AMode ? *AMode : DefaultMode(FTarget);
    std::string name = FolderOf(FTarget) + "/.tavo-write-XXXXXX";
    FFd = ::mkstemp(name.data());
    if (FFd < 0) Fail("Cannot create a temporary file for", errno);
    FTempName = name;
}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

void AtomicFileWriter::Fail(const std::string& AWhat, int AErrno) {
    Discard();
    std::string text = AWhat + " " + FTarget + ": " + std::strerror(AErrno);
    throw Orvanda::OrvEIOError(text.c_str());
}

void AtomicFileWriter::Write(const void* AData, std::size_t ASize) {
    if (FFd < 0) throw Orvanda::OrvEIOError(("File " + FTarget + " is not open for writing.").c_str());
    const char* p = static_cast<const char*>(AData);
    while (ASize > 0) {
        ssize_t n = ::write(FFd, p, ASize);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("Cannot write", errno);
        }
        p += n;
        ASize -= static_cast<std::size_t>(n);
    }
}

void AtomicFileWriter::Commit() {
    if (FFd < 0) throw Orvanda::OrvEIOError(("File " + FTarget + " is not open for writing.").c_str());
    if (::fchmod(FFd, FMode) != 0) Fail("Cannot set the permissions of", errno);
    if (::fsync(FFd) != 0) Fail("Cannot flush", errno);
    int fd = FFd;
    FFd = -1;
    if (::close(fd) != 0) Fail("Cannot close", errno);
    if (::rename(FTempName.c_str(), FTarget.c_str()) != 0) Fail("Cannot replace", errno);
    FTempName.clear();
    int dir = ::open(FolderOf(FTarget).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void AtomicFileWriter::Discard() {
    if (FFd >= 0) {
        ::close(FFd);
        FFd = -1;
    }
    if (!FTempName.empty()) {
        ::unlink(FTempName.c_str());
        FTempName.clear();
    }
}

void WriteFileAtomically(const std::string& ATarget, std::string_view ABytes, std::optional<mode_t> AMode) {
    AtomicFileWriter writer(ATarget, AMode);
    writer.Write(ABytes);
    writer.Commit();
}

std::string ReadWholeFile(const std::string& AFileName) {
    int fd = ::open(AFileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw Orvanda::OrvEIOError(("Cannot open " + AFileName + ": " + std::strerror(errno)).c_str());
    std::string out;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            throw Orvanda::OrvEIOError(("Cannot read " + AFileName + ": " + std::strerror(err)).c_str());
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

} // namespace Tavo
