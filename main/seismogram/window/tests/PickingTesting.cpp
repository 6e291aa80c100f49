/*
 * Builds seismogram windows for picking tests and drives them with real mouse, wheel and key
 * events. A window comes either from generated noise channels or from an example folder read by a
 * reader plugin together with a markers file. Both paths go through Open, which installs the test
 * link and reporter, builds TfmMBI from in-memory INI text, applies checked flags and focuses
 * Graph1. The destructor tears these down in reverse order. Input helpers map a time to a pixel
 * with PixelOf and move the mouse there before clicking or wheeling, and MarkersOf reads picks
 * back as "name=value".
 */
#include "main/seismogram/window/tests/PickingTesting.h"

#include "main/core/globals/GeneralData.h"
#include "main/core/platform/IniFile.h"
#include "main/core/preferences/Preferences.h"
#include "plugins/readers/common/ReaderModule.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <random>

namespace Tavo::PickingTesting {

using DocumentTesting::TestChannel;

std::vector<TestChannel> StandardChannels() {
    // A fixed seed makes the noise, and so every pick made on it, identical on each run.
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 1e-6);
    const auto samples = [&](int ACount) {
        std::vector<double> values(static_cast<std::size_t>(ACount));
        for (double& v : values) v = noise(random);
        return values;
    };
    std::vector<TestChannel> channels;
    for (const char* station : {"ST1", "ST2"})
        for (const char* component : {"Z", "N", "E"})
            channels.push_back(TestChannel{.Name = station, .Component = component, .Rate = 100, .Samples = samples(6000)});
    // A seventh channel of only 300 samples, that is 3 s at 100 Hz.
    channels.push_back(TestChannel{.Name = "SHORT", .Component = "Z", .Rate = 100, .Samples = samples(300)});
    return channels;
}

PickingWindow::PickingWindow(const std::vector<TestChannel>& AChannels, const std::string& AQciText,
                             const std::vector<bool>& AChecked)
    : FFolder(FDir.Path().string()) {
    // The signal and definition file names live in FDir, while FFolder is its path.
    Open(AdoptSignal(new DocumentTesting::TestSignal(FDir.File("event.tst"), AChannels)), AQciText,
         FDir.File("event.qci"), AChecked);
}

PickingWindow::PickingWindow(std::unique_ptr<ReaderModule> AReader, const std::string& AFolder,
                             const std::string& AWaveform, const std::string& AQciText, const std::string& AMarkersFile)
    : FFolder(AFolder), FReader(std::move(AReader)) {
    LogList log;
    // The reader writes its sample store under FDir and returns the container that the window then
    // owns.
    std::unique_ptr<signalprocessing> container = FReader->Open(AWaveform, FDir.File("samples"), &log, "");
    // Marker definitions are required here; without them the constructor throws before any window
    // is built.
    if (!FMarkers.Get().LoadXML(AMarkersFile)) throw Orvanda::OrvEWrongOperation("The example has no markers file.");
    // The definition is named picked.qci in the example folder, separate from the example's own
    // example.qci. No checked flags are written.
    Open(AdoptSignal(container.release()), AQciText, AFolder + "/picked.qci", {});
}

std::unique_ptr<PickingWindow> PickingWindow::OverExample(const std::string& AExampleFolder) {
    IniFile definition(AExampleFolder + "/example.qci", IniEncoding::Windows1250);
    // The example's own picks go: the tests pick again.
    for (const std::string& section : definition.ReadSections())
        if (section.size() == 2 && std::isdigit(static_cast<unsigned char>(section[0]))) definition.EraseSection(section);
    // The reader plugin is loaded from the build's plugin folder given by TAVO_BIN_DIR.
    auto reader = std::make_unique<ReaderModule>(std::string(TAVO_BIN_DIR) + "/plugins/qsf2sig2.so");
    return std::unique_ptr<PickingWindow>(new PickingWindow(std::move(reader), AExampleFolder,
                                                            AExampleFolder + "/example.qsf", definition.Text(),
                                                            AExampleFolder + "/example-markers.xml"));
}

