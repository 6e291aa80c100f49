#include "graph/OrvLineSeries.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

template <class TXAt, class TYAt>
void TOrvFastLineSeries::DrawLine(std::size_t ACount, TXAt AXAt, TYAt AYAt) {
    // Start at the first point that can be placed; points that cannot be placed are skipped.
    std::size_t first = 0;
    int x0 = 0, y0 = 0;
    while (first < ACount && !(TryTransferX(AXAt(first), x0) && TryTransferY(AYAt(first), y0))) ++first;
    if (first == ACount) return;
    Canvas->MoveTo(x0, y0);
    Canvas->Pen.Color = LineColor;
    Canvas->Brush.Style = bsSolid;

    const std::size_t n = ACount;
    const double ratio = double(n) / double(Bitmap->Width());
    if (ratio < DecimationRatio) {
        for (std::size_t i = 0; i < n; ++i) LineToPoint(AXAt(i), AYAt(i));
        return;
    }
    // One vertical stroke per block at the x of its last point, over the block's y extent, the pen
    // resting at the block's mid value.
    const std::size_t block = std::size_t(ratio);
    for (std::size_t start = 0; start + block <= n; start += block) {
        // Four independent running extremes, so that the comparisons do not wait on each other;
        // a NaN never wins a comparison and so takes no part.
        double hi[4] = {-OrvRangeStart, -OrvRangeStart, -OrvRangeStart, -OrvRangeStart};
        double lo[4] = {OrvRangeStart, OrvRangeStart, OrvRangeStart, OrvRangeStart};
        std::size_t i = start;
        const std::size_t end = start + block;
        for (; i + 4 <= end; i += 4) {
            for (int k = 0; k < 4; ++k) {
                const double y = AYAt(i + std::size_t(k));
                hi[k] = y > hi[k] ? y : hi[k];
                lo[k] = y < lo[k] ? y : lo[k];
            }
        }
        for (; i < end; ++i) {
            const double y = AYAt(i);
            hi[0] = y > hi[0] ? y : hi[0];
            lo[0] = y < lo[0] ? y : lo[0];
        }
        const double hi01 = hi[1] > hi[0] ? hi[1] : hi[0], hi23 = hi[3] > hi[2] ? hi[3] : hi[2];
        const double lo01 = lo[1] < lo[0] ? lo[1] : lo[0], lo23 = lo[3] < lo[2] ? lo[3] : lo[2];
        const double maxY = hi23 > hi01 ? hi23 : hi01;
        const double minY = lo23 < lo01 ? lo23 : lo01;
        const double x = AXAt(start + block - 1);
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

void TOrvFastLineSeries::DrawSeries(TOrvBitmap* ABitmap, double AXMin, double AXMax, double AYMin, double AYMax,
                                    bool ALogX, bool ALogY, bool AReverseX, bool AReverseY) {
    if (!BeginDraw(ABitmap, AXMin, AXMax, AYMin, AYMax, ALogX, ALogY, AReverseX, AReverseY) || Points.empty())
        return;
    const TOrvPoint* p = Points.data();
    DrawLine(Points.size(), [p](std::size_t i) { return p[i].X; }, [p](std::size_t i) { return p[i].Y; });
}

TOrvTraceLineSeries::TOrvTraceLineSeries(const std::string& AName, TColor AColor)
    : TOrvFastLineSeries(AName, 0, AColor) {}

namespace {

// Copies ACount values to ATo, finding on the way their largest and smallest as comparing them
// one by one in order gives: a NaN never
// wins, and of equal values (0 and -0) the first stays. Four running extremes keep the
// comparisons from waiting on each other; only where an extreme is zero can the order matter.
void CopyWithExtremes(const double* AValues, double* ATo, std::size_t ACount, double& AMax, double& AMin) {
    double hi[4] = {-OrvRangeStart, -OrvRangeStart, -OrvRangeStart, -OrvRangeStart};
    double lo[4] = {OrvRangeStart, OrvRangeStart, OrvRangeStart, OrvRangeStart};
    std::size_t i = 0;
#ifdef __SSE2__
    // A long trace does not stay in the cache until it is drawn: written past the cache, the copy
    // skips reading the old contents of its destination first. A short one is better kept there.
    constexpr std::size_t LongerThanTheCache = std::size_t(1) << 19;  // 4 MB of values
    if (ACount >= LongerThanTheCache && (reinterpret_cast<std::uintptr_t>(ATo) & 15) == 0) {
        for (; i + 4 <= ACount; i += 4) {
            for (int k = 0; k < 4; ++k) {
                const double v = AValues[i + std::size_t(k)];
                hi[k] = v > hi[k] ? v : hi[k];
                lo[k] = v < lo[k] ? v : lo[k];
            }
            _mm_stream_pd(ATo + i, _mm_loadu_pd(AValues + i));
            _mm_stream_pd(ATo + i + 2, _mm_loadu_pd(AValues + i + 2));
        }
        _mm_sfence();
    }
#endif
    for (; i + 4 <= ACount; i += 4)
        for (int k = 0; k < 4; ++k) {
            const double v = AValues[i + std::size_t(k)];
            ATo[i + std::size_t(k)] = v;
            hi[k] = v > hi[k] ? v : hi[k];
            lo[k] = v < lo[k] ? v : lo[k];
        }
    for (; i < ACount; ++i) {
        ATo[i] = AValues[i];
        hi[0] = AValues[i] > hi[0] ? AValues[i] : hi[0];
        lo[0] = AValues[i] < lo[0] ? AValues[i] : lo[0];
    }
    AMax = -OrvRangeStart;
    AMin = OrvRangeStart;
    for (int k = 0; k < 4; ++k) {
        AMax = hi[k] > AMax ? hi[k] : AMax;
        AMin = lo[k] < AMin ? lo[k] : AMin;
    }
    // In order, the first value equal to the extreme stays: for a zero extreme, the first zero.
    if (AMax == 0 || AMin == 0) {
        const double* zero = std::find(AValues, AValues + ACount, 0.0);
        if (AMax == 0) AMax = *zero;
        if (AMin == 0) AMin = *zero;
    }
}

} // namespace

void TOrvTraceLineSeries::Assign(const double* AX, const double* AY, std::size_t ACount) {
    if (!FX || FX.use_count() > 1) FX = std::make_shared<std::vector<double>>();
    if (FX->size() < ACount) FX->resize(ACount);
    ResetRanges();
    CopyWithExtremes(AX, FX->data(), ACount, MaxXValue, MinXValue);
    AssignY(AY, ACount);
}

void TOrvTraceLineSeries::AssignSharingX(const TOrvTraceLineSeries& ASource, const double* AY) {
    if (&ASource == this) return;
    FX = ASource.FX;
    ResetRanges();
    MaxXValue = ASource.MaxXValue;
    MinXValue = ASource.MinXValue;
    AssignY(AY, ASource.FCount);
}

void TOrvTraceLineSeries::AssignY(const double* AY, std::size_t ACount) {
    if (FY.size() < ACount) FY.resize(ACount);
    FCount = ACount;
    CopyWithExtremes(AY, FY.data(), ACount, MaxYValue, MinYValue);
    if (ACount > 0) MaxZValue = MinZValue = 0;
}

void TOrvTraceLineSeries::ReleaseX() {
    if (FX.use_count() > 1) FX.reset();
    FCount = 0;
    ResetRanges();
}

TOrvPoint* TOrvTraceLineSeries::GetPoint(int AIndex) {
    if (AIndex < 0 || std::size_t(AIndex) >= FCount) return nullptr;
    FPoint = TOrvPoint((*FX)[std::size_t(AIndex)], FY[std::size_t(AIndex)], std::string(), LineColor, 0.0f);
    return &FPoint;
}

int TOrvTraceLineSeries::AddPoint(const std::string&, TColor, double AX, double AY, double AZ) {
    if (!FX || FX.use_count() > 1) {
        // An added point must not change the series sharing the x array.
        auto own = std::make_shared<std::vector<double>>(FCount);
        if (FX) std::copy(FX->data(), FX->data() + FCount, own->data());
        FX = std::move(own);
    }
    if (FX->size() <= FCount) FX->resize(FCount + 1);
    if (FY.size() <= FCount) FY.resize(FCount + 1);
    (*FX)[FCount] = AX;
    FY[FCount] = AY;
    ++FCount;
    WidenRanges(AX, AY);
    if (AZ > MaxZValue) MaxZValue = AZ;
    if (AZ < MinZValue) MinZValue = AZ;
    return GetN();
}

int TOrvTraceLineSeries::FindClosestPointX(double AX, double& ADist) {
    const double* x = XData();
    return ClosestX(FCount, [x](std::size_t i) { return x[i]; }, AX, ADist);
}

void TOrvTraceLineSeries::DrawSeries(TOrvBitmap* ABitmap, double AXMin, double AXMax, double AYMin, double AYMax,
                                     bool ALogX, bool ALogY, bool AReverseX, bool AReverseY) {
    if (!BeginDraw(ABitmap, AXMin, AXMax, AYMin, AYMax, ALogX, ALogY, AReverseX, AReverseY) || FCount == 0) return;
    const double* x = FX->data();
    const double* y = FY.data();
    DrawLine(FCount, [x](std::size_t i) { return x[i]; }, [y](std::size_t i) { return y[i]; });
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
