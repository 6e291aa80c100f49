#include "main/shell/TfmMain.h"

#include <QMdiArea>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>


TEST(TfmMain, ShowsCaptionAndEmptyMdiArea) {
    TfmMain window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tavo 3.9.3 (Rudna) 08/2020"));
    ASSERT_NE(window.MdiArea(), nullptr);
    EXPECT_TRUE(window.MdiArea()->subWindowList().isEmpty());
    window.close();
}

// The real program binary starts offscreen, shows its window and is closed.
TEST(TfmMain, ProgramStartsAndCloses) {
    const char* bin = TAVO_BIN_DIR;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QString::fromUtf8(bin) + QStringLiteral("/tavo2"), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    // Still running after a moment: the window is up and the event loop runs.
    EXPECT_FALSE(program.waitForFinished(1500));
    program.terminate();
    EXPECT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}
