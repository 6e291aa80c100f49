#include "main/core/platform/SettingsStore.h"
#include "main/core/ui/MdiChild.h"
#include "main/shell/TfmMain.h"
#include "main/shell/tests/ShellTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>


TEST(TfmMain, ShowsCaptionAndOnlyThePermanentWindowsMinimised) {
    TfmMain window;
    ShellTest::QuietHooks(window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tavo 3.9.3 (Rudna) 08/2020"));
    ASSERT_NE(window.MdiArea(), nullptr);
    for (QMdiSubWindow* sub : window.MdiArea()->subWindowList()) {
        EXPECT_TRUE(IsClosingBlocked(sub)) << sub->windowTitle().toStdString();
        EXPECT_TRUE(sub->isMinimized()) << sub->windowTitle().toStdString();
    }
    window.close();
}

namespace {

// True once the process catches SIGTERM (its quit handler is in place), read from /proc; a
// signal sent earlier would kill a program that is still starting on a loaded machine.
bool WaitForQuitHandler(qint64 APid) {
    for (int i = 0; i < 600; ++i) {
        QFile status(QStringLiteral("/proc/%1/status").arg(APid));
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("SigCgt:") && (line.mid(7).trimmed().toULongLong(nullptr, 16) & (1ULL << (SIGTERM - 1))))
                    return true;
        QTest::qWait(100);
    }
    return false;
}

} // namespace

// The real program binary in an environment of its own (private configuration and home folders),
// started offscreen with the arguments.
class ProgramRun {
public:
    explicit ProgramRun(const QString& AName) {
        FRoot = QString::fromLocal8Bit(qgetenv("TAVO_TEST_ROOT")) + QLatin1Char('/') + AName;
        QDir().mkpath(ConfigFolder());
        QDir().mkpath(HomeFolder());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), FRoot + QStringLiteral("/config"));
        env.insert(QStringLiteral("TAVO_HOME"), HomeFolder());
        FProgram.setProcessEnvironment(env);
    }
    QString ConfigFolder() const { return FRoot + QStringLiteral("/config/tavo"); }
    QString HomeFolder() const { return FRoot + QStringLiteral("/home"); }
    // Starts the program and waits until it can be asked to quit.
    bool Start(const QStringList& AArguments = {}) {
        FProgram.start(QString::fromUtf8(TAVO_BIN_DIR) + QStringLiteral("/tavo2"), AArguments);
        return FProgram.waitForStarted(10000) && WaitForQuitHandler(FProgram.processId());
    }
    // Still running after a moment (the window is up, the event loop runs), then quits cleanly.
    void ExpectRunningThenQuit() {
        EXPECT_FALSE(FProgram.waitForFinished(1500));
        FProgram.terminate();
        EXPECT_TRUE(FProgram.waitForFinished(20000));
        EXPECT_EQ(FProgram.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(FProgram.exitCode(), 0);
    }

private:
    QString FRoot;
    QProcess FProgram;
};

