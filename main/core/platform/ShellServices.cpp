#include "main/core/platform/ShellServices.h"

#include <atomic>

namespace Tavo {

namespace {
std::atomic<ShellServices*> GInstalled{nullptr};
} // namespace

ShellServices::~ShellServices() = default;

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
