/*
 * Renders the grid into a false-colour image at the first paint and stretches that image over the
 * series' data rectangle at every paint. The constructor reserves one point per cell, or none when
 * the grid is empty or too large. RenderImage finds the finite Z extremes and maps each finite Z
 * to one of 256 colour-map entries. DrawSeries renders only while the image is still null.
 */
#include "graph/OrvImageSeries.h"

#include <algorithm>
#include <cmath>

namespace Orvanda {

namespace {
// A grid larger than this is not rendered (it could not be shown and would exhaust memory).
constexpr long long MaxCells = 1LL << 26;
} // namespace

// The product is taken in long long so it cannot overflow int before the MaxCells check; a 100000
// x 100000 grid is refused and reserves 0.
TOrvImageSeries::TOrvImageSeries(const std::string& AName, int AWidth, int AHeight, const std::string& AColorMap)
    : TOrvGraphSeries(AName, (AWidth > 0 && AHeight > 0 && (long long)AWidth * AHeight <= MaxCells) ? AWidth * AHeight : 0),
      GridWidth(AWidth), GridHeight(AHeight), ColorMap(ColorMapByName(AColorMap)) {
    SeriesType = ostImage;
}

void TOrvImageSeries::RenderImage() {
    if (GridWidth <= 0 || GridHeight <= 0 || (long long)GridWidth * GridHeight > MaxCells) return;
    FImage = QImage(GridWidth, GridHeight, QImage::Format_RGB32);
    FImage.fill(Qt::white); // cells without a point stay white
    // Only cells that have both a point and a grid slot are read: missing points leave their cells
    // white, and extra points are ignored.
    const std::size_t cells = std::min<std::size_t>(Points.size(), std::size_t(GridWidth) * std::size_t(GridHeight));
    double zmin = OrvRangeStart, zmax = -OrvRangeStart;
    for (std::size_t k = 0; k < cells; ++k) {
        const double z = Points[k].Z;
        if (!std::isfinite(z)) continue;
        zmin = std::min(zmin, z);
        zmax = std::max(zmax, z);
    }
    double range = zmax - zmin;
    // A constant grid gives range 0; zmin 0 and range 1 then scale Z directly, so Z = 0.5 gives
    // index 127 and Z = 5 clamps to 255.
    if (range <= 0 || !std::isfinite(range)) {
        zmin = 0;
        range = 1;
    }
    for (std::size_t k = 0; k < cells; ++k) {
        // A cell whose value is not finite stays empty.
        if (!std::isfinite(Points[k].Z)) continue;
        // With zmin 2 and zmax 6, Z = 5 gives 3/4 * 255 = 191.25, so index 191; Z = 6 reaches
        // entry 255.
        const double scaled = (Points[k].Z - zmin) / range * 255;
        // Indices are limited to the map.
        const int index = std::isnan(scaled) ? 0 : int(std::clamp(std::trunc(scaled), 0.0, 255.0));
        // Row-major: in a grid 5 wide, cell 13 lands at column 3, row 2.
        const int column = int(k % std::size_t(GridWidth)), row = int(k / std::size_t(GridWidth));
        // With Format_RGB32 each pixel is one uint32, so the colour is written straight into the
        // scan line.
        reinterpret_cast<std::uint32_t*>(FImage.scanLine(row))[column] = ToPixel(ColorMap[std::size_t(index)]);
    }
}

void TOrvImageSeries::DrawSeries(TOrvBitmap* ABitmap, double AXMin, double AXMax, double AYMin, double AYMax,
                                 bool ALogX, bool ALogY, bool AReverseX, bool AReverseY) {
    if (!BeginDraw(ABitmap, AXMin, AXMax, AYMin, AYMax, ALogX, ALogY, AReverseX, AReverseY)) return;
    // Later paints reuse FImage as it stands, so changes to Points after the first paint are not
    // rendered again here.
    if (FImage.isNull()) RenderImage();
    // Still null means RenderImage refused the grid size, and nothing is drawn.
    if (FImage.isNull()) return;
    int left, top, right, bottom;
    // The corners come from the series' x and y ranges; if any corner cannot be placed, the image
    // is skipped entirely.
    if (!TryTransferX(MinXValue, left) || !TryTransferY(MinYValue, top) || !TryTransferX(MaxXValue, right) ||
        !TryTransferY(MaxYValue, bottom))
        return;
    Canvas->StretchDraw(left, top, right, bottom, FImage);
}

} // namespace Orvanda
