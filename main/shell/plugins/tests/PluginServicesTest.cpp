// The service table as a plug-in sees it: the probe module hands its table to the test, which
// calls the slots the way a plug-in does and checks what the host did.
#include "main/core/network/NetFileInfo.h"
#include "main/core/platform/Folders.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/platform/ShellServices.h"
#include "main/core/ui/FileDialogs.h"
#include "main/results/charts/TfmGraph.h"
#include "main/seismogram/document/tests/DocumentTesting.h"
#include "main/seismogram/window/TfmMBI.h"
#include "main/shell/plugins/PluginMenus.h"
#include "main/shell/plugins/PluginServices.h"
#include "main/shell/plugins/tests/PluginTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

#include <cmath>
#include <cstring>

namespace {

using namespace PluginTest;
using Kind = Tavo::HeadlessReporter::Kind;

// Slots that need a seismogram window.
const int WindowSlots[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 22, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45};

// Reads the pointer-sized word at position AIndex of the table, treating the table as slots laid
// out back to back; for example, slot 3 is read from byte offset 3 * sizeof(void*). It uses memcpy
// rather than a cast so that any slot type can be read as a plain pointer and compared with null.
const void* SlotAt(const SeismogramData& ATable, int AIndex) {
    const void* slot = nullptr;
    std::memcpy(&slot, reinterpret_cast<const char*>(&ATable) + AIndex * sizeof(void*), sizeof slot);
    return slot;
}

// Each test starts with the probe module "qpl_p.so" placed among the user modules, the plug-ins
// loaded, and the main window's active kind set to seismogram. No seismogram window is opened
// here, so the window slots stay unavailable unless a derived fixture adds one.
class ServiceTest : public HostTest {
protected:
    // The base setup must run first, and the module must be in place before Load() reads the
    // modules; otherwise the "Probe..." menu item would not exist.
    void SetUp() override {
        HostTest::SetUp();
        PutModule(User, "test_kind3", "qpl_p.so");
        Load();
        Main->SetActiveWindowKind(wkSeismogram);
    }
    // Runs the probe's command with ABody as what the plug-in does with its table.
    bool RunProbe(const TableHandler& ABody) {
        // EXPECT_TRUE is used because gtest's fatal ASSERT macros only compile in functions
        // returning void, and this one returns bool.
        EXPECT_TRUE(InstallHandler(UserPath("qpl_p.so"), ABody));
        // The handler runs inside Run before it returns, so bodies may capture locals by
        // reference. The returned flag is whether the host reports the run as done.
        return Tavo::ProcessingPlugins().Run(Tavo::PluginItemTag(Item(Main->SeismogramsMenu, "Probe...")));
    }
};

// The table is copied out of the call and checked slot by slot. Every defined slot outside
// WindowSlots must be filled, and every window slot and every slot at or past
// TAVO_PLUGIN_DEFINED_SLOTS must be null.
TEST_F(ServiceTest, WithoutAWindowOnlyTheWindowSlotsAreNull) {
    SeismogramData seen;
    ASSERT_TRUE(RunProbe([&](const SeismogramData& ATable) { seen = ATable; }));
    for (int slot = 0; slot < TAVO_PLUGIN_SLOT_COUNT; ++slot) {
        const bool window = std::find(std::begin(WindowSlots), std::end(WindowSlots), slot) != std::end(WindowSlots);
        EXPECT_EQ(SlotAt(seen, slot) != nullptr, slot < TAVO_PLUGIN_DEFINED_SLOTS && !window) << "slot " << slot;
    }
    // This call is made after the plug-in call has returned, which shows that the application
    // handle slot still answers outside a call, unlike the settings slots.
    EXPECT_EQ(seen.GetApplicationHandle(), static_cast<void*>(QCoreApplication::instance()));
}

// Each item is read into a 64-byte buffer that was filled with '#' first. An empty result
// therefore proves the host wrote a terminator at buffer[0] for items 0, 12 and 255, rather than
// leaving the buffer untouched.
TEST_F(ServiceTest, ProgramInformationIntoBuffersOfTheirSize) {
    // The shell services are shared process-wide, so the output folder set here is cleared again
    // at the end of the test for later tests.
    Tavo::DefaultShellServices().Output = "/data/wyniki";
    std::vector<std::string> texts;
    std::vector<std::string> errors;
    ASSERT_TRUE(RunProbe([&](const SeismogramData& T) {
        char buffer[64];
        for (std::uint8_t item : {0, 1, 2, 3, 4, 5, 6, 7, 12, 255}) {
            std::memset(buffer, '#', sizeof buffer);
            T.GetProgramInfo(item, buffer, sizeof buffer);
            texts.push_back(buffer);
        }
        T.GetProgramInfo(TAVO_INFO_TEMPORARY_FOLDER, buffer, sizeof buffer);
        texts.push_back(buffer);
        // "3.9.3" needs six bytes: five leave the buffer as it was.
        std::strcpy(buffer, "kept");
        // A refused call must leave the buffer as it was. The "kept" pushed next proves that no
        // partial copy happened.
        errors.push_back(Thrown([&] { T.GetProgramInfo(TAVO_INFO_VERSION_TEXT, buffer, 5); }));
        errors.push_back(buffer);
        errors.push_back(Thrown([&] { T.GetProgramInfo(TAVO_INFO_VERSION_TEXT, buffer, 0); }));
        errors.push_back(Thrown([&] { T.GetProgramInfo(TAVO_INFO_VERSION_TEXT, nullptr, 64); }));
        // A size of exactly six fits the five characters and the terminator, so this is the
        // smallest buffer that succeeds.
        T.GetProgramInfo(TAVO_INFO_VERSION_TEXT, buffer, 6);
        errors.push_back(buffer);
    }));
    EXPECT_EQ(texts, (std::vector<std::string>{"", "3", "9", "3", "x86", "en", "3.9.3", "/data/wyniki", "", "",
                                               Tavo::GetDirectory(Tavo::dkTemporary)}));
    EXPECT_EQ(errors, (std::vector<std::string>{"OrvEOutOfRange: Output buffer is too small.", "kept",
                                                "OrvEOutOfRange: Output buffer is too small.",
                                                "OrvENullPointer: Input pointer is NULL.", "3.9.3"}));
    Tavo::DefaultShellServices().Output.clear();
}

// The MarkerType toolbar label is what GetCurrentMarker reports. The reporter is set to answer
// yes, so AskQuestion returns true without a real dialog.
TEST_F(ServiceTest, BoxesAndTheCurrentMarker) {
    Main->SetToolBarLabel(QStringLiteral("MarkerType"), QStringLiteral("Pg"));
    Reporter.SetAnswer(true);
    std::vector<std::string> results;
    ASSERT_TRUE(RunProbe([&](const SeismogramData& T) {
        T.ShowWarningMessage("Uwaga: ł");
        T.ShowInformationMessage("Done");
        results.push_back(T.AskQuestion("Go on?") ? "yes" : "no");
        // Three bytes hold "Pg" plus its terminator exactly. A size of 2 in the next call is one
        // byte short and is refused.
        char marker[3];
        T.GetCurrentMarker(marker, sizeof marker);
        results.push_back(marker);
        results.push_back(Thrown([&] { T.GetCurrentMarker(marker, 2); }));
        results.push_back(Thrown([&] { T.GetCurrentMarker(nullptr, 2); }));
        // The unary plus turns each captureless lambda into a plain function pointer, so that the
        // braced list has a single element type to loop over.
        for (auto call : {+[](const SeismogramData& A) { A.ShowWarningMessage(nullptr); },
                          +[](const SeismogramData& A) { A.ShowInformationMessage(nullptr); },
                          +[](const SeismogramData& A) { A.AskQuestion(nullptr); }})
            results.push_back(Thrown([&] { call(T); }));
    }));
    EXPECT_EQ(results, (std::vector<std::string>{"yes", "Pg", "OrvEOutOfRange: Output buffer is too small.",
                                                 "OrvENullPointer: GetCurrentMarker(.) routine: OBuffer pointer is NULL.",
                                                 "OrvENullPointer: Input pointer is NULL.",
                                                 "OrvENullPointer: Input pointer is NULL.",
                                                 "OrvENullPointer: Input pointer is NULL."}));
    // Each box kind is recorded once. The null-text calls threw before anything was shown, so they
    // add no entries.
    EXPECT_EQ(Reporter.Texts(Kind::Warning), std::vector<std::string>{"Uwaga: ł"});
    EXPECT_EQ(Reporter.Texts(Kind::Info), std::vector<std::string>{"Done"});
    EXPECT_EQ(Reporter.Texts(Kind::Question), std::vector<std::string>{"Go on?"});
}

// Progress calls are refused until the window is shown. ShowProgressWindow rejects a range whose
// minimum equals its maximum (5..5). Positions are accepted from the minimum up to and including
// the maximum, so 10 is taken and 11 and -1 are refused.
TEST_F(ServiceTest, TheProgressBoxChecksItsStateAndRange) {
    std::vector<std::string> results;
    Tavo::HeadlessReporter::ProgressState during;
    ASSERT_TRUE(RunProbe([&](const SeismogramData& T) {
        results.push_back(Thrown([&] { T.IsProgressCancelled(); }));
        results.push_back(Thrown([&] { T.SetProgressTexts("a", ""); }));
        results.push_back(Thrown([&] { T.ShowProgressWindow("Caption", "Title", "Info", 1, 5, 5); }));
        T.ShowProgressWindow("Caption", "Title", "Info", 1, 0, 10);
        T.SetProgressWindowPosition(10, "at the end");
        results.push_back(Thrown([&] { T.SetProgressWindowPosition(11, ""); }));
        results.push_back(Thrown([&] { T.SetProgressWindowPosition(-1, ""); }));
        T.SetProgressTexts("more", "");
        // The reporter's state is captured before cancel is clicked. After
        // SetProgressTexts("more", ""), it shows Info "more", Title still "Title" and the position
        // 10 set earlier.
        during = Reporter.Progress();
        Reporter.ClickCancel();
        results.push_back(T.IsProgressCancelled() ? "cancelled" : "running");
        T.HideProgressWindow();
        // A second hide finds no active window and is refused, just as the calls made before any
        // show were.
        results.push_back(Thrown([&] { T.HideProgressWindow(); }));
        // Shown again and left shown: the call's end hides it.
        T.ShowProgressWindow("Caption", "Title", "Info", 0, 0, 1);
    }));
    EXPECT_EQ(results, (std::vector<std::string>{"OrvEWrongOperation: Progress window is not active.",
                                                 "OrvEWrongOperation: Progress window is not active.",
                                                 "OrvEOutOfRange: 'AMax'/'AMin' parameter is out of range.",
                                                 "OrvEOutOfRange: 'APosition' parameter is out of range.",
                                                 "OrvEOutOfRange: 'APosition' parameter is out of range.",
                                                 "cancelled",
                                                 "OrvEWrongOperation: Progress window is not active."}));
    EXPECT_EQ(during.Position, 10);
    EXPECT_EQ(during.Info, "more");
    EXPECT_EQ(during.Title, "Title");
    // The window was left shown when the handler returned, so its being invisible here comes from
    // the host hiding it at the end of the call.
    EXPECT_FALSE(Reporter.Progress().Visible);
}

// The settings slots read and write string values in the module's own section. A missing key
// yields the caller's default, for example 7, or 1 for "Off". The stored text "1,5" is read back
// as the float 1.5, so a comma is accepted as the decimal separator.
TEST_F(ServiceTest, OwnSettingsLiveInTheModulesSectionAndOnlyDuringACall) {
    std::vector<std::string> results;
    SeismogramData kept;
    ASSERT_TRUE(RunProbe([&](const SeismogramData& T) {
        kept = T;
        EXPECT_EQ(T.GetPluginInteger("Count", 7), 7);
        EXPECT_TRUE(T.SetPluginInteger("Count", -12));
        EXPECT_EQ(T.GetPluginInteger("Count", 7), -12);
        EXPECT_TRUE(T.SetPluginString("Ratio", "1,5"));
        EXPECT_EQ(T.GetPluginFloat("Ratio", 0), 1.5);
        EXPECT_TRUE(T.SetPluginFloat("Gain", 0.25));
        EXPECT_EQ(T.GetPluginFloat("Gain", 0), 0.25);
        EXPECT_TRUE(T.SetPluginBool("On", 1));
        EXPECT_EQ(T.GetPluginBool("On", 0), 1);
        EXPECT_EQ(T.GetPluginBool("Off", 1), 1);
        // Eight bytes fit "default" (seven characters plus the terminator) but not "too long a
        // text", which is refused.
        char text[8];
        T.GetPluginString("Ratio", "x", text, sizeof text);
        results.push_back(text);
        T.GetPluginString("Missing", "default", text, sizeof text);
        results.push_back(text);
        results.push_back(Thrown([&] { T.GetPluginString("Missing", "too long a text", text, sizeof text); }));
        results.push_back(Thrown([&] { T.GetPluginString("Missing", "x", nullptr, 8); }));
        // A stored value that does not parse as the requested type throws a conversion error
        // instead of returning the default: "1,5" as an integer and "abc" as a float.
        results.push_back(Thrown([&] { T.GetPluginInteger("Ratio", 0); }));
        T.SetPluginString("Word", "abc");
        results.push_back(Thrown([&] { T.GetPluginFloat("Word", 0); }));
        // An empty key name and a null key name give the same empty-key error.
        results.push_back(Thrown([&] { T.GetPluginInteger("", 0); }));
        results.push_back(Thrown([&] { T.SetPluginBool(nullptr, 0); }));
    }));
    EXPECT_EQ(results,
              (std::vector<std::string>{"1,5", "default", "OrvEOutOfRange: Output buffer is too small.",
                                        "OrvENullPointer: GetPluginString(): NULL pointer in OBuffer argument.",
                                        "OrvEConversionError: Conversion to integer number is not possible.",
                                        "OrvEConversionError: Conversion to floating-point number is not possible.",
                                        "OrvEEmptyString: Registry key name is not specified.",
                                        "OrvEEmptyString: Registry key name is not specified."}));
    // The values are kept as text in section "PluginData\qpl_p.so", so -12 is stored as "-12" and
    // true as "1".
    Tavo::SettingsStore& store = Tavo::Settings();
    EXPECT_EQ(store.ReadString("PluginData\\qpl_p.so", "Count", ""), "-12");
    EXPECT_EQ(store.ReadString("PluginData\\qpl_p.so", "On", ""), "1");
    // The module's data key is set only while the call runs and is empty again once it returns.
    EXPECT_EQ(Tavo::PluginDataKey(), "");
    // After the call the table's settings slots refuse: readers throw, writers answer false.
    EXPECT_EQ(Thrown([&] { kept.GetPluginInteger("Count", 0); }),
              std::string("OrvEWrongOperation: ") + Tavo::NoSettingsOutsideCallText);
    // After the call, a write through the kept table answers false and leaves the stored value at
    // "-12".
    EXPECT_EQ(kept.SetPluginInteger("Count", 5), 0);
    EXPECT_EQ(store.ReadString("PluginData\\qpl_p.so", "Count", ""), "-12");
}

// Each successful graph call adds one plot window to the main window's MDI area. The last text
// argument becomes the window title, "Widmo" or "Siatka". The matrix graph takes 3 x 2 = 6 values
// and reports 3 columns and 2 rows. None of the refused calls creates a window.
TEST_F(ServiceTest, PlotWindowsOpenInTheMainWindow) {
    std::vector<std::string> results;
    const double x[] = {1, 2, 3};
    const double y[] = {10, 100, 1000};
    const double grid[] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(RunProbe([&](const SeismogramData& T) {
        T.CreateSimpleGraph(x, y, 3, 0x0000FF, 0, 1, "Title", "Left", "Bottom", "Widmo");
        T.CreateMatrixGraph(grid, 3, 2, "hot", "Grid", "Rows", "Columns", "Siatka");
        results.push_back(Thrown([&] { T.CreateSimpleGraph(nullptr, y, 3, 0, 0, 0, "", "", "", ""); }));
        results.push_back(Thrown([&] { T.CreateSimpleGraph(x, nullptr, 3, 0, 0, 0, "", "", "", ""); }));
        results.push_back(Thrown([&] { T.CreateSimpleGraph(x, y, -1, 0, 0, 0, "", "", "", ""); }));
        // A null label fails with the generic null-input message, not the routine-specific one
        // used for the data arrays.
        results.push_back(Thrown([&] { T.CreateSimpleGraph(x, y, 3, 0, 0, 0, "", nullptr, "", ""); }));
        results.push_back(Thrown([&] { T.CreateMatrixGraph(grid, -3, 2, "hot", "", "", "", ""); }));
        results.push_back(Thrown([&] { T.CreateMatrixGraph(nullptr, 3, 2, "hot", "", "", "", ""); }));
    }));
    EXPECT_EQ(results, (std::vector<std::string>{
                           "OrvENullPointer: CreateSimpleGraph() routine: AX pointer is NULL.",
                           "OrvENullPointer: CreateSimpleGraph() routine: AY pointer is NULL.",
                           "OrvEOutOfRange: CreateSimpleGraph() routine: ACount parameter is out of range.",
                           "OrvENullPointer: Input pointer is NULL.",
                           "OrvEOutOfRange: CreateMatrixGraph() routine: AWidth/AHeight parameter is out of range.",
                           "OrvENullPointer: CreateMatrixGraph() routine: AData pointer is NULL."}));
    // subWindowList returns windows in creation order, so plots[0] is the line plot and plots[1]
    // is the matrix plot. A count of two confirms that the rejected calls opened nothing.
    std::vector<TfmGraph*> plots;
    for (QMdiSubWindow* window : Main->MdiArea()->subWindowList())
        if (auto* plot = qobject_cast<TfmGraph*>(window->widget())) plots.push_back(plot);
    ASSERT_EQ(plots.size(), 2u);
    EXPECT_EQ(plots[0]->windowTitle(), QStringLiteral("Widmo"));
    EXPECT_TRUE(plots[0]->IsLinePlot());
    EXPECT_EQ(plots[0]->YValues(), (std::vector<double>{10, 100, 1000}));
    EXPECT_EQ(plots[1]->windowTitle(), QStringLiteral("Siatka"));
    EXPECT_EQ(plots[1]->Columns(), 3);
    EXPECT_EQ(plots[1]->Rows(), 2);
}

// The dialog is replaced by a callback that records the dialog's title and filters and returns the
// prepared answer. The previous handler is restored after the call.
TEST_F(ServiceTest, FileDialogsAnswerIntoTheBuffer) {
    QStringList answer = {QStringLiteral("/data/plik.txt")};
    QString folder, filters, title;
    // The handler installed before this one is returned here and put back at the end, so the
    // replacement does not leak into other tests.
    const FileDialogAnswer previous = InstallFileDialogAnswer([&](QFileDialog& ADialog) {
        folder = ADialog.directory().absolutePath();
        filters = ADialog.nameFilters().join(QLatin1Char(';'));
        title = ADialog.windowTitle();
        return answer;
    });
    // The input folder is shared shell state. It is set for the dialogs in this test and cleared
    // afterwards.
    Tavo::DefaultShellServices().Input = Dir.Path().string();
    std::vector<std::string> results;
    ASSERT_TRUE(RunProbe([&](const SeismogramData& T) {
        char name[32];
        std::strcpy(name, "untouched");
        // A chosen file makes the call return 1 and copies its path into the buffer.
        results.push_back(std::to_string(T.ShowOpenDialog("Otwórz", "", "", "txt", 1, "", name, sizeof name)));
        results.push_back(name);
        // The 14-character path does not fit into 5 bytes, so the call throws. The buffer still
        // holds the path from the previous call.
        results.push_back(Thrown([&] { T.ShowSaveDialog("Zapisz", "/", "Texts|*.txt", "txt", 1, "a", name, 5); }));
        results.push_back(name);
        answer.clear();
        std::strcpy(name, "untouched");
        // With an empty answer the call reports 0 and leaves "untouched" in the buffer.
        results.push_back(std::to_string(T.ShowSaveDialog("Zapisz", "/", "Texts|*.txt", "txt", 1, "a", name, 32)));
        results.push_back(name);
        results.push_back(Thrown([&] { T.ShowOpenDialog("", "", "", "", 1, "", nullptr, 32); }));
    }));
    InstallFileDialogAnswer(previous);
    Tavo::DefaultShellServices().Input.clear();
    EXPECT_EQ(results, (std::vector<std::string>{"1", "/data/plik.txt", "OrvEOutOfRange: Output buffer is too small.",
                                                 "/data/plik.txt", "0", "untouched",
                                                 "OrvENullPointer: Input pointer is NULL."}));
    EXPECT_EQ(title, QStringLiteral("Zapisz"));
    // A filter written as "Texts|*.txt" reaches the dialog as "Texts (*.txt)". Both values come
    // from the last dialog shown, the save dialog.
    EXPECT_EQ(filters, QStringLiteral("Texts (*.txt)"));
}

// With an empty folder the dialog opens in the shell's input folder, and with an empty filter it
// offers "All files (*.*)".
TEST_F(ServiceTest, EmptyFolderAndFilterTakeTheInputFolderAndAllFiles) {
    QString folder, filters;
    const FileDialogAnswer previous = InstallFileDialogAnswer([&](QFileDialog& ADialog) {
        folder = ADialog.directory().absolutePath();
        filters = ADialog.nameFilters().join(QLatin1Char(';'));
        return QStringList();
    });
    Tavo::DefaultShellServices().Input = Dir.Path().string();
    ASSERT_TRUE(RunProbe([&](const SeismogramData& T) {
        char name[8] = "";
        EXPECT_EQ(T.ShowOpenDialog("Otwórz", "", "", "", 1, "", name, sizeof name), 0);
    }));
    InstallFileDialogAnswer(previous);
    Tavo::DefaultShellServices().Input.clear();
    EXPECT_EQ(folder.toStdString(), Dir.Path().string());
    EXPECT_EQ(filters, QStringLiteral("All files (*.*)"));
}

// The window slots on a seismogram window of six channels whose network puts the stations around
// the event at X 1000, Y 2000 (north, east, south, west, at the event, and 3-4-12 away).
class WindowServiceTest : public ServiceTest {
protected:
    // The Stations table gives each channel's name, component text and coordinates. The name is
    // also used as the channel name in the test signal.
    struct Station {
        const char* Name;
        const char* Component;
        double X, Y, Z;
    };
    // NORTH's fractional and negative coordinates check that the station slots report integers
    // truncated toward zero: 2500.9 becomes 2500 and -2.7 becomes -2. NEAR is 3 east, 4 north and
    // 12 up from the event.
    static constexpr Station Stations[] = {{"NORTH", "ZZ", 1000, 2500.9, -2.7}, {"EAST", "vv", 1500, 2000, 0},
                                           {"SOUTH", "NS", 1000, 1500, 0},      {"WEST", "HH", 500, 2000, 0},
                                           {"HERE", "ZNS", 1000, 2000, 0},      {"NEAR", "XY", 1003, 2004, 12}};

