// A raster canvas shown through Qt: the same pixels, at the requested place.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "cairo/qt/OrvCairoQt.h"

using namespace Orvanda;

TEST(OrvCairoQt, ImageCopiesThePictureAsItIsNow) {
    OrvCairo canvas(30, 20, ctWin32, "");
    canvas.ColorD(1, 0, 0, 1);
    canvas.Rectangle(0, 0, 10, 20);
    canvas.Fill();
    canvas.ColorD(0, 0, 1, 0.5);
    canvas.Rectangle(20, 0, 10, 20);
    canvas.Fill();
    const QImage image = OrvCairoImage(canvas);
    ASSERT_EQ(image.size(), QSize(30, 20));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(15, 5), QColor(255, 255, 255));
    // Half-transparent blue over the white start colour leaves blue at 255, brings red and green
    // to about 255 × 0.5 ≈ 128, and keeps alpha opaque.
    const QColor blend = image.pixelColor(25, 5);
    EXPECT_NEAR(blend.red(), 128, 1);
    EXPECT_NEAR(blend.blue(), 255, 1);
    EXPECT_EQ(blend.alpha(), 255);
    // Later drawing does not reach the copy.
    canvas.Clear(0, 0, 0, 1);
    // Clearing to black changes the canvas but not the copied image, where the untouched middle
    // column is still white.
    EXPECT_EQ(image.pixelColor(15, 5), QColor(255, 255, 255));
}

TEST(OrvCairoQt, DrawCanvasPaintsAtTheOffset) {
    OrvCairo canvas(10, 10, ctWin32, "");
    canvas.Clear(0, 1, 0, 1);
    QImage target(40, 40, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::black);
    {
        QPainter painter(&target);
        // The block ends the painter before the target is read.
        OrvCairoDrawCanvas(canvas, painter, 25, 5);
    }
    EXPECT_EQ(target.pixelColor(25, 5), QColor(0, 255, 0));
    // A 10 × 10 canvas placed at (25, 5) covers x 25 to 34 and y 5 to 14. The next two checks lie
    // just outside that range.
    EXPECT_EQ(target.pixelColor(34, 14), QColor(0, 255, 0));
    EXPECT_EQ(target.pixelColor(24, 5), QColor(0, 0, 0));
    EXPECT_EQ(target.pixelColor(35, 15), QColor(0, 0, 0));
}

TEST(OrvCairoQt, FileKindsGiveNoImage) {
    OrvCairo canvas(10, 10, ctSVG, "");
    // An SVG canvas has no image data, so the view is null and the copy is null too.
    EXPECT_TRUE(OrvCairoImage(canvas).isNull());
    QImage target(4, 4, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::black);
    QPainter painter(&target);
    OrvCairoDrawCanvas(canvas, painter, 0, 0);
    // Painting is ended before the target's pixels are read.
    painter.end();
    EXPECT_EQ(target.pixelColor(1, 1), QColor(0, 0, 0));
}
