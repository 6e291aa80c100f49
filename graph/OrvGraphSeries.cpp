#include "graph/OrvGraphSeries.h"

#include <cmath>

namespace Orvanda {

TOrvGraphSeries::TOrvGraphSeries(const std::string& AName, int AReserve) : Name(AName) {
    if (AReserve > 0) Points.reserve(std::size_t(AReserve));
}

int TOrvGraphSeries::AddPoint(const std::string& ALabel, TColor AColor, double AX, double AY, double AZ) {
    TOrvPoint p(AX, AY, ALabel, AColor, float(AZ));
    WidenRanges(AX, AY);
    if (AZ > MaxZValue) MaxZValue = AZ;
    if (AZ < MinZValue) MinZValue = AZ;
    Points.push_back(std::move(p));
    return GetN();
}

void TOrvGraphSeries::WidenRanges(double AX, double AY) {
    if (AX > MaxXValue) MaxXValue = AX;
    if (AX < MinXValue) MinXValue = AX;
    if (AY > MaxYValue) MaxYValue = AY;
    if (AY < MinYValue) MinYValue = AY;
}

TOrvPoint* TOrvGraphSeries::GetPoint(int AIndex) {
    if (AIndex < 0 || AIndex >= GetN()) return nullptr;
    return &Points[std::size_t(AIndex)];
}

int TOrvGraphSeries::FindClosestPointX(double AX, double& ADist) {
    int best = -1;
    double bestDist = 0;
    for (int i = 0; i < GetN(); ++i) {
        const double d = std::fabs(AX - Points[std::size_t(i)].X);
        if (best < 0 || d < bestDist) {
            best = i;
            bestDist = d;
        }
    }
    if (best >= 0) ADist = bestDist;
    return best;
}

void TOrvGraphSeries::ModifyPointX(int AIndex, double AX) {
    if (AIndex < 0 || AIndex >= GetN()) return;
    Points[std::size_t(AIndex)].X = AX;
    if (AX > MaxXValue) MaxXValue = AX;
    if (AX < MinXValue) MinXValue = AX;
}

void TOrvGraphSeries::ModifyPointY(int AIndex, double AY) {
    if (AIndex < 0 || AIndex >= GetN()) return;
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
    Canvas = ABitmap ? &ABitmap->Canvas() : nullptr;
    if (!ABitmap || ABitmap->Empty()) return false;
    const double dx = AXMax - AXMin, dy = AYMax - AYMin;
    return std::isfinite(dx) && std::isfinite(dy) && dx != 0 && dy != 0;
}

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
    return ReverseY ? h * t : h - h * t;
}

int TOrvGraphSeries::TransferX(double AX) const { return TruncPixelOrZero(PixelX(AX)); }
int TOrvGraphSeries::TransferY(double AY) const { return TruncPixelOrZero(PixelY(AY)); }
bool TOrvGraphSeries::TryTransferX(double AX, int& APixel) const { return TruncPixel(PixelX(AX), APixel); }
bool TOrvGraphSeries::TryTransferY(double AY, int& APixel) const { return TruncPixel(PixelY(AY), APixel); }

} // namespace Orvanda
