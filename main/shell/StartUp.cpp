// The main window's life: the first show (settings, folders, permanent windows, plug-ins), the
// first paint (models, the command-line file, release notes, welcome window, plug-ins, update
// check) and the close (windows, temporary folder, processing plug-ins).
#include "main/core/OrvException.h"
#include "main/core/globals/GeneralData.h"
#include "main/core/globals/SettingsAtQuit.h"
#include "main/core/messages/MessageBoxes.h"
#include "main/core/platform/Folders.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/platform/TempFolder.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/ui/Guarded.h"
#include "main/core/ui/QuitRequests.h"
#include "main/core/ui/WorkArea.h"
#include "main/shell/MainIcons.h"
#include "main/shell/StartUpTexts.h"
#include "main/shell/TfmMain.h"
#include "main/shell/log/TfmLog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>

namespace fs = std::filesystem;

namespace {

// The pause after each closed window and each deleted temporary file, so the user sees it happen.
constexpr unsigned long StepPauseMs = 40;

std::string ToStd(const QString& AText) { return AText.toStdString(); }
QString FromStd(const std::string& AText) { return QString::fromStdString(AText); }

// Runs one start-up step; a failure is reported and the start-up goes on.
void Step(const std::function<void()>& AWork) { RunGuarded(AWork); }

// Copies the files of one folder into another where they are missing (never overwriting).
void CopyMissingFiles(const std::string& ASource, const std::string& ATarget) {
    std::error_code ec;
    if (!fs::is_directory(ASource, ec) || !fs::is_directory(ATarget, ec)) return;
    for (const fs::directory_entry& entry : fs::directory_iterator(ASource, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const fs::path target = fs::path(ATarget) / entry.path().filename();
        if (fs::exists(fs::symlink_status(target, ec))) continue;
        fs::copy_file(entry.path(), target, fs::copy_options::skip_existing, ec);
    }
}

// Where the private temporary folders are made.
std::string TemporaryBase() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    std::string base = cache && *cache == '/' ? std::string(cache) : std::string(std::getenv("HOME") ? std::getenv("HOME") : "/tmp") + "/.cache";
    return base + "/tavo";
}

// Removes the records the plug-in hosts write (values of "Plugins" and the sub-keys named after
// module files); what plug-ins store for themselves below "Plugins" stays.
void ErasePluginRecords() {
    Tavo::SettingsStore& store = Tavo::Settings();
    Tavo::SettingsBatch batch(store);
    const std::vector<std::string> modules = store.ValueNames(PluginsKey);
    for (const std::string& key : store.SubKeys(PluginsKey)) {
        const bool module = std::find(modules.begin(), modules.end(), key) != modules.end() ||
                            key.find('.') != std::string::npos;
        if (module) store.EraseKey(std::string(PluginsKey) + "\\" + key);
    }
    for (const std::string& name : modules) store.DeleteValue(PluginsKey, name);
    batch.Commit();
}

// Why a command-line file cannot be opened; empty when it can.
std::string CommandLineFileProblem(const QString& APath) {
    if (APath.contains(QLatin1Char('\n')) || APath.contains(QLatin1Char('\r'))) return CommandLineLineBreak;
    const QFileInfo info(APath);
    if (!info.exists()) return CommandLineMissing;
    if (info.isDir()) return CommandLineFolder;
    return {};
}

} // namespace

QString CommandLineFileOf(const QStringList& AArguments) {
    return AArguments.size() > 1 ? AArguments.at(1).trimmed() : QString();
}

void TfmMain::showEvent(QShowEvent* AEvent) {
    QMainWindow::showEvent(AEvent);
    if (FFirstShowDone) return;
    FFirstShowDone = true;
    BeginStartUpWrites();
    FormShow();
    // The first paint's work runs once the window is up, outside any paint event, so that the
    // modal windows it may show never run inside one.
    QTimer::singleShot(0, this, [this] {
        FormPaint();
        EndStartUpWrites();
        // The main window now stands in front of what the first show reported (refused plug-ins).
        BringLoadingLogsToFront(this);
        FFirstPaintDone = true;
        emit FirstPaintFinished();
    });
}

void TfmMain::BeginStartUpWrites() {
    // The settings written straight back, the first run's choices, the plug-ins' records: written
    // one by one, a lock held by another program would cost a wait for each.
    try {
        Tavo::Settings().BeginUpdate();
        FStartUpWrites = true;
    } catch (const Orvanda::OrvException&) {
        // A store that cannot be opened is reported where the settings are loaded.
    }
}

