/* A processing plug-in written in C that lacks PluginPreferences: the host passes it over. */
#include "plugins/processing/ProcessingPlugin.h"

#include <string.h>

TAVO_PLUGIN_EXPORT uint32_t PluginTest(void);
TAVO_PLUGIN_EXPORT void PluginInformation(ProcPluginInformation* AInfo);
TAVO_PLUGIN_EXPORT void PluginExecute(SeismogramData ATable);

TAVO_PLUGIN_EXPORT uint32_t PluginTest(void) { return TAVO_PLUGIN_INTERFACE_VERSION; }

TAVO_PLUGIN_EXPORT void PluginInformation(ProcPluginInformation* AInfo) {
    strcpy(AInfo->Name, "Incomplete");
    AInfo->MenuKind = TAVO_PLUGIN_MENU_FILE;
}

TAVO_PLUGIN_EXPORT void PluginExecute(SeismogramData ATable) { (void)ATable; }
