#pragma once
// A font with a colour and a change notification, as the plot control's axes, title and series
// keep them: changing any part of it (size, name, style, colour) tells the owner to repaint.
#include "graph/OrvColor.h"

#include <QFont>
#include <functional>
#include <string>

namespace Orvanda {

class TOrvFont {
public:
    TOrvFont();
    TOrvFont(const TOrvFont& AOther);
    TOrvFont& operator=(const TOrvFont& AOther);

    // Fired after every change; copying a font does not copy the handler.
    std::function<void(TOrvFont*)> OnChange;

    // Copies name, size, style and colour, then fires one change.
    void Assign(const TOrvFont& ASource);

    const QFont& QtFont() const { return FFont; }
    void SetQtFont(const QFont& AFont);

    std::string Name() const;
    void SetName(const std::string& AName);
    // Height in pixels: negative values give the character height (as the class library stores
    // it), positive ones the cell height, which is taken the same way here.
    int Height() const;
    void SetHeight(int AHeight);
    // Size in points at 96 pixels per inch.
    int Size() const;
    void SetSize(int APoints);
    TColor Color() const { return FColor; }
    void SetColor(TColor AColor);
    bool Bold() const { return FFont.bold(); }
    void SetBold(bool AValue);
    bool Italic() const { return FFont.italic(); }
    void SetItalic(bool AValue);
    bool Underline() const { return FFont.underline(); }
    void SetUnderline(bool AValue);

    // Measures as the class library's canvas does: the height is the font's ascent plus descent.
    int TextWidth(const std::string& AText) const;
    int TextHeight(const std::string& AText) const;
    int Ascent() const;

private:
    void Changed();
    QFont FFont;
    TColor FColor = clWindowText;
};

} // namespace Orvanda