    // The window is built from a six-channel signal of 200 samples each and an event definition at
    // X 1000, Y 2000, Z 0. Its network is rebuilt so that channel i is Stations[i], with
    // identifiers 1 to 6 and rate 100. It is then activated so the host finds it as the active
    // seismogram window.
    void SetUp() override {
        ServiceTest::SetUp();
        // ReverseOrientation is a process-wide flag. It is saved and cleared here so the azimuths
        // do not depend on earlier tests, and restored in TearDown.
        FSavedOrientation = Tavo::ReverseOrientation;
        Tavo::ReverseOrientation = false;
        std::vector<Tavo::DocumentTesting::TestChannel> channels;
        for (const Station& station : Stations) {
            Tavo::DocumentTesting::TestChannel channel;
            channel.Name = station.Name;
            channel.Samples = Tavo::DocumentTesting::Constant(200, 1.0);
            channels.push_back(channel);
        }
        auto definition = std::make_unique<Tavo::IniFile>();
        definition->SetText("[Info]\r\nX=1000\r\nY=2000\r\nZ=0\r\n");
        definition->SetFileName(Dir.File("event.qci"));
        auto* window = new TfmMBI(nullptr, 1, std::move(definition),
                                  Tavo::AdoptSignal(new Tavo::DocumentTesting::TestSignal(Dir.File("event.tst"), channels)));
        window->Document.SetMarkerDefinitions(&Markers.Get());
        Tavo::NetFileInfo& network = window->Document.GetNetwork();
        // The network is cleared first so that only the six stations added below exist, in channel
        // order.
        network.Clear();
        std::int32_t ident = 1;
        for (const Station& station : Stations)
            network.AddChannel(station.Name, ident++, station.Component, station.X, station.Y, station.Z, 1, true, 100);
        QMdiSubWindow* frame = AddMdiChild(window, Main->MdiArea());
        Main->MdiArea()->setActiveSubWindow(frame);
        Window = window;
    }
    // Deferred deletes are flushed first, so a window a test has already closed is gone and the
    // QPointer reads null. A window still open is marked unmodified so its close asks no save
    // question. The second flush destroys it before the base teardown runs.
    void TearDown() override {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (Window) {
            Window->SetModified(false);
            Window->parentWidget()->close();
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Tavo::ReverseOrientation = FSavedOrientation;
        ServiceTest::TearDown();
    }
    // Closes the window as the user does; the answer to the save question is the reporter's.
    void CloseWindow() {
        Window->parentWidget()->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    Tavo::DocumentTesting::ScratchMarkers Markers;
    QPointer<TfmMBI> Window;
    bool FSavedOrientation = false;
};

// With six channels the range is 0 to 5. The navigation steps give last 5, first 0, GoTo 2, next
// 3, then two previous calls give 1, and 6 (one past the end) is refused.
TEST_F(WindowServiceTest, WindowSlotsWorkOnTheActiveWindowUntilItCloses) {
    ASSERT_EQ(Tavo::ActiveSeismogramWindow(), Window.data());
    std::vector<std::string> results;
    ASSERT_TRUE(RunProbe([&](const SeismogramData& T) {
        for (int slot : WindowSlots) EXPECT_NE(SlotAt(T, slot), nullptr) << "slot " << slot;
        results.push_back(std::to_string(T.GetFirstChannel()) + ".." + std::to_string(T.GetLastChannel()));
        T.SelectLastChannel();
        results.push_back(std::to_string(T.GetCurrentChannel()));
        T.SelectFirstChannel();
        results.push_back(std::to_string(T.GetCurrentChannel()));
        T.GoToChannel(2);
        results.push_back(std::to_string(T.GetCurrentChannel()));
        T.SelectNextChannel();
        results.push_back(std::to_string(T.GetCurrentChannel()));
        T.SelectPreviousChannel();
        T.SelectPreviousChannel();
        results.push_back(std::to_string(T.GetCurrentChannel()));
        results.push_back(Thrown([&] { T.GoToChannel(6); }));

        // The working traces are the document's own arrays.
        const std::int32_t length = T.GetSignalLength();
        results.push_back(std::to_string(length));
        double* time = T.GetChannelBuffer(TAVO_TRACE_TIME);
        double* trace = T.GetChannelBuffer(TAVO_TRACE_PROCESSED);
        // An unknown buffer id such as 99 returns the same pointer as the processed trace.
        EXPECT_EQ(trace, T.GetChannelBuffer(99));
        EXPECT_EQ(time, Window->Document.GetTrace(Tavo::tkTimeAxis));
        // A step of 0.01 seconds between time samples matches the network's rate of 100.
        EXPECT_DOUBLE_EQ(time[1] - time[0], 0.01);
        // Writing through the returned pointer changes the document's processed trace, so plug-ins
        // work on the document's arrays directly, not on copies.
        trace[5] = 42;
        EXPECT_EQ(Window->Document.TraceOf(Tavo::tkProcessed)[5], 42);

        // The selection: none, then one of the shown channel, copied back on request.
        results.push_back(std::to_string(T.IsSelectionAvailable()) + " " + std::to_string(T.CopySelection(16)));
        ASSERT_TRUE(Window->Document.SetSelection(0.1, 0.5));
        // A selection from 0.1 to 0.5 at 0.01 per sample counts both ends: 0.4 / 0.01 + 1 = 41
        // samples.
        results.push_back(std::to_string(T.IsSelectionAvailable()) + " " + std::to_string(T.GetSelectionLength()));
        T.GetChannelBuffer(TAVO_TRACE_SELECTION_PROCESSED)[0] = -7;
        // CopySelection returns 1 here, and the -7 written at the start of the selection buffer
        // lands at the selection's start index in the processed trace.
        results.push_back(std::to_string(T.CopySelection(TAVO_TRACE_SELECTION_PROCESSED)));
        EXPECT_EQ(trace[Window->Document.GetSelectionStartIndex()], -7);

        // Channel names: the shown one, a buffer too short, a channel out of range, no buffer.
        char name[6];
        // The shown channel is 1 after the navigation above, so its name is "EAST". Six bytes hold
        // its four characters and the terminator, while a size of 4 is refused.
        T.GetChannelName(name, sizeof name, TAVO_SHOWN_CHANNEL);
        results.push_back(name);
        results.push_back(Thrown([&] { T.GetChannelName(name, 4, TAVO_SHOWN_CHANNEL); }));
        results.push_back(Thrown([&] { T.GetChannelName(name, sizeof name, 6); }));
        results.push_back(Thrown([&] { T.GetChannelName(name, sizeof name, -1); }));
        results.push_back(Thrown([&] { T.GetChannelName(nullptr, 8, 0); }));

        // The plug-in closes the window; the slots it still holds refuse.
        Window->parentWidget()->close();
        // The refusal happens right after close, without waiting for deferred deletes, so the
        // slots stop working as soon as the window is closed.
        results.push_back(Thrown([&] { T.GetCurrentChannel(); }));
    }));
    EXPECT_EQ(results, (std::vector<std::string>{
                           "0..5", "5", "0", "2", "3", "1", "OrvEOutOfRange: Channel number if out of range.", "200", "0 0",
                           "1 41", "1", "EAST", "OrvEOutOfRange: Output buffer is too small.",
                           "OrvEOutOfRange: Channel number if out of range.",
                           "OrvEOutOfRange: Channel number if out of range.",
                           "OrvENullPointer: Function GetChannelName(): Null pointer for OName parameter.",
                           "OrvEWrongOperation: Seismogram window handle is not available."}));
}

// For each channel, the XYZ slot must agree with the single-axis slots. Each row also records the
// component code, the rate, the distance and the azimuth. The expected codes fix how each
// component text is mapped.
TEST_F(WindowServiceTest, StationsComponentsDistancesAndAzimuths) {
    std::vector<std::string> rows;
    std::vector<std::string> errors;
    ASSERT_TRUE(RunProbe([&](const SeismogramData& T) {
        for (std::int32_t channel = 0; channel < 6; ++channel) {
            std::int32_t x = 0, y = 0, z = 0;
            T.GetStationXYZ(&x, &y, &z, channel);
            EXPECT_EQ(x, T.GetStationX(channel));
            EXPECT_EQ(y, T.GetStationY(channel));
            EXPECT_EQ(z, T.GetStationZ(channel));
            std::string azimuth;
            try {
                // The azimuth is measured clockwise from +Y: EAST (+X) gives 90 and NEAR (3 east,
                // 4 north) gives atan(3/4) = 36.869898 degrees. At the event itself the distance
                // is 0, so the azimuth throws, and its bare message is recorded.
                azimuth = std::to_string(T.GetChannelAzimuth(channel));
            } catch (const Orvanda::OrvException& e) {
                azimuth = e.Message();
            }
            // Distance includes height. NEAR is sqrt(3*3 + 4*4 + 12*12) = 13 from the event.
            rows.push_back(std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) + " code " +
                           std::to_string(T.GetChannelComponentCode(channel)) + " rate " +
                           std::to_string(T.GetChannelSamplingRate(channel)) + " distance " +
                           std::to_string(T.GetChannelDistance(channel)) + " azimuth " + azimuth);
        }
        errors.push_back(Thrown([&] { T.GetStationXYZ(nullptr, nullptr, nullptr, 0); }));
        // A channel number one below the shown-channel value is out of range for the station
        // slots.
        errors.push_back(Thrown([&] { T.GetStationX(TAVO_SHOWN_CHANNEL - 1); }));
    }));
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "1000 2500 -2 code 4 rate 100 distance 500 azimuth 0.000000",
                        "1500 2000 0 code 4 rate 100 distance 500 azimuth 90.000000",
                        "1000 1500 0 code 1 rate 100 distance 500 azimuth 180.000000",
                        "500 2000 0 code 3 rate 100 distance 500 azimuth 270.000000",
                        "1000 2000 0 code 1 rate 100 distance 0 azimuth Azimuth cannot be calculated.",
                        "1003 2004 12 code 0 rate 100 distance 13 azimuth 36.869898",
                    }));
    EXPECT_EQ(errors, (std::vector<std::string>{"OrvENullPointer: Input pointer is NULL.",
                                                "OrvEOutOfRange: Channel number if out of range."}));
}

