#pragma once
// Series drawn as straight segments with the plot bitmap's pen: the fast line (one colour, with a
// min-max envelope when there are many more points than pixel columns), the semi-fast line (each
// segment in the colour of the point it leads to, gaps at points labelled "N") and the free line
// (independent labelled segments between point pairs).
#include "graph/OrvGraphSeries.h"

#include <memory>
#include <vector>

namespace Orvanda {

class TOrvFastLineSeries : public TOrvGraphSeries {
public:
    TOrvFastLineSeries(const std::string& AName, int AReserve, TColor AColor);
    TColor LineColor;
    void DrawSeries(TOrvBitmap* ABitmap, double AXMin, double AXMax, double AYMin, double AYMax, bool ALogX,
                    bool ALogY, bool AReverseX, bool AReverseY) override;

protected:
    // The drawing of ACount points whose coordinates AXAt(i) and AYAt(i) give.
    template <class TXAt, class TYAt>
    void DrawLine(std::size_t ACount, TXAt AXAt, TYAt AYAt);

private:
    void LineToPoint(double AX, double AY);
};

// A fast line over a sampled trace whose points are kept as two plain arrays, which each Assign
// overwrites in place: a long channel redrawn again and again reuses the storage instead of
// building points anew. Drawn exactly as the fast line draws the same points; Points stays empty,
// GetN and GetPoint answer from the arrays. Series over the same times (the panes of one channel)
// can share one array of x.
class TOrvTraceLineSeries : public TOrvFastLineSeries {
public:
    TOrvTraceLineSeries(const std::string& AName, TColor AColor);
    // Replaces the points by (AX[i], AY[i]), i < ACount, and the ranges by theirs; the arrays grow
    // only for a longer trace than any before. An x array shared with another series is let go
    // (the other keeps its points) and this series takes one of its own.
    void Assign(const double* AX, const double* AY, std::size_t ACount);
    // Replaces the points by (x of ASource's point i, AY[i]) for each point of ASource, sharing
    // ASource's x array and x range instead of copying them; ASource's next Assign writes a new x
    // array unless this series has let go of the shared one (Assign, AssignSharingX or ReleaseX).
    void AssignSharingX(const TOrvTraceLineSeries& ASource, const double* AY);
    // Empties the series, letting go of an x array shared with another.
    void ReleaseX();
    const double* XData() const { return FX ? FX->data() : nullptr; }
    const double* YData() const { return FY.data(); }

    int GetN() const override { return int(FCount); }
    // A copy of point AIndex (no label, the line colour), valid until the next call.
    TOrvPoint* GetPoint(int AIndex) override;
    int AddPoint(const std::string& ALabel, TColor AColor, double AX, double AY, double AZ) override;
    int FindClosestPointX(double AX, double& ADist) override;
    void DrawSeries(TOrvBitmap* ABitmap, double AXMin, double AXMax, double AYMin, double AYMax, bool ALogX,
                    bool ALogY, bool AReverseX, bool AReverseY) override;

private:
    void AssignY(const double* AY, std::size_t ACount);

    std::shared_ptr<std::vector<double>> FX;
    std::vector<double> FY;
    std::size_t FCount = 0;
    TOrvPoint FPoint;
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
