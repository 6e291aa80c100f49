#pragma once
// The preferences window, and at the same time the program's one live settings object. Every other
// part of the program reads these controls through the Preferences interface (by objectName, at
// the moment of use), and the base layer reads its folders, the PDF viewer and the menu colours
// through ShellServices; nothing copies the values. The one instance (fmPreferences) is made at
// start-up, installs itself as both and lives for the whole run.
//
// Settings take effect as they change; Apply only writes them to the settings store, and closing
// the window undoes nothing. LoadSettings fills the controls from the store at start-up (values the
// store lacks, or holds in a form that does not convert, take their defaults) and saves at once, so
// the store always holds the complete set. The window also owns the loaded 1-D velocity model and
// the map overlay with their file names.
//
// Main thread only.
#include "main/core/platform/ShellServices.h"
#include "main/core/preferences/PreferenceTable.h"
#include "main/core/preferences/Preferences.h"

#include <QDialog>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class MarkerEditorPage;
class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QVBoxLayout;
class QWidget;

namespace Orvanda {
class TOrvDirectoryDialog;
}

namespace Tavo {
class MapBase;
class SettingsStore;
class VelocityModelBase;
} // namespace Tavo

class TfmPreferences : public QDialog, public Tavo::Preferences, public Tavo::ShellServices {
    Q_OBJECT
public:
    // Builds the window with every control at its default and installs it as the program's
    // preferences and shell services (until it is destroyed).
    explicit TfmPreferences(QWidget* AOwner = nullptr);
    ~TfmPreferences() override;

    // Navigation: page (stack index = the navigation button's Tag) and its manual topic.
    struct PageInfo {
        const char* Group;   // heading of the navigation group
        const char* Button;  // objectName of the navigation button
        const char* Caption; // caption of the button
        const char* Page;    // objectName of the page
        const char* Topic;   // named destination in the manual
    };
    static const PageInfo Pages[16];

    // Named destination of the manual for the page on show ("pw01" after construction and each show).
    std::string HelpTopic = "pw01";
    // The marker-definition page (its list, editor panel and XML export and import).
    MarkerEditorPage* MarkerEditor = nullptr;
    // Full paths of the loaded velocity model and map overlay; empty exactly when none is loaded.
    std::string VelocityModelFile;
    std::string MapFile;

    // --- Settings store ---
    // Start-up: every stored setting into its control, GeneralData's stored fields and the two
    // file names, then SaveSettings. A settings file that cannot be read is renamed aside (the user
    // is told its new name) and the run starts with the defaults. A store that cannot be written
    // (a read-only file or folder) is said once, with the reason, and not written.
    void LoadSettings();
    // Writes every setting (ShellServices). Refused as a whole, with a warning naming the field,
    // when an integer field holds no integer; a write failure is reported too.
    void SaveSettings() override;
    // SaveSettings that tells whether the settings were written (or, inside an open batch of the
    // store, handed to it). AWaitForLock (the user's Apply) waits for a lock another program holds
    // even after an earlier write found it held, and writes also inside a batch.
    bool TrySaveSettings(bool AWaitForLock = false);
    // The settings file LoadSettings and SaveSettings use; empty (the default) means the program's
    // store. Set before LoadSettings.
    void SetSettingsFile(std::string AFileName);

    // --- Preferences: live answers from the controls ---
    bool Checked(std::string_view AControl) const override;
    double Number(std::string_view AControl) const override;
    std::string Text(std::string_view AControl) const override;
    // The loaded model or overlay; null when none is loaded.
    const Tavo::VelocityModelBase* VelocityModel() const override;
    const Tavo::MapBase* MapOverlay() const override;

    // --- ShellServices ---
    std::string OutputDirectory() const override;
    std::string InputDirectory() const override;
    std::string NetworkDirectory() const override;
    std::string ExportDirectory() const override;
    std::string PDFPath() const override;
    void SetPDFPath(const std::string& APath) override;
    Tavo::MenuColours MenuColoursInUse() const override;
    // Through the windowing system's handlers (xdg-open, a desktop portal, a browser found by name).
    bool OpenWithDesktop(const std::string& ATarget) override;

    // --- Operations for other parts of the program ---
    // Puts a folder into one of the four folder fields ("InputDirectory", "OutputDirectory",
    // "NetworkDirectory", "ExportDirectory"); other names are refused.
    void SetFolder(std::string_view AControl, const std::string& AFolder);
    // Puts a setting's value, in its stored form ("1"/"0" for check boxes, numbers as text), into
    // its control, as LoadSettings does; a value that does not convert sets the default. Unknown
    // names throw OrvEWrongOperation.
    void SetSettingText(std::string_view AControl, const std::string& AText);
    // 0, 1 or 2: the checked channel-status radio button (2 when neither of the first two is).
    int GetChannelDefaultStatus() const;
    // Checks radio button 0, 1 or 2; any other value changes nothing.
    void SetChannelDefaultStatus(int AStatus);
    // Asks whether to close the program now and closes the owner window on Yes.
    void AskRestart();
    // A setting changed: Apply enabled, the network records' axis exchange set from
    // ReverseOrientation, the model controls updated, the plug-in command line kept ending in ";".
    void EnableApplyButton();
    // Enables the controls that depend on the choice of velocity model.
    void UpdateVelocityModelControls();

    // --- Velocity model and map overlay ---
    // Loads a model file (the "Load model" button and the wizard). A file that does not load leaves
    // the current model and its name in place and warns with the file and the reason; false then.
    bool LoadVelocityModelFile(const std::string& AFileName);
    // Shows the model in the table: every row up to 20, else the first 10, "...", the last 10.
    void FillVelocityModelTable(QTreeWidget* AList);
    // Start-up loads (the main window's first paint): a file that does not load empties its name.
    void LoadVelocityModelAtStartup();
    void LoadMapAtStartup();
    // A map file of the "Load map" button; a file that does not load keeps the current overlay.
    void LoadMapFile(const std::string& AFileName);

