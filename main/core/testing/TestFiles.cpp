/*
 * Test helpers rooted in the per-process folder that TestMain puts in TAVO_TEST_ROOT: numbered
 * scratch folders below it, and whole-file reads and writes that throw std::runtime_error on
 * failure. Two wrappers run an action under a lowered file-size limit or without effective Linux
 * capabilities and restore the old state on both normal and exceptional exit. RunAndWait spawns a
 * program without a shell and returns its exit code.
 */
#include "main/core/testing/TestFiles.h"

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <linux/capability.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace Tavo::Testing {

std::filesystem::path TestRoot() {
    const char* root = std::getenv("TAVO_TEST_ROOT");
    if (!root) throw std::runtime_error("TAVO_TEST_ROOT is not set: link the tavotesting main");
    return root;
}

ScratchDir::ScratchDir() {
    // Shared by every ScratchDir in the process; being atomic, objects made on different threads
    // still get distinct numbers (the first is scratch-1).
    static std::atomic<int> counter{0};
    FPath = TestRoot() / ("scratch-" + std::to_string(++counter));
    // Clears anything already under that name, so the folder always starts empty.
    std::filesystem::remove_all(FPath);
    std::filesystem::create_directories(FPath);
}

ScratchDir::~ScratchDir() {
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code ec;
    std::filesystem::remove_all(FPath, ec);
}

void WriteBytes(const std::string& AFile, const std::vector<std::uint8_t>& ABytes) {
    std::ofstream out(AFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(ABytes.data()), static_cast<std::streamsize>(ABytes.size()));
    // Checked after the write, so a failed open and a failed write both throw.
    if (!out) throw std::runtime_error("cannot write " + AFile);
}

void WriteText(const std::string& AFile, const std::string& AText) {
    WriteBytes(AFile, std::vector<std::uint8_t>(AText.begin(), AText.end()));
}

std::vector<std::uint8_t> ReadBytes(const std::string& AFile) {
    std::ifstream in(AFile, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + AFile);
    // istreambuf_iterator copies every byte unformatted, whitespace included.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadText(const std::string& AFile) {
    const auto bytes = ReadBytes(AFile);
    return std::string(bytes.begin(), bytes.end());
}

void WithFileSizeLimit(std::size_t ABytes, const std::function<void()>& AAction) {
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered; the hard limit stays, so the old soft limit can be set
    // again.
    small.rlim_cur = ABytes;
    setrlimit(RLIMIT_FSIZE, &small);
    try {
        AAction();
    } catch (...) {
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        throw;
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
}

void WithoutPrivileges(const std::function<void()>& AAction) {
    // Capabilities belong to the thread: this one alone sets them aside.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, saved) != 0) throw std::runtime_error("cannot read the capabilities");
    __user_cap_data_struct lowered[_LINUX_CAPABILITY_U32S_3]{};
    // The first field, the effective set, is cleared; permitted and inheritable stay, so the saved
    // set can be raised again.
    for (int i = 0; i < _LINUX_CAPABILITY_U32S_3; ++i) lowered[i] = {0, saved[i].permitted, saved[i].inheritable};
    if (::syscall(SYS_capset, &header, lowered) != 0) throw std::runtime_error("cannot lower the capabilities");
    struct Restore {
        __user_cap_header_struct* Header;
        __user_cap_data_struct* Saved;
        // Runs when AAction returns or throws, restoring the saved capabilities either way.
        ~Restore() { ::syscall(SYS_capset, Header, Saved); }
    } restore{&header, saved};
    AAction();
}

int RunAndWait(const std::vector<std::string>& AArgs, const std::string& AOutFile, const std::string& AErrFile) {
    if (AArgs.empty()) return -1;
    std::vector<char*> argv;
    // posix_spawn takes non-const pointers; the strings stay alive in AArgs until the call
    // returns.
    for (const std::string& a : AArgs) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, descriptors 1 and 2 open the files, truncated or created with mode 0600.
    posix_spawn_file_actions_addopen(&actions, 1, AOutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, AErrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    // argv[0] is used as a path with no PATH search, and the child inherits this process's
    // environment.
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // A child ended by a signal also yields -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace Tavo::Testing
