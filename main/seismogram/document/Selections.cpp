// The document's selection, its hand-over to the spectral module, and the onset picker.
#include "main/seismogram/document/SignalFile.h"
#include "main/seismogram/document/PathParts.h"

#include "main/core/globals/GeneralData.h"
#include "main/core/messages/Reporter.h"
#include "main/core/platform/Numbers.h"
#include "main/core/preferences/Preferences.h"
#include "main/spectral/SelectionSink.h"

#include <algorithm>
#include <cmath>

namespace Tavo {

namespace {

// Pads to at least two digits: 5 gives "05", while 12 and 123 stay as they are.
std::string TwoDigits(std::int64_t AValue) {
    const std::string digits = IntToStr(AValue);
    return digits.size() < 2 ? "0" + digits : digits;
}

} // namespace

// The bounds are swapped when given backwards, then clipped to the current channel's buffer. A
// non-finite bound, an empty buffer or a range wholly outside the buffer leaves the old selection
// untouched and answers false.
bool SignalFile::SetSelection(double AStart, double AEnd, const MarkerDescription* AStartMarker,
                              const MarkerDescription* AEndMarker) {
    if (!std::isfinite(AStart) || !std::isfinite(AEnd)) return false;
    if (AStart > AEnd) std::swap(AStart, AEnd);
    const long long n = GetBufferLength();
    if (n == 0) return false;
    const double rate = GetSamplingRate(FCurrentChannel);
    long long i0 = SampleIndexOf(AStart, rate);
    long long i1 = SampleIndexOf(AEnd, rate);
    if (i1 < 0 || i0 >= n) return false;
    // A start before the first sample moves to time 0. An end past the last sample moves to that
    // sample's time, (n - 1) / rate; with 1000 samples at 100 Hz that is 9.99 s.
    if (i0 < 0) {
        i0 = 0;
        AStart = 0;
    }
    if (i1 >= n) {
        i1 = n - 1;
        if (rate > 0) AEnd = (n - 1) / rate;
    }
    const unsigned length = static_cast<unsigned>(i1 - i0 + 1);
    FSelectionStart = AStart;
    FSelectionEnd = AEnd;
    FSelectionLength = length;
    FSelectionStartIndex = static_cast<int>(i0);
    FSelectionEndIndex = static_cast<int>(i1);
    // The three copies cover indices i0 to i1 inclusive, so each size equals FSelectionLength;
    // GetSelectionLength depends on that equality.
    FSelectionTrace.assign(FTrace.begin() + i0, FTrace.begin() + i1 + 1);
    FSelectionIntegratedTrace.assign(FIntegratedTrace.begin() + i0, FIntegratedTrace.begin() + i1 + 1);
    FSelectionTimeAxis.assign(FTimeAxis.begin() + i0, FTimeAxis.begin() + i1 + 1);
    // Markers are kept only when both are given. If either is missing, both become blank
    // descriptions named sel_start and sel_end.
    if (AStartMarker && AEndMarker) {
        FSelectionStartMarker = *AStartMarker;
        FSelectionEndMarker = *AEndMarker;
    } else {
        FSelectionStartMarker = MarkerDescription();
        FSelectionEndMarker = MarkerDescription();
        FSelectionStartMarker.Name = "sel_start";
        FSelectionEndMarker.Name = "sel_end";
    }
    if (GlobalGeneralData.FeatureSpectralAnalysis) SendSelection();
    return true;
}

void SignalFile::SendSelection() {
    if (!GlobalGeneralData.FeatureSpectralAnalysis) return;
    // At least 33 samples are needed; a shorter or absent selection is refused with a warning and
    // nothing is sent.
    if (!HasSelection() || GetSelectionLength() <= 32) {
        CurrentReporter().Warning("Selection must be longer then 32 samples.");
        return;
    }
    auto selection = std::make_unique<Selection>();
    const std::int32_t ident = static_cast<std::int32_t>(FCurrentChannel + 1);
    selection->FileName = FileNameOf(GetFileName());
    selection->Channel = ident;
    selection->Length = GetSelectionLength();
    const double rate = GetSamplingRate(FCurrentChannel);
    selection->SampleRate = rate > 0 ? static_cast<std::uint32_t>(rate) : 0u;
    // The distance is measured from the [Info] location. A channel the network cannot place gets
    // 0, whatever GetDistance left in distance.
    double distance = 0;
    if (!FNetwork.GetDistance(ident, ReadFloat("Info", "X", 0), ReadFloat("Info", "Y", 0), ReadFloat("Info", "Z", 0),
                              distance, false))
        distance = 0;
    selection->Distance = distance;
    // The module sets the path velocity and the density from its own settings.
    selection->PathVelocity = 0;
    selection->Density = 0;
    selection->StartMarker = FSelectionStartMarker;
    selection->StartTime = FSelectionStart;
    selection->EndMarker = FSelectionEndMarker;
    selection->EndTime = FSelectionEnd;
    selection->Serial = TakeSelectionSerial();
    // The name carries the counter after this selection, the serial plus one.
    selection->Name = "Selection" + TwoDigits(ident) + ":" + TwoDigits(NextSelectionSerial());
    selection->SerialText = IntToStr(selection->Serial);
    selection->TimeAxis = FSelectionTimeAxis;
    selection->RawVelocity = FSelectionTrace;
    SendToSpectralModule(std::move(selection));
}

// Only the copies whose flag is set in AFlags are written, each back at the selection's original
// sample indices. A cleared selection answers false and changes nothing.
bool SignalFile::WriteBackSelection(int AFlags) {
    if (FSelectionLength == 0) return false;
    const struct {
        int Flag;
        const std::vector<double>* Copy;
        std::vector<double>* Target;
    } pairs[] = {{tkSelectionTimeAxis, &FSelectionTimeAxis, &FTimeAxis},
                 {tkSelectionProcessed, &FSelectionTrace, &FTrace},
                 {tkSelectionIntegrated, &FSelectionIntegratedTrace, &FIntegratedTrace}};
    for (const auto& pair : pairs) {
        if (!(AFlags & pair.Flag)) continue;
        // Within the selection, the copy and the working trace (another channel may be loaded now).
        for (std::size_t k = 0; k < pair.Copy->size(); ++k) {
            const std::size_t position = static_cast<std::size_t>(FSelectionStartIndex) + k;
            // Writing stops at the selection's end index or at the working trace's end, whichever
            // comes first, so a shorter trace is written only as far as it reaches.
            if (position > static_cast<std::size_t>(FSelectionEndIndex) || position >= pair.Target->size()) break;
            (*pair.Target)[position] = (*pair.Copy)[k];
        }
    }
    return true;
}

void SignalFile::ClearSelection() {
    FSelectionTrace.clear();
    FSelectionIntegratedTrace.clear();
    FSelectionTimeAxis.clear();
    FSelectionStart = FSelectionEnd = 0;
    FSelectionLength = 0;
    FSelectionStartIndex = FSelectionEndIndex = 0;
    FSelectionStartMarker = MarkerDescription();
    FSelectionEndMarker = MarkerDescription();
}

// All three copies must be non-empty for a selection to count.
bool SignalFile::HasSelection() const {
    return !FSelectionTrace.empty() && !FSelectionIntegratedTrace.empty() && !FSelectionTimeAxis.empty();
}

unsigned SignalFile::GetSelectionLength() const {
    // Copies of different sizes count as no selection and answer 0.
    if (FSelectionTrace.size() != FSelectionIntegratedTrace.size() || FSelectionTrace.size() != FSelectionTimeAxis.size())
        return 0;
    return FSelectionLength;
}

// ACount is the last index, not the number of values. ACount + 1 values, AValues[0] to
// AValues[ACount], are averaged, and the sum of squares is divided by ACount. One value (ACount 0)
// answers 0.
double SignalFile::Variance(const double* AValues, unsigned ACount) {
    if (ACount == 0) return 0;
    double sum = 0;
    for (unsigned i = 0; i <= ACount; ++i) sum += AValues[i];
    const double mean = sum / (ACount + 1.0);
    double squares = 0;
    for (unsigned i = 0; i <= ACount; ++i) squares += (AValues[i] - mean) * (AValues[i] - mean);
    return squares / ACount;
}

// Both indices are inclusive. A variance of exactly 0 answers 0 instead of minus infinity.
double SignalFile::LogVariance(const double* AValues, unsigned AFirst, unsigned ALast) {
    const double s = Variance(AValues + AFirst, ALast - AFirst);
    return s != 0 ? std::log10(s) : 0.0;
}

int SignalFile::AICPick(const double* AValues, unsigned ACount, double* AWork) {
    const unsigned n = ACount;
    if (n < 4) return -1;
    for (unsigned i = 1; i + 3 <= n; ++i)
        AWork[i] = (i + 1.0) * LogVariance(AValues, 0, i) + (n - i - 1.0) * LogVariance(AValues, i + 1, n - 1);
    AWork[0] = AWork[1];
    AWork[n - 2] = AWork[n - 1] = AWork[n - 3];
    double smallest = 1e300;
    int pick = 0;
    for (unsigned i = 0; i < n; ++i)
        if (AWork[i] < smallest) {
            smallest = AWork[i];
            pick = static_cast<int>(i);
        }
    return pick;
}

bool SignalFile::AutoPickAt(double ATime, unsigned ABefore, unsigned AAfter, unsigned AShift, double& AOnset,
                            double& APulseEnd) const {
    const double duration = GetDuration();
    // A negative, NaN or past-the-end time answers false.
    if (!(ATime >= 0) || ATime >= duration) return false;
    const double dt = GetSamplingInterval(FCurrentChannel);
    const double rate = GetSamplingRate(FCurrentChannel);
    const long long count = GetBufferLength();
    if (count < 4) return false;
    // The window spans ABefore samples before ATime and AAfter samples after it, clipped to the
    // recording. The picker then runs on the processed trace within that window.
    const double t0 = std::max(0.0, ATime - ABefore * dt);
    const double t1 = std::min(duration, ATime + AAfter * dt);
    const long long i0 = std::clamp(static_cast<long long>(t0 * rate), 0LL, count);
    const long long i1 = std::clamp(static_cast<long long>(t1 * rate), i0, count);
    std::vector<double> work(static_cast<std::size_t>(i1 - i0) + 1);
    const int found = AICPick(FTrace.data() + i0, static_cast<unsigned>(i1 - i0), work.data());
    if (found < 0) return false;
    // The picker's index is relative to the window, so i0 is added to turn it into an index into
    // the whole channel.
    const long long onset = i0 + found;
    // The first extremum of the integrated trace (the displacement pulse's end), within the channel.
    const std::vector<double>& I = FIntegratedTrace;
    // The search starts AShift samples after the onset. If the integrated trace there is not below
    // its onset value, k climbs while the trace rises; otherwise it descends while the trace
    // falls. k - 1 is then the first turning point, or the channel's last sample when none comes.
    long long k = std::clamp(onset + static_cast<long long>(AShift), 1LL, count - 1);
    if (I[static_cast<std::size_t>(k)] >= I[static_cast<std::size_t>(onset)]) {
        while (k < count && I[static_cast<std::size_t>(k)] > I[static_cast<std::size_t>(k - 1)]) ++k;
    } else {
        while (k < count && I[static_cast<std::size_t>(k)] < I[static_cast<std::size_t>(k - 1)]) ++k;
    }
    // Both times are in seconds from the channel's start; for example, onset index 250 at dt 0.01
    // gives 2.5 s.
    AOnset = onset * dt;
    APulseEnd = (k - 1) * dt;
    return true;
}

int SignalFile::PropagateMarker(unsigned AChannel, const std::string& AName, double ATime) {
    // Nothing is copied unless the preference is on and the container carries station records. The
    // return is the number of other channels written.
    if (!CurrentPreferences().Checked("MultipleChannelPicking") || !GetStationInfoExists()) return 0;
    // Leading and trailing characters up to space, control characters included, are dropped so
    // that padded station names still match.
    const auto trimmed = [](const std::string& AText) {
        std::size_t first = 0, last = AText.size();
        while (first < last && static_cast<unsigned char>(AText[first]) <= ' ') ++first;
        while (last > first && static_cast<unsigned char>(AText[last - 1]) <= ' ') --last;
        return AText.substr(first, last - first);
    };
    const std::string station = trimmed(FNetwork.GetChannelName(static_cast<std::int32_t>(AChannel + 1)));
    int written = 0;
    const unsigned count = GetChannelCount();
    for (unsigned channel = 0; channel < count; ++channel) {
        const std::int32_t ident = static_cast<std::int32_t>(channel + 1);
        // The source channel and channels the network lacks are skipped. The rest get the marker
        // when their trimmed station name matches.
        if (channel == AChannel || !FNetwork.ChannelExists(ident)) continue;
        if (trimmed(FNetwork.GetChannelName(ident)) != station) continue;
        WriteMarker(channel, AName, ATime);
        ++written;
    }
    return written;
}

} // namespace Tavo
