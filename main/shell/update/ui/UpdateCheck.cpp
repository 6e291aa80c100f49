/*
 * Runs the silent start-up check. The constructor disables the update action, configures its own
 * client from the copied settings and starts a worker. The worker waits out the delay, checks the
 * server, and posts one queued call to ShowUpdatesAvailable or EnableUpdateAction. Each of those
 * re-enables the action and emits Finished. The destructor stops and joins the worker.
 */
#include "main/shell/update/ui/UpdateCheck.h"

#include "main/core/messages/MessageBoxes.h"
#include "main/core/ui/Guarded.h"

#include <QAction>
#include <QMetaObject>

const char* const UpdateCheck::UpdatesAvailableText =
    "There is update available for this version of TAVO. Choose ''Help\u00BBCheck for updates'' from the main menu "
    "to review, select and download the available updates.";

UpdateCheck::UpdateCheck(QAction* AUpdateAction, UpdateSettings ASettings, std::chrono::milliseconds ADelay,
                         QObject* AParent)
    : QObject(AParent), FUpdateAction(AUpdateAction), FSettings(std::move(ASettings)), FDelay(ADelay) {
    setObjectName(QStringLiteral("UpdateCheck"));
    if (FUpdateAction) FUpdateAction->setEnabled(false);
    FClient.SetTransferLimits(FSettings.Limits);
    FClient.ConfigureConnection(FSettings.Server, FSettings.Installed, FSettings.Language, FSettings.DownloadFolder);
    // Started last, so the worker only ever sees a fully configured client.
    FThread = std::thread([this] { Execute(); });
}

UpdateCheck::~UpdateCheck() {
    {
        // Setting the flag under the mutex keeps the worker from missing it between testing the
        // predicate and starting to wait.
        std::lock_guard<std::mutex> lock(FMutex);
        FStop.store(true);
    }
    FClient.RequestStop();
    FWake.notify_all();
    if (FThread.joinable()) FThread.join();
    // The command is the user's again even when the check did not come to its end.
    if (FUpdateAction) FUpdateAction->setEnabled(true);
}

void UpdateCheck::Execute() {
    {
        std::unique_lock<std::mutex> lock(FMutex);
        // Ends early once stop is set; a spurious wake tests the predicate again.
        FWake.wait_for(lock, FDelay, [this] { return FStop.load(); });
    }
    bool found = false;
    if (!FStop.load()) {
        int count = 0;
        try {
            found = FClient.CheckSilently(count) && count > 0;
        } catch (...) {
            found = false; // the check is silent: whatever failed only re-enables the command
        }
    }
    // A stop set during the check posts nothing, so no queued call is made for an object that is
    // going away.
    if (FStop.load()) return;
    QMetaObject::invokeMethod(this, found ? "ShowUpdatesAvailable" : "EnableUpdateAction", Qt::QueuedConnection);
}

void UpdateCheck::ShowUpdatesAvailable() {
    RunGuarded([] { Tavo::ShowInfo(UpdatesAvailableText); });
    // FUpdateAction is a QPointer, so an action deleted meanwhile reads as null and is skipped.
    if (FUpdateAction) FUpdateAction->setEnabled(true);
    emit Finished(true);
}

void UpdateCheck::EnableUpdateAction() {
    if (FUpdateAction) FUpdateAction->setEnabled(true);
    emit Finished(false);
}
