#pragma once
// A signal container together with the reader module whose code it runs. A container made by a
// reader plug-in is destroyed through its virtual destructor, which lives in the module; the
// handle's deleter holds the module, so the module is released only after the last container it
// made is gone, whatever the host does with its own list of readers meanwhile.
#include "plugins/readers/common/signalprocessing.h"

#include <memory>

namespace Tavo {

class ReaderModule;

struct ContainerDeleter {
    // The module that made the container; empty for a container the program built itself.
    std::shared_ptr<const ReaderModule> Module;
    void operator()(signalprocessing* AContainer) const noexcept { delete AContainer; }
};

// The owner of one container. Its deleter runs before the module reference goes, so the
// container's code is still loaded while it is destroyed.
using SignalHandle = std::unique_ptr<signalprocessing, ContainerDeleter>;

// Takes a container that no module made (the program's own, or a test's).
inline SignalHandle AdoptSignal(signalprocessing* AContainer) { return SignalHandle(AContainer); }

} // namespace Tavo
