#pragma once
// Test signals for the spectral module: a Brune (omega-square) pulse of known corner frequency
// and seismic moment, and selections made from sampled traces.
#include "main/spectral/Selection.h"
#include "main/spectral/SpectralSettings.h"

#include <memory>
#include <string>
#include <vector>

namespace Tavo::SpectralTesting {

// The far-field velocity of a Brune source seen at distance R: the displacement
// Omega0 (2 pi fc)^2 t exp(-2 pi fc t) from the onset on, whose amplitude spectrum is
// Omega0 / (1 + (f / fc)^2), and Omega0 = M0 Rc / (4 pi rho V^3 R).
struct BrunePulse {
    double SampleRate = 1024;
    unsigned Samples = 4096;
    double CornerFrequency = 5;
    double Moment = 1e13;
    double Distance = 5000;
    double Density = 2750;
    double Velocity = 4800;
    double Radiation = 0.52;
    // Half a sample after a sample time, so that the jump at the onset falls between two samples.
    double Onset = 0.5 + 0.5 / 1024;

    double Level() const;
    std::vector<double> VelocityTrace() const;
};

// A selection of the whole trace sampled at ASampleRate (times i / rate), on channel 1 of "event.qsf",
// with the given wave type, distance and serial.
std::unique_ptr<Selection> MakeSelection(const std::vector<double>& ATrace, unsigned ASampleRate,
                                         std::uint8_t AWaveType, double ADistance, std::int32_t ASerial = 1);

// A quarter-second Brune pulse (256 samples at 256 Hz, wave P for odd serials, S for even ones)
// that analyses quickly, from a file and channel of choice.
std::unique_ptr<Selection> SmallSelection(std::int32_t ASerial, std::int32_t AChannel = 1,
                                          const std::string& AFileName = "event.qsf");

// The settings under which the pulse's parameters come back exactly: no single-component factor,
// no mean removal, no tapers, no attenuation correction, integration before everything, FFT
// exponent 12, Madariaga's constants.
SpectralSettings PlainSettings();

} // namespace Tavo::SpectralTesting
