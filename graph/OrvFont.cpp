#include "graph/OrvFont.h"

#include <QFontMetrics>
#include <QString>
#include <algorithm>
#include <cmath>

namespace Orvanda {

namespace {
// The class library's default: 8 points at 96 pixels per inch, 11 pixels high.
constexpr int DefaultPixelHeight = 11;
// Far beyond any legible text, and small enough that no size computation overflows.
constexpr double MaxPixelHeight = 32767;

// A pixel size from a stored height or point size of either sign: 0 gives the default, absurd
// values (a corrupt setting) the largest size.
int PixelSize(double APixels) {
    const double px = std::fabs(APixels);
    if (!(px >= 1)) return DefaultPixelHeight;
    return int(std::min(px, MaxPixelHeight));
}
} // namespace

TOrvFont::TOrvFont() : FFont(QStringLiteral("Arial")) {
    FFont.setPixelSize(DefaultPixelHeight);
    FFont.setStyleHint(QFont::SansSerif);
    FFont.setHintingPreference(QFont::PreferFullHinting);
    FColor = clBlack;
}

TOrvFont::TOrvFont(const TOrvFont& AOther) : FFont(AOther.FFont), FColor(AOther.FColor) {}

TOrvFont& TOrvFont::operator=(const TOrvFont& AOther) {
    if (this != &AOther) Assign(AOther);
    return *this;
}

void TOrvFont::Assign(const TOrvFont& ASource) {
    FFont = ASource.FFont;
    FColor = ASource.FColor;
    Changed();
}

void TOrvFont::SetQtFont(const QFont& AFont) {
    FFont = AFont;
    Changed();
}

std::string TOrvFont::Name() const { return FFont.family().toStdString(); }

void TOrvFont::SetName(const std::string& AName) {
    FFont.setFamily(QString::fromStdString(AName));
    Changed();
}

int TOrvFont::Height() const {
    if (FFont.pixelSize() > 0) return -FFont.pixelSize();
    return -int(FFont.pointSizeF() * 96.0 / 72.0 + 0.5);
}

void TOrvFont::SetHeight(int AHeight) {
    FFont.setPixelSize(PixelSize(double(AHeight)));
    Changed();
}

int TOrvFont::Size() const { return int(std::abs(Height()) * 72.0 / 96.0 + 0.5); }

void TOrvFont::SetSize(int APoints) {
    FFont.setPixelSize(PixelSize(std::fabs(double(APoints)) * 96.0 / 72.0 + 0.5));
    Changed();
}

void TOrvFont::SetColor(TColor AColor) {
    FColor = AColor;
    Changed();
}

void TOrvFont::SetBold(bool AValue) {
    FFont.setBold(AValue);
    Changed();
}

void TOrvFont::SetItalic(bool AValue) {
    FFont.setItalic(AValue);
    Changed();
}

void TOrvFont::SetUnderline(bool AValue) {
    FFont.setUnderline(AValue);
    Changed();
}

int TOrvFont::TextWidth(const std::string& AText) const {
    return QFontMetrics(FFont).horizontalAdvance(QString::fromStdString(AText));
}

int TOrvFont::TextHeight(const std::string&) const { return QFontMetrics(FFont).height(); }

int TOrvFont::Ascent() const { return QFontMetrics(FFont).ascent(); }

void TOrvFont::Changed() {
    if (OnChange) OnChange(this);
}

} // namespace Orvanda
