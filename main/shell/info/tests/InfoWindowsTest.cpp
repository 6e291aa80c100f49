// The welcome, version information and about windows, alone and as the main window shows them.
#include "main/core/OrvException.h"
#include "main/core/globals/GeneralData.h"
#include "main/core/manual/DocumentOpener.h"
#include "main/core/messages/HeadlessReporter.h"
#include "main/core/platform/Folders.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/platform/ShellServices.h"
#include "main/core/testing/ScriptedReporter.h"
#include "main/core/testing/ShownText.h"
#include "main/core/testing/TestFiles.h"
#include "main/shell/StartUpTexts.h"
#include "main/shell/TfmMain.h"
#include "main/shell/WebAddresses.h"
#include "main/shell/info/InfoWindows.h"
#include "main/shell/info/TfmOverview.h"
#include "main/shell/info/TfmVersionInfo.h"
#include "main/shell/info/TformAbout.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEnterEvent>
#include <QFile>
#include <QFontMetricsF>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using Tavo::Testing::ScratchDir;
using Tavo::Testing::WriteText;

namespace {

// The desktop's opener as the links reach it: records what they hand over and answers as set
// (false: nothing could open it). Warnings go to a scripted reporter.
struct OpenerScope : Tavo::HeadlessShellServices {
    explicit OpenerScope(bool AOpens = true) : Opens(AOpens) {
        FPreviousServices = Tavo::InstallShellServices(this);
        FPreviousReporter = Tavo::InstallReporter(&Reporter);
    }
    ~OpenerScope() override {
        Tavo::InstallReporter(FPreviousReporter);
        Tavo::InstallShellServices(FPreviousServices);
    }
    bool OpenWithDesktop(const std::string& ATarget) override {
        Opened.push_back(ATarget);
        return Opens;
    }
    bool Opens;
    std::vector<std::string> Opened;
    Tavo::Testing::ScriptedReporter Reporter;

private:
    Tavo::ShellServices* FPreviousServices;
    Tavo::Reporter* FPreviousReporter;
};

// Writes a document into the documentation's PDF folder; answers its path.
std::filesystem::path InstallDocument(const char* AName) {
    const std::filesystem::path path = Tavo::GetDirectory(Tavo::dkPdfDocuments, AName);
    std::filesystem::create_directories(path.parent_path());
    WriteText(path.string(), "%PDF-1.4\n");
    return path;
}

// A welcome window shown with one document installed (so that its link is enabled) for one test.
struct WelcomeWithDocument {
    explicit WelcomeWithDocument(const char* ADocument) : Document(InstallDocument(ADocument)) { Window.show(); }
    ~WelcomeWithDocument() { std::filesystem::remove(Document); }
    const std::filesystem::path Document;
    TfmOverview Window;
};

void Hover(QWidget* AWidget, bool AEnter) {
    if (AEnter) {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(AWidget, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(AWidget, &leave);
    }
}

QColor TextColor(const QWidget* AWidget) { return AWidget->palette().color(QPalette::WindowText); }
QColor Background(const QWidget* AWidget) { return AWidget->palette().color(QPalette::Window); }

} // namespace

// The check box writes the setting at once: ticked "1" (not shown at the next start), unticked "0".
TEST(Welcome, DontShowAgainWritesTheSettingAtOnce) {
    Tavo::Settings().DeleteValue(AdvancedKey, ShowOverviewValue);
    TfmOverview window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Welcome!"));
    EXPECT_EQ(window.size(), QSize(700, 520));
    EXPECT_FALSE(window.DontShowAgain->isChecked());
    EXPECT_EQ(window.DontShowAgain->text(), QStringLiteral("Do not show this window again"));

    QTest::mouseClick(window.DontShowAgain, Qt::LeftButton, {}, window.DontShowAgain->rect().center());
    EXPECT_EQ(Tavo::Settings().ReadString(AdvancedKey, ShowOverviewValue, "missing"), "1");
    QTest::mouseClick(window.DontShowAgain, Qt::LeftButton, {}, window.DontShowAgain->rect().center());
    EXPECT_EQ(Tavo::Settings().ReadString(AdvancedKey, ShowOverviewValue, "missing"), "0");

    // Opened again while it is switched off, the box shows the stored choice.
    Tavo::Settings().WriteBool(AdvancedKey, ShowOverviewValue, true);
    TfmOverview again;
    EXPECT_TRUE(again.DontShowAgain->isChecked());
    QTest::mouseClick(window.ButtonContinue, Qt::LeftButton);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    Tavo::Settings().DeleteValue(AdvancedKey, ShowOverviewValue);
}

// An enabled link turns blue and underlined with the hand pointer under the mouse and back when it
// leaves; a click hands the document's exact path to the opener. Documents that are not installed,
// the presentations (6 to 8) and links without an address are disabled and do nothing.
TEST(Welcome, LinksHoverAndOpenTheirTargets) {
    OpenerScope opener;
    WelcomeWithDocument shown("wymagania_sygnaly.pdf");
    const std::filesystem::path& installed = shown.Document;
    TfmOverview& window = shown.Window;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QLabel* manual = window.LinkLabel(1);
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(manual->objectName(), QStringLiteral("Label6"));
    EXPECT_EQ(manual->text(), QStringLiteral("Help system (Polish)"));
    // The manual beside the program is a link exactly when it is there (the build puts it beside
    // tavo2, not beside the tests).
    EXPECT_EQ(manual->isEnabled(), QFile::exists(QString::fromStdString(Tavo::GetDirectory(Tavo::dkProgram, "tavo.pdf"))));

    QLabel* document = window.LinkLabel(3);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->objectName(), QStringLiteral("Label8"));
    const QColor normal = TextColor(document);
    Hover(document, true);
    EXPECT_EQ(TextColor(document), QColor(Qt::blue));
    EXPECT_TRUE(document->font().underline());
    EXPECT_EQ(document->cursor().shape(), Qt::PointingHandCursor);
    Hover(document, false);
    EXPECT_EQ(TextColor(document), normal);
    EXPECT_FALSE(document->font().underline());
    EXPECT_EQ(document->cursor().shape(), Qt::ArrowCursor);

