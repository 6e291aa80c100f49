// The update window and the start-up check against a loopback FTP server, driven as the user does:
// the pages a check ends on, the offered files by kind, the downloads and what stays of them, and
// the background check in the main window (one box, the command disabled meanwhile, a quick close).
#include "main/core/globals/GeneralData.h"
#include "main/core/manual/ManualOpener.h"
#include "main/core/messages/HeadlessReporter.h"
#include "main/core/platform/Folders.h"
#include "main/core/platform/Md5.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/platform/ShellServices.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/testing/TestFiles.h"
#include "main/shell/TfmMain.h"
#include "main/shell/plugins/PluginRecords.h"
#include "main/shell/plugins/ProcessingPluginHost.h"
#include "main/shell/readers/SignalPlugins.h"
#include "main/shell/update/InstallUpdates.h"
#include "main/shell/update/tests/support/FtpTestServer.h"
#include "main/shell/update/ui/TpUpdate.h"
#include "main/shell/update/ui/UpdateCheck.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using Tavo::Testing::FtpTestServer;
using Kind = Tavo::HeadlessReporter::Kind;

// Each test gets a scratch Root served by the FTP test server, an emptied updates folder, a
// capturing reporter and a saved copy of the global general data. TearDown puts the data and the
// reporter back.
class UpdateWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Messages are collected in Reporter for the tests to read. The reporter that was
        // installed before is kept so TearDown can reinstall it.
        FPreviousReporter = Tavo::InstallReporter(&Reporter);
        // UseServer overwrites the update fields of GlobalGeneralData, so this copy lets TearDown
        // undo them.
        FSavedData = Tavo::GlobalGeneralData;
        // Series lies inside Folder, so this one call makes both server folders.
        fs::create_directories(Series());
        Downloads = Tavo::GetDirectory(Tavo::dkUpdates);
        // Without this, files downloaded by an earlier test would show in FileNamesIn(Downloads).
        fs::remove_all(Downloads);
        Tavo::Settings().EraseKey("Plugins");
    }
    void TearDown() override {
        // The window is destroyed first, while the general data and reporter it may use are still
        // the test's own.
        Window.reset();
        Tavo::GlobalGeneralData = FSavedData;
        Tavo::InstallReporter(FPreviousReporter);
    }

    // Root/tavo on disk is the server's /tavo, and Series below is /tavo/4.0.x. These are the two
    // folders UseServer names.
    fs::path Folder() const { return Root.Path() / "tavo"; }
    fs::path Series() const { return Folder() / "4.0.x"; }

    // The settings a check reads; the server's folders are "/tavo" and "/tavo/4.0.x".
    void UseServer(const std::string& AHost, const std::string& APassword = FtpTestServer::Password) {
        Tavo::GeneralData& data = Tavo::GlobalGeneralData;
        data.UpdateHost = AHost;
        data.UpdateUser = FtpTestServer::User;
        data.UpdatePassword = APassword;
        data.UpdateFolder = "/tavo";
        data.SecondUpdateFolder = "/tavo/4.0.x";
        data.Language = "en";
    }

    void OpenWindow() {
        Window = std::make_unique<TpUpdate>();
        Window->show();
        // An ASSERT in a void helper returns only from the helper; the test itself goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    }
    void Click(QPushButton* AButton) {
        // A click on a hidden or disabled button would pass unnoticed. Failing here reports the
        // button's objectName instead.
        ASSERT_TRUE(AButton->isVisible() && AButton->isEnabled()) << AButton->objectName().toStdString();
        QTest::mouseClick(AButton, Qt::LeftButton);
    }
    // The page is the objectName of PControl's current tab, such as Tab1, Tab2, Tab3, TabEnd or
    // TabError.
    std::string Page() const { return Window->PControl->currentWidget()->objectName().toStdString(); }
    // The rows of PluginList: a group row as its caption, a file row indented with its columns.
    std::vector<std::string> Offered() const {
        std::vector<std::string> rows;
        for (int g = 0; g < Window->PluginList->topLevelItemCount(); ++g) {
            const QTreeWidgetItem* group = Window->PluginList->topLevelItem(g);
            rows.push_back(group->text(0).toStdString());
            for (int i = 0; i < group->childCount(); ++i) {
                const QTreeWidgetItem* row = group->child(i);
                // For example "  qpl_aramis|qpl_aramis-1.0.0-x86-en.so|1.0.0|1.0kB": the two
                // spaces mark a child row, and columns 0 to 3 are joined with '|'.
                rows.push_back(("  " + row->text(0) + "|" + row->text(1) + "|" + row->text(2) + "|" + row->text(3))
                                   .toStdString());
            }
        }
        return rows;
    }
    QTreeWidgetItem* FileRow(const QString& AFileName) const {
        // MatchRecursive also searches the file rows under the group rows in the pcName column.
        // The first exact match is returned, or null when there is none.
        const QList<QTreeWidgetItem*> found =
            Window->PluginList->findItems(AFileName, Qt::MatchExactly | Qt::MatchRecursive, TpUpdate::pcName);
        return found.isEmpty() ? nullptr : found.front();
    }
    std::vector<std::string> Downloaded() const {
        std::vector<std::string> rows;
        for (int i = 0; i < Window->UpdateList->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = Window->UpdateList->topLevelItem(i);
            // Each row is the file name and the status column, e.g.
            // "qpl_aramis-1.0.0-x86-en.so|Loaded succesfully".
            rows.push_back((row->text(0) + "|" + row->text(4)).toStdString());
        }
        return rows;
    }
    std::string Memo() const { return Window->Memo1->toPlainText().toStdString(); }
    // A picture of the window for a person to look at, when asked for.
    void Picture(const char* AName) const {
        // Nothing is saved unless TAVO_SCREENSHOT_DIR is set, so ordinary runs write no pictures.
        if (const char* folder = std::getenv("TAVO_SCREENSHOT_DIR"))
            Window->grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(AName));
    }

    // Root is declared first, so it is destroyed last, after Window and everything else that uses
    // its folders.
    Tavo::Testing::ScratchDir Root;
    std::string Downloads;
    std::unique_ptr<TpUpdate> Window;
    Tavo::HeadlessReporter Reporter;
    Tavo::Reporter* FPreviousReporter = nullptr;
    Tavo::GeneralData FSavedData;
};

