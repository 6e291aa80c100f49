/*
 * Builds the inputs for the spectral tests. BrunePulse turns its moment, radiation factor,
 * density, velocity and distance into a flat spectral level and samples an omega-square velocity
 * pulse at that level. MakeSelection wraps any sampled trace in a Selection with a fixed file
 * name, channel and markers, and SmallSelection joins the two for a short pulse. PlainSettings
 * switches the processing steps off, so the pulse's parameters come back unaltered.
 */
#include "main/spectral/tests/SpectralTesting.h"

#include <cmath>

namespace Tavo::SpectralTesting {

namespace {
const double Pi = 3.14159265358979323846;
}

double BrunePulse::Level() const {
    return Moment * Radiation / (4 * Pi * Density * Velocity * Velocity * Velocity * Distance);
}

// The velocity is the time derivative of Omega0 a^2 t e^(-a t), with a = 2 pi fc; samples before
// the onset stay 0.
std::vector<double> BrunePulse::VelocityTrace() const {
    const double a = 2 * Pi * CornerFrequency;
    const double omega = Level();
    std::vector<double> v(Samples, 0.0);
    for (unsigned i = 0; i < Samples; ++i) {
        const double t = i / SampleRate - Onset;
        if (t >= 0) v[i] = omega * a * a * (1 - a * t) * std::exp(-a * t);
    }
    return v;
}

std::unique_ptr<Selection> MakeSelection(const std::vector<double>& ATrace, unsigned ASampleRate,
                                         std::uint8_t AWaveType, double ADistance, std::int32_t ASerial) {
    auto s = std::make_unique<Selection>();
    s->FileName = "event.qsf";
    s->Channel = 1;
    s->Length = unsigned(ATrace.size());
    s->Serial = ASerial;
    s->SerialText = std::to_string(ASerial);
    s->SampleRate = ASampleRate;
    s->Name = "Selection01:" + std::to_string(ASerial + 1);
    s->StartMarker.Name = "P";
    s->StartMarker.WaveType = AWaveType;
    s->EndMarker.Name = "Pend";
    s->Distance = ADistance;
    s->RawVelocity = ATrace;
    // TimeAxis holds i / rate; the start and end times are its ends, or 0 for an empty trace.
    for (std::size_t i = 0; i < ATrace.size(); ++i) s->TimeAxis.push_back(double(i) / ASampleRate);
    s->StartTime = s->TimeAxis.empty() ? 0 : s->TimeAxis.front();
    s->EndTime = s->TimeAxis.empty() ? 0 : s->TimeAxis.back();
    return s;
}

std::unique_ptr<Selection> SmallSelection(std::int32_t ASerial, std::int32_t AChannel,
                                          const std::string& AFileName) {
    BrunePulse pulse;
    pulse.SampleRate = 256;
    pulse.Samples = 256;
    // Odd serials get P, even ones S.
    auto s = MakeSelection(pulse.VelocityTrace(), 256, ASerial % 2 ? wtPrimary : wtSecondary, 5000, ASerial);
    s->FileName = AFileName;
    s->Channel = AChannel;
    return s;
}

SpectralSettings PlainSettings() {
    SpectralSettings s;
    s.SingleComponentCorrection = false;
    s.RemoveMean = false;
    s.CosineTaper = false;
    s.CosineTaperDisplacement = false;
    s.UseTaper = false;
    s.UseTaperDisplacement = false;
    s.CorrectAttenuation = false;
    s.IntegrateAfter = 0;
    s.DynamicLength = false;
    s.FFTLengthExponent = 12;
    s.UseMadariaga = true;
    return s;
}

} // namespace Tavo::SpectralTesting
