/*
 * Draws antialiased thick lines into a 32-bit image by scanning the rows around each segment. Each
 * pixel's coverage comes from its distance to the segment, times a dash pattern value and the
 * opacity, and the pen colour is then blended into the pixel's blue, green and red bytes. Line
 * does the per-pixel work, and LineCut works out mitre cut slopes from the neighbouring points.
 * Path and PolyLine chain segments and carry the dash offset from one segment to the next; Bezier,
 * SuperShape, Ellips and Recangle sample their outlines into points and hand them on. DistanceLine
 * leaves its results in members that the scan loop reads after every pixel, so SetDisConst must
 * first run for the same segment. Without antialiasing, every shape but SuperShape falls back to
 * the canvas pen or a QPainter.
 */
#include "graph/EZLine.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace Orvanda {

namespace {

// Only a sentinel: callers test it with >=, so a finite slope at or above it also counts as
// vertical.
constexpr double Vertical = 1e30; // slope of a vertical line
constexpr double Pi = 3.14159265358979323846;

// Round to the nearest integer, ties to even.
double RoundEven(double AValue) { return std::nearbyint(AValue); }
// x − N04 rounded: floor(x) except within about 1e-15 below the next integer. Worked out in
// extended precision: in double, 255 − N04 would be exactly 254.5 and round down to 254.
double RoundDown(double AValue) { return double(std::nearbyintl(static_cast<long double>(AValue) - 0.499999999999999L)); }

// Screen y grows downwards; a zero dx gives the Vertical sentinel instead of a division by zero.
double SlopeOf(double ADx, double ADy) { return ADx == 0 ? Vertical : ADy / ADx; }
// Zero counts as positive.
int SignOf(double AValue) { return AValue >= 0 ? 1 : -1; }

// Turns the two slopes into angles shifted by 2π, corrects the neighbour's angle by π when it runs
// leftwards (AA = -1), and maps vertical slopes to ±3π/2 by the sign of their y direction. It then
// averages the angles, adds π/2 when AM1 is positive, and returns the tangent as the cut slope.
// Example: AM1 = 0 with a downward vertical neighbour gives t1 = 2π, t2 = -3π/2, t = π/4 and slope
// 1, a 45° mitre.
double Bisector(int AA, int AB, int AC, double AM1, double AM2) {
    double t2 = std::atan(AM2) + 2 * Pi;
    if (AA == -1) t2 -= Pi;
    if (AM2 >= Vertical && AB == -1) t2 = 3 * Pi / 2;
    if (AM2 >= Vertical && AB == 1) t2 = -3 * Pi / 2;
    double t1 = std::atan(AM1) + 2 * Pi;
    if (AM1 >= Vertical && AC == -1) t1 = 3 * Pi / 2;
    if (AM1 >= Vertical && AC == 1) t1 = -3 * Pi / 2;
    double t = (t1 + t2) / 2;
    if (AM1 > 0) t += Pi / 2;
    return std::tan(t);
}

// Which side of the cut through AC with slope AM the pixel lies on, for a segment of slope AS.
bool CutSide(double APx, double APy, double ACx, double ACy, double AM, double AS, bool AReversed) {
    // v is the pixel's signed offset from the cut line; the flips below make the answer depend on
    // the segment's slope and direction rather than only on the cut's.
    const double dx = APx - ACx, dy = APy - ACy;
    const double v = (AReversed && AS < Vertical) ? -AM * dy - dx : dy - AM * dx;
    bool k = v < 0;
    if (AReversed) {
        if (AS != 0 && AS < Vertical && -1 / AS < AM) k = !k;
    } else if (AM <= 0) {
        if (AS != 0 && AM < AS) k = !k;
        if (AS < 0) k = !k;
    } else {
        if (AS <= 0) k = !k;
        if (AM < AS) k = !k;
    }
    // Pixels within 0.001 of the cut count as false, so they are kept at an end cut and dropped at
    // a start cut.
    if (std::fabs(v) < 0.001) k = false;
    return k;
}

} // namespace

