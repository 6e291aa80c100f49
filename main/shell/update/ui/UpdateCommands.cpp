/*
 * Connects the main window to the update machinery. The update command reuses one update window,
 * shows it modally and then runs the main window's install hook. The install step fills
 * Tavo::UpdateDestinations with the target folders, language and user files, and hands
 * Tavo::InstallUpdates two callbacks: one that releases the loaded plug-ins and one that loads
 * them again. The start-up check is built from the current settings, and no check is made when the
 * server host is blank.
 */
#include "main/shell/update/ui/UpdateCommands.h"

#include "main/core/globals/GeneralData.h"
#include "main/core/platform/Folders.h"
#include "main/core/platform/SettingsStore.h"
#include "main/results/database/SolutionCatalogue.h"
#include "main/shell/TfmMain.h"
#include "main/shell/readers/SignalPlugins.h"
#include "main/shell/update/InstallUpdates.h"
#include "main/shell/update/ui/TpUpdate.h"
#include "main/shell/update/ui/UpdateCheck.h"

#include <QStandardPaths>

void CreateUpdateWindow(TfmMain& AMain) {
    // A window is made only while pUpdate is null, so repeated commands reuse one window owned by
    // the main window. RunUpdateWindow dereferences pUpdate straight after this call, so it relies
    // on the window being in pUpdate by then.
    if (!pUpdate) new TpUpdate(&AMain);
}

void RunUpdateWindow(TfmMain& AMain) {
    CreateUpdateWindow(AMain);
    pUpdate->exec();
    // The hook runs once exec returns, whatever the dialog's result, so downloads left in the
    // updates folder are installed when the window closes. An unset hook skips installing.
    if (AMain.Hooks.InstallUpdates) AMain.Hooks.InstallUpdates(AMain);
}

void InstallDownloadedUpdates(TfmMain& AMain) {
    Tavo::UpdateDestinations to;
    to.UpdatesFolder = Tavo::GetDirectory(Tavo::dkUpdates);
    to.PluginsFolder = Tavo::GetDirectory(Tavo::dkPlugins);
    to.OtherFolder = Tavo::HomeFolder();
    to.DesktopFolder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString();
    to.Language = Tavo::GlobalGeneralData.Language;
    // The solution database, its log and the settings file are passed as the user's own files.
    to.UserFiles = {Tavo::SolutionDatabaseFile(), Tavo::SolutionDatabaseLogFile(),
                    Tavo::SettingsStore::DefaultFileName()};
    Tavo::InstallSteps steps;
    // The modules are released so that their files can be replaced; containers of open seismogram
    // windows keep their own reader loaded.
    steps.ReleasePlugins = [&AMain] {
        Tavo::UnloadSignalPlugins(AMain);
        if (AMain.Hooks.FreeProcessingPlugins) AMain.Hooks.FreeProcessingPlugins(AMain);
    };
    steps.ReloadPlugins = [&AMain] { AMain.ReloadPlugins(false, QString()); };
    Tavo::InstallUpdates(to, steps);
}

std::unique_ptr<QObject> StartUpdateCheck(TfmMain& AMain) {
    UpdateSettings settings = CurrentUpdateSettings();
    // A host that is empty or only spaces and tabs counts as unset. For example " \t" makes
    // find_first_not_of return npos, so the caller gets null and no connection is tried.
    if (settings.Server.Host.find_first_not_of(" \t") == std::string::npos) return nullptr;
    // The settings are moved into the check, and the mUpdate action is handed over with them.
    return std::make_unique<UpdateCheck>(AMain.Action(QStringLiteral("mUpdate")), std::move(settings));
}
