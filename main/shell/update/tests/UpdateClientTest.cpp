// The update client against a loopback FTP server: scanning the two folders, downloading with
// verification, and what a hostile, broken or missing server leaves behind (nothing).
#include "main/core/platform/Folders.h"
#include "main/core/platform/Md5.h"
#include "main/core/testing/TestFiles.h"
#include "main/shell/update/UpdateClient.h"
#include "main/shell/update/tests/support/FtpTestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace fs = std::filesystem;
using namespace Tavo;
using Tavo::Testing::FtpTestServer;

namespace {

// The memo of the update window, with a hook that sees each line as it is logged.
class RecordingLog : public UpdateLog {
public:
    // Replacing the last line changes only Lines, the memo view, while All keeps every version;
    // with AReplaceLast on an empty memo the text is appended instead.
    void Log(const std::string& AText, bool AReplaceLast) override {
        if (AReplaceLast && !Lines.empty())
            Lines.back() = AText;
        else
            Lines.push_back(AText);
        // All is appended before the hook runs, so a hook that throws or acts on the line still
        // leaves it recorded for Saw and Text.
        All.push_back(AText);
        if (OnLine) OnLine(AText);
    }
    // Removal touches only the memo view, so a line removed from the memo can still be found with
    // Saw.
    void RemoveLastLogLine() override {
        if (!Lines.empty()) Lines.pop_back();
    }
    // Matches a substring anywhere in any line of All, so a line that was later replaced or
    // removed from the memo still counts.
    bool Saw(const std::string& APart) const {
        return std::any_of(All.begin(), All.end(), [&](const std::string& l) { return l.find(APart) != std::string::npos; });
    }
    std::string Text() const {
        std::string text;
        for (const std::string& line : All) text += line + "\n";
        return text;
    }
    std::vector<std::string> Lines; // as the memo shows them
    std::vector<std::string> All;   // every line ever logged
    // Runs after the line is stored; tests use it to act at a given point of a transfer, for
    // example killing the server on the first progress line or deleting a file just before it is
    // hashed.
    std::function<void(const std::string&)> OnLine;
};

// Each test gets a fresh scratch root served as the FTP root, with the first folder "tavo" and the
// series folder "tavo/4.0.x" below it.
class UpdateClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        Series = Root.Path() / "tavo" / "4.0.x";
        fs::create_directories(Series);
        // The updates folder is emptied by removing it entirely; FileNamesIn ignores the error of
        // a missing folder and returns an empty list, so "nothing stays" checks hold from the
        // start.
        Downloads = GetDirectory(dkUpdates);
        fs::remove_all(Downloads);
        Client.SetLog(&LogLines);
    }

    fs::path Folder() const { return Root.Path() / "tavo"; }

    // The last two values are the two remote folders the client scans: the first folder and the
    // series folder below it.
    UpdateServer Settings(const std::string& AHost, const std::string& APassword = FtpTestServer::Password) const {
        return {AHost, FtpTestServer::User, APassword, "/tavo", "/tavo/4.0.x"};
    }

    // The installed plugins decide what counts as newer; with none given, every file that passes
    // the naming rules is offered.
    void Configure(const std::string& AHost, std::vector<PluginFiles> AInstalled = {}) {
        ASSERT_TRUE(Client.ConfigureConnection(Settings(AHost), std::move(AInstalled), "en", Downloads));
    }

    // Only the names are compared, in the order the client returned them.
    std::vector<std::string> Offered(const std::vector<OfferedFile>& AFound) const {
        std::vector<std::string> names;
        for (const OfferedFile& file : AFound) names.push_back(file.FileName);
        return names;
    }

    Testing::ScratchDir Root;
    fs::path Series;
    std::string Downloads;
    RecordingLog LogLines;
    UpdateClient Client;
};

