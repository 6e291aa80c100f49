// The digits of the spectral result cells stay readable over their deviation bars: every pixel of
// a digit stands out from what lies behind it, on the bar and beside it, on plain and selected
// rows, with the preferences' light bar colours and with dark ones.
#include "main/core/color/TColor.h"
#include "main/core/ui/ColorConversion.h"
#include "main/core/ui/TextContrast.h"
#include "main/spectral/ui/OutputCellDelegate.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace Tavo;

namespace {

QImage Paint(const OutputCell& ACell, const QFont& AFont, const QColor& APlus, const QColor& AMinus) {
    QImage picture(ACell.Rect.size(), QImage::Format_RGB32);
    const QPalette palette = QApplication::palette();
    picture.fill(palette.color(QPalette::Base));
    QPainter painter(&picture);
    OutputCellDelegate::PaintCell(painter, ACell, palette, AFont, APlus, AMinus);
    return picture;
}

} // namespace

TEST(OutputCell, EveryDigitStandsOutFromWhatIsBehindIt) {
    // Whole pixels only: each pixel of a digit is then the text's own colour.
    QFont font = QApplication::font();
    font.setPixelSize(13);
    font.setStyleStrategy(QFont::NoAntialias);
    const QColor lightPlus = ToQtColor(TColor(11579647)), lightMinus = ToQtColor(TColor(16756912));
    const QColor darkPlus(90, 10, 10), darkMinus(10, 10, 90);
    struct Case {
        const char* Name;
        double Value; // mean 10, spread 1
        bool Selected;
        QColor Plus, Minus;
    };
    const Case cases[] = {
        {"far above", 40, false, lightPlus, lightMinus},  {"far below", -20, false, lightPlus, lightMinus},
        {"a little above", 11, false, lightPlus, lightMinus}, {"at the mean", 10, false, lightPlus, lightMinus},
        {"selected, far above", 40, true, lightPlus, lightMinus}, {"selected, below", 8, true, lightPlus, lightMinus},
        {"dark bar above", 40, false, darkPlus, darkMinus}, {"dark bar below", -20, false, darkPlus, darkMinus},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        OutputCell cell;
        cell.Rect = QRect(0, 0, 84, 19);
        cell.Text = QStringLiteral("8.88E+08");
        cell.Value = c.Value;
        cell.Mean = 10;
        cell.Spread = 1;
        cell.Selected = c.Selected;
        // Where the digits are: the cell without a bar, against its plain background.
        OutputCell plain = cell;
        plain.Spread = 0;
        const QImage digits = Paint(plain, font, c.Plus, c.Minus);
        const QColor background = digits.pixelColor(cell.Rect.center().x(), 1);
        OutputCell bare = cell;
        bare.Text.clear();
        const QImage behind = Paint(bare, font, c.Plus, c.Minus);
        const QImage shown = Paint(cell, font, c.Plus, c.Minus);
        int digitPixels = 0, hidden = 0;
        for (int y = 1; y < cell.Rect.height() - 2; ++y)
            for (int x = 1; x < cell.Rect.width() - 2; ++x) {
                if (digits.pixelColor(x, y) == background) continue;
                ++digitPixels;
                if (ContrastRatio(shown.pixelColor(x, y), behind.pixelColor(x, y)) < 3) ++hidden;
            }
        EXPECT_GT(digitPixels, 40);
        EXPECT_EQ(hidden, 0) << "of " << digitPixels;
    }
}
