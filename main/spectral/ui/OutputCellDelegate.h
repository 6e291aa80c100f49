#pragma once
// Paints the value cells of the spectral result list: each cell shows how far its value lies from
// its column's mean, as a bar from the cell's centre, right (the preferences' VPlusColor) above the
// mean and left (VMinusColor) below it, yellow on a selected row; three standard deviations fill
// half the cell. A column without spread shows no bar. The text stands centred in front of the bar,
// each part of it in black, white or the palette's text colour, whichever stands out from what lies
// behind it, so every digit stays readable whatever the bar colours.
#include <QColor>
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>

class QFont;
class QPalette;

namespace Tavo {

class TFrameFFT;

// What one value cell shows.
struct OutputCell {
    QRect Rect;
    QString Text;
    double Value = 0; // the number of the text; not finite when it is none (no bar)
    double Mean = 0;
    double Spread = 0;
    bool Selected = false;
};

class OutputCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    OutputCellDelegate(const TFrameFFT* AFrame, QObject* AParent);
    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override;

    // The bar's extent in a cell from ALeft of AWidth pixels: [*AFrom, *ATo) in pixels, empty
    // (AFrom == ATo) when there is no spread. d = (v - mean) / 3 / spread, limited to -1 .. 1.
    static void BarExtent(int ALeft, int AWidth, double AValue, double AMean, double ASpread, int& AFrom, int& ATo);
    // Paints a cell with the bar colours above (APlus) and below (AMinus) the mean.
    static void PaintCell(QPainter& APainter, const OutputCell& ACell, const QPalette& APalette, const QFont& AFont,
                          const QColor& APlus, const QColor& AMinus);

private:
    const TFrameFFT* FFrame;
};

} // namespace Tavo
