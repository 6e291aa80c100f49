#pragma once
// The update client: one FTP session with the update server (libcurl), the scan of its folders for
// files newer than the installed ones, and the download of a file with its ".md5" companion.
//
// Safety: host, port and path go into the address through libcurl's URL builder, every path segment
// percent-encoded; user and password are handed to libcurl apart from the address and never logged.
// TLS is used whenever the server offers it (peers verified); a plain session is logged. Remote
// names are joined to the updates folder only after they are checked to be plain file names. A
// download arrives as "<name>.part" (its companion as "<name>.md5.part") and gets its real name only
// when both digests are 32 lower-case hexadecimal characters and equal, so an interrupted or
// unverified download never leaves a file the installer would take. Listings, descriptions and
// companions are read into memory up to fixed limits; a server that sends more is refused.
//
// Threads: a client belongs to the thread that uses it (the update window and the background
// check each own one). RequestStop may be called from any thread; the running transfer ends within
// about a second (libcurl's progress callback), and every later step fails at once.
#include "main/shell/update/UpdateNames.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

typedef void CURL;

namespace Tavo {

// The server settings (the settings record's update fields).
struct UpdateServer {
    std::string Host;         // "name" or "name:port" (port 21 when none); "[v6-address]:port"
    std::string User;         // empty: anonymous
    std::string Password;
    std::string Folder;       // scanned first; holds the descriptions file
    std::string SeriesFolder; // scanned second
};

// How long a transfer may take. A server that sends nothing for Stall ends it (the read time-out);
// one that keeps sending, however slowly, ends it when a listing, the descriptions file or a
// companion is not complete after Listing, or a file after Download. Logging in counts as a listing.
struct TransferLimits {
    std::chrono::milliseconds Stall{std::chrono::seconds(10)};
    std::chrono::milliseconds Listing{std::chrono::seconds(60)};
    std::chrono::milliseconds Download{std::chrono::minutes(30)};
};

// Receives the client's log lines (the update window's memo). A client without one is silent.
class UpdateLog {
public:
    virtual ~UpdateLog();
    // Adds a line, or replaces the last one (adding one when there is none).
    virtual void Log(const std::string& AText, bool AReplaceLast) = 0;
    virtual void RemoveLastLogLine() = 0;
};

// What a download came to, for the update window's row.
struct DownloadResult {
    bool Verified = false;     // the file lies under its real name in the updates folder
    bool DigestsTaken = false; // the two digest texts below were read
    std::string ComputedMD5;
    std::string ExpectedMD5;
    // "Loaded succesfully", "MD5 checksum error", "Cannot download <name>: <reason>" when the file
    // or its companion did not arrive, or empty (a name refused before any transfer).
    std::string Status;
};

class UpdateClient {
public:
    // Largest accepted sizes of what the server sends.
    static constexpr std::size_t MaxListingBytes = 8u << 20;
    static constexpr std::size_t MaxDescriptionBytes = 1u << 20;
    static constexpr std::uint64_t MaxFileBytes = 1ull << 30;
    static constexpr std::uint64_t MaxCompanionBytes = 64u << 10;
    // Connecting may take this long (the other limits are TransferLimits).
    static constexpr long ConnectTimeoutSeconds = 10;

    UpdateClient();
    ~UpdateClient();
    UpdateClient(const UpdateClient&) = delete;
    UpdateClient& operator=(const UpdateClient&) = delete;

    // The log sink (not owned; null: silent).
    void SetLog(UpdateLog* ALog) { FLog = ALog; }
    // The time limits of the next transfers (TransferLimits' defaults unless set).
    void SetTransferLimits(const TransferLimits& ALimits) { FLimits = ALimits; }
    const TransferLimits& Limits() const { return FLimits; }
    // Called now and then while a transfer waits (the window lets its events run); may be empty.
    void SetIdle(std::function<void()> AIdle) { FIdle = std::move(AIdle); }

    // Takes the settings for the next session: server, installed modules, the settings language and
    // the folder downloads go to. False (and every later Connect fails) when the host setting is no
    // host name with an optional port.
    bool ConfigureConnection(const UpdateServer& AServer, std::vector<PluginFiles> AInstalled, std::string ALanguage,
                             std::string ADownloadFolder);
    // Why the last ConfigureConnection refused the host setting ("No update server is set." or
    // that it is no host name); empty when it took it.
    const std::string& HostProblem() const { return FHostProblem; }
    // Connects and logs in; false (logged) on any failure, also when no host is configured.
    bool Connect();
    // Ends the session when there is one; false when ending it failed.
    bool Disconnect();
    bool Connected() const { return FConnected; }

