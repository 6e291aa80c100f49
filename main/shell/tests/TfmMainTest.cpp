#include "main/core/platform/SettingsStore.h"
#include "main/shell/TfmMain.h"

#include <QFile>
#include <QMdiArea>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>


TEST(TfmMain, ShowsCaptionAndEmptyMdiArea) {
    TfmMain window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tavo 3.9.3 (Rudna) 08/2020"));
    ASSERT_NE(window.MdiArea(), nullptr);
    EXPECT_TRUE(window.MdiArea()->subWindowList().isEmpty());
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

// The real program binary starts offscreen, shows its window and is closed. It reads the marker
// definitions at start-up and stores them back on the way out: a value that is not a number
// goes back as its preset.
TEST(TfmMain, ProgramStartsAndCloses) {
    Tavo::Settings().WriteString("Markers\\Pg", "Name", "Pg");
    Tavo::Settings().WriteString("Markers\\Pg", "Velocity", "fast");
    const char* bin = TAVO_BIN_DIR;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QString::fromUtf8(bin) + QStringLiteral("/tavo2"), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(WaitForQuitHandler(program.processId()));
    // Still running after a moment: the window is up and the event loop runs.
    EXPECT_FALSE(program.waitForFinished(1500));
    program.terminate();
    EXPECT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    QFile settings(QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/tavo/tavo.ini"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray stored = settings.readAll();
    EXPECT_TRUE(stored.contains("Name=Pg"));
    EXPECT_TRUE(stored.contains("Velocity=0"));
    EXPECT_FALSE(stored.contains("Velocity=fast"));
}