TEST_F(UpdateWindowTest, ACheckListsTheNewerFilesByKindWithTheirDescriptions) {
    // Two lines have an @en text and one has none. The @pl text is in a language other than the
    // window's "en".
    Tavo::Testing::WriteText((Folder() / "file_descriptions.txt").string(),
                             "asc2sig2 @en{Reader of ASCII files} @pl{Czytnik}\r\n"
                             "qpl_aramis @en{Converts ARAMIS recordings}\r\n"
                             "qpl_alpha without a description\r\n");
    // Three asc2sig2 versions of which only the newest is offered, the same base in upper case, a
    // Polish reader, and installers of two versions and two architectures. Of the installers only
    // TAVO-3.9.4-x86-en.deb is offered.
    for (const char* name : {"asc2sig2-1.0.4-x86-en.so", "asc2sig2-1.0.3-x86-en.so", "asc2sig2-1.0.2-x86-en.so",
                             "ASC2SIG2-1.0.0-x86-en.so", "emag2sig2-1.0.0-x86-pl.so", "TAVO-3.9.3-x86-en.deb",
                             "TAVO-3.9.4-amd64-en.deb", "TAVO-3.9.4-x86-en.deb"})
        Tavo::Testing::PutWithCompanion(Folder(), name, name);
    // 10 bytes shows as 0.0kB and 2047 bytes as 1.0kB in the size column.
    Tavo::Testing::PutWithCompanion(Series(), "qpl_alpha-1.0.0-x86-en.so", Tavo::Testing::PatternBytes(10));
    Tavo::Testing::PutWithCompanion(Series(), "qpl_aramis-1.0.0-x86-en.so", Tavo::Testing::PatternBytes(2047));
    Tavo::WritePluginRecords({{"asc2sig2.so", 1, 0, 3}});
    // The server serves Root, so Folder() appears as /tavo.
    FtpTestServer server(Root.Path());
    UseServer(server.Host());
    OpenWindow();
    // Before any check the window is on Tab1, and the list holds only the three empty group rows.
    EXPECT_EQ(Page(), "Tab1");
    Picture("update-window-welcome.png");
    EXPECT_EQ(Offered(), (std::vector<std::string>{"Processing plugins", "Signal plugins", "Other files"}));

    // Button1 runs the check; the expected list shows the outcome on Tab2.
    Click(Window->Button1);
    EXPECT_EQ(Page(), "Tab2") << Memo();
    EXPECT_TRUE(Window->Button3->isEnabled());
    // Below its group, the file listed last stands first. A base in another letter case is another
    // module, and of another kind ("2SIG" is no reader).
    EXPECT_EQ(Offered(), (std::vector<std::string>{
                             "Processing plugins",
                             "  qpl_aramis|qpl_aramis-1.0.0-x86-en.so|1.0.0|1.0kB",
                             "  qpl_alpha|qpl_alpha-1.0.0-x86-en.so|1.0.0|0.0kB",
                             "Signal plugins",
                             "  asc2sig2|asc2sig2-1.0.4-x86-en.so|1.0.4|0.0kB",
                             "Other files",
                             "  TAVO|TAVO-3.9.4-x86-en.deb|3.9.4|0.0kB",
                             "  ASC2SIG2|ASC2SIG2-1.0.0-x86-en.so|1.0.0|0.0kB",
                         }))
        << Memo();
    // The remote path column keeps the full server path, here under the second folder.
    EXPECT_EQ(FileRow("qpl_aramis-1.0.0-x86-en.so")->text(TpUpdate::pcRemotePath),
              QStringLiteral("/tavo/4.0.x/qpl_aramis-1.0.0-x86-en.so"));
    // The log names each file found, and it must never contain the server password.
    EXPECT_NE(Memo().find("Found: asc2sig2 (Version 1.0.4)"), std::string::npos);
    EXPECT_EQ(Memo().find(FtpTestServer::Password), std::string::npos);

    // Selecting a row shows its English description; a group row takes no selection.
    const struct {
        const char* Row;
        const char* Description;
    } selections[] = {{"asc2sig2-1.0.4-x86-en.so", "Reader of ASCII files"},
                      {"qpl_aramis-1.0.0-x86-en.so", "Converts ARAMIS recordings"},
                      {"ASC2SIG2-1.0.0-x86-en.so", "Reader of ASCII files"},
                      {"qpl_alpha-1.0.0-x86-en.so", ""},
                      {"TAVO-3.9.4-x86-en.deb", ""}};
    for (const auto& s : selections) {
        QTreeWidgetItem* row = FileRow(QString::fromUtf8(s.Row));
        ASSERT_NE(row, nullptr) << s.Row;
        // Making a row current updates Description. The empty expectations show that a file
        // without an @en text, or without any line at all, clears it.
        Window->PluginList->setCurrentItem(row);
        EXPECT_EQ(Window->Description->text().toStdString(), s.Description) << s.Row;
    }
    Window->PluginList->setCurrentItem(FileRow(QStringLiteral("qpl_aramis-1.0.0-x86-en.so")));
    // Ticking is done in the pcCategory column; the picture shows the window with one file chosen.
    FileRow(QStringLiteral("qpl_aramis-1.0.0-x86-en.so"))->setCheckState(TpUpdate::pcCategory, Qt::Checked);
    Picture("update-window-files.png");
    // GroupRow(2) is the third group, "Other files". Making it current must leave no selection and
    // an empty description.
    Window->PluginList->setCurrentItem(Window->GroupRow(2));
    EXPECT_TRUE(Window->PluginList->selectedItems().isEmpty());
    EXPECT_EQ(Window->Description->text(), QString());
}

