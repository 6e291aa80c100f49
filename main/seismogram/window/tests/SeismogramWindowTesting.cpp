/*
 * Builds seismogram windows over in-memory recordings for tests and reads back what their panes
 * draw. The fixture installs its recording link as the main-window link while it lives and
 * restores the previous link on destruction. TearDown clears the properties runner before the
 * document fixture tears down. MakeWindow picks the definition source, attaches the test signal
 * and the marker definitions, and sizes the window. The free helpers find a pane's series by name
 * and copy out its labels or x values.
 */
#include "main/seismogram/window/tests/SeismogramWindowTesting.h"

#include "main/seismogram/properties/TfmSeismogramProperties.h"

#include <cmath>
#include <filesystem>

namespace Tavo::WindowTesting {

// The link returned by the install is kept so that the destructor can put it back.
SeismogramWindowTest::SeismogramWindowTest() : FPreviousLink(InstallMainWindowLink(&Link)) {}

SeismogramWindowTest::~SeismogramWindowTest() { InstallMainWindowLink(FPreviousLink); }

void SeismogramWindowTest::TearDown() {
    InstallSeismogramPropertiesRunner(nullptr);
    DocumentTest::TearDown();
}

std::unique_ptr<TfmMBI> SeismogramWindowTest::MakeWindow(const std::vector<DocumentTesting::TestChannel>& AChannels,
                                                         const std::string& AQciText, bool AStationInfo,
                                                         const std::string& AName) {
    std::unique_ptr<IniFile> definition;
    // A stored file is read only when no text is given: MakeWindow(channels) reads an existing
    // definition file, while MakeWindow(channels, text) ignores it.
    if (AQciText.empty() && std::filesystem::exists(DefinitionPath(AName))) {
        definition = std::make_unique<IniFile>(DefinitionPath(AName), IniEncoding::Windows1250);
    } else {
        definition = std::make_unique<IniFile>();
        definition->SetText(AQciText);
        // The path is set even for given text, so both branches tie the definition to the same
        // file.
        definition->SetFileName(DefinitionPath(AName));
        definition->SetEncoding(IniEncoding::Windows1250);
    }
    auto window = std::make_unique<TfmMBI>(
        nullptr, 1, std::move(definition),
        AdoptSignal(new DocumentTesting::TestSignal(WaveformPath(AName), AChannels, AStationInfo)));
    window->Document.SetMarkerDefinitions(&Markers.Get());
    window->resize(1000, 700);
    return window;
}

DocumentTesting::TestSignal& SeismogramWindowTest::Container(TfmMBI& AWindow) {
    // The cast is valid only for windows whose container is a TestSignal, as MakeWindow makes
    // them.
    return static_cast<DocumentTesting::TestSignal&>(*AWindow.Document.GetContainer());
}

Orvanda::TOrvGraphSeries* SeriesOf(const TfmMBI& AWindow, int APane, const std::string& AName) {
    // APane must index an existing pane.
    return AWindow.Panes[APane]->FindSeries(AName);
}

std::vector<std::string> LabelsOf(const TfmMBI& AWindow, int APane, const std::string& AName) {
    std::vector<std::string> labels;
    if (auto* series = SeriesOf(AWindow, APane, AName))
        for (const auto& point : series->Points) labels.push_back(point.Label);
    return labels;
}

std::vector<double> XsOf(const TfmMBI& AWindow, int APane, const std::string& AName) {
    std::vector<double> xs;
    if (auto* series = SeriesOf(AWindow, APane, AName))
        for (const auto& point : series->Points) xs.push_back(point.X);
    return xs;
}

std::vector<double> Sine(std::size_t ACount, double APeriod, double AAmplitude) {
    std::vector<double> samples(ACount);
    // For ACount 4, APeriod 4 and AAmplitude 2, this gives 0, 2, about 0, and -2.
    for (std::size_t i = 0; i < ACount; ++i) samples[i] = AAmplitude * std::sin(2 * M_PI * double(i) / APeriod);
    return samples;
}

} // namespace Tavo::WindowTesting