    // Lists one remote folder (MLSD, else LIST) and appends every file worth offering to AFound,
    // adding their number to ACount. False with ACount set to 0 (and nothing appended) when the
    // listing fails or holds a line or a name outside the rules.
    bool ScanDirectory(const std::string& AFolder, int& ACount, std::vector<OfferedFile>& AFound);
    // IsNewerFile with this client's language and installed modules.
    bool IsNewer(std::string_view AName, std::string_view ABase, std::int32_t AMajor, std::int32_t AMinor,
                 std::int32_t ARelease, std::string_view ALanguage, std::uint8_t AKind) const;
    // Connect, scan both folders, disconnect (always). True when all succeeded.
    bool CheckSilently(int& ACount, std::vector<OfferedFile>* AFound = nullptr);
    // The lines of the descriptions file of the first folder; empty on any failure.
    std::vector<std::string> LoadDescriptions();
    // The login folder as the server reported it (empty before a session).
    std::string EntryFolder() const;

    // Downloads AFileName from ARemotePath with its companion and keeps it only when verified.
    DownloadResult DownloadAndVerify(const std::string& AFileName, const std::string& ARemotePath,
                                     const std::string& AVersion);
    // The digest of a local file; throws OrvEIOError "Cannot open file <path>" when it cannot be read.
    std::string CalcMD5(const std::string& ALocalFile);
    // The first 32 characters of a companion's first line; empty when it is missing or empty.
    std::string ReadMD5(const std::string& AMd5File);

    // Stops the running transfer and every later one. Any thread.
    void RequestStop() { FStop.store(true, std::memory_order_relaxed); }
    bool StopRequested() const { return FStop.load(std::memory_order_relaxed); }

    // The address of a remote path on the configured server (no user or password in it).
    std::string RemoteUrl(const std::string& APath, bool AFolder) const;

private:
    struct Sink;
    static std::size_t WriteCallback(char* AData, std::size_t ASize, std::size_t ACount, void* AClient);
    static std::size_t HeaderCallback(char* AData, std::size_t ASize, std::size_t ACount, void* AClient);
    static int ProgressCallback(void* AClient, std::int64_t ADownTotal, std::int64_t ADownNow, std::int64_t,
                                std::int64_t);

    void Log(const std::string& AText, bool AReplaceLast = false);
    void RemoveLastLogLine();
    void SetSessionOptions();
    // One transfer of a remote path into a sink, ended after ADeadline; false (logged) on failure.
    bool Transfer(const std::string& APath, bool AFolder, const char* ACommand, Sink& ASink,
                  std::chrono::milliseconds ADeadline);
    // Lists a folder; MLSD first, then LIST.
    bool ListFolder(const std::string& AFolder, std::vector<RemoteEntry>& AEntries);
    // Downloads into a new local file; false (what arrived removed) on failure.
    bool DownloadToFile(const std::string& ARemotePath, const std::string& ALocalFile, std::uint64_t ALimit,
                        std::chrono::milliseconds ADeadline);
    void DeleteLogged(const std::string& AFile);
    void CloseHandle();

    CURL* FCurl = nullptr;
    UpdateLog* FLog = nullptr;
    std::function<void()> FIdle;
    std::atomic<bool> FStop{false};
    TransferLimits FLimits;
    bool FConnected = false;
    UpdateServer FServer;
    std::string FHostName;    // as the address takes it (brackets kept around a v6 address)
    std::string FHostProblem; // why the host setting is unusable; empty when it is fine
    long FPort = 21;
    std::vector<PluginFiles> FInstalled;
    std::string FLanguage;
    std::string FDownloadFolder;
    // Session state seen through the server's replies.
    bool FTlsAccepted = false;
    std::string FLastFolderReply;
    std::string FEntryFolder;
    // Why the last transfer, or the local file it was to fill, failed; empty after a success.
    std::string FFailure;
    // The running transfer.
    Sink* FSink = nullptr;
    std::int64_t FLastKilobytes = -1;
    std::int64_t FLastIdleMs = 0;
    char FErrorBuffer[256] = {};
};

} // namespace Tavo
