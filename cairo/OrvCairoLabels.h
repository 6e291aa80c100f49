#pragma once
// Places the station names of a beach ball so that they stay readable: no name covers another
// name or an axis letter (P, T), and each stays inside the picture. Plain geometry without a
// canvas, shared by the cairo plotter and the result window's bitmap balls, so that where the
// names go can be checked without drawing.
//
// Coordinates are those of the picture: x to the right, y downwards, any unit.
#include <vector>

namespace Orvanda {

struct LabelBox {
    double Left = 0.0, Top = 0.0, Right = 0.0, Bottom = 0.0;

    static LabelBox At(double left, double top, double width, double height) {
        return {left, top, left + width, top + height};
    }
    double Width() const { return Right - Left; }
    double Height() const { return Bottom - Top; }
    // True when the insides meet; boxes that only touch along an edge do not overlap.
    bool Overlaps(const LabelBox& other) const {
        return Left < other.Right && other.Left < Right && Top < other.Bottom && other.Top < Bottom;
    }
    bool Inside(const LabelBox& outer) const {
        return Left >= outer.Left && Right <= outer.Right && Top >= outer.Top && Bottom <= outer.Bottom;
    }
};

// One name to place beside its station symbol.
struct LabelAnchor {
    double X = 0.0, Y = 0.0;       // the symbol's centre
    double Radius = 0.0;           // the symbol's half-size; names beside it keep clear of it
    double Width = 0.0, Height = 0.0; // the name's box
    double BelowTop = 0.0;         // top of the name below Y where it hangs under the symbol
};

struct PlacedLabel {
    bool Placed = false; // false: no free place near the symbol, the name is left out
    LabelBox Box;
};

// One place per anchor, in the anchors' order. A name hangs centred under its symbol when that
// place is free (the usual look); otherwise it takes the nearest free place around the symbol,
// trying below, above, right, left and the four corners, then the same a little further out.
// A place is free when it lies inside `bounds`, overlaps no name placed before it and no box of
// `keepClear` (the axis letters); places that leave the other stations' symbols uncovered are
// preferred. A name that finds no free place is left out (Placed false) rather than drawn over
// another: the station's hint still names it.
std::vector<PlacedLabel> PlaceLabels(const std::vector<LabelAnchor>& anchors, const std::vector<LabelBox>& keepClear,
                                     const LabelBox& bounds);

} // namespace Orvanda
