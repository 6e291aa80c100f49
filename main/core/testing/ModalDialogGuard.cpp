/*
 * Registers itself as an application-wide event filter and keeps, in FShown, the time each
 * top-level dialog was last shown. A 250 ms timer runs Check, which drops entries whose dialog was
 * deleted or hidden. For a modal dialog past the limit, Check reports a test failure and rejects
 * the dialog. The filter only watches and never consumes an event.
 */
#include "main/core/testing/ModalDialogGuard.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace Tavo::Testing {

namespace {

// Counts a dialog set modal through isModal as well as one given a window modality directly; Check
// times out only these.
bool IsModal(const QDialog* ADialog) { return ADialog->isModal() || ADialog->windowModality() != Qt::NonModal; }

} // namespace

ModalDialogGuard::ModalDialogGuard(int ALimitMs) : FLimitMs(ALimitMs) {
    qApp->installEventFilter(this);
    FTimer.setInterval(250);
    // Check runs every 250 ms, so a dialog is cancelled up to a quarter second after its limit.
    QObject::connect(&FTimer, &QTimer::timeout, [this] { Check(); });
    FTimer.start();
}

ModalDialogGuard::~ModalDialogGuard() {
    if (qApp) qApp->removeEventFilter(this);
}

int ModalDialogGuard::DefaultLimitMs() {
    // A value that atoi reads as zero or less, such as "abc" or "-5", falls back to 20000 ms.
    if (const char* limit = std::getenv("TAVO_TEST_MODAL_LIMIT_MS")) {
        const int ms = std::atoi(limit);
        if (ms > 0) return ms;
    }
    return 20000;
}

bool ModalDialogGuard::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AEvent->type() == QEvent::Show || AEvent->type() == QEvent::Hide) {
        // A dialog shown again (the program keeps some for reuse) waits afresh.
        if (auto* dialog = qobject_cast<QDialog*>(AWatched); dialog && dialog->isWindow()) {
            // Removing first on both Show and Hide means a Hide leaves no entry and a Show
            // restarts the clock.
            FShown.remove(dialog);
            if (AEvent->type() == QEvent::Show) {
                Shown& shown = FShown[dialog];
                shown.Dialog = dialog;
                shown.Since.start();
            }
        }
    }
    return false;
}

void ModalDialogGuard::Check() {
    for (auto it = FShown.begin(); it != FShown.end();) {
        QDialog* dialog = it->Dialog.data();
        // The QPointer is null once the dialog has been deleted.
        if (!dialog || !dialog->isVisible()) {
            it = FShown.erase(it);
            continue;
        }
        if (!IsModal(dialog) || it->Since.elapsed() < FLimitMs) {
            ++it;
            continue;
        }
        // The entry is removed before reject, so the Hide event that reject can cause finds
        // nothing left to remove.
        it = FShown.erase(it);
        ADD_FAILURE() << "A modal " << dialog->metaObject()->className() << " \""
                      << dialog->windowTitle().toStdString() << "\" (" << dialog->objectName().toStdString()
                      << ") waited " << FLimitMs / 1000.0
                      << " s for an answer: the case must answer it through the replaceable dialogs or its "
                         "script. It is cancelled now.";
        // reject ends an exec() loop as Rejected; hide covers a dialog that reject left visible.
        dialog->reject();
        if (dialog->isVisible()) dialog->hide();
    }
}

} // namespace Tavo::Testing