void TfmMain::EndStartUpWrites() {
    if (!std::exchange(FStartUpWrites, false)) return;
    Tavo::SettingsStore& store = Tavo::Settings();
    try {
        store.EndUpdate();
    } catch (const Orvanda::OrvException& e) {
        // A store that cannot be written at all was already named when the settings were loaded.
        if (store.WriteProblem().empty()) Tavo::ShowWarning(Tavo::SettingsKeptText(e.Message()));
    }
}

void TfmMain::SaveSettingsAtQuit() {
    Tavo::SettingsStore* store = nullptr;
    try {
        store = &Tavo::Settings();
    } catch (const Orvanda::OrvException&) {
        return; // no store was ever read, so there is nothing of it to save
    }
    if (std::exchange(FStartUpWrites, false)) {
        try {
            store->EndUpdate();
        } catch (const Orvanda::OrvException&) {
            // Saved, or asked about, below.
        }
    }
    Tavo::SaveSettingsBeforeQuit(*store);
}

void TfmMain::FormShow() {
    try {
        if (Hooks.LoadSettings) Hooks.LoadSettings(*this);
    } catch (...) {
        Tavo::ShowWarning(RegistryAccessWarning);
    }
    QString wizardSettings;
    Step([&] { wizardSettings = PrepareDirectories(); });
    Tavo::GlobalGeneralData.FeatureTomography = Tavo::CurrentPreferences().Checked("FeatureTomography");
    Tavo::GlobalGeneralData.FeatureSpectralAnalysis = Tavo::CurrentPreferences().Checked("FeatureSpectralAnalysis");
    Step([&] { CreatePermanentChildren(); });
    Step([&] {
        if (Hooks.InstallUpdates) Hooks.InstallUpdates(*this);
    });
    Step([&] { UpdateMarkerMenus(); });
    for (QMenu* menu : FMainMenus) HookOwnerDrawMenu(menu);
    ImageListOff.clear();
    MakeGrayImageList(ImageListOn, ImageListOff);
    Action(QStringLiteral("mJacknifeTest"))->setChecked(Tavo::CurrentPreferences().Checked("JacknifeTest"));
    Action(QStringLiteral("mDepthTest"))->setChecked(Tavo::CurrentPreferences().Checked("DepthTest"));
    const bool spectral = Tavo::GlobalGeneralData.FeatureSpectralAnalysis;
    Step([&] {
        if (Hooks.PrepareModulesWindow) Hooks.PrepareModulesWindow(*this, spectral, wizardSettings);
    });
    // The menu item and the tool button are the command's own; they hide with it.
    if (mSendSelectionMenuItem) mSendSelectionMenuItem->setVisible(spectral);
    UpdateActionStates();
    UpdateTimeWindowCaptions();
}

void TfmMain::CreatePermanentChildren() {
    struct Permanent {
        std::function<QWidget*(TfmMain&)>* Create;
        QPointer<QWidget>* Member;
    };
    const Permanent children[] = {{&Hooks.CreateNetInfoWindow, &NetInfoWindow},
                                  {&Hooks.CreateThreadsWindow, &ThreadsWindow},
                                  {&Hooks.CreateModulesWindow, &ModulesWindow},
                                  {&Hooks.CreateDatabaseWindow, &DatabaseWindow}};
    for (const Permanent& child : children) {
        Step([&] {
            if (*child.Member || !*child.Create) return;
            if (QWidget* window = (*child.Create)(*this)) {
                *child.Member = window;
                AddPermanentChild(window);
            }
        });
    }
    ExecuteViewCommand(2001, Action(QStringLiteral("mArrange")));
}

