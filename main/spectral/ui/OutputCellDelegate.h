#pragma once
// Paints the value cells of the spectral result list: each cell shows how far its value lies from
// its column's mean, as a bar from the cell's centre, right (the preferences' VPlusColor) above the
// mean and left (VMinusColor) below it, yellow on a selected row; three standard deviations fill
// half the cell. A column without spread shows no bar. The text stands centred over the bar.
#include <QStyledItemDelegate>

namespace Tavo {

class TFrameFFT;

class OutputCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    OutputCellDelegate(const TFrameFFT* AFrame, QObject* AParent);
    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override;

    // The bar's extent in a cell from ALeft of AWidth pixels: [*AFrom, *ATo) in pixels, empty
    // (AFrom == ATo) when there is no spread. d = (v - mean) / 3 / spread, limited to -1 .. 1.
    static void BarExtent(int ALeft, int AWidth, double AValue, double AMean, double ASpread, int& AFrom, int& ATo);

private:
    const TFrameFFT* FFrame;
};

} // namespace Tavo
