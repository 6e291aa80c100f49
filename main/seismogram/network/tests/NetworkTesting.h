#pragma once
// A small recording for the network tab's tests: one channel per station described, its network built
// from the container, and the channels' Checked and Polarity keys written into the definition.
#include "main/seismogram/document/tests/DocumentTesting.h"

#include <memory>
#include <string>
#include <vector>

namespace Tavo::NetworkTesting {

struct StationSpec {
    std::string Name;
    std::string Component;
    double X = 0, Y = 0;
    bool Checked = true;
    int Polarity = 1;
};

class TestEvent {
public:
    // AQciText starts the definition (before the channel keys are written).
    explicit TestEvent(const std::vector<StationSpec>& AStations, const std::string& AQciText = {});
    SignalFile& Document() { return *FDocument; }
    // Hands the document's container and definition over (to a window), leaving this empty.
    std::unique_ptr<SignalFile> Take() { return std::move(FDocument); }
    const std::string& DefinitionPath() const { return FDefinitionPath; }

private:
    Testing::ScratchDir FDir;
    DocumentTesting::ScratchMarkers FMarkers;
    std::string FDefinitionPath;
    std::unique_ptr<SignalFile> FDocument;
};

} // namespace Tavo::NetworkTesting
