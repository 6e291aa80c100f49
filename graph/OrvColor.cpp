/*
 * Turns stored colours into RGB. A colour that Tavo::IsSystemColor accepts is looked up in the
 * application palette; any other colour keeps its low 24 bits. ToQColor and ToPixel both go
 * through ColorToRGB, so a system colour is resolved each time it is converted and a palette
 * change shows at the next drawing.
 */
#include "graph/OrvColor.h"

#include <QGuiApplication>
#include <QPalette>

namespace Orvanda {

namespace {

// System colour index to a palette role; indices without a close role keep a fixed value.
bool PaletteColor(unsigned AIndex, QColor& AOut) {
    // QGuiApplication::palette needs a running GUI application; without one, a default-constructed
    // palette supplies the roles.
    const QPalette palette = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                 ? QGuiApplication::palette()
                                 : QPalette();
    // Only the low byte of the colour is the index. Indices 0x00 to 0x18 map to roles; any other
    // index returns false, and ColorToRGB then gives black.
    switch (AIndex) {
    case 0x00: AOut = palette.color(QPalette::Button); return true;          // scroll bar
    case 0x01: AOut = palette.color(QPalette::Window); return true;          // desktop
    case 0x02: AOut = palette.color(QPalette::Highlight); return true;       // active caption
    case 0x03: AOut = palette.color(QPalette::Mid); return true;             // inactive caption
    case 0x04: AOut = palette.color(QPalette::Window); return true;          // menu
    case 0x05: AOut = palette.color(QPalette::Base); return true;            // window
    case 0x06: AOut = palette.color(QPalette::Shadow); return true;          // window frame
    case 0x07: AOut = palette.color(QPalette::WindowText); return true;      // menu text
    case 0x08: AOut = palette.color(QPalette::Text); return true;            // window text
    case 0x09: AOut = palette.color(QPalette::HighlightedText); return true; // caption text
    case 0x0A: AOut = palette.color(QPalette::Button); return true;          // active border
    case 0x0B: AOut = palette.color(QPalette::Button); return true;          // inactive border
    case 0x0C: AOut = palette.color(QPalette::Dark); return true;            // application workspace
    case 0x0D: AOut = palette.color(QPalette::Highlight); return true;
    case 0x0E: AOut = palette.color(QPalette::HighlightedText); return true;
    case 0x0F: AOut = palette.color(QPalette::Button); return true;          // button face
    case 0x10: AOut = palette.color(QPalette::Dark); return true;            // button shadow
    // The disabled colour group supplies the dimmed text colours for these two indices.
    case 0x11: AOut = palette.color(QPalette::Disabled, QPalette::Text); return true;
    case 0x12: AOut = palette.color(QPalette::ButtonText); return true;
    case 0x13: AOut = palette.color(QPalette::Disabled, QPalette::WindowText); return true;
    case 0x14: AOut = palette.color(QPalette::Light); return true;           // button highlight
    case 0x15: AOut = palette.color(QPalette::Shadow); return true;          // 3-D dark shadow
    case 0x16: AOut = palette.color(QPalette::Midlight); return true;        // 3-D light
    case 0x17: AOut = palette.color(QPalette::ToolTipText); return true;
    case 0x18: AOut = palette.color(QPalette::ToolTipBase); return true;
    default: return false;
    }
}

} // namespace

TColor ColorToRGB(TColor AColor) {
    if (Tavo::IsSystemColor(AColor)) {
        QColor c;
        if (PaletteColor(AColor & 0xFF, c)) return FromQColor(c);
        return clBlack;
    }
    // Other colours drop the top byte, leaving red, green and blue.
    return AColor & 0x00FFFFFFu;
}

QColor ToQColor(TColor AColor) {
    const TColor rgb = ColorToRGB(AColor);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

TColor FromQColor(const QColor& AColor) {
    // toRgb converts colours held in another spec, such as HSV or CMYK, before their components
    // are read.
    const QColor c = AColor.toRgb();
    return RGBColor(std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue()));
}

std::uint32_t ToPixel(TColor AColor) {
    const TColor rgb = ColorToRGB(AColor);
    // Packed as 0xAARRGGBB with alpha 0xFF, the Format_RGB32 layout that the canvas writes into
    // image rows directly.
    return 0xFF000000u | (std::uint32_t(GetRValue(rgb)) << 16) | (std::uint32_t(GetGValue(rgb)) << 8) |
           GetBValue(rgb);
}

} // namespace Orvanda
