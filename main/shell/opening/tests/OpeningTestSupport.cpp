/*
 * Builds and dismantles the world of the open command's tests. SetUp installs a headless reporter,
 * resets the preferences, points the readers at the built plugins and the folders at two scratch
 * directories, and shows a main window with its update and welcome hooks stubbed. Every file
 * dialog is recorded and answered from Answers. A 5 ms timer answers each modal window: a loading
 * log is copied into Logs and closed, and the properties dialog gets OK or Cancel according to
 * ConfirmProperties. TearDown undoes this in reverse order, restoring the previous reporter and
 * reader folder.
 */
#include "main/shell/opening/tests/OpeningTestSupport.h"

#include "main/core/platform/SettingsStore.h"
#include "main/core/platform/ShellServices.h"
#include "main/core/platform/TempFolder.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/ui/FileDialogs.h"
#include "main/seismogram/properties/TfmSeismogramProperties.h"
#include "main/seismogram/window/TfmMBI.h"
#include "main/shell/log/TfmLog.h"
#include "main/shell/network/TfmNETInfo.h"
#include "main/shell/readers/SignalPlugins.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTreeWidget>

namespace OpeningTest {

namespace fs = std::filesystem;

void OpeningFixture::SetUp() {
    // The previous reporter is kept for TearDown to put back.
    FPreviousReporter = Tavo::InstallReporter(&Reporter);
    Tavo::DefaultPreferences().Reset();
    Input = Dir.Path() / "input";
    Network = Dir.Path() / "network";
    fs::create_directories(Input);
    fs::create_directories(Network);
    FPreviousReaderFolder = Tavo::SignalPluginFolder();
    Tavo::SignalPluginFolder() = std::string(TAVO_BIN_DIR) + "/plugins";
    Tavo::Settings().WriteBool("Globals", "FirstTime", false);

    Main = std::make_unique<TfmMain>();
    Main->Hooks.InstallUpdates = [](TfmMain&) {};
    Main->Hooks.ShowReleaseNotes = [](TfmMain&, int) {};
    Main->Hooks.ShowWelcomeWindow = [](TfmMain&) {};
    Main->Hooks.StartUpdateCheck = [](TfmMain&) { return std::unique_ptr<QObject>(); };
    Main->resize(1200, 800);
    Main->show();
    // Waits up to 20000 ms for the first paint; a failed ASSERT ends the test at this point.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Main->FirstPaintDone(); }, 20000));
    Tavo::HeadlessShellServices& services = Tavo::DefaultShellServices();
    services.Input = Input.string();
    services.Network = Network.string();
    // The preferences name the scratch folders, which is where the open dialog starts.
    Tavo::DefaultPreferences().Set("InputDirectory", Input.string());
    Tavo::DefaultPreferences().Set("NetworkDirectory", Network.string());
    RefreshNetworks();
    // Startup messages are dropped so each test sees only its own.
    Reporter.ClearMessages();

    InstallFileDialogAnswer([this](QFileDialog& ADialog) {
        Dialogs.push_back({ADialog.windowTitle(), ADialog.directory().absolutePath(), ADialog.nameFilters(),
                           ADialog.selectedNameFilter()});
        // An empty list is Cancel, and it is also the answer once the queue is spent.
        if (Answers.empty()) return QStringList();
        QStringList answer = Answers.front();
        Answers.pop_front();
        return answer;
    });
    // A modal dialog runs its own event loop, in which this timer still fires; that is how dialogs
    // shown inside the command get answered.
    FModalWatcher.setInterval(5);
    QObject::connect(&FModalWatcher, &QTimer::timeout, [this] { AnswerModal(); });
    FModalWatcher.start();
}

void OpeningFixture::TearDown() {
    // The timer and the dialog hook go first, so nothing is answered while the window closes.
    FModalWatcher.stop();
    InstallFileDialogAnswer({});
    if (Main) {
        // Closing asks nothing more: the windows' documents are left as they are.
        Reporter.SetAnswer(false);
        Main->close();
        Main.reset();
    }
    // Deferred deletions run before the reader host is unloaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Tavo::SignalPluginHost().Unload();
    Tavo::SignalPluginFolder() = FPreviousReaderFolder;
    Tavo::InstallReporter(FPreviousReporter);
}

void OpeningFixture::AnswerModal() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (auto* log = qobject_cast<TfmLog*>(modal)) {
        std::vector<LogLine> lines;
        const QTextDocument* document = log->Log->document();
        if (!document->isEmpty())
            for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
                QColor color;
                // A line's colour is that of the block's last fragment, since the loop overwrites
                // it.
                for (auto it = block.begin(); !it.atEnd(); ++it) color = it.fragment().charFormat().foreground().color();
                lines.push_back({block.text().toStdString(), color});
            }
        Logs.push_back(lines);
        QTest::mouseClick(log->ButtonClose, Qt::LeftButton);
        return;
    }
    auto* dialog = qobject_cast<QDialog*>(modal);
    // Modal widgets that are not dialogs are left alone.
    if (!dialog) return;
    ModalDialogs.push_back(dialog->objectName());
    if (auto* properties = qobject_cast<TfmSeismogramProperties*>(dialog)) {
        // A recording without station records needs its network file: the user clicks the first.
        QTreeWidget* files = properties->ListaPlikowNCF;
        // The first network file is clicked only when confirming, the list is shown, nothing is
        // selected yet and there is at least one row.
        if (ConfirmProperties && properties->NetworkFileListShown() && files->selectedItems().isEmpty() &&
            files->topLevelItemCount() > 0) {
            const QRect row = files->visualItemRect(files->topLevelItem(0));
            QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, row.center());
        }
        QTest::mouseClick(ConfirmProperties ? properties->ButtonOK : properties->ButtonCancel, Qt::LeftButton);
    }
    else if (ConfirmProperties)
        dialog->accept();
    else
        dialog->reject();
    // A dialog closes as its button is clicked. One still shown refused OK: the test sees it and
    // the dialog is cancelled. (The dialog object may come back for the next window, so whether it
    // is the one answered before says nothing.)
    if (dialog->isVisible()) {
        ModalDialogs.push_back(QStringLiteral("refused"));
        dialog->reject();
    }
}

