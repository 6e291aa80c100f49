#include "main/core/platform/AtomicFile.h"

#include "main/core/OrvException.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tavo {

namespace {

constexpr char TempPrefix[] = ".tavo-write-";
// As many links as the system itself follows in one path before it answers ELOOP.
constexpr int MaxLinkHops = 40;

[[noreturn]] void ThrowIOError(const std::string& AText) { throw Orvanda::OrvEIOError(AText.c_str()); }

// The text of a symbolic link; empty when APath is none or cannot be read.
std::string LinkText(const std::string& APath) {
    std::string text(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink(APath.c_str(), text.data(), text.size());
        if (n < 0) return std::string();
        if (static_cast<std::size_t>(n) < text.size()) {
            text.resize(static_cast<std::size_t>(n));
            return text;
        }
        text.resize(text.size() * 2);
    }
}

mode_t CurrentUmask() {
    // Read without changing it (umask() itself would race with other threads).
    mode_t mask = 022;
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "Umask:", 6) == 0) {
                mask = static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8));
                break;
            }
        std::fclose(f);
    }
    return mask;
}

// Removes the temporary files of saves into AFolder that no writer holds any more: a writer keeps
// its file locked from creation to rename, so a file whose lock can be taken belongs to a save that
// was killed. The name is removed only while it still names the file that was locked.
void RemoveStaleTemporaries(const std::string& AFolder) {
    DIR* dir = ::opendir(AFolder.c_str());
    if (!dir) return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, TempPrefix, sizeof TempPrefix - 1) != 0) continue;
        const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat locked {};
        struct stat named {};
        if (::fstat(fd, &locked) == 0 && S_ISREG(locked.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == locked.st_dev &&
            named.st_ino == locked.st_ino)
            ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

} // namespace

std::string ResolveFileLinks(const std::string& APath) {
    std::string path = APath;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        if (hops == MaxLinkHops) ThrowIOError("Cannot write " + APath + ": " + std::strerror(ELOOP));
        const std::string link = LinkText(path);
        if (link.empty()) ThrowIOError("Cannot read the link " + path + ": " + std::strerror(errno));
        path = link.front() == '/' ? link : ContainingFolder(path) + "/" + link;
    }
}

AtomicFileWriter::AtomicFileWriter(std::string ATarget, std::optional<mode_t> ANewFileMode)
    : FTarget(std::move(ATarget)), FNewFileMode(ANewFileMode) {
    if (FTarget.empty()) throw Orvanda::OrvEIOError("Cannot write a file without a name.");
    FResolved = ResolveFileLinks(FTarget);
    TakeTargetState();
    const std::string folder = ContainingFolder(FResolved);
    RemoveStaleTemporaries(folder);
    for (;;) {
        std::string name = folder + "/" + TempPrefix + "XXXXXX";
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) Fail("Cannot create a temporary file for", errno);
        // A file system without flock gives no lock to anyone, so no other save removes the file.
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_nlink > 0) {
            FFd = fd;
            FTempName = name;
            return;
        }
        // Another save's clean-up took the file for a stale one before it was locked.
        ::close(fd);
    }
}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

// The permissions and owner the result takes: those of an existing target, which must be a
// writable regular file; for a new file the caller's mode or 0666 less the umask.
void AtomicFileWriter::TakeTargetState() {
    struct stat st {};
    if (::stat(FResolved.c_str(), &st) != 0) {
        FMode = FNewFileMode ? *FNewFileMode : (0666 & ~CurrentUmask());
        FKeepOwner = false;
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        Discard();
        ThrowIOError("Cannot write " + FTarget + ": it is not a regular file.");
    }
    if ((st.st_mode & S_IWUSR) == 0) {
        Discard();
        ThrowIOError("The file " + FTarget + " is read-only and was left unchanged.");
    }
    FMode = st.st_mode & 07777;
    FKeepOwner = st.st_uid != ::geteuid() || st.st_gid != ::getegid();
    FOwner = st.st_uid;
    FGroup = st.st_gid;
}

void AtomicFileWriter::Fail(const std::string& AWhat, int AErrno) {
    Discard();
    ThrowIOError(AWhat + " " + FTarget + ": " + std::strerror(AErrno));
}

void AtomicFileWriter::Write(const void* AData, std::size_t ASize) {
    if (FFd < 0) ThrowIOError("File " + FTarget + " is not open for writing.");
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
    if (FFd < 0) ThrowIOError("File " + FTarget + " is not open for writing.");
    // The target as it is now: it may have been made read-only, or created, while this was written.
    TakeTargetState();
    // The owner where the process may set it (root, or a group of its own); chown before chmod, as
    // chown clears the set-id bits.
    if (FKeepOwner && ::fchown(FFd, FOwner, FGroup) != 0) {
        // Not allowed: the file becomes the writer's, as any new file would.
    }
    if (::fchmod(FFd, FMode) != 0) Fail("Cannot set the permissions of", errno);
    if (::fsync(FFd) != 0) Fail("Cannot flush", errno);
    // Renamed while still locked, so that no clean-up takes it for stale in between.
    if (::rename(FTempName.c_str(), FResolved.c_str()) != 0) Fail("Cannot replace", errno);
    FTempName.clear();
    // The bytes are on disk (fsync above); a late close error changes nothing for them.
    ::close(FFd);
    FFd = -1;
    int dir = ::open(ContainingFolder(FResolved).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void AtomicFileWriter::Discard() {
    // Removed while still locked, then closed.
    if (!FTempName.empty()) {
        ::unlink(FTempName.c_str());
        FTempName.clear();
    }
    if (FFd >= 0) {
        ::close(FFd);
        FFd = -1;
    }
}

void WriteFileAtomically(const std::string& ATarget, std::string_view ABytes, std::optional<mode_t> ANewFileMode) {
    AtomicFileWriter writer(ATarget, ANewFileMode);
    writer.Write(ABytes);
    writer.Commit();
}

std::string ContainingFolder(const std::string& APath) {
    std::size_t slash = APath.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return APath.substr(0, slash);
}

std::string ReadWholeFile(const std::string& AFileName) {
    std::optional<std::string> bytes = ReadWholeFileIfExists(AFileName);
    if (!bytes) throw Orvanda::OrvEIOError(("Cannot open " + AFileName + ": " + std::strerror(ENOENT)).c_str());
    return std::move(*bytes);
}

std::optional<std::string> ReadWholeFileIfExists(const std::string& AFileName) {
    int fd = ::open(AFileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) return std::nullopt;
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
