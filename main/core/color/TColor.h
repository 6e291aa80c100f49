#pragma once
// Colour values as the program stores them (marker definitions, menu colours): red in the low byte,
// green in the second, blue in the third; a top byte of 0xFF marks a system colour whose low byte is
// the system colour index (resolved by the window layer). Registry and XML texts hold the value as a
// signed 32-bit decimal number.
#include <cstdint>

namespace Orvanda {
using TColor = std::uint32_t;
} // namespace Orvanda

namespace Tavo {

using Orvanda::TColor;

constexpr TColor MakeColor(std::uint8_t ARed, std::uint8_t AGreen, std::uint8_t ABlue) {
    return TColor(ARed) | (TColor(AGreen) << 8) | (TColor(ABlue) << 16);
}
constexpr std::uint8_t ColorRed(TColor AColor) { return AColor & 0xFF; }
constexpr std::uint8_t ColorGreen(TColor AColor) { return (AColor >> 8) & 0xFF; }
constexpr std::uint8_t ColorBlue(TColor AColor) { return (AColor >> 16) & 0xFF; }
constexpr bool IsSystemColor(TColor AColor) { return (AColor & 0xFF000000u) == 0xFF000000u; }

// The stored number of a colour and back (the stored number is signed: system colours are negative).
constexpr std::int32_t ColorToStored(TColor AColor) { return static_cast<std::int32_t>(AColor); }
constexpr TColor ColorFromStored(std::int32_t AValue) { return static_cast<TColor>(AValue); }

} // namespace Tavo
