/*
 * Implements the helpers shared by the export and import tests. A FileDialogs object installs a
 * global file-dialog answer for its lifetime, and MainWindowFixture points the shell's working
 * folders at a scratch folder and replaces its start-up hooks with no-ops. Each of these two
 * undoes its own change in its destructor. OpenSeismogramWindow builds on a started fixture, and
 * the seismogram test's Open starts the fixture first. ExampleEvent runs the example generator and
 * the inversion tool once per process.
 */
#include "main/shell/exchange/tests/ExchangeTestSupport.h"

#include "main/core/globals/GeneralData.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/platform/ShellServices.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/ui/FileDialogs.h"

#include "main/core/signalfile/TavoSignalFile.h"
#include "main/core/ui/MdiChild.h"
#include "main/seismogram/document/DocumentFiles.h"
#include "main/seismogram/window/TfmMBI.h"

#include <QAction>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace ExchangeTest {

FileDialogs::FileDialogs() {
    // Every dialog is recorded in Shown before it is answered, so a test can check it even when
    // the queue is empty.
    InstallFileDialogAnswer([this](QFileDialog& ADialog) {
        ShownDialog shown;
        shown.Title = ADialog.windowTitle();
        shown.Folder = ADialog.directory().absolutePath();
        // Without a proposed name the dialog selects its folder.
        const QFileInfo selected(ADialog.selectedFiles().value(0));
        // With no proposed name the first selected file is the folder itself, so FileName stays
        // empty rather than taking the folder's name.
        shown.FileName = selected.isDir() ? QString() : selected.fileName();
        shown.Suffix = ADialog.defaultSuffix();
        shown.Filters = ADialog.nameFilters();
        shown.Save = ADialog.acceptMode() == QFileDialog::AcceptSave;
        Shown.push_back(shown);
        // An empty list means Cancel, both when no answer is left and when the queued answer is
        // "".
        if (FAnswers.empty()) return QStringList();
        const std::string answer = FAnswers.front();
        FAnswers.pop_front();
        return answer.empty() ? QStringList() : QStringList{QString::fromStdString(answer)};
    });
}

// Installing null removes the answer, which captures this, so no dialog reaches it after
// destruction.
FileDialogs::~FileDialogs() { InstallFileDialogAnswer(nullptr); }

void ClickButton(QAbstractButton* AButton) {
    QTest::mouseClick(AButton, Qt::LeftButton, {}, QPoint(8, AButton->height() / 2));
}

bool ShowActive(QWidget* AWindow) {
    AWindow->show();
    AWindow->activateWindow();
    return QTest::qWaitForWindowActive(AWindow);
}

std::vector<std::string> MessagesOf(const Tavo::HeadlessReporter& AReporter, Tavo::HeadlessReporter::Kind AKind) {
    std::vector<std::string> texts;
    for (const auto& message : AReporter.Messages())
        if (message.MessageKind == AKind) texts.push_back(message.Text);
    return texts;
}

MainWindowFixture::MainWindowFixture() {
    // Written before the preferences are reset.
    Tavo::Settings().WriteBool("Advanced", "ShowOverviewWindow", true);
    Tavo::DefaultPreferences().Reset();
    Tavo::HeadlessShellServices& services = Tavo::DefaultShellServices();
    // Creates the four working folders inside the scratch folder so the services never point at
    // missing paths.
    for (const char* folder : {"export", "network", "input", "output"}) std::filesystem::create_directories(Dir.File(folder));
    services.Export = Dir.File("export");
    services.Network = Dir.File("network");
    services.Input = Dir.File("input");
    services.Output = Dir.File("output");
    // Start-up hooks become no-ops so no update check, release notes or welcome window appears;
    // LoadSettings only marks the run as not the first.
    Main.Hooks.InstallUpdates = [](TfmMain&) {};
    Main.Hooks.ShowReleaseNotes = [](TfmMain&, int) {};
    Main.Hooks.ShowWelcomeWindow = [](TfmMain&) {};
    Main.Hooks.LoadSettings = [](TfmMain&) { Tavo::GlobalGeneralData.FirstTime = false; };
}

MainWindowFixture::~MainWindowFixture() {
    // Closes the window before the shared preferences and folder paths are cleared, so the next
    // test starts from defaults.
    Main.close();
    Tavo::DefaultPreferences().Reset();
    Tavo::HeadlessShellServices& services = Tavo::DefaultShellServices();
    services.Export.clear();
    services.Network.clear();
    services.Input.clear();
    services.Output.clear();
}

bool MainWindowFixture::Start() {
    Main.resize(1100, 760);
    Main.show();
    // Gives up after 10 s without a first paint.
    if (!QTest::qWaitFor([&] { return Main.FirstPaintDone(); }, 10000)) return false;
    // What the start-up reported (a missing manual) is not the test's.
    Reporter->ClearMessages();
    Main.activateWindow();
    return QTest::qWaitForWindowActive(&Main);
}

void MainWindowFixture::Trigger(const char* AAction) {
    QAction* action = Main.Action(QString::fromLatin1(AAction));
    EXPECT_NE(action, nullptr) << AAction;
    // EXPECT_NE does not stop the test, so this return keeps a missing action from being
    // dereferenced.
    if (!action) return;
    EXPECT_TRUE(action->isEnabled()) << AAction;
    action->trigger();
    // Lets the work that the trigger queued run before the caller checks its results.
    QCoreApplication::processEvents();
}

