/*
 * Keeps the installed main-window link in a file-level pointer; while none is installed,
 * CurrentMainWindow answers with a static do-nothing link.
 */
#include "main/core/ui/MainWindowLink.h"

namespace {
// Main thread only, like every window.
MainWindowLink* GInstalled = nullptr;
} // namespace

MainWindowLink::~MainWindowLink() = default;

MainWindowLink& CurrentMainWindow() {
    static MainWindowLink fallback;
    return GInstalled ? *GInstalled : fallback;
}

MainWindowLink* InstallMainWindowLink(MainWindowLink* ALink) {
    MainWindowLink* previous = GInstalled;
    GInstalled = ALink;
    return previous;
}
