// Network commands: Tags 4001-4003, on the network configuration window.
#include "main/shell/TfmMain.h"
#include "main/shell/network/TfmNETInfo.h"

#include <QAction>

// Tags 4001-4003 run the matching command of the network window; with that window closed, or with
// any other tag, nothing happens.
void TfmMain::ExecuteNetworkCommand(int ATag, QAction* /*AAction*/) {
    auto* network = qobject_cast<TfmNETInfo*>(NetInfoWindow.data());
    if (!network) return;
    switch (ATag) {
    case 4001: network->mCopyNetFileExecute(); break;
    case 4002: network->mReloadNETDataExecute(); break;
    case 4003: network->mRemoveNCFFileExecute(); break;
    default: break;
    }
}

// The open network window sets its own command states; while it is closed nothing happens.
void TfmMain::UpdateNetworkActions() {
    if (auto* network = qobject_cast<TfmNETInfo*>(NetInfoWindow.data())) network->UpdateNetworkActions();
}
