/*
 * Runs the update client's FTP session through one libcurl easy handle. ConfigureConnection checks
 * and stores the host and port. Connect opens a fresh handle and logs in with a request that
 * carries no body, and every later listing or download reuses that handle through Transfer. During
 * each transfer FSink points at a Sink, so WriteCallback sends bytes to memory or to a file
 * descriptor under a byte limit, HeaderCallback reads reply codes and ProgressCallback logs
 * progress, runs the idle hook and honours RequestStop. The order of calls is ConfigureConnection,
 * then Connect, then scans or downloads, then Disconnect.
 */
#include "main/shell/update/UpdateClient.h"

#include "main/core/OrvException.h"
#include "main/core/helpers/MessageValues.h"
#include "main/core/helpers/Versions.h"
#include "main/core/platform/Folders.h"
#include "main/core/platform/Numbers.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace Tavo {

namespace {

// Shared by ConfigureConnection (as FHostProblem) and Connect (as its log line when no host is
// kept).
const char* const NoServerText = "No update server is set.";
// Becomes FFailure whenever a transfer is refused or ended because RequestStop was called.
const char* const StoppedText = "Transfer stopped";

// libcurl's global set-up is not safe against a second thread doing it at the same time.
void EnsureCurl() {
    // call_once makes every UpdateClient constructor, on any thread, share a single
    // curl_global_init.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A steady clock, so the 50 ms idle throttle in ProgressCallback does not jump when the wall clock
// is changed.
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Percent-encodes one path segment; only unreserved characters stay as they are, so a segment can
// never add a "/" or a dot segment to the address.
std::string EncodeSegment(std::string_view ASegment) {
    // Example: a space (byte 0x20) gives hex[2] and hex[0], so "%20"; a "/" becomes "%2F", so it
    // can never split the segment.
    static const char hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (char c : ASegment) {
        const auto u = static_cast<unsigned char>(c);
        const bool unreserved = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                                c == '-' || c == '_' || c == '~' || c == '.';
        if (unreserved) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += hex[u >> 4];
            encoded += hex[u & 15];
        }
    }
    // "." and ".." would be removed as dot segments.
    if (encoded == "." || encoded == "..") {
        // Example: ".." becomes "%2E%2E", one "%2E" per character, so the URL parser keeps it as a
        // name instead of resolving it.
        std::string dots;
        for (std::size_t i = 0; i < encoded.size(); ++i) dots += "%2E";
        return dots;
    }
    return encoded;
}

// The server's text after the reply code, fit for the log.
std::string ReplyText(std::string_view ALine) {
    // Example: "220 Welcome" gives "Welcome"; a line of four characters or fewer gives empty text.
    return PrintableText(ALine.size() > 4 ? ALine.substr(4) : std::string_view());
}

// The folder of a "257" reply: the text between the first quote and the closing one ("" inside
// stands for one quote).
std::string QuotedFolder(std::string_view ALine) {
    // Example: 257 "/pub/a""b" is current gives /pub/a"b. A line without a quote gives empty text,
    // and an unclosed quote takes the rest of the line.
    const std::size_t open = ALine.find('"');
    if (open == std::string_view::npos) return {};
    std::string folder;
    for (std::size_t i = open + 1; i < ALine.size(); ++i) {
        if (ALine[i] != '"') {
            folder += ALine[i];
        } else if (i + 1 < ALine.size() && ALine[i + 1] == '"') {
            folder += '"';
            ++i;
        } else {
            break;
        }
    }
    return PrintableText(folder);
}

} // namespace

UpdateLog::~UpdateLog() = default;

// Where a transfer's bytes go: memory up to a limit, or a file descriptor.
struct UpdateClient::Sink {
    // WriteCallback prefers Memory when it is set; Fd is used only when Memory is null.
    std::string* Memory = nullptr;
    int Fd = -1;
    // Bytes plus the next chunk is compared with Limit before anything is stored, so a Limit of 0
    // refuses any non-empty body.
    std::uint64_t Limit = 0;
    std::uint64_t Bytes = 0;
    // The flags tell Transfer and ListFolder why a transfer failed: too large, too slow, or a
    // local write error.
    bool TooLarge = false;
    bool TimedOut = false;
    int WriteError = 0;
};

