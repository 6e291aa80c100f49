// A module that looks like a reader plug-in but lacks GetPlugIn.
#include "plugins/readers/common/ReaderPlugin.h"

extern "C" __attribute__((visibility("default"))) void RegisterPlugIn(Tavo::OrvPluginInfo* AInfo) {
    if (AInfo) AInfo->Name = "incomplete";
}
