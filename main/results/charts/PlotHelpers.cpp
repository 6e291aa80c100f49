/*
 * Implements the plot helpers: a point test that requires finite values and values above 0 on
 * logarithmic axes, a hand-over that drops series without points, and a left-axis fit that
 * measures the widest tick label over the axis's present range and widens the caption gap by
 * however much it exceeds the format's own width.
 */
#include "main/results/charts/PlotHelpers.h"

#include "graph/OrvAxisText.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {
// The plot control's own gap between a caption and the labels.
constexpr int CaptionGap = 3;
} // namespace

bool CanPlacePoint(double AX, double AY, bool ALogX, bool ALogY) {
    return std::isfinite(AX) && std::isfinite(AY) && (!ALogX || AX > 0) && (!ALogY || AY > 0);
}

void AddSeriesWithPoints(Orvanda::TOrvGraph* AGraph, std::unique_ptr<Orvanda::TOrvGraphSeries> ASeries) {
    if (AGraph && ASeries && ASeries->GetN() > 0) AGraph->AddSeries(ASeries.release());
}

void FitLeftAxisLabels(Orvanda::TOrvGraph* AGraph) {
    if (!AGraph) return;
    Orvanda::TOrvAxis* axis = AGraph->AxisLeft();
    if (axis->DateAxis()) return;
    // Only the part of the format before the first ';' is measured as the room the control already
    // reserves.
    const std::string format = axis->FormatString().substr(0, axis->FormatString().find(';'));
    const double lo = axis->MinValue(), hi = axis->MaxValue();
    if (!std::isfinite(lo) || !std::isfinite(hi)) return;
    int widest = 0;
    // The ends and quarter points of a linear axis, the decades of a logarithmic one.
    for (int i = 0; i <= 4; ++i) {
        const double at = lo + (hi - lo) * i / 4;
        // On a logarithmic axis the code treats the range as exponents: lo -1 and hi 3 give at =
        // -1, 0, 1, 2, 3 and labels 0.1 to 1000. On a linear axis lo -100 and hi 100 give -100,
        // -50, 0, 50, 100 times the multiplier.
        const double value = axis->LogScale() ? std::pow(10.0, std::round(at)) : at * axis->ScaleMultiplier();
        widest = std::max(widest, axis->Font().TextWidth(Orvanda::AxisNumberText(axis->FormatString(), value)));
    }
    const int room = axis->Font().TextWidth(format);
    // With labels 24 pixels wide and a format 6 wide, the offset becomes 3 + 18 = 21; labels no
    // wider than the format keep the gap at 3.
    axis->SetCaptionOffset(CaptionGap + std::max(0, widest - room));
}
