#pragma once
// The style that gives menus the owner-drawn look: every menu item is measured by MeasureMenuItem
// and painted by DrawMenuItem with the image lists the style was given (owned by the caller).
#include "main/core/ui/MenuPainters.h"

#include <QProxyStyle>

class QMenu;

class OwnerDrawMenuStyle : public QProxyStyle {
    Q_OBJECT
public:
    OwnerDrawMenuStyle(const MenuImageList* AEnabledImages, const MenuImageList* ADisabledImages);

    QSize sizeFromContents(ContentsType AType, const QStyleOption* AOption, const QSize& ASize,
                           const QWidget* AWidget) const override;
    void drawControl(ControlElement AElement, const QStyleOption* AOption, QPainter* APainter,
                     const QWidget* AWidget) const override;
    void drawPrimitive(PrimitiveElement AElement, const QStyleOption* AOption, QPainter* APainter,
                       const QWidget* AWidget) const override;

private:
    const MenuImageList* FEnabledImages;
    const MenuImageList* FDisabledImages;
};

// Gives the menu and every sub-menu below it the style (not owned; it must outlive the menus).
void ApplyOwnerDrawStyle(QMenu* AMenu, QStyle* AStyle);
