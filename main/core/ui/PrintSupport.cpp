/*
 * Gives windows one shared high-resolution printer and opens the print and page-setup dialogs on
 * it through a replaceable factory. The standard factory runs Qt's modal dialogs.
 * InstallPrintDialogs puts another factory in place and returns the one it replaces; null goes
 * back to the standard one.
 */
#include "main/core/ui/PrintSupport.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {
PrintDialogFactory* GInstalled = nullptr;
} // namespace

QPrinter& ProgramPrinter() {
    // Never freed: it stays reachable for the whole run and must outlive every window that prints.
    static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

PrintDialogFactory::~PrintDialogFactory() = default;

bool PrintDialogFactory::ExecPrintDialog(QPrinter& APrinter, QWidget* AOwner) {
    QPrintDialog dialog(&APrinter, AOwner);
    // True only when the user accepts; the dialog writes its settings into the printer passed in.
    return dialog.exec() == QDialog::Accepted;
}

bool PrintDialogFactory::ExecPageSetupDialog(QPrinter& APrinter, QWidget* AOwner) {
    QPageSetupDialog dialog(&APrinter, AOwner);
    return dialog.exec() == QDialog::Accepted;
}

PrintDialogFactory& CurrentPrintDialogs() {
    static PrintDialogFactory standard;
    return GInstalled ? *GInstalled : standard;
}

PrintDialogFactory* InstallPrintDialogs(PrintDialogFactory* AFactory) {
    PrintDialogFactory* previous = GInstalled;
    GInstalled = AFactory;
    return previous;
}

// Both dialogs work on the program printer, so page settings chosen in PrintProperties carry over
// to later prints.
bool PrintDialog(QWidget* AOwner) { return CurrentPrintDialogs().ExecPrintDialog(ProgramPrinter(), AOwner); }

bool PrintProperties(QWidget* AOwner) { return CurrentPrintDialogs().ExecPageSetupDialog(ProgramPrinter(), AOwner); }
