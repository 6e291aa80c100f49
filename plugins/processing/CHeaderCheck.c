/* Compiles the processing plug-in interface as C: the layout checks run in C too. */
#include "plugins/processing/ProcessingPlugin.h"

uint32_t TavoProcessingPluginHeaderCheck(void);
uint32_t TavoProcessingPluginHeaderCheck(void) { return TAVO_PLUGIN_INTERFACE_VERSION + (uint32_t)sizeof(SeismogramData); }
