/*
 * Checks the named colour maps entry by entry against closed formulas, and checks how the image
 * series colours its cells. Local helpers rebuild each map's 256 entries as components in 0..1,
 * which FromComponents rounds to bytes. One test compares every entry with these helpers. A second
 * test pins a few values worked out by hand, so a mistake shared by a helper and a map still
 * shows. The series tests add cells with the column as x, the row as y and the value as z, paint
 * once, then read both the series' own cell image and the plotted bitmap.
 */
#include "GraphTestSupport.h"
#include "graph/OrvImageSeries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Orvanda;
using namespace Orvanda::Testing;

namespace {

TColor FromComponents(double AR, double AG, double AB) {
    // Rounds half up: a component of 0.5 gives floor(128) = 128, and one of 33/64 gives
    // floor(131.98) = 131.
    auto b = [](double AV) { return std::uint8_t(std::floor(255 * AV + 0.5)); };
    return RGBColor(b(AR), b(AG), b(AB));
}

// The maps' formulas, entry by entry.
TColor JetEntry(int i) {
    // For i = 0: b = 33/64 → 131 and g = r = 0, the hand value {0, 0, 131}. For i = 128: r = 33/64
    // → 131, g = 1 → 255 and b = 32/64 → 128.
    const double b = i <= 31 ? (33.0 + i) / 64 : i <= 95 ? 1 : i <= 159 ? (160.0 - i) / 64 : 0;
    const double g = i <= 31 ? 0 : i <= 95 ? (i - 31.0) / 64 : i <= 159 ? 1 : i <= 223 ? (224.0 - i) / 64 : 0;
    const double r = i <= 95 ? 0 : i <= 159 ? (i - 95.0) / 64 : i <= 223 ? 1 : (288.0 - i) / 64;
    return FromComponents(r, g, b);
}

void HotComponents(int i, double& r, double& g, double& b) {
    // Red climbs over the first 96 entries (i = 0 gives 1/96 → 3), green over the next 96 (i = 128
    // gives 33/96 → 88), and blue over the last 64.
    r = i < 96 ? (i + 1.0) / 96 : 1;
    g = i < 96 ? 0 : i < 192 ? (i - 95.0) / 96 : 1;
    b = i < 192 ? 0 : (i - 191.0) / 64;
}

TColor HotEntry(int i) {
    double r, g, b;
    HotComponents(i, r, g, b);
    return FromComponents(r, g, b);
}

TColor CoolEntry(int i) { return FromComponents(i / 255.0, 1 - i / 255.0, 1); }

TColor BoneEntry(int i) {
    double r, g, b;
    HotComponents(i, r, g, b);
    const double gray = i / 255.0;
    // Mixes seven parts gray with the hot components in reverse order, blue into red and red into
    // blue. For i = 128 this gives 112, 123 and 144.
    return FromComponents((7 * gray + b) / 8, (7 * gray + g) / 8, (7 * gray + r) / 8);
}

TColor HsvEntry(int i) {
    const QColor c = QColor::fromHsvF(float(i / 256.0), 1.0f, 1.0f);
    // Components from the standard conversion, rounded as the maps round.
    const double h = i / 256.0 * 6;
    // The hue is split into six sectors. For i = 255, h = 5.98, so the sector is 5 and f = 0.98,
    // leaving blue at 0.023 → 6.
    const int sector = int(h);
    const double f = h - sector;
    double r, g, b;
    switch (sector) {
    case 0: r = 1, g = f, b = 0; break;
    case 1: r = 1 - f, g = 1, b = 0; break;
    case 2: r = 0, g = 1, b = f; break;
    case 3: r = 0, g = 1 - f, b = 1; break;
    case 4: r = f, g = 0, b = 1; break;
    default: r = 1, g = 0, b = 1 - f; break;
    }
    (void)c;
    return FromComponents(r, g, b);
}

} // namespace

TEST(OrvColorMaps, EveryEntryFollowsItsFormula) {
    struct Case { const char* name; std::function<TColor(int)> entry; };
    // The empty name and the capitalised "Hot" are expected to give the jet map, so only the exact
    // lower-case name selects hot.
    const Case cases[] = {{"", JetEntry},         {"jet", JetEntry},   {"Hot", JetEntry}, {"hot", HotEntry},
                          {"cool", CoolEntry},    {"bone", BoneEntry}, {"hsv", HsvEntry}};
    for (const Case& c : cases) {
        const TOrvColorMap& map = ColorMapByName(c.name);
        for (int i = 0; i < 256; ++i) ASSERT_EQ(map[std::size_t(i)], c.entry(i)) << c.name << " entry " << i;
    }
}

