#include "main/core/ui/QuitRequests.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QWidget>

namespace {

// The program's main loop is the outermost event loop; a test that stands in for it runs an event
// loop of its own at the same depth.
constexpr int MainLoopLevel = 1;

bool InMainLoop() {
    return QThread::currentThread()->loopLevel() <= MainLoopLevel && !QApplication::activeModalWidget();
}

// Yes or No decides what is kept (No to "Save file: ...?" drops the changes), so neither is taken
// for the user; Cancel, where a question has it, keeps everything.
bool LeftToTheUser(const QMessageBox* ABox) {
    return ABox->button(QMessageBox::Yes) && !ABox->button(QMessageBox::Cancel);
}

// Cancels a modal window as Escape would.
void Cancel(QWidget* AWindow) {
    if (auto* box = qobject_cast<QMessageBox*>(AWindow)) {
        if (LeftToTheUser(box)) return;
        if (QAbstractButton* escape = box->escapeButton()) {
            escape->click();
            return;
        }
    }
    if (auto* dialog = qobject_cast<QDialog*>(AWindow)) dialog->reject();
    else AWindow->close();
}

void CancelModalWindows() {
    QList<QPointer<QWidget>> modal;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->isModal()) modal << window;
    for (const QPointer<QWidget>& window : modal)
        if (window && window->isVisible()) Cancel(window);
}

class QuitRequests : public QObject {
public:
    explicit QuitRequests(QWidget* AMainWindow) : QObject(AMainWindow), FMainWindow(AMainWindow) {
        // Emitted only by a running event loop about to wait: nothing of any handler is on the stack
        // of the main loop's wait, unlike a processEvents call inside a handler.
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                &QuitRequests::BeforeWaiting);
    }

    QWidget* MainWindow() const { return FMainWindow; }
    bool Pending() const { return FPending; }

    void Request() {
        if (FClosing) return;
        FPending = true;
        CancelModalWindows();
    }

private:
    void BeforeWaiting() {
        if (!FPending) return;
        if (!InMainLoop()) {
            CancelModalWindows();
            return;
        }
        if (FClosePosted) return;
        FClosePosted = true;
        QMetaObject::invokeMethod(this, [this] {
            FClosePosted = false;
            Close();
        }, Qt::QueuedConnection);
    }

    void Close() {
        // A nested loop that started before this call came keeps it waiting for the next wait.
        if (!FPending || !InMainLoop()) return;
        FPending = false;
        FClosing = true;
        const bool closed = FMainWindow->close();
        FClosing = false;
        if (closed) QCoreApplication::quit();
    }

    QWidget* FMainWindow;
    bool FPending = false;
    bool FClosing = false;
    bool FClosePosted = false;
};

QPointer<QuitRequests> GRequests;

} // namespace

void InstallQuitRequests(QWidget* AMainWindow) {
    if (AMainWindow) GRequests = new QuitRequests(AMainWindow);
}

void RequestQuit(QWidget* AMainWindow) {
    if (!AMainWindow) return;
    if (GRequests && GRequests->MainWindow() == AMainWindow) GRequests->Request();
    else AMainWindow->close();
}

bool QuitPending() { return GRequests && GRequests->Pending(); }
