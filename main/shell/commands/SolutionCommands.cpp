// Solution commands: Tags 6001-6009, the view options of the active result window.
#include "main/results/output/TfmOutput.h"
#include "main/shell/TfmMain.h"

#include <QAction>

void TfmMain::ExecuteSolutionCommand(int ATag, QAction* /*AAction*/) {
    if (ATag < 6001 || ATag > 6009) return;
    if (auto* output = dynamic_cast<TfmOutput*>(ActiveChild())) output->UpdateOutput(ATag);
}

void TfmMain::UpdateSolutionActions() {
    if (auto* output = dynamic_cast<TfmOutput*>(ActiveChild())) output->UpdateMainActions();
}
