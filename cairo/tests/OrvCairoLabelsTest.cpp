// Where the station names of a ball go: under their symbols when there is room, elsewhere near
// them when not, never over another name, an axis letter or the picture's edge.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cairo/OrvCairoLabels.h"

using namespace Orvanda;

namespace {

const LabelBox Picture = LabelBox::At(0, 0, 400, 400);

// A name of n characters, 8 units a character and 14 high, hanging 6 under its symbol of radius 4.
LabelAnchor Name(double x, double y, int n = 5) { return {x, y, 4, 8.0 * n, 14, 6}; }

std::string Describe(const LabelBox& b) {
    return "(" + std::to_string(b.Left) + ", " + std::to_string(b.Top) + ", " + std::to_string(b.Right) + ", " +
           std::to_string(b.Bottom) + ")";
}

// Every placed name: inside the picture, clear of the letters and of each other, of its own size,
// and near its symbol.
void ExpectReadable(const std::vector<LabelAnchor>& anchors, const std::vector<LabelBox>& letters,
                    const std::vector<PlacedLabel>& placed, const char* what) {
    ASSERT_EQ(placed.size(), anchors.size()) << what;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        if (!placed[i].Placed) continue;
        const LabelBox& box = placed[i].Box;
        EXPECT_TRUE(box.Inside(Picture)) << what << " " << i << Describe(box);
        EXPECT_DOUBLE_EQ(box.Width(), anchors[i].Width) << what << " " << i;
        EXPECT_DOUBLE_EQ(box.Height(), anchors[i].Height) << what << " " << i;
        const double dx = std::max({box.Left - anchors[i].X, anchors[i].X - box.Right, 0.0});
        const double dy = std::max({box.Top - anchors[i].Y, anchors[i].Y - box.Bottom, 0.0});
        EXPECT_LE(std::hypot(dx, dy), 4 * anchors[i].Height) << what << " " << i;
        for (const LabelBox& letter : letters) EXPECT_FALSE(box.Overlaps(letter)) << what << " " << i << Describe(box);
        for (std::size_t k = 0; k < i; ++k) {
            if (!placed[k].Placed) continue;
            EXPECT_FALSE(box.Overlaps(placed[k].Box))
                << what << " " << i << " and " << k << Describe(box) << Describe(placed[k].Box);
        }
    }
}

} // namespace

TEST(OrvCairoLabels, ANameWithRoomHangsUnderItsSymbol) {
    const std::vector<LabelAnchor> anchors = {Name(100, 100), Name(300, 300, 8)};
    const std::vector<PlacedLabel> placed = PlaceLabels(anchors, {}, Picture);
    ASSERT_EQ(placed.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(placed[i].Placed);
        EXPECT_DOUBLE_EQ(placed[i].Box.Left, anchors[i].X - anchors[i].Width / 2);
        EXPECT_DOUBLE_EQ(placed[i].Box.Top, anchors[i].Y + anchors[i].BelowTop);
    }
}

TEST(OrvCairoLabels, CrowdedNamesAndAxisLettersNeverCoverEachOther) {
    struct Case {
        const char* What;
        std::vector<LabelAnchor> Anchors;
        std::vector<LabelBox> Letters;
        bool AllPlaced;
    };
    // Stations of one network a few units apart, as RUD11, RUD04 and the P letter on the example's
    // ball; a pair on top of each other; a name at the picture's edge; a row and a ring of stations.
    std::vector<LabelAnchor> row, ring, pile;
    for (int k = 0; k < 6; ++k) row.push_back(Name(120 + 12 * k, 200));
    for (int k = 0; k < 16; ++k)
        ring.push_back(Name(200 + 150 * std::cos(k * M_PI / 8), 200 + 150 * std::sin(k * M_PI / 8), 7));
    for (int k = 0; k < 60; ++k) pile.push_back(Name(200 + (k % 5), 200 + (k % 3), 6));
    const Case cases[] = {
        {"neighbours and a letter",
         {Name(150, 150), Name(158, 154), Name(146, 160)},
         {LabelBox::At(140, 164, 12, 18)},
         true},
        {"same point", {Name(200, 200), Name(200, 200)}, {}, true},
        {"at the bottom edge", {Name(200, 396), Name(5, 200, 9)}, {}, true},
        {"letters on the symbol", {Name(200, 200)}, {LabelBox::At(180, 180, 40, 40)}, true},
        {"row", row, {LabelBox::At(150, 215, 12, 18)}, true},
        {"ring", ring, {LabelBox::At(190, 190, 12, 18), LabelBox::At(260, 120, 12, 18)}, true},
        {"more names than room", pile, {}, false},
    };
    for (const Case& c : cases) {
        const std::vector<PlacedLabel> placed = PlaceLabels(c.Anchors, c.Letters, Picture);
        ExpectReadable(c.Anchors, c.Letters, placed, c.What);
        int count = 0;
        for (const PlacedLabel& p : placed) count += p.Placed ? 1 : 0;
        if (c.AllPlaced)
            EXPECT_EQ(count, int(c.Anchors.size())) << c.What;
        else
            EXPECT_GT(count, 4) << c.What; // as many as fit near the pile, the rest left out
    }
}

TEST(OrvCairoLabels, NamesPreferPlacesThatLeaveOtherSymbolsVisible) {
    // The place under the first symbol holds the second symbol: the name goes elsewhere.
    const std::vector<LabelAnchor> anchors = {Name(200, 200), {200, 214, 4, 0.0, 0.0, 6}};
    const std::vector<PlacedLabel> placed = PlaceLabels(anchors, {}, Picture);
    ASSERT_EQ(placed.size(), 2u);
    ASSERT_TRUE(placed[0].Placed);
    EXPECT_FALSE(placed[0].Box.Overlaps(LabelBox::At(196, 210, 8, 8))) << Describe(placed[0].Box);
    EXPECT_FALSE(placed[1].Placed); // a station without a name has nothing to place
}

TEST(OrvCairoLabels, BadInputPlacesNothing) {
    const std::vector<LabelAnchor> anchors = {{NAN, 10, 4, 20, 10, 5}, {10, INFINITY, 4, 20, 10, 5}, {10, 10, 4, -1, 10, 5}};
    for (const PlacedLabel& p : PlaceLabels(anchors, {}, Picture)) EXPECT_FALSE(p.Placed);
    // A picture too small for the name: left out.
    const std::vector<PlacedLabel> small = PlaceLabels({Name(5, 5, 10)}, {}, LabelBox::At(0, 0, 30, 30));
    ASSERT_EQ(small.size(), 1u);
    EXPECT_FALSE(small[0].Placed);
}
