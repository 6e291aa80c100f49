#pragma once
// Series that draw one mark per point: the marker series (a vertical line over the whole plot
// height with a flag at its foot and a label near the top, labels stacked so that they never
// overlap) and the shape series (a filled circle or a square frame around each point, with a
// label below it).
#include "graph/OrvGraphSeries.h"

namespace Orvanda {

class TOrvMarkerSeries : public TOrvGraphSeries {
public:
    TOrvMarkerSeries(const std::string& AName, int AReserve, TColor ABrushColor, TColor AFontColor);
    TColor BrushColor;
    TColor FontColor;
    TPenStyle PenStyle = psSolid;
    void DrawSeries(TOrvBitmap* ABitmap, double AXMin, double AXMax, double AYMin, double AYMax, bool ALogX,
                    bool ALogY, bool AReverseX, bool AReverseY) override;
};

class TOrvShapeSeries : public TOrvGraphSeries {
public:
    TOrvShapeSeries(const std::string& AName, TOrvShapeStyle AStyle, int AReserve);
    TOrvShapeStyle ShapeStyle;
    // False: Z is the half-size in pixels; true: in data units of both axes.
    bool SizeInDataUnits = false;
    void DrawSeries(TOrvBitmap* ABitmap, double AXMin, double AXMax, double AYMin, double AYMax, bool ALogX,
                    bool ALogY, bool AReverseX, bool AReverseY) override;
};

} // namespace Orvanda
