#pragma once
// The steps of start-up, shutdown and a few commands that belong to other parts of the program
// (settings, the wizard, plug-ins, updates, information windows, the permanent windows). The main
// window calls them through these hooks; MainHooks.cpp sets each to its real step, or to a safe
// default while that part is not there. Tests replace any of them on a window before showing it.
//
// Every hook runs on the main thread and may throw; the main window catches as each step says.
#include <QString>

#include <functional>
#include <memory>

class QObject;
class QWidget;
class TfmMain;

struct MainHooks {
    MainHooks();

    // --- Program forms -----------------------------------------------------------------------
    // Makes the forms that live for the whole run (preferences, seismogram properties, update
    // window); called by main() right after the main window.
    std::function<void(TfmMain&)> CreateProgramForms;

    // --- First show ----------------------------------------------------------------------------
    // Loads every setting into the preferences and the settings record and writes them straight
    // back. Default: the settings record alone (this build's version written back).
    std::function<void(TfmMain&)> LoadSettings;
    // Sets a folder preference ("InputDirectory", "OutputDirectory", "NetworkDirectory",
    // "ExportDirectory") on the very first start. Default: the headless preferences.
    std::function<void(TfmMain&, const QString& AControl, const QString& AFolder)> SetFolderPreference;
    // The first-run configuration wizard; answers the spectral settings file it chose, or "".
    std::function<QString(TfmMain&)> RunConfigurationWizard;
    // The four permanent MDI children, made once at the first show (null: not available).
    std::function<QWidget*(TfmMain&)> CreateNetInfoWindow;
    std::function<QWidget*(TfmMain&)> CreateThreadsWindow;
    std::function<QWidget*(TfmMain&)> CreateModulesWindow;
    std::function<QWidget*(TfmMain&)> CreateDatabaseWindow;
    // Installs downloaded updates; reloads both kinds of plug-ins (without a busy box).
    // Default: ReloadPlugins without progress.
    std::function<void(TfmMain&)> InstallUpdates;
    // Rebuilds the marker actions and menus from the marker definitions.
    std::function<void(TfmMain&)> UpdateMarkerMenus;
    // Sets up the modules window: its spectral page ("Spectral analysis"), visible with the
    // feature, and the spectral settings file the wizard chose (empty: none).
    std::function<void(TfmMain&, bool AFeatureOn, const QString& AWizardSettingsFile)> PrepareModulesWindow;

    // --- First paint ---------------------------------------------------------------------------
    std::function<void(TfmMain&)> LoadVelocityModelAtStartup;
    std::function<void(TfmMain&)> LoadMapAtStartup;
    // The open command (also "Open" of the File menu). With OpenCommandLineFile set it opens
    // CommandLineFile without a dialog; it empties both members when it runs.
    std::function<void(TfmMain&)> OpenFile;
    // The release notes, entries newer than the packed stored version marked; shown modally.
    std::function<void(TfmMain&, int AStoredVersion)> ShowReleaseNotes;
    // The welcome window, shown modally (also the command "Welcome!").
    std::function<void(TfmMain&)> ShowWelcomeWindow;
    // The reader plug-ins and the processing plug-ins (re)loaded; the busy box is the caller's.
    std::function<void(TfmMain&, bool AShowProgress)> LoadSignalPlugins;
    std::function<void(TfmMain&, bool AShowProgress, const QString& ADeleteList)> LoadProcessingPlugins;
    // Starts the update check in the background; the main window owns what it returns and
    // deletes it before it goes (its destructor stops the check and waits for it). Null: none.
    std::function<std::unique_ptr<QObject>(TfmMain&)> StartUpdateCheck;

    // --- Running and shutdown ------------------------------------------------------------------
    // Enables the processing plug-ins' menu items for a seismogram window (true) or not.
    std::function<void(TfmMain&, bool AEnabled)> EnablePluginMenus;
    // Frees the processing plug-ins when the main window closes.
    std::function<void(TfmMain&)> FreeProcessingPlugins;
    // The preferences window, shown modally (F12).
    std::function<void(TfmMain&)> ShowPreferences;
    // The about box, shown modally.
    std::function<void(TfmMain&)> ShowAboutBox;
    // The update window out of its silent mode, shown modally, then the updates installed.
    std::function<void(TfmMain&)> RunUpdateWindow;
};
