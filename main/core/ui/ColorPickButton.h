#pragma once
// A colour picker: a button showing a swatch of its colour (0x00BBGGRR); a click opens the colour
// dialog, and choosing a colour there sets it and emits ColorChosen.
#include "main/core/color/TColor.h"

#include <QPushButton>

class ColorPickButton : public QPushButton {
    Q_OBJECT
public:
    explicit ColorPickButton(QWidget* AParent = nullptr);
    Tavo::TColor Color() const { return FColor; }
    // Sets the colour without a signal.
    void SetColor(Tavo::TColor AColor);
signals:
    // The user chose a colour in the dialog (it may be the colour the button had).
    void ColorChosen();

private:
    void Choose();
    Tavo::TColor FColor = 0;
};