// The first folder holds only the descriptions file and a companion, and the series folder holds
// only a companion; none of them is an update file, so the scan succeeds with zero offers.
TEST_F(UpdateClientTest, AFolderOfDescriptionsAndCompanionsOffersNothing) {
    Testing::WriteText((Folder() / "file_descriptions.txt").string(), "asc2sig2 @en{Reader}\n");
    Testing::WriteText((Folder() / "asc2sig2-1.0.4-x86-en.so.md5").string(), "0123\n");
    Testing::WriteText((Series / "qpl_aramis-1.0.0-x86-en.so.md5").string(), "0123\n");
    FtpTestServer server(Root.Path());
    Configure(server.Host());
    int count = 0;
    std::vector<OfferedFile> found;
    EXPECT_TRUE(Client.CheckSilently(count, &found));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(found.empty());
    EXPECT_TRUE(LogLines.Saw("[IFTP] Client logged in"));
    EXPECT_TRUE(LogLines.Saw("[IFTP] Connection is not encrypted."));
    EXPECT_TRUE(LogLines.Saw("[IFTP] Client disconnected"));
    EXPECT_TRUE(LogLines.Saw("/tavo/4.0.x")); // the folder as the server names it
    // The password must never reach the log, not even in the login lines.
    EXPECT_FALSE(LogLines.Saw(FtpTestServer::Password));
}

// The same choices whether the server lists with MLSD or only with LIST.
TEST_F(UpdateClientTest, ScanOffersNewerFilesInBothListingForms) {
    // In the first folder each name is both the file and its content, so each companion holds the
    // digest of the file's own name.
    for (const char* name : {"asc2sig2-1.0.4-x86-en.so", "asc2sig2-1.0.3-x86-en.so", "asc2sig2-1.0.2-x86-en.so",
                             "ASC2SIG2-1.0.0-x86-en.so", "emag2sig2-1.0.0-x86-pl.so", "TAVO-3.9.3-x86-en.deb",
                             "TAVO-3.9.4-amd64-en.deb", "TAVO-3.9.4-x86-en.deb"})
        Testing::PutWithCompanion(Folder(), name, name);
    // 2047 bytes in the series folder, so the reported size of a file there can be checked
    // exactly.
    Testing::PutWithCompanion(Series, "qpl_aramis-1.0.0-x86-en.so", Testing::PatternBytes(2047));
    // The server is restarted for each listing form; the client is configured afresh each time, so
    // no state from the MLSD pass carries into the LIST pass.
    for (bool refuseMlsd : {false, true}) {
        SCOPED_TRACE(refuseMlsd ? "LIST" : "MLSD");
        FtpTestServer server(Root.Path(), {refuseMlsd, 0});
        // Installed asc2sig2 1.0.3: of its three files only 1.0.4 is newer. Upper-case ASC2SIG2
        // counts as another, uninstalled plugin; the Polish file is in another language; TAVO
        // 3.9.3 is this build; and the amd64 installer has another architecture code.
        Configure(server.Host(), {{"asc2sig2", 1, 0, 3}});
        int count = 0;
        std::vector<OfferedFile> found;
        ASSERT_TRUE(Client.CheckSilently(count, &found)) << LogLines.Text();
        EXPECT_EQ(count, 4);
        // The expected names are in byte order, so upper-case names come before lower-case ones;
        // the series folder's file comes last.
        EXPECT_EQ(Offered(found), (std::vector<std::string>{"ASC2SIG2-1.0.0-x86-en.so", "TAVO-3.9.4-x86-en.deb",
                                                            "asc2sig2-1.0.4-x86-en.so", "qpl_aramis-1.0.0-x86-en.so"}));
        ASSERT_EQ(found.size(), 4u);
        EXPECT_EQ(found[3].RemotePath, "/tavo/4.0.x/qpl_aramis-1.0.0-x86-en.so");
        // The size comes from the listing line, not from a download.
        EXPECT_EQ(found[3].Size, 2047u);
        EXPECT_EQ(found[3].Kind, 1);
        EXPECT_EQ(found[1].Kind, 3);
        EXPECT_TRUE(LogLines.Saw("Found: asc2sig2 (Version 1.0.4)"));
        // The fallback to LIST is logged only when the server refuses MLSD.
        EXPECT_EQ(LogLines.Saw("Listing with LIST."), refuseMlsd);
    }
}

