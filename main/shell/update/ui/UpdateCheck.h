#pragma once
// The update check at start-up: after a short pause it looks silently at the update server, on a
// thread of its own with a client of its own, and tells the user once when newer files exist.
// The main window's update command (mUpdate) is disabled from the start of the check to its end.
//
// Threads: made and destroyed on the main thread. The worker touches no widget and no settings: it
// gets a copy of the settings, and hands its one result to the main thread by a queued call to this
// object, which never waits. Destroying the object sets the stop flag, which ends the pause at once
// and the running transfer through libcurl's progress callback, then joins the worker (well within
// two seconds); a result the worker posts meanwhile is dropped with the object.
#include "main/shell/update/ui/TpUpdate.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class QAction;

class UpdateCheck : public QObject {
    Q_OBJECT
public:
    // The pause before the check, so the start-up is not slowed by it.
    static constexpr std::chrono::milliseconds DefaultDelay{2000};

    // Disables AUpdateAction (when set) and starts the worker.
    UpdateCheck(QAction* AUpdateAction, UpdateSettings ASettings, std::chrono::milliseconds ADelay = DefaultDelay,
                QObject* AParent = nullptr);
    // Stops the worker and waits for it.
    ~UpdateCheck() override;
    UpdateCheck(const UpdateCheck&) = delete;
    UpdateCheck& operator=(const UpdateCheck&) = delete;

    // The text of the information box when updates exist.
    static const char* const UpdatesAvailableText;

signals:
    // On the main thread after the result was shown (AFound: files newer than the installed ones).
    void Finished(bool AFound);

private:
    void Execute();
    // The two ends of a check, on the main thread.
    Q_INVOKABLE void ShowUpdatesAvailable();
    Q_INVOKABLE void EnableUpdateAction();

    QPointer<QAction> FUpdateAction;
    UpdateSettings FSettings;
    std::chrono::milliseconds FDelay;
    Tavo::UpdateClient FClient;
    std::mutex FMutex;
    std::condition_variable FWake;
    std::atomic<bool> FStop{false};
    std::thread FThread;
};
