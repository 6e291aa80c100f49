#include "main/core/messages/Reporter.h"

#include "main/core/messages/HeadlessReporter.h"

#include <atomic>
#include <iostream>

namespace Tavo {

namespace {

// The process's fallback: logs to the standard error stream. Built on first use, never destroyed,
// so code reporting during static destruction still has a reporter.
HeadlessReporter& Fallback() {
    static HeadlessReporter* reporter = new HeadlessReporter(&std::cerr);
    return *reporter;
}

std::atomic<Reporter*> GInstalled{nullptr};

} // namespace

Reporter::~Reporter() = default;

Reporter& CurrentReporter() {
    Reporter* installed = GInstalled.load();
    return installed ? *installed : Fallback();
}

Reporter* InstallReporter(Reporter* AReporter) { return GInstalled.exchange(AReporter); }

} // namespace Tavo
