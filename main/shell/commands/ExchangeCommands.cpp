// The export and import commands (Ctrl+E, Ctrl+I) of the active window.
#include "main/shell/TfmMain.h"

void TfmMain::Export() {
    // The export dialog for the active window.
}

void TfmMain::mImportExecute() {
    // The import dialog.
}