// The global set-up must precede any curl_easy_init, which Connect performs.
UpdateClient::UpdateClient() { EnsureCurl(); }

// Closes the handle without Disconnect's log lines; the handle holds this client as callback data,
// so it must not outlive it.
UpdateClient::~UpdateClient() { CloseHandle(); }

// AReplaceLast lets the running "Read <n>KB" line overwrite itself.
void UpdateClient::Log(const std::string& AText, bool AReplaceLast) {
    if (FLog) FLog->Log(AText, AReplaceLast);
}

void UpdateClient::RemoveLastLogLine() {
    if (FLog) FLog->RemoveLastLogLine();
}

bool UpdateClient::ConfigureConnection(const UpdateServer& AServer, std::vector<PluginFiles> AInstalled,
                                       std::string ALanguage, std::string ADownloadFolder) {
    FServer = AServer;
    FInstalled = std::move(AInstalled);
    FLanguage = std::move(ALanguage);
    FDownloadFolder = std::move(ADownloadFolder);
    // Cleared first so a refused setting leaves FHostName empty, which makes every Connect fail
    // with FHostProblem.
    FHostName.clear();
    FHostProblem.clear();
    // The FTP default, used when the setting names no port.
    FPort = 21;

    // "name", "name:port", "[v6]" or "[v6]:port"; the URL builder checks the name itself.
    std::string host = AServer.Host;
    while (!host.empty() && (host.back() == ' ' || host.back() == '\t')) host.pop_back();
    while (!host.empty() && (host.front() == ' ' || host.front() == '\t')) host.erase(0, 1);
    // A setting that is blank after trimming counts as no server at all.
    if (host.empty()) {
        FHostProblem = NoServerText;
        return false;
    }
    std::string name = host, port;
    // Example: "[::1]:2121" has its "]" at index 4 followed by ':', so the name is "[::1]" and the
    // port is "2121"; "[::1]x" or a missing "]" empties the name and is refused.
    if (host.front() == '[') {
        const std::size_t close = host.find(']');
        if (close == std::string::npos || (close + 1 < host.size() && host[close + 1] != ':')) {
            name.clear();
        } else {
            name = host.substr(0, close + 1);
            // "[::1]:" leaves the port empty; the trailing ':' is then refused by the check below.
            if (close + 1 < host.size()) port = host.substr(close + 2);
        }
    } else if (const std::size_t colon = host.find(':'); colon != std::string::npos) {
        // Two colons without brackets (a bare v6 address) empty the name, so the setting is
        // refused.
        name = host.find(':', colon + 1) == std::string::npos ? host.substr(0, colon) : std::string();
        port = host.substr(colon + 1);
    }
    bool ok = !name.empty();
    if (ok && !port.empty()) {
        // Only one to five decimal digits from 1 to 65535 pass. Example: "990" is accepted, while
        // "0", "65536" and "+21" are refused.
        int number = 0;
        ok = port.size() <= 5 && port.find_first_not_of("0123456789") == std::string::npos &&
             TryStrToInt(port, number) && number >= 1 && number <= 65535;
        // Stored even when refused; the failure branch resets it to 21.
        FPort = number;
    } else if (host.back() == ':') {
        ok = false;
    }
    if (ok) {
        // libcurl's URL parser decides whether the name, brackets included, is a valid host part.
        CURLU* url = curl_url();
        ok = url && curl_url_set(url, CURLUPART_HOST, name.c_str(), 0) == CURLUE_OK;
        curl_url_cleanup(url);
    }
    if (!ok) {
        // The message quotes the setting as typed, made printable and shortened.
        FHostProblem = "The update server setting \"" + ShortenedForMessage(PrintableText(AServer.Host)) +
                       "\" is not a host name.";
        FPort = 21;
        return false;
    }
    FHostName = name;
    return true;
}