QMdiSubWindow* TfmMain::AddPermanentChild(QWidget* AChild) {
    const QSize chosen = AChild->size();
    QMdiSubWindow* window = FMdiArea->addSubWindow(AChild);
    // The icon of the command that brings the window up, unless the window has one of its own.
    if (AChild->windowIcon().cacheKey() == QApplication::windowIcon().cacheKey()) {
        switch (const MdiChild* child = dynamic_cast<const MdiChild*>(AChild); child ? child->Kind() : wkNone) {
        case wkNetwork: window->setWindowIcon(MainIconSet(MainIcon::NetworkWindow)); break;
        case wkProcessing: window->setWindowIcon(MainIconSet(MainIcon::ProcessingWindow)); break;
        case wkModules: window->setWindowIcon(MainIconSet(MainIcon::Velocity)); break;
        case wkDatabase: window->setWindowIcon(MainIconSet(MainIcon::Table)); break;
        default: break;
        }
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    MakePermanent(window);
    AChild->show();
    // A sub-window minimised before it was ever shown comes back at the size of its minimised bar,
    // cutting off the columns of its list; the first time it is restored it takes the size its form
    // chose, later restores keep whatever size the user gave it. Every restore then places it in the
    // free room.
    connect(window, &QMdiSubWindow::windowStateChanged, window,
            [window, chosen, sized = false](Qt::WindowStates AOld, Qt::WindowStates ANew) mutable {
                if (sized || !(AOld & Qt::WindowMinimized) || (ANew & (Qt::WindowMinimized | Qt::WindowMaximized)))
                    return;
                sized = true;
                window->resize(chosen + (window->size() - window->widget()->size()));
            });
    PlaceWhenRestored(window);
    window->showMinimized();
    window->update();
    return window;
}

void TfmMain::FormPaint() {
    if (!Tavo::GlobalGeneralData.FirstPaint) return;
    Tavo::GlobalGeneralData.FirstPaint = false;

    if (Tavo::GlobalGeneralData.FeatureTomography && Hooks.LoadVelocityModelAtStartup)
        Step([&] { Hooks.LoadVelocityModelAtStartup(*this); });
    if (Hooks.LoadMapAtStartup) Step([&] { Hooks.LoadMapAtStartup(*this); });
    if (!Action(QStringLiteral("mHelp"))->isEnabled()) Tavo::ShowWarning(ManualMissingWarning);

    const bool commandLine = !CommandLineFile.isEmpty();
    if (commandLine) {
        const std::string problem = CommandLineFileProblem(CommandLineFile);
        if (!problem.empty()) {
            Tavo::ShowWarning(CommandLineFileWarning + ToStd(CommandLineFile) + ". " + problem);
            CommandLineFile.clear();
        } else {
            OpenCommandLineFile = true;
            Step([&] {
                if (Hooks.OpenFile) Hooks.OpenFile(*this);
            });
            OpenCommandLineFile = false;
        }
    }

    const Tavo::GeneralData& data = Tavo::GlobalGeneralData;
    if (data.StoredVersion != data.BuildVersion && !data.FirstTime && !commandLine) {
        // The welcome window comes after the release notes of a new version, even when it was
        // switched off. Failures here are ignored.
        try {
            Tavo::Settings().WriteBool(AdvancedKey, ShowOverviewValue, false);
            if (Hooks.ShowReleaseNotes) Hooks.ShowReleaseNotes(*this, data.StoredVersion);
        } catch (...) {
        }
    }

    bool welcomeOff = false;
    try {
        welcomeOff = Tavo::Settings().ReadBool(AdvancedKey, ShowOverviewValue, false);
    } catch (...) {
    }
    if (!welcomeOff && Hooks.ShowWelcomeWindow) Step([&] { Hooks.ShowWelcomeWindow(*this); });

    // A plug-in that fails while loading is reported; the update check still starts.
    Step([&] { ReloadPlugins(true, QString()); });

    if (Tavo::CurrentPreferences().Checked("UpdateMessage") && Hooks.StartUpdateCheck)
        Step([&] { UpdateChecker = Hooks.StartUpdateCheck(*this); });
}

QString TfmMain::PrepareDirectories() {
    QString wizardSettings;
    const std::string home = Tavo::HomeFolder();
    if (Tavo::GlobalGeneralData.FirstTime && Hooks.SetFolderPreference) {
        const QString examples = FromStd(home + "/" + ExamplesFolderName);
        Hooks.SetFolderPreference(*this, QStringLiteral("InputDirectory"), examples);
        Hooks.SetFolderPreference(*this, QStringLiteral("OutputDirectory"), examples);
        Hooks.SetFolderPreference(*this, QStringLiteral("NetworkDirectory"), FromStd(home + "/" + NetworkFolderName));
        Hooks.SetFolderPreference(*this, QStringLiteral("ExportDirectory"), examples);
    }
    if (Tavo::GlobalGeneralData.FirstTime) {
        // The marker sets and settings shipped with the program, which the wizard reads from the
        // user's repository; what the user already has there stays.
        const std::string shipped = Tavo::ProgramFolder() + "/" + RepositoryFolderName;
        std::error_code ec;
        for (const fs::directory_entry& entry : fs::directory_iterator(shipped, ec)) {
            if (!entry.is_directory(ec)) continue;
            const std::string target = Tavo::GetDirectory(Tavo::dkRepository) + "/" + entry.path().filename().string();
            CreateDirectoryChecked(FromStd(target));
            CopyMissingFiles(entry.path().string(), target);
        }
    }
    if (Tavo::GlobalGeneralData.FirstTime) {
        // Only a configuration tool that the user closed ends the first run: a program killed, or
        // asked to quit, while the tool shows runs it again at the next start.
        Step([&] {
            if (Hooks.RunConfigurationWizard) wizardSettings = Hooks.RunConfigurationWizard(*this);
            if (!QuitPending()) Tavo::SaveFirstRunDone(Tavo::Settings());
        });
    }

    for (int kind : {Tavo::dkInput, Tavo::dkOutput, Tavo::dkNetwork, Tavo::dkExport})
        CreateDirectoryChecked(FromStd(Tavo::GetDirectory(kind)));
    try {
        Tavo::PrivateTempFolder();
    } catch (const Orvanda::OrvException&) {
        Tavo::ShowWarning("Could not create " + TemporaryBase() + ".");
    }
    CreateDirectoryChecked(FromStd(Tavo::GetDirectory(Tavo::dkPlugins)));
    CreateDirectoryChecked(FromStd(Tavo::GetDirectory(Tavo::dkUpdates)));

    if (Tavo::GlobalGeneralData.FirstTime) {
        // The example event and its network, put beside the program by the build.
        const std::string program = Tavo::ProgramFolder();
        CopyMissingFiles(program + "/" + ExamplesFolderName, home + "/" + ExamplesFolderName);
        CopyMissingFiles(program + "/" + NetworkFolderName, home + "/" + NetworkFolderName);
    }
    return wizardSettings;
}

bool TfmMain::CreateDirectoryChecked(const QString& APath) {
    if (APath.isEmpty()) return false;
    const std::string path = ToStd(APath);
    std::error_code ec;
    if (fs::is_directory(path, ec)) return false;
    if (!Tavo::ForceDirectories(path)) {
        Tavo::ShowWarning("Could not create " + path + ".");
        return false;
    }
    return true;
}

void TfmMain::ReloadPlugins(bool AShowProgress, const QString& ADeleteList) {
    try {
        ErasePluginRecords();
    } catch (const Orvanda::OrvException&) {
        // The hosts write their records anew; a store that cannot be written keeps the old ones.
    }
    std::optional<Tavo::ProcessingBoxGuard> busy;
    if (AShowProgress) {
        busy.emplace();
        Tavo::ShowProcessing(LoadingReadersText, BusyCaption);
    }
    if (Hooks.LoadSignalPlugins) Hooks.LoadSignalPlugins(*this, AShowProgress);
    if (AShowProgress) Tavo::SetProcessingText(LoadingProcessingPluginsText);
    if (Hooks.LoadProcessingPlugins) Hooks.LoadProcessingPlugins(*this, AShowProgress, ADeleteList);
}

void TfmMain::DeleteTemporaryFiles() {
    QCoreApplication::processEvents();
    const std::string folder = Tavo::GetDirectory(Tavo::dkTemporary);
    if (folder.empty()) return;
    std::vector<fs::path> entries;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) entries.push_back(entry.path());
    if (entries.empty()) return;
    Tavo::ProcessingBoxGuard busy;
    Tavo::ShowProcessing(DeletingTemporaryFilesText, TemporaryFilesCaption);
    for (const fs::path& entry : entries) {
        std::error_code removeError;
        fs::remove_all(entry, removeError); // what cannot be deleted stays, without a message
        Tavo::SetProcessingText(entry.string());
        QThread::msleep(StepPauseMs);
        QCoreApplication::processEvents();
    }
    Tavo::HideProcessing();
    QCoreApplication::processEvents();
}

