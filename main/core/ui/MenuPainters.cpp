/*
 * Measures and paints owner-drawn menu items on any QPainter, and prepares the data they need.
 * MenuItemView::FromAction reads the caption, shortcut, image index and help context from an
 * action, and MeasureMenuItem sizes an item from its font. DrawMenuItem paints the background,
 * icon strip, icon, caption, shortcut and check mark; its shorter overload reads the colours from
 * the shell services on each call. MakeGrayImageList derives the disabled image list from the
 * enabled one, and CreateOwnerDrawMenuItem makes actions that already carry both properties the
 * painters read.
 */
#include "main/core/ui/MenuPainters.h"

#include "main/core/platform/ShellServices.h"
#include "main/core/ui/ColorConversion.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

#include <cstdlib>

namespace {

// The caption as it is shown: mnemonic markers dropped, a doubled one kept as one ampersand.
QString ShownCaption(const QString& ACaption) {
    // Example: "Save &&As&" becomes "Save &As": a doubled ampersand keeps one, and a single one,
    // even at the end, is dropped.
    QString shown;
    shown.reserve(ACaption.size());
    for (qsizetype i = 0; i < ACaption.size(); ++i) {
        if (ACaption[i] == QLatin1Char('&')) {
            if (i + 1 < ACaption.size() && ACaption[i + 1] == QLatin1Char('&')) {
                shown += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        shown += ACaption[i];
    }
    return shown;
}

const QImage* ImageAt(const MenuImageList& AList, int AIndex) {
    // Out-of-range indices, including the -1 that means no icon, give null, so no image is drawn.
    if (AIndex < 0 || AIndex >= AList.size()) return nullptr;
    return &AList[AIndex];
}

void FillIconStrip(QPainter& ACanvas, const QRect& ARect, const MenuColors& AColors) {
    // The strip is IconStripWidth (21) pixels wide at the item's left edge and as tall as the
    // item.
    ACanvas.fillRect(QRect(ARect.left(), ARect.top(), MenuLayout::IconStripWidth, ARect.height()),
                     AColors.IconBackgroundColor);
}

} // namespace

MenuColors CurrentMenuColors() {
    const Tavo::MenuColours colours = Tavo::CurrentShellServices().MenuColoursInUse();
    // The braced order must follow the MenuColors field order: selection, frame, background,
    // disabled font, enabled font, icon background.
    return MenuColors{ToQtColor(colours.Selection),    ToQtColor(colours.SelectionFrame),
                      ToQtColor(colours.Background),   ToQtColor(colours.DisabledFont),
                      ToQtColor(colours.EnabledFont),  ToQtColor(colours.IconBackground)};
}

MenuItemView MenuItemView::FromAction(const QAction& AAction) {
    MenuItemView item;
    item.Caption = AAction.isSeparator() ? QStringLiteral("-") : AAction.text();
    // NativeText gives the platform's display form of the shortcut; an action without one keeps
    // Shortcut empty.
    if (!AAction.shortcut().isEmpty()) item.Shortcut = AAction.shortcut().toString(QKeySequence::NativeText);
    bool ok = false;
    // ok tells whether the property converted to an int; a missing property gives -1, so no icon
    // is drawn.
    const int image = AAction.property(ImageIndexProperty).toInt(&ok);
    item.ImageIndex = ok ? image : -1;
    // A missing help context converts to 0.
    item.HelpContext = AAction.property(HelpContextProperty).toInt();
    return item;
}

void MeasureMenuItem(const MenuItemView* AItem, const QFont& AFont, int& AWidth, int& AHeight) {
    if (!AItem) return;
    if (AItem->IsSeparator()) {
        AHeight = MenuLayout::SeparatorHeight;
        AWidth = 0;
    } else {
        const QFontMetrics metrics(AFont);
        // Height example: a 13-pixel font gives 13 + 8 = 21. The width is the shown caption's
        // width plus 22, plus the shortcut's width when there is one. std::abs keeps the height
        // positive should pixelSize report a negative value.
        AHeight = std::abs(QFontInfo(AFont).pixelSize()) + MenuLayout::ExtraHeight;
        AWidth = metrics.horizontalAdvance(ShownCaption(AItem->Caption)) + MenuLayout::ExtraWidth;
        if (!AItem->Shortcut.isEmpty()) AWidth += metrics.horizontalAdvance(AItem->Shortcut);
    }
    // This also applies to separators: an item with help context 65535 loses 2 pixels, so 21
    // becomes 19.
    if (AItem->HelpContext == RunTimeItemHelpContext) AHeight -= MenuLayout::RunTimeItemShrink;
}

void DrawMenuItem(const MenuItemView* AItem, QPainter& ACanvas, const QRect& ARect, MenuDrawState AState,
                  const MenuImageList& AEnabledImages, const MenuImageList& ADisabledImages,
                  const MenuColors& AColors) {
    if (!AItem) return;
    // save and restore bracket every path, so pen, brush and the check mark's bold font do not
    // leak to the caller.
    ACanvas.save();
    if (AItem->IsSeparator()) {
        ACanvas.fillRect(ARect, AColors.BackgroundColor);
        FillIconStrip(ACanvas, ARect, AColors);
        const int y = ARect.top() + ARect.height() / 2;
        ACanvas.setPen(QColor(128, 128, 128));
        // The line ends short of its end point, as a line drawn to a point does.
        ACanvas.drawLine(ARect.left() + MenuLayout::CaptionLeft, y,
                         ARect.left() + ARect.width() - MenuLayout::CheckRightGap - 1, y);
        ACanvas.restore();
        return;
    }

    if (AState.testFlag(MenuDrawFlag::Selected)) {
        ACanvas.setPen(AColors.SelectionFrameColor);
        ACanvas.setBrush(AColors.SelectionColor);
        // drawRect with a pen paints one pixel past the rectangle's width and height, so shrinking
        // it by one keeps the frame inside ARect.
        ACanvas.drawRect(ARect.adjusted(0, 0, -1, -1));
    } else {
        ACanvas.fillRect(ARect, AColors.BackgroundColor);
        // The selection fill covers the icon strip; only unselected items show the strip.
        FillIconStrip(ACanvas, ARect, AColors);
    }

    const bool disabled = AState.testFlag(MenuDrawFlag::Disabled);
    const QColor fontColor = disabled ? AColors.DisabledFontColor : AColors.EnabledFontColor;
    // Disabled items take their icon from the grey list at the same index.
    if (const QImage* image = ImageAt(disabled ? ADisabledImages : AEnabledImages, AItem->ImageIndex)) {
        // Icons with a transparent background show the strip or the selection behind them.
        ACanvas.drawImage(QPoint(ARect.left() + MenuLayout::IconLeft, ARect.top() + MenuLayout::IconTop), *image);
    }

    // TextShowMnemonic hides single ampersands, in line with ShownCaption, which drops them before
    // the caption is measured.
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs | Qt::TextShowMnemonic;
    ACanvas.setPen(fontColor);
    ACanvas.setBrush(Qt::NoBrush);
    ACanvas.drawText(QRect(ARect.left() + MenuLayout::CaptionLeft, ARect.top(),
                           ARect.width() - MenuLayout::CaptionLeft, ARect.height()),
                     flags | Qt::AlignLeft, AItem->Caption);
    if (!AItem->Shortcut.isEmpty()) {
        // The shortcut's rectangle spans the whole item and is right-aligned 2 pixels from the
        // right edge.
        ACanvas.drawText(QRect(ARect.left(), ARect.top(), ARect.width() - MenuLayout::ShortcutRightGap, ARect.height()),
                         flags | Qt::AlignRight, AItem->Shortcut);
    }

    if (AState.testFlag(MenuDrawFlag::Checked)) {
        QFont bold = ACanvas.font();
        bold.setBold(true);
        ACanvas.setFont(bold);
        const QString mark = QStringLiteral("V");
        const int markWidth = QFontMetrics(bold).horizontalAdvance(mark);
        // The mark's right edge sits CheckRightGap (4) pixels inside the item; for a 100-pixel
        // rect at left 0, it ends at x 96.
        const int right = ARect.left() + ARect.width() - MenuLayout::CheckRightGap;
        ACanvas.drawText(QRect(right - markWidth, ARect.top(), markWidth, ARect.height()),
                         Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, mark);
    }
    ACanvas.restore();
}

void DrawMenuItem(const MenuItemView* AItem, QPainter& ACanvas, const QRect& ARect, MenuDrawState AState,
                  const MenuImageList& AEnabledImages, const MenuImageList& ADisabledImages) {
    // The colours are read anew on every paint, so a change in the preferences shows at the next
    // repaint.
    DrawMenuItem(AItem, ACanvas, ARect, AState, AEnabledImages, ADisabledImages, CurrentMenuColors());
}

void MakeGrayImageList(const MenuImageList& ASource, MenuImageList& ADestination) {
    constexpr int Lift = 48;
    for (const QImage& source : ASource) {
        // Converting to ARGB32 lets each scan line be read as QRgb values and keeps the alpha
        // channel.
        QImage grey = source.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < grey.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
            for (int x = 0; x < grey.width(); ++x) {
                const QRgb pixel = line[x];
                // Example: pixel (200, 100, 0) is lifted to (248, 148, 48), whose mean is 148; 230
                // would be capped at 255.
                const int r = qMin(qRed(pixel) + Lift, 255);
                const int g = qMin(qGreen(pixel) + Lift, 255);
                const int b = qMin(qBlue(pixel) + Lift, 255);
                const int mean = (r + g + b) / 3;
                line[x] = qRgba(mean, mean, mean, qAlpha(pixel));
            }
        }
        ADestination.append(grey);
    }
}

QAction* CreateOwnerDrawMenuItem(QObject* AOwner) {
    auto* item = new QAction(AOwner);
    // With both properties set up front, FromAction finds ImageIndex -1 (no icon) and HelpContext
    // 0.
    item->setProperty(HelpContextProperty, 0);
    item->setProperty(ImageIndexProperty, -1);
    return item;
}
