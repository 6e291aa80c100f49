// The two axis strips of the plot control: their sizes, the axis line, ticks, tick labels and
// captions of linear, logarithmic and date axes.
#include "graph/OrvAxisText.h"
#include "graph/OrvGraph.h"

#include <cmath>

namespace Orvanda {

namespace {

// log10 of 1 … 9: the ticks within one decade of a logarithmic axis.
constexpr double DecadeOffsets[9] = {0, 0.301029996, 0.477121255, 0.602059991, 0.698970004,
                                     0.77815125, 0.84509804, 0.903089987, 0.954242509};
// Ticks of a linear axis: the ends and the quarter points.
constexpr int LinearTicks = 5;
// More decades than a double can span; a range beyond it is not labelled.
constexpr double MaxDecades = 700;

std::string FirstSection(const std::string& AFormat) { return AFormat.substr(0, AFormat.find(';')); }

// The text and event value of the tick with value AValue of a linear axis.
std::string LinearLabel(const TOrvAxis& AAxis, double AValue, double& AEventValue) {
    const double value = AValue * AAxis.ScaleMultiplier();
    if (AAxis.DateAxis()) {
        AEventValue = AAxis.StartTime() + value / 86400.0;
        return AxisTimeText(AEventValue);
    }
    AEventValue = value;
    return AxisNumberText(AAxis.FormatString(), value);
}

// Decades d = min, min + 1, … up to max, counted by index so that a range narrower than the
// spacing of doubles near its start still ends.
int DecadeCount(double AMin, double AMax) {
    const double span = AMax - AMin;
    if (!std::isfinite(span) || span < 0 || span > MaxDecades) return 0;
    return int(std::floor(span)) + 1;
}

// Room a strip needs across its axis: offset, tick, the format string's own text (its width beside
// a left axis, its height below a bottom axis), the caption with its offset, and 3 pixels.
int StripDepth(const TOrvAxis& AAxis, bool ALeft) {
    if (!AAxis.Visible()) return 0;
    const std::string format = FirstSection(AAxis.FormatString());
    const int label = ALeft ? AAxis.Font().TextWidth(format) : AAxis.Font().TextHeight(format);
    int co = 0, ch = 0;
    if (AAxis.ShowCaption()) {
        co = AAxis.CaptionOffset();
        ch = AAxis.CaptionFont().TextHeight(AAxis.Caption());
    }
    return AAxis.Offset() + AAxis.MajorTicksLength() + label + co + ch + 3;
}

// Fills a strip with the control's colour and sets the axis colour for its lines.
void StartStrip(TOrvCanvas& ACanvas, TColor ABackground, const TOrvAxis& AAxis, int AWidth, int AHeight) {
    ACanvas.Pen = TOrvPen();
    ACanvas.Brush = TOrvBrush();
    ACanvas.Pen.Color = ABackground;
    ACanvas.Brush.Color = ABackground;
    ACanvas.Rectangle(0, 0, AWidth, AHeight);
    ACanvas.Pen.Color = AAxis.Color();
    ACanvas.Brush.Color = AAxis.Color();
}

// The ticks of a linear axis at its ends and quarter points, counted by index so that a range
// narrower than the spacing of doubles near its start still ends. AOnTick(i, labelled value) for
// i = 0 … 4; nothing for an empty, inverted or non-finite range. False when the range is empty
// or not finite (then not even the end ticks are drawn).
template <class TOnTick>
bool ForEachLinearTick(const TOrvAxis& AAxis, TOnTick AOnTick) {
    const double minV = AAxis.MinValue(), maxV = AAxis.MaxValue();
    if (maxV == minV || !std::isfinite(maxV - minV)) return false;
    const double step = (maxV - minV) * 0.25;
    for (int i = 0; i < LinearTicks && maxV > minV; ++i) AOnTick(i, AAxis.Reverse() ? maxV - i * step : minV + i * step);
    return true;
}

// The decades of a logarithmic axis with the offsets of their nine ticks: AOnDecade(d) once per
// decade, then AOnTick(d + offset) for each tick.
template <class TOnDecade, class TOnTick>
void ForEachDecade(const TOrvAxis& AAxis, TOnDecade AOnDecade, TOnTick AOnTick) {
    const int decades = DecadeCount(AAxis.MinValue(), AAxis.MaxValue());
    for (int j = 0; j < decades; ++j) {
        const double d = AAxis.MinValue() + j;
        AOnDecade(d);
        for (double offset : DecadeOffsets) AOnTick(d - AAxis.MinValue() + offset);
    }
}

} // namespace

int TOrvGraph::CalculateAxisLeftWidth() { return StripDepth(*FAxisLeft, true); }

int TOrvGraph::CalculateAxisBottomHeight() { return StripDepth(*FAxisBottom, false); }

void TOrvGraph::PrepareLeftAxis() {
    FLeftLabels.clear();
    if (FLeftAxisWidth <= 0 || FPlotPixelHeight <= 0) return;
    FLeftAxisBitmap.SetSize(FLeftAxisWidth, FPlotPixelHeight);
    RecalculateYAxis();
    const TOrvAxis& a = *FAxisLeft;
    TOrvCanvas& c = FLeftAxisBitmap.Canvas();
    const int w = FLeftAxisWidth, h = FPlotPixelHeight;
    StartStrip(c, FColor, a, w, h);
    const int xa = w - a.Offset() - a.MajorTicksLength() - 1;
    c.MoveTo(xa, 0);
    c.LineTo(xa, h);

    if (a.ShowCaption() && !a.Caption().empty()) {
        // The caption is written on its own white block and turned a quarter turn
        // counter-clockwise, so that it reads upwards along the strip's left edge.
        const int cw = a.CaptionFont().TextWidth(a.Caption());
        const int ch = a.CaptionFont().TextHeight(a.Caption());
        if (cw > 0 && ch > 0) {
            TOrvBitmap text;
            text.SetSize(cw, ch);
            text.Image().fill(Qt::white);
            text.Canvas().Font = a.CaptionFont();
            text.Canvas().Brush.Style = bsClear;
            text.Canvas().TextOut(0, 0, a.Caption());
            QImage turned(ch, cw, QImage::Format_RGB32);
            for (int i = 0; i < ch; ++i) {
                const auto* src = reinterpret_cast<const std::uint32_t*>(text.Image().constScanLine(i));
                for (int j = 0; j < cw; ++j)
                    reinterpret_cast<std::uint32_t*>(turned.scanLine(cw - 1 - j))[i] = src[j];
            }
            c.Draw(0, h / 2 - cw / 2, turned);
        }
    }

    c.Font = a.Font();
    c.Brush.Style = bsClear;
    const int xr = xa - 4;
    auto tick = [&](int ARow) {
        c.MoveTo(xa, ARow);
        c.LineTo(xa + a.MajorTicksLength() + 1, ARow);
    };
    auto write = [&](const std::string& AText, double AX, double AY) {
        int x, y;
        if (!TruncPixel(AX, x) || !TruncPixel(AY, y)) return;
        c.TextOut(x, y, AText);
        FLeftLabels.push_back({AText, x, y});
    };
    const double minV = a.MinValue(), maxV = a.MaxValue();
    if (!a.LogScale()) {
        const bool ticked = ForEachLinearTick(a, [&](int AIndex, double AValue) {
            const double y = h - h * 0.25 * AIndex;
            tick(int(y));
            if (a.FormatString().empty()) return;
            double eventValue = 0;
            std::string text = LinearLabel(a, AValue, eventValue);
            if (OnAxisLeftLabel) OnAxisLeftLabel(this, eventValue, text);
            const int th = c.TextHeight(text);
            const double top = AIndex == 0 ? y - th : AIndex == LinearTicks - 1 ? y : y - th * 0.5;
            write(text, xr - c.TextWidth(text), top);
        });
        if (!ticked) {
            c.Brush.Style = bsSolid;
            return;
        }
    } else {
        const double scale = maxV - minV > 0 ? h / (maxV - minV) : 1.0;
        ForEachDecade(
            a,
            [&](double ADecade) {
                const std::string text = AxisNumberText(a.FormatString(), std::pow(10.0, std::trunc(ADecade)));
                const int th = c.TextHeight(text);
                const double at = (ADecade - minV) * scale;
                const double top = ADecade == minV ? h - (at + th) : ADecade == maxV ? h - at : h - (at + th * 0.5);
                write(text, xr - c.TextWidth(text), top);
            },
            [&](double AOffset) {
                int row;
                if (TruncPixel(h - AOffset * scale, row)) tick(row);
            });
    }
    tick(0);
    tick(h - 1);
    c.Brush.Style = bsSolid;
}

void TOrvGraph::PrepareBottomAxis() {
    FBottomLabels.clear();
    if (FPlotPixelWidth <= 0 || FBottomAxisHeight <= 0) return;
    FBottomAxisBitmap.SetSize(FPlotPixelWidth, FBottomAxisHeight);
    RecalculateXAxis();
    const TOrvAxis& a = *FAxisBottom;
    TOrvCanvas& c = FBottomAxisBitmap.Canvas();
    const int w = FPlotPixelWidth, h = FBottomAxisHeight;
    StartStrip(c, FColor, a, w, h);
    const int ya = a.Offset() + a.MajorTicksLength();
    c.MoveTo(0, ya);
    c.LineTo(w, ya);

    c.Font = a.Font();
    const int cy = c.TextHeight(a.FormatString()) + a.Offset() + a.MajorTicksLength() + a.CaptionOffset() + 2;
    c.Font = a.CaptionFont();
    c.Brush.Style = bsClear;
    if (a.ShowCaption()) c.TextOut((w - c.TextWidth(a.Caption())) / 2, cy, a.Caption());

    c.Font = a.Font();
    const int ly = ya + 2;
    auto tick = [&](int AColumn) {
        c.MoveTo(AColumn, ya);
        c.LineTo(AColumn, ya - a.MajorTicksLength() - 1);
    };
    auto write = [&](const std::string& AText, double AX) {
        int x;
        if (!TruncPixel(AX, x)) return;
        c.TextOut(x, ly, AText);
        FBottomLabels.push_back({AText, x, ly});
    };
    const double minV = a.MinValue(), maxV = a.MaxValue();
    if (!a.LogScale()) {
        const bool ticked = ForEachLinearTick(a, [&](int AIndex, double AValue) {
            const double x = w * 0.25 * AIndex;
            tick(int(x));
            if (a.FormatString().empty()) return;
            double eventValue = 0;
            std::string text = LinearLabel(a, AValue, eventValue);
            if (OnAxisBottomLabel) OnAxisBottomLabel(this, eventValue, text);
            const int tw = c.TextWidth(text);
            write(text, AIndex == 0 ? x : AIndex == LinearTicks - 1 ? x - tw : x - tw * 0.5);
        });
        if (!ticked) {
            c.Brush.Style = bsSolid;
            return;
        }
    } else {
        const double scale = maxV - minV > 0 ? w / (maxV - minV) : 1.0;
        ForEachDecade(
            a,
            [&](double ADecade) {
                const std::string text = AxisNumberText(a.FormatString(), std::pow(10.0, std::trunc(ADecade)));
                const int tw = c.TextWidth(text);
                const double at = (ADecade - minV) * scale;
                write(text, ADecade == minV ? at : ADecade == maxV ? at - tw : at - tw * 0.5);
            },
            [&](double AOffset) {
                int column;
                if (TruncPixel(AOffset * scale, column)) tick(column);
            });
    }
    tick(w - 1);
    tick(0);
    c.Brush.Style = bsSolid;
}

} // namespace Orvanda