TEST_F(UpdateWindowTest, AFolderOfDescriptionsAndCompanionsEndsOnTabEnd) {
    // The folders hold a descriptions file and .md5 companions whose files are missing, so there
    // is nothing to offer.
    Tavo::Testing::WriteText((Folder() / "file_descriptions.txt").string(), "asc2sig2 @en{Reader}\n");
    Tavo::Testing::WriteText((Folder() / "asc2sig2-1.0.4-x86-en.so.md5").string(), "0123\n");
    Tavo::Testing::WriteText((Series() / "qpl_aramis-1.0.0-x86-en.so.md5").string(), "0123\n");
    FtpTestServer server(Root.Path());
    UseServer(server.Host());
    OpenWindow();
    Click(Window->Button1);
    EXPECT_EQ(Page(), "TabEnd");
    // With nothing new, the check ends on TabEnd and Button3 stays disabled.
    EXPECT_EQ(Window->Label9->text(), QStringLiteral("There are no new updates available."));
    EXPECT_FALSE(Window->Button3->isEnabled());
    // Button5 closes the window from TabEnd.
    Click(Window->Button5);
    EXPECT_FALSE(Window->isVisible());
}

// Each failure ends on TabError with its reason in the log; the downloads are never offered.
TEST_F(UpdateWindowTest, ChecksThatFailShowTabError) {
    Tavo::Testing::PutWithCompanion(Folder(), "asc2sig2-1.0.4-x86-en.so", "new");
    // This listing names readme.txt, which the last case expects the naming rules to refuse.
    Tavo::Testing::WriteText((Series() / ".mlsd").string(), "type=file;size=5; readme.txt\r\n");
    FtpTestServer server(Root.Path());
    // The refusing port stands for an address where no server answers, the "no server" case.
    Tavo::Testing::LoopbackPort refusing(false);
    const std::string connection = "An error occured while connecting to FTP server.";
    // No server setting, or one that is no host name, is no connection error: the page says where it is set.
    const std::string place = "Set the update server as Host in the section [Update] of " +
                              Tavo::SettingsStore::DefaultFileName() + " (with User, Password and Folder beside it).";
    // Each case gives a host and password, a text the log must contain, and the exact headline of
    // TabError.
    const struct {
        const char* Case;
        std::string Host;
        std::string Password;
        const char* Logged;
        std::string Headline;
    } cases[] = {
        {"wrong password", server.Host(), "wrong", "[IFTP] ", connection},
        {"no server", refusing.Host(), FtpTestServer::Password, "[IFTP] ", connection},
        {"no host", "", FtpTestServer::Password, "[IFTP] No update server is set.", "No update server is set.\n" + place},
        {"bad host", "ftp://x y", FtpTestServer::Password, "is not a host name.",
         "The update server setting \"ftp://x y\" is not a host name.\n" + place},
        {"name outside the naming rules", server.Host(), FtpTestServer::Password,
         "Remote name outside the update naming rules: readme.txt", connection},
    };
    // One window runs every case in turn, so each case must start from Tab1 with a cleared log.
    OpenWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // The settings, the log and the page are reset before each check, so the page and log text
        // seen are this case's own.
        UseServer(c.Host, c.Password);
        Window->Memo1->clear();
        Window->PControl->setCurrentWidget(Window->Tab1);
        Click(Window->Button1);
        EXPECT_EQ(Page(), "TabError") << Memo();
        EXPECT_EQ(Window->Label11->text().toStdString(), c.Headline);
        // Only the "no host" case has an empty host, so only it saves a picture.
        if (c.Host.empty()) Picture("update-window-no-server.png");
        EXPECT_FALSE(Window->Button3->isEnabled());
        EXPECT_NE(Memo().find(c.Logged), std::string::npos) << Memo();
    }
    // Button6 closes the window from TabError.
    Click(Window->Button6);
    EXPECT_FALSE(Window->isVisible());
}

