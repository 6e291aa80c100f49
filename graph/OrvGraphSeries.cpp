/*
 * Keeps a series' points with running extremes of x, y and z, and maps data values to pixels of
 * the bitmap being drawn. AddPoint and ModifyPointX/Y only widen the extremes; only ClearPoints
 * resets them. BeginDraw stores the bitmap, the axis ranges (in decades on logarithmic axes) and
 * the flags that PixelX and PixelY read, so a series' DrawSeries must call it before any Transfer
 * call.
 */
#include "graph/OrvGraphSeries.h"

#include <cmath>

namespace Orvanda {

TOrvGraphSeries::TOrvGraphSeries(const std::string& AName, int AReserve) : Name(AName) {
    if (AReserve > 0) Points.reserve(std::size_t(AReserve));
}

// Z is stored as a float while the z extremes use the double. The result is the new count, one
// more than the new point's index.
int TOrvGraphSeries::AddPoint(const std::string& ALabel, TColor AColor, double AX, double AY, double AZ) {
    TOrvPoint p(AX, AY, ALabel, AColor, float(AZ));
    WidenRanges(AX, AY);
    if (AZ > MaxZValue) MaxZValue = AZ;
    if (AZ < MinZValue) MinZValue = AZ;
    Points.push_back(std::move(p));
    return GetN();
}

// Starting from ±OrvRangeStart, the first point sets both the minimum and the maximum.
void TOrvGraphSeries::WidenRanges(double AX, double AY) {
    if (AX > MaxXValue) MaxXValue = AX;
    if (AX < MinXValue) MinXValue = AX;
    if (AY > MaxYValue) MaxYValue = AY;
    if (AY < MinYValue) MinYValue = AY;
}

void TOrvGraphSeries::ClearPoints() {
    Points.clear();
    ResetRanges();
}

void TOrvGraphSeries::ResetRanges() {
    MaxXValue = MaxYValue = MaxZValue = -OrvRangeStart;
    MinXValue = MinYValue = MinZValue = OrvRangeStart;
}

// Returns null for an index out of range.
TOrvPoint* TOrvGraphSeries::GetPoint(int AIndex) {
    if (AIndex < 0 || std::size_t(AIndex) >= Points.size()) return nullptr;
    return &Points[std::size_t(AIndex)];
}

int TOrvGraphSeries::FindClosestPointX(double AX, double& ADist) {
    const TOrvPoint* p = Points.data();
    return ClosestX(Points.size(), [p](std::size_t i) { return p[i].X; }, AX, ADist);
}

// Moving an extreme point inwards leaves the old extreme in place.
void TOrvGraphSeries::ModifyPointX(int AIndex, double AX) {
    if (AIndex < 0 || std::size_t(AIndex) >= Points.size()) return;
    Points[std::size_t(AIndex)].X = AX;
    if (AX > MaxXValue) MaxXValue = AX;
    if (AX < MinXValue) MinXValue = AX;
}

void TOrvGraphSeries::ModifyPointY(int AIndex, double AY) {
    if (AIndex < 0 || std::size_t(AIndex) >= Points.size()) return;
    Points[std::size_t(AIndex)].Y = AY;
    if (AY > MaxYValue) MaxYValue = AY;
    if (AY < MinYValue) MinYValue = AY;
}

bool TOrvGraphSeries::BeginDraw(TOrvBitmap* ABitmap, double AXMin, double AXMax, double AYMin, double AYMax,
                                bool ALogX, bool ALogY, bool AReverseX, bool AReverseY) {
    Bitmap = ABitmap;
    XMin = AXMin;
    XMax = AXMax;
    YMin = AYMin;
    YMax = AYMax;
    LogX = ALogX;
    LogY = ALogY;
    ReverseX = AReverseX;
    ReverseY = AReverseY;
    // The state is stored even when false is returned.
    Canvas = ABitmap ? &ABitmap->Canvas() : nullptr;
    if (!ABitmap || ABitmap->Empty()) return false;
    const double dx = AXMax - AXMin, dy = AYMax - AYMin;
    return std::isfinite(dx) && std::isfinite(dy) && dx != 0 && dy != 0;
}

// With XMin 0, XMax 10 and a width of 200, AX = 2.5 gives t = 0.25, which is pixel 50, or 150 when
// reversed. On a log axis AX = 100 with XMin 1 and XMax 3 gives t = 0.5. A non-positive value goes
// to the left edge, or to the right edge when reversed.
double TOrvGraphSeries::PixelX(double AX) const {
    const double w = Bitmap ? Bitmap->Width() : 0;
    double t;
    if (LogX) {
        if (!(AX > 0)) return ReverseX ? w : 0.0;
        t = (std::log10(AX) - XMin) / (XMax - XMin);
    } else {
        t = (AX - XMin) / (XMax - XMin);
    }
    return ReverseX ? w - w * t : w * t;
}

double TOrvGraphSeries::PixelY(double AY) const {
    const double h = Bitmap ? Bitmap->Height() : 0;
    double t;
    if (LogY) {
        if (!(AY > 0)) return ReverseY ? 0.0 : h;
        t = (std::log10(AY) - YMin) / (YMax - YMin);
    } else {
        t = (AY - YMin) / (YMax - YMin);
    }
    // Screen rows grow downwards, so an unreversed axis puts larger values higher up.
    return ReverseY ? h * t : h - h * t;
}

int TOrvGraphSeries::TransferX(double AX) const { return TruncPixelOrZero(PixelX(AX)); }
int TOrvGraphSeries::TransferY(double AY) const { return TruncPixelOrZero(PixelY(AY)); }
bool TOrvGraphSeries::TryTransferX(double AX, int& APixel) const { return TruncPixel(PixelX(AX), APixel); }
bool TOrvGraphSeries::TryTransferY(double AY, int& APixel) const { return TruncPixel(PixelY(AY), APixel); }

} // namespace Orvanda
