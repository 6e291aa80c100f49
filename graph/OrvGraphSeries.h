#pragma once
// Plot points and the abstract base of every series kind the plot control draws. A series is
// filled with points and handed to TOrvGraph::AddSeries, which owns it from then on; at each paint
// the control calls DrawSeries with the plot bitmap and the ranges and flags of its two axes.
#include "graph/OrvCanvas.h"
#include "graph/OrvColor.h"
#include "graph/OrvFont.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Orvanda {

enum TOrvSeriesType : std::uint8_t {
    ostFastLine = 1, ostMarker = 2, ostShape = 3, ostFreeLine = 4, ostImage = 5, ostSemiFastLine = 6,
    ostAntialiasedLine = 7
};

// Symbol of legend rows and shape-series points.
enum TOrvShapeStyle : std::uint8_t { ossCircle = 0, ossSquare = 1, ossLine = 2 };

// The extremes with which ranges start (this magnitude, not the largest double).
constexpr double OrvRangeStart = 1.797693134862316e+300;

struct TOrvPoint {
    double X = 0.0;
    double Y = 0.0;
    std::string Label;
    TColor Color = 0;
    // Third value: symbol half-size, grid value, or four separate bytes (antialiased lines).
    float Z = 0.0f;

    TOrvPoint() = default;
    TOrvPoint(double AX, double AY, std::string ALabel, TColor AColor, float AZ)
        : X(AX), Y(AY), Label(std::move(ALabel)), Color(AColor), Z(AZ) {}
    TOrvPoint(const TOrvPoint&) = default;
    TOrvPoint& operator=(const TOrvPoint& AOther) {
        if (this != &AOther) Assign(AOther);
        return *this;
    }
    void Assign(const TOrvPoint& AOther) {
        X = AOther.X;
        Y = AOther.Y;
        Label = AOther.Label;
        Color = AOther.Color;
        Z = AOther.Z;
    }
    // The bytes of Z in memory order.
    std::uint8_t ZByte(int AIndex) const {
        std::uint8_t bytes[4];
        std::memcpy(bytes, &Z, 4);
        return bytes[AIndex & 3];
    }
    void SetZByte(int AIndex, std::uint8_t AValue) {
        std::uint8_t bytes[4];
        std::memcpy(bytes, &Z, 4);
        bytes[AIndex & 3] = AValue;
        std::memcpy(&Z, bytes, 4);
    }
};

class TOrvGraphSeries {
public:
    TOrvGraphSeries(const std::string& AName, int AReserve);
    virtual ~TOrvGraphSeries() = default;
    TOrvGraphSeries(const TOrvGraphSeries&) = delete;
    TOrvGraphSeries& operator=(const TOrvGraphSeries&) = delete;

    TOrvSeriesType SeriesType = TOrvSeriesType(0);
    std::string Name;
    TOrvFont Font;
    std::vector<TOrvPoint> Points;
    bool IgnoreXLim = false;
    bool IgnoreYLim = false;

    virtual int FindClosestPointX(double AX, double& ADist);
    virtual int AddPoint(const std::string& ALabel, TColor AColor, double AX, double AY, double AZ);
    virtual TOrvPoint* GetPoint(int AIndex);
    // Drops every point and the ranges, keeping the storage for the next points.
    void ClearPoints();
    virtual void DrawSeries(TOrvBitmap* ABitmap, double AXMin, double AXMax, double AYMin, double AYMax,
                            bool ALogX, bool ALogY, bool AReverseX, bool AReverseY) = 0;
    virtual bool GetIgnoreXLim() { return IgnoreXLim; }
    virtual bool GetIgnoreYLim() { return IgnoreYLim; }

    virtual int GetN() const { return int(Points.size()); }
    void ModifyPointX(int AIndex, double AX);
    void ModifyPointY(int AIndex, double AY);
    double GetMaxXValue() const { return MaxXValue; }
    double GetMinXValue() const { return MinXValue; }
    double GetMaxYValue() const { return MaxYValue; }
    double GetMinYValue() const { return MinYValue; }
    double GetMaxZValue() const { return MaxZValue; }
    double GetMinZValue() const { return MinZValue; }

    // Data to pixel of the current draw bitmap, truncated; values that cannot be placed give 0.
    int TransferX(double AX) const;
    int TransferY(double AY) const;
    // The same, refusing values that cannot be placed (not finite, empty range, far outside).
    bool TryTransferX(double AX, int& APixel) const;
    bool TryTransferY(double AY, int& APixel) const;

protected:
    // Stores the draw state; false when nothing can be drawn (no bitmap, an empty or non-finite
    // axis range).
    bool BeginDraw(TOrvBitmap* ABitmap, double AXMin, double AXMax, double AYMin, double AYMax, bool ALogX,
                   bool ALogY, bool AReverseX, bool AReverseY);
    void WidenRanges(double AX, double AY);
    // The ranges as before the first point.
    void ResetRanges();
    // Index of the x value nearest AX among the ACount that AXAt(i) gives (the first of equals,
    // its distance in ADist), or -1 when there are none.
    template <class TXAt>
    static int ClosestX(std::size_t ACount, TXAt AXAt, double AX, double& ADist) {
        int best = -1;
        double bestDist = 0;
        for (std::size_t i = 0; i < ACount; ++i) {
            const double d = std::fabs(AX - AXAt(i));
            if (best < 0 || d < bestDist) {
                best = int(i);
                bestDist = d;
            }
        }
        if (best >= 0) ADist = bestDist;
        return best;
    }

    double MaxXValue = -OrvRangeStart, MinXValue = OrvRangeStart;
    double MaxYValue = -OrvRangeStart, MinYValue = OrvRangeStart;
    double MaxZValue = -OrvRangeStart, MinZValue = OrvRangeStart;

    double XMin = 0, XMax = 1, YMin = 0, YMax = 1;
    bool LogX = false, LogY = false, ReverseX = false, ReverseY = false;
    TOrvCanvas* Canvas = nullptr;
    TOrvBitmap* Bitmap = nullptr;

private:
    double PixelX(double AX) const;
    double PixelY(double AY) const;
};

} // namespace Orvanda
