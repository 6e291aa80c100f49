/*
 * Packs each point's line width, opacity, pen style and pen mode into the four bytes of its Z
 * value, and draws the series by handing point pairs or single points to a TEZLine. AddPoint packs
 * the bytes and DispatchValue unpacks them. DrawSeries calls DispatchValue for the point whose
 * properties apply to each line and sets them on the rasteriser before drawing. The layout type
 * set at construction decides how points map to lines and which axis limits the series ignores.
 */
#include "graph/OrvAntialiasedLineSeries.h"

#include "graph/EZLine.h"

#include <cmath>

namespace Orvanda {

namespace {
// The low 8 bits of trunc(AValue); values that cannot be truncated give 0.
std::uint8_t LowByte(double AValue) {
    // Guards the cast below: converting a non-finite or out-of-range double to long long is
    // undefined, so such values pack as 0.
    if (!std::isfinite(AValue) || std::fabs(AValue) > 1e15) return 0;
    return std::uint8_t(static_cast<long long>(AValue) & 0xFF);
}
} // namespace

TOrvAntialiasedLineSeries::TOrvAntialiasedLineSeries(const std::string& AName, int AReserve,
                                                     TOrvAntialiaseSeriesType AType)
    : TOrvGraphSeries(AName, AReserve), LayoutType(AType) {
    SeriesType = ostAntialiasedLine;
    // A horizontal line spans the full width whatever its X, so X takes no part in the x limits; a
    // vertical line likewise ignores Y.
    if (AType == oasHorizontal) IgnoreXLim = true;
    if (AType == oasVertical) IgnoreYLim = true;
}

int TOrvAntialiasedLineSeries::AddPoint(double AX, double AY, TColor AColor, double AWidth, double AOpacity,
                                        TPenStyle AStyle, TPenMode AMode) {
    TOrvPoint p(AX, AY, std::string(), AColor, 0.0f);
    p.SetZByte(0, LowByte(AWidth));
    // Opacity 0.5 gives 127.5, truncated to 127; DispatchValue turns it back into 127 / 255 ≈
    // 0.498.
    p.SetZByte(1, LowByte(AOpacity * 255));
    p.SetZByte(2, AStyle);
    p.SetZByte(3, AMode);
    WidenRanges(AX, AY);
    Points.push_back(std::move(p));
    return GetN();
}

void TOrvAntialiasedLineSeries::DispatchValue(const TOrvPoint* APoint, double& AWidth, double& AOpacity,
                                              TPenStyle& AStyle, TPenMode& AMode) {
    AWidth = APoint->ZByte(0);
    AOpacity = APoint->ZByte(1) / 255.0;
    AStyle = TPenStyle(APoint->ZByte(2));
    AMode = TPenMode(APoint->ZByte(3));
}

void TOrvAntialiasedLineSeries::DrawSeries(TOrvBitmap* ABitmap, double AXMin, double AXMax, double AYMin,
                                           double AYMax, bool ALogX, bool ALogY, bool AReverseX, bool AReverseY) {
    if (!BeginDraw(ABitmap, AXMin, AXMax, AYMin, AYMax, ALogX, ALogY, AReverseX, AReverseY) || Points.empty())
        return;
    TEZLine ez;
    auto line = [&](const TOrvPoint& AProps, int AX1, int AY1, int AX2, int AY2) {
        double width, opacity;
        TPenStyle style;
        TPenMode mode;
        DispatchValue(&AProps, width, opacity, style, mode);
        ez.SetProperty(AProps.Color, width, opacity, 0, true, true, style, mode);
        ez.Line(AX1, AY1, AX2, AY2, Bitmap);
    };
    const int w = Bitmap->Width(), h = Bitmap->Height();
    const std::size_t n = Points.size();
    int x1, y1, x2, y2;
    switch (LayoutType) {
    case oasPolyLine:
        // Segment i joins point i − 1 to point i and takes colour, width and style from point i; a
        // segment with either end failing to transform is skipped, leaving a gap.
        for (std::size_t i = 1; i < n; ++i)
            if (TryTransferX(Points[i - 1].X, x1) && TryTransferY(Points[i - 1].Y, y1) &&
                TryTransferX(Points[i].X, x2) && TryTransferY(Points[i].Y, y2))
                line(Points[i], x1, y1, x2, y2);
        break;
    case oasSegments:
        // Points pair up as (0, 1), (2, 3) and so on, with properties from the first of each pair;
        // with an odd count the last point is unused.
        for (std::size_t i = 0; i + 1 < n; i += 2)
            if (TryTransferX(Points[i].X, x1) && TryTransferY(Points[i].Y, y1) &&
                TryTransferX(Points[i + 1].X, x2) && TryTransferY(Points[i + 1].Y, y2))
                line(Points[i], x1, y1, x2, y2);
        break;
    case oasHorizontal:
        for (const TOrvPoint& p : Points)
            if (TryTransferY(p.Y, y1)) line(p, 0, y1, w, y1);
        break;
    case oasVertical:
        for (const TOrvPoint& p : Points)
            if (TryTransferX(p.X, x1)) line(p, x1, 0, x1, h);
        break;
    }
}

} // namespace Orvanda
