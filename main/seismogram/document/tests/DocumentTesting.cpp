/*
 * Builds the fixtures the document tests share. TestSignal fills a signalprocessing container from
 * TestChannel specifications: station table, sample table, recounters and integrated traces.
 * ScratchMarkers adds two pick pairs to a settings store kept in its own scratch folder.
 * MakeDocument wraps a TestSignal and a definition text into a SignalFile that points at those
 * marker definitions. The free helpers build sample vectors and a ring of stations together with
 * its definition text.
 */
#include "main/seismogram/document/tests/DocumentTesting.h"

#include "main/core/globals/GeneralData.h"
#include "main/core/preferences/Preferences.h"
#include "plugins/readers/common/ReaderModule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Tavo::DocumentTesting {

TestSignal::TestSignal(const std::string& AFileName, const std::vector<TestChannel>& AChannels, bool AStationInfo)
    : signalprocessing(AFileName, nullptr) {
    ChannelCount = static_cast<std::uint32_t>(AChannels.size());
    MinChannel = 0;
    // With no channels MaxChannel is 0, the same as with one channel.
    MaxChannel = ChannelCount ? ChannelCount - 1 : 0;
    StationInfoExists = AStationInfo;
    RecounterExists = true;
    FileType = "TEST";
    // Starting at 1, together with the column count clamped to at least 1 below, gives the table
    // at least one row and column even with no channels or only empty ones.
    std::size_t longest = 1;
    for (const TestChannel& channel : AChannels) longest = std::max(longest, channel.Samples.size());
    Table.Create(NewSampleFileName(), static_cast<int>(std::max<std::size_t>(AChannels.size(), 1)),
                 static_cast<int>(longest), 0.0);
    for (std::size_t c = 0; c < AChannels.size(); ++c) {
        const TestChannel& channel = AChannels[c];
        StationInfo[c].Name = channel.Name;
        StationInfo[c].Component = channel.Component;
        StationInfo[c].X = channel.X;
        StationInfo[c].Y = channel.Y;
        StationInfo[c].Z = channel.Z;
        StationInfo[c].Active = channel.Active;
        StationInfo[c].Markers = channel.Markers;
        // Each channel keeps its own length, not the table's longest.
        StationInfo[c].ChannelLength = static_cast<std::uint32_t>(channel.Samples.size());
        StationInfo[c].SamplingRate = channel.Rate;
        ChannelExists[c] = channel.Exists;
        // Recounters are pushed in channel order, so index c is what GetRecounter(c) returns.
        Recounters.push_back(channel.Recounter);
        // An empty channel's column is never written.
        if (!channel.Samples.empty())
            Table.WriteSegment(static_cast<int>(c), 0, static_cast<int>(channel.Samples.size()), channel.Samples.data());
        // One channel with an integrated trace is enough to set HasIntegratedTraces for the
        // container; each such trace is copied into an array of its own length.
        if (!channel.Integrated.empty()) {
            HasIntegratedTraces = true;
            IntegratedTraces[c].reset(new double[channel.Integrated.size()]);
            std::copy(channel.Integrated.begin(), channel.Integrated.end(), IntegratedTraces[c].get());
        }
    }
    // A fixed start time, so exported headers can be compared with fixed values; ExportTest reads
    // Year and Millisecond back. DateTime is the sum of Date and Time.
    Year = 2021;
    Month = 5;
    Day = 17;
    Hour = 13;
    Minute = 45;
    Second = 12;
    Millisecond = 250;
    Date = 44333;
    Time = 0.5731;
    DateTime = Date + Time;
}

double TestSignal::GetRecounter(unsigned AChannel) {
    // The channel is checked before the lookup; at() still throws std::out_of_range for an index
    // past Recounters.
    CheckRecounterChannel(AChannel, "TestSignal");
    return Recounters.at(AChannel);
}

// Records the requested range for tests to inspect and always reports success.
bool TestSignal::SetVoltageRange(double AVolts) {
    VoltageRange = AVolts;
    return true;
}

