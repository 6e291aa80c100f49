#include "graph/OrvLineSeries.h"

namespace Orvanda {

namespace {
// Decimate when there are at least this many points per pixel column.
constexpr double DecimationRatio = 10.0;
} // namespace

TOrvFastLineSeries::TOrvFastLineSeries(const std::string& AName, int AReserve, TColor AColor)
    : TOrvGraphSeries(AName, AReserve), LineColor(AColor) {
    SeriesType = ostFastLine;
}

void TOrvFastLineSeries::LineToPoint(double AX, double AY) {
    int x, y;
    if (TryTransferX(AX, x) && TryTransferY(AY, y)) Canvas->LineTo(x, y);
}

void TOrvFastLineSeries::DrawSeries(TOrvBitmap* ABitmap, double AXMin, double AXMax, double AYMin, double AYMax,
                                    bool ALogX, bool ALogY, bool AReverseX, bool AReverseY) {
    if (!BeginDraw(ABitmap, AXMin, AXMax, AYMin, AYMax, ALogX, ALogY, AReverseX, AReverseY) || Points.empty())
        return;
    // Start at the first point that can be placed; points that cannot be placed are skipped.
    std::size_t first = 0;
    int x0 = 0, y0 = 0;
    while (first < Points.size() &&
           !(TryTransferX(Points[first].X, x0) && TryTransferY(Points[first].Y, y0)))
        ++first;
    if (first == Points.size()) return;
    Canvas->MoveTo(x0, y0);
    Canvas->Pen.Color = LineColor;
    Canvas->Brush.Style = bsSolid;

    const std::size_t n = Points.size();
    const double ratio = double(n) / double(Bitmap->Width());
    if (ratio < DecimationRatio) {
        for (std::size_t i = 0; i < n; ++i) LineToPoint(Points[i].X, Points[i].Y);
        return;
    }
    // One vertical stroke per block at the x of its last point, over the block's y extent, the pen
    // resting at the block's mid value.
    const std::size_t block = std::size_t(ratio);
    const TOrvPoint* p = Points.data();
    for (std::size_t start = 0; start + block <= n; start += block) {
        // Four independent running extremes, so that the comparisons do not wait on each other;
        // a NaN never wins a comparison and so takes no part.
        double hi[4] = {-OrvRangeStart, -OrvRangeStart, -OrvRangeStart, -OrvRangeStart};
        double lo[4] = {OrvRangeStart, OrvRangeStart, OrvRangeStart, OrvRangeStart};
        std::size_t i = start;
        const std::size_t end = start + block;
        for (; i + 4 <= end; i += 4) {
            for (int k = 0; k < 4; ++k) {
                const double y = p[i + k].Y;
                hi[k] = y > hi[k] ? y : hi[k];
                lo[k] = y < lo[k] ? y : lo[k];
            }
        }
        for (; i < end; ++i) {
            const double y = p[i].Y;
            hi[0] = y > hi[0] ? y : hi[0];
            lo[0] = y < lo[0] ? y : lo[0];
        }
        const double hi01 = hi[1] > hi[0] ? hi[1] : hi[0], hi23 = hi[3] > hi[2] ? hi[3] : hi[2];
        const double lo01 = lo[1] < lo[0] ? lo[1] : lo[0], lo23 = lo[3] < lo[2] ? lo[3] : lo[2];
        const double maxY = hi23 > hi01 ? hi23 : hi01;
        const double minY = lo23 < lo01 ? lo23 : lo01;
        const double x = p[start + block - 1].X;
        int px;
        if (!TryTransferX(x, px)) continue;
        int yLo, yHi, yMid;
        if (maxY != minY) {
            if (!TryTransferY(minY, yLo) || !TryTransferY(maxY, yHi) || !TryTransferY((minY + maxY) * 0.5, yMid))
                continue;
            Canvas->LineTo(px, yLo);
            Canvas->LineTo(px, yHi);
            Canvas->LineTo(px, yMid);
        } else if (TryTransferY(maxY, yHi)) {
            Canvas->LineTo(px, yHi);
        }
    }
}

TOrvSemiFastLineSeries::TOrvSemiFastLineSeries(const std::string& AName, int AReserve)
    : TOrvGraphSeries(AName, AReserve) {
    SeriesType = ostSemiFastLine;
}

void TOrvSemiFastLineSeries::DrawSeries(TOrvBitmap* ABitmap, double AXMin, double AXMax, double AYMin,
                                        double AYMax, bool ALogX, bool ALogY, bool AReverseX, bool AReverseY) {
    if (!BeginDraw(ABitmap, AXMin, AXMax, AYMin, AYMax, ALogX, ALogY, AReverseX, AReverseY) || Points.empty())
        return;
    Canvas->MoveTo(TransferX(Points[0].X), TransferY(Points[0].Y));
    Canvas->Pen.Color = Points[0].Color;
    Canvas->Brush.Style = bsSolid;
    bool placed = true; // a point that cannot be placed breaks the line like a gap
    for (const TOrvPoint& p : Points) {
        int x, y;
        if (!TryTransferX(p.X, x) || !TryTransferY(p.Y, y)) {
            placed = false;
            continue;
        }
        Canvas->Pen.Style = (p.Label == "N" || !placed) ? psClear : psSolid;
        Canvas->Pen.Color = p.Color;
        Canvas->LineTo(x, y);
        placed = true;
    }
    Canvas->Pen.Style = psSolid;
}

TOrvFreeLineSeries::TOrvFreeLineSeries(const std::string& AName, int AReserve) : TOrvGraphSeries(AName, AReserve) {
    SeriesType = ostFreeLine;
}

void TOrvFreeLineSeries::DrawSeries(TOrvBitmap* ABitmap, double AXMin, double AXMax, double AYMin, double AYMax,
                                    bool ALogX, bool ALogY, bool AReverseX, bool AReverseY) {
    if (!BeginDraw(ABitmap, AXMin, AXMax, AYMin, AYMax, ALogX, ALogY, AReverseX, AReverseY)) return;
    Canvas->Brush.Style = bsSolid;
    Canvas->Font.Assign(Font);
    auto label = [this](const TOrvPoint& APoint, int AX, int AY) {
        if (APoint.Label.empty()) return;
        Canvas->TextOut(AX - Canvas->TextWidth(APoint.Label) / 2, AY + 1, APoint.Label);
    };
    for (std::size_t k = 0; k + 1 < Points.size(); k += 2) {
        const TOrvPoint& a = Points[k];
        const TOrvPoint& b = Points[k + 1];
        int ax, ay, bx, by;
        if (!TryTransferX(a.X, ax) || !TryTransferY(a.Y, ay) || !TryTransferX(b.X, bx) || !TryTransferY(b.Y, by))
            continue;
        Canvas->MoveTo(ax, ay);
        label(a, ax, ay);
        Canvas->Pen.Color = b.Color;
        Canvas->Brush.Color = b.Color;
        Canvas->MoveTo(ax, ay);
        Canvas->LineTo(bx, by);
        label(b, bx, by);
    }
}

} // namespace Orvanda
