/*
 * Turns the worker's settings, limits and analysed selections into the plan of the three graphs,
 * and supplies the helpers the frame calls after the plot control has found its automatic ranges.
 * PlanSpectralGraph walks the worker's graph styles in order. For each style whose selection is
 * found, it adds that selection's waveforms, then its spectrum, then its guide series, and drops
 * any series left without points. Fixed logarithmic ranges come from the worker's limits through
 * LogRange, and the zero lines are put at the front of the waveform lists last of all.
 * EqualAxesRanges and OmegaLinesSeries work in decades on ranges passed in, and AxisLimitAccepted
 * checks a pair of limit texts on its own.
 */
#include "main/spectral/SpectralGraph.h"

#include "main/core/platform/Numbers.h"
#include "main/spectral/frameFFTSpectrumThread.h"

#include <algorithm>
#include <cmath>

namespace Tavo {

namespace {

// Stored as 0x00BBGGRR, so this value is full blue; it colours the zero lines and the omega-square
// lines.
constexpr TColor Blue = 0xFF0000;
// Guide lines and asymptotes are drawn fainter than the spectrum they belong to.
constexpr double GuideOpacity = 0.8;
// The model curve takes every fourth bin.
constexpr std::size_t ModelBinStep = 4;
// More guide lines than this would only blacken the plot (and a huge range must not hang it).
constexpr int MaxOmegaLines = 200;

// Only the colour comes from the style; width, opacity and pen style are passed in, so guides can
// differ from the spectrum they belong to.
SpectralGraphPoint Point(double AX, double AY, const SpectrumStyle& AStyle, double AWidth, double AOpacity,
                         std::uint8_t APenStyle) {
    return {AX, AY, AStyle.Color, AWidth, AOpacity, APenStyle};
}

// The waveform of a selection against its time axis.
SpectralGraphSeries Waveform(const Selection& ASelection, const std::vector<double>& ATrace, const SpectrumStyle& AStyle) {
    SpectralGraphSeries series{ASelection.SerialText, SpectralSeriesLayout::PolyLine, {}};
    // A trace and its time axis may differ in length; only the pairs present in both become
    // points.
    const std::size_t n = std::min(ASelection.TimeAxis.size(), ATrace.size());
    series.Points.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        series.Points.push_back(Point(ASelection.TimeAxis[i], ATrace[i], AStyle, 1.0, AStyle.Opacity, AStyle.PenStyle));
    return series;
}

SpectralGraphSeries ZeroLine(const char* AName) {
    // A single point at (0, 0), half opacity and dotted, shared by both waveform graphs under
    // different names.
    return {AName, SpectralSeriesLayout::Horizontal, {{0, 0, Blue, 1.0, 0.5, spDot}}};
}

// A fixed logarithmic range from two limits; automatic when they give no finite increasing range.
SpectralAxisRange LogRange(double AMin, double AMax) {
    // Example: limits 1 and 100 give decades 0 .. 2; a minimum of 0 gives NaN, and 100 .. 1 fails
    // 2 < 0, so both of those stay automatic.
    const double lo = AMin > 0 ? std::log10(AMin) : NAN, hi = AMax > 0 ? std::log10(AMax) : NAN;
    if (!std::isfinite(lo) || !std::isfinite(hi) || !(lo < hi)) return {};
    return {true, lo, hi};
}

} // namespace

SpectralGraphPlan PlanSpectralGraph(const frameFFTSpectrumThread& AWorker, const std::set<std::int32_t>& ASelectedSerials) {
    SpectralGraphPlan plan;
    const SpectralSettings& o = AWorker.Settings();
    const frameFFTSpectrumThread::AxisLimits& limits = AWorker.Limits();
    // Equal axes and omega lines work in decades, so they are switched on only when both axes are
    // logarithmic, whatever the options say.
    const bool logAxes = !o.XLinearScale && !o.YLinearScale;
    plan.EqualAxes = o.EqualAxes && logAxes;
    plan.OmegaLines = o.OmegaLines && logAxes;

    const std::vector<SpectrumStyle> styles = AWorker.GraphStyles(ASelectedSerials);
    for (const SpectrumStyle& style : styles) {
        const Selection* s = AWorker.Find(style.Serial);
        if (!s) continue;
        // The displacement option picks the pair of spectrum vectors for this selection's spectrum
        // and model, and ModelSpectrum is told the same so the model matches.
        const bool displacement = o.ShowDisplacement;
        const std::vector<double>& frequencies = displacement ? s->DisplacementFrequencies : s->VelocityFrequencies;
        const std::vector<double>& amplitudes = displacement ? s->DisplacementAmplitudes : s->VelocityAmplitudes;
        const std::size_t bins = std::min(frequencies.size(), amplitudes.size());
        const double fc = s->Final.corner_frequency, level = s->Final.spectral_level;
        const double guideOpacity = style.Opacity * GuideOpacity;

        // Waveforms are planned only for styles flagged as on the current channel; other drawn
        // selections add to the spectral graph alone.
        if (style.OnCurrentChannel) {
            plan.Velocity.push_back(Waveform(*s, s->VelocityTrace, style));
            plan.Displacement.push_back(Waveform(*s, s->DisplacementTrace, style));
        }

        SpectralGraphSeries spectrum{s->SerialText, SpectralSeriesLayout::PolyLine, {}};
        spectrum.Points.reserve(bins);
        for (std::size_t i = 0; i < bins; ++i) {
            const double f = frequencies[i];
            // With a fixed bottom axis, bins outside XMin .. XMax are left out, e.g. with 1 .. 50
            // bins at 0.5 and 60 are skipped.
            if (o.FixedX && (f < limits.XMin || f > limits.XMax)) continue;
            spectrum.Points.push_back(Point(f, amplitudes[i], style, style.Width, style.Opacity, style.PenStyle));
        }
        std::vector<SpectralGraphSeries> guides;
        // Both guide lines pass through (fc, level): the Horizontal one marks the level, the
        // Vertical one the corner frequency, and both carry the Asymptotes name.
        if (o.ShowSpectralLevel)
            guides.push_back({"Asymptotes" + s->SerialText, SpectralSeriesLayout::Horizontal,
                              {Point(fc, level, style, 1.0, guideOpacity, spDot)}});
        if (o.ShowCornerFrequency)
            guides.push_back({"Asymptotes" + s->SerialText, SpectralSeriesLayout::Vertical,
                              {Point(fc, level, style, 1.0, guideOpacity, spDot)}});
        if (o.ShowSpectralLevel || o.ShowCornerFrequency) {
            SpectralGraphSeries model{"Model" + s->SerialText, SpectralSeriesLayout::PolyLine, {}};
            // Without a corner frequency the model stays empty and is dropped below. Example: 10
            // bins give model points at bins 0, 4 and 8.
            if (fc != 0)
                for (std::size_t i = 0; i < bins; i += ModelBinStep) {
                    const double f = frequencies[i];
                    model.Points.push_back(Point(f, frameFFTSpectrumThread::ModelSpectrum(f, level, fc, displacement),
                                                 style, 1.0, guideOpacity, spDot));
                }
            guides.push_back(std::move(model));
        }
        // The spectrum is added before its guides, so each selection's series stay together in
        // Spectra.
        if (!spectrum.Points.empty()) plan.Spectra.push_back(std::move(spectrum));
        for (SpectralGraphSeries& g : guides)
            if (!g.Points.empty()) plan.Spectra.push_back(std::move(g));
    }

    // Without any drawn selection both axes stay automatic, even when fixed ranges are set.
    if (!styles.empty()) {
        if (o.FixedX && !o.XLinearScale) plan.Bottom = LogRange(limits.XMin, limits.XMax);
        if (o.FixedY && !o.YLinearScale) plan.Left = LogRange(limits.YMin, limits.YMax);
    }
    // One zero line under the waveforms of each graph.
    if (!plan.Velocity.empty()) {
        // Waveforms are added to Velocity and Displacement in pairs, so checking Velocity alone
        // covers both; inserting at the front puts the zero lines first.
        plan.Velocity.insert(plan.Velocity.begin(), ZeroLine("ZeroLine1"));
        plan.Displacement.insert(plan.Displacement.begin(), ZeroLine("ZeroLine2"));
    }
    return plan;
}

void EqualAxesRanges(double AX0, double AX1, double AYMax, SpectralAxisRange& ABottom, SpectralAxisRange& ALeft) {
    // Example: bottom 0 .. 2 and a maximum of 3.4 give a left axis ending at 4 and starting at 4 -
    // 2 * 2 = 0.
    if (!std::isfinite(AX0) || !std::isfinite(AX1) || !std::isfinite(AYMax) || !(AX0 < AX1)) return;
    const double top = std::ceil(AYMax);
    ABottom = {true, AX0, AX1};
    ALeft = {true, top - 2 * (AX1 - AX0), top};
}

SpectralGraphSeries OmegaLinesSeries(double AX0, double AX1, double AY0, double AY1) {
    SpectralGraphSeries series{"OmegaLines", SpectralSeriesLayout::Segments, {}};
    for (double v : {AX0, AX1, AY0, AY1})
        if (!std::isfinite(v)) return series;
    if (!(AX0 < AX1) || !(AY0 < AY1)) return series;
    const double x0 = std::pow(10.0, AX0), x1 = std::pow(10.0, AX1);
    int lines = 0;
    // Each pair of points is one segment falling two decades per decade of frequency. Example: AX
    // 0 .. 2 and AY -1 .. 3 give p = 1 .. 7, seven segments from (1, 10^p) to (100, 10^(p - 4));
    // the count also stops at MaxOmegaLines.
    for (double p = AY0 + 2; p <= AY1 + 4 && lines < MaxOmegaLines; p += 1, ++lines) {
        series.Points.push_back({x0, std::pow(10.0, p), Blue, 1.0, 0.2, spDot});
        series.Points.push_back({x1, std::pow(10.0, p - 2 * (AX1 - AX0)), Blue, 1.0, 0.2, spDot});
    }
    return series;
}

bool AxisLimitAccepted(const std::string& AText, const std::string& APartnerText, bool AIsMinimum) {
    double v = 0, p = 0;
    // Both texts are parsed; infinity, NaN, zero and negative values are refused. Example: a
    // minimum of 0.5 against a partner of 10 is accepted, a minimum of 20 against 10 is not.
    if (!TryStrToFloatAnySeparator(AText, v) || !TryStrToFloatAnySeparator(APartnerText, p)) return false;
    if (!std::isfinite(v) || !std::isfinite(p) || v <= 0 || p <= 0) return false;
    return AIsMinimum ? v < p : v > p;
}

} // namespace Tavo