void PickingWindow::Open(SignalHandle AContainer, const std::string& AQciText, const std::string& AQciFile,
                         const std::vector<bool>& AChecked) {
    // Installed before the window exists so that everything it reports during construction reaches
    // the test reporter. The previous ones are kept for the destructor.
    FPreviousLink = InstallMainWindowLink(&FLink);
    FPreviousReporter = InstallReporter(&FReporter);
    auto definition = std::make_unique<IniFile>();
    definition->SetText(AQciText);
    definition->SetFileName(AQciFile);
    definition->SetEncoding(IniEncoding::Windows1250);
    FWindow = std::make_unique<TfmMBI>(nullptr, 3, std::move(definition), std::move(AContainer));
    FWindow->Document.SetMarkerDefinitions(&FMarkers.Get());
    // Checked flags are written after the network is created from the signal. AChecked[c] goes to
    // channel c.
    FWindow->Document.CreateNetworkFromSignal(false, false);
    for (std::size_t c = 0; c < AChecked.size(); ++c)
        FWindow->Document.WriteChannelBool(static_cast<unsigned>(c), "Checked", AChecked[c]);
    // Clears the modified flag so that setup writes do not count as user edits.
    FWindow->SetModified(false);
    FWindow->resize(1100, 700);
    FWindow->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(FWindow.get()));
    FWindow->activateWindow();
    // The window must be active and Graph1 focused, because Key sends its clicks to Graph1.
    EXPECT_TRUE(QTest::qWaitForWindowActive(FWindow.get()));
    FWindow->Graph1->setFocus();
}

PickingWindow::~PickingWindow() {
    // The window is destroyed first, while the test reporter and link are still installed, and
    // only then are the previous ones restored.
    FWindow.reset();
    InstallReporter(FPreviousReporter);
    InstallMainWindowLink(FPreviousLink);
    DefaultPreferences().Reset();
}

void PickingWindow::ShowWindow(double AStart, double ALength) {
    TfmMBI& w = *FWindow;
    // Loads the current channel's samples before the range is set, then rebuilds every pane so
    // that PixelOf maps times for the new range.
    w.Document.LoadChannel(static_cast<unsigned>(w.CurrentChannel));
    w.WindowStart = AStart;
    w.WindowLength = ALength;
    w.SetTimeWindow(AStart, AStart + ALength);
    for (Orvanda::TOrvGraph* pane : w.Panes) pane->RebuildPicture();
}

QPoint PickingWindow::PixelOf(int APane, double ATime) {
    Orvanda::TOrvGraph* pane = FWindow->Panes[APane];
    // Rebuilt first so the transfer uses the current range. x is the plot's left edge plus the
    // time's offset; y is the vertical middle of the plot.
    pane->RebuildPicture();
    return QPoint(static_cast<int>(pane->PlotLeft()) + pane->TransferX(ATime),
                  static_cast<int>(pane->PlotTop() + pane->PlotHeight() / 2));
}

double PickingWindow::PointAt(int APane, double ATime) {
    QTest::mouseMove(FWindow->Panes[APane], PixelOf(APane, ATime));
    // Returns the time the pane itself read from the mouse position, which can differ from ATime
    // by pixel rounding.
    return FWindow->Panes[APane]->MouseXValue;
}

void PickingWindow::Key(int AKey, Qt::KeyboardModifiers AModifiers) {
    QTest::keyClick(FWindow->Graph1, static_cast<Qt::Key>(AKey), AModifiers);
}

void PickingWindow::Wheel(int APane, double ATime, int AAngle, Qt::KeyboardModifiers AModifiers) {
    Orvanda::TOrvGraph* pane = FWindow->Panes[APane];
    const QPoint at = PixelOf(APane, ATime);
    // Moves the mouse there first so the pane's own pointer position matches the wheel event's
    // point.
    PointAt(APane, ATime);
    // Qt reports Alt+wheel as a horizontal turn.
    const QPoint angle = AModifiers.testFlag(Qt::AltModifier) ? QPoint(AAngle, 0) : QPoint(0, AAngle);
    QWheelEvent event(QPointF(at), QPointF(pane->mapToGlobal(at)), QPoint(), angle, Qt::NoButton, AModifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(pane, &event);
}

void PickingWindow::Click(int APane, double ATime) {
    const QPoint at = PixelOf(APane, ATime);
    PointAt(APane, ATime);
    QTest::mouseClick(FWindow->Panes[APane], Qt::LeftButton, Qt::NoModifier, at);
}

void PickingWindow::Drag(int APane, double AFrom, double ATo) {
    Orvanda::TOrvGraph* pane = FWindow->Panes[APane];
    const QPoint from = PixelOf(APane, AFrom), to = PixelOf(APane, ATo);
    QTest::mouseMove(pane, from);
    QTest::mousePress(pane, Qt::LeftButton, Qt::NoModifier, from);
    // The intermediate move at the midpoint gives the pane motion between press and release, as a
    // real drag would.
    QTest::mouseMove(pane, (from + to) / 2);
    QTest::mouseMove(pane, to);
    QTest::mouseRelease(pane, Qt::LeftButton, Qt::NoModifier, to);
}

std::vector<std::string> PickingWindow::MarkersOf(unsigned AChannel) const {
    std::vector<std::string> out;
    for (const std::string& name : FWindow->Document.ReadMarkerNames(AChannel))
        out.push_back(name + "=" + FWindow->Document.ReadString(SignalFile::MarkerSection(AChannel), name, ""));
    return out;
}

} // namespace Tavo::PickingTesting
