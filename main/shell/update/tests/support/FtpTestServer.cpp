/*
 * Runs a loopback FTP server for the update tests as a child Python process with pyftpdlib,
 * serving a given root with a fixed user and password and optionally refusing MLSD or throttling
 * its rate. The constructor reads the port from the child's first output line; Kill and the
 * destructor end and reap the child. LoopbackPort gives a bound port that either refuses
 * connections or accepts them and never answers. The other helpers list a folder's file names
 * sorted, make reproducible byte patterns, and write a file together with its md5 companion.
 */
#include "main/shell/update/tests/support/FtpTestServer.h"

#include "main/core/platform/Md5.h"
#include "main/core/testing/TestFiles.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace Tavo::Testing {

namespace {

// The interpreter that has pyftpdlib: $TAVO_PYTHON, else the system's, else the first in PATH.
std::string Python() {
    // A set but empty TAVO_PYTHON is ignored, so the next choice is used.
    if (const char* chosen = std::getenv("TAVO_PYTHON"); chosen && *chosen) return chosen;
    if (::access("/usr/bin/python3", X_OK) == 0) return "/usr/bin/python3";
    return "python3";
}

// A socket bound to 127.0.0.1 on a port the system picks; its port in APort.
int BoundSocket(int& APort) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname then reads back the port it picked.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("bind failed");
    }
    APort = ntohs(address.sin_port);
    return fd;
}

} // namespace

FtpTestServer::FtpTestServer(std::filesystem::path ARoot, Options AOptions) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    std::vector<std::string> args = {Python(), TAVO_FTP_TEST_SERVER, "--root", ARoot.string(),
                                     "--user", User, "--password", Password};
    if (AOptions.RefuseMlsd) args.push_back("--no-mlsd");
    if (AOptions.BytesPerSecond > 0) {
        args.push_back("--rate");
        args.push_back(std::to_string(AOptions.BytesPerSecond));
    }
    std::vector<char*> argv;
    // argv points into args, so args must live until the spawn has returned.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output goes into the pipe, from which the port line is read; its input
    // is /dev/null.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const int spawned = ::posix_spawnp(&FPid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        FPid = -1;
        throw std::runtime_error("the FTP test server could not be started");
    }
    // The server names its port once it listens.
    std::string output;
    pollfd poller {pipeFds[0], POLLIN, 0};
    // Reads until the first newline, the child's end of output, or 30 seconds without data; only a
    // first line of the form "PORT n" gives the port.
    while (output.find('\n') == std::string::npos && ::poll(&poller, 1, 30000) > 0) {
        char buffer[256];
        const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
        if (got <= 0) break;
        output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeFds[0]);
    if (output.rfind("PORT ", 0) == 0) FPort = std::atoi(output.c_str() + 5);
    // FPort stays at 0 or below when the line is missing or not a number; Kill then reaps the
    // child before the error is thrown.
    if (FPort <= 0) {
        Kill();
        throw std::runtime_error("the FTP test server did not start (is python3-pyftpdlib installed?)");
    }
}

FtpTestServer::~FtpTestServer() { Kill(); }

std::string FtpTestServer::Host() const { return "127.0.0.1:" + std::to_string(FPort); }

void FtpTestServer::Kill() {
    const pid_t pid = FPid;
    if (pid <= 0) return;
    // FPid is cleared before the signal, so a second Kill, such as the destructor after a test's
    // own Kill, does nothing.
    FPid = -1;
    ::kill(pid, SIGKILL);
    int status = 0;
    // waitpid is retried when a signal interrupts it, so the child is always reaped and leaves no
    // zombie.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

LoopbackPort::LoopbackPort(bool AListen) {
    FSocket = BoundSocket(FPort);
    // Without listen the port refuses every connection; with listen the system accepts
    // connections, but nothing here ever answers them.
    if (AListen && ::listen(FSocket, 16) != 0) {
        ::close(FSocket);
        throw std::runtime_error("listen failed");
    }
}

LoopbackPort::~LoopbackPort() { ::close(FSocket); }

std::string LoopbackPort::Host() const { return "127.0.0.1:" + std::to_string(FPort); }

std::vector<std::string> FileNamesIn(const std::filesystem::path& AFolder) {
    std::vector<std::string> names;
    std::error_code ec;
    // With an error code a missing folder gives an empty list instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(AFolder, ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string PatternBytes(std::size_t ASize, int ASeed) {
    std::string bytes(ASize, '\0');
    // Byte i is (i * 31 + seed) mod 256; for seed 0, byte 9 is 279 & 255 = 23, and the pattern
    // repeats every 256 bytes.
    for (std::size_t i = 0; i < ASize; ++i) bytes[i] = static_cast<char>((i * 31 + static_cast<std::size_t>(ASeed)) & 0xFF);
    return bytes;
}

void PutWithCompanion(const std::filesystem::path& AFolder, const std::string& AName, const std::string& ABytes) {
    WriteText((AFolder / AName).string(), ABytes);
    // The companion holds the lower-case digest, two blanks and the file name, as md5sum writes
    // its lines.
    WriteText((AFolder / (AName + ".md5")).string(), MD5OfText(ABytes) + "  " + AName + "\n");
}

} // namespace Tavo::Testing