    QTest::mouseClick(document, Qt::LeftButton);
    EXPECT_EQ(opener.Opened, std::vector<std::string>{installed.string()});
    EXPECT_TRUE(opener.Reporter.Messages().empty());

    opener.Opened.clear();
    for (int tag : {2, 4, 5}) {
        QLabel* missing = window.LinkLabel(tag);
        ASSERT_NE(missing, nullptr) << tag;
        EXPECT_FALSE(missing->isEnabled()) << tag;
        QTest::mouseClick(missing, Qt::LeftButton);
    }
    for (int tag = 6; tag <= 8; ++tag) {
        QLabel* presentation = window.LinkLabel(tag);
        ASSERT_NE(presentation, nullptr) << tag;
        EXPECT_FALSE(presentation->isEnabled()) << tag;
        Hover(presentation, true);
        EXPECT_FALSE(presentation->font().underline()) << tag;
        QTest::mouseClick(presentation, Qt::LeftButton);
    }
    const char* const addresses[] = {TavoWebSiteAddress, VideoAddresses[0], VideoAddresses[1], VideoAddresses[2],
                                     VideoAddresses[3]};
    for (int tag = 9; tag <= 13; ++tag) {
        const bool hasAddress = *addresses[tag - 9] != 0;
        EXPECT_EQ(window.LinkLabel(tag)->isEnabled(), hasAddress) << tag;
        if (!hasAddress) QTest::mouseClick(window.LinkLabel(tag), Qt::LeftButton);
    }
    EXPECT_TRUE(opener.Opened.empty());
}

