#include "main/core/ui/ColorConversion.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

QPalette CurrentPalette() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::palette() : QPalette();
}

// The palette colour standing for a system colour index; a few are enough for what the program stores.
QColor SystemColor(unsigned AIndex) {
    const QPalette palette = CurrentPalette();
    switch (AIndex) {
    case 0x04: return palette.color(QPalette::Window);                       // menu
    case 0x05: return palette.color(QPalette::Base);                         // window
    case 0x07: return palette.color(QPalette::WindowText);                   // menu text
    case 0x08: return palette.color(QPalette::Text);                         // window text
    case 0x0D: return palette.color(QPalette::Highlight);                    // highlight
    case 0x0E: return palette.color(QPalette::HighlightedText);              // highlighted text
    case 0x0F: return palette.color(QPalette::Button);                       // button face
    case 0x11: return palette.color(QPalette::Disabled, QPalette::Text);     // grey text
    case 0x12: return palette.color(QPalette::ButtonText);                   // button text
    default: return palette.color(QPalette::Window);
    }
}

} // namespace

QColor ToQtColor(Tavo::TColor AColor) {
    if (Tavo::IsSystemColor(AColor)) return SystemColor(AColor & 0xFF);
    return QColor(Tavo::ColorRed(AColor), Tavo::ColorGreen(AColor), Tavo::ColorBlue(AColor));
}

Tavo::TColor FromQtColor(const QColor& AColor) {
    const QColor rgb = AColor.toRgb();
    return Tavo::MakeColor(std::uint8_t(rgb.red()), std::uint8_t(rgb.green()), std::uint8_t(rgb.blue()));
}