void OpeningFixture::PutExample() {
    const fs::path bin(TAVO_BIN_DIR);
    for (const char* name : {"example.qsf", "example.qci"})
        fs::copy_file(bin / "examples" / name, Input / name, fs::copy_options::overwrite_existing);
    fs::copy_file(bin / "network" / "example.ncf", Network / "example.ncf", fs::copy_options::overwrite_existing);
    RefreshNetworks();
}

void OpeningFixture::UseReaderFolder(const fs::path& AFolder) {
    Tavo::SignalPluginFolder() = AFolder.string();
    Main->ReloadPlugins(false, QString());
}

void OpeningFixture::RefreshNetworks() {
    // Does nothing when the network window is absent or of another type.
    if (auto* network = qobject_cast<TfmNETInfo*>(Main->NetInfoWindow.data())) network->RefreshNetFileList();
}

void OpeningFixture::Open(const std::string& APath) {
    Answers.push_back(QStringList{QString::fromStdString(APath)});
    TriggerOpen();
}

void OpeningFixture::TriggerOpen() {
    Main->Action(QStringLiteral("mOpenFile"))->trigger();
    // The trigger returns after the command and its modal dialogs. Flushing deferred deletions and
    // pending events lets the checks see closed windows gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

std::vector<TfmMBI*> OpeningFixture::Windows() const {
    std::vector<TfmMBI*> windows;
    for (QMdiSubWindow* frame : Main->MdiArea()->subWindowList())
        if (auto* window = qobject_cast<TfmMBI*>(frame->widget())) windows.push_back(window);
    return windows;
}

std::vector<std::string> OpeningFixture::Warnings() const {
    std::vector<std::string> texts;
    for (const auto& message : Reporter.Messages())
        if (message.MessageKind == Tavo::HeadlessReporter::Kind::Warning) texts.push_back(message.Text);
    return texts;
}

std::vector<std::string> OpeningFixture::TemporaryFiles() const {
    std::vector<std::string> names;
    std::error_code ec;
    // With an error code, a missing temporary folder gives an empty list instead of throwing.
    for (const fs::directory_entry& entry : fs::directory_iterator(Tavo::PrivateTempFolder(), ec))
        names.push_back(entry.path().filename().string());
    return names;
}

} // namespace OpeningTest
