#include "main/spectral/ui/OutputCellDelegate.h"

#include "main/core/platform/Numbers.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/ui/ColorConversion.h"
#include "main/spectral/SpectralOutputList.h"
#include "main/spectral/ui/TFrameFFT.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Tavo {

OutputCellDelegate::OutputCellDelegate(const TFrameFFT* AFrame, QObject* AParent)
    : QStyledItemDelegate(AParent), FFrame(AFrame) {}

void OutputCellDelegate::BarExtent(int ALeft, int AWidth, double AValue, double AMean, double ASpread, int& AFrom,
                                   int& ATo) {
    const int h = (AWidth - 4) / 2;
    const int c = ALeft + h;
    AFrom = ATo = c;
    if (!(ASpread > 0) || !std::isfinite(AValue) || !std::isfinite(AMean)) return;
    const double d = std::clamp((AValue - AMean) / 3.0 / ASpread, -1.0, 1.0);
    const int end = c + int(std::trunc(h * d));
    AFrom = std::min(c, end);
    ATo = std::max(c, end);
}

void OutputCellDelegate::paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const {
    const int column = AIndex.column();
    if (column < 2 || column >= OutputColumnCount) {
        QStyledItemDelegate::paint(APainter, AOption, AIndex);
        return;
    }
    const QRect r = AOption.rect;
    const int L = r.left(), w = r.width(), T = r.top(), B = r.bottom() + 1;
    const bool selected = AOption.state & QStyle::State_Selected;
    const QPalette& palette = AOption.palette;
    APainter->save();
    APainter->fillRect(QRect(QPoint(L + 1, T), QPoint(L + w - 2, B - 2)),
                       selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base));

    const QString text = AIndex.data(Qt::DisplayRole).toString();
    double value = 0;
    if (TryStrToFloat(text.toStdString(), value)) {
        const double mean = FFrame->ColumnMean[std::size_t(column - 2)];
        const double spread = FFrame->ColumnSpread[std::size_t(column - 2)];
        int from = 0, to = 0;
        BarExtent(L, w, value, mean, spread, from, to);
        if (spread > 0) {
            const double d = (value - mean) / 3.0 / spread;
            QColor brush = Qt::yellow;
            if (!selected) {
                const char* colour = d >= 0 ? "VPlusColor" : "VMinusColor";
                brush = ToQtColor(TColor(CurrentPreferences().Integer(colour)));
            }
            APainter->setPen(palette.color(QPalette::WindowText));
            APainter->setBrush(brush);
            // A bar of no width still shows its edge at the centre.
            APainter->drawRect(QRect(QPoint(from, T + 1), QPoint(std::max(from, to - 1), B - 3)));
        }
    }
    APainter->setPen(selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text));
    APainter->setFont(AOption.font);
    APainter->drawText(r, Qt::AlignCenter, text);
    APainter->restore();
}

} // namespace Tavo