// Listings no honest server sends: each is refused or skipped with a log line, and nothing is
// offered that could leave the updates folder.
TEST_F(UpdateClientTest, HostileListings) {
    // Scans says whether ScanDirectory succeeds; Logged is a part of the log line the case must
    // produce.
    struct Case {
        const char* Name;
        std::string Listing;
        bool Scans;
        std::vector<std::string> Offered;
        const char* Logged;
    };
    // A bad name is skipped and the scan goes on, but a line that cannot be parsed, a name outside
    // the naming grammar, or a listing over MaxListingBytes fails the whole scan.
    const Case cases[] = {
        {"names with paths",
         "type=file;size=5; ../../evil2sig1-9.9.9-x86-en.so\r\ntype=file;size=5; sub/x2sig-1.0.0-x86-en.so\r\n"
         "type=file;size=5; a\\b2sig-1.0.0-x86-en.so\r\ntype=file;size=5; good2sig-1.0.0-x86-en.so\r\n",
         true, {"good2sig-1.0.0-x86-en.so"}, "Refused remote name (not a plain file name): ../../evil2sig1-9.9.9-x86-en.so"},
        {"garbage line", "type=file;size=5; good2sig-1.0.0-x86-en.so\r\n\x01\x02garbage\xff\r\n", false, {},
         "Unrecognised listing line"},
        {"name outside the grammar", "type=file;size=5; readme.txt\r\n", false, {},
         "Remote name outside the update naming rules: readme.txt"},
        {"huge listing", std::string(UpdateClient::MaxListingBytes + 10, 'x'), false, {}, "The server sent more than"},
    };
    FtpTestServer server(Root.Path());
    Configure(server.Host());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The test relies on the server sending this file's text as the listing of /tavo; it is
        // rewritten before each case.
        Testing::WriteText((Folder() / ".mlsd").string(), c.Listing);
        ASSERT_TRUE(Client.Connect());
        // A count of 7 shows how the count is handled: a successful scan adds its offers to it (7
        // + 1 for the first case), and a failed one resets it to 0.
        int count = 7;
        std::vector<OfferedFile> found;
        EXPECT_EQ(Client.ScanDirectory("/tavo", count, found), c.Scans);
        EXPECT_EQ(count, c.Scans ? 7 + static_cast<int>(c.Offered.size()) : 0);
        EXPECT_EQ(Offered(found), c.Offered);
        EXPECT_TRUE(LogLines.Saw(c.Logged)) << LogLines.Text();
        // Each case connects and disconnects on its own, so a listing that broke the session
        // cannot spoil the next case.
        Client.Disconnect();
    }
}

// 300000 bytes are enough for the transfer to log progress before it ends.
TEST_F(UpdateClientTest, AVerifiedDownloadGetsItsNameAndNothingElseStays) {
    const std::string bytes = Testing::PatternBytes(300000);
    Testing::PutWithCompanion(Folder(), "asc2sig2-1.0.4-x86-en.so", bytes);
    FtpTestServer server(Root.Path());
    Configure(server.Host());
    ASSERT_TRUE(Client.Connect());
    const DownloadResult result =
        Client.DownloadAndVerify("asc2sig2-1.0.4-x86-en.so", "/tavo/asc2sig2-1.0.4-x86-en.so", "1.0.4");
    EXPECT_TRUE(result.Verified) << LogLines.Text();
    EXPECT_EQ(result.Status, "Loaded succesfully");
    EXPECT_EQ(result.ComputedMD5, MD5OfText(bytes));
    EXPECT_EQ(result.ExpectedMD5, MD5OfText(bytes));
    EXPECT_EQ(Testing::FileNamesIn(Downloads), std::vector<std::string>{"asc2sig2-1.0.4-x86-en.so"});
    EXPECT_EQ(Testing::ReadText(Downloads + "/asc2sig2-1.0.4-x86-en.so"), bytes);
    EXPECT_TRUE(LogLines.Saw("File MD5 Test Ok..."));
    EXPECT_TRUE(LogLines.Saw("[IFTP] Read 292KB")); // progress of the transfer, gone from the memo after it
    // Progress lines replace one another in the memo and are removed when the transfer ends, so
    // Lines holds no "[IFTP] Read" line even though All does; 300000 bytes show as 292KB because
    // 300000 / 1024 = 292.97 is cut down to whole kB.
    for (const std::string& line : LogLines.Lines) EXPECT_EQ(line.find("[IFTP] Read"), std::string::npos) << line;
}

