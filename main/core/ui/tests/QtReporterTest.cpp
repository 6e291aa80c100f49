// The Qt message, busy and progress boxes, driven offscreen: texts, captions, button results and the
// progress range, reached through the core's reporter calls as the program makes them.
#include "main/core/messages/MessageBoxes.h"
#include "main/core/ui/PlainText.h"
#include "main/core/ui/QtReporter.h"

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QTextDocument>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

// What a message box looked like when OnNextMessageBox caught it. Buttons keeps the
// standard-button flags as an int, so it can be compared with OR-ed flags such as Yes | No.
struct SeenBox {
    QString Caption;
    QString Text;
    Qt::TextFormat Format = Qt::AutoText;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    int Buttons = 0;
};

// Acts on the next modal message box as soon as it is up: records it and runs the action on it.
void OnNextMessageBox(SeenBox& ASeen, std::function<void(QMessageBox*)> AAction) {
    // The box's exec() blocks the test, so the box is reached from its own event loop: this
    // parentless timer polls every 5 ms. Active modal widgets that are not message boxes are
    // skipped. The timer deletes itself only once it has caught a box. ASeen is captured by
    // reference and must outlive that moment.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, &ASeen, AAction] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        // The timer is stopped before the action runs, so one call acts on one box only.
        timer->stop();
        timer->deleteLater();
        ASeen.Caption = box->windowTitle();
        ASeen.Text = box->text();
        ASeen.Format = box->textFormat();
        ASeen.Icon = box->icon();
        ASeen.Buttons = int(box->standardButtons());
        AAction(box);
    });
    timer->start();
}

// The box must contain AButton among its buttons.
void Press(QMessageBox* ABox, QMessageBox::StandardButton AButton) { ABox->button(AButton)->click(); }

// Reporter is declared after Main, so it is built with Main as parent and destroyed before it.
// While it lives it is the current reporter, as the last test shows, so the Tavo calls in each
// test reach its boxes.
class QtBoxes : public ::testing::Test {
protected:
    QMainWindow Main;
    QtReporter Reporter{&Main};
};

} // namespace

// Each show call must give its own icon and caption, keep non-Latin text intact through
// std::string, and offer only Ok.
TEST_F(QtBoxes, MessageBoxesShowTheirTypeCaptionAndText) {
    struct Case {
        void (*Show)(const std::string&);
        QMessageBox::Icon Icon;
        const char* Caption;
    } cases[] = {
        {&Tavo::ShowError, QMessageBox::Critical, "Error"},
        {&Tavo::ShowWarning, QMessageBox::Warning, "Warning"},
        {&Tavo::ShowInfo, QMessageBox::Information, "Information"},
    };
    for (const Case& c : cases) {
        SeenBox seen;
        // The watcher is armed before the call, because the call blocks until the box is answered.
        OnNextMessageBox(seen, [](QMessageBox* b) { Press(b, QMessageBox::Ok); });
        c.Show("Zażółć gęślą jaźń");
        EXPECT_EQ(seen.Icon, c.Icon);
        EXPECT_EQ(seen.Caption, QString::fromLatin1(c.Caption));
        EXPECT_EQ(seen.Text, QStringLiteral("Zażółć gęślą jaźń"));
        EXPECT_EQ(seen.Buttons, int(QMessageBox::Ok));
    }
}

// A message names files and repeats what plug-ins and servers said: its text is never markup.
TEST_F(QtBoxes, EveryTextIsShownAsPlainText) {
    // The text must arrive byte for byte with the PlainText format, for each of the three kinds of
    // box.
    const std::string markup = "<h1 style=\"color:red\">URGENT</h1><img src=\"/etc/passwd\"> qpl_x.so";
    for (void (*show)(const std::string&) : {&Tavo::ShowError, &Tavo::ShowWarning, &Tavo::ShowInfo}) {
        SeenBox seen;
        OnNextMessageBox(seen, [](QMessageBox* b) { Press(b, QMessageBox::Ok); });
        show(markup);
        EXPECT_EQ(seen.Text.toStdString(), markup);
        EXPECT_EQ(seen.Format, Qt::PlainText);
    }
    SeenBox seen;
    OnNextMessageBox(seen, [](QMessageBox* b) { Press(b, QMessageBox::No); });
    // Only the format is checked here; pressing No just closes the question.
    Tavo::AskYesNo(markup);
    EXPECT_EQ(seen.Format, Qt::PlainText);
    // The busy box does not wait for an answer, so no watcher is needed; its label is read
    // directly.
    Tavo::ShowProcessing(markup, "");
    EXPECT_EQ(Reporter.ProcessingForm()->Label1->textFormat(), Qt::PlainText);
    Tavo::HideProcessing();

    // A tool tip shows the text itself, whatever it looks like.
    for (const QString& text : {QString::fromStdString(markup), QStringLiteral("a < b & c > d"), QStringLiteral("plain"),
                                QStringLiteral(" <b>two</b>  blanks \n  and a line "), QStringLiteral("&lt;not an entity")}) {
        // Read back as HTML, PlainToolTip's result must give the original text exactly: angle
        // brackets, ampersands, runs of blanks, the newline, and the literal "&lt;" that must not
        // be decoded.
        QTextDocument shown;
        shown.setHtml(PlainToolTip(text));
        EXPECT_EQ(shown.toPlainText(), text);
    }
    // Text with no special characters comes back unchanged, and a null string gives a null string.
    EXPECT_EQ(PlainToolTip(QStringLiteral("P onset")), QStringLiteral("P onset"));
    EXPECT_EQ(PlainToolTip(QString()), QString());
}