TEST_F(UpdateWindowTest, OnlyVerifiedDownloadsStayInTheUpdatesFolder) {
    const std::string good = Tavo::Testing::PatternBytes(3000);
    Tavo::Testing::PutWithCompanion(Series(), "qpl_aramis-1.0.0-x86-en.so", good);
    // The companion is rewritten with the upper-case hex of the right digest. The expectations
    // show that this still counts as an MD5 checksum error.
    Tavo::Testing::PutWithCompanion(Folder(), "asc2sig2-1.0.4-x86-en.so", "upper");
    Tavo::Testing::WriteText((Folder() / "asc2sig2-1.0.4-x86-en.so.md5").string(),
                             QString::fromStdString(Tavo::MD5OfText("upper")).toUpper().toStdString() + "\n");
    Tavo::Testing::PutWithCompanion(Folder(), "emag2sig2-1.0.1-x86-en.so", "empty companion");
    // An empty companion also gives a checksum error.
    Tavo::Testing::WriteText((Folder() / "emag2sig2-1.0.1-x86-en.so.md5").string(), "");
    // This file has no companion, so downloading its .md5 fails with the server's reason.
    Tavo::Testing::WriteText((Folder() / "mbi2sig2-1.0.1-x86-en.so").string(), "no companion");
    // This file is never ticked, so it must not be downloaded at all.
    Tavo::Testing::PutWithCompanion(Folder(), "qsf2sig2-1.0.1-x86-en.so", "not ticked");
    FtpTestServer server(Root.Path());
    UseServer(server.Host());
    OpenWindow();
    Click(Window->Button1);
    ASSERT_EQ(Page(), "Tab2") << Memo();
    for (const char* name : {"qpl_aramis-1.0.0-x86-en.so", "asc2sig2-1.0.4-x86-en.so", "emag2sig2-1.0.1-x86-en.so",
                             "mbi2sig2-1.0.1-x86-en.so"}) {
        QTreeWidgetItem* row = FileRow(QString::fromUtf8(name));
        ASSERT_NE(row, nullptr) << name;
        row->setCheckState(TpUpdate::pcCategory, Qt::Checked);
    }
    // Button3 downloads the four ticked rows and moves to Tab3.
    Click(Window->Button3);
    EXPECT_EQ(Page(), "Tab3");
    // In list order: the processing plug-in, then the readers as listed (last found first). The
    // row whose companion is missing names it, and the server's reason follows.
    std::vector<std::string> rows = Downloaded();
    const std::string noCompanion = "mbi2sig2-1.0.1-x86-en.so|Cannot download mbi2sig2-1.0.1-x86-en.so.md5: ";
    // The server's reason after the colon is not fixed. Row 1 is therefore first checked to be
    // longer than the prefix, then cut back to it for the comparison.
    ASSERT_EQ(rows.size(), 4u) << Memo();
    EXPECT_GT(rows[1].size(), noCompanion.size()) << rows[1];
    if (rows[1].rfind(noCompanion, 0) == 0) rows[1] = noCompanion;
    EXPECT_EQ(rows, (std::vector<std::string>{"qpl_aramis-1.0.0-x86-en.so|Loaded succesfully", noCompanion,
                                              "emag2sig2-1.0.1-x86-en.so|MD5 checksum error",
                                              "asc2sig2-1.0.4-x86-en.so|MD5 checksum error"}))
        << Memo();
    // The log gives the companion's full remote path, unlike the row, which gives only its name.
    EXPECT_NE(Memo().find("[IFTP] Cannot download /tavo/mbi2sig2-1.0.1-x86-en.so.md5: "), std::string::npos) << Memo();
    // The reason, past the right edge of a narrow window, reads whole in the cell's tip.
    const QTreeWidgetItem* failed = Window->UpdateList->topLevelItem(1);
    // The tooltip holds the HTML-escaped status text, so a long reason can be read in full.
    EXPECT_TRUE(failed->toolTip(TpUpdate::ucStatus).contains(failed->text(TpUpdate::ucStatus).toHtmlEscaped()));
    const QTreeWidgetItem* first = Window->UpdateList->topLevelItem(0);
    // Both MD5 columns hold the digest of the 3000 downloaded bytes: one taken from the file, one
    // from its companion.
    EXPECT_EQ(first->text(TpUpdate::ucFileMD5).toStdString(), Tavo::MD5OfText(good));
    EXPECT_EQ(first->text(TpUpdate::ucMD5).toStdString(), Tavo::MD5OfText(good));
    EXPECT_EQ(first->text(TpUpdate::ucVersion), QStringLiteral("1.0.0"));
    // Only the verified file stays. Files that failed their checksum or their companion are gone
    // from the updates folder.
    EXPECT_EQ(Tavo::Testing::FileNamesIn(Downloads), std::vector<std::string>{"qpl_aramis-1.0.0-x86-en.so"});
    EXPECT_EQ(Tavo::Testing::ReadText((fs::path(Downloads) / "qpl_aramis-1.0.0-x86-en.so").string()), good);
    EXPECT_TRUE(Window->Button4->isEnabled());
    EXPECT_EQ(Window->Button4->text(), QStringLiteral("Zakończ"));
    Picture("update-window-downloads.png");
    // Button4 ends the window from Tab3.
    Click(Window->Button4);
    EXPECT_FALSE(Window->isVisible());
}