// Splits APath on "/" and drops empty segments, then encodes each segment. Example: "/pub/up"
// gives "/%2Fpub/up", because the first segment of an absolute path gets "%2F" so that libcurl
// starts from the server's root. With AFolder a "/" is appended, and an empty path gives "/".
std::string UpdateClient::RemoteUrl(const std::string& APath, bool AFolder) const {
    std::string path = "/";
    bool first = true;
    std::size_t start = 0;
    // The condition uses <= so the text after the last "/" is read, and an empty path runs the
    // loop once.
    while (start <= APath.size()) {
        std::size_t end = APath.find('/', start);
        if (end == std::string::npos) end = APath.size();
        const std::string_view segment = std::string_view(APath).substr(start, end - start);
        start = end + 1;
        if (segment.empty()) continue;
        if (!first) path += '/';
        // An absolute folder starts at the server's root, not at the login folder.
        if (first && !APath.empty() && APath.front() == '/') path += "%2F";
        path += EncodeSegment(segment);
        first = false;
    }
    // path always begins with "/", so back() never reads an empty string.
    if (AFolder && path.back() != '/') path += '/';
    std::string result;
    CURLU* url = curl_url();
    if (!url) return result;
    char* text = nullptr;
    // CURLU_PATH_AS_IS keeps the "%2F" and the encoded dots exactly as built. On any failure the
    // result stays empty.
    if (curl_url_set(url, CURLUPART_SCHEME, "ftp", 0) == CURLUE_OK &&
        curl_url_set(url, CURLUPART_HOST, FHostName.c_str(), 0) == CURLUE_OK &&
        curl_url_set(url, CURLUPART_PORT, std::to_string(FPort).c_str(), 0) == CURLUE_OK &&
        curl_url_set(url, CURLUPART_PATH, path.c_str(), CURLU_PATH_AS_IS) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_URL, &text, 0) == CURLUE_OK && text)
        result = text;
    curl_free(text);
    curl_url_cleanup(url);
    return result;
}