TImageRows RowsOf(QImage& AImage) {
    TImageRows rows;
    // An empty result has a null Base, which Line checks before drawing.
    if (AImage.isNull() || AImage.depth() != 32) return rows;
    rows.Base = AImage.bits();
    rows.Stride = AImage.bytesPerLine();
    rows.Width = AImage.width();
    rows.Height = AImage.height();
    return rows;
}

TEZLine::TEZLine() = default;

void TEZLine::SetProperty(TColor AColor, double AWidth, double AOpacity, double AOffset, bool AAntialias, bool AEnds,
                          TPenStyle AStyle, TPenMode AMode) {
    Color = AColor;
    Width = AWidth;
    Opacity = AOpacity;
    Offset = AOffset;
    Antialias = AAntialias;
    Ends = AEnds;
    PenStyle = AStyle;
    PenMode = AMode;
}

// Dash has a period of 4π px from |sin(AS/4)| and is off where 3|sin| < 0.5; Dot is on for half of
// each 2π. Any style not listed gives 0, so nothing is drawn.
double TEZLine::Pattern(TPenStyle AStyle, double AS) {
    double v;
    switch (AStyle) {
    case psSolid:
    case psInsideFrame: v = 1; break;
    case psDash: v = std::fabs(3 * std::sin(AS / 4)) - 0.5; break;
    case psDot: v = 2 * std::sin(AS); break;
    case psDashDot: {
        const double b = std::min(3 * std::sin(AS / 3), 1.0);
        v = b > 0 ? b : std::sin(AS);
        break;
    }
    case psDashDotDot: {
        const double b = std::min(3 * std::sin(AS / 4), 1.0);
        v = b > 0 ? b : std::sin(AS - 2);
        break;
    }
    default: v = 0; break;
    }
    return std::clamp(v, 0.0, 1.0);
}

std::uint8_t TEZLine::Blend(TPenMode AMode, std::uint8_t APen, std::uint8_t ADest, int ACoverage) {
    // pmNop and any value past pmNotXor leave the destination byte as it was.
    if (AMode == pmNop || AMode > pmNotXor) return ADest;
    const int op = ApplyPenMode(AMode, APen, ADest);
    // Dividing by 256 rather than 255 means full coverage of op 255 over 0 gives 65025 >> 8 = 254.
    return std::uint8_t((op * ACoverage + ADest * (255 - ACoverage)) >> 8);
}

void TEZLine::SetDisConst(double AX1, double AY1, double AX2, double AY2) {
    SegLength = std::sqrt((AX1 - AX2) * (AX1 - AX2) + (AY1 - AY2) * (AY1 - AY2));
    SegLength2 = SegLength * SegLength;
    SegDyNeg = AY1 - AY2;
    SegDy = AY2 - AY1;
    SegDx = AX2 - AX1;
}

// Needs SetDisConst for the same end points first, because it reads SegLength and SegLength2. The
// width argument is ignored.
double TEZLine::DistanceLine(double APx, double APy, double AX1, double AY1, double AX2, double AY2, double,
                             bool AReversed) {
    const double l = SegLength;
    double t = 0, g = 0, d;
    if (l == 0) {
        d = std::hypot(APx - AX1, APy - AY1);
    } else {
        // t is the projection of the pixel onto the segment (0 at the first point, 1 at the
        // second); g is the cross product scaled so that g·l is the signed perpendicular distance.
        t = ((APx - AX1) * (AX2 - AX1) + (APy - AY1) * (AY2 - AY1)) / SegLength2;
        g = ((APx - AX1) * (AY2 - AY1) - (APy - AY1) * (AX2 - AX1)) / SegLength2;
        // Beyond either end the distance is measured to that end point, which gives the line round
        // caps.
        if (t > 1) d = std::hypot(APx - AX2, APy - AY2);
        else if (t < 0) d = std::hypot(APx - AX1, APy - AY1);
        else d = std::fabs(g * l);
    }
    // Measured from the caller's first point even when the end points were swapped, so dashes keep
    // their direction.
    PosAlong = AReversed ? l * (1 - t) : l * t;
    PerpDist = g * l;
    SegParam = t;
    return d;
}

