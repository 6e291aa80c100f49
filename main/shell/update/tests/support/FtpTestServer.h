#pragma once
// A loopback FTP server for tests: pyftpdlib (ftp_test_server.py) serving one folder to one user
// and password on a port the system picks, so tests running in parallel never meet. A folder of it
// may carry fixed listings (".mlsd", ".list") for names no real folder can hold.
//
// Also loopback ports that never answer or refuse, for tests of clients that wait or fail.
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Tavo::Testing {

class FtpTestServer {
public:
    static constexpr const char* User = "tavo-update";
    static constexpr const char* Password = "Rk4-test-pw";

    struct Options {
        bool RefuseMlsd = false; // answers MLSD as an old server does (unknown command)
        int BytesPerSecond = 0;  // a slow data connection when above 0
    };

    // Starts the server on ARoot; throws std::runtime_error when it does not come up.
    explicit FtpTestServer(std::filesystem::path ARoot, Options AOptions);
    explicit FtpTestServer(std::filesystem::path ARoot) : FtpTestServer(std::move(ARoot), Options{}) {}
    ~FtpTestServer();
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    int Port() const { return FPort; }
    // "127.0.0.1:<port>", as the host setting takes it.
    std::string Host() const;
    // Ends the server at once (connections cut); safe to call twice. Any thread.
    void Kill();

private:
    pid_t FPid = -1;
    int FPort = 0;
};

// A TCP port of 127.0.0.1 held for one test: a silent server (AListen: connections are accepted
// by the system's backlog and never answered) or a refusing port (bound, so no one else gets it,
// but not listening).
class LoopbackPort {
public:
    explicit LoopbackPort(bool AListen);
    ~LoopbackPort();
    LoopbackPort(const LoopbackPort&) = delete;
    LoopbackPort& operator=(const LoopbackPort&) = delete;
    std::string Host() const;

private:
    int FSocket = -1;
    int FPort = 0;
};

// The names in a folder, sorted (none for a missing folder).
std::vector<std::string> FileNamesIn(const std::filesystem::path& AFolder);
// ASize bytes of a pattern that depends on ASeed (every byte value occurs).
std::string PatternBytes(std::size_t ASize, int ASeed = 1);
// An update file on the server with its companion, as md5sum writes it (digest, two blanks, name).
void PutWithCompanion(const std::filesystem::path& AFolder, const std::string& AName, const std::string& ABytes);

} // namespace Tavo::Testing