    // The page on show (stack index).
    int CurrentPage() const;
    // The control of a setting, or null when the window has none of that name.
    QObject* Control(std::string_view AName) const;

    // Opens the manual at a topic; the program's manual opener unless replaced (tests).
    std::function<void(const std::string&)> OpenManual;
    // Hooks for the parts of the window that other parts of the program fill: the details of the
    // selected reader or processing plug-in, the reload and remove buttons, the configuration wizard.
    std::function<void()> OnSignalPluginsClick;
    std::function<void()> OnProcessingPluginsListClick;
    std::function<void()> OnReloadPlugins;
    std::function<void()> OnRemoveProcessingPlugins;
    std::function<void()> OnRunCreator;
    // The folder dialog of the "Change..." buttons.
    Orvanda::TOrvDirectoryDialog* DirDialog;

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    // Construction.
    void BuildNavigation(QVBoxLayout* ALayout);
    QWidget* BuildPage(int ATag);
    void BuildDirectoriesPage(QVBoxLayout* APage);
    void BuildPersonalPage(QVBoxLayout* APage);
    void BuildGeologicalModelPage(QVBoxLayout* APage);
    void BuildTomographicModelPage(QVBoxLayout* APage);
    void BuildGeneralSeismogramPage(QVBoxLayout* APage);
    void BuildSeismogramTabPage(QVBoxLayout* APage);
    void BuildMarkersPage(QVBoxLayout* APage);
    void BuildSignalProcessingPage(QVBoxLayout* APage);
    void BuildNetworkTabPage(QVBoxLayout* APage);
    void BuildNetworkWindowPage(QVBoxLayout* APage);
    void BuildSolutionGeneralPage(QVBoxLayout* APage);
    void BuildSignalPluginsPage(QVBoxLayout* APage);
    void BuildProcessingPluginsPage(QVBoxLayout* APage);
    void BuildAdditionalPage(QVBoxLayout* APage);
    void BuildTensorSolutionPage(QVBoxLayout* APage);
    void BuildPickingPage(QVBoxLayout* APage);

    // Controls of settings, made with the table's kind, default and range and registered by name.
    QWidget* MakeSetting(const char* AName, const char* ACaption = nullptr);
    QButtonGroup* MakeRadioGroup(const char* AName, const char* ACaption, std::initializer_list<const char*> AItems,
                                 QWidget** ABox);
    void Register(QObject* AControl);
    // Buttons that are not settings.
    struct CommandSpec {
        const char* Name;
        const char* Caption;
        void (TfmPreferences::*Handler)();
    };
    QPushButton* MakeCommand(const char* AName, const char* ACaption);
    // A row of command buttons and, under it, a label for the name of the loaded file.
    QLabel* AddFileCommands(QVBoxLayout* ALayout, std::initializer_list<CommandSpec> ACommands,
                            const char* ALabelName);
    void BindChangeEvents();

    // Handlers.
    void KatalogiClick(int ATag);
    void ApplyChanges();
    void Button2Click();
    void NewDirectory(int ATag);
    void DateAxisClick(bool AChecked);
    void SamplesAxisClick(bool AChecked);
    void DepthsExit();
    void CheckNumberList(QLineEdit* AEdit, int AMaximum, const char* AWarning);
    void TomoModelClick();
    void DeleteTomoModelClick();
    void ExportTomoXML();
    void LoadMapClick();
    void DeleteMapClick();
    void ExportMapButtonClick();
    void SetMapButtons(bool AEnabled);
    void KeepCommandLineTerminated();
    void buttonRepairClick();

    // Settings store.
    Tavo::SettingsStore* OpenStore();
    void LoadSetting(const Tavo::PreferenceSetting& ASetting, const Tavo::SettingsStore& AStore);
    void ApplyStoredText(const Tavo::PreferenceSetting& ASetting, const std::string& AText);
    void SetToDefault(const Tavo::PreferenceSetting& ASetting);
    std::string StoredText(const Tavo::PreferenceSetting& ASetting) const;
    bool CheckIntegerFields();
    void ShowControl(QWidget* AControl);

    QLineEdit* Edit(std::string_view AName) const;
    QPushButton* Command(std::string_view AName) const;
    QAbstractButton* Button(std::string_view AName) const;

    std::map<std::string, QObject*, std::less<>> FControls;
    std::unique_ptr<Tavo::VelocityModelBase> FVelocityModel;
    std::unique_ptr<Tavo::MapBase> FMapOverlay;
    std::string FStoreFile;
    std::unique_ptr<Tavo::SettingsStore> FOwnStore;
    std::unique_ptr<Tavo::SettingsStore> FEmptyStore;
    Tavo::Preferences* FPreviousPreferences = nullptr;
    Tavo::ShellServices* FPreviousServices = nullptr;
    bool FModelLoaded = false; // the file names are set by LoadSettings before the files are read
    bool FMapLoaded = false;
    bool FKeepingCommandLine = false;

    QStackedWidget* FPages = nullptr;
    QPushButton* FApply = nullptr;
    QTreeWidget* FTomoTable = nullptr;
    QLabel* FMapFileLabel = nullptr;
    QLabel* FModelFileLabel = nullptr;
    std::map<int, QAbstractButton*> FNavigation;
    std::map<std::string, QPushButton*, std::less<>> FCommands; // buttons that are not settings
    std::vector<QWidget*> FSimpleModelControls;
    std::vector<QWidget*> FLayerControls;
};

// The program's preferences window; null before start-up made it.
extern TfmPreferences* fmPreferences;