double TEZLine::Line(int AX1, int AY1, int AX2, int AY2, TOrvBitmap* ABitmap, bool AStartOpen, bool AEndOpen,
                     double AStartCut, double AEndCut, double ASlope, double AOffset) {
    // The return value is the dash offset for the next segment; it is returned even when nothing
    // is drawn.
    const double result = AOffset + std::hypot(double(AX2) - AX1, double(AY2) - AY1);
    if (!Antialias || !(Width >= 0.01) || !ABitmap) return result;
    TImageRows rows = RowsOf(ABitmap->Image());
    if (!rows.Base) return result;
    const long long w = rows.Width, h = rows.Height;
    // Below one pixel the band shrinks faster: a width of 0.5 gives w1 = 0, and coverage then
    // comes from the soft edge alone.
    const double w1 = Width >= 1 ? Width : 2 * Width - 1;
    if (!std::isfinite(w1) || w1 > 1e6) return result;
    // Width 2 gives a margin of 3; a segment lying wholly beyond one image side by more than this
    // cannot touch the image.
    const long long margin = (long long)RoundEven(w1 / 2 + 2);
    if ((AX1 >= w + margin && AX2 >= w + margin) || (AX1 < -margin && AX2 < -margin) ||
        (AY1 >= h + margin && AY2 >= h + margin) || (AY1 < -margin && AY2 < -margin))
        return result;

    const TColor rgb = ColorToRGB(Color);
    // Ordered blue, green, red to match the byte layout of a pixel; the fourth byte is never
    // written.
    const std::uint8_t pen[3] = {GetBValue(rgb), GetGValue(rgb), GetRValue(rgb)};
    // The end points as passed in carry the joint cuts.
    const double sx1 = AX1, sy1 = AY1, sx2 = AX2, sy2 = AY2;
    long long x1 = AX1, y1 = AY1, x2 = AX2, y2 = AY2;
    bool reversed = false;
    // After this, y1 <= y2; a horizontal segment ends up running right to left.
    if ((x1 >= x2 && y1 > y2) || (x1 <= x2 && y1 >= y2)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
        reversed = true;
    }
    if (!Ends) AStartOpen = AEndOpen = true;
    const double w2 = w1 + 2;
    // Width 2 gives w2 = 4 and half = 3 columns and rows of scan beyond the end points.
    const long long half = (long long)RoundDown(w2 / 2 + 1);
    SetDisConst(double(x1), double(y1), double(x2), double(y2));
    auto clamp = [](long long AV, long long ALo, long long AHi) { return AV < ALo ? ALo : (AV > AHi ? AHi : AV); };
    const long long cx1 = clamp(x1, half, w - 1 - half), cx2 = clamp(x2, half, w - 1 - half);
    const long long cy1 = clamp(y1, half, h - 1 - half), cy2 = clamp(y2, half, h - 1 - half);

    // DistanceLine runs before the bounds test because the scan loops read PerpDist even for
    // columns outside the image.
    auto pixel = [&](long long AC, long long AR) {
        const double d = DistanceLine(double(AC), double(AR), double(x1), double(y1), double(x2), double(y2), w2,
                                      reversed);
        if (AC < 0 || AC >= w || AR < 0 || AR >= h) return;
        const double e = w2 - 2 * d;
        int a;
        // e is the band width left at this distance. For example, e = 1.5 gives 255·sin²(0.75) ≈
        // 118, and e >= 3 gives full coverage.
        if (e >= N3) a = 255;
        else if (e < N0) a = 0;
        else a = int(RoundDown(N255 * std::sin(e * N05) * std::sin(e * N05)));
        if (a <= 0) return;
        // A pixel must lie inside both the end cut and the start cut; open ends skip their test.
        if (!AEndOpen && CutSide(double(AC), double(AR), sx2, sy2, AEndCut, ASlope, reversed)) return;
        if (!AStartOpen && !CutSide(double(AC), double(AR), sx1, sy1, AStartCut, ASlope, reversed)) return;
        const double cover = RoundDown(Pattern(PenStyle, PosAlong + AOffset) * a * Opacity);
        if (!(cover > 0)) return;
        const int a2 = cover >= 255 ? 255 : int(cover);
        std::uint8_t* px = rows.Pixel(int(AC), int(AR));
        for (int i = 0; i < 3; ++i) px[i] = Blend(PenMode, pen[i], px[i], a2);
    };

    // Rows outside the image are not scanned; columns are limited to the image as well.
    const long long rowFirst = std::max(cy1 - half, 0LL), rowLast = std::min(cy2 + half, h - 1);
    // Segments running down-right, and vertical ones, are scanned left to right; the others are
    // scanned right to left.
    if ((x2 - x1) * (y2 - y1) >= 0 && y2 != y1) {
        long long start = cx1 - half;
        for (long long r = rowFirst; r <= rowLast; ++r) {
            for (long long c = std::max(start, 0LL), last = std::min(cx2 + half, w - 1); c <= last; ++c) {
                pixel(c, r);
                // A column still left of the band becomes the next row's start, so each row skips
                // the empty space before the line; the scan leaves a row once it passes the band.
                if (PerpDist < 1 - w2 / 2) start = c;
                if (PerpDist > w2 / 2) break;
            }
        }
    } else {
        long long start = cx1 + half;
        for (long long r = rowFirst; r <= rowLast; ++r) {
            for (long long c = std::min(start, w - 1), last = std::max(cx2 - half, 0LL); c >= last; --c) {
                pixel(c, r);
                if (PerpDist > w2 / 2 - 1) start = c;
                if (PerpDist < -w2 / 2) break;
            }
        }
    }
    return result;
}

