#pragma once
// What the spectral module's three graphs show, computed from the worker's state without any window:
// the spectral graph (each drawn selection's amplitude spectrum with its spectral-level and
// corner-frequency lines and its model curve, optional omega-square guide lines) and the velocity
// and displacement waveform graphs of the current channel. The frame turns every planned series
// into a line series of the plot control, point by point, and applies the planned axis ranges.
//
// A selection is drawn when it is checked and lies on the current channel or is locked. Ranges of
// logarithmic axes are in decades (log10). Two steps need the automatic ranges that the plot
// control finds once the series are in: equal axes (EqualAxesRanges) and the omega-square lines
// (OmegaLinesSeries). Colours are stored colour values (0x00BBGGRR). Nothing here locks.
#include "main/core/color/TColor.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Tavo {

class frameFFTSpectrumThread;

// The layouts of the plot control's antialiased line series.
enum class SpectralSeriesLayout : std::uint8_t { PolyLine = 0, Segments = 1, Horizontal = 2, Vertical = 3 };

// Pen styles of the planned points (those of the plot control).
enum SpectralPenStyle : std::uint8_t { spSolid = 0, spDash = 1, spDot = 2 };

struct SpectralGraphPoint {
    double X = 0;
    double Y = 0;
    TColor Color = 0;
    double Width = 1.0;
    double Opacity = 1.0;
    std::uint8_t PenStyle = spSolid;
};

struct SpectralGraphSeries {
    std::string Name;
    SpectralSeriesLayout Layout = SpectralSeriesLayout::PolyLine;
    std::vector<SpectralGraphPoint> Points;
};

// An axis range: fixed at Min .. Max, or automatic.
struct SpectralAxisRange {
    bool Fixed = false;
    double Min = 0;
    double Max = 0;
};

struct SpectralGraphPlan {
    // Series of the spectral graph in the order they are added: per drawn selection its spectrum,
    // level line, corner line and model curve (each only when it has points).
    std::vector<SpectralGraphSeries> Spectra;
    // Series of the velocity and displacement waveform graphs: the zero line, then the waveform of
    // every drawn selection on the current channel.
    std::vector<SpectralGraphSeries> Velocity;
    std::vector<SpectralGraphSeries> Displacement;
    // Axes of the spectral graph (the waveform graphs are always automatic).
    SpectralAxisRange Bottom;
    SpectralAxisRange Left;
    // Both axes logarithmic and the option on: after the automatic ranges, EqualAxesRanges.
    bool EqualAxes = false;
    // Both axes logarithmic and the option on: after that, the left axis fixed and OmegaLinesSeries.
    bool OmegaLines = false;
};

// The series and axes of the three graphs for the worker's analysed selections, options and
// current channel; ASelectedSerials are the rows selected in the frame's selection list (drawn
// highlighted).
SpectralGraphPlan PlanSpectralGraph(const frameFFTSpectrumThread& AWorker, const std::set<std::int32_t>& ASelectedSerials);

// Equal axes from the automatic ranges (decades): the bottom axis stays at AX0 .. AX1, the left
// axis ends at AYMax rounded up to a whole decade and spans twice the bottom axis. Nothing is
// fixed when a value is not finite or the bottom range is empty.
void EqualAxesRanges(double AX0, double AX1, double AYMax, SpectralAxisRange& ABottom, SpectralAxisRange& ALeft);

// The omega-square guide lines over the axis ranges (decades): from (10^AX0, 10^p) to
// (10^AX1, 10^(p - 2 (AX1 - AX0))) for p = AY0 + 2, AY0 + 3, ... while p <= AY1 + 4; blue, dotted.
// No points when a range is not finite or not increasing.
SpectralGraphSeries OmegaLinesSeries(double AX0, double AX1, double AY0, double AY1);

// The check of an axis-limit edit when it loses the focus: its text and its partner's (the other
// end of the same axis) must be numbers above 0 (the limits belong to logarithmic axes), and a
// minimum must lie below its partner, a maximum above it.
bool AxisLimitAccepted(const std::string& AText, const std::string& APartnerText, bool AIsMinimum);

} // namespace Tavo
