// The test processes' guard against a modal dialog that waits for a person: a dialog no script
// answers fails its case and is cancelled, one answered at once is left alone.
#include "main/core/testing/ModalDialogGuard.h"

#include <QDialog>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

int DialogResult = -1;

TEST(ModalDialogGuard, ADialogNoScriptAnswersFailsTheCaseAndIsCancelled) {
    Tavo::Testing::ModalDialogGuard quick(200);
    EXPECT_NONFATAL_FAILURE(
        {
            QDialog dialog;
            dialog.setObjectName(QStringLiteral("fmForgotten"));
            dialog.setWindowTitle(QStringLiteral("Forgotten"));
            DialogResult = dialog.exec();
        },
        "QDialog \"Forgotten\" (fmForgotten) waited");
    EXPECT_EQ(DialogResult, QDialog::Rejected);
}

TEST(ModalDialogGuard, AnAnsweredDialogIsLeftAlone) {
    Tavo::Testing::ModalDialogGuard quick(200);
    QDialog dialog;
    QTimer::singleShot(0, &dialog, &QDialog::accept);
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
}

} // namespace
