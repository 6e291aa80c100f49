// Processing commands: Tags 5001-5006 on the processing window (an inversion starts in JobCommands.cpp).
#include "main/results/jobs/TfmThreads.h"
#include "main/shell/TfmMain.h"

#include <QAction>

void TfmMain::ExecuteProcessingCommand(int ATag, QAction* AAction) {
    auto* threads = qobject_cast<Tavo::TfmThreads*>(ThreadsWindow.data());
    switch (ATag) {
    case 5001: // mRemoveSelected
    case 5002: // mRemoveAllProcesses
    case 5003: // mRemoveFinished
    case 5004: // mShowResults
    case 5005: // mShowOUTFile
    case 5006: // mShowCovFile
        if (threads) threads->Processing(AAction);
        break;
    default:
        break;
    }
}

void TfmMain::UpdateProcessActions() {
    if (auto* threads = qobject_cast<Tavo::TfmThreads*>(ThreadsWindow.data())) threads->UpdateProcessActions();
}