void TEZLine::CanvasPen(TOrvCanvas& ACanvas) const {
    // The width is floored and held to 0…1000; a non-finite width becomes 1.
    const double width = RoundDown(Width);
    ACanvas.Pen.Width = std::isfinite(width) ? int(std::clamp(width, 0.0, 1000.0)) : 1;
    ACanvas.Pen.Color = Color;
    ACanvas.Pen.Style = PenStyle;
    ACanvas.Pen.Mode = PenMode;
}

double TEZLine::Line(int AX1, int AY1, int AX2, int AY2, TOrvBitmap* ABitmap) {
    // Returns Offset plus the segment length, without storing it in Offset.
    if (!ABitmap || ABitmap->Empty()) return Offset;
    const double result = Line(AX1, AY1, AX2, AY2, ABitmap, true, true, 0, 0, 0, Offset);
    if (!Antialias) {
        TOrvCanvas& c = ABitmap->Canvas();
        CanvasPen(c);
        c.MoveTo(AX1, AY1);
        c.LineTo(AX2, AY2);
    }
    return result;
}

double TEZLine::LineCut(int AXPrev, int AYPrev, int AX1, int AY1, int AX2, int AY2, int AXNext, int AYNext,
                        bool AStartOpen, bool AEndOpen, TOrvBitmap* ABitmap, double AOffset) {
    // Cut slopes are computed only for closed ends, from the previous point at the start and the
    // next point at the end.
    const double slope = SlopeOf(double(AX2) - AX1, double(AY2) - AY1);
    double startCut = 0, endCut = 0;
    if (!AStartOpen)
        startCut = Bisector(SignOf(double(AX1) - AXPrev), SignOf(double(AY1) - AYPrev), SignOf(double(AY2) - AY1),
                            slope, SlopeOf(double(AX1) - AXPrev, double(AY1) - AYPrev));
    if (!AEndOpen)
        endCut = Bisector(SignOf(double(AXNext) - AX2), SignOf(double(AYNext) - AY2), SignOf(double(AY2) - AY1),
                          slope, SlopeOf(double(AXNext) - AX2, double(AYNext) - AY2));
    return Line(AX1, AY1, AX2, AY2, ABitmap, AStartOpen, AEndOpen, startCut, endCut, slope, AOffset);
}

