// Solution commands: Tags 6001-6009, the view options of the active result window.
#include "main/shell/TfmMain.h"

#include <QAction>

void TfmMain::ExecuteSolutionCommand(int ATag, QAction* /*AAction*/) {
    // TfmOutput::UpdateOutput(action) on the active result window, for every Tag 6001-6009.
    switch (ATag) {
    default:
        break;
    }
}

void TfmMain::UpdateSolutionActions() {
    // TfmOutput::UpdateMainActions on the active result window.
}
