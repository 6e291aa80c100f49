// The working traces of the channel on display: gain, mean and trend removal, moving-average
// high-pass, Butterworth filters and the running integral.
#include "main/seismogram/document/SignalFile.h"

#include "main/core/OrvException.h"
#include "main/core/dsp/SignalProcessing.h"

#include <cmath>

namespace Tavo {

using Orvanda::OrvEOutOfRange;

namespace {

// A recursive Butterworth filter diverges at half the sampling rate and above: such a corner (or
// no rate, or a corner that is no number) is refused. True when the filter ran.
bool RunFilter(bool AHighPass, double ACorner, std::int32_t AOrder, bool ATwoPass, double AInterval, double* AData,
               unsigned ACount) {
    // The corner as a fraction of the sampling rate: 60 Hz at a 0.001 s interval gives 0.06, while
    // 500 Hz at that interval gives 0.5 and is refused.
    const double fraction = ACorner * AInterval;
    if (AInterval == 0 || !std::isfinite(fraction) || fraction >= 0.5) return false;
    // An empty trace counts as filtered without calling the library.
    if (ACount == 0) return true;
    // An exception from the library filter is reported as a refusal.
    try {
        if (AHighPass)
            Orvanda::ButterworthHighPass(AOrder, fraction, static_cast<int>(ACount), AData, AData, ATwoPass);
        else
            Orvanda::ButterworthLowPass(AOrder, fraction, static_cast<int>(ACount), AData, AData, ATwoPass);
    } catch (...) {
        return false;
    }
    return true;
}

} // namespace

// Product of the coefficient FNetwork holds for the one-based channel number, the
// ReversePolarization sign, the channel's Polarity and the amplification factor; without a
// Polarity entry the gain is 0.
double SignalFile::GetChannelGain(unsigned AChannel, double ADefault) const {
    const double coefficient = FNetwork.GetChannelCoeff(static_cast<std::int32_t>(AChannel + 1));
    const double amplification = ReadFloat("Additional", "AmplificationFactor", ADefault);
    const double reverse = ReadBool("Info", "ReversePolarization", false) ? -1.0 : 1.0;
    const int polarity = ReadChannelInt(AChannel, "Polarity", 0);
    return coefficient * reverse * polarity * amplification;
}

// Appends to AOut; first marks where this trace begins so the filters touch only the appended
// samples.
void SignalFile::ProcessTrace(unsigned AChannel, const double* ARaw, unsigned ACount, double AGain,
                              std::vector<double>& AOut) {
    const std::size_t first = AOut.size();
    const unsigned n = ACount;
    if (MovingAverageFilter || RemoveMean || RemoveTrend) {
        // Mean and trend are removed from a copy, so ARaw stays unchanged.
        std::vector<double> w(ARaw, ARaw + n);
        if (RemoveMean && n > 0) Orvanda::RemoveMean(w.data(), n);
        if (RemoveTrend && n > 0) Orvanda::RemoveTrend(w.data(), n);
        const std::size_t L = MovingAverageFilterLength;
        // The window shrinks to one sample towards both ends, so the trace must hold both ends;
        // a shorter trace (or no window) passes through with the gain.
        if (MovingAverageFilter && L >= 1 && n >= 2 * L) {
            // sums[i] holds the total of the gained samples 0 to i.
            std::vector<double> sums(n);
            sums[0] = w[0] * AGain;
            for (unsigned i = 1; i < n; ++i) sums[i] = w[i] * AGain + sums[i - 1];
            // Widths are L in the middle and 0..L-1 over the first and last L samples, rising at
            // the start and falling at the end: L=3, n=6 gives 0,1,2,2,1,0.
            std::vector<std::size_t> widths(n, L);
            for (std::size_t l = 0; l < L; ++l) {
                widths[l] = l;
                widths[n - 1 - l] = l;
            }
            AOut.push_back(w[0] * AGain);
            for (unsigned i = 1; i + 1 < n; ++i)
                AOut.push_back(w[i] * AGain - (sums[i] - sums[i - widths[i]]) / static_cast<double>(widths[i]));
            AOut.push_back(w[n - 1] * AGain);
        } else {
            for (unsigned i = 0; i < n; ++i) AOut.push_back(w[i] * AGain);
        }
    } else {
        for (unsigned i = 0; i < n; ++i) AOut.push_back(ARaw[i] * AGain);
    }

    // Cleared for every trace, so an earlier channel's error does not linger.
    HPError = LPError = false;
    if (!HPFilter && !LPFilter) return;
    const double dt = GetSamplingInterval(AChannel);
    // Taken after all push_back calls, which may move the buffer.
    double* data = AOut.data() + first;
    // Low-pass runs before high-pass on the same samples; a refusal sets only its own flag.
    if (LPFilter && !RunFilter(false, LPCutoff, LPOrder, LPTwoPass, dt, data, n)) LPError = true;
    if (HPFilter && !RunFilter(true, HPCutoff, HPOrder, HPTwoPass, dt, data, n)) HPError = true;
}

void SignalFile::IntegrateTrace(const std::vector<double>& AProcessed, std::vector<double>& AIntegrated,
                                const std::vector<double>& ATime, unsigned ACount) {
    if (AProcessed.size() < ACount || ATime.size() < ACount)
        throw OrvEOutOfRange("SignalFile::IntegrateTrace(): Input vectors are shorter than the sample count.");
    // Exactly ACount entries; only the inputs' first ACount entries are used.
    AIntegrated.assign(ACount, 0.0);
    if (ACount > 0) Orvanda::Integrate(ATime.data(), AProcessed.data(), AIntegrated.data(), ACount);
}

void SignalFile::BuildTraces(unsigned AChannel, std::vector<double>& ATime, std::vector<double>& AProcessed,
                             std::vector<double>& AIntegrated) {
    const unsigned n = GetChannelLength(AChannel);
    const double dt = GetSamplingInterval(AChannel);
    ATime.clear();
    AProcessed.clear();
    AIntegrated.clear();
    ATime.reserve(n);
    AProcessed.reserve(n);
    AIntegrated.reserve(n);
    for (unsigned i = 0; i < n; ++i) ATime.push_back(i * dt);
    signalprocessing* container = GetContainer();
    // Stored integrated traces are copied as they are: no gain, filtering or integration, and the
    // HP/LP error flags keep their previous values.
    if (container->HasIntegratedTraces && !IgnoreQSF12) {
        if (n == 0) return;
        const double* processed = container->GetSampleBlockAddress(AChannel, 0);
        AProcessed.assign(processed, processed + n);
        const double* integrated = container->GetSampleBlockAddressInt(AChannel, 0);
        AIntegrated.assign(integrated, integrated + n);
        return;
    }
    const double gain = GetChannelGain(AChannel, DefaultAmplificationFactor);
    // The container's block is a cache of one row: copied before anything else reads the table.
    std::vector<double> raw;
    if (n > 0) {
        const double* block = container->GetSampleBlockAddress(AChannel, 0);
        raw.assign(block, block + n);
    }
    ProcessTrace(AChannel, raw.data(), n, gain, AProcessed);
    // The integral is taken of the gained and filtered trace.
    IntegrateTrace(AProcessed, AIntegrated, ATime, n);
}

void SignalFile::LoadChannel(unsigned AChannel) {
    BuildTraces(AChannel, FTimeAxis, FTrace, FIntegratedTrace);
    // Set after the rebuild; GetValueAt indexes with this channel's sampling rate.
    FCurrentChannel = AChannel;
}

double SignalFile::IntegratePulse(unsigned AChannel, unsigned AStart, unsigned AEnd) {
    std::vector<double> time, processed, integrated;
    // Built into locals, so the displayed buffers stay unchanged.
    BuildTraces(AChannel, time, processed, integrated);
    if (AStart >= integrated.size() || AEnd >= integrated.size())
        throw OrvEOutOfRange("SignalFile::IntegratePulse(): Sample index is outside the channel.");
    // Difference of the running integral: the area from AStart to AEnd, negative when AEnd comes
    // first.
    return integrated[AEnd] - integrated[AStart];
}

const std::vector<double>& SignalFile::Traces(int AKind) const {
    // Any kind not listed returns the processed trace.
    switch (AKind) {
    case tkTimeAxis: return FTimeAxis;
    case tkIntegrated: return FIntegratedTrace;
    case tkSelectionTimeAxis: return FSelectionTimeAxis;
    case tkSelectionProcessed: return FSelectionTrace;
    case tkSelectionIntegrated: return FSelectionIntegratedTrace;
    default: return FTrace;
    }
}

const std::vector<double>& SignalFile::TraceOf(int AKind) const { return Traces(AKind); }

double* SignalFile::GetTrace(int AKind) {
    // Traces is const, so its result is cast back to writable; an empty trace yields nullptr.
    auto& trace = const_cast<std::vector<double>&>(Traces(AKind));
    return trace.empty() ? nullptr : trace.data();
}

unsigned SignalFile::GetBufferLength() const {
    if (FTrace.size() != FTimeAxis.size() || FTrace.size() != FIntegratedTrace.size())
        throw OrvEOutOfRange("SignalFile::GetBufferLength(): Buffer signal lengths does not match each other.");
    return static_cast<unsigned>(FTrace.size());
}

double SignalFile::GetValueAt(double ATime, bool AIntegrated) const {
    const long long i = SampleIndexOf(ATime, GetSamplingRate(FCurrentChannel));
    // A time outside the loaded trace reads 0 instead of throwing.
    if (i < 0 || i >= static_cast<long long>(GetBufferLength())) return 0.0;
    return AIntegrated ? FIntegratedTrace[static_cast<std::size_t>(i)] : FTrace[static_cast<std::size_t>(i)];
}

} // namespace Tavo