// Closing the window while a file arrives stops the transfer; nothing of it stays.
TEST_F(UpdateWindowTest, ClosingTheWindowStopsADownload) {
    Tavo::Testing::PutWithCompanion(Folder(), "asc2sig2-1.0.4-x86-en.so", Tavo::Testing::PatternBytes(200000));
    FtpTestServer server(Root.Path(), {false, 20000});
    UseServer(server.Host());
    OpenWindow();
    Click(Window->Button1);
    ASSERT_EQ(Page(), "Tab2") << Memo();
    FileRow(QStringLiteral("asc2sig2-1.0.4-x86-en.so"))->setCheckState(TpUpdate::pcCategory, Qt::Checked);
    // The download runs inside the click, which returns only when it ends, so the close has to be
    // scheduled beforehand. It fires 1.5 s into the transfer.
    QTimer::singleShot(1500, Window.get(), [this] { Window->close(); });
    const auto start = std::chrono::steady_clock::now();
    Click(Window->Button3);
    // Closing must stop the 200000-byte transfer, so the click returns within 5 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_FALSE(Window->isVisible());
    EXPECT_EQ(Downloaded(), std::vector<std::string>{
                                "asc2sig2-1.0.4-x86-en.so|Cannot download asc2sig2-1.0.4-x86-en.so: Transfer stopped"});
    // No partial file of the stopped transfer stays in the updates folder.
    EXPECT_EQ(Tavo::Testing::FileNamesIn(Downloads), std::vector<std::string>{});
    EXPECT_NE(Memo().find("[IFTP] Transfer stopped."), std::string::npos) << Memo();
}

// A server that trickles its listing: the check ends at the listing's deadline, or sooner when the
// user cancels it; either way the window can check again.
TEST_F(UpdateWindowTest, ATricklingServerEndsTheCheckAtItsDeadlineOrWhenCancelled) {
    Tavo::Testing::PutWithCompanion(Folder(), "asc2sig2-1.0.4-x86-en.so", "new");
    FtpTestServer server(Root.Path(), {false, 2});
    UseServer(server.Host());
    OpenWindow();
    // The listing deadline is shortened to 1.5 s, so the slow listing runs out in the first block.
    Window->Limits.Listing = std::chrono::milliseconds(1500);
    // Cancel is enabled only while a check runs.
    EXPECT_FALSE(Window->CancelButton->isEnabled());
    {
        SCOPED_TRACE("deadline");
        const auto start = std::chrono::steady_clock::now();
        Click(Window->Button1);
        // The 10 s bound shows that the deadline, not the server, ended the check.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_EQ(Page(), "TabError") << Memo();
        EXPECT_NE(Memo().find("[IFTP] The server took too long with /tavo"), std::string::npos) << Memo();
        // After the deadline, Cancel is disabled again and Button1 is enabled, so the user can
        // check once more.
        EXPECT_FALSE(Window->CancelButton->isEnabled());
        EXPECT_TRUE(Window->Button1->isEnabled());
    }
    {
        SCOPED_TRACE("cancelled");
        // A 10-minute deadline leaves the cancel as the only way for this check to end quickly.
        Window->Limits.Listing = std::chrono::minutes(10);
        Window->PControl->setCurrentWidget(Window->Tab1);
        Window->Memo1->clear();
        bool cancelled = false;
        // Cancel as soon as the listing has begun, as the user would while the scan shows "Read 0KB".
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            // The flag makes sure Cancel is clicked once, and only after the log shows the listing
            // has begun.
            if (!cancelled && Window->CancelButton->isEnabled() && Memo().find("[IFTP] Read 0KB") != std::string::npos) {
                cancelled = true;
                EXPECT_EQ(Page(), "Tab2");
                QTest::mouseClick(Window->CancelButton, Qt::LeftButton);
            }
        });
        watcher.start(50);
        const auto start = std::chrono::steady_clock::now();
        Click(Window->Button1);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_TRUE(cancelled);
        // A cancelled check goes back to Tab1, not to TabError, and logs "Check cancelled.".
        EXPECT_EQ(Page(), "Tab1") << Memo();
        EXPECT_NE(Memo().find("Check cancelled."), std::string::npos) << Memo();
        EXPECT_FALSE(Window->CancelButton->isEnabled());
        EXPECT_TRUE(Window->Button1->isEnabled());
    }
}

