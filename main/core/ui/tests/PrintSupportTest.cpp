// The program's printer is one object, and its dialogs go through the replaceable factory.
#include "main/core/ui/PrintSupport.h"

#include <QPrinter>

#include <gtest/gtest.h>

namespace {

// Runs no window: it records the printer each dialog was given and returns Answer.
struct AnsweringDialogs : PrintDialogFactory {
    bool ExecPrintDialog(QPrinter& APrinter, QWidget*) override {
        Printed = &APrinter;
        return Answer;
    }
    bool ExecPageSetupDialog(QPrinter& APrinter, QWidget*) override {
        SetUp = &APrinter;
        return Answer;
    }
    bool Answer = true;
    QPrinter* Printed = nullptr;
    QPrinter* SetUp = nullptr;
};

} // namespace

// ProgramPrinter returns one object on each call, and both dialog calls must hand that object to
// the installed factory. InstallPrintDialogs returns the factory it replaces, so the last line
// both restores the previous one and proves ours was current.
TEST(PrintSupport, DialogsRunOnTheOneProgramPrinter) {
    EXPECT_EQ(&ProgramPrinter(), &ProgramPrinter());
    AnsweringDialogs dialogs;
    PrintDialogFactory* previous = InstallPrintDialogs(&dialogs);
    EXPECT_EQ(&CurrentPrintDialogs(), &dialogs);
    EXPECT_TRUE(PrintDialog(nullptr));
    EXPECT_TRUE(PrintProperties(nullptr));
    EXPECT_EQ(dialogs.Printed, &ProgramPrinter());
    EXPECT_EQ(dialogs.SetUp, &ProgramPrinter());
    dialogs.Answer = false;
    EXPECT_FALSE(PrintDialog(nullptr));
    EXPECT_EQ(InstallPrintDialogs(previous), &dialogs);
}