// The marker a plug-in sets marks the window changed, so closing it asks to write the definition.
TEST_F(WindowServiceTest, AMarkerSetByAPluginIsOfferedForSavingOnClose) {
    std::vector<std::string> errors;
    // The handler is installed directly and the menu item is clicked, so the marker is set through
    // the same path the user takes.
    ASSERT_TRUE(InstallHandler(UserPath("qpl_p.so"), [&](const SeismogramData& T) {
        T.SetMarker("Pg", 0.75, 3);
        errors.push_back(Thrown([&] { T.SetMarker(nullptr, 0.5, 3); }));
        // A NaN time is refused as out of range, just as a channel one past the last one is.
        errors.push_back(Thrown([&] { T.SetMarker("Sg", std::nan(""), 3); }));
        errors.push_back(Thrown([&] { T.SetMarker("Sg", 0.5, 6); }));
    }));
    Click(Item(Main->SeismogramsMenu, "Probe..."));
    EXPECT_EQ(errors, (std::vector<std::string>{"OrvENullPointer: Input pointer is NULL.",
                                                "OrvEOutOfRange: 'ATime' parameter is out of range.",
                                                "OrvEOutOfRange: Channel number if out of range."}));
    // Only channel 3 receives a marker section, and the window is marked modified without any
    // warning shown.
    EXPECT_EQ(Window->Document.ReadMarker(3, "Pg", -1), 0.75);
    EXPECT_FALSE(Window->Document.HasMarkerSection(0));
    EXPECT_TRUE(Window->Modified);
    EXPECT_TRUE(Reporter.Texts(Kind::Warning).empty());

    // The reporter answers Yes to the save question asked on close, so the definition is written
    // to event.qci.
    Reporter.SetChoice(Tavo::Choice::Yes);
    CloseWindow();
    EXPECT_TRUE(Window.isNull());
    EXPECT_EQ(Reporter.Texts(Kind::Question), std::vector<std::string>{"Update waveform file event.qci?"});
    Tavo::IniFile written(Dir.File("event.qci"));
    // The marker is written under the two-digit channel section "03" as the text "0.75".
    EXPECT_EQ(written.ReadString("03", "Pg", ""), "0.75");
}

} // namespace
