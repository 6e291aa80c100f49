// Where each hook of the main window gets its step. A part of the program that is not there yet
// leaves its hook at a safe default (mostly: nothing happens); wiring a part in is a change of its
// one line here. Keep a comment line between the hooks, so changes to neighbouring hooks merge.
#include "main/shell/MainHooks.h"

#include "main/core/globals/GeneralData.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/platform/ShellServices.h"
#include "main/core/preferences/Preferences.h"
#include "main/results/database/ui/TfmDatabase.h"
#include "main/results/jobs/TfmThreads.h"
#include "main/shell/TfmMain.h"
#include "main/shell/info/InfoWindows.h"
#include "main/shell/network/TfmNETInfo.h"
#include "main/shell/opening/OpenCommand.h"
#include "main/shell/plugins/PluginMenus.h"
#include "main/shell/preferences/TfmPreferences.h"
#include "main/shell/readers/SignalPlugins.h"
#include "main/shell/update/ui/UpdateCommands.h"
#include "main/shell/wizard/ConfigurationWizard.h"
#include "main/spectral/ui/SelectionReceiver.h"
#include "main/spectral/ui/TfmModules.h"

#include <QObject>
#include <QWidget>

namespace {

// Without the preferences window: the settings record from the store, this build's version written back.
void LoadGeneralSettings(TfmMain&) {
    Tavo::SettingsStore& store = Tavo::Settings();
    Tavo::LoadGeneralData(store, Tavo::GlobalGeneralData);
    Tavo::SaveGeneralDataVersion(store, Tavo::GlobalGeneralData);
}

// Without the preferences window: the headless preferences and shell services hold the folders.
void SetHeadlessFolder(TfmMain&, const QString& AControl, const QString& AFolder) {
    Tavo::DefaultPreferences().Set(AControl.toStdString(), AFolder.toStdString());
    Tavo::HeadlessShellServices& services = Tavo::DefaultShellServices();
    const std::string folder = AFolder.toStdString();
    if (AControl == QLatin1String("InputDirectory")) services.Input = folder;
    if (AControl == QLatin1String("OutputDirectory")) services.Output = folder;
    if (AControl == QLatin1String("NetworkDirectory")) services.Network = folder;
    if (AControl == QLatin1String("ExportDirectory")) services.Export = folder;
}

} // namespace

MainHooks::MainHooks() {
    // Forms of the whole run: preferences, seismogram properties, update window.
    CreateProgramForms = [](TfmMain& AMain) {
        auto* preferences = new TfmPreferences(&AMain);
        preferences->OnReloadPlugins = [&AMain] { AMain.ReloadPlugins(true, QString()); };
        preferences->OnSignalPluginsClick = [preferences] { Tavo::SignalPluginsClick(*preferences); };
        preferences->OnProcessingPluginsListClick = [preferences] { Tavo::ProcessingPluginsListClick(*preferences); };
        preferences->OnRemoveProcessingPlugins = [&AMain, preferences] {
            Tavo::RemoveProcessingPluginsButtonClick(AMain, *preferences);
        };
        preferences->OnRunCreator = [&AMain, preferences] {
            RunCreatorButtonClick(preferences, *preferences, [&AMain](const QString& AFile) {
                if (auto* window = qobject_cast<Tavo::TfmModules*>(AMain.ModulesWindow.data()))
                    window->ImportWizardSettings(AFile.toStdString());
            });
        };
        CreateUpdateWindow(AMain);
    };

    // Settings: the preferences window loads them all.
    LoadSettings = [](TfmMain& AMain) {
        if (!fmPreferences) return LoadGeneralSettings(AMain);
        fmPreferences->LoadSettings();
    };

    // Folder preferences of the first start.
    SetFolderPreference = [](TfmMain& AMain, const QString& AControl, const QString& AFolder) {
        if (!fmPreferences) return SetHeadlessFolder(AMain, AControl, AFolder);
        fmPreferences->SetFolder(AControl.toStdString(), AFolder.toStdString());
    };

    // First-run configuration wizard.
    RunConfigurationWizard = [](TfmMain& AMain) {
        if (fmPreferences) return ::RunConfigurationWizard(&AMain, *fmPreferences);
        return QString();
    };

    // Network configuration window (kind 2).
    CreateNetInfoWindow = [](TfmMain& AMain) -> QWidget* { return new TfmNETInfo(&AMain); };

    // Processing window (kind 3).
    CreateThreadsWindow = [](TfmMain&) -> QWidget* { return new Tavo::TfmThreads(); };

    // Modules window (kind 8); its spectral frame receives the documents' selections.
    CreateModulesWindow = [](TfmMain&) -> QWidget* {
        auto* window = new Tavo::TfmModules;
        Tavo::ConnectSelectionReceiver(window->FrameFFT);
        return window;
    };

    // Database window (kind 9).
    CreateDatabaseWindow = [](TfmMain&) -> QWidget* { return new Tavo::TfmDatabase(); };

    // Installing downloaded updates; it reloads the plug-ins (unless the updates folder was missing).
    InstallUpdates = InstallDownloadedUpdates;

    // Marker actions and menus.
    UpdateMarkerMenus = [](TfmMain& AMain) { AMain.RebuildMarkerMenus(); };

    // Modules window's spectral page and the wizard's spectral settings.
    PrepareModulesWindow = [](TfmMain& AMain, bool AFeatureOn, const QString& AWizardSettingsFile) {
        if (auto* window = qobject_cast<Tavo::TfmModules*>(AMain.ModulesWindow.data()))
            window->PrepareModules(AFeatureOn, AWizardSettingsFile.toStdString());
    };

    // Velocity model of the preferences.
    LoadVelocityModelAtStartup = [](TfmMain&) {
        if (fmPreferences) fmPreferences->LoadVelocityModelAtStartup();
    };

    // Map overlay of the preferences.
    LoadMapAtStartup = [](TfmMain&) {
        if (fmPreferences) fmPreferences->LoadMapAtStartup();
    };

    // The open command.
    OpenFile = Tavo::OpenMBIFile;

    // Release notes window.
    ShowReleaseNotes = [](TfmMain& AMain, int AStoredVersion) { ShowReleaseNotesWindow(&AMain, AStoredVersion); };

    // Welcome window.
    ShowWelcomeWindow = [](TfmMain& AMain) { ShowWelcome(&AMain); };

    // Reader plug-ins.
    LoadSignalPlugins = Tavo::LoadSignalPlugins;

    // Processing plug-ins.
    LoadProcessingPlugins = Tavo::LoadProcessingPlugins;

    // Update check in the background.
    StartUpdateCheck = ::StartUpdateCheck;

    // Menu items of the processing plug-ins.
    EnablePluginMenus = Tavo::EnablePluginMenus;

    // Freeing the processing plug-ins.
    FreeProcessingPlugins = Tavo::FreeProcessingPlugins;

    // Preferences window.
    ShowPreferences = [](TfmMain&) {
        if (fmPreferences) fmPreferences->exec();
    };

    // About box.
    ShowAboutBox = [](TfmMain& AMain) { ShowAbout(&AMain); };

    // Update window.
    RunUpdateWindow = ::RunUpdateWindow;
}
