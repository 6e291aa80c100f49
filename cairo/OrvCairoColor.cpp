/*
 * Converts colours given as bytes or as a packed 32-bit value into 0..1 double components, and
 * hands the components back out.
 */
#include "cairo/OrvCairoColor.h"

namespace Orvanda {

OrvCairo_Color::OrvCairo_Color(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
    : R(r / 255.0), G(g / 255.0), B(b / 255.0), A(a / 255.0) {}

OrvCairo_Color::OrvCairo_Color(std::uint32_t color, double alpha)
    : R((color & 0xFFu) / 255.0), G(((color >> 8) & 0xFFu) / 255.0), B(((color >> 16) & 0xFFu) / 255.0),
      A(alpha) {}

// Copies the four components into the caller's variables unchanged, on the 0..1 scale.
void OrvCairo_Color::Dispatch(double& r, double& g, double& b, double& a) const {
    r = R;
    g = G;
    b = B;
    a = A;
}

} // namespace Orvanda
