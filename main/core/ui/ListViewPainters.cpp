/*
 * Colours list cells for a sort-column look. SetListItemColors picks a cell's background and text
 * colour from its column and from the check and cut data of its row's first column.
 * SortColumnDelegate applies those colours in initStyleOption, MarkerColourDelegate draws numeric
 * cells as colour swatches, and SortColumnBand, a viewport event filter, paints the base and the
 * silver band before the rows are painted over them. InstallSortColumnPainting gives one view
 * both, parented to the view.
 */
#include "main/core/ui/ListViewPainters.h"

#include "main/core/color/TColor.h"
#include "main/core/ui/ColorConversion.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QTreeView>

namespace {

// Paints the band on the view's viewport before the view paints its rows over it.
class SortColumnBand : public QObject {
public:
    SortColumnBand(QTreeView* AView, SortColumnDelegate* ADelegate)
        : QObject(AView), FView(AView), FDelegate(ADelegate) {}

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
        // The filter runs before the viewport's own paint, and returning false lets the rows paint
        // over the band; the QPointers turn null once the view or the delegate is deleted.
        if (AEvent->type() == QEvent::Paint && FView && FDelegate && AWatched == FView->viewport()) {
            QPainter painter(FView->viewport());
            PaintListViewSortColumn(painter, *FView->header(), FView->viewport()->rect(), FDelegate->SortColumn(),
                                    FView->palette());
        }
        return false;
    }

private:
    QPointer<QTreeView> FView;
    QPointer<SortColumnDelegate> FDelegate;
};

} // namespace

QColor SortColumnColor() { return QColor(192, 192, 192); }

// The classic grey text: readable on the silver band as well as on white, which the palette's
// disabled-text grey is not on silver.
QColor UntickedTextColor() { return QColor(128, 128, 128); }

ListItemColors SetListItemColors(const QModelIndex& AIndex, int ASortColumn, bool AMarkCut, const QPalette& APalette) {
    ListItemColors colors;
    colors.Brush = AIndex.column() == ASortColumn ? SortColumnColor() : APalette.color(QPalette::Base);
    const QModelIndex first = AIndex.siblingAtColumn(0);
    // Every cell reads the check state of column 0, so a whole row greys together; a row without
    // check data reads 0, unchecked, and counts as unticked.
    const bool ticked = first.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    colors.Font = ticked ? APalette.color(QPalette::Text) : UntickedTextColor();
    // Red for a cut row overrides both the ticked and the grey text colour.
    if (AMarkCut && first.data(ListItemCutRole).toBool()) colors.Font = QColor(255, 0, 0);
    return colors;
}

void PaintListViewSortColumn(QPainter& ACanvas, const QHeaderView& AHeader, const QRect& ARect, int ASortColumn,
                             const QPalette& APalette) {
    ACanvas.fillRect(ARect, APalette.color(QPalette::Base));
    // A sort column that is out of range or hidden leaves only the base fill.
    if (ASortColumn < 0 || ASortColumn >= AHeader.count() || AHeader.isSectionHidden(ASortColumn)) return;
    // sectionViewportPosition follows horizontal scrolling, so the band stays under its column.
    const int x = ARect.left() + AHeader.sectionViewportPosition(ASortColumn);
    ACanvas.fillRect(QRect(x, ARect.top(), AHeader.sectionSize(ASortColumn), ARect.height()), SortColumnColor());
}

SortColumnDelegate::SortColumnDelegate(QObject* AParent) : QStyledItemDelegate(AParent) {}

void SortColumnDelegate::initStyleOption(QStyleOptionViewItem* AOption, const QModelIndex& AIndex) const {
    QStyledItemDelegate::initStyleOption(AOption, AIndex);
    ListItemColors colors = SetListItemColors(AIndex, FSortColumn, FMarkCut, AOption->palette);
    // Equality with the grey detects an unticked row; with greying off it gets the text colour,
    // while the red of a cut row is kept.
    if (!FGreyUnticked && colors.Font == UntickedTextColor()) colors.Font = AOption->palette.color(QPalette::Text);
    AOption->backgroundBrush = colors.Brush;
    AOption->palette.setColor(QPalette::Text, colors.Font);
}

void MarkerColourDelegate::paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
                                 const QModelIndex& AIndex) const {
    bool isNumber = false;
    // A cell whose text is no whole number, an empty one among them, is drawn as ordinary text.
    const int value = AIndex.data(Qt::DisplayRole).toString().toInt(&isNumber);
    if (!isNumber) {
        SortColumnDelegate::paint(APainter, AOption, AIndex);
        return;
    }
    const QColor colour = ToQtColor(Tavo::ColorFromStored(value));
    APainter->save();
    if (AOption.state & QStyle::State_Selected) {
        APainter->fillRect(AOption.rect, colour);
    } else {
        QStyleOptionViewItem option(AOption);
        // A copy of the option is run through initStyleOption so the swatch's surround gets the
        // same background, silver band included, as the other cells.
        initStyleOption(&option, AIndex);
        APainter->fillRect(AOption.rect, option.backgroundBrush);
        // A 20x16 cell at 0,0 gives a swatch from 1,1 of 17x13 pixels.
        const QRect swatch = AOption.rect.adjusted(1, 1, -2, -2);
        APainter->setPen(AOption.palette.color(QPalette::WindowText));
        APainter->setBrush(colour);
        APainter->drawRect(swatch);
    }
    // Restores the pen and brush changed above so later cells paint unchanged.
    APainter->restore();
}

SortColumnDelegate* InstallSortColumnPainting(QTreeView* AView, int ASortColumn, bool AMarkCut) {
    auto* delegate = new SortColumnDelegate(AView);
    delegate->SetSortColumn(ASortColumn);
    delegate->SetMarkCut(AMarkCut);
    AView->setItemDelegate(delegate);
    // The band filter goes on the viewport, which is where the view's paint events arrive.
    AView->viewport()->installEventFilter(new SortColumnBand(AView, delegate));
    return delegate;
}
