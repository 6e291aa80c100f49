// The export and import commands (Ctrl+E, Ctrl+I) of the active window.
#include "main/core/messages/MessageBoxes.h"
#include "main/core/ui/Guarded.h"
#include "main/core/ui/TextWindow.h"
#include "main/results/output/TfmOutput.h"
#include "main/seismogram/window/TfmMBI.h"
#include "main/shell/TfmMain.h"
#include "main/shell/exchange/ExportCommand.h"
#include "main/shell/exchange/ImportCommand.h"
#include "main/shell/exchange/TfmImport.h"
#include "main/shell/network/TfmNETInfo.h"

#include <QRadioButton>

void TfmMain::Export() {
    RunGuarded([this] {
        // Only these three kinds have an export. The cast checks that the child really has the
        // type its kind claims, and nothing happens when it does not.
        switch (ActiveWindowKind()) {
        case wkSolution:
            if (auto* output = dynamic_cast<TfmOutput*>(ActiveChild())) ExportResultWindow(this, *output);
            break;
        case wkSeismogram:
            if (auto* seismogram = dynamic_cast<TfmMBI*>(ActiveChild())) ExportSeismogramWindow(this, *seismogram);
            break;
        case wkText:
            if (auto* text = dynamic_cast<TfmTextWindow*>(ActiveChild())) ExportTextWindow(this, *text);
            break;
        default:
            break;
        }
    });
}

void TfmMain::mImportExecute() {
    RunGuarded([this] {
        TfmImport dialog(this);
        if (dialog.exec() != QDialog::Accepted) return;
        try {
            if (dialog.ImportFromNET->isChecked()) {
                // The network import needs no seismogram window. The network window may be null
                // here, and qobject_cast passes the null on.
                ImportBrennikNetwork(this, qobject_cast<TfmNETInfo*>(NetInfoWindow.data()));
                return;
            }
            auto* seismogram =
                ActiveWindowKind() == wkSeismogram ? dynamic_cast<TfmMBI*>(ActiveChild()) : nullptr;
            if (!seismogram) {
                Tavo::ShowWarning(NoSignalDefinitionWarning);
                return;
            }
            if (dialog.ImportFromPHASE->isChecked())
                ImportPhaseFile(this, *seismogram);
            else
                ImportDBSLocation(this, *seismogram);
        } catch (...) {
            std::string message;
            // Exceptions that KnownExceptionText does not recognise are thrown again, out of this
            // handler; recognised ones become a warning.
            if (!KnownExceptionText(message)) throw;
            Tavo::ShowWarning(UnidentifiedErrorText(message));
        }
    });
    // This runs after every outcome, a cancelled dialog included, so the command states reflect
    // whatever the import changed.
    UpdateActionStates();
}
