/*
 * Builds a throwaway event for the network tests. Each StationSpec becomes a test channel with 200
 * zero samples, and the definition document is made from AQciText. The network is created from
 * that signal, and then each station's Checked and Polarity are written by channel index, so the
 * document reads them back as given.
 */
#include "main/seismogram/network/tests/NetworkTesting.h"

namespace Tavo::NetworkTesting {

// FDefinitionPath is built from FDir, which works only when FDir is declared, and so constructed,
// before it.
TestEvent::TestEvent(const std::vector<StationSpec>& AStations, const std::string& AQciText)
    : FDefinitionPath(FDir.File("event.qci")) {
    std::vector<DocumentTesting::TestChannel> channels;
    for (const StationSpec& s : AStations)
        channels.push_back({.Name = s.Name, .Component = s.Component, .X = s.X, .Y = s.Y, .Samples = std::vector<double>(200, 0.0)});
    auto definition = std::make_unique<IniFile>();
    definition->SetText(AQciText);
    definition->SetFileName(FDefinitionPath);
    FDocument = std::make_unique<SignalFile>(
        AdoptSignal(new DocumentTesting::TestSignal(FDir.File("event.tst"), channels)), std::move(definition),
        &FMarkers.Get());
    FDocument->CreateNetworkFromSignal(false, false);
    // Index i is channel i because the channels were pushed in StationSpec order.
    for (std::size_t i = 0; i < AStations.size(); ++i) {
        FDocument->WriteChannelBool(static_cast<unsigned>(i), "Checked", AStations[i].Checked);
        FDocument->WriteChannelInt(static_cast<unsigned>(i), "Polarity", AStations[i].Polarity);
    }
}

} // namespace Tavo::NetworkTesting