// A link that nothing can open says so, naming what it tried to open.
TEST(Welcome, ALinkThatNothingCanOpenIsReported) {
    OpenerScope opener(false);
    WelcomeWithDocument shown("pierwsze_kroki.pdf");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown.Window));
    QLabel* document = shown.Window.LinkLabel(4);
    ASSERT_TRUE(document->isEnabled());
    QTest::mouseClick(document, Qt::LeftButton);
    const std::string path = shown.Document.string();
    EXPECT_EQ(opener.Opened, std::vector<std::string>{path});
    EXPECT_EQ(opener.Reporter.Warnings(), std::vector<std::string>{Tavo::CannotOpenWarning(path)});
}

namespace {

// Release notes files written by the tests.
class ReleaseNotes : public ::testing::Test {
protected:
    QString Write(const std::string& AName, const std::string& AText) {
        WriteText(Dir.File(AName), AText);
        return QString::fromStdString(Dir.File(AName));
    }
    ScratchDir Dir;
};

} // namespace

// For a user who ran 3.9.2: only the 3.9.3 entry is new (red title, item text in the button-text
// colour); the others have black titles and grey items. Panels alternate light grey and white; an
// item too long for one line gets two rows of 18 pixels and fits in them; an entry without items
// has height 0.
TEST_F(ReleaseNotes, NewEntriesAreRedAndRowsFollowTheTextLength) {
    TfmVersionInfo window;
    // Longer than one line of the item column in the measuring font, shorter than two.
    QString longItem = QStringLiteral("Depth test");
    const double column = window.ScrollBoxWidth() * 0.85;
    QFont bold(QStringLiteral("Arial"));
    bold.setPixelSize(12);
    bold.setBold(true);
    const QFontMetricsF boldMeasure(bold);
    while (boldMeasure.horizontalAdvance(longItem) <= column * 1.3) longItem += QStringLiteral(" and more words");
    ASSERT_LT(boldMeasure.horizontalAdvance(longItem), column * 2);

    const QString file = Write("release.txt", "Release notes.\n"
                                              "# 3.9.3 (Rudna, 08/2020)\n"
                                              "- First change.\n"
                                              "ignored line\n"
                                              "- Second change.\n"
                                              "# 3.9.2 (05/2020)\n"
                                              "- " + longItem.toStdString() + "\n"
                                              "#3.8.0 (12/2019)\n");
    window.ShowReleaseNotes(file, TfmVersionInfo::PackVersion(3, 9, 2));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Version info"));
    EXPECT_EQ(window.Label1->text(), QStringLiteral("Version information"));

    const QList<TfmVersionInfo::EntryView>& entries = window.Entries();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_TRUE(entries[0].IsNew);
    EXPECT_FALSE(entries[1].IsNew);
    EXPECT_FALSE(entries[2].IsNew);
    ASSERT_NE(entries[0].Title, nullptr);
    ASSERT_NE(entries[1].Title, nullptr);
    EXPECT_EQ(entries[0].Title->text().trimmed(), QStringLiteral("3.9.3"));
    EXPECT_EQ(TextColor(entries[0].Title), QColor(Qt::red));
    EXPECT_EQ(TextColor(entries[1].Title), QColor(Qt::black));
    ASSERT_EQ(entries[0].Items.size(), 2);
    EXPECT_EQ(entries[0].Items[1]->text(), QStringLiteral("Second change."));
    EXPECT_EQ(TextColor(entries[0].Items[0]), window.palette().color(QPalette::ButtonText));
    EXPECT_EQ(TextColor(entries[1].Items[0]), QColor(109, 109, 109));
    EXPECT_NE(TextColor(entries[1].Items[0]), TextColor(entries[0].Items[0]));

    EXPECT_EQ(Background(entries[0].Panel), QColor(248, 248, 248));
    EXPECT_EQ(Background(entries[1].Panel), QColor(Qt::white));
    EXPECT_EQ(Background(entries[2].Panel), QColor(248, 248, 248));

    EXPECT_EQ(entries[0].Panel->height(), 36);
    EXPECT_EQ(entries[1].Panel->height(), 36);
    QLabel* item = entries[1].Items[0];
    EXPECT_EQ(item->height(), 36);
    EXPECT_LE(item->heightForWidth(item->width()), 36);
    EXPECT_GT(item->heightForWidth(item->width()), 18);
    EXPECT_EQ(entries[2].Panel->height(), 0);
    EXPECT_EQ(entries[2].Title, nullptr);
    // Entries follow each other in file order, each below the last.
    EXPECT_LT(entries[0].Panel->y(), entries[1].Panel->y());
    EXPECT_EQ(entries[1].Panel->y(), entries[0].Panel->y() + 36);
}