double TEZLine::Path(const TFPoints& APoints, bool AClosed, TOrvBitmap* ABitmap, double AOffset) {
    const int n = int(APoints.size());
    const int segments = AClosed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const QPoint& p1 = APoints[std::size_t(i)];
        const QPoint& p2 = APoints[std::size_t((i + 1) % n)];
        // A closed path wraps indices around; an open path clamps them, so its outer ends are left
        // open.
        const QPoint& prev = AClosed ? APoints[std::size_t((i - 1 + n) % n)] : APoints[std::size_t(std::max(i - 1, 0))];
        const QPoint& next =
            AClosed ? APoints[std::size_t((i + 2) % n)] : APoints[std::size_t(std::min(i + 2, n - 1))];
        const bool startOpen = !AClosed && i == 0;
        const bool endOpen = !AClosed && i == segments - 1;
        AOffset = LineCut(prev.x(), prev.y(), p1.x(), p1.y(), p2.x(), p2.y(), next.x(), next.y(), startOpen, endOpen,
                          ABitmap, AOffset);
    }
    return AOffset;
}

double TEZLine::PolyLine(const QPoint* APoints, int AHigh, TOrvBitmap* ABitmap) {
    if (!ABitmap || ABitmap->Empty() || !APoints || AHigh < 0) return Offset;
    // AHigh is the index of the last point, so points holds AHigh + 1 entries.
    const TFPoints points(APoints, APoints + AHigh + 1);
    if (Antialias) {
        for (int i = 0; i < AHigh; ++i) {
            const QPoint& p1 = points[std::size_t(i)];
            const QPoint& p2 = points[std::size_t(i + 1)];
            const QPoint& prev = points[std::size_t(std::max(i - 1, 0))];
            const QPoint& next = points[std::size_t(std::min(i + 2, AHigh))];
            // Offset is stored after each segment so that a dash pattern runs on across segments
            // and across later calls.
            Offset = LineCut(prev.x(), prev.y(), p1.x(), p1.y(), p2.x(), p2.y(), next.x(), next.y(), i == 0,
                             i == AHigh - 1, ABitmap, Offset);
        }
        return Offset;
    }
    TOrvCanvas& c = ABitmap->Canvas();
    CanvasPen(c);
    c.MoveTo(points[0].x(), points[0].y());
    for (std::size_t i = 1; i < points.size(); ++i) c.LineTo(points[i].x(), points[i].y());
    return Offset;
}

double TEZLine::Bezier(int AX1, int AY1, int AX2, int AY2, int AX3, int AY3, int AX4, int AY4, TOrvBitmap* ABitmap) {
    if (!ABitmap || ABitmap->Empty()) return Offset;
    if (!Antialias) {
        QPainter painter(&ABitmap->Image());
        QPen pen(ToQColor(Color));
        pen.setWidth(std::max(1, int(std::clamp(RoundDown(Width), 0.0, 1000.0))));
        painter.setPen(pen);
        QPainterPath path(QPointF(AX1, AY1));
        path.cubicTo(AX2, AY2, AX3, AY3, AX4, AY4);
        painter.drawPath(path);
        return Offset;
    }
    TFPoints points;
    // Samples the cubic at 31 evenly spaced values of t and drops consecutive points that round to
    // the same pixel.
    for (int j = 0; j <= 30; ++j) {
        const double t = j / 30.0, u = 1 - t;
        const double x = u * u * u * AX1 + 3 * u * u * t * AX2 + 3 * u * t * t * AX3 + t * t * t * AX4;
        const double y = u * u * u * AY1 + 3 * u * u * t * AY2 + 3 * u * t * t * AY3 + t * t * t * AY4;
        const QPoint p(int(RoundEven(x)), int(RoundEven(y)));
        if (points.empty() || points.back() != p) points.push_back(p);
    }
    if (points.size() < 2) return Offset;
    return PolyLine(points.data(), int(points.size()) - 1, ABitmap);
}

