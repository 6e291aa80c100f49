#pragma once
// The program's one printer and the two dialogs that set it up.
//
// Every window that prints (result printout, list printing of the seismogram window, text
// windows) prints on ProgramPrinter(), so the page set up once with the main window's "Print
// properties" holds for all of them. The printer is made on first use (a QApplication must exist)
// and lives until the process ends; main thread only.
//
// The dialogs go through a factory that tests replace: a test installs one that answers at once
// (and may point the printer at a PDF file), so no test waits for a person.
class QPrinter;
class QWidget;

QPrinter& ProgramPrinter();

class PrintDialogFactory {
public:
    virtual ~PrintDialogFactory();
    // The print dialog: true when the user confirmed printing; the printer then holds the choices.
    virtual bool ExecPrintDialog(QPrinter& APrinter, QWidget* AOwner);
    // The printer and page setup dialog: true when the user confirmed the changes.
    virtual bool ExecPageSetupDialog(QPrinter& APrinter, QWidget* AOwner);
};

// The factory in use: the one installed last, or the one showing Qt's dialogs.
PrintDialogFactory& CurrentPrintDialogs();
// Installs a factory (not owned); null goes back to Qt's dialogs. Returns the previous one.
PrintDialogFactory* InstallPrintDialogs(PrintDialogFactory* AFactory);

// The print dialog on the program's printer (the main window's PrintDialog).
bool PrintDialog(QWidget* AOwner);
// The printer setup dialog on the program's printer (the main window's PrintProperties).
bool PrintProperties(QWidget* AOwner);