// The notes are text: an item that looks like markup is shown as it is written.
TEST_F(ReleaseNotes, ItemsThatLookLikeMarkupAreShownAsWritten) {
    const QString item = QStringLiteral("<h1>Faster</h1> picking & <img src=\"/tmp/x.png\"> pictures");
    TfmVersionInfo window;
    window.ShowReleaseNotes(Write("markup.txt", "# 3.9.3 (x)\n- " + item.toStdString() + "\n"), 0);
    ASSERT_EQ(window.Entries().size(), 1);
    ASSERT_EQ(window.Entries()[0].Items.size(), 1);
    EXPECT_EQ(Tavo::Testing::ShownText(*window.Entries()[0].Items[0]), item);
}

// Files that are not release notes: a version line that is no triple of integers throws, and so
// does a file that cannot be read; text without entry lines (empty, garbage, binary bytes) shows
// nothing. Line ends may be CR alone.
TEST_F(ReleaseNotes, BadFilesThrowOrShowNothing) {
    struct Case {
        const char* Name;
        std::string Text;
        int Entries; // -1: conversion error, -2: file error
    };
    const Case cases[] = {
        {"empty", "", 0},
        {"garbage", "Lorem ipsum\n- dolor\n  # not an entry\n", 0},
        {"binary", std::string("\x00\x01\xff\xfe-\x80\n\x7f", 9), 0},
        {"cr only", "# 3.9.3 (x)\r- a\r- b\r# 3.9.2 (y)\r- c\r", 2},
        {"two parts", "# 3.9 (x)\n- a\n", -1},
        {"letters", "# 3.9.x (x)\n- a\n", -1},
        {"no number", "#\n- a\n", -1},
        {"four parts", "# 3.9.3.1 (x)\n", -1},
        {"missing", "", -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString file = c.Entries == -2 ? QString::fromStdString(Dir.File("no such file.txt"))
                                             : Write(std::string(c.Name) + ".txt", c.Text);
        TfmVersionInfo window;
        if (c.Entries == -1) {
            EXPECT_THROW(window.ShowReleaseNotes(file, 0), Orvanda::OrvEConversionError);
            EXPECT_TRUE(window.Entries().isEmpty());
        } else if (c.Entries == -2) {
            EXPECT_THROW(window.ShowReleaseNotes(file, 0), Orvanda::OrvEIOError);
        } else {
            window.ShowReleaseNotes(file, 0);
            EXPECT_EQ(window.Entries().size(), c.Entries);
        }
    }
    TfmVersionInfo window;
    window.ShowReleaseNotes(Write("crlf.txt", "# 3.9.3 (x)\r\n- a\r\n- b\r\n"), 0);
    ASSERT_EQ(window.Entries().size(), 1);
    ASSERT_EQ(window.Entries()[0].Items.size(), 2);
    EXPECT_EQ(window.Entries()[0].Items[1]->text(), QStringLiteral("b"));
}

// The about box names the version with its code name, the processor family and the libraries the
// program links, under the credits' section headings, white on black.
TEST(About, ShowsVersionAndTheLinkedLibraries) {
    TformAbout window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("About Tavo"));
    const QString information = window.Information->toPlainText();
    EXPECT_TRUE(information.contains(QStringLiteral("Version: 3.9.3 (Rudna)"))) << information.toStdString();
    EXPECT_TRUE(information.contains(QStringLiteral("Codename: x86")));
    const QString credits = window.Memo1->toPlainText();
    for (const char* text : {"COMPONENT INFORMATION", "PLUGINS", "ACKNOWLEDGEMENTS", "- Qt ", "- cairo ",
                             "- pugixml ", "GNU Lesser General Public License", "MIT License"})
        EXPECT_TRUE(credits.contains(QString::fromLatin1(text))) << text;
    EXPECT_TRUE(credits.contains(QString::fromLatin1(qVersion())));
    EXPECT_EQ(window.Memo1->palette().color(QPalette::Base), QColor(Qt::black));
    EXPECT_EQ(window.Memo1->palette().color(QPalette::Text), QColor(Qt::white));
    EXPECT_TRUE(window.Memo1->isReadOnly());
}

