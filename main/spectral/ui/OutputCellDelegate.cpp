/*
 * Paints the value columns of the spectral result list. paint collects one cell's text, the number
 * parsed from that text, and its column's mean and spread from the frame into an OutputCell, then
 * hands it to the static PaintCell. PaintCell fills the background, places the deviation bar using
 * BarExtent and draws the text in up to two clipped passes, each in a colour that stands out from
 * what lies behind it. Columns 0 and 1, and any index from OutputColumnCount upward, keep the
 * default painting.
 */
#include "main/spectral/ui/OutputCellDelegate.h"

#include "main/core/platform/Numbers.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/ui/ColorConversion.h"
#include "main/core/ui/TextContrast.h"
#include "main/spectral/SpectralOutputList.h"
#include "main/spectral/ui/TFrameFFT.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tavo {

OutputCellDelegate::OutputCellDelegate(const TFrameFFT* AFrame, QObject* AParent)
    : QStyledItemDelegate(AParent), FFrame(AFrame) {}

void OutputCellDelegate::BarExtent(int ALeft, int AWidth, double AValue, double AMean, double ASpread, int& AFrom,
                                   int& ATo) {
    // h is half of the width left after 4 pixels of margin, and c is the bar's fixed centre.
    // Example: width 84 gives h 40, so c is ALeft + 40.
    const int h = (AWidth - 4) / 2;
    const int c = ALeft + h;
    AFrom = ATo = c;
    // Writing !(ASpread > 0) also catches a NaN spread. In every such case the extent stays empty
    // at the centre.
    if (!(ASpread > 0) || !std::isfinite(AValue) || !std::isfinite(AMean)) return;
    // Example: a value 1.5 spreads above the mean gives d 0.5, so end is c + 20 and the extent is
    // [c, c + 20). A value 6 spreads below the mean is clamped to -1, giving [c - 40, c).
    const double d = std::clamp((AValue - AMean) / 3.0 / ASpread, -1.0, 1.0);
    // trunc rounds toward zero, so deviations of equal size above and below the mean give bars of
    // equal length.
    const int end = c + int(std::trunc(h * d));
    AFrom = std::min(c, end);
    ATo = std::max(c, end);
}

void OutputCellDelegate::PaintCell(QPainter& APainter, const OutputCell& ACell, const QPalette& APalette,
                                   const QFont& AFont, const QColor& APlus, const QColor& AMinus) {
    const QRect r = ACell.Rect;
    const int L = r.left(), w = r.width(), T = r.top(), B = r.bottom() + 1;
    APainter.save();
    const QColor background = APalette.color(ACell.Selected ? QPalette::Highlight : QPalette::Base);
    // The background is inset one pixel from the left and top-right edges and two from the bottom,
    // leaving the cell's edges unpainted.
    APainter.fillRect(QRect(QPoint(L + 1, T), QPoint(L + w - 2, B - 2)), background);
    // The bar lies behind the digits without a frame: an edge at the centre would cut through them.
    QRect bar;
    QColor barColour;
    if (std::isfinite(ACell.Value) && ACell.Spread > 0) {
        int from = 0, to = 0;
        BarExtent(L, w, ACell.Value, ACell.Mean, ACell.Spread, from, to);
        // A value exactly at the mean counts as above it. A selected row uses yellow whatever the
        // sign.
        barColour = ACell.Selected ? QColor(Qt::yellow) : ACell.Value >= ACell.Mean ? APlus : AMinus;
        // A deviation small enough to truncate to zero pixels draws no bar, and bar stays an empty
        // QRect.
        if (to > from) {
            // The QRect corners are inclusive, so to - 1 turns the half-open extent [from, to)
            // into whole pixels. The bar is one pixel shorter at the top and two at the bottom.
            bar = QRect(QPoint(from, T + 1), QPoint(to - 1, B - 3));
            APainter.fillRect(bar, barColour);
        }
    }
    // Each part of the text takes the colour that stands out from what lies behind that part.
    const QColor text =
        ReadableOn(background, APalette.color(ACell.Selected ? QPalette::HighlightedText : QPalette::Text));
    APainter.setFont(AFont);
    const auto drawText = [&](const QRegion& AClip, const QColor& AColour) {
        APainter.save();
        APainter.setClipRegion(AClip, Qt::IntersectClip);
        APainter.setPen(AColour);
        APainter.drawText(r, Qt::AlignCenter, ACell.Text);
        APainter.restore();
    };
    // The first pass clips to the cell minus the bar. With no bar, the subtracted region is empty
    // and the whole text is drawn in this one pass.
    drawText(QRegion(r).subtracted(QRegion(bar)), text);
    if (!bar.isEmpty()) drawText(QRegion(bar), ReadableOn(barColour, text));
    APainter.restore();
}

void OutputCellDelegate::paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const {
    const int column = AIndex.column();
    if (column < 2 || column >= OutputColumnCount) {
        QStyledItemDelegate::paint(APainter, AOption, AIndex);
        return;
    }
    OutputCell cell;
    cell.Rect = AOption.rect;
    cell.Text = AIndex.data(Qt::DisplayRole).toString();
    // Text that does not parse as a number becomes NaN, which PaintCell treats as no bar.
    if (!TryStrToFloat(cell.Text.toStdString(), cell.Value)) cell.Value = std::numeric_limits<double>::quiet_NaN();
    // Value columns start at column 2, so column 2 reads entry 0 of the frame's statistics.
    cell.Mean = FFrame->ColumnMean[std::size_t(column - 2)];
    cell.Spread = FFrame->ColumnSpread[std::size_t(column - 2)];
    cell.Selected = AOption.state & QStyle::State_Selected;
    // The bar colours are read from the preferences on every paint, so a change to them shows at
    // the next repaint.
    PaintCell(*APainter, cell, AOption.palette, AOption.font,
              ToQtColor(TColor(CurrentPreferences().Integer("VPlusColor"))),
              ToQtColor(TColor(CurrentPreferences().Integer("VMinusColor"))));
}

} // namespace Tavo