void TfmMain::closeEvent(QCloseEvent* AEvent) {
    if (!FClosed) {
        // A child that answers Cancel (a seismogram window with unsaved picks) keeps the program.
        if (!ChildrenCloseQuery()) {
            AEvent->ignore();
            return;
        }
        FClosed = true;
        RunGuarded([this] { FormClose(); });
    }
    QMainWindow::closeEvent(AEvent);
}

bool TfmMain::ChildrenCloseQuery() {
    QList<QPointer<QMdiSubWindow>> windows;
    for (QMdiSubWindow* window : FMdiArea->subWindowList(QMdiArea::StackingOrder)) windows.prepend(window);
    for (const QPointer<QMdiSubWindow>& window : windows) {
        MdiChild* child = window ? MdiChildOf(window) : nullptr;
        if (child && !child->CloseQuery()) return false;
    }
    return true;
}

void TfmMain::FormClose() {
    const QList<QMdiSubWindow*> windows = FMdiArea->subWindowList();
    for (QMdiSubWindow* window : windows) AllowPermanentClose(window);
    QList<QPointer<QMdiSubWindow>> remaining;
    for (QMdiSubWindow* window : windows) remaining << window;
    for (qsizetype i = remaining.size() - 1; i >= 0; --i) {
        if (!remaining[i]) continue;
        remaining[i]->close();
        QCoreApplication::processEvents();
        QThread::msleep(StepPauseMs);
    }
    // The closed windows are freed now, before the temporary files they used are deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DeleteTemporaryFiles();
    if (Hooks.FreeProcessingPlugins) Step([&] { Hooks.FreeProcessingPlugins(*this); });
    // Last, once every window has stored what it keeps of itself.
    SaveSettingsAtQuit();
}
