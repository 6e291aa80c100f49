#pragma once
// Colours numbered as the class library numbers them: red in the low byte, green in the second,
// blue in the third. A top byte of 0xFF marks a system colour whose low byte is the system colour
// index; it is resolved through the application palette when a colour is drawn.
#include "main/core/color/TColor.h"

#include <QColor>
#include <cstdint>

namespace Orvanda {

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr TColor clScrollBar = 0xFF000000;
constexpr TColor clBackground = 0xFF000001;
constexpr TColor clActiveCaption = 0xFF000002;
constexpr TColor clInactiveCaption = 0xFF000003;
constexpr TColor clMenu = 0xFF000004;
constexpr TColor clWindow = 0xFF000005;
constexpr TColor clWindowFrame = 0xFF000006;
constexpr TColor clMenuText = 0xFF000007;
constexpr TColor clWindowText = 0xFF000008;
constexpr TColor clCaptionText = 0xFF000009;
constexpr TColor clActiveBorder = 0xFF00000A;
constexpr TColor clInactiveBorder = 0xFF00000B;
constexpr TColor clAppWorkSpace = 0xFF00000C;
constexpr TColor clHighlight = 0xFF00000D;
constexpr TColor clHighlightText = 0xFF00000E;
constexpr TColor clBtnFace = 0xFF00000F;
constexpr TColor clBtnShadow = 0xFF000010;
constexpr TColor clGrayText = 0xFF000011;
constexpr TColor clBtnText = 0xFF000012;
constexpr TColor clInactiveCaptionText = 0xFF000013;
constexpr TColor clBtnHighlight = 0xFF000014;
constexpr TColor cl3DDkShadow = 0xFF000015;
constexpr TColor cl3DLight = 0xFF000016;
constexpr TColor clInfoText = 0xFF000017;
constexpr TColor clInfoBk = 0xFF000018;

// The colour as 0x00BBGGRR; a system colour takes its current value from the application palette.
TColor ColorToRGB(TColor AColor);

constexpr std::uint8_t GetRValue(TColor AColor) { return Tavo::ColorRed(AColor); }
constexpr std::uint8_t GetGValue(TColor AColor) { return Tavo::ColorGreen(AColor); }
constexpr std::uint8_t GetBValue(TColor AColor) { return Tavo::ColorBlue(AColor); }
constexpr TColor RGBColor(std::uint8_t AR, std::uint8_t AG, std::uint8_t AB) { return Tavo::MakeColor(AR, AG, AB); }

QColor ToQColor(TColor AColor);
TColor FromQColor(const QColor& AColor);

// The same colour as the 32-bit pixel value of a QImage::Format_RGB32 image (0xFFRRGGBB).
std::uint32_t ToPixel(TColor AColor);

} // namespace Orvanda
