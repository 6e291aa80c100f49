/*
 * Gives the process its own temporary folder below the user's cache folder, plus helpers for
 * random names, unique files and checked file names. PrivateTempFolder and EmptyPrivateTempFolder
 * share the one PrivateFolder under its mutex. A forked child sees a Path whose Owner is not its
 * pid, so it makes its own folder and never removes its parent's. Before a folder is made, folders
 * that ended runs left behind are removed, and the one made is removed at exit by the process that
 * made it.
 */
#include "main/core/platform/TempFolder.h"

#include "main/core/OrvException.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <random>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tavo {

namespace {

std::string CacheBase() {
    // XDG_CACHE_HOME counts only when it is absolute; a relative or empty value falls through to
    // HOME, then to a per-user name in /tmp.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/tavo";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache/tavo";
    return "/tmp/tavo-" + std::to_string(::getuid());
}

// Owns the folder; its destructor (at exit) removes it, but only in the process that made it.
struct PrivateFolder {
    std::mutex Lock;
    std::string Path;
    pid_t Owner = 0;
    ~PrivateFolder() {
        if (!Path.empty() && Owner == ::getpid()) {
            std::error_code ec;
            std::filesystem::remove_all(Path, ec);
        }
    }
};

PrivateFolder& Folder() {
    static PrivateFolder folder;
    return folder;
}

// Removes the folders that earlier runs left behind when they ended without cleaning up: a folder
// "tmp-<pid>-XXXXXX" whose process no longer exists.
void RemoveStaleFolders(const std::string& ABase) {
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(ABase, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("tmp-", 0) != 0) continue;
        // Searching from index 4 finds the dash after the pid; dash == 4 means there are no
        // digits, as in "tmp--abc".
        const std::size_t dash = name.find('-', 4);
        if (dash == std::string::npos || dash == 4) continue;
        long pid = 0;
        for (std::size_t i = 4; i < dash; ++i) {
            // The cap keeps the long from overflowing; a non-digit or an over-long pid turns into
            // 0, and the entry is skipped.
            if (name[i] < '0' || name[i] > '9' || pid > 100000000) {
                pid = 0;
                break;
            }
            pid = pid * 10 + (name[i] - '0');
        }
        if (pid <= 0 || pid == ::getpid()) continue;
        // Signal 0 only probes the pid. Only ESRCH means the process is gone; EPERM means it lives
        // under another user, so its folder stays.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code rmEc;
        std::filesystem::remove_all(it->path(), rmEc);
    }
}

std::string RandomHex(std::size_t ACount) {
    static const char* digits = "0123456789ABCDEF";
    std::random_device rd;
    std::string out;
    while (out.size() < ACount) {
        unsigned v = rd();
        // Each draw gives eight hex digits, lowest nibble first, so 16 digits take two draws.
        for (int i = 0; i < 8 && out.size() < ACount; ++i, v >>= 4) out += digits[v & 15];
    }
    return out;
}

} // namespace

std::string PrivateTempFolder() {
    PrivateFolder& f = Folder();
    std::lock_guard<std::mutex> guard(f.Lock);
    if (!f.Path.empty() && f.Owner == ::getpid()) return f.Path;
    const std::string base = CacheBase();
    std::error_code ec;
    std::filesystem::create_directories(base, ec);
    // The folder that holds ours must be our own: in one that another user controls (a shared /tmp
    // when HOME is not set) that user could swap or read our files.
    struct stat st {};
    if (::stat(base.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        throw Orvanda::OrvEIOError(("Cannot create the temporary folder in " + base +
                                    ": the folder is missing or belongs to another user").c_str());
    RemoveStaleFolders(base);
    std::string name = base + "/tmp-" + std::to_string(::getpid()) + "-XXXXXX";
    // mkdtemp fills the XXXXXX in the buffer itself and creates the folder with mode 0700; on
    // failure Path stays empty, so the next call tries again.
    if (!::mkdtemp(name.data()))
        throw Orvanda::OrvEIOError(("Cannot create the temporary folder in " + base + ": " + std::strerror(errno)).c_str());
    f.Path = name;
    f.Owner = ::getpid();
    return f.Path;
}

void EmptyPrivateTempFolder() {
    PrivateFolder& f = Folder();
    std::lock_guard<std::mutex> guard(f.Lock);
    if (f.Path.empty()) return;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(f.Path, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        std::error_code rmEc;
        // Errors are ignored per entry so one entry that cannot be removed does not stop the rest;
        // the folder itself is kept.
        std::filesystem::remove_all(it->path(), rmEc);
    }
}

std::string NewGuidText() {
    // The 32 digits are grouped 8-4-4-4-12 and wrapped in braces.
    std::string h = RandomHex(32);
    return "{" + h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" +
           h.substr(20, 12) + "}";
}

std::string CreateUniqueFile(const std::string& AFolder, std::string_view APrefix, std::string_view ASuffix) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path = AFolder + "/" + std::string(APrefix) + RandomHex(16) + std::string(ASuffix);
        // O_EXCL fails with EEXIST when the name is taken, so another random name is tried, at
        // most 100 times; the file is created empty with mode 0600.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        // Any other error, such as a missing folder or no permission, would repeat on every name,
        // so it ends the loop at once.
        if (errno != EEXIST)
            throw Orvanda::OrvEIOError(("Cannot create a file in " + AFolder + ": " + std::strerror(errno)).c_str());
    }
    throw Orvanda::OrvEIOError(("Cannot create a unique file in " + AFolder + ".").c_str());
}

bool IsPlainFileName(std::string_view AName) {
    // These names, or one with a separator or NUL, would leave the folder or cut the path short;
    // '\' is refused as well.
    if (AName.empty() || AName == "." || AName == "..") return false;
    for (char c : AName)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

std::string JoinPlainFileName(std::string_view AFolder, std::string_view AName) {
    if (!IsPlainFileName(AName))
        throw Orvanda::OrvEWrongOperation(("'" + std::string(AName) + "' is not a plain file name.").c_str());
    std::string out(AFolder);
    // A '/' is added only when missing: "a" and "b" give "a/b", "a/" and "b" also give "a/b", and
    // an empty folder gives "/b".
    if (out.empty() || out.back() != '/') out += '/';
    out += AName;
    return out;
}

} // namespace Tavo
