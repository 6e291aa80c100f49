#pragma once
// A horizontal bar filled with a linear colour gradient between two colours, with optional solid
// end pieces.
#include "graph/OrvColor.h"

#include <QImage>
#include <QWidget>

namespace Orvanda {

class TOrvColorBar : public QWidget {
    Q_OBJECT
public:
    explicit TOrvColorBar(QWidget* AParent = nullptr);

    TColor StartColor() const { return FStartColor; }
    TColor EndColor() const { return FEndColor; }
    int OffsetLeft() const { return FOffsetLeft; }
    int OffsetRight() const { return FOffsetRight; }
    virtual void SetStartColor(TColor AValue);
    virtual void SetEndColor(TColor AValue);
    // Negative widths become 0; the two end pieces never exceed the bar's width together.
    virtual void SetOffsetLeft(int AValue);
    virtual void SetOffsetRight(int AValue);

    // The bar as it is painted, at the control's current size.
    QImage Picture() const;

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    TColor FStartColor = clRed;
    TColor FEndColor = clBlue;
    int FOffsetLeft = 0;
    int FOffsetRight = 0;
};

} // namespace Orvanda
