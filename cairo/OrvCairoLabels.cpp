/*
 * Finds a place for each station name by walking a fixed list of candidate boxes around its symbol
 * and taking the first free one. Anchors are handled in their given order, and each accepted box
 * joins the set of taken boxes, so an earlier name wins a contested place. A first pass also keeps
 * names off other stations' symbols; a second pass drops that demand.
 */
#include "cairo/OrvCairoLabels.h"

#include <algorithm>
#include <cmath>

namespace Orvanda {
namespace {

// How many rings of places around a symbol are tried, each this many name heights further out.
constexpr int RingCount = 5;
constexpr double RingStep = 0.5;

// The places around one symbol, nearest first.
std::vector<LabelBox> Candidates(const LabelAnchor& a) {
    const double w = a.Width, h = a.Height;
    // The gap grows with the name's height but never drops below 1, e.g. h = 20 gives 3 and h = 4
    // gives 1.
    const double gap = std::max(1.0, 0.15 * h);
    const double side = a.Radius + gap;
    std::vector<LabelBox> places;
    // Eight places per ring: below, above, right, left and four corners.
    places.reserve(8 * RingCount);
    for (int ring = 0; ring < RingCount; ++ring) {
        // Each ring moves half a name height further out, so with h = 10 the offsets are 0, 5, 10,
        // 15 and 20.
        const double e = ring * RingStep * h;
        // A lower place never starts above the default hanging position, yet always clears the
        // symbol plus gap.
        const double below = a.Y + std::max(a.BelowTop, side) + e;
        // The box's bottom edge ends side + e above the centre.
        const double above = a.Y - side - e - h;
        if (ring == 0)
            places.push_back(LabelBox::At(a.X - w / 2, a.Y + a.BelowTop, w, h)); // hanging under the symbol
        else
            places.push_back(LabelBox::At(a.X - w / 2, below, w, h));
        places.push_back(LabelBox::At(a.X - w / 2, above, w, h));
        places.push_back(LabelBox::At(a.X + side + e, a.Y - h / 2, w, h));
        places.push_back(LabelBox::At(a.X - side - e - w, a.Y - h / 2, w, h));
        // Corner places step out only by Radius horizontally, but vertically use the same rows as
        // the below and above places.
        places.push_back(LabelBox::At(a.X + a.Radius + e, below, w, h));
        places.push_back(LabelBox::At(a.X - a.Radius - e - w, below, w, h));
        places.push_back(LabelBox::At(a.X + a.Radius + e, above, w, h));
        places.push_back(LabelBox::At(a.X - a.Radius - e - w, above, w, h));
    }
    return places;
}

// A place keeps this far from the boxes taken, so that rounding a place to whole pixels when it is
// drawn cannot make two names touch.
constexpr double Spacing = 1.0;

bool OverlapsAny(const LabelBox& box, const std::vector<LabelBox>& others) {
    // The tested box grows by Spacing on every side, so boxes closer than 1 unit count as
    // overlapping.
    const LabelBox grown{box.Left - Spacing, box.Top - Spacing, box.Right + Spacing, box.Bottom + Spacing};
    return std::any_of(others.begin(), others.end(), [&](const LabelBox& o) { return grown.Overlaps(o); });
}

} // namespace

std::vector<PlacedLabel> PlaceLabels(const std::vector<LabelAnchor>& anchors, const std::vector<LabelBox>& keepClear,
                                     const LabelBox& bounds) {
    std::vector<LabelBox> symbols;
    symbols.reserve(anchors.size());
    // Each symbol is treated as a square of side 2 * Radius around its centre.
    for (const LabelAnchor& a : anchors)
        symbols.push_back({a.X - a.Radius, a.Y - a.Radius, a.X + a.Radius, a.Y + a.Radius});

    // Unplaced entries keep Placed false, so skipped or crowded anchors need no extra handling.
    std::vector<PlacedLabel> result(anchors.size());
    // Starts from keepClear and grows with every placed name.
    std::vector<LabelBox> taken = keepClear;
    for (std::size_t i = 0; i < anchors.size(); ++i) {
        const LabelAnchor& a = anchors[i];
        // A name with no size or a non-finite centre is skipped. The negated comparisons also
        // catch NaN sizes.
        if (!(a.Width > 0) || !(a.Height > 0) || !std::isfinite(a.X) || !std::isfinite(a.Y)) continue;
        const std::vector<LabelBox> places = Candidates(a);
        auto free = [&](const LabelBox& box, bool spareSymbols) {
            if (!box.Inside(bounds) || OverlapsAny(box, taken)) return false;
            if (!spareSymbols) return true;
            // The name's own symbol is not tested here. Ring 0's hanging place may lie partly over
            // it by design.
            for (std::size_t k = 0; k < symbols.size(); ++k)
                if (k != i && box.Overlaps(symbols[k])) return false;
            return true;
        };
        // The first pass demands that other symbols stay uncovered. The second, tried only when
        // that fails, accepts covering them.
        for (bool spareSymbols : {true, false}) {
            const auto found = std::find_if(places.begin(), places.end(),
                                            [&](const LabelBox& box) { return free(box, spareSymbols); });
            if (found == places.end()) continue;
            result[i] = {true, *found};
            taken.push_back(*found);
            break;
        }
    }
    return result;
}

} // namespace Orvanda
