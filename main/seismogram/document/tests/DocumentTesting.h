#pragma once
// Support for the document's tests: an in-memory signal container, marker definitions in a
// scratch settings store, and documents made from them with a definition in a scratch folder.
#include "main/seismogram/document/SignalFile.h"

#include "main/core/OrvException.h"
#include "main/core/markers/MarkerBaseClass.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/testing/TestFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Tavo::DocumentTesting {

struct TestChannel {
    std::string Name = "STA";
    std::string Component = "Z";
    double X = 0, Y = 0, Z = 0;
    unsigned Rate = 100;
    std::vector<double> Samples{};
    bool Exists = true;
    bool Active = true;
    std::vector<Marker> Markers{};
    double Recounter = 1.0;
    std::vector<double> Integrated{}; // with HasIntegratedTraces: the in-memory integrated trace
};

// A container as a reader builds it, from channel specifications.
class TestSignal : public signalprocessing {
public:
    TestSignal(const std::string& AFileName, const std::vector<TestChannel>& AChannels, bool AStationInfo = true);
    double GetRecounter(unsigned AChannel) override;
    bool SetVoltageRange(double AVolts) override;

    std::vector<double> Recounters;
    double VoltageRange = -1;
};

// The definitions of the example's pair: "Po" (block_begin, primary, Active, SMTInversion, Default,
// shortcut P, ID 11) and "Pe" (block_end, ID 12), plus "Sb"/"Se" (a secondary pair, IDs 21, 22).
MarkerDescription PickDefinition(const std::string& AName, std::uint8_t AType, const std::string& ARelated,
                                 std::int32_t AId);

// Marker definitions in a settings store of their own (never the user's).
class ScratchMarkers {
public:
    ScratchMarkers();
    MarkerBaseClass& Get() { return *FMarkers; }

private:
    Testing::ScratchDir FDir;
    std::unique_ptr<SettingsStore> FStore;
    std::unique_ptr<MarkerBaseClass> FMarkers;
};

// A test case with a scratch folder, the example marker definitions, and preferences and feature
// switches reset after each case.
class DocumentTest : public ::testing::Test {
protected:
    void TearDown() override;
    // A document over a test container; the definition file is <scratch>/<name>.qci with AQciText.
    std::unique_ptr<SignalFile> MakeDocument(const std::vector<TestChannel>& AChannels,
                                             const std::string& AQciText = {}, bool AStationInfo = true,
                                             const std::string& AName = "event");
    // The waveform path MakeDocument gives its container.
    std::string WaveformPath(const std::string& AName = "event") const { return Dir.File(AName + ".tst"); }
    std::string DefinitionPath(const std::string& AName = "event") const { return Dir.File(AName + ".qci"); }

    Testing::ScratchDir Dir;
    ScratchMarkers Markers;
};

// n samples of a constant value.
std::vector<double> Constant(std::size_t ACount, double AValue);

// 100 samples at 100 Hz holding a box of the given height from 0.5 s to 0.6 s (the picks Po/Pe).
std::vector<double> BoxPulse(double AHeight);

// A ring of vertical stations around the origin, each with a box pulse (signs alternating), and
// the definition text: AQciStart, then Checked=1 and Polarity=1 for every channel and the picks
// Po=0.5, Pe=0.6 on the first APicked.
struct RingEvent {
    std::vector<TestChannel> Channels;
    std::string Qci;
};
RingEvent MakeRingEvent(int AStations, int APicked, double ARadius, const std::string& AQciStart);

} // namespace Tavo::DocumentTesting