// The background check against a trickling server ends at the listing's deadline and gives the
// update command back, without a word.
TEST_F(UpdateWindowTest, TheBackgroundCheckEndsWithATricklingServerAndGivesTheCommandBack) {
    Tavo::Testing::PutWithCompanion(Folder(), "asc2sig2-9.0.0-x86-en.so", "new");
    FtpTestServer server(Root.Path(), {false, 2});
    UseServer(server.Host());
    // CurrentUpdateSettings reads the server just set by UseServer; then only the listing deadline
    // is shortened.
    UpdateSettings settings = CurrentUpdateSettings();
    settings.Limits.Listing = std::chrono::milliseconds(1500);
    QAction command(QStringLiteral("Check for updates"));
    const auto start = std::chrono::steady_clock::now();
    // A zero delay starts the check at once instead of after DefaultDelay.
    UpdateCheck check(&command, settings, std::chrono::milliseconds(0));
    // The command is disabled as soon as the check is made.
    EXPECT_FALSE(command.isEnabled());
    QSignalSpy finished(&check, &UpdateCheck::Finished);
    // Finished is waited for up to 15 s; the 10 s bound on the next line is the real limit.
    ASSERT_TRUE(finished.wait(15000));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    ASSERT_EQ(finished.size(), 1);
    // Finished's first argument is false because the deadline ended the check.
    EXPECT_FALSE(finished.front().front().toBool());
    EXPECT_TRUE(command.isEnabled());
    // The background check ended without reporting anything, not even the time-out.
    EXPECT_TRUE(Reporter.Messages().empty());
}

// Help with a PDF viewer that is there but does not start says so instead of doing nothing.
TEST_F(UpdateWindowTest, HelpWithAViewerThatDoesNotStartIsReported) {
    Tavo::Testing::ScratchDir bin;
    Tavo::HeadlessShellServices preferences;
    preferences.PdfViewer = bin.File("evince");
    // The script names an interpreter that does not exist, so the viewer is there and executable
    // but cannot start.
    Tavo::Testing::WriteText(preferences.PdfViewer, "#!/no/such/interpreter\n");
    // owner_all gives the owner read, write and execute, so the failure comes from starting the
    // viewer, not from missing permissions.
    fs::permissions(preferences.PdfViewer, fs::perms::owner_all);
    Tavo::ShellServices* const previous = Tavo::InstallShellServices(&preferences);
    OpenWindow();
    Click(Window->HelpButton);
    // The previous shell services are reinstalled right after the click, before anything is
    // checked.
    Tavo::InstallShellServices(previous);
    std::vector<std::string> warnings;
    for (const auto& message : Reporter.Messages())
        if (message.MessageKind == Kind::Warning) warnings.push_back(message.Text);
    // Exactly one warning names the viewer and the manual file in the program folder.
    EXPECT_EQ(warnings, std::vector<std::string>{Tavo::ViewerNotStartedWarning(
                            preferences.PdfViewer, Tavo::GetDirectory(Tavo::dkProgram, Tavo::ManualFileName))});
}

// What the server says about a file is shown as the text it is: no heading, no table, no picture
// from the local disk.
TEST_F(UpdateWindowTest, ADescriptionIsShownAsPlainText) {
    const std::string markup =
        "<h1 style=\"color:red\">URGENT</h1><table><tr><td>x</td></tr></table><img src=\"/etc/passwd\">";
    Tavo::Testing::WriteText((Folder() / "file_descriptions.txt").string(), "asc2sig2 @en{" + markup + "}\r\n");
    Tavo::Testing::PutWithCompanion(Folder(), "asc2sig2-1.0.4-x86-en.so", "new");
    FtpTestServer server(Root.Path());
    UseServer(server.Host());
    OpenWindow();
    Click(Window->Button1);
    ASSERT_EQ(Page(), "Tab2") << Memo();
    QTreeWidgetItem* row = FileRow(QStringLiteral("asc2sig2-1.0.4-x86-en.so"));
    ASSERT_NE(row, nullptr);
    Window->PluginList->setCurrentItem(row);
    // The description text equals the markup character for character, and PlainText format keeps
    // Qt from rendering it as rich text.
    EXPECT_EQ(Window->Description->text().toStdString(), markup);
    EXPECT_EQ(Window->Description->textFormat(), Qt::PlainText);
    Picture("update-window-plain-description.png");
}

