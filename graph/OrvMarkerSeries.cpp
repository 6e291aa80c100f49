/*
 * Draws one mark per point on the plot bitmap. The marker series draws a full-height vertical
 * line, a small flag at its foot and a label near the top. It keeps a count of labels already
 * placed over each pixel column, so each new label drops below the deepest stack among the columns
 * it spans. The shape series draws a filled circle or a square frame around each point, sized by Z
 * in pixels or data units, with the label centred below.
 */
#include "graph/OrvMarkerSeries.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Orvanda {

TOrvMarkerSeries::TOrvMarkerSeries(const std::string& AName, int AReserve, TColor ABrushColor, TColor AFontColor)
    : TOrvGraphSeries(AName, AReserve), BrushColor(ABrushColor), FontColor(AFontColor) {
    SeriesType = ostMarker;
}

void TOrvMarkerSeries::DrawSeries(TOrvBitmap* ABitmap, double AXMin, double AXMax, double AYMin, double AYMax,
                                  bool ALogX, bool ALogY, bool AReverseX, bool AReverseY) {
    if (!BeginDraw(ABitmap, AXMin, AXMax, AYMin, AYMax, ALogX, ALogY, AReverseX, AReverseY)) return;
    Canvas->Brush.Style = bsSolid;
    Canvas->Font.Assign(Font);
    Canvas->Brush.Style = bsClear;
    Canvas->Brush.Color = BrushColor;
    Canvas->Font.SetColor(FontColor);
    // The caller's pen style is saved and restored at the end, so PenStyle does not carry over to
    // whatever is drawn next on this canvas.
    const TPenStyle savedStyle = Canvas->Pen.Style;
    Canvas->Pen.Style = PenStyle;

    const int w = Bitmap->Width(), h = Bitmap->Height();
    // There is one counter per pixel column, reset at every paint, so stacking depends only on the
    // order of Points.
    std::vector<double> rows(std::size_t(w), 0.0); // labels already placed over each column
    for (const TOrvPoint& p : Points) {
        Canvas->Pen.Color = p.Color;
        int x;
        if (!TryTransferX(p.X, x)) continue;
        std::string text = p.Label;
        const int th = Canvas->TextHeight(text);
        bool left = false;
        double start;
        // A leading '@' puts the label left of the line: "@Start" draws "Start", ending one pixel
        // before x.
        if (!text.empty() && text[0] == '@') {
            text = text.substr(1, 1000);
            left = true;
            start = x - Canvas->TextWidth(text) - 1;
        } else {
            start = x + 2;
        }
        const double end = start + Canvas->TextWidth(text);
        double row = 0;
        // Only the columns inside the bitmap take part.
        const long long c0 = std::max<long long>((long long)(start - 1), 0);
        for (long long c = c0; c <= end && c < w; ++c) {
            row = std::max(row, rows[std::size_t(c)]);
            rows[std::size_t(c)] += 1;
        }
        Canvas->TextOut(int(start), TruncPixelOrZero(row * th), text);
        Canvas->MoveTo(x, 0);
        Canvas->LineTo(x, h);
        // The flag points away from the label side: from the foot to (x ± 7, h - 7) and back to
        // (x, h - 14).
        const int flagX = left ? x - 7 : x + 7;
        Canvas->LineTo(flagX, h - 7);
        Canvas->LineTo(x, h - 14);
    }
    Canvas->Brush.Style = bsSolid;
    Canvas->Pen.Style = savedStyle;
}

TOrvShapeSeries::TOrvShapeSeries(const std::string& AName, TOrvShapeStyle AStyle, int AReserve)
    : TOrvGraphSeries(AName, AReserve), ShapeStyle(AStyle) {
    SeriesType = ostShape;
}

void TOrvShapeSeries::DrawSeries(TOrvBitmap* ABitmap, double AXMin, double AXMax, double AYMin, double AYMax,
                                 bool ALogX, bool ALogY, bool AReverseX, bool AReverseY) {
    if (!BeginDraw(ABitmap, AXMin, AXMax, AYMin, AYMax, ALogX, ALogY, AReverseX, AReverseY)) return;
    Canvas->Font.Assign(Font);
    Canvas->Brush.Style = bsSolid;
    for (const TOrvPoint& p : Points) {
        Canvas->Pen.Color = p.Color;
        Canvas->Brush.Color = p.Color;
        const double z = p.Z;
        int x1, y1, x2, y2;
        // In data units the box spans Z on each side in both axes, so on axes of different scale a
        // circle becomes an ellipse.
        if (SizeInDataUnits) {
            if (!TryTransferX(p.X - z, x1) || !TryTransferY(p.Y - z, y1) || !TryTransferX(p.X + z, x2) ||
                !TryTransferY(p.Y + z, y2))
                continue;
        } else {
            int cx, cy;
            // Here Z is a half-size in pixels around the placed centre; if TruncPixel refuses any
            // edge, the point is skipped.
            if (!TryTransferX(p.X, cx) || !TryTransferY(p.Y, cy) || !TruncPixel(cx - z, x1) ||
                !TruncPixel(cy - z, y1) || !TruncPixel(cx + z, x2) || !TruncPixel(cy + z, y2))
                continue;
        }
        // Any other ShapeStyle draws no shape but still draws the label.
        if (ShapeStyle == ossCircle) Canvas->Ellipse(x1, y1, x2, y2);
        else if (ShapeStyle == ossSquare) Canvas->FrameRect(x1, y1, x2, y2);
        if (!p.Label.empty()) {
            Canvas->Brush.Style = bsClear;
            const int tw = Canvas->TextWidth(p.Label);
            // The label is centred on the box and starts one pixel below its bottom edge.
            Canvas->TextOut(int(std::trunc((x1 + x2) * 0.5 - tw / 2)), y2 + 1, p.Label);
            Canvas->Brush.Style = bsSolid;
        }
    }
}

} // namespace Orvanda
