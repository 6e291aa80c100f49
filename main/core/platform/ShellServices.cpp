#include "main/core/platform/ShellServices.h"

#include "main/core/platform/Process.h"

#include <atomic>

namespace Tavo {

namespace {
std::atomic<ShellServices*> GInstalled{nullptr};
} // namespace

ShellServices::~ShellServices() = default;

bool ShellServices::OpenWithDesktop(const std::string& ATarget) {
    // A target that looks like an option would be read as one.
    return !ATarget.empty() && ATarget.front() != '-' && RunProgram({"xdg-open", ATarget});
}

HeadlessShellServices& DefaultShellServices() {
    // Never destroyed, so code running during static destruction still finds it.
    static HeadlessShellServices* services = new HeadlessShellServices();
    return *services;
}

ShellServices& CurrentShellServices() {
    ShellServices* installed = GInstalled.load();
    return installed ? *installed : DefaultShellServices();
}

ShellServices* InstallShellServices(ShellServices* AServices) { return GInstalled.exchange(AServices); }

} // namespace Tavo