// Companions that arrive but do not verify the file: both are deleted, the row says why (a
// companion that does not arrive is below).
TEST_F(UpdateClientTest, DownloadsThatDoNotVerifyLeaveNothing) {
    const std::string bytes = "module bytes";
    struct Case {
        const char* Name;
        std::function<void(const fs::path&)> Companion; // writes the companion
        const char* Status;
    };
    // Returns a writer that gives the companion the fixed text, so each case can state its
    // companion in one expression.
    auto write = [](std::string AText) {
        return [AText](const fs::path& APath) { Testing::WriteText(APath.string(), AText); };
    };
    // The right digest in upper case still fails: only 32 lower-case hex digits count as a digest.
    std::string upper = MD5OfText(bytes);
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    // In every case the companion arrives and both digests are taken, but they do not match, so
    // the file and the companion are both deleted with the same status.
    const Case cases[] = {
        {"upper-case digest", write(upper + "  x\n"), "MD5 checksum error"},
        {"empty companion", write(""), "MD5 checksum error"},
        {"other digest", write(MD5OfText("other") + "\n"), "MD5 checksum error"},
        {"short digest", write(MD5OfText(bytes).substr(0, 31) + "\n"), "MD5 checksum error"},
    };
    FtpTestServer server(Root.Path());
    Configure(server.Host());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string name = "asc2sig2-1.0.4-x86-en.so";
        Testing::WriteText((Folder() / name).string(), bytes);
        // The old companion is removed first, so the "empty companion" case really serves an empty
        // file and not the one left by the previous case.
        fs::remove(Folder() / (name + ".md5"));
        c.Companion(Folder() / (name + ".md5"));
        ASSERT_TRUE(Client.Connect());
        const DownloadResult result = Client.DownloadAndVerify(name, "/tavo/" + name, "1.0.4");
        EXPECT_FALSE(result.Verified);
        // DigestsTaken is true here because both files arrived; the next test shows it false when
        // one does not.
        EXPECT_TRUE(result.DigestsTaken);
        EXPECT_EQ(result.Status, c.Status);
        EXPECT_EQ(Testing::FileNamesIn(Downloads), std::vector<std::string>{});
        Client.Disconnect();
    }
}