TEST_F(QtBoxes, WarningWithShowsTheInsertedText) {
    SeenBox seen;
    OnNextMessageBox(seen, [](QMessageBox* b) { Press(b, QMessageBox::Ok); });
    // The argument replaces the "%s%" marker: "a.net" lands between "import " and ".".
    Tavo::ShowWarningWith("Unable to import %s%. Operation aborted.", "a.net");
    EXPECT_EQ(seen.Text, QStringLiteral("Unable to import a.net. Operation aborted."));
}

// Only the Yes button gives true; No and Escape both give false, and the caption is the fixed
// "Confirm".
TEST_F(QtBoxes, AskYesNoIsTrueOnlyForYes) {
    struct Case {
        std::function<void(QMessageBox*)> Answer;
        bool Expected;
    } cases[] = {
        {[](QMessageBox* b) { Press(b, QMessageBox::Yes); }, true},
        {[](QMessageBox* b) { Press(b, QMessageBox::No); }, false},
        {[](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); }, false},
    };
    for (const Case& c : cases) {
        SeenBox seen;
        OnNextMessageBox(seen, c.Answer);
        EXPECT_EQ(Tavo::AskYesNo("Overwrite?"), c.Expected);
        EXPECT_EQ(seen.Caption, QStringLiteral("Confirm"));
        EXPECT_EQ(seen.Buttons, int(QMessageBox::Yes | QMessageBox::No));
    }
}

// The caption comes from the second argument. Escape is told apart from No and counts as Cancel.
TEST_F(QtBoxes, AskYesNoCancelShowsItsTitleAndTellsTheThreeAnswersApart) {
    struct Case {
        std::function<void(QMessageBox*)> Answer;
        Tavo::Choice Expected;
    } cases[] = {
        {[](QMessageBox* b) { Press(b, QMessageBox::Yes); }, Tavo::Choice::Yes},
        {[](QMessageBox* b) { Press(b, QMessageBox::No); }, Tavo::Choice::No},
        {[](QMessageBox* b) { Press(b, QMessageBox::Cancel); }, Tavo::Choice::Cancel},
        {[](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); }, Tavo::Choice::Cancel},
    };
    for (const Case& c : cases) {
        SeenBox seen;
        OnNextMessageBox(seen, c.Answer);
        EXPECT_EQ(Tavo::AskYesNoCancel("Update waveform file a.qci?", "Update waveform file"), c.Expected);
        EXPECT_EQ(seen.Caption, QStringLiteral("Update waveform file"));
        EXPECT_EQ(seen.Text, QStringLiteral("Update waveform file a.qci?"));
        EXPECT_EQ(seen.Buttons, int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel));
    }
}

// The form exists before the first show. It is application-modal at 550 x 150. An empty caption
// gives "Processing...", and a non-empty one replaces it. Hiding an already hidden box changes
// nothing.
TEST_F(QtBoxes, BusyBoxShowsItsCaptionTextAndAnimationAndBlocksOtherWindows) {
    TfmProcessing* box = Reporter.ProcessingForm();
    Tavo::ShowProcessing("Loading plug-ins", "");
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Processing..."));
    EXPECT_EQ(box->Label1->text(), QStringLiteral("Loading plug-ins"));
    EXPECT_TRUE(box->Animate->IsRunning());
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(box->size(), QSize(550, 150));
    Tavo::SetProcessingText("Almost there");
    EXPECT_EQ(box->Label1->text(), QStringLiteral("Almost there"));
    Tavo::ShowProcessing("x", "Import");
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Import"));
    Tavo::HideProcessing();
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(box->Animate->IsRunning());
    Tavo::HideProcessing();
    EXPECT_FALSE(box->isVisible());
}