MarkerDescription PickDefinition(const std::string& AName, std::uint8_t AType, const std::string& ARelated,
                                 std::int32_t AId) {
    MarkerDescription d;
    d.Name = AName;
    d.MarkerType = AType;
    d.RelatedName = ARelated;
    d.ID = AId;
    d.Active = true;
    d.WaveType = wtPrimary;
    d.Default = true;
    // Only block-begin definitions start with SMTInversion, e.g. "Pe" (mtBlockEnd) gets false.
    d.SMTInversion = AType == mtBlockBegin;
    return d;
}

ScratchMarkers::ScratchMarkers() {
    // The store lives in this object's scratch folder, so the user's store is never touched.
    // FStore is declared before FMarkers, so the markers, which get the store by reference, are
    // destroyed first.
    FStore = std::make_unique<SettingsStore>(FDir.File("markers.ini"));
    FMarkers = std::make_unique<MarkerBaseClass>(*FStore);
    MarkerDescription p = PickDefinition("Po", mtBlockBegin, "Pe", 11);
    p.Shortcut = 'P';
    FMarkers->Add(p);
    FMarkers->Add(PickDefinition("Pe", mtBlockEnd, "Po", 12));
    MarkerDescription s = PickDefinition("Sb", mtBlockBegin, "Se", 21);
    s.WaveType = wtSecondary;
    // "Sb" is block-begin, but its SMTInversion is cleared, unlike "Po".
    s.SMTInversion = false;
    FMarkers->Add(s);
    MarkerDescription e = PickDefinition("Se", mtBlockEnd, "Sb", 22);
    e.WaveType = wtSecondary;
    FMarkers->Add(e);
}

void DocumentTest::TearDown() {
    // Preferences and feature switches are process-wide, so each case restores them for the next.
    DefaultPreferences().Reset();
    GlobalGeneralData.FeatureTomography = false;
    GlobalGeneralData.FeatureSpectralAnalysis = false;
}

std::unique_ptr<SignalFile> DocumentTest::MakeDocument(const std::vector<TestChannel>& AChannels,
                                                       const std::string& AQciText, bool AStationInfo,
                                                       const std::string& AName) {
    auto definition = std::make_unique<IniFile>();
    definition->SetText(AQciText);
    definition->SetFileName(DefinitionPath(AName));
    definition->SetEncoding(IniEncoding::Windows1250);
    // The document is given the address of the fixture's marker definitions.
    return std::make_unique<SignalFile>(AdoptSignal(new TestSignal(WaveformPath(AName), AChannels, AStationInfo)),
                                        std::move(definition), &Markers.Get());
}

std::vector<double> Constant(std::size_t ACount, double AValue) { return std::vector<double>(ACount, AValue); }

std::vector<double> BoxPulse(double AHeight) {
    std::vector<double> samples(100, 0.0);
    // Indices 50 to 60 inclusive, 11 samples; at 100 Hz that spans 0.5 s to 0.6 s.
    for (int i = 50; i <= 60; ++i) samples[static_cast<std::size_t>(i)] = AHeight;
    return samples;
}

RingEvent MakeRingEvent(int AStations, int APicked, double ARadius, const std::string& AQciStart) {
    RingEvent event;
    event.Qci = AQciStart;
    for (int i = 0; i < AStations; ++i) {
        // Stations are evenly spaced, e.g. with 4 stations i=1 gives angle π/2, so X≈0 and
        // Y=ARadius.
        const double angle = 2 * 3.14159265358979323846 * i / AStations;
        event.Channels.push_back(TestChannel{.Name = "ST" + std::to_string(i),
                                             .Component = "Z",
                                             .X = ARadius * std::cos(angle),
                                             .Y = ARadius * std::sin(angle),
                                             .Rate = 100,
                                             .Samples = BoxPulse(i % 2 ? 1e-3 : -1e-3)});
        char section[16];
        // Zero-padded channel section, e.g. i=7 gives "[Chnl007]".
        std::snprintf(section, sizeof section, "[Chnl%03d]", i);
        event.Qci += std::string(section) + "\r\nChecked=1\r\nPolarity=1\r\n";
        // Every channel gets Checked and Polarity, but only the first APicked get a pick section
        // such as "[07]".
        if (i >= APicked) continue;
        std::snprintf(section, sizeof section, "[%02d]", i);
        event.Qci += std::string(section) + "\r\nPo=0.5\r\nPe=0.6\r\n";
    }
    return event;
}

} // namespace Tavo::DocumentTesting