// A file that does not arrive, be it an update, its companion or the descriptions file: the log
// names it with the reason, the download's row says which one failed and why, and nothing stays.
TEST_F(UpdateClientTest, AFileThatDoesNotArriveIsNamedWithTheReason) {
    const std::string name = "asc2sig2-1.0.4-x86-en.so";
    struct Case {
        const char* Name;
        std::vector<std::string> OnServer; // files of the first folder
        std::string Missing;               // the remote path that fails
        // An empty Status means the case tests LoadDescriptions instead of a download.
        std::string Status;                // the row's status up to the reason; empty: no download
    };
    const Case cases[] = {
        {"no companion", {name}, "/tavo/" + name + ".md5", "Cannot download " + name + ".md5: "},
        {"no update file", {name + ".md5"}, "/tavo/" + name, "Cannot download " + name + ": "},
        {"no descriptions file", {}, "/tavo/file_descriptions.txt", ""},
    };
    FtpTestServer server(Root.Path());
    Configure(server.Host());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both files are cleared before each case, so only the case's own OnServer list is
        // present; their content does not matter because the download fails before any digest is
        // compared.
        for (const std::string& file : {name, name + ".md5"}) fs::remove(Folder() / file);
        for (const std::string& file : c.OnServer)
            Testing::WriteText((Folder() / file).string(), MD5OfText("x") + "\n");
        // Only All is cleared, so each case's Saw checks see just this case's lines.
        LogLines.All.clear();
        ASSERT_TRUE(Client.Connect());
        if (c.Status.empty()) {
            EXPECT_TRUE(Client.LoadDescriptions().empty());
        } else {
            const DownloadResult result = Client.DownloadAndVerify(name, "/tavo/" + name, "1.0.4");
            EXPECT_FALSE(result.Verified);
            EXPECT_FALSE(result.DigestsTaken);
            // The reason follows: the server's answer as the client read it, as in the log.
            EXPECT_EQ(result.Status.rfind(c.Status, 0), 0u) << result.Status;
            // std::min keeps substr in range when Status is shorter than the prefix; the prefix
            // check above has already failed in that case.
            const std::string reason = result.Status.substr(std::min(c.Status.size(), result.Status.size()));
            EXPECT_FALSE(reason.empty());
            EXPECT_TRUE(LogLines.Saw("[IFTP] Cannot download " + c.Missing + ": " + reason)) << LogLines.Text();
        }
        // This holds for all three cases, including the descriptions file, which has no row to
        // report on.
        EXPECT_TRUE(LogLines.Saw("[IFTP] Cannot download " + c.Missing + ": ")) << LogLines.Text();
        EXPECT_EQ(Testing::FileNamesIn(Downloads), std::vector<std::string>{});
        Client.Disconnect();
    }
}

// The file is deleted after it has been downloaded but before its digest is computed, so hashing
// cannot open it.
TEST_F(UpdateClientTest, AFileGoneBeforeItsDigestIsRejected) {
    Testing::PutWithCompanion(Folder(), "asc2sig2-1.0.4-x86-en.so", "bytes");
    FtpTestServer server(Root.Path());
    Configure(server.Host());
    // "Creating MD5 for " is 17 characters, so substr(17) is the local path of the downloaded file
    // named on that line.
    LogLines.OnLine = [](const std::string& ALine) {
        if (ALine.rfind("Creating MD5 for ", 0) == 0) fs::remove(ALine.substr(17));
    };
    ASSERT_TRUE(Client.Connect());
    const DownloadResult result =
        Client.DownloadAndVerify("asc2sig2-1.0.4-x86-en.so", "/tavo/asc2sig2-1.0.4-x86-en.so", "1.0.4");
    EXPECT_FALSE(result.Verified);
    EXPECT_FALSE(result.DigestsTaken);
    EXPECT_TRUE(LogLines.Saw("Cannot open file "));
    EXPECT_EQ(Testing::FileNamesIn(Downloads), std::vector<std::string>{});
}

// A transfer that ends early (server gone, disk full) keeps nothing of the file or its companion.
TEST_F(UpdateClientTest, ACutTransferLeavesNothing) {
    const std::string name = "asc2sig2-1.0.4-x86-en.so";
    Testing::PutWithCompanion(Folder(), name, Testing::PatternBytes(400000));
    {
        SCOPED_TRACE("server stopped");
        // At 50000 bytes a second the 400000-byte file takes about 8 seconds, so the kill on the
        // first progress line lands well inside the transfer.
        FtpTestServer server(Root.Path(), {false, 50000});
        Configure(server.Host());
        // The hook kills the server from inside the client's own logging call, so the transfer
        // breaks mid-read.
        LogLines.OnLine = [&server](const std::string& ALine) {
            if (ALine.rfind("[IFTP] Read ", 0) == 0) server.Kill();
        };
        ASSERT_TRUE(Client.Connect());
        EXPECT_FALSE(Client.DownloadAndVerify(name, "/tavo/" + name, "1.0.4").Verified);
        EXPECT_EQ(Testing::FileNamesIn(Downloads), std::vector<std::string>{});
        // The hook is cleared before leaving the scope, because it holds a reference to the
        // server, which is destroyed there.
        LogLines.OnLine = nullptr;
        Client.Disconnect();
    }
    {
        SCOPED_TRACE("disk full");
        FtpTestServer server(Root.Path());
        Configure(server.Host());
        ASSERT_TRUE(Client.Connect());
        // The limit holds only during the call, so the 400000-byte download cannot be written past
        // 100000 bytes, while the checks after the call run without it.
        Testing::WithFileSizeLimit(100000, [&] {
            EXPECT_FALSE(Client.DownloadAndVerify(name, "/tavo/" + name, "1.0.4").Verified);
        });
        EXPECT_TRUE(LogLines.Saw("[IFTP] Cannot write the download")) << LogLines.Text();
        EXPECT_EQ(Testing::FileNamesIn(Downloads), std::vector<std::string>{});
    }
}