namespace {

// A main window whose start-up shows only what a test asks for.
class InProgram : public ::testing::Test {
protected:
    void SetUp() override {
        Main.Hooks.InstallUpdates = [](TfmMain&) {};
        Main.Hooks.LoadSettings = [](TfmMain&) { Tavo::GlobalGeneralData.FirstTime = false; };
    }
    // Closes the next modal window from the event loop, noting its name.
    void CloseNextModal() {
        QTimer::singleShot(0, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                Modals.push_back(modal->objectName().toStdString());
                modal->close();
            } else {
                CloseNextModal();
            }
        });
    }
    Tavo::ScopedHeadlessReporter Reporter;
    std::vector<std::string> Modals;
    TfmMain Main;
};

} // namespace

// The help commands open the real windows, modally, owned by the main window.
TEST_F(InProgram, HelpCommandsShowTheWelcomeWindowAndTheAboutBox) {
    Main.Hooks.ShowWelcomeWindow = [](TfmMain&) {};
    Main.Hooks.ShowReleaseNotes = [](TfmMain&, int) {};
    Main.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Main.FirstPaintDone(); }, 10000));
    Main.Hooks = MainHooks();
    Main.Hooks.InstallUpdates = [](TfmMain&) {};
    for (const char* action : {"mOverview", "mAbout"}) {
        CloseNextModal();
        Main.Action(QString::fromLatin1(action))->trigger();
    }
    EXPECT_EQ(Modals, (std::vector<std::string>{"fmOverview", "formAbout"}));
}

// After a version change the start-up shows the release notes of the program folder; when they
// cannot be read the error is swallowed and the welcome window still follows.
TEST_F(InProgram, ReleaseNotesThatCannotBeReadDoNotStopTheStart) {
    ASSERT_FALSE(QFile::exists(ReleaseNotesFile())) << "the test binary's folder holds release notes";
    Tavo::Settings().DeleteValue(AdvancedKey, ShowOverviewValue);
    bool releaseNotesThrew = false;
    const auto realReleaseNotes = Main.Hooks.ShowReleaseNotes;
    Main.Hooks.ShowReleaseNotes = [&](TfmMain& AMain, int AStored) {
        try {
            realReleaseNotes(AMain, AStored);
        } catch (const Orvanda::OrvEIOError&) {
            releaseNotesThrew = true;
            throw;
        }
    };
    Main.Hooks.LoadSettings = [](TfmMain&) {
        Tavo::GlobalGeneralData.FirstTime = false;
        Tavo::GlobalGeneralData.StoredVersion = TfmVersionInfo::PackVersion(3, 9, 2);
    };
    CloseNextModal();
    Main.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Main.FirstPaintDone(); }, 10000));
    EXPECT_TRUE(releaseNotesThrew);
    EXPECT_EQ(Modals, std::vector<std::string>{"fmOverview"});
    EXPECT_TRUE(Reporter->Messages().empty() ||
                Reporter->Messages().front().Text == ManualMissingWarning);
}
