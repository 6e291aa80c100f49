/*
 * Tests the splash window's picture loading and its fade, and printing from text windows of the
 * main window. The print test installs a PrintDialogFactory that sends the print to a PDF file and
 * counts both dialogs, makes a text window of each mode active, triggers the Print and Print
 * properties actions, then reads the PDF back with the pdftotext program. The previous dialog
 * factory is put back after each round, and the program printer's output file is cleared at the
 * end.
 */
#include "main/core/ui/PrintSupport.h"
#include "main/core/ui/TextWindow.h"
#include "main/shell/TfmMain.h"
#include "main/shell/TfmSplash.h"
#include "main/shell/tests/ShellTestSupport.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

using namespace ShellTest;

TEST(Splash, PicturesThatAreNotPicturesAreSkipped) {
    // A real 40 × 30 picture, a file whose first bytes look like the start of a JPEG but hold
    // text, a header of a huge picture and a path that does not exist; LoadPicture must return a
    // null image for all but the first.
    const QString good = TestPath(QStringLiteral("good.jpg"));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    ASSERT_TRUE(image.save(good, "JPG"));
    const QString garbage = TestPath(QStringLiteral("garbage.jpg"));
    {
        QFile file(garbage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\xff\xd8\xff\xe0 not a picture at all");
    }
    // A PNG header that claims a picture of 100000 × 100000 pixels.
    const QString huge = TestPath(QStringLiteral("huge.jpg"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const unsigned char header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                        0, 1, 0x86, 0xa0, 0, 1, 0x86, 0xa0, 8, 2, 0, 0, 0};
        file.write(reinterpret_cast<const char*>(header), sizeof header);
    }
    // The good picture loads at its own size.
    EXPECT_EQ(TfmSplash::LoadPicture(good).size(), QSize(40, 30));
    EXPECT_TRUE(TfmSplash::LoadPicture(garbage).isNull());
    EXPECT_TRUE(TfmSplash::LoadPicture(huge).isNull());
    EXPECT_TRUE(TfmSplash::LoadPicture(TestPath(QStringLiteral("missing.jpg"))).isNull());
}

TEST(Splash, ShowsTheVersionAndIsHiddenAfterFadingOut) {
    TfmSplash splash;
    // The fixed size and the version line come from TfmSplash itself.
    EXPECT_EQ(splash.size(), QSize(500, 400));
    EXPECT_EQ(splash.InfoLine->text(), QStringLiteral("Version 3.9.3 (Rudna)"));
    splash.FadeIn(0);
    // After FadeIn(0) the window is already visible.
    EXPECT_TRUE(splash.isVisible());
    // Without a picture a drawn title fills the window.
    const QImage picture = splash.grab().toImage();
    // The corner and the middle of the window differ, so something is drawn over the background.
    EXPECT_NE(picture.pixelColor(10, 10), picture.pixelColor(250, 140));
    splash.FadeOut();
    EXPECT_FALSE(splash.isVisible());
}

namespace {

// Prints to a PDF file instead of a printer, confirming every dialog.
class PdfPrintDialogs : public PrintDialogFactory {
public:
    explicit PdfPrintDialogs(QString AFile) : FFile(std::move(AFile)) {}
    // Points the printer at the PDF file and confirms, so the print goes on as if a user had
    // pressed OK.
    bool ExecPrintDialog(QPrinter& APrinter, QWidget*) override {
        ++Shown;
        APrinter.setOutputFormat(QPrinter::PdfFormat);
        APrinter.setOutputFileName(FFile);
        return true;
    }
    bool ExecPageSetupDialog(QPrinter&, QWidget*) override {
        ++SetupShown;
        return true;
    }
    // Each dialog is expected once per round.
    int Shown = 0;
    int SetupShown = 0;

private:
    QString FFile;
};

} // namespace

TEST(TextWindowPrinting, OnlyPrintableTextWindowsArePrinted) {
    ResetSettings();
    ScopedRecorder recorder;
    TfmMain window;
    QuietHooks(window);
    ASSERT_TRUE(ShowAndWaitForFirstPaint(window));
    // One round for a plain text window and one for a printable one; only the second should write
    // a file.
    for (int mode : {TfmTextWindow::TextMode, TfmTextWindow::PrintableTextMode}) {
        SCOPED_TRACE(mode);
        const QString pdf = TestPath(QStringLiteral("print-%1.pdf").arg(mode));
        PdfPrintDialogs dialogs(pdf);
        // The factory in force before is kept and restored before the next round.
        PrintDialogFactory* previous = InstallPrintDialogs(&dialogs);
        TfmTextWindow* text = ShowTextWindow(mode, {QStringLiteral("Seismic moment M0 = 1.2E+12 Nm")},
                                             QStringLiteral("Solution"), false);
        // The new text window is made active by finding the sub-window that holds it.
        for (QMdiSubWindow* sub : window.MdiArea()->subWindowList())
            if (sub->widget() == text) window.MdiArea()->setActiveSubWindow(sub);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.ActiveWindowKind() == wkText; }, 2000));
        ASSERT_TRUE(window.Action("mPrint")->isEnabled());
        window.Action("mPrint")->trigger();
        window.Action("mPrintProperties")->trigger();
        InstallPrintDialogs(previous);
        EXPECT_EQ(dialogs.Shown, 1);
        EXPECT_EQ(dialogs.SetupShown, 1);
        if (mode == TfmTextWindow::TextMode) {
            // A plain text window shows both dialogs but prints nothing.
            EXPECT_FALSE(QFile::exists(pdf));
            continue;
        }
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        // Waits up to 30 seconds for the external converter, then checks the printed text is in
        // the file.
        ASSERT_TRUE(pdftotext.waitForFinished(30000));
        EXPECT_TRUE(pdftotext.readAllStandardOutput().contains("M0 = 1.2E+12"));
    }
    // The printer keeps the last job's settings; later tests print elsewhere.
    ProgramPrinter().setOutputFileName(QString());
}