TEST(OrvColorMaps, TellingEntries) {
    struct Case { const char* name; int entry; int r, g, b; };
    const Case cases[] = {
        {"jet", 0, 0, 0, 131},       {"jet", 128, 131, 255, 128},   {"jet", 255, 131, 0, 0},
        {"hsv", 0, 255, 0, 0},       {"hsv", 128, 0, 255, 255},     {"hsv", 255, 255, 0, 6},
        {"hot", 0, 3, 0, 0},         {"hot", 128, 255, 88, 0},      {"hot", 255, 255, 255, 255},
        {"cool", 0, 0, 255, 255},    {"cool", 128, 128, 127, 255},  {"cool", 255, 255, 0, 255},
        {"bone", 0, 0, 0, 0},        {"bone", 128, 112, 123, 144},  {"bone", 255, 255, 255, 255},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorMapByName(c.name)[std::size_t(c.entry)], RGBColor(c.r, c.g, c.b)) << c.name << c.entry;
}

TEST(OrvImageSeries, CellsThroughTheColourMap) {
    TOrvImageSeries s("grid", 2, 2, "cool");
    const double z[] = {0, 1, 2, 4};
    // k%2 is the column and k/2 the row, so the values 0, 1, 2 and 4 fill cells (0,0), (1,0),
    // (0,1) and (1,1).
    for (int k = 0; k < 4; ++k) s.AddPoint("", 0, k % 2, k / 2, z[k]);
    TOrvBitmap b;
    b.SetSize(40, 40);
    FillWhite(b);
    s.DrawSeries(&b, 0, 1, 0, 1, false, false, false, false);
    const TOrvColorMap& cool = ColorMapByName("cool");
    const QImage& img = s.ImageBitmap();
    EXPECT_EQ(PixelAt(img, 0, 0), cool[0]);
    // The span 0..4 is scaled onto 0..255 and truncated: 1 → 63.75 → 63 and 2 → 127.5 → 127.
    EXPECT_EQ(PixelAt(img, 1, 0), cool[63]);
    EXPECT_EQ(PixelAt(img, 0, 1), cool[127]);
    EXPECT_EQ(PixelAt(img, 1, 1), cool[255]);
    // Drawn mirrored: grid row 0 at the smallest y, the bottom of the plot.
    EXPECT_EQ(PixelAt(b.Image(), 5, 35), cool[0]);
    EXPECT_EQ(PixelAt(b.Image(), 35, 5), cool[255]);

    // Points added after the first paint do not change the picture.
    s.ModifyPointY(0, 0);
    s.AddPoint("", 0, 0, 0, 100);
    s.DrawSeries(&b, 0, 1, 0, 1, false, false, false, false);
    EXPECT_EQ(PixelAt(s.ImageBitmap(), 1, 1), cool[255]);
}

TEST(OrvImageSeries, EqualValuesMissingCellsAndClampedIndices) {
    struct Case { double z; int entry; };
    // When every value is equal, the cases expect the value itself as the fraction, clamped: 0.5 →
    // trunc(127.5) = 127, 7 → 255, -3 → 0.
    const Case cases[] = {{0.5, 127}, {7, 255}, {-3, 0}};
    for (const Case& c : cases) {
        TOrvImageSeries s("grid", 2, 2, "hot");
        s.AddPoint("", 0, 0, 0, c.z);
        s.AddPoint("", 0, 1, 0, c.z);
        s.AddPoint("", 0, 0, 1, c.z); // the fourth cell is missing
        TOrvBitmap b;
        b.SetSize(20, 20);
        s.DrawSeries(&b, 0, 1, 0, 1, false, false, false, false);
        EXPECT_EQ(PixelAt(s.ImageBitmap(), 0, 0), ColorMapByName("hot")[std::size_t(c.entry)]) << c.z;
        EXPECT_EQ(PixelAt(s.ImageBitmap(), 1, 1), clWhite) << c.z;
    }
}

TEST(OrvImageSeries, CellsWithoutAFiniteValueStayEmpty) {
    TOrvImageSeries s("grid", 2, 2, "jet");
    const double z[] = {0, std::nan(""), INFINITY, 10};
    for (int k = 0; k < 4; ++k) s.AddPoint("", 0, k % 2, k / 2, z[k]);
    TOrvBitmap b;
    b.SetSize(20, 20);
    s.DrawSeries(&b, 0, 1, 0, 1, false, false, false, false);
    const TOrvColorMap& jet = ColorMapByName("jet");
    // The finite cells keep their range (0..10), so they take the first and last entry.
    EXPECT_EQ(PixelAt(s.ImageBitmap(), 0, 0), jet[0]);
    EXPECT_EQ(PixelAt(s.ImageBitmap(), 1, 1), jet[255]);
    // The NaN and infinite cells get no colour and stay white.
    EXPECT_EQ(PixelAt(s.ImageBitmap(), 1, 0), clWhite);
    EXPECT_EQ(PixelAt(s.ImageBitmap(), 0, 1), clWhite);
}
