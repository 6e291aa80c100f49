#pragma once
// Support for the seismogram window's tests of its panes, properties and closing: windows over an
// in-memory recording whose definition file the test writes, a main-window link that records what
// the window asks of the main window, and helpers to read the panes' series.
#include "main/seismogram/window/TfmMBI.h"

#include "main/core/messages/HeadlessReporter.h"
#include "main/core/ui/MainWindowLink.h"
#include "main/seismogram/document/tests/DocumentTesting.h"

#include <QMap>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

namespace Tavo::WindowTesting {

// The main window as the seismogram window sees it: labels kept, removed open files and the
// network files it offers recorded.
class RecordingLink : public MainWindowLink {
public:
    void SetToolBarLabel(const QString& AName, const QString& AText) override { Labels[AName] = AText; }
    QString ToolBarLabel(const QString& AName) override { return Labels.value(AName); }
    void RemoveOpenFile(const QString& APath) override { RemovedFiles << APath; }
    QStringList NetworkFiles() override { return Networks; }

    QMap<QString, QString> Labels;
    QStringList RemovedFiles;
    QStringList Networks;
};

class SeismogramWindowTest : public DocumentTesting::DocumentTest {
protected:
    SeismogramWindowTest();
    ~SeismogramWindowTest() override;
    void TearDown() override;

    // A window over a recording of the channels named AName (WaveformPath, DefinitionPath); the
    // definition is read from its file when AQciText is empty and the file exists, else it holds
    // AQciText.
    std::unique_ptr<TfmMBI> MakeWindow(const std::vector<DocumentTesting::TestChannel>& AChannels,
                                       const std::string& AQciText = {}, bool AStationInfo = true,
                                       const std::string& AName = "event");
    // The container of a window's document as the test made it.
    static DocumentTesting::TestSignal& Container(TfmMBI& AWindow);

    RecordingLink Link;
    ScopedHeadlessReporter Reporter;

private:
    MainWindowLink* FPreviousLink;
};

// The series of a pane by name; null when the pane has none.
Orvanda::TOrvGraphSeries* SeriesOf(const TfmMBI& AWindow, int APane, const std::string& AName);
// The labels and x values of a series (empty when there is none).
std::vector<std::string> LabelsOf(const TfmMBI& AWindow, int APane, const std::string& AName);
std::vector<double> XsOf(const TfmMBI& AWindow, int APane, const std::string& AName);

// n samples of a sine of the given period in samples and amplitude.
std::vector<double> Sine(std::size_t ACount, double APeriod, double AAmplitude);

} // namespace Tavo::WindowTesting
