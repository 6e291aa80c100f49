/*
 * Lays out its items left to right and wraps to a new row when the next item would pass the right
 * edge; each row is as tall as its tallest item. DoLayout does the work. setGeometry runs it to
 * place the items, and heightForWidth runs it as a dry pass that only measures the height needed.
 * The layout owns the items in FItems and deletes them when it is destroyed.
 */
#include "main/shell/FlowLayout.h"

#include <QWidget>

FlowLayout::FlowLayout(QWidget* AParent, int AMargin, int AHorizontalSpacing, int AVerticalSpacing)
    : QLayout(AParent), FHorizontalSpacing(AHorizontalSpacing), FVerticalSpacing(AVerticalSpacing) {
    setContentsMargins(AMargin, AMargin, AMargin, AMargin);
}

FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* AItem) { FItems.append(AItem); }
int FlowLayout::count() const { return static_cast<int>(FItems.size()); }
QLayoutItem* FlowLayout::itemAt(int AIndex) const { return FItems.value(AIndex); }
QLayoutItem* FlowLayout::takeAt(int AIndex) {
    return AIndex >= 0 && AIndex < FItems.size() ? FItems.takeAt(AIndex) : nullptr;
}
Qt::Orientations FlowLayout::expandingDirections() const { return {}; }
bool FlowLayout::hasHeightForWidth() const { return true; }
int FlowLayout::heightForWidth(int AWidth) const { return DoLayout(QRect(0, 0, AWidth, 0), true); }

void FlowLayout::setGeometry(const QRect& ARect) {
    QLayout::setGeometry(ARect);
    DoLayout(ARect, false);
}

// Reports only the widest and tallest single item plus the margins, so the layout can shrink down
// to one item per row.
QSize FlowLayout::sizeHint() const { return minimumSize(); }

QSize FlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : FItems) size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

int FlowLayout::DoLayout(const QRect& ARect, bool ATestOnly) const {
    const QMargins margins = contentsMargins();
    const QRect area = ARect.adjusted(margins.left(), margins.top(), -margins.right(), -margins.bottom());
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    for (QLayoutItem* item : FItems) {
        if (item->widget() && !item->widget()->isVisibleTo(parentWidget())) continue;
        const QSize hint = item->sizeHint();
        int nextX = x + hint.width() + FHorizontalSpacing;
        // Example: area 0..99, spacing 6, items 40 wide. The third item would end at 132, past
        // 100, so it wraps. lineHeight > 0 keeps a first item that is too wide on its row instead
        // of leaving an empty row above it.
        if (nextX - FHorizontalSpacing > area.right() + 1 && lineHeight > 0) {
            x = area.x();
            y += lineHeight + FVerticalSpacing;
            nextX = x + hint.width() + FHorizontalSpacing;
            lineHeight = 0;
        }
        if (!ATestOnly) item->setGeometry(QRect(QPoint(x, y), hint));
        x = nextX;
        lineHeight = qMax(lineHeight, hint.height());
    }
    return y + lineHeight - ARect.y() + margins.bottom();
}
