#pragma once
// One window of one seismogram channel handed to the spectral analysis module, and the source
// parameters estimated from it.
//
// The seismogram document builds a Selection (file, channel, samples, markers, distance) and hands
// it over as a std::unique_ptr; from then on the module's worker (frameFFTSpectrumThread) owns it,
// fills its traces, spectra and the three stages of SourceParameters, and frees it. Quantities are
// SI: s, m, m/s, kg/m3, N m, J, Pa, Hz. Nothing here locks; a selection is touched by one thread.
#include "main/core/dsp/SignalProcessing.h"
#include "main/core/markers/MarkerDescription.h"
#include "main/core/xml/XMLExporter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tavo {

// The eleven numbers estimated for one stage of the analysis. Their XML param names are the field
// names.
struct SourceParameters {
    double j = 0;                    // integral J of the squared velocity (spectrum or trace)
    double k = 0;                    // integral K of the squared displacement
    double spectral_level = 0;       // low-frequency level Omega0 of the displacement spectrum, m s
    double corner_frequency = 0;     // fc, Hz
    double seismic_moment = 0;       // M0, N m
    double moment_magnitude = -100;  // Mw; -100 marks a magnitude never computed
    double energy = 0;               // radiated energy, J
    double radius = 0;               // source radius, m
    double stress_drop = 0;          // Pa
    double apparent_stress = 0;      // Pa
    double average_displacement = 0; // average slip on the source, m

    // Adds `source_parameters` (version "1.1") with the eleven float params under the document's
    // cursor and returns it; the cursor is restored.
    XMLNode WriteXML(XMLExporter& ADoc) const;
};

// The value a never computed magnitude keeps.
constexpr double UnsetMagnitude = -100;

class Selection {
public:
    std::string FileName;          // waveform file name without folder
    std::int32_t Channel = 0;      // 1-based (container index + 1)
    std::uint32_t Length = 0;      // number of samples
    std::int32_t Serial = 0;       // unique running number from 1
    std::uint32_t SampleRate = 0;  // Hz
    std::string SerialText;        // Serial as text; names the selection's graph series
    std::string Name;              // "Selection" + channel "00" + ":" + number "00"

    MarkerDescription StartMarker; // its WaveType is the selection's wave type
    double StartTime = 0;          // s
    MarkerDescription EndMarker;
    double EndTime = 0;            // s

    SourceParameters TimeDomain;       // from the integrals over the traces
    SourceParameters Final;            // from the spectra after attenuation correction
    SourceParameters BeforeCorrection; // from the spectra before attenuation correction

    double PathVelocity = 0;       // V along the path, m/s, by wave type
    double PathQualityFactor = 0;  // Q by wave type; 0 when the correction was refused
    bool AttenuationCorrected = false;
    bool UseCutoffFrequency = false;
    double CutoffFrequency = 0;    // Hz
    double Distance = 0;           // hypocentral distance R, m
    double Density = 0;            // rho in the source region, kg/m3
    double VelocityInSource = 0;   // m/s, by wave type
    double RadiationCorrection = 0;
    double FreeSurfaceCorrection = 0;
    double SiteCorrection = 0;
    double RadiusCoeff = 0;        // k of the source radius relation
    bool Locked = false;           // protected against deletion; drawn on any channel
    bool Checked = true;           // drawn and counted in the statistics

    std::vector<double> TimeAxis;          // s, Length entries
    std::vector<double> VelocityTrace;     // m/s, rebuilt from RawVelocity by the processing
    std::vector<double> RawVelocity;       // m/s, as received, Length entries
    std::vector<double> DisplacementTrace; // m, integral of the velocity trace
    std::vector<double> VelocityFrequencies;
    std::vector<double> VelocityAmplitudes;
    std::vector<double> DisplacementFrequencies;
    std::vector<double> DisplacementAmplitudes;

    // The wave type of the selection: the start marker's (wtPrimary, wtSecondary, else default).
    std::uint8_t WaveType() const { return StartMarker.WaveType; }

    // First entry of the displacement (true) or velocity (false) spectrum's vectors; null when empty.
    const double* GetFrequencies(bool ADisplacement) const;
    const double* GetAmplitudes(bool ADisplacement) const;
    // Bins of that spectrum; OrvEOperationAborted "Frequency and amplitude vector does not match."
    // when its two vectors differ in length.
    std::size_t GetSpectrumLength(bool ADisplacement) const;
    // Replaces that spectrum by the bins 0 .. Count-1 of ASpectrum (nothing when it holds none).
    void SetSpectrum(const Orvanda::fft_data& ASpectrum, bool ADisplacement);

    // (log10 M0 - 9.1) * 2/3.
    static double CalcMw(double AMoment);

    // Adds `selection` with its `input`, `output` and the optional waveforms and spectra under the
    // document's cursor and returns it; the cursor is restored.
    XMLNode WriteXML(XMLExporter& ADoc, bool AVelocityWaveform, bool ADisplacementWaveform,
                     bool AVelocitySpectrum, bool ADisplacementSpectrum, bool ARawVelocityWaveform) const;
};

} // namespace Tavo
