// Network commands: Tags 4001-4003, on the network configuration window.
#include "main/shell/TfmMain.h"

#include <QAction>

void TfmMain::ExecuteNetworkCommand(int ATag, QAction* /*AAction*/) {
    switch (ATag) {
    case 4001: // mCopy: TfmNETInfo::mCopyNetFileExecute
    case 4002: // mReloadNCF: TfmNETInfo::mReloadNETDataExecute
    case 4003: // mRemoveNCF: TfmNETInfo::mRemoveNCFFileExecute
    default:
        break;
    }
}

void TfmMain::UpdateNetworkActions() {
    // TfmNETInfo::UpdateNetworkActions: the states of mRemoveNCF, mCopy and mReloadNCF.
}
