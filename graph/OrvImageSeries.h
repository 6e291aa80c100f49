#pragma once
// A rectangular grid of values drawn as a false-colour image: each point is one cell (row-major,
// row 0 first) whose Z is mapped through a 256-entry colour map between the smallest and the
// largest finite Z; a cell whose Z is not finite stays empty (white). The image is rendered once,
// at the first paint, and stretched over the points' data rectangle at every paint.
#include "graph/OrvColorMaps.h"
#include "graph/OrvGraphSeries.h"

#include <QImage>

namespace Orvanda {

class TOrvImageSeries : public TOrvGraphSeries {
public:
    TOrvImageSeries(const std::string& AName, int AWidth, int AHeight, const std::string& AColorMap);
    int GridWidth;
    int GridHeight;
    TOrvColorMap ColorMap;

    // The rendered image, one pixel per cell (null before the first paint).
    const QImage& ImageBitmap() const { return FImage; }

    void DrawSeries(TOrvBitmap* ABitmap, double AXMin, double AXMax, double AYMin, double AYMax, bool ALogX,
                    bool ALogY, bool AReverseX, bool AReverseY) override;

private:
    void RenderImage();
    QImage FImage;
};

} // namespace Orvanda
