// A processing plug-in for the host's tests, built in several variants by compile definitions:
// MODULE_VERSION (what PluginTest answers), MODULE_NAME, MODULE_KIND, MODULE_FLAGS,
// MODULE_INFO_THROWS (PluginInformation throws), MODULE_EXECUTE_THROWS (PluginExecute throws an
// exception of the Orvanda family), MODULE_NO_TERMINATORS (every text field filled to its end
// with Windows-1250 text).
//
// PluginExecute hands the service table to the test's handler when one is installed
// (ProbeInstall), else reports itself through the table's information box; PluginPreferences
// reports its mode the same way.
#include "main/core/OrvException.h"
#include "plugins/processing/ProcessingPlugin.h"

#include <cstring>
#include <string>

namespace {

using Handler = void (*)(const SeismogramData*);
Handler InstalledHandler = nullptr;

template <std::size_t N>
void Fill(char (&AField)[N], const char* AText) {
#ifdef MODULE_NO_TERMINATORS
    // "ł" in Windows-1250, to the last byte of the field.
    (void)AText;
    std::memset(AField, '\xB3', N);
#else
    std::strncpy(AField, AText, N - 1);
#endif
}

} // namespace

TAVO_PLUGIN_EXPORT void ProbeInstall(Handler AHandler) { InstalledHandler = AHandler; }

TAVO_PLUGIN_EXPORT uint32_t PluginTest(void) { return MODULE_VERSION; }

TAVO_PLUGIN_EXPORT void PluginInformation(ProcPluginInformation* AInfo) {
#ifdef MODULE_INFO_THROWS
    throw Orvanda::OrvEWrongOperation("no information today");
#endif
    Fill(AInfo->Name, MODULE_NAME);
    Fill(AInfo->Author, "Test author");
    Fill(AInfo->Description, "A module of the host's tests");
    AInfo->MajorVersion = 1;
    AInfo->MinorVersion = 2;
    AInfo->Release = 3;
    Fill(AInfo->MenuCaption, MODULE_NAME "...");
    AInfo->MenuKind = MODULE_KIND;
    AInfo->Flags = MODULE_FLAGS;
}

TAVO_PLUGIN_EXPORT void PluginExecute(SeismogramData ATable) {
#ifdef MODULE_EXECUTE_THROWS
    throw Orvanda::OrvEWrongOperation("Nothing to process");
#endif
    if (InstalledHandler)
        InstalledHandler(&ATable);
    else
        ATable.ShowInformationMessage("PluginExecute " MODULE_NAME);
}

TAVO_PLUGIN_EXPORT void PluginPreferences(SeismogramData ATable, int32_t AMode) {
    ATable.ShowInformationMessage(("PluginPreferences " MODULE_NAME " " + std::to_string(AMode)).c_str());
}