// Applied to each new handle in Connect, before the login request.
void UpdateClient::SetSessionOptions() {
    curl_easy_setopt(FCurl, CURLOPT_NOSIGNAL, 1L);
    // Only ftp is allowed, so nothing can lead the handle to another protocol.
    curl_easy_setopt(FCurl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(FCurl, CURLOPT_PATH_AS_IS, 1L);
    if (!FServer.User.empty()) {
        curl_easy_setopt(FCurl, CURLOPT_USERNAME, FServer.User.c_str());
        curl_easy_setopt(FCurl, CURLOPT_PASSWORD, FServer.Password.c_str());
    }
    // Encrypted whenever the server offers it; its certificate must then check out.
    curl_easy_setopt(FCurl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    // With CURLUSESSL_TRY the session falls back to plain FTP when the server refuses TLS. When
    // TLS is used, the certificate and host name must verify.
    curl_easy_setopt(FCurl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(FCurl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Passive mode, data connections only to the server itself, no proxy.
    curl_easy_setopt(FCurl, CURLOPT_FTP_USE_EPSV, 1L);
    // libcurl reuses the control connection's address rather than the one in the PASV reply.
    curl_easy_setopt(FCurl, CURLOPT_FTP_SKIP_PASV_IP, 1L);
    // One CWD to the whole folder, then the command on the file name.
    curl_easy_setopt(FCurl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    // An empty proxy and a no-proxy list of "*" keep proxies from the environment out.
    curl_easy_setopt(FCurl, CURLOPT_PROXY, "");
    curl_easy_setopt(FCurl, CURLOPT_NOPROXY, "*");
    // Connect time-out, and the read time-out as a speed floor: nothing for that long ends it. A
    // trickle passes the floor; the deadline of each transfer (Transfer) ends that.
    const long stallSeconds = std::max(1L, static_cast<long>((FLimits.Stall.count() + 999) / 1000));
    curl_easy_setopt(FCurl, CURLOPT_CONNECTTIMEOUT, ConnectTimeoutSeconds);
    curl_easy_setopt(FCurl, CURLOPT_SERVER_RESPONSE_TIMEOUT, stallSeconds);
    // Less than 1 byte per second for stallSeconds aborts the transfer.
    curl_easy_setopt(FCurl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(FCurl, CURLOPT_LOW_SPEED_TIME, stallSeconds);
    // The buffer is a member, so it lives as long as the handle; Connect and Transfer clear it
    // before each request.
    curl_easy_setopt(FCurl, CURLOPT_ERRORBUFFER, FErrorBuffer);
    curl_easy_setopt(FCurl, CURLOPT_HEADERFUNCTION, &UpdateClient::HeaderCallback);
    // All three callbacks receive this client and read its FSink, FStop and log members.
    curl_easy_setopt(FCurl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(FCurl, CURLOPT_WRITEFUNCTION, &UpdateClient::WriteCallback);
    curl_easy_setopt(FCurl, CURLOPT_WRITEDATA, this);
    // Progress must be switched on, or ProgressCallback (and so RequestStop) would never run.
    curl_easy_setopt(FCurl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(FCurl, CURLOPT_XFERINFOFUNCTION, &UpdateClient::ProgressCallback);
    curl_easy_setopt(FCurl, CURLOPT_XFERINFODATA, this);
}

// Returning less than length makes libcurl abort the transfer; Transfer then reads the Sink's
// flags to name the reason.
std::size_t UpdateClient::WriteCallback(char* AData, std::size_t ASize, std::size_t ACount, void* AClient) {
    auto* client = static_cast<UpdateClient*>(AClient);
    Sink* sink = client->FSink;
    const std::size_t length = ASize * ACount;
    // FSink is null outside Transfer, for example during the login request.
    if (!sink) return length; // nothing expected (the login request): drop it
    // Checked before storing, so a chunk that would cross the limit is not stored at all.
    if (sink->Bytes + length > sink->Limit) {
        sink->TooLarge = true;
        return 0;
    }
    if (sink->Memory) {
        sink->Memory->append(AData, length);
    } else {
        std::size_t done = 0;
        while (done < length) {
            // Loops over partial writes and retries on EINTR; a write of zero bytes is reported as
            // ENOSPC.
            const ssize_t written = ::write(sink->Fd, AData + done, length - done);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                sink->WriteError = written < 0 ? errno : ENOSPC;
                return 0;
            }
            done += static_cast<std::size_t>(written);
        }
    }
    // Bytes counts only chunks that were fully stored.
    sink->Bytes += length;
    return length;
}

// Receives the server's reply lines on the control connection and acts on a few codes; every line
// is accepted.
std::size_t UpdateClient::HeaderCallback(char* AData, std::size_t ASize, std::size_t ACount, void* AClient) {
    auto* client = static_cast<UpdateClient*>(AClient);
    std::string_view line(AData, ASize * ACount);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    // Only the last line of a reply (the code followed by a blank) counts.
    if (line.size() < 4 || line[3] != ' ') return ASize * ACount;
    // Multi-line replies ("220-...") are skipped; only the final line, with a space after the
    // code, is acted on.
    const std::string_view code = line.substr(0, 3);
    if (code == "220") {
        client->Log("[IFTP] Connected: " + ReplyText(line));
        client->Log("[IFTP] Client connected.");
    } else if (code == "230") {
        client->Log("[IFTP] Client logged in");
    } else if (code == "234") {
        // 234 accepts AUTH TLS; Connect logs an unencrypted session when it was never seen.
        client->FTlsAccepted = true;
    } else if (code == "257") {
        // 257 answers PWD, both at login (the folder Connect keeps) and for the "*PWD" sent before
        // each listing.
        client->FLastFolderReply = QuotedFolder(line);
    }
    return ASize * ACount;
}

// A non-zero return makes libcurl end the transfer, so a stop takes effect at the next progress
// call.
int UpdateClient::ProgressCallback(void* AClient, std::int64_t, std::int64_t ADownNow, std::int64_t, std::int64_t) {
    auto* client = static_cast<UpdateClient*>(AClient);
    if (client->StopRequested()) return 1;
    if (client->FSink && ADownNow > 0) {
        // Logs only when the whole-KB count changes. Example: 3000 bytes give 2; since Transfer
        // resets FLastKilobytes to -1, the first 500 bytes log "Read 0KB".
        const std::int64_t kilobytes = ADownNow / 1024;
        if (kilobytes != client->FLastKilobytes) {
            client->FLastKilobytes = kilobytes;
            client->Log("[IFTP] Read " + IntToStr(kilobytes) + "KB", true);
        }
    }
    if (client->FIdle) {
        const std::int64_t now = NowMs();
        // The idle hook runs at most every 50 ms.
        if (now - client->FLastIdleMs >= 50) {
            client->FLastIdleMs = now;
            client->FIdle();
        }
    }
    // Checked again because the idle hook may have called RequestStop.
    return client->StopRequested() ? 1 : 0;
}

void UpdateClient::CloseHandle() {
    if (!FCurl) return;
    // After a stop the farewell to the server must not wait long.
    if (StopRequested()) curl_easy_setopt(FCurl, CURLOPT_SERVER_RESPONSE_TIMEOUT, 1L);
    // Cleanup may say goodbye to the server; after a stop that wait was cut to 1 s just above.
    curl_easy_cleanup(FCurl);
    FCurl = nullptr;
    FConnected = false;
}

// Always starts from a fresh handle, so a failed session never leaks into the next one.
bool UpdateClient::Connect() {
    CloseHandle();
    FTlsAccepted = false;
    FEntryFolder.clear();
    if (StopRequested()) return false;
    if (FHostName.empty()) {
        Log("[IFTP] " + (FHostProblem.empty() ? std::string(NoServerText) : FHostProblem));
        return false;
    }
    FCurl = curl_easy_init();
    if (!FCurl) {
        Log("[IFTP] The FTP client could not be started.");
        return false;
    }
    SetSessionOptions();
    Log("[IFTP] Resolving: " + FHostName);
    Log("[IFTP] Connecting: " + FHostName + ":" + std::to_string(FPort));
    // Logging in is a request without a transfer; the session stays open for the next ones.
    const std::string url = RemoteUrl("", true);
    curl_easy_setopt(FCurl, CURLOPT_URL, url.c_str());
    // NOBODY logs in without listing anything; it is reset afterwards so later requests transfer
    // bodies.
    curl_easy_setopt(FCurl, CURLOPT_NOBODY, 1L);
    // Logging in runs under the Listing deadline.
    curl_easy_setopt(FCurl, CURLOPT_TIMEOUT_MS, static_cast<long>(FLimits.Listing.count()));
    FErrorBuffer[0] = 0;
    const CURLcode result = curl_easy_perform(FCurl);
    curl_easy_setopt(FCurl, CURLOPT_NOBODY, 0L);
    if (result != CURLE_OK) {
        Log("[IFTP] " + PrintableText(FErrorBuffer[0] ? FErrorBuffer : curl_easy_strerror(result)));
        CloseHandle();
        return false;
    }
    FConnected = true;
    // The 257 reply seen during login, or empty when none came.
    FEntryFolder = FLastFolderReply;
    if (!FTlsAccepted) Log("[IFTP] Connection is not encrypted.");
    return true;
}

// Always returns true; the lines are logged only when a session had logged in.
bool UpdateClient::Disconnect() {
    if (!FCurl) return true;
    const bool connected = FConnected;
    if (connected) Log("[IFTP] Disconnecting: " + FHostName);
    CloseHandle();
    if (connected) {
        Log("[IFTP] Disconnected: " + FHostName);
        Log("[IFTP] Client disconnected");
    }
    return true;
}

std::string UpdateClient::EntryFolder() const { return FEntryFolder; }

bool UpdateClient::Transfer(const std::string& APath, bool AFolder, const char* ACommand, Sink& ASink,
                            std::chrono::milliseconds ADeadline) {
    // Cleared so a success leaves FFailure empty.
    FFailure.clear();
    if (StopRequested() || !FCurl || !FConnected) {
        FFailure = StopRequested() ? StoppedText : "Not connected to the update server";
        return false;
    }
    const std::string url = RemoteUrl(APath, AFolder);
    curl_easy_setopt(FCurl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(FCurl, CURLOPT_TIMEOUT_MS, static_cast<long>(ADeadline.count()));
    // "MLSD" or "LIST" replaces the listing command; nullptr restores libcurl's default request
    // for the path.
    curl_easy_setopt(FCurl, CURLOPT_CUSTOMREQUEST, ACommand);
    // libcurl refuses early when the server announces a larger size; WriteCallback still enforces
    // the limit while bytes arrive.
    curl_easy_setopt(FCurl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(ASink.Limit));
    // The folder as the server names it, asked right before the transfer.
    curl_slist* ask = AFolder ? curl_slist_append(nullptr, "*PWD") : nullptr;
    // The leading "*" in "*PWD" lets the transfer go on if PWD fails; the 257 reply fills
    // FLastFolderReply.
    curl_easy_setopt(FCurl, CURLOPT_PREQUOTE, ask);
    // Cleared so an earlier listing's folder is not logged for this one.
    FLastFolderReply.clear();
    FSink = &ASink;
    FLastKilobytes = -1;
    FErrorBuffer[0] = 0;
    // Progress lines replace this line, so exactly one line is removed afterwards.
    Log("[IFTP] Begin read");
    const CURLcode result = curl_easy_perform(FCurl);
    RemoveLastLogLine();
    FSink = nullptr;
    // Unset before the list is freed, so the handle never keeps a pointer to freed memory.
    curl_easy_setopt(FCurl, CURLOPT_PREQUOTE, nullptr);
    curl_easy_setopt(FCurl, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_slist_free_all(ask);
    if (result == CURLE_OK) return true;
    // Every line names the remote path; FFailure keeps the reason alone for the download's row.
    const std::string path = PrintableText(APath);
    const std::string said = PrintableText(FErrorBuffer[0] ? FErrorBuffer : curl_easy_strerror(result));
    // The stop reason is checked first, then size, then local write errors, then time-outs.
    if (StopRequested()) {
        FFailure = StoppedText;
        Log("[IFTP] Transfer stopped.");
    } else if (ASink.TooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        ASink.TooLarge = true;
        FFailure = "The server sent more than " + IntToStr(static_cast<std::int64_t>(ASink.Limit)) + " bytes";
        Log(FFailure + " for " + path + ".");
    } else if (ASink.WriteError) {
        const std::string why = PrintableText(std::strerror(ASink.WriteError));
        FFailure = "Cannot write the download: " + why;
        Log("[IFTP] Cannot write the download of " + path + ": " + why);
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
        ASink.TimedOut = true;
        FFailure = "The server took too long: " + said;
        Log("[IFTP] The server took too long with " + path + ": " + said);
    } else {
        FFailure = said;
        Log(std::string("[IFTP] Cannot ") + (AFolder ? "list " : "download ") + path + ": " + said);
    }
    return false;
}

bool UpdateClient::ListFolder(const std::string& AFolder, std::vector<RemoteEntry>& AEntries) {
    std::string listing;
    Sink sink;
    sink.Memory = &listing;
    sink.Limit = MaxListingBytes;
    // LIST is retried only when MLSD failed for some other reason than size, time or a stop.
    // FConnected is cleared only by CloseHandle.
    bool ok = Transfer(AFolder, true, "MLSD", sink, FLimits.Listing);
    if (!ok && !sink.TooLarge && !sink.TimedOut && !StopRequested() && FConnected) {
        // An older server knows no MLSD; its LIST in the Unix long form will do.
        Log("Listing with LIST.");
        listing.clear();
        // A fresh Sink clears Bytes and every flag from the MLSD attempt.
        sink = Sink();
        sink.Memory = &listing;
        sink.Limit = MaxListingBytes;
        ok = Transfer(AFolder, true, "LIST", sink, FLimits.Listing);
    }
    if (!ok) return false;
    // Logs the folder as the server names it, falling back to the path that was asked for.
    Log(FLastFolderReply.empty() ? AFolder : FLastFolderReply);
    std::string badLine;
    // One unrecognised line fails the whole listing.
    if (!ParseListing(listing, AEntries, badLine)) {
        Log("Unrecognised listing line: " + PrintableText(badLine));
        return false;
    }
    return true;
}

bool UpdateClient::IsNewer(std::string_view AName, std::string_view ABase, std::int32_t AMajor, std::int32_t AMinor,
                           std::int32_t ARelease, std::string_view ALanguage, std::uint8_t AKind) const {
    return IsNewerFile(AName, ABase, AMajor, AMinor, ARelease, ALanguage, AKind, FLanguage, FInstalled);
}

// On failure ACount becomes 0 and AFound is untouched; on success the newer files are appended and
// counted.
bool UpdateClient::ScanDirectory(const std::string& AFolder, int& ACount, std::vector<OfferedFile>& AFound) {
    std::vector<RemoteEntry> entries;
    if (!ListFolder(AFolder, entries)) {
        ACount = 0;
        return false;
    }
    std::vector<OfferedFile> found;
    for (const RemoteEntry& entry : entries) {
        if (!entry.IsFile) continue;
        if (!IsPlainPrintableFileName(entry.Name)) {
            Log("Refused remote name (not a plain file name): " + PrintableText(entry.Name));
            continue;
        }
        // Dot names and the descriptions file are never offered.
        if (entry.Name.front() == '.' || entry.Name == DescriptionsFileName) continue;
        ModuleFileInfo info;
        try {
            info = ParseModuleFileName(entry.Name);
        } catch (const Orvanda::OrvException&) {
            // A single name outside the rules fails the whole folder, not just that entry.
            Log("Remote name outside the update naming rules: " + PrintableText(entry.Name));
            ACount = 0;
            return false;
        }
        std::string extension = info.Extension;
        while (!extension.empty() && static_cast<unsigned char>(extension.back()) <= ' ') extension.pop_back();
        // Trailing blanks and control characters are trimmed first, so ".md5 " is also skipped as
        // a companion.
        if (extension == ".md5") continue;
        if (!IsNewer(entry.Name, info.BaseName, info.Major, info.Minor, info.Release, info.Language, info.Kind))
            continue;
        Log("Found: " + info.BaseName + " (Version " + info.VersionText + ")");
        OfferedFile file;
        file.FileName = entry.Name;
        file.BaseName = info.BaseName;
        file.VersionText = info.VersionText;
        // Example: folder "/pub" or "/pub/" with name "a" gives "/pub/a"; an empty folder gives
        // "/a".
        file.RemotePath = (AFolder.empty() || AFolder.back() != '/' ? AFolder + "/" : AFolder) + entry.Name;
        file.Kind = info.Kind;
        file.Size = entry.Size;
        found.push_back(std::move(file));
    }
    // Adds to ACount without resetting it, so CheckSilently's two scans sum up.
    ACount += static_cast<int>(found.size());
    AFound.insert(AFound.end(), found.begin(), found.end());
    return true;
}

bool UpdateClient::CheckSilently(int& ACount, std::vector<OfferedFile>* AFound) {
    std::vector<OfferedFile> found;
    // The calls short-circuit: a failed first scan skips the second one, but Disconnect still
    // runs.
    bool ok = Connect() && ScanDirectory(FServer.Folder, ACount, found) &&
              ScanDirectory(FServer.SeriesFolder, ACount, found);
    Disconnect();
    // Receives whatever was appended, even when ok is false.
    if (AFound) *AFound = std::move(found);
    return ok;
}

std::vector<std::string> UpdateClient::LoadDescriptions() {
    std::string bytes;
    Sink sink;
    sink.Memory = &bytes;
    sink.Limit = MaxDescriptionBytes;
    // Ends the folder with "/" before the file name is appended.
    const std::string folder = FServer.Folder.empty() || FServer.Folder.back() != '/' ? FServer.Folder + "/" : FServer.Folder;
    if (!Transfer(folder + DescriptionsFileName, false, nullptr, sink, FLimits.Listing)) return {};
    return DescriptionLines(bytes);
}

bool UpdateClient::DownloadToFile(const std::string& ARemotePath, const std::string& ALocalFile, std::uint64_t ALimit,
                                  std::chrono::milliseconds ADeadline) {
    // O_NOFOLLOW refuses a link at the final name; O_TRUNC empties a ".part" left by an earlier
    // attempt.
    const int fd = ::open(ALocalFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        FFailure = "Cannot create file " + ALocalFile + ": " + std::strerror(errno);
        Log(FFailure);
        return false;
    }
    Sink sink;
    sink.Fd = fd;
    sink.Limit = ALimit;
    bool ok = Transfer(ARemotePath, false, nullptr, sink, ADeadline);
    // A close error counts only when the transfer itself succeeded, so the first reason stays in
    // FFailure.
    if (::close(fd) != 0 && ok) {
        FFailure = "Cannot write file " + ALocalFile + ": " + std::strerror(errno);
        Log(FFailure);
        ok = false;
    }
    // A failed download leaves no partial file behind.
    if (!ok) ::unlink(ALocalFile.c_str());
    return ok;
}

void UpdateClient::DeleteLogged(const std::string& AFile) {
    struct stat st {};
    // lstat does not follow links, so a link is removed itself; a missing file is neither removed
    // nor logged.
    if (::lstat(AFile.c_str(), &st) != 0) return;
    ::unlink(AFile.c_str());
    Log("File: " + AFile + " deleted.");
}

// A failure to read both logs and throws; DownloadAndVerify catches it.
std::string UpdateClient::CalcMD5(const std::string& ALocalFile) {
    Log("Creating MD5 for " + ALocalFile);
    std::optional<std::string> digest = FileMD5(ALocalFile);
    if (!digest) {
        const std::string message = "Cannot open file " + ALocalFile;
        Log(message);
        throw Orvanda::OrvEIOError(message.c_str());
    }
    return *digest;
}

std::string UpdateClient::ReadMD5(const std::string& AMd5File) {
    Log("Loading MD5 hash sum for " + AMd5File);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(AMd5File.c_str(), "rb"), &std::fclose);
    if (!file) {
        Log("Cannot open file " + AMd5File);
        return {};
    }
    char buffer[64] = {};
    // Reads at most 32 bytes and cuts at the first line end. Example: a 32-digit digest followed
    // by "  name\n" gives the digest alone.
    const std::size_t read = std::fread(buffer, 1, 32, file.get());
    std::string line(buffer, read);
    const std::size_t end = line.find_first_of("\r\n");
    if (end != std::string::npos) line.resize(end);
    return line;
}

// The file and then its companion arrive under ".part" names; only equal digests rename the file
// to its real name.
DownloadResult UpdateClient::DownloadAndVerify(const std::string& AFileName, const std::string& ARemotePath,
                                               const std::string& /*AVersion*/) {
    DownloadResult result;
    // An empty download folder is refused with the same log line, before anything is created.
    if (!IsPlainPrintableFileName(AFileName) || FDownloadFolder.empty()) {
        Log("Refused remote name (not a plain file name): " + PrintableText(AFileName));
        return result;
    }
    if (!ForceDirectories(FDownloadFolder)) {
        Log("Cannot create folder " + FDownloadFolder);
        return result;
    }
    // Joined only after the name passed the plain-name check.
    const std::string local = FDownloadFolder + "/" + AFileName;
    const std::string part = local + ".part";
    const std::string companionPart = local + ".md5.part";
    Log("Downloading: " + AFileName);
    // The row names the file that did not arrive, the update or its companion, and why.
    const auto notArrived = [&](const std::string& AName) {
        result.Status = "Cannot download " + AName + ": " + FFailure;
        return result;
    };
    // The file gets MaxFileBytes and the Download deadline; its companion gets MaxCompanionBytes
    // and the Listing deadline.
    if (!DownloadToFile(ARemotePath, part, MaxFileBytes, FLimits.Download)) return notArrived(AFileName);
    if (!DownloadToFile(ARemotePath + ".md5", companionPart, MaxCompanionBytes, FLimits.Listing)) {
        // The arrived file is useless without its companion and is removed.
        DeleteLogged(part);
        return notArrived(AFileName + ".md5");
    }
    try {
        result.ComputedMD5 = CalcMD5(part);
        result.ExpectedMD5 = ReadMD5(companionPart);
        result.DigestsTaken = true;
        // The computed digest must be valid hex, so equality proves the companion's text too. Case
        // matters: an upper-case companion digest never matches.
        if (IsDigestText(result.ComputedMD5) && result.ComputedMD5 == result.ExpectedMD5) {
            // A failed rename throws into the catch below, which deletes both ".part" files.
            if (std::rename(part.c_str(), local.c_str()) != 0) {
                const std::string message = "Cannot rename " + part + " to " + local;
                Log(message);
                throw Orvanda::OrvEIOError(message.c_str());
            }
            // The companion's ".part" is removed after success, so only the verified file stays in
            // the folder.
            Log("File MD5 Test Ok...");
            Log("File downloaded succesfully.");
            result.Status = "Loaded succesfully";
            result.Verified = true;
            ::unlink(companionPart.c_str());
            return result;
        }
        Log("File MD5 Test Failed...");
        result.Status = "MD5 checksum error";
        DeleteLogged(part);
        DeleteLogged(companionPart);
    } catch (const Orvanda::OrvException&) {
        // Logged where it was thrown.
        DeleteLogged(part);
        DeleteLogged(companionPart);
    }
    // Every failure path returns with Verified still false.
    return result;
}

} // namespace Tavo
