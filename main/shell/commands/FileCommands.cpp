// File commands: Tags 1001-1003 (quit, page setup, preferences) and the open, save and print
// commands, which act on the active MDI child.
#include "main/core/ui/PrintSupport.h"
#include "main/core/ui/TextWindow.h"
#include "main/results/output/TfmOutput.h"
#include "main/seismogram/window/TfmMBI.h"
#include "main/shell/TfmMain.h"
#include "main/shell/network/TfmNETInfo.h"

#include <QAction>
#include <QTabWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QPrinter>

void TfmMain::ExecuteFileCommand(int ATag, QAction* /*AAction*/) {
    switch (ATag) {
    case 1001: // mEndProgram
        close();
        break;
    case 1002: // mPrintProperties: page setup of the program's one printer
        PrintProperties(this);
        break;
    case 1003: // mPreferences
        if (Hooks.ShowPreferences) Hooks.ShowPreferences(*this);
        // The active seismogram window shows its page again with the new settings.
        if (auto* window = dynamic_cast<TfmMBI*>(ActiveChild())) window->PControlChange();
        break;
    default:
        break;
    }
}

void TfmMain::mOpenMBIFileExecute() {
    if (Hooks.OpenFile) Hooks.OpenFile(*this);
}

void TfmMain::SaveFile() {
    // The network window saves its shown file (asking first), a result window its solution.
    if (auto* network = qobject_cast<TfmNETInfo*>(NetInfoWindow.data());
        network && ActiveChild() == network && !network->ListaPlikow->selectedItems().isEmpty()) {
        network->SaveModifiedNetFile();
        UpdateActionStates();
        return;
    }
    if (auto* window = dynamic_cast<TfmMBI*>(ActiveChild()))
        window->QuerySaveDefinition();
    else if (auto* output = dynamic_cast<TfmOutput*>(ActiveChild()))
        output->SaveResults();
    UpdateActionStates();
}

void TfmMain::mPrintExecute() {
    switch (ActiveWindowKind()) {
    case wkText: {
        if (!PrintDialog(this)) return;
        // Only text windows of mode 1 are printed.
        auto* window = dynamic_cast<TfmTextWindow*>(ActiveChild());
        if (!window || window->Mode() != TfmTextWindow::PrintableTextMode) return;
        QPrinter& printer = ProgramPrinter();
        printer.setDocName(window->windowTitle());
        window->Memo->document()->print(&printer);
        return;
    }
    case wkSolution:
        if (auto* output = dynamic_cast<TfmOutput*>(ActiveChild())) output->PrintPageEx();
        return;
    case wkSeismogram:
        // The network or the processing list, whichever tab is shown; other tabs print nothing.
        if (auto* window = dynamic_cast<TfmMBI*>(ActiveChild());
            window && (window->PControl->currentWidget() == window->TabSiec ||
                       window->PControl->currentWidget() == window->TabINP))
            window->PrintList();
        return;
    default:
        return;
    }
}
