#include "main/shell/UnixSignalQuit.h"

#include "main/core/ui/QuitRequests.h"

#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int GSignalPipe[2] = {-1, -1};

extern "C" void OnQuitSignal(int) {
    // The interrupted code may be about to read errno; write() must not change it under its feet.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(GSignalPipe[0], &byte, 1);
    errno = savedErrno;
}

} // namespace

void InstallUnixSignalQuit(QWidget* AMainWindow) {
    // One pair of sockets serves the process; each main window (tests make several) listens anew.
    if (GSignalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, GSignalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(GSignalPipe[1], QSocketNotifier::Read, AMainWindow);
    QObject::connect(notifier, &QSocketNotifier::activated, AMainWindow, [AMainWindow] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(GSignalPipe[1], &byte, 1);
        // The signal may come while a dialog's own event loop runs under the window it belongs to.
        RequestQuit(AMainWindow);
    });
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}
