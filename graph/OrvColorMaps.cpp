/*
 * Builds five 256-entry colour tables from functions that give each index's red, green and blue as
 * fractions in 0..1. Each table is built once, on the first lookup, and is handed out by reference
 * according to its name.
 */
#include "graph/OrvColorMaps.h"

#include <cmath>
#include <functional>

namespace Orvanda {

namespace {

struct TRgb {
    double R, G, B;
};

TColor ToColor(const TRgb& AC) {
    // Rounds to the nearest byte: 0.5 gives 127.5 + 0.5, which floors to 128.
    auto byte = [](double AV) { return std::uint8_t(std::floor(255 * AV + 0.5)); };
    return RGBColor(byte(AC.R), byte(AC.G), byte(AC.B));
}

TRgb Jet(int AI) {
    const double i = AI;
    TRgb c{};
    // Jet raises and lowers blue, then green, then red, in steps of 1/64. Index 0 has blue 33/64,
    // and index 31 has full blue.
    c.B = AI <= 31 ? (33 + i) / 64 : AI <= 95 ? 1 : AI <= 159 ? (160 - i) / 64 : 0;
    c.G = AI <= 31 ? 0 : AI <= 95 ? (i - 31) / 64 : AI <= 159 ? 1 : AI <= 223 ? (224 - i) / 64 : 0;
    c.R = AI <= 95 ? 0 : AI <= 159 ? (i - 95) / 64 : AI <= 223 ? 1 : (288 - i) / 64;
    return c;
}

TRgb Hsv(int AI) {
    // Hue AI/256 with full saturation and value.
    const double h = AI / 256.0 * 6;
    const int sector = int(std::floor(h)) % 6;
    const double f = h - std::floor(h);
    const double q = 1 - f, t = f;
    switch (sector) {
    case 0: return {1, t, 0};
    case 1: return {q, 1, 0};
    case 2: return {0, 1, t};
    case 3: return {0, q, 1};
    case 4: return {t, 0, 1};
    default: return {1, 0, q};
    }
}

TRgb Hot(int AI) {
    const double i = AI;
    // Red reaches full at index 95, green rises over 96..191, and blue rises over 192..255,
    // reaching 1 at 255.
    return {AI < 96 ? (i + 1) / 96 : 1, AI < 96 ? 0 : AI < 192 ? (i - 95) / 96 : 1, AI < 192 ? 0 : (i - 191) / 64};
}

TRgb Cool(int AI) { return {AI / 255.0, 1 - AI / 255.0, 1}; }

TRgb Bone(int AI) {
    const double gray = AI / 255.0;
    const TRgb hot = Hot(AI);
    // Mixes seven parts gray with one part of the hot entry, with the hot entry's blue and red
    // exchanged.
    return {(7 * gray + hot.B) / 8, (7 * gray + hot.G) / 8, (7 * gray + hot.R) / 8};
}

TOrvColorMap Build(TRgb (*AEntry)(int)) {
    TOrvColorMap map{};
    for (int i = 0; i < 256; ++i) map[std::size_t(i)] = ToColor(AEntry(i));
    return map;
}

} // namespace

const TOrvColorMap& ColorMapByName(const std::string& AName) {
    // Function-local statics are initialised once, on the first call, and later calls return the
    // same tables.
    static const TOrvColorMap jet = Build(Jet), hsv = Build(Hsv), hot = Build(Hot), cool = Build(Cool),
                              bone = Build(Bone);
    if (AName == "bone") return bone;
    if (AName == "hsv") return hsv;
    if (AName == "hot") return hot;
    if (AName == "cool") return cool;
    return jet;
}

} // namespace Orvanda