// Before any ShowProgress the cancel button is disabled and carries its fixed label.
TEST_F(QtBoxes, ProgressBoxSetsRangeTextsAndCancelButton) {
    TfmProgress* box = Reporter.ProgressForm();
    EXPECT_FALSE(box->CancelButton->isEnabled());
    EXPECT_EQ(box->CancelButton->text(), QStringLiteral("Anuluj"));

    // The arguments are caption, title, info text, whether Cancel is enabled, minimum and maximum.
    Tavo::ShowProgress("Export", "Writing files", "file 1", false, 0, 100);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Export"));
    EXPECT_EQ(box->Title->FullText(), QStringLiteral("Writing files"));
    EXPECT_EQ(box->Info->text(), QStringLiteral("file 1"));
    EXPECT_FALSE(box->CancelButton->isEnabled());
    EXPECT_EQ(box->Progress->minimum(), 0);
    EXPECT_EQ(box->Progress->maximum(), 100);
    EXPECT_EQ(box->Progress->value(), 0);
    EXPECT_TRUE(box->Animation->IsRunning());

    Tavo::SetProgressPosition(40);
    EXPECT_EQ(box->Progress->value(), 40);
    // Positions are clamped to the range: 1000 becomes 100 and -3 becomes 0.
    Tavo::SetProgressPosition(1000);
    EXPECT_EQ(box->Progress->value(), 100);
    Tavo::SetProgressPosition(-3);
    EXPECT_EQ(box->Progress->value(), 0);

    // An empty second argument keeps the title, and a non-empty one replaces it.
    Tavo::SetProgressText("file 2", "");
    EXPECT_EQ(box->Title->FullText(), QStringLiteral("Writing files"));
    EXPECT_EQ(box->Info->text(), QStringLiteral("file 2"));
    Tavo::SetProgressText("file 3", "Checking");
    EXPECT_EQ(box->Title->FullText(), QStringLiteral("Checking"));

    // A maximum below the minimum is raised to it: with 50 and 10 both limits become 50, and so
    // does the value.
    Tavo::ShowProgress("Export", "t", "i", true, 50, 10);
    EXPECT_EQ(box->Minimum, 50);
    EXPECT_EQ(box->Maximum, 50);
    EXPECT_EQ(box->Progress->value(), 50);

    Tavo::HideProgress();
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(box->Animation->IsRunning());
}

// The cancel flag stays set however often it is read, and only the next ShowProgress clears it.
// With Cancel enabled, Escape sets it too but leaves the box open.
TEST_F(QtBoxes, CancelClickIsSeenUntilTheNextShowProgress) {
    TfmProgress* box = Reporter.ProgressForm();
    Tavo::ShowProgress("Export", "t", "i", true, 0, 10);
    EXPECT_TRUE(box->CancelButton->isEnabled());
    EXPECT_FALSE(Tavo::ProgressCancelled());
    QTest::mouseClick(box->CancelButton, Qt::LeftButton);
    EXPECT_TRUE(Tavo::ProgressCancelled());
    EXPECT_TRUE(Tavo::ProgressCancelled());
    Tavo::ShowProgress("Export", "t", "i", true, 0, 10);
    EXPECT_FALSE(Tavo::ProgressCancelled());
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_TRUE(Tavo::ProgressCancelled());
    EXPECT_TRUE(box->isVisible());
    Tavo::HideProgress();
}

// With Cancel disabled, Escape neither sets the flag nor closes the box.
TEST_F(QtBoxes, EscapeDoesNotCancelWhenTheButtonIsDisabled) {
    TfmProgress* box = Reporter.ProgressForm();
    Tavo::ShowProgress("Export", "t", "i", false, 0, 10);
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(Tavo::ProgressCancelled());
    EXPECT_TRUE(box->isVisible());
    Tavo::HideProgress();
}

// The busy and progress boxes are separate forms, and showing one does not hide the other.
TEST_F(QtBoxes, BothBoxesCanBeUpTogether) {
    Tavo::ShowProcessing("busy", "");
    Tavo::ShowProgress("c", "t", "i", false, 0, 1);
    EXPECT_TRUE(Reporter.ProcessingForm()->isVisible());
    EXPECT_TRUE(Reporter.ProgressForm()->isVisible());
    Tavo::HideProgress();
    Tavo::HideProcessing();
}

TEST_F(QtBoxes, CallsFromAnotherThreadRunOnTheMainThread) {
    std::thread worker([] { Tavo::ShowProgress("c", "from worker", "i", false, 0, 9); });
    // The worker waits for the main thread: let it run the call.
    while (!Reporter.ProgressForm()->isVisible()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The worker is joined only after its box appeared; joining first would leave the main thread
    // unable to run the call the worker is waiting for.
    worker.join();
    EXPECT_EQ(Reporter.ProgressForm()->Title->FullText(), QStringLiteral("from worker"));
    Tavo::HideProgress();
}

// Constructing a reporter makes it current, and destroying it puts back the one that was current
// before.
TEST(QtReporterInstall, DestroyingTheReporterRestoresThePreviousOne) {
    Tavo::Reporter* before = &Tavo::CurrentReporter();
    {
        QtReporter reporter;
        EXPECT_EQ(&Tavo::CurrentReporter(), &reporter);
    }
    EXPECT_EQ(&Tavo::CurrentReporter(), before);
}
