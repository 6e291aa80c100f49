/*
 * Builds the document around its container and definition and keeps the bookkeeping that goes with
 * them. The constructor makes sure a definition exists, then copies the reader's picks into it.
 * Every later change of the definition passes through Changed, which the hold pair can mute and
 * turn into one report. Container data is reached only through GetContainer, which throws when
 * there is no container. The sampling rate, taken from the container's station records or else
 * from the network, drives the interval, the time format and the rounded durations.
 */
#include "main/seismogram/document/SignalFile.h"

#include "main/core/OrvException.h"
#include "main/core/globals/GeneralData.h"
#include "main/core/markers/MarkerBaseClass.h"
#include "main/core/platform/Numbers.h"
#include "main/core/preferences/Preferences.h"

#include <climits>
#include <cmath>

namespace Tavo {

using Orvanda::OrvEConversionError;
using Orvanda::OrvEWrongOperation;

// For example, 0.126 s at 100 Hz gives 13.1 and index 13. A NaN product returns LLONG_MIN, and the
// 4e18 bound keeps the cast inside the range of long long.
long long SampleIndexOf(double ATime, double ARate) {
    const double x = ATime * ARate + 0.5;
    if (std::isnan(x)) return LLONG_MIN;
    // Far beyond any trace, yet safely convertible.
    constexpr double limit = 4.0e18;
    if (x >= limit) return static_cast<long long>(limit);
    if (x <= -limit) return -static_cast<long long>(limit);
    return static_cast<long long>(x); // truncated toward zero, as the original does
}

SignalFile::SignalFile(SignalHandle AContainer, std::unique_ptr<IniFile> ADefinition, const MarkerBaseClass* AMarkers)
    : FContainer(std::move(AContainer)), FDefinition(std::move(ADefinition)), FMarkers(AMarkers) {
    // A null definition is replaced by an empty one, so FDefinition is never null afterwards. The
    // import runs last because it needs both the container and the definition; no change callback
    // can be set yet.
    if (!FDefinition) FDefinition = std::make_unique<IniFile>();
    ImportReaderMarkers();
}

SignalFile::~SignalFile() {
    // By default the members would be destroyed in reverse declaration order, the definition
    // before the container; these explicit resets release the container first.
    FContainer.reset();
    FDefinition.reset();
}

// A null FMarkers falls back to GlobalMarkers at each call, so it follows whatever GlobalMarkers
// holds at that moment.
const MarkerBaseClass* SignalFile::MarkerDefinitions() const { return FMarkers ? FMarkers : GlobalMarkers; }

void SignalFile::Changed() {
    if (FOnChange && !FChangesHeld) FOnChange();
}

void SignalFile::HoldChanges() {
    // A second HoldChanges replaces the saved text, so holds do not nest.
    FHeldText = FDefinition->Text();
    FChangesHeld = true;
}

void SignalFile::ReleaseChanges() {
    if (!FChangesHeld) return;
    // The flag is cleared before Changed, which would otherwise stay silent. For example, a depth
    // written as 5 and put back to 3 leaves the text equal and reports nothing.
    FChangesHeld = false;
    const bool changed = FDefinition->Text() != FHeldText;
    FHeldText.clear();
    if (changed) Changed();
}

void SignalFile::ApplyProcessingSettings(const Preferences& APreferences) {
    RemoveMean = APreferences.Checked("RemoveMean");
    RemoveTrend = APreferences.Checked("RemoveTrend");
    MovingAverageFilter = APreferences.Checked("MovingAverageFilter");
    const int length = APreferences.Integer("MAvFilterLength");
    // A length of 0 or less becomes 0 instead of wrapping to a huge unsigned value.
    MovingAverageFilterLength = length > 0 ? static_cast<std::uint32_t>(length) : 0;
    HPFilter = APreferences.Checked("HPFilter");
    HPTwoPass = APreferences.Checked("HPTwoPass");
    HPCutoff = APreferences.Number("HPCutoff");
    HPOrder = APreferences.Integer("HPOrder");
    LPFilter = APreferences.Checked("LPFilter");
    LPTwoPass = APreferences.Checked("LPTwoPass");
    LPCutoff = APreferences.Number("LPCutoff");
    LPOrder = APreferences.Integer("LPOrder");
    DefaultAmplificationFactor = APreferences.Number("AmplificationFactor");
    IgnoreQSF12 = APreferences.Checked("IgnoreQSF12");
}

// ---- container forwarders ---------------------------------------------------------------------

signalprocessing* SignalFile::GetContainer() const {
    if (!FContainer) throw OrvEWrongOperation("Wrong pointer value");
    return FContainer.get();
}

double SignalFile::GetLongitude() const { return GetContainer()->GetLongitude(); }
double SignalFile::GetLatitude() const { return GetContainer()->GetLatitude(); }
double SignalFile::GetDepth() const { return GetContainer()->GetDepth(); }
unsigned SignalFile::GetChannelCount() const { return GetContainer()->GetChannelCount(); }
unsigned SignalFile::GetMinChannel() const { return GetContainer()->GetMinChannel(); }
unsigned SignalFile::GetMaxChannel() const { return GetContainer()->GetMaxChannel(); }
double SignalFile::GetMaxChannelValue(unsigned AChannel) const { return GetContainer()->GetMaxChannelValue(AChannel); }
double SignalFile::GetMinChannelValue(unsigned AChannel) const { return GetContainer()->GetMinChannelValue(AChannel); }

bool SignalFile::GetStationInfoExists() const {
    try {
        // Any exception from the container counts as having no station records.
        return GetContainer()->GetStationInfoExists();
    } catch (...) {
        return false;
    }
}

double SignalFile::GetSample(unsigned AChannel, unsigned AIndex) const {
    unsigned index = AIndex;
    return GetContainer()->GetSample(AChannel, index);
}

double* SignalFile::GetSampleBlockAddress(unsigned AChannel, unsigned AIndex) const {
    return GetContainer()->GetSampleBlockAddress(AChannel, AIndex);
}

StationInfo* SignalFile::GetStationInfo(unsigned AChannel) const { return GetContainer()->GetStationInfo(AChannel); }
bool SignalFile::GetChannelExists(unsigned AChannel) const { return GetContainer()->GetChannelExists(AChannel); }
bool SignalFile::GetChannelActive(unsigned AChannel) const { return GetContainer()->GetChannelActive(AChannel); }
double SignalFile::GetX() const { return GetContainer()->GetX(); }
double SignalFile::GetY() const { return GetContainer()->GetY(); }
double SignalFile::GetZ() const { return GetContainer()->GetZ(); }
bool SignalFile::GetLocationExists() const { return GetContainer()->GetLocationExists(); }
double SignalFile::GetRecounter(unsigned AChannel) const { return GetContainer()->GetRecounter(AChannel); }
unsigned SignalFile::GetChannelLength(unsigned AChannel) const { return GetContainer()->GetChannelLength(AChannel); }
std::string SignalFile::GetFileName() const { return GetContainer()->FileName; }
std::string SignalFile::GetFileType() const { return GetContainer()->FileType; }
TDateTime SignalFile::GetDate() const { return GetContainer()->Date; }
TDateTime SignalFile::GetTime() const { return GetContainer()->Time; }

// ---- network and sampling -----------------------------------------------------------------------

bool SignalFile::CreateNetworkFromSignal(bool AExistsOnly, bool AActiveOnly) {
    return FNetwork.CreateFromSignal(*GetContainer(), AExistsOnly, AActiveOnly);
}

double SignalFile::GetSamplingRate(unsigned AChannel) const {
    if (GetStationInfoExists()) return GetContainer()->GetSamplingRate(AChannel);
    // The network names channels by ident, which is index + 1.
    return FNetwork.GetChannelSampleRate(static_cast<std::int32_t>(AChannel + 1));
}

double SignalFile::GetSamplingInterval(unsigned AChannel) const {
    const double rate = GetSamplingRate(AChannel);
    // A rate of 0 gives an interval of 0 instead of dividing by zero.
    return rate == 0 ? 0.0 : 1.0 / rate;
}

std::string SignalFile::GetTimeFormat(unsigned AChannel) const {
    const double rate = GetSamplingRate(AChannel);
    // The digit count is ceil(log10(rate)): 100 Hz gives 2 and "0.00", 250 Hz gives 3 and "0.000",
    // 1 Hz gives 0 and "0.", and no rate gives "0.0".
    const int digits = rate > 0 ? static_cast<int>(std::ceil(std::log10(rate))) : 1;
    return "0." + std::string(digits > 0 ? static_cast<std::size_t>(digits) : 0, '0');
}

double SignalFile::RoundToTimeFormat(unsigned AChannel, double ASeconds) const {
    if (!std::isfinite(ASeconds)) return ASeconds;
    double value = ASeconds;
    // The value is formatted and read back with '.' as the separator on both sides; a text that
    // does not parse returns the input unchanged.
    return TryTextToFloat(FormatFloat(GetTimeFormat(AChannel), ASeconds, '.'), '.', value) ? value : ASeconds;
}

double SignalFile::GetMinWindow() const {
    const unsigned n = GetChannelLength(FCurrentChannel);
    // For example, 1000 samples at 200 Hz give 50 × 0.005 = 0.25 s, and a 20-sample channel gives
    // 0.1 s.
    return RoundToTimeFormat(FCurrentChannel, (n < 50 ? n : 50) * GetSamplingInterval(FCurrentChannel));
}

double SignalFile::GetDuration() const { return GetChannelDuration(FCurrentChannel); }

double SignalFile::GetChannelDuration(unsigned AChannel) const {
    return RoundToTimeFormat(AChannel, GetChannelLength(AChannel) * GetSamplingInterval(AChannel));
}

// ---- import of the reader's markers ---------------------------------------------------------------

void SignalFile::ImportReaderMarkers() {
    // Without station records there are no reader markers to take.
    if (!GetStationInfoExists()) return;
    const MarkerBaseClass* markers = MarkerDefinitions();
    if (!markers) return;
    const unsigned count = GetChannelCount();
    for (unsigned channel = 0; channel < count; ++channel) {
        const StationInfo* station = GetStationInfo(channel);
        for (const Marker& marker : station->Markers) {
            // A time a file cannot mean (negative, not finite) is no pick.
            if (!std::isfinite(marker.Time) || marker.Time < 0) continue;
            MarkerDescription definition;
            // The reader's code selects the definition; a code without a definition is skipped.
            if (!markers->GetById(marker.Code, &definition)) continue;
            // A time already in the definition wins over the reader's. A stored time that is no
            // number throws here, and so out of the constructor.
            if (ReadMarker(channel, definition.Name, -1) != -1) continue;
            try {
                WriteMarker(channel, definition.Name, marker.Time);
            } catch (const OrvEWrongOperation&) {
                // A definition whose name cannot be a key can never hold a pick: its markers stay out.
            }
        }
    }
}

} // namespace Tavo
