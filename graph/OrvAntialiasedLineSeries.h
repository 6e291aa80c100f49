#pragma once
// Smooth, optionally translucent and patterned lines drawn through the antialiased rasteriser,
// with width, opacity, pen style and pen mode chosen per point. The layout decides whether the
// points form one polyline, separate segments, or full-width horizontal or full-height vertical
// lines.
#include "graph/OrvGraphSeries.h"

namespace Orvanda {

enum TOrvAntialiaseSeriesType : std::uint8_t { oasPolyLine = 0, oasSegments = 1, oasHorizontal = 2, oasVertical = 3 };

class TOrvAntialiasedLineSeries : public TOrvGraphSeries {
public:
    TOrvAntialiasedLineSeries(const std::string& AName, int AReserve, TOrvAntialiaseSeriesType AType);
    TOrvAntialiaseSeriesType LayoutType;

    using TOrvGraphSeries::AddPoint;
    // A point whose Z holds the line's width, opacity, pen style and pen mode, one byte each
    // (width and opacity × 255 truncated to their low 8 bits). The z range is not touched.
    int AddPoint(double AX, double AY, TColor AColor, double AWidth, double AOpacity, TPenStyle AStyle,
                 TPenMode AMode);
    static void DispatchValue(const TOrvPoint* APoint, double& AWidth, double& AOpacity, TPenStyle& AStyle,
                              TPenMode& AMode);

    void DrawSeries(TOrvBitmap* ABitmap, double AXMin, double AXMax, double AYMin, double AYMax, bool ALogX,
                    bool ALogY, bool AReverseX, bool AReverseY) override;
};

} // namespace Orvanda
