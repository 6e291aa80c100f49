/*
 * Holds the colour in FColor and draws it as a bordered swatch icon. A click opens the colour
 * dialog at the current colour, and only a chosen colour is stored and signalled.
 */
#include "main/core/ui/ColorPickButton.h"

#include "main/core/ui/ColorConversion.h"
#include "main/core/ui/ColorDialogs.h"

#include <QPainter>
#include <QPixmap>

ColorPickButton::ColorPickButton(QWidget* AParent) : QPushButton(AParent) {
    setIconSize(QSize(48, 14));
    // Sets up the swatch with colour 0 before any colour is given.
    SetColor(0);
    connect(this, &QPushButton::clicked, this, &ColorPickButton::Choose);
}

void ColorPickButton::SetColor(Tavo::TColor AColor) {
    FColor = AColor;
    QPixmap swatch(iconSize());
    swatch.fill(ToQtColor(AColor));
    QPainter painter(&swatch);
    painter.setPen(Qt::black);
    // The minus 1 keeps the outline inside the pixmap.
    painter.drawRect(0, 0, swatch.width() - 1, swatch.height() - 1);
    painter.end();
    setIcon(QIcon(swatch));
}

void ColorPickButton::Choose() {
    const std::optional<QColor> chosen = ExecColorDialog(this, ToQtColor(FColor));
    // Cancel leaves the colour unchanged and emits nothing.
    if (!chosen) return;
    SetColor(FromQtColor(*chosen));
    emit ColorChosen();
}
