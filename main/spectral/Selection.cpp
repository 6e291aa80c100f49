/*
 * Holds one analysed window and writes it to XML. The accessors choose the displacement or
 * velocity spectrum by a flag and expose its two parallel vectors. SetSpectrum copies an FFT
 * result into them, and CalcMw turns a seismic moment into a moment magnitude. Selection::WriteXML
 * builds a `selection` element with an `input` block of processing parameters and bounding
 * markers, then an `output` block with the three SourceParameters stages, then whichever waveforms
 * and spectra the caller asks for. Both WriteXML methods save the exporter's CurrentNode first and
 * put it back before returning, so the caller's next element lands beside theirs.
 */
#include "main/spectral/Selection.h"

#include "main/core/OrvException.h"
#include "main/core/platform/Numbers.h"

#include <cmath>

namespace Tavo {

XMLNode SourceParameters::WriteXML(XMLExporter& ADoc) const {
    // Kept so the cursor can be put back at the end; the params below are written under whatever
    // node XMLAddChild leaves current.
    const XMLNode parent = ADoc.CurrentNode;
    const XMLNode element = XMLAddChild(ADoc, "source_parameters");
    XMLAddAttribute(ADoc, "version", "1.1");
    // The corner frequency stands before the level here, unlike the record's order.
    XMLAddFloatParam(ADoc, "j", j);
    XMLAddFloatParam(ADoc, "k", k);
    XMLAddFloatParam(ADoc, "corner_frequency", corner_frequency);
    XMLAddFloatParam(ADoc, "spectral_level", spectral_level);
    XMLAddFloatParam(ADoc, "seismic_moment", seismic_moment);
    XMLAddFloatParam(ADoc, "moment_magnitude", moment_magnitude);
    XMLAddFloatParam(ADoc, "energy", energy);
    XMLAddFloatParam(ADoc, "radius", radius);
    XMLAddFloatParam(ADoc, "stress_drop", stress_drop);
    XMLAddFloatParam(ADoc, "apparent_stress", apparent_stress);
    XMLAddFloatParam(ADoc, "average_displacement", average_displacement);
    ADoc.CurrentNode = parent;
    return element;
}

// Hands out a C-style array for the chosen spectrum; its count comes from GetSpectrumLength.
const double* Selection::GetFrequencies(bool ADisplacement) const {
    const std::vector<double>& v = ADisplacement ? DisplacementFrequencies : VelocityFrequencies;
    return v.empty() ? nullptr : v.data();
}

const double* Selection::GetAmplitudes(bool ADisplacement) const {
    const std::vector<double>& v = ADisplacement ? DisplacementAmplitudes : VelocityAmplitudes;
    return v.empty() ? nullptr : v.data();
}

// Checks that both vectors agree before a caller walks two arrays with one count. SetSpectrum
// always fills them equally, so a mismatch only arises when the public vectors are changed
// directly.
std::size_t Selection::GetSpectrumLength(bool ADisplacement) const {
    const std::vector<double>& f = ADisplacement ? DisplacementFrequencies : VelocityFrequencies;
    const std::vector<double>& a = ADisplacement ? DisplacementAmplitudes : VelocityAmplitudes;
    if (f.size() != a.size())
        throw Orvanda::OrvEOperationAborted("Frequency and amplitude vector does not match.");
    return a.size();
}

// Both vectors are cleared first, so an FFT result missing either array leaves an empty spectrum
// rather than the previous one.
void Selection::SetSpectrum(const Orvanda::fft_data& ASpectrum, bool ADisplacement) {
    std::vector<double>& f = ADisplacement ? DisplacementFrequencies : VelocityFrequencies;
    std::vector<double>& a = ADisplacement ? DisplacementAmplitudes : VelocityAmplitudes;
    f.clear();
    a.clear();
    if (!ASpectrum.Frequency || !ASpectrum.Amplitude) return;
    // Copies Count values from each array, so both arrays must hold at least Count entries.
    f.assign(ASpectrum.Frequency, ASpectrum.Frequency + ASpectrum.Count);
    a.assign(ASpectrum.Amplitude, ASpectrum.Amplitude + ASpectrum.Count);
}

// Example: M0 = 1e12 N m gives log10 = 12 and (12 - 9.1) * 2/3 ≈ 1.93. A zero moment yields -inf
// and a negative one yields NaN, by std::log10.
double Selection::CalcMw(double AMoment) { return (std::log10(AMoment) - 9.1) * 2.0 / 3.0; }

namespace {

// A `waveform` or `spectrum` element with its two vectors (the second without a unit when
// AAmplitudeUnit is empty).
void WriteSeries(XMLExporter& ADoc, XMLNode AParent, const char* AElement, const char* AType,
                 const char* ASubtype, const std::vector<double>& AAxis, const char* AAxisType,
                 const char* AAxisUnit, const std::vector<double>& AValues, const char* AAmplitudeUnit,
                 std::size_t ALength, const std::uint32_t* ASampleRate) {
    // The element goes under AParent explicitly, independent of the cursor.
    const XMLNode element = XMLAddChild(ADoc, AElement, AParent);
    XMLAddAttribute(ADoc, "type", AType);
    XMLAddAttribute(ADoc, "subtype", ASubtype);
    // Formatted with the "0" pattern, so the count has no decimals.
    XMLAddAttribute(ADoc, "length", FormatFloat("0", double(ALength)));
    // Spectra pass null here and so get no sample_rate attribute.
    if (ASampleRate) XMLAddAttribute(ADoc, "sample_rate", FormatFloat("0", double(*ASampleRate)));
    // The axis vector is added as a child named by AAxisType, and its unit is set on the node that
    // XMLAddVector returns.
    XMLAddAttribute(ADoc, "unit", AAxisUnit, XMLAddVector(ADoc, AAxisType, AAxis, element));
    const XMLNode amplitude = XMLAddVector(ADoc, "amplitude", AValues, element);
    // Tests only the first character, so an empty unit string (as the spectra pass) adds no
    // attribute.
    if (*AAmplitudeUnit) XMLAddAttribute(ADoc, "unit", AAmplitudeUnit, amplitude);
}

void WriteMarker(XMLExporter& ADoc, const MarkerDescription& AMarker, double ATime) {
    // The marker places itself under the current node, which is `input` when called from
    // Selection::WriteXML; the time goes on the node it returns.
    const XMLNode marker = AMarker.WriteXML(ADoc);
    XMLAddAttribute(ADoc, "time", FloatToStr(ATime), marker);
}

} // namespace

XMLNode Selection::WriteXML(XMLExporter& ADoc, bool AVelocityWaveform, bool ADisplacementWaveform,
                            bool AVelocitySpectrum, bool ADisplacementSpectrum,
                            bool ARawVelocityWaveform) const {
    const XMLNode parent = ADoc.CurrentNode;
    const XMLNode selection = XMLAddChild(ADoc, "selection");
    // Serial is an integer, so the "0" pattern writes it without decimals.
    XMLAddAttribute(ADoc, "id", FormatFloat("0", Serial));
    XMLAddAttribute(ADoc, "locked", Locked ? "true" : "false");
    XMLAddAttribute(ADoc, "checked", Checked ? "true" : "false");
    XMLAddAttribute(ADoc, "name", Name);
    XMLAddAttribute(ADoc, "version", "1.0");

    // The params and markers that follow land under `input` because this call leaves it current.
    XMLAddChild(ADoc, "input", selection);
    XMLAddAttribute(ADoc, "version", "1.0");
    XMLAddFloatParam(ADoc, "distance", Distance);
    XMLAddFloatParam(ADoc, "samplerate", SampleRate);
    XMLAddFloatParam(ADoc, "density", Density);
    XMLAddFloatParam(ADoc, "velocity", PathVelocity);
    XMLAddFloatParam(ADoc, "velocity_in_source", VelocityInSource);
    XMLAddFloatParam(ADoc, "radiation_correction", RadiationCorrection);
    XMLAddFloatParam(ADoc, "free_surface_correction", FreeSurfaceCorrection);
    XMLAddFloatParam(ADoc, "site_correction", SiteCorrection);
    XMLAddFloatParam(ADoc, "qualityfactor", PathQualityFactor);
    XMLAddBoolParam(ADoc, "correct_for_attenuation", AttenuationCorrected);
    XMLAddBoolParam(ADoc, "use_cutoff_frequency", UseCutoffFrequency);
    XMLAddFloatParam(ADoc, "cutoff_frequency", CutoffFrequency);
    XMLAddFloatParam(ADoc, "radius_coeff", RadiusCoeff);
    WriteMarker(ADoc, StartMarker, StartTime);
    WriteMarker(ADoc, EndMarker, EndTime);

    const XMLNode output = XMLAddChild(ADoc, "output", selection);
    XMLAddAttribute(ADoc, "version", "1.0");
    // All three stages share the element name `source_parameters`, so the domain and stage
    // attributes tell them apart; they are written in this order.
    const struct {
        const SourceParameters* Stage;
        const char* Domain;
        const char* Name;
    } stages[] = {{&TimeDomain, "time", "final"},
                  {&Final, "frequency", "final"},
                  {&BeforeCorrection, "frequency", "before_attenuation_correction"}};
    for (const auto& s : stages) {
        // Each stage is added directly under `output`, whatever node the attribute calls in
        // between leave current.
        ADoc.CurrentNode = output;
        const XMLNode element = s.Stage->WriteXML(ADoc);
        XMLAddAttribute(ADoc, "domain", s.Domain, element);
        XMLAddAttribute(ADoc, "stage", s.Name, element);
    }

    // Every waveform pairs TimeAxis with its trace, but its length attribute is the trace's size.
    // The raw trace comes first.
    if (ARawVelocityWaveform)
        WriteSeries(ADoc, selection, "waveform", "velocity", "raw", TimeAxis, "time", "s", RawVelocity, "m/s",
                    RawVelocity.size(), &SampleRate);
    if (AVelocityWaveform)
        WriteSeries(ADoc, selection, "waveform", "velocity", "input", TimeAxis, "time", "s", VelocityTrace, "m/s",
                    VelocityTrace.size(), &SampleRate);
    if (ADisplacementWaveform)
        WriteSeries(ADoc, selection, "waveform", "displacement", "input", TimeAxis, "time", "s", DisplacementTrace,
                    "m", DisplacementTrace.size(), &SampleRate);
    // Spectra carry no sample rate and an amplitude without a unit; length is taken from the
    // frequency vector.
    if (AVelocitySpectrum)
        WriteSeries(ADoc, selection, "spectrum", "velocity", "input", VelocityFrequencies, "frequency", "Hz",
                    VelocityAmplitudes, "", VelocityFrequencies.size(), nullptr);
    if (ADisplacementSpectrum)
        WriteSeries(ADoc, selection, "spectrum", "displacement", "input", DisplacementFrequencies, "frequency", "Hz",
                    DisplacementAmplitudes, "", DisplacementFrequencies.size(), nullptr);

    ADoc.CurrentNode = parent;
    return selection;
}

} // namespace Tavo
