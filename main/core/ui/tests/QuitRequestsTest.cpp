// A quit asked for while a handler of the main loop is still running (a modal window in its own
// loop, or busy work pumping events): the modal window is cancelled as Escape would cancel it, a
// question whose only answers are Yes and No waits for the user, and the main window closes only
// once the handler has returned to the main loop.
#include "main/core/ui/QuitRequests.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

class MainWindow : public QWidget {
public:
    explicit MainWindow(Log& ALog) : FLog(ALog) {}

protected:
    void closeEvent(QCloseEvent* AEvent) override {
        FLog.push_back("main closed");
        QWidget::closeEvent(AEvent);
    }

private:
    Log& FLog;
};

using Work = std::function<void(QWidget& AMain, Log& ALog)>;

// Runs a modal window made by AMake and asks for the quit once its loop runs; AUserSaysYes clicks
// Yes a while later, as a user answering the question would.
Work Modal(std::function<QDialog*(QWidget*)> AMake, bool AUserSaysYes = false) {
    return [=](QWidget& AMain, Log& ALog) {
        std::unique_ptr<QDialog> window(AMake(&AMain));
        QDialog* shown = window.get();
        QTimer::singleShot(20, shown, [&AMain, shown, AUserSaysYes] {
            RequestQuit(&AMain);
            if (AUserSaysYes)
                QTimer::singleShot(100, shown,
                                   [shown] { static_cast<QMessageBox*>(shown)->button(QMessageBox::Yes)->click(); });
        });
        ALog.push_back("answer " + std::to_string(window->exec()));
    };
}

QDialog* Box(QWidget* AParent, QMessageBox::StandardButtons AButtons, QMessageBox::StandardButton AEscape) {
    auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("Confirm"), QStringLiteral("Go on?"), AButtons,
                                AParent);
    if (AEscape != QMessageBox::NoButton) box->setEscapeButton(AEscape);
    return box;
}

std::string Answer(int AValue) { return "answer " + std::to_string(AValue); }

} // namespace

TEST(QuitRequests, TheMainWindowClosesOnlyFromTheMainLoop) {
    constexpr int StillRunning = 7;
    const struct {
        const char* Name;
        Work Run;
        Log Expected;
    } cases[] = {
        {"a dialog is rejected", Modal([](QWidget* AParent) { return new QDialog(AParent); }),
         {Answer(QDialog::Rejected), "main open", "main closed"}},
        {"a message box takes its escape button",
         Modal([](QWidget* AParent) { return Box(AParent, QMessageBox::Ok, QMessageBox::Ok); }),
         {Answer(QMessageBox::Ok), "main open", "main closed"}},
        {"a question with Cancel is cancelled",
         Modal([](QWidget* AParent) {
             return Box(AParent, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
         }),
         {Answer(QMessageBox::Cancel), "main open", "main closed"}},
        {"a Yes/No question waits for the user",
         Modal([](QWidget* AParent) { return Box(AParent, QMessageBox::Yes | QMessageBox::No, QMessageBox::No); },
               true),
         {Answer(QMessageBox::Yes), "main open", "main closed"}},
        {"busy work pumping events",
         [](QWidget& AMain, Log& ALog) {
             RequestQuit(&AMain);
             QElapsedTimer busy;
             busy.start();
             while (busy.elapsed() < 100) QCoreApplication::processEvents();
             ALog.push_back("busy done");
         },
         {"busy done", "main open", "main closed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Log log;
        MainWindow main(log);
        main.show();
        InstallQuitRequests(&main);
        QTimer::singleShot(0, &main, [&] {
            c.Run(main, log);
            log.push_back(main.isVisible() ? "main open" : "main closed under the handler");
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(StillRunning); });
        watchdog.start(3000);
        EXPECT_EQ(QApplication::exec(), 0);
        EXPECT_EQ(log, c.Expected);
        EXPECT_FALSE(QuitPending());
    }
}

// A window without installed requests (a single window of a test, a preferences window without the
// program) closes at once.
TEST(QuitRequests, AWindowWithoutRequestsClosesAtOnce) {
    Log log;
    MainWindow main(log);
    main.show();
    RequestQuit(&main);
    EXPECT_EQ(log, Log{"main closed"});
    EXPECT_FALSE(main.isVisible());
}