// The file really exists on the server under /evil, so only the refusal of the local name keeps it
// out.
TEST_F(UpdateClientTest, ANameWithAPathIsNeverDownloaded) {
    fs::create_directories(Root.Path() / "evil");
    Testing::PutWithCompanion(Root.Path() / "evil", "evil2sig1-9.9.9-x86-en.so", "evil");
    FtpTestServer server(Root.Path());
    Configure(server.Host());
    ASSERT_TRUE(Client.Connect());
    // The local name climbs two folders up; the checks below look in the parent and grandparent of
    // the updates folder, where such a name would end up.
    const DownloadResult result =
        Client.DownloadAndVerify("../../evil2sig1-9.9.9-x86-en.so", "/evil/evil2sig1-9.9.9-x86-en.so", "9.9.9");
    EXPECT_FALSE(result.Verified);
    EXPECT_TRUE(LogLines.Saw("Refused remote name"));
    EXPECT_EQ(Testing::FileNamesIn(Downloads), std::vector<std::string>{});
    // Nothing may be written outside the updates folder either, not only nothing inside it.
    EXPECT_FALSE(fs::exists(fs::path(Downloads).parent_path() / "evil2sig1-9.9.9-x86-en.so"));
    EXPECT_FALSE(fs::exists(fs::path(Downloads).parent_path().parent_path() / "evil2sig1-9.9.9-x86-en.so"));
}