void TEZLine::SuperShape(int ACx, int ACy, double AScale, double ARotation, double AM, double AN1, double AN2,
                         double AN3, double AEndAngle, double AStep, TOrvBitmap* ABitmap) {
    if (!ABitmap || ABitmap->Empty() || !Antialias) return;
    // Exponents at or below 0.01, a step that is not positive and a non-finite end angle draw
    // nothing; without antialiasing nothing is drawn either.
    if (AN1 < 0.01 || AN2 <= 0.01 || AN3 <= 0.01 || !(AStep > 0) || !std::isfinite(AEndAngle)) return;
    const double rho = ARotation * Pi / 180;
    TFPoints points;
    // Caps the sample count at one million steps.
    const long long count = (long long)std::min(std::floor(AEndAngle / AStep), 1e6);
    for (long long j = 0; j <= count; ++j) {
        const double phi = j * AStep;
        const double den = std::pow(std::pow(std::fabs(std::cos(AM * phi / 4)), AN2) +
                                        std::pow(std::fabs(std::sin(AM * phi / 4)), AN3),
                                    1 / AN1);
        QPoint p(0, 0);
        if (den != 0) {
            const double r = AScale / den;
            const double x = RoundEven(r * std::cos(phi + rho)) + ACx, y = RoundEven(r * std::sin(phi + rho)) + ACy;
            int px, py;
            // Points that TruncPixel cannot turn into pixel coordinates are left out.
            if (!TruncPixel(x, px) || !TruncPixel(y, py)) continue;
            p = QPoint(px, py);
        }
        if (points.empty() || points.back() != p) points.push_back(p);
    }
    if (points.size() >= 2) Path(points, false, ABitmap, 0);
}

void TEZLine::Ellips(int ACx, int ACy, int AX2, int AY2, TOrvBitmap* ABitmap) {
    if (!ABitmap || ABitmap->Empty()) return;
    const int rx = std::abs(AX2 - ACx), ry = std::abs(AY2 - ACy);
    if (!Antialias) {
        TOrvCanvas& c = ABitmap->Canvas();
        CanvasPen(c);
        // The brush is cleared so that only the outline is drawn, then restored.
        const TBrushStyle saved = c.Brush.Style;
        c.Brush.Style = bsClear;
        c.Ellipse(ACx - rx, ACy - ry, AX2 + 1, AY2 + 1);
        c.Brush.Style = saved;
        return;
    }
    TFPoints points;
    for (int k = 0; k < 48; ++k) {
        // The 48 points lie 2/15 rad apart, the last at about 6.27 rad, just short of a full turn;
        // the closed path joins it back to the first.
        const double theta = k * 2.0 / 15.0;
        points.emplace_back(int(RoundEven(ACx + rx * std::cos(theta))), int(RoundEven(ACy + ry * std::sin(theta))));
    }
    Path(points, true, ABitmap, 0);
}

void TEZLine::Recangle(int AX1, int AY1, int AX2, int AY2, TOrvBitmap* ABitmap) {
    if (!ABitmap || ABitmap->Empty()) return;
    if (!Antialias) {
        TOrvCanvas& c = ABitmap->Canvas();
        CanvasPen(c);
        const TBrushStyle saved = c.Brush.Style;
        c.Brush.Style = bsClear;
        // The right and bottom edges are passed one past the corner.
        c.Rectangle(AX1, AY1, AX2 + 1, AY2 + 1);
        c.Brush.Style = saved;
        return;
    }
    const TFPoints points{{AX1, AY1}, {AX2, AY1}, {AX2, AY2}, {AX1, AY2}};
    Path(points, true, ABitmap, 0);
}

} // namespace Orvanda
