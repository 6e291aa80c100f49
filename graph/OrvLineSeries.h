#pragma once
// Series drawn as straight segments with the plot bitmap's pen: the fast line (one colour, with a
// min-max envelope when there are many more points than pixel columns), the semi-fast line (each
// segment in the colour of the point it leads to, gaps at points labelled "N") and the free line
// (independent labelled segments between point pairs).
#include "graph/OrvGraphSeries.h"

namespace Orvanda {

class TOrvFastLineSeries : public TOrvGraphSeries {
public:
    TOrvFastLineSeries(const std::string& AName, int AReserve, TColor AColor);
    TColor LineColor;
    void DrawSeries(TOrvBitmap* ABitmap, double AXMin, double AXMax, double AYMin, double AYMax, bool ALogX,
                    bool ALogY, bool AReverseX, bool AReverseY) override;

private:
    void LineToPoint(double AX, double AY);
};

class TOrvSemiFastLineSeries : public TOrvGraphSeries {
public:
    TOrvSemiFastLineSeries(const std::string& AName, int AReserve);
    void DrawSeries(TOrvBitmap* ABitmap, double AXMin, double AXMax, double AYMin, double AYMax, bool ALogX,
                    bool ALogY, bool AReverseX, bool AReverseY) override;
};

class TOrvFreeLineSeries : public TOrvGraphSeries {
public:
    TOrvFreeLineSeries(const std::string& AName, int AReserve);
    void DrawSeries(TOrvBitmap* ABitmap, double AXMin, double AXMax, double AYMin, double AYMax, bool ALogX,
                    bool ALogY, bool AReverseX, bool AReverseY) override;
};

} // namespace Orvanda
