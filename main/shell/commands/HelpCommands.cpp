// Help commands: Tags 8001-8010 (manual, web pages, update, about, welcome).
#include "main/core/manual/DocumentOpener.h"
#include "main/core/manual/ManualOpener.h"
#include "main/shell/TfmMain.h"
#include "main/shell/WebAddresses.h"

#include <QAction>

void TfmMain::ExecuteHelpCommand(int ATag, QAction* /*AAction*/) {
    switch (ATag) {
    case 8001: // mHelp
        Tavo::OpenManualAt("main");
        break;
    case 8004: // mOrvandaWebSite
        Tavo::OpenDocumentOrPage(TavoWebSiteAddress,
                                 std::string("An error occured while opening: ") + TavoWebSiteAddress);
        break;
    case 8005: // mHomePage
        Tavo::OpenDocumentOrPage(AuthorWebSiteAddress,
                                 std::string("An error occured while program was trying to open: ") +
                                     AuthorWebSiteAddress);
        break;
    case 8008: // mUpdate
        if (Hooks.RunUpdateWindow) Hooks.RunUpdateWindow(*this);
        break;
    case 8009: // mAbout
        if (Hooks.ShowAboutBox) Hooks.ShowAboutBox(*this);
        break;
    case 8010: // mOverview
        if (Hooks.ShowWelcomeWindow) Hooks.ShowWelcomeWindow(*this);
        break;
    default: // 8002, 8003, 8006, 8007 and any other: only the state update
        break;
    }
}
