/*
 * Helpers that the shell tests share. A recording reporter keeps busy texts and picks out
 * warnings, and ScopedRecorder installs it for the lifetime of one object. ScriptedOpening answers
 * file dialogs from a queue and accepts the properties dialog. ResetSettings empties the settings
 * store, the preferences and the folders of the headless shell services before each case. The
 * remaining functions show windows and wait on them, with time limits.
 */
#include "main/shell/tests/ShellTestSupport.h"

#include "main/core/platform/SettingsStore.h"
#include "main/core/platform/ShellServices.h"
#include "main/core/platform/IniFile.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/ui/FileDialogs.h"
#include "main/seismogram/properties/TfmSeismogramProperties.h"
#include "main/seismogram/window/TfmMBI.h"
#include "plugins/readers/common/ReaderModule.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

namespace ShellTest {

void RecordingReporter::ShowProcessing(const std::string& AText, const std::string& ACaption) {
    // Caption and text are joined by "|" before the base reporter runs, so the headless behaviour
    // still happens.
    BusyTexts.push_back(ACaption + "|" + AText);
    HeadlessReporter::ShowProcessing(AText, ACaption);
}

void RecordingReporter::SetProcessingText(const std::string& AText) {
    // An update has no caption, so its entry starts with "|", as in "|Reading".
    BusyTexts.push_back("|" + AText);
    HeadlessReporter::SetProcessingText(AText);
}

// Keeps only the text of Warning messages; tests compare the result with an empty vector.
std::vector<std::string> RecordingReporter::Warnings() const {
    std::vector<std::string> out;
    for (const Message& message : Messages())
        if (message.MessageKind == Kind::Warning) out.push_back(message.Text);
    return out;
}

// The destructor puts back whatever reporter was installed before, so nested recorders must end in
// reverse order.
ScopedRecorder::ScopedRecorder() : FPrevious(Tavo::InstallReporter(&FReporter)) {}
ScopedRecorder::~ScopedRecorder() { Tavo::InstallReporter(FPrevious); }

ScriptedOpening::ScriptedOpening() {
    InstallFileDialogAnswer([this](QFileDialog&) {
        // Each dialog takes the front answer, and an empty queue yields an empty list.
        if (Answers.empty()) return QStringList();
        QStringList answer{Answers.front()};
        Answers.pop_front();
        return answer;
    });
    InstallSeismogramPropertiesRunner([](TfmSeismogramProperties&) { return int(QDialog::Accepted); });
}

ScriptedOpening::~ScriptedOpening() {
    // Both hooks are cleared because the file-dialog lambda captures this.
    InstallSeismogramPropertiesRunner({});
    InstallFileDialogAnswer({});
}

void ResetSettings() {
    Tavo::SettingsStore& store = Tavo::Settings();
    // A case that quit without saving stopped the store's writes, one that held its lock made it wait less.
    store.ResumeWriting();
    store.SetLockWait(Tavo::SettingsLockWait);
    // Every sub-key and root value is erased inside one batch and committed together.
    Tavo::SettingsBatch batch(store);
    for (const std::string& key : store.SubKeys("")) store.EraseKey(key);
    for (const std::string& name : store.ValueNames("")) store.DeleteValue("", name);
    batch.Commit();
    Tavo::DefaultPreferences().Reset();
    Tavo::HeadlessShellServices& services = Tavo::DefaultShellServices();
    services.Input.clear();
    services.Output.clear();
    services.Network.clear();
    services.Export.clear();
}

void ShowAndCloseModal(QWidget* AParent, const QString& AName, std::vector<std::string>& ALog) {
    QDialog dialog(AParent);
    dialog.setObjectName(AName);
    // A zero-time shot runs once the dialog's event loop is running. It logs the name only if this
    // dialog is the active modal, and closes whatever modal is active either way.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        if (modal->objectName() == AName) ALog.push_back(AName.toStdString());
        modal->close();
    });
    dialog.exec();
}

bool ShowAndWaitForFirstPaint(TfmMain& AWindow) {
    AWindow.show();
    // Returns false if the first paint has not happened within ten seconds.
    return QTest::qWaitFor([&] { return AWindow.FirstPaintDone(); }, 10000);
}

void QuietHooks(TfmMain& AWindow) {
    AWindow.Hooks.InstallUpdates = [](TfmMain&) {};
    // The start-up's modal information windows would wait for a person.
    AWindow.Hooks.ShowReleaseNotes = [](TfmMain&, int) {};
    AWindow.Hooks.ShowWelcomeWindow = [](TfmMain&) {};
}

QString TestPath(const QString& AName) {
    // With TAVO_TEST_ROOT unset this yields "/" followed by the name.
    return QString::fromLocal8Bit(qgetenv("TAVO_TEST_ROOT")) + QLatin1Char('/') + AName;
}

TfmMBI* ShowExampleSeismogramWindow(TfmMain& AWindow, const QString& ADefinitionName) {
    const std::string example = std::string(TAVO_BIN_DIR) + "/examples/example.qsf";
    auto reader = std::make_shared<const Tavo::ReaderModule>(std::string(TAVO_BIN_DIR) + "/plugins/qsf2sig2.so");
    // The deleter is given the reader's shared pointer along with the container.
    Tavo::SignalHandle container(reader->Open(example, Tavo::NewSampleFileName(), nullptr, "").release(),
                                 Tavo::ContainerDeleter{reader});
    auto definition = std::make_unique<Tavo::IniFile>();
    // The definition starts empty; only its file name is set.
    definition->SetFileName(TestPath(ADefinitionName).toStdString());
    auto* seismogram = new TfmMBI(nullptr, 1, std::move(definition), std::move(container));
    QMdiSubWindow* sub = AWindow.MdiArea()->addSubWindow(seismogram);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    AWindow.MdiArea()->setActiveSubWindow(sub);
    const bool active = QTest::qWaitFor([&] { return AWindow.ActiveWindowKind() == wkSeismogram; }, 2000);
    // Returns null if the window is not active within two seconds, though the sub-window stays
    // open.
    return active ? seismogram : nullptr;
}

} // namespace ShellTest