// Every case must fail to connect, leave the client disconnected, fail a later scan with its count
// reset, and log a reason.
TEST_F(UpdateClientTest, ConnectionsThatFail) {
    FtpTestServer server(Root.Path());
    // A port that is bound but not listening refuses connections, so this is a host where no
    // server answers.
    Testing::LoopbackPort refusing(false);
    struct Case {
        const char* Name;
        UpdateServer Settings;
        const char* Logged;
    };
    const Case cases[] = {
        {"wrong password", Settings(server.Host(), "wrong"), "[IFTP] "},
        {"no server", Settings(refusing.Host()), "[IFTP] "},
        {"no host", Settings(""), "[IFTP] No update server is set."},
        {"bad host", Settings("ftp://x y"), "is not a host name."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LogLines.All.clear();
        // The result is not checked: two of the settings are refused here and the other two only
        // fail in Connect, but all must fail there.
        Client.ConfigureConnection(c.Settings, {}, "en", Downloads);
        EXPECT_FALSE(Client.Connect());
        EXPECT_FALSE(Client.Connected());
        int count = 3;
        std::vector<OfferedFile> found;
        EXPECT_FALSE(Client.ScanDirectory("/tavo", count, found));
        // The scan fails without a connection and sets the count from 3 to 0 rather than leaving
        // it as it was.
        EXPECT_EQ(count, 0);
        EXPECT_TRUE(LogLines.Saw(c.Logged)) << LogLines.Text();
        // "wrong" is the password of the first case; it must appear in no case's log.
        EXPECT_FALSE(LogLines.Saw("wrong")) << LogLines.Text();
    }
}

// Binary content is still read, but it yields no description; a file over MaxDescriptionBytes, or
// one that is missing, yields no lines at all.
TEST_F(UpdateClientTest, DescriptionsAreReadWithinLimits) {
    FtpTestServer server(Root.Path());
    Configure(server.Host());
    struct Case {
        const char* Name;
        std::string Bytes;
        bool Read;
    };
    const Case cases[] = {
        {"text", "asc2sig2 @en{Reader}\r\nqpl_aramis @en{Converter}\r\n", true},
        {"binary", Testing::PatternBytes(5000), true},
        {"too large", std::string(UpdateClient::MaxDescriptionBytes + 1, 'x'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Testing::WriteText((Folder() / "file_descriptions.txt").string(), c.Bytes);
        ASSERT_TRUE(Client.Connect());
        const std::vector<std::string> lines = Client.LoadDescriptions();
        EXPECT_EQ(!lines.empty(), c.Read);
        if (c.Read) {
            // Only the text case holds a qpl_aramis line; the binary pattern has lines but no
            // matching caption.
            EXPECT_EQ(DescriptionFor(lines, "qpl_aramis"), std::string(c.Name) == "text" ? "Converter" : "");
        }
        Client.Disconnect();
    }
    // With the file gone, LoadDescriptions gives an empty list rather than failing the test.
    fs::remove(Folder() / "file_descriptions.txt");
    ASSERT_TRUE(Client.Connect());
    EXPECT_TRUE(Client.LoadDescriptions().empty());
}

// A server that sends its listing or a file at 2 bytes a second never stalls, so only the deadline
// of each transfer ends it; nothing of a download stays.
TEST_F(UpdateClientTest, ATrickleEndsAtTheTransfersDeadline) {
    const std::string name = "asc2sig2-1.0.4-x86-en.so";
    Testing::PutWithCompanion(Folder(), name, Testing::PatternBytes(4000));
    // At 2 bytes a second data keeps arriving, so a read time-out never fires and only the
    // per-transfer deadline can end it.
    FtpTestServer server(Root.Path(), {false, 2});
    Configure(server.Host());
    TransferLimits limits; // the read time-out as it is: the trickle never stalls
    limits.Listing = std::chrono::milliseconds(1500);
    limits.Download = std::chrono::milliseconds(1500);
    Client.SetTransferLimits(limits);
    const struct {
        const char* Name;
        std::function<bool()> Transfer;
    } cases[] = {
        {"listing",
         [&] {
             int count = 0;
             std::vector<OfferedFile> found;
             return Client.ScanDirectory("/tavo", count, found);
         }},
        {"download", [&] { return Client.DownloadAndVerify(name, "/tavo/" + name, "1.0.4").Verified; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        LogLines.All.clear();
        ASSERT_TRUE(Client.Connect()) << LogLines.Text();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(c.Transfer());
        const auto took = std::chrono::steady_clock::now() - start;
        // The lower bound allows 100 ms of timer slack below the 1500 ms deadline; the upper bound
        // shows the deadline, not the whole transfer, ended it.
        EXPECT_GE(took, std::chrono::milliseconds(1400));
        EXPECT_LT(took, std::chrono::seconds(8));
        // The log names the remote path under /tavo in both cases, the listing of the folder and
        // the file.
        EXPECT_TRUE(LogLines.Saw("[IFTP] The server took too long with /tavo")) << LogLines.Text();
        EXPECT_EQ(Testing::FileNamesIn(Downloads), std::vector<std::string>{});
        Client.Disconnect();
    }
}

// A server that accepts and never answers: a stop from another thread ends the wait quickly.
TEST_F(UpdateClientTest, AStopEndsAWaitingConnection) {
    // A listening port with no server behind it: the connection is accepted by the system, but no
    // greeting ever comes.
    Testing::LoopbackPort silent(true);
    Configure(silent.Host());
    // The stop comes from another thread while Connect is blocked waiting for the greeting.
    std::thread stopper([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Client.RequestStop();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Client.Connect());
    Client.Disconnect();
    stopper.join();
    // Two seconds is far under any connection time-out, so the stop, not a time-out, ended the
    // wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    int count = 0;
    // A check made after the stop fails as well.
    EXPECT_FALSE(Client.CheckSilently(count));
}

} // namespace
