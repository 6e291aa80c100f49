#pragma once
// Seismogram windows for the tests of navigation and picking: a window over an in-memory
// recording (or over the example event read by its reader), its network taken from the stations,
// the scratch marker definitions of the document's tests (Po/Pe with the shortcut P, Sb/Se),
// shown offscreen at a laptop size; and a main-window link whose marker-type label a test sets.
#include "main/core/messages/HeadlessReporter.h"
#include "main/core/ui/MainWindowLink.h"
#include "main/seismogram/document/tests/DocumentTesting.h"
#include "main/seismogram/window/TfmMBI.h"

#include <QPoint>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace Tavo {
class ReaderModule;
}

namespace Tavo::PickingTesting {

// The main window as the seismogram window sees it: only its marker-type label, and counts of the
// calls a window makes upward.
class LabelLink : public MainWindowLink {
public:
    QString ToolBarLabel(const QString& AName) override { return AName == QLatin1String("MarkerType") ? MarkerType : QString(); }
    void UpdateMarkerMenus() override { ++MarkerMenuUpdates; }
    QString MarkerType;
    int MarkerMenuUpdates = 0;
};

// Stations ST1 (channels 0-2: Z, N, E) and ST2 (3-5), 60 s at 100 Hz of small noise, and SHORT
// (channel 6), 3 s.
std::vector<DocumentTesting::TestChannel> StandardChannels();

class PickingWindow {
public:
    // AQciText starts the definition; Checked (default true) as given per channel when not empty.
    explicit PickingWindow(const std::vector<DocumentTesting::TestChannel>& AChannels = StandardChannels(),
                           const std::string& AQciText = {}, const std::vector<bool>& AChecked = {});
    // The window over the example event's waveform with a definition of the given text (the
    // example's definition without its picks when empty) and the example's marker definitions.
    static std::unique_ptr<PickingWindow> OverExample(const std::string& AExampleFolder);
    ~PickingWindow();

    TfmMBI& operator*() { return *FWindow; }
    TfmMBI* operator->() { return FWindow.get(); }
    MarkerBaseClass& Markers() { return FMarkers.Get(); }
    LabelLink& Link() { return FLink; }
    HeadlessReporter& Reporter() { return FReporter; }
    const std::string& Folder() const { return FFolder; }

    // The current channel loaded and both panes drawn for the window [AStart, AStart + ALength].
    void ShowWindow(double AStart, double ALength);
    // Moves the pointer over a pane to the time; answers the time the pane took (a pixel's).
    double PointAt(int APane, double ATime);
    // The pane pixel of a time.
    QPoint PixelOf(int APane, double ATime);
    // A key pressed on the upper pane (the key goes where the focus is: the pane).
    void Key(int AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier);
    // A wheel turn over a pane at a time (AAngle: eighths of a degree, 120 one notch; vertical).
    void Wheel(int APane, double ATime, int AAngle, Qt::KeyboardModifiers AModifiers = Qt::NoModifier);
    // A left click on a pane at a time.
    void Click(int APane, double ATime);
    // A left drag on a pane from one time to another.
    void Drag(int APane, double AFrom, double ATo);
    // The channel's markers as "name=time" in the definition's order.
    std::vector<std::string> MarkersOf(unsigned AChannel) const;

private:
    PickingWindow(std::unique_ptr<ReaderModule> AReader, const std::string& AFolder, const std::string& AWaveform,
                  const std::string& AQciText, const std::string& AMarkersFile);
    void Open(SignalHandle AContainer, const std::string& AQciText, const std::string& AQciFile,
              const std::vector<bool>& AChecked);

    Testing::ScratchDir FDir;
    std::string FFolder;
    DocumentTesting::ScratchMarkers FMarkers;
    LabelLink FLink;
    MainWindowLink* FPreviousLink = nullptr;
    HeadlessReporter FReporter;
    Tavo::Reporter* FPreviousReporter = nullptr;
    std::unique_ptr<ReaderModule> FReader; // outlives the window's container
    std::unique_ptr<TfmMBI> FWindow;
};

} // namespace Tavo::PickingTesting
