/*
 * Runs the analysis of one selection. ProcessWaveform prepares the velocity and displacement
 * traces by the settings' steps and stores their amplitude spectra. CalcSourceParameters then
 * derives the Final, TimeDomain and BeforeCorrection parameters from those spectra and traces, so
 * the two must run in that order, as AnalyseSelection does. A warning already shown is signalled
 * by throwing Reported, which ProcessWaveform swallows; other failures end in an error box. The
 * unnamed-namespace helpers pick the velocity or displacement vectors by a flag, so each step is
 * written once for both.
 */
#include "main/spectral/SpectralProcessing.h"

#include "main/core/OrvException.h"
#include "main/core/messages/MessageBoxes.h"

#include <algorithm>
#include <cmath>

namespace Tavo {

// Shown by Transform when the transform length is shorter than the window.
const char* const FFTLengthWarning =
    "Długość sejsmogramu jest większa niż założona długość transformaty Fouriera. Należy zwiększyć wartość "
    "eksponenty, lub zaznaczyć opcję ''Dynamiczna długość transformaty'' na zakładce ''Szybka transformata "
    "Fouriera'' modułu analizy spektranej.";
const char* const CosineTaperWarning = "The selection is shorter than twice the cosine taper length.";

namespace {

const double Pi = 3.14159265358979323846;

// A refusal already reported to the user: ends the processing without a second box.
struct Reported {};

std::vector<double>& Frequencies(Selection& ASelection, bool ADisplacement) {
    return ADisplacement ? ASelection.DisplacementFrequencies : ASelection.VelocityFrequencies;
}

std::vector<double>& Amplitudes(Selection& ASelection, bool ADisplacement) {
    return ADisplacement ? ASelection.DisplacementAmplitudes : ASelection.VelocityAmplitudes;
}

// Stores the amplitude spectrum of ATrace as the selection's displacement (or velocity) spectrum,
// its bins computed where they are kept.
void Transform(const SpectralSettings& ASettings, Selection& ASelection, const std::vector<double>& ATrace,
               bool ADisplacement) {
    const unsigned n = unsigned(ATrace.size());
    unsigned length = 0; // stays below n when no transform is that long
    try {
        // A length the settings cannot give (OrvEOutOfRange) leaves length at 0, which the check
        // below turns into the same warning.
        length = SpectralFFTLength(ASettings, n);
    } catch (const Orvanda::OrvEOutOfRange&) {
    }
    // Example: a window of 3000 samples with a fixed exponent of 11 gets 2048 and is refused.
    if (length < n) {
        ShowWarning(FFTLengthWarning);
        throw Reported{};
    }
    std::vector<double>& f = Frequencies(ASelection, ADisplacement);
    std::vector<double>& a = Amplitudes(ASelection, ADisplacement);
    // A transform of length L keeps L / 2 bins, e.g. 4096 gives 2048 frequencies and amplitudes.
    f.resize(length / 2);
    a.resize(length / 2);
    Orvanda::AmplitudeBins(ATrace.data(), n, length, double(ASelection.SampleRate), f.data(), a.data());
}

void Taper(std::vector<double>& ATrace, int ALength) {
    // Each tapered end needs ALength samples, e.g. a length of 100 needs at least 200 samples.
    if (ATrace.size() < 2 * std::size_t(ALength)) {
        ShowWarning(CosineTaperWarning);
        throw Reported{};
    }
    Orvanda::CosineTaperVector(ATrace, ALength);
}

double SpectrumIntegral(Selection& ASelection, bool ADisplacement) {
    const std::vector<double>& a = Amplitudes(ASelection, ADisplacement);
    // Fewer than two bins give 0; the factor 2 matches the Final integrals in
    // CalcSourceParameters.
    if (a.size() < 2) return 0;
    return 2.0 * Orvanda::Energy(Frequencies(ASelection, ADisplacement).data(), a.data(), unsigned(a.size()));
}

// NaN compares unequal to everything, so it is tested apart from 0.
bool Unusable(double AValue) { return AValue == 0 || std::isnan(AValue); }

} // namespace

unsigned SpectralFFTLength(const SpectralSettings& ASettings, unsigned ALength) {
    // Example: exponent 12 gives 4096 whatever ALength is.
    if (!ASettings.DynamicLength) return 1u << ASettings.FFTLengthExponent;
    return Orvanda::NextPow2Length(ALength);
}

void IntegrateVelocity(Selection& ASelection) {
    try {
        std::vector<double>& out = ASelection.DisplacementTrace;
        // Sized to the whole trace, but only the samples that have a time are integrated. A
        // failure is reported in its own box, and the caller goes on.
        out.resize(ASelection.VelocityTrace.size());
        const std::size_t n = std::min(ASelection.TimeAxis.size(), ASelection.VelocityTrace.size());
        Orvanda::Integrate(ASelection.TimeAxis.data(), ASelection.VelocityTrace.data(), out.data(), unsigned(n));
    } catch (...) {
        ShowError("Error in Integrate(.) routine.");
    }
}

void CorrectForAttenuation(Selection& ASelection, bool ADisplacement) {
    const double Q = ASelection.PathQualityFactor;
    const double V = ASelection.PathVelocity;
    // The negated test also sends NaN values down this branch.
    if (!(Q > 0 && V > 0)) {
        ASelection.PathQualityFactor = 0;
        ASelection.AttenuationCorrected = false;
        return;
    }
    const std::vector<double>& frequency = Frequencies(ASelection, ADisplacement);
    std::vector<double>& amplitudes = Amplitudes(ASelection, ADisplacement);
    // Example: Distance 10000, Q 100 and V 3000 give a of about 0.105, so a 10 Hz bin is
    // multiplied by exp(1.05), about 2.85.
    const double a = Pi * ASelection.Distance / (Q * V);
    for (std::size_t i = 0; i < amplitudes.size(); ++i) {
        const double f = frequency[i];
        // continue rather than break: every bin is tested against the cutoff on its own.
        if (ASelection.UseCutoffFrequency && f > ASelection.CutoffFrequency) continue;
        const double amplitude = amplitudes[i];
        const double corrected = amplitude * std::exp(a * f);
        // exp overflows quietly to infinity; such a bin keeps its value and the correction ends.
        if (!std::isfinite(corrected) && std::isfinite(amplitude)) {
            ShowError("Error in CorrectForAttenuation(.) routine.");
            return;
        }
        amplitudes[i] = corrected;
    }
}

void ProcessWaveform(const SpectralSettings& ASettings, Selection& ASelection) {
    const SpectralSettings& s = ASettings;
    Selection& sel = ASelection;
    for (bool displacement : {false, true}) {
        // Spectra are cleared before anything can fail, so a failed run leaves them empty rather
        // than stale.
        Frequencies(sel, displacement).clear();
        Amplitudes(sel, displacement).clear();
    }
    try {
        // Each run starts again from RawVelocity, so steps such as the sqrt(3) factor are never
        // applied twice.
        sel.VelocityTrace = sel.RawVelocity;
        sel.AttenuationCorrected = s.CorrectAttenuation;
        sel.UseCutoffFrequency = s.UseCutoffFrequency;
        sel.CutoffFrequency = s.CutoffFrequency;
        // The chosen path values are kept on the selection, where CorrectForAttenuation reads
        // them.
        switch (sel.WaveType()) {
        case wtPrimary:
            sel.PathQualityFactor = s.QualityFactorP;
            sel.PathVelocity = s.VelocityP;
            break;
        case wtSecondary:
            sel.PathQualityFactor = s.QualityFactorS;
            sel.PathVelocity = s.VelocityS;
            break;
        default:
            sel.PathQualityFactor = s.QualityFactor;
            sel.PathVelocity = s.Velocity;
        }

        std::vector<double>& v = sel.VelocityTrace;
        const unsigned n = unsigned(v.size());
        // Caught by the catch-all below and reported as a ProcessWaveform error.
        if (n == 0 || sel.TimeAxis.size() != v.size())
            throw Orvanda::OrvEWrongOperation("The time axis and the trace differ in length.");
        const double* time = sel.TimeAxis.data();
        // The clamp makes exactly one of the six integrateAfter calls below match. Example: 2
        // integrates after the sqrt(3) factor and mean removal but before detrending and tapers,
        // which then apply to velocity only.
        const int integrateAt = std::clamp(s.IntegrateAfter, 0, 5);
        auto integrateAfter = [&](int AStep) {
            if (integrateAt == AStep) IntegrateVelocity(sel);
        };

        integrateAfter(0);
        if (s.SingleComponentCorrection) {
            const double factor = std::sqrt(3.0);
            for (double& value : v) value *= factor;
        }
        integrateAfter(1);
        if (s.RemoveMean) Orvanda::RemoveMean(v.data(), n);
        integrateAfter(2);
        if (s.Detrend) Orvanda::SubtractRegression(time, v.data(), n);
        integrateAfter(3);
        if (s.UseTaper) Orvanda::SplitWindow(v.data(), std::uint8_t(s.TaperType), s.Percentage, n);
        integrateAfter(4);
        if (s.CosineTaper) Taper(v, s.CosineTaperLength);
        integrateAfter(5);
        // BeforeCorrection.j is taken between the transform and the correction, so it holds the
        // uncorrected integral.
        Transform(s, sel, v, false);
        sel.BeforeCorrection.j = SpectrumIntegral(sel, false);
        if (s.CorrectAttenuation) CorrectForAttenuation(sel, false);

        std::vector<double>& d = sel.DisplacementTrace;
        // The displacement trace is prepared by its own flags, over the samples that have a time.
        const unsigned nd = unsigned(std::min(d.size(), sel.TimeAxis.size()));
        if (s.RemoveMeanDisplacement) Orvanda::RemoveMean(d.data(), nd);
        if (s.DetrendDisplacement) Orvanda::SubtractRegression(time, d.data(), nd);
        if (s.UseTaperDisplacement)
            Orvanda::SplitWindow(d.data(), std::uint8_t(s.TaperTypeDisplacement), s.PercentageDisplacement, nd);
        // A too-short displacement trace stops here after the velocity spectrum was stored, so
        // only the displacement spectrum stays empty.
        if (s.CosineTaperDisplacement) Taper(d, s.CosineTaperLengthDisplacement);
        Transform(s, sel, d, true);
        sel.BeforeCorrection.k = SpectrumIntegral(sel, true);
        if (s.CorrectAttenuation) CorrectForAttenuation(sel, true);
    } catch (const Reported&) {
    } catch (...) {
        ShowError("Error in ProcessWaveform(.) routine.");
    }
}

void CalcSourceParameters(const SpectralSettings& ASettings, Selection& ASelection) {
    const SpectralSettings& s = ASettings;
    Selection& sel = ASelection;
    // A length of 0 for either spectrum leaves every stage as it was.
    const std::size_t nv = sel.GetSpectrumLength(false);
    const std::size_t nd = sel.GetSpectrumLength(true);
    if (nv == 0 || nd == 0) return;

    SourceParameters& fin = sel.Final;
    SourceParameters& td = sel.TimeDomain;
    SourceParameters& bc = sel.BeforeCorrection;
    // Final integrals come from the spectra after any attenuation correction.
    fin.j = 2.0 * Orvanda::Energy(sel.VelocityFrequencies.data(), sel.VelocityAmplitudes.data(), unsigned(nv));
    fin.k = 2.0 * Orvanda::Energy(sel.DisplacementFrequencies.data(), sel.DisplacementAmplitudes.data(),
                                  unsigned(nd));
    const std::size_t nt =
        std::min({sel.TimeAxis.size(), sel.VelocityTrace.size(), sel.DisplacementTrace.size()});
    // With fewer than two samples, the TimeDomain integrals keep their earlier values.
    if (nt >= 2) {
        td.j = Orvanda::Energy(sel.TimeAxis.data(), sel.VelocityTrace.data(), unsigned(nt));
        td.k = Orvanda::Energy(sel.TimeAxis.data(), sel.DisplacementTrace.data(), unsigned(nt));
    }
    // A zero or NaN integral would divide by zero or spread NaN through the formulas below, so
    // nothing further is set.
    if (Unusable(fin.j) || Unusable(fin.k) || Unusable(td.j) || Unusable(td.k)) return;

    for (SourceParameters* stage : {&fin, &td, &bc}) {
        // Example: j = 16 and k = 1 give level 2 * (1 / 16)^0.25 = 1 and corner frequency sqrt(16)
        // / (2 pi), about 0.64.
        stage->spectral_level = 2.0 * std::pow(stage->k * stage->k * stage->k / stage->j, 0.25);
        stage->corner_frequency = std::sqrt(stage->j / stage->k) / (2.0 * Pi);
    }

    double meanSquaredRadiation;
    // Mean squared radiation is 4/15 for P, 2/5 for S and Rc squared otherwise; UseMadariaga fixes
    // the radius coefficient for P and S only.
    switch (sel.WaveType()) {
    case wtPrimary:
        sel.VelocityInSource = s.VelocityInSourceP;
        sel.RadiationCorrection = s.RcP;
        meanSquaredRadiation = 4.0 / 15.0;
        sel.RadiusCoeff = s.UseMadariaga ? 2.01 : s.RadiusP;
        break;
    case wtSecondary:
        sel.VelocityInSource = s.VelocityInSourceS;
        sel.RadiationCorrection = s.RcS;
        meanSquaredRadiation = 2.0 / 5.0;
        sel.RadiusCoeff = s.UseMadariaga ? 1.32 : s.RadiusS;
        break;
    default:
        sel.VelocityInSource = s.VelocityInSource;
        sel.RadiationCorrection = s.Rc;
        meanSquaredRadiation = s.Rc * s.Rc;
        sel.RadiusCoeff = s.RadiusDefault;
    }
    sel.Density = s.Density;
    sel.FreeSurfaceCorrection = s.Fc;
    sel.SiteCorrection = s.Sc;

    const double Vs = sel.VelocityInSource, Rc = sel.RadiationCorrection, F = sel.FreeSurfaceCorrection;
    const double S = sel.SiteCorrection, rho = sel.Density, R = sel.Distance;
    // A zero factor would divide by zero or give a zero moment; then only moments and magnitudes
    // are reset, and the other Final values keep what they held.
    if (Rc * F * S * Vs * rho * R * fin.spectral_level * td.spectral_level == 0) {
        fin.seismic_moment = fin.moment_magnitude = 0;
        td.seismic_moment = td.moment_magnitude = 0;
        return;
    }
    const double M0 = 4.0 * Pi * rho * Vs * Vs * Vs * R * fin.spectral_level / (Rc * F * S);
    fin.seismic_moment = M0;
    fin.moment_magnitude = Selection::CalcMw(M0);
    fin.energy = 4.0 * Pi * rho * Vs * meanSquaredRadiation * R * R * fin.j / (Rc * Rc * F * F);
    // The radius and the shear modulus use the S-wave source velocity whatever the wave type.
    const double beta = s.VelocityInSourceS;
    fin.radius = beta * sel.RadiusCoeff / (2.0 * Pi * fin.corner_frequency);
    fin.stress_drop = 0.4375 * M0 / (fin.radius * fin.radius * fin.radius);
    const double mu = rho * beta * beta;
    fin.apparent_stress = mu * fin.energy / M0;
    fin.average_displacement = M0 / (mu * Pi * fin.radius * fin.radius);
    // TimeDomain gets only a moment and magnitude, by the same formula from its own level.
    td.seismic_moment = 4.0 * Pi * rho * Vs * Vs * Vs * R * td.spectral_level / Rc / F / S;
    td.moment_magnitude = Selection::CalcMw(td.seismic_moment);
}

void AnalyseSelection(const SpectralSettings& ASettings, Selection& ASelection) {
    // CalcSourceParameters reads the spectra and traces that ProcessWaveform has just written.
    ProcessWaveform(ASettings, ASelection);
    CalcSourceParameters(ASettings, ASelection);
}

} // namespace Tavo
