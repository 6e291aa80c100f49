#pragma once
// List views that show their sort column: the sorted column's band in silver behind the rows, ticked
// rows in the window-text colour and unticked ones grey, and rows in the cut state red when the view
// asks for it. SortColumnDelegate colours the cells; SortColumnBand paints the band below the rows.
#include <QColor>
#include <QPointer>
#include <QStyledItemDelegate>

class QHeaderView;
class QPainter;
class QTreeView;

// Item data role (of the row's first column) marking a row as cut: a bool.
inline constexpr int ListItemCutRole = Qt::UserRole + 0x7C00;

// The silver of the sort column.
QColor SortColumnColor();
// The grey of the text of unticked rows.
QColor UntickedTextColor();

struct ListItemColors {
    QColor Brush;
    QColor Font;
};

// Colours of one cell: silver brush in the sort column, else the window colour; window text for a
// ticked row, grey text otherwise; red for a cut row when mark-cut is set.
ListItemColors SetListItemColors(const QModelIndex& AIndex, int ASortColumn, bool AMarkCut, const QPalette& APalette);

// Fills the rectangle with the window colour and the sort column's band with silver.
void PaintListViewSortColumn(QPainter& ACanvas, const QHeaderView& AHeader, const QRect& ARect, int ASortColumn,
                             const QPalette& APalette);

class SortColumnDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit SortColumnDelegate(QObject* AParent = nullptr);

    int SortColumn() const { return FSortColumn; }
    void SetSortColumn(int AColumn) { FSortColumn = AColumn; }
    bool MarkCut() const { return FMarkCut; }
    void SetMarkCut(bool AMarkCut) { FMarkCut = AMarkCut; }
    // Lists without check boxes show every row in the text colour.
    bool GreyUnticked() const { return FGreyUnticked; }
    void SetGreyUnticked(bool AGrey) { FGreyUnticked = AGrey; }

protected:
    void initStyleOption(QStyleOptionViewItem* AOption, const QModelIndex& AIndex) const override;

private:
    int FSortColumn = 0;
    bool FMarkCut = false;
    bool FGreyUnticked = true;
};

// The colour column of the marker-definition lists: the cell's number (a stored colour) drawn as a
// swatch of that colour (the whole cell for a chosen row, a framed rectangle one pixel inside it
// otherwise); a cell that holds no number is drawn as text.
class MarkerColourDelegate : public SortColumnDelegate {
    Q_OBJECT
public:
    using SortColumnDelegate::SortColumnDelegate;
    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override;
};

// Gives a view the sort-column look: the delegate for its cells and the band behind them.
// The view owns both; change the sort column through the returned delegate and repaint.
SortColumnDelegate* InstallSortColumnPainting(QTreeView* AView, int ASortColumn, bool AMarkCut);