// The start-up check in the program: its information box once, mUpdate disabled until the end.
class StartUpCheckTest : public UpdateWindowTest {
protected:
    void SetUp() override {
        UpdateWindowTest::SetUp();
        // The user's plug-in folder starts empty, so only what a test installs is found there.
        fs::remove_all(Tavo::GetDirectory(Tavo::dkPlugins));
        Tavo::DefaultPreferences().Reset();
        // Every start-up test runs with the UpdateMessage preference checked.
        Tavo::DefaultPreferences().SetChecked("UpdateMessage", true);
    }
    void TearDown() override {
        // The main window goes before the preferences and the base fixture's data are reset.
        Main.reset();
        Tavo::DefaultPreferences().Reset();
        UpdateWindowTest::TearDown();
    }
    // The server settings as the start-up reads them from the store.
    void StoreServer(const std::string& AHost) {
        Tavo::SettingsStore& store = Tavo::Settings();
        store.WriteString("Update", "Host", AHost);
        store.WriteString("Update", "User", FtpTestServer::User);
        store.WriteString("Update", "Password", FtpTestServer::Password);
        store.WriteString("Update", "Folder", "/tavo");
        store.WriteString("Update", "SecondFolder", "/tavo/4.0.x");
    }
    void StartProgram() {
        Main = std::make_unique<TfmMain>();
        // Release notes and the welcome window are replaced by no-op hooks, so nothing modal
        // blocks the start.
        Main->Hooks.ShowReleaseNotes = [](TfmMain&, int) {};
        Main->Hooks.ShowWelcomeWindow = [](TfmMain&) {};
        Main->show();
        // The start is complete once the first paint is done, waited for up to 20 s.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Main->FirstPaintDone(); }, 20000));
    }
    std::vector<std::string> Infos() const {
        std::vector<std::string> texts;
        for (const auto& message : Reporter.Messages())
            if (message.MessageKind == Kind::Info) texts.push_back(message.Text);
        return texts;
    }
    QAction* UpdateAction() const { return Main->Action(QStringLiteral("mUpdate")); }

    std::unique_ptr<TfmMain> Main;
};

TEST_F(StartUpCheckTest, UpdatesFoundAreToldOnceAndTheCommandComesBack) {
    Tavo::Testing::PutWithCompanion(Folder(), "asc2sig2-9.0.0-x86-en.so", "new");
    FtpTestServer server(Root.Path());
    StoreServer(server.Host());
    StartProgram();
    // A host is stored, so the main window holds a checker.
    ASSERT_NE(Main->UpdateChecker, nullptr);
    // The command is disabled while the check runs.
    EXPECT_FALSE(UpdateAction()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return UpdateAction()->isEnabled(); }, 20000));
    // The extra 300 ms gives a second information box time to appear before the count is checked.
    QTest::qWait(300);
    EXPECT_EQ(Infos(), std::vector<std::string>{UpdateCheck::UpdatesAvailableText});
    // The text points the user to the command's menu path.
    EXPECT_NE(Infos().front().find("''Help»Check for updates''"), std::string::npos);
}

TEST_F(StartUpCheckTest, NothingNewOrNoServerShowsNothing) {
    // The only file is in Polish, so a check in English finds nothing new.
    Tavo::Testing::PutWithCompanion(Folder(), "asc2sig2-0.0.1-x86-pl.so", "other language");
    FtpTestServer server(Root.Path());
    // The first run has a server with nothing new; the second has no host at all.
    for (const std::string& host : {server.Host(), std::string()}) {
        SCOPED_TRACE(host.empty() ? "no server configured" : "nothing new");
        StoreServer(host);
        StartProgram();
        // A checker exists only when a host is set, matching StartUpdateCheck's null return for a
        // blank host.
        EXPECT_EQ(Main->UpdateChecker != nullptr, !host.empty());
        ASSERT_TRUE(QTest::qWaitFor([&] { return UpdateAction()->isEnabled(); }, 20000));
        QTest::qWait(200);
        EXPECT_TRUE(Infos().empty());
        // Each run's main window is destroyed before the next start.
        Main.reset();
    }
}

TEST_F(StartUpCheckTest, ClosingTheProgramDuringTheCheckReturnsWithinTwoSeconds) {
    // A server that takes the connection and never answers: the check waits for its greeting.
    Tavo::Testing::LoopbackPort silent(true);
    StoreServer(silent.Host());
    StartProgram();
    ASSERT_NE(Main->UpdateChecker, nullptr);
    // Waiting 800 ms past DefaultDelay means the check has started and is blocked on the greeting.
    QTest::qWait(static_cast<int>(UpdateCheck::DefaultDelay.count()) + 800);
    EXPECT_FALSE(UpdateAction()->isEnabled());
    Main->close();
    const auto start = std::chrono::steady_clock::now();
    // Destroying the main window must stop the blocked check within 2 s.
    Main.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_TRUE(Infos().empty());
}

