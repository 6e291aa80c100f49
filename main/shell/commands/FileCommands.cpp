// File commands: Tags 1001-1003 (quit, page setup, preferences) and the open, save and print
// commands, which act on the active MDI child.
#include "main/core/ui/PrintSupport.h"
#include "main/core/ui/TextWindow.h"
#include "main/results/output/TfmOutput.h"
#include "main/shell/TfmMain.h"
#include "main/shell/network/TfmNETInfo.h"

#include <QAction>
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
        // A seismogram window refreshes its active tab with the new settings here
        // (TfmMBI::PControlChange), once the seismogram window exists.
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
    if (auto* output = dynamic_cast<TfmOutput*>(ActiveChild())) output->SaveResults();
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
    case wkSeismogram: // TfmMBI::PrintList of the network or processing tab
    default:
        return;
    }
}
