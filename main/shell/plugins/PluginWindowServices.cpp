// The slots of the service table that work on the active seismogram window.
#include "main/shell/plugins/PluginServicesInternal.h"

namespace Tavo {

void SetWindowSlots(SeismogramData&) {}

} // namespace Tavo
