// The four exports of the ARAMIS conversion plug-in. It uses no slot of the service table: its
// window reaches the user through the host's reporter and file dialogs, and keeps its one setting
// in the host's settings store.
#include "main/core/OrvException.h"
#include "main/core/messages/MessageBoxes.h"
#include "plugins/aramis/TAramisForm.h"
#include "plugins/processing/ProcessingPlugin.h"

#include <QApplication>

#include <cstring>
#include <exception>
#include <string>

namespace {

constexpr std::uint32_t AramisInterfaceVersion = 0x00030101;

template <std::size_t N>
void CopyText(char (&AField)[N], const char* AText) {
    std::strncpy(AField, AText, N - 1);
    AField[N - 1] = '\0';
}

void ReportCrash(const std::string& AMessage) {
    Tavo::ShowWarning("Wtyczka qpl_aramis.so napotkała na krytyczny wyjątek i zostanie zamknięta. Napotkany błąd: " +
                      AMessage);
}

} // namespace

TAVO_PLUGIN_EXPORT uint32_t PluginTest(void) { return AramisInterfaceVersion; }

TAVO_PLUGIN_EXPORT void PluginInformation(ProcPluginInformation* AInfo) {
    if (!AInfo) return;
    CopyText(AInfo->Name, "Konwerter ARAMIS>QSF");
    CopyText(AInfo->Author, "Orvanda");
    CopyText(AInfo->Description, "Konwersja sygnałów z rejestratora analogowego ARAMIS do plików QSF v1.1 "
                                 "wykorzystywanych w programie TAVO.");
    AInfo->MajorVersion = 0;
    AInfo->MinorVersion = 9;
    AInfo->Release = 9;
    CopyText(AInfo->MenuCaption, "Konwerter ARAMIS>QSF...");
    AInfo->MenuKind = TAVO_PLUGIN_MENU_FILE;
    AInfo->Flags = 0;
}

TAVO_PLUGIN_EXPORT void PluginExecute(SeismogramData) {
    // The window is made and destroyed within the call: the host may release the module after it.
    try {
        Orvanda::TAramisForm form(QApplication::activeWindow());
        form.exec();
    } catch (const Orvanda::OrvException& e) {
        ReportCrash(e.Message());
    } catch (const std::exception& e) {
        ReportCrash(e.what());
    }
}

TAVO_PLUGIN_EXPORT void PluginPreferences(SeismogramData, int32_t) {}