void WriteRecording(const std::string& APath, const std::vector<std::string>& ANames, int AHour, int AMinute,
                    int ASecond, int AMilliSecond, int ASeconds) {
    Orvanda::TavoSignalFile file;
    file.SetStartTime(2021, 3, 4, AHour, AMinute, ASecond, AMilliSecond);
    // Matches SampleRate 100, so 30 seconds gives 3000 samples per channel.
    const int samples = ASeconds * 100;
    for (std::size_t i = 0; i < ANames.size(); ++i) {
        Orvanda::QSFChannelInfo record;
        record.Name = ANames[i];
        record.Number = static_cast<std::int32_t>(i + 1);
        // Takes the last letter, so "ABCZ" gives "Z"; an empty name would make substr throw.
        record.Component = ANames[i].substr(ANames[i].size() - 1);
        record.X = 100.0 * double(i);
        record.Y = 50.0;
        record.Magnification = 1;
        record.Length = samples;
        record.DataType = "double";
        record.Active = 1;
        record.SampleRate = 100;
        file.AddChannel(record);
        std::vector<double> values(static_cast<std::size_t>(samples));
        // Each channel's sine is shifted by its index, so no two channels hold the same values.
        for (int k = 0; k < samples; ++k) values[std::size_t(k)] = std::sin(0.1 * k + double(i));
        // One data block of samples × 8 bytes follows each channel record.
        file.AddDataBlock(values.data(), values.size() * sizeof(double));
    }
    // Set after the loop to the number of names.
    file.GetHeader().Channels = static_cast<std::int32_t>(ANames.size());
    ASSERT_TRUE(file.Save(APath));
}

std::unique_ptr<Tavo::SignalFile> OpenRecording(const std::string& APath) {
    Tavo::ReaderHost readers;
    readers.Load(TAVO_READER_FOLDER);
    Tavo::LogList log;
    std::unique_ptr<Tavo::SignalFile> document = Tavo::OpenSignalDocument(APath, readers, &log, "");
    if (document) document->CreateNetworkFromSignal(true, false);
    return document;
}

TfmMBI* OpenSeismogramWindow(TfmMain& AMain, const std::string& APath, const Tavo::MarkerBaseClass* AMarkers) {
    Tavo::ReaderHost readers;
    readers.Load(TAVO_READER_FOLDER);
    Tavo::LogList log;
    Tavo::SignalHandle container = readers.Open(APath, &log, "");
    if (!container) return nullptr;
    // The count is raised first, so the first window opened gets number 1.
    auto* window = new TfmMBI(&AMain, ++AMain.SeismogramWindowCount, Tavo::OpenDefinition(Tavo::DefinitionFileNameFor(APath)),
                              std::move(container));
    window->Document.SetMarkerDefinitions(AMarkers);
    AddMdiChild(window, AMain.MdiArea());
    // The window is already in the MDI area when a failed properties step returns null.
    if (!window->EditProperties(false)) return nullptr;
    if (!window->NetworkLoaded) {
        // The properties dialog makes the network of a file with station records.
        window->Document.CreateNetworkFromSignal(true, false);
        window->NetworkLoaded = true;
    }
    // Waits up to 3 s for the main window to report a seismogram window active.
    if (!QTest::qWaitFor([&] { return AMain.ActiveWindowKind() == wkSeismogram; }, 3000)) return nullptr;
    return window;
}

void SeismogramWindowTest::Open(const std::string& AName) {
    ASSERT_TRUE(Window.Start());
    Seismogram = OpenSeismogramWindow(Window.Main, Window.File(AName), &Markers.Get());
    ASSERT_NE(Seismogram, nullptr);
    // Clears the modified flag and the messages of opening, so checks see only what the test
    // itself causes.
    Seismogram->SetModified(false);
    Window.Reporter->ClearMessages();
}

const ExampleEvent& ExampleEvent::Get() {
    // A function-local static is built on the first Get and kept until the process ends.
    static ExampleEvent event;
    return event;
}

ExampleEvent::ExampleEvent() : FDir(std::make_unique<Tavo::Testing::ScratchDir>()) {
    const std::string dir = FDir->Path().string();
    // EXPECT rather than ASSERT, since a constructor cannot return a test failure; a failing tool
    // is reported with its error output.
    EXPECT_EQ(Tavo::Testing::RunAndWait({TAVO_MAKE_EXAMPLE, dir}, File("make.out"), File("make.err")), 0)
        << Tavo::Testing::ReadText(File("make.err"));
    // Inverts the same event twice, L1 and then L2, with logs named after the norm.
    for (const bool l2 : {false, true}) {
        const std::string name = l2 ? "l2" : "l1";
        EXPECT_EQ(Tavo::Testing::RunAndWait({TAVO_SMT_RUN_TOOL, File("example.qci"), "--norm", l2 ? "L2" : "L1",
                                             "--markers", File("example-markers.xml"), "-o", Solution(l2)},
                                            File(name + ".out"), File(name + ".err")),
                  0)
            << Tavo::Testing::ReadText(File(name + ".err"));
    }
}

} // namespace ExchangeTest
