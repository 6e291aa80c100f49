#include "main/core/ui/OwnerDrawMenuStyle.h"

#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QPolygon>
#include <QStyleOptionMenuItem>

namespace {

// The item an option stands for: caption and shortcut from the option's text (a tab between them),
// icon and help context from the menu's first action of that caption.
MenuItemView ItemOf(const QStyleOptionMenuItem& AOption, const QWidget* AWidget) {
    MenuItemView item;
    if (AOption.menuItemType == QStyleOptionMenuItem::Separator) {
        item.Caption = QStringLiteral("-");
        return item;
    }
    const qsizetype tab = AOption.text.indexOf(QLatin1Char('\t'));
    item.Caption = tab < 0 ? AOption.text : AOption.text.left(tab);
    if (tab >= 0) item.Shortcut = AOption.text.mid(tab + 1);
    if (const auto* menu = qobject_cast<const QMenu*>(AWidget)) {
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator() && action->text() == item.Caption) {
                const MenuItemView fromAction = MenuItemView::FromAction(*action);
                item.ImageIndex = fromAction.ImageIndex;
                item.HelpContext = fromAction.HelpContext;
                break;
            }
        }
    }
    return item;
}

} // namespace

OwnerDrawMenuStyle::OwnerDrawMenuStyle(const MenuImageList* AEnabledImages, const MenuImageList* ADisabledImages)
    : FEnabledImages(AEnabledImages), FDisabledImages(ADisabledImages) {}

QSize OwnerDrawMenuStyle::sizeFromContents(ContentsType AType, const QStyleOption* AOption, const QSize& ASize,
                                           const QWidget* AWidget) const {
    const auto* option = qstyleoption_cast<const QStyleOptionMenuItem*>(AOption);
    if (AType != CT_MenuItem || !option) return QProxyStyle::sizeFromContents(AType, AOption, ASize, AWidget);
    const MenuItemView item = ItemOf(*option, AWidget);
    int width = 0;
    int height = 0;
    MeasureMenuItem(&item, option->font, width, height);
    // The measured width is what the item asks beyond the room a menu gives every owner-drawn item
    // for its check mark; Qt gives none, so the caption would run under the bold "V" (and into the
    // shortcut) of the widest item. Add that room here.
    if (!item.IsSeparator()) {
        QFont bold = option->font;
        bold.setBold(true);
        width += QFontMetrics(bold).horizontalAdvance(QStringLiteral("V")) + 2 * MenuLayout::CheckRightGap +
                 (MenuLayout::CaptionLeft - MenuLayout::ExtraWidth);
    }
    // A menu drops items of empty size; a separator's zero width only means "as wide as the menu".
    return QSize(qMax(width, 1), height);
}

void OwnerDrawMenuStyle::drawControl(ControlElement AElement, const QStyleOption* AOption, QPainter* APainter,
                                     const QWidget* AWidget) const {
    const auto* option = qstyleoption_cast<const QStyleOptionMenuItem*>(AOption);
    if (AElement != CE_MenuItem || !option) {
        QProxyStyle::drawControl(AElement, AOption, APainter, AWidget);
        return;
    }
    const MenuItemView item = ItemOf(*option, AWidget);
    MenuDrawState state;
    if (option->state & State_Selected) state |= MenuDrawFlag::Selected;
    if (!(option->state & State_Enabled)) state |= MenuDrawFlag::Disabled;
    if (option->checkType != QStyleOptionMenuItem::NotCheckable && option->checked) state |= MenuDrawFlag::Checked;
    static const MenuImageList NoImages;
    APainter->setFont(option->font);
    DrawMenuItem(&item, *APainter, option->rect, state, FEnabledImages ? *FEnabledImages : NoImages,
                 FDisabledImages ? *FDisabledImages : NoImages);
    if (option->menuItemType == QStyleOptionMenuItem::SubMenu) {
        // The arrow that tells a submenu opens from this item, where a shortcut would stand.
        const MenuColors colors = CurrentMenuColors();
        const QRect r = option->rect;
        const int size = qMax(3, r.height() / 5);
        const int x = r.right() - MenuLayout::CheckRightGap - size;
        const int y = r.center().y();
        APainter->save();
        APainter->setRenderHint(QPainter::Antialiasing);
        APainter->setPen(Qt::NoPen);
        APainter->setBrush(state.testFlag(MenuDrawFlag::Disabled) ? colors.DisabledFontColor : colors.EnabledFontColor);
        APainter->drawPolygon(QPolygon{{x, y - size}, {x + size, y}, {x, y + size}});
        APainter->restore();
    }
}

void OwnerDrawMenuStyle::drawPrimitive(PrimitiveElement AElement, const QStyleOption* AOption, QPainter* APainter,
                                       const QWidget* AWidget) const {
    if (AElement == PE_PanelMenu) {
        APainter->fillRect(AOption->rect, CurrentMenuColors().BackgroundColor);
        return;
    }
    QProxyStyle::drawPrimitive(AElement, AOption, APainter, AWidget);
}

void ApplyOwnerDrawStyle(QMenu* AMenu, QStyle* AStyle) {
    if (!AMenu) return;
    AMenu->setStyle(AStyle);
    for (QAction* action : AMenu->actions()) ApplyOwnerDrawStyle(action->menu(), AStyle);
}