// The program reads the marker definitions at start-up and stores them back on the way out: a value
// that is not a number goes back as its preset.
TEST(TfmMain, ProgramStartsAndCloses) {
    ProgramRun run(QStringLiteral("stored-markers"));
    {
        QFile settings(run.ConfigFolder() + QStringLiteral("/tavo.ini"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[Globals]\r\nFirstTime=0\r\n[Markers\\Pg]\r\nName=Pg\r\nVelocity=fast\r\n");
    }
    ASSERT_TRUE(run.Start());
    run.ExpectRunningThenQuit();

    QFile settings(run.ConfigFolder() + QStringLiteral("/tavo.ini"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray stored = settings.readAll();
    EXPECT_TRUE(stored.contains("Name=Pg"));
    EXPECT_TRUE(stored.contains("Velocity=0"));
    EXPECT_FALSE(stored.contains("Velocity=fast"));
    EXPECT_TRUE(stored.contains("FirstTime=0"));
}

// The very first start, with no settings at all: the example event and its network go into the
// user's example folders, the shipped marker sets and settings into the user's repository, and the
// configuration wizard comes up. A quit signal while it shows ends the program, but not the first
// run: nothing of the wizard is applied and the next start is a first start with the wizard again
// (a killed first run is one too). Only the user's own Finish or Cancel ends the first run.
TEST(TfmMain, AFirstStartEndedByAQuitSignalStaysAFirstStart) {
    ProgramRun run(QStringLiteral("first-start"));
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "first start" : "second start");
        ASSERT_TRUE(run.Start());
        run.ExpectRunningThenQuit();
        QFile settings(run.ConfigFolder() + QStringLiteral("/tavo.ini"));
        ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
        const QByteArray stored = settings.readAll();
        EXPECT_FALSE(stored.contains("FirstTime=0"));
        // The settings written straight back at the start are there; the wizard's marker set is not.
        EXPECT_TRUE(stored.contains("\r\nRelease=3\r\n"));
        EXPECT_FALSE(stored.contains("[Markers\\Po]"));
    }
    const QString home = run.HomeFolder();
    for (const char* file : {"/examples/example.qsf", "/examples/example.qci", "/network/example.ncf",
                             "/repository/markers/markers-all.xml", "/repository/markers/markers-iso-smt_only.xml",
                             "/repository/settings/settings-spectral_analysis-synthetic_seismograms.xml"})
        EXPECT_TRUE(QFile::exists(home + QLatin1String(file))) << file;
}

// A settings file that cannot be read is reported (the program waits at the warning) and the
// program runs and closes normally; a command-line file that does not exist does not stop it.
TEST(TfmMain, ProgramRunsWithUnreadableSettingsAndAMissingFile) {
    ProgramRun run(QStringLiteral("unreadable"));
    ASSERT_TRUE(QDir().mkpath(run.ConfigFolder() + QStringLiteral("/tavo.ini")));
    ASSERT_TRUE(run.Start({QStringLiteral("  /no/such/file.qsf ")}));
    run.ExpectRunningThenQuit();
    // What could not be read is kept (in place or put aside), never overwritten.
    const QStringList kept = QDir(run.ConfigFolder()).entryList({QStringLiteral("tavo.ini*")}, QDir::Dirs);
    EXPECT_EQ(kept.size(), 1);
}

// A store an editor saved as UTF-16 keeps its values through a run (and is then UTF-8); one that
// reads but does not parse is kept aside as it was before the program writes a fresh one.
TEST(TfmMain, ProgramReadsAUtf16StoreAndKeepsADamagedOneAside) {
    const QString text = QStringLiteral("[Globals]\r\nFirstTime=0\r\n[Seismograms]\r\nMagnificationFactorX=37\r\n"
                                        "LPCutoff=61\r\n");
    QByteArray utf16("\xFF\xFE");
    for (const QChar c : text) {
        utf16 += static_cast<char>(c.unicode() & 0xFF);
        utf16 += static_cast<char>(c.unicode() >> 8);
    }
    QByteArray garbage;
    for (int i = 0; i < 300; ++i) garbage += static_cast<char>(i * 7);
    struct Case {
        const char* Name;
        QByteArray Store;
        std::function<void(const QString& AFolder, const QByteArray& AStored)> Check;
    };
    const Case cases[] = {
        {"utf16-store", utf16,
         [](const QString&, const QByteArray& AStored) {
             EXPECT_TRUE(AStored.contains("\r\nMagnificationFactorX=37\r\n")) << AStored.left(200).toStdString();
             EXPECT_TRUE(AStored.contains("\r\nLPCutoff=61\r\n"));
         }},
        {"damaged-store", garbage,
         [&garbage](const QString& AFolder, const QByteArray& AStored) {
             EXPECT_NE(AStored, garbage);
             const QStringList kept = QDir(AFolder).entryList({QStringLiteral("tavo.ini.unparsable-*")});
             ASSERT_EQ(kept.size(), 1);
             QFile aside(AFolder + QLatin1Char('/') + kept.front());
             ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
             EXPECT_EQ(aside.readAll(), garbage);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ProgramRun run(QString::fromUtf8(c.Name));
        QFile settings(run.ConfigFolder() + QStringLiteral("/tavo.ini"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(c.Store);
        settings.close();
        ASSERT_TRUE(run.Start());
        run.ExpectRunningThenQuit();
        // A store that was set aside and not yet written anew is missing, read here as empty.
        const QByteArray stored = settings.open(QIODevice::ReadOnly) ? settings.readAll() : QByteArray();
        c.Check(run.ConfigFolder(), stored);
    }
}

// The manual beside the program carries a named destination for every topic the Help commands
// and buttons open, and the release notes are there.
TEST(TfmMain, TheManualHasEveryHelpTopic) {
    const QString bin = QString::fromUtf8(TAVO_BIN_DIR);
    ASSERT_TRUE(QFile::exists(bin + QStringLiteral("/tavo.pdf")));
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {QStringLiteral("-dests"), bin + QStringLiteral("/tavo.pdf")});
    ASSERT_TRUE(pdfinfo.waitForFinished(30000));
    ASSERT_EQ(pdfinfo.exitCode(), 0);
    const QString dests = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    QStringList topics{QStringLiteral("main"), QStringLiteral("tw01"), QStringLiteral("gp01"), QStringLiteral("sw01"),
                       QStringLiteral("pr01"), QStringLiteral("nc01"), QStringLiteral("cw01"), QStringLiteral("dw01"),
                       QStringLiteral("ew01"), QStringLiteral("iw01"), QStringLiteral("rm01"), QStringLiteral("ss01"),
                       QStringLiteral("sp01"), QStringLiteral("sp03"), QStringLiteral("sp04"), QStringLiteral("0")};
    for (int page = 1; page <= 15; ++page) topics << QStringLiteral("pw%1").arg(page, 2, 10, QLatin1Char('0'));
    for (const QString& topic : topics) EXPECT_TRUE(dests.contains(QLatin1Char('"') + topic + QLatin1Char('"'))) << topic.toStdString();
    QFile notes(bin + QStringLiteral("/release.txt"));
    ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
    EXPECT_TRUE(notes.readAll().contains("\n# 3.9.3 ("));
}
