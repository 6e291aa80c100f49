#pragma once
// The RGBA colour record that every colour argument of the drawing library takes.
#include <cstdint>

namespace Orvanda {

struct OrvCairo_Color {
    double R = 0.0;
    double G = 0.0;
    double B = 0.0;
    double A = 1.0;

    // Opaque black.
    OrvCairo_Color() = default;
    // Components 0..1, stored as given (never clamped).
    OrvCairo_Color(double r, double g, double b, double a) : R(r), G(g), B(b), A(a) {}
    // Bytes 0..255, each divided by 255.
    OrvCairo_Color(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    // A 32-bit colour value with red in the lowest byte (0x00BBGGRR); the highest byte is ignored.
    OrvCairo_Color(std::uint32_t color, double alpha);

    void Dispatch(double& r, double& g, double& b, double& a) const;
};

} // namespace Orvanda
