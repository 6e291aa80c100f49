#pragma once
// Keeps a test from waiting for a person. A case answers its dialogs through the program's
// replaceable dialogs or a scripted answer; a modal dialog that is still up after a few seconds
// was missed by that script. The guard then fails the running case, naming the dialog, and
// closes the dialog, so the case ends at once instead of hanging until CTest's timeout.
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QDialog;

namespace Tavo::Testing {

class ModalDialogGuard : public QObject {
public:
    // ALimitMs: how long a modal dialog may wait for its answer.
    explicit ModalDialogGuard(int ALimitMs);
    ~ModalDialogGuard() override;

    // The limit of the test process: TAVO_TEST_MODAL_LIMIT_MS when set, else 20 seconds
    // (a scripted answer comes within milliseconds, even in the sanitizer build under load).
    static int DefaultLimitMs();

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void Check();

    struct Shown {
        QPointer<QDialog> Dialog;
        QElapsedTimer Since;
    };
    QHash<QDialog*, Shown> FShown;
    QTimer FTimer;
    int FLimitMs;
};

} // namespace Tavo::Testing