// What the update window downloaded is put into place at the next start: plug-ins into the user's
// plug-in folder, where both hosts load them from, another language deleted, an installer told about.
TEST_F(StartUpCheckTest, DownloadsAreInstalledAtStartUpAndTheHostsLoadThem) {
    fs::create_directories(Downloads);
    // Real modules built in TAVO_BIN_DIR are used, so the hosts can actually load them.
    const fs::path built = fs::path(TAVO_BIN_DIR) / "plugins";
    fs::copy_file(built / "asc2sig2.so", fs::path(Downloads) / "asc2sig2-9.9.9-x86-en.so");
    fs::copy_file(built / "qpl_aramis.so", fs::path(Downloads) / "qpl_aramis-0.9.9-x86-en.so");
    // This Polish file must be deleted, and the .part file below must also be gone afterwards.
    Tavo::Testing::WriteText((fs::path(Downloads) / "emag2sig2-9.9.9-x86-pl.so").string(), "another language");
    Tavo::Testing::WriteText((fs::path(Downloads) / "TAVO-3.9.4-x86-en.deb").string(), "installer");
    Tavo::Testing::WriteText((fs::path(Downloads) / "mbi2sig2-9.9.9-x86-en.so.part").string(), "unfinished");
    const fs::path user = Tavo::GetDirectory(Tavo::dkPlugins);
    fs::create_directories(user);
    // The old module in the user's folder is replaced by the downloaded one.
    Tavo::Testing::WriteText((user / "qpl_aramis.so").string(), "the old module");
    // An empty host keeps the start-up check from running during the install.
    StoreServer("");
    StartProgram();

    // The version, architecture and language suffix is dropped from the name:
    // asc2sig2-9.9.9-x86-en.so becomes asc2sig2.so.
    EXPECT_EQ(Tavo::Testing::FileNamesIn(user), (std::vector<std::string>{"asc2sig2.so", "qpl_aramis.so"}));
    EXPECT_EQ(Tavo::Testing::FileNamesIn(Downloads), std::vector<std::string>{"TAVO-3.9.4-x86-en.deb"});
    // Without a desktop folder the installer stays where it is; it is never made executable.
    const std::string installer = Downloads + "/TAVO-3.9.4-x86-en.deb";
    // One information message tells about the installer's version and path.
    EXPECT_EQ(Infos(), std::vector<std::string>{Tavo::InstallerReadyText("3.9.4", installer)});
    EXPECT_EQ(fs::status(installer).permissions() & fs::perms::owner_exec, fs::perms::none);
    // The hosts loaded the installed modules from the user's folder.
    const std::vector<Tavo::ReaderHost::Reader>& readers = Tavo::SignalPluginHost().Readers();
    // The reader host loaded only the installed asc2sig2.so.
    ASSERT_EQ(readers.size(), 1u);
    EXPECT_EQ(readers.front().FileName, "asc2sig2.so");
    std::vector<std::string> processing;
    for (const Tavo::ProcPlugInfo& plugin : Tavo::ProcessingPlugins().Plugins()) processing.push_back(plugin.Path);
    // The processing plug-in was loaded by its path in the user's folder.
    EXPECT_EQ(processing, std::vector<std::string>{(user / "qpl_aramis.so").string()});
    EXPECT_TRUE(Main->isVisible());
}

// The update command shows the window modally; what it left in the updates folder is installed
// when it closes.
TEST_F(StartUpCheckTest, TheUpdateCommandShowsTheWindowThenInstalls) {
    StoreServer("");
    StartProgram();
    const fs::path built = fs::path(TAVO_BIN_DIR) / "plugins";
    fs::create_directories(Downloads);
    fs::copy_file(built / "qpl_aramis.so", fs::path(Downloads) / "qpl_aramis-0.9.9-x86-en.so");
    std::string page;
    // Triggering the action blocks in exec, so this zero timer runs inside the modal loop. It
    // records the page and closes the window with Button2.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<TpUpdate*>(QApplication::activeModalWidget());
        // If no update window is modal, nothing is clicked and page stays empty, so the check
        // below fails.
        if (!window) return;
        page = window->PControl->currentWidget()->objectName().toStdString();
        QTest::mouseClick(window->Button2, Qt::LeftButton);
    });
    UpdateAction()->trigger();
    EXPECT_EQ(page, "Tab1");
    ASSERT_NE(pUpdate, nullptr);
    EXPECT_FALSE(pUpdate->isVisible());
    // Closing the window ran the install hook, which moved the download out of the updates folder.
    EXPECT_EQ(Tavo::Testing::FileNamesIn(Downloads), std::vector<std::string>{});
    EXPECT_EQ(Tavo::Testing::FileNamesIn(Tavo::GetDirectory(Tavo::dkPlugins)),
              std::vector<std::string>{"qpl_aramis.so"});
    // The reloaded processing host holds the installed module.
    ASSERT_EQ(Tavo::ProcessingPlugins().Plugins().size(), 1u);
    EXPECT_EQ(Tavo::ProcessingPlugins().Plugins().front().FileName, "qpl_aramis.so");
}

} // namespace
