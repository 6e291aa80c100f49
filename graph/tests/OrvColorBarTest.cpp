/*
 * Checks two things: the colour bar's gradient with its solid end pieces, and the directory
 * dialog's flags and results. The bar's Picture renders the widget into an image whose pixels are
 * compared. The dialog tests drive the modal Qt file dialog through OnShow, queuing a reject or an
 * accept so that Execute returns without a user.
 */
#include "GraphTestSupport.h"
#include "graph/OrvColorBar.h"
#include "graph/OrvDirectoryDialog.h"

#include "main/core/testing/TestFiles.h"

#include <QFileDialog>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Orvanda;
using namespace Orvanda::Testing;

TEST(OrvColorBar, GradientAndEndPieces) {
    TOrvColorBar bar;
    bar.resize(100, 10);
    bar.SetStartColor(clBlack);
    bar.SetEndColor(clWhite);
    QImage img = bar.Picture();
    EXPECT_EQ(PixelAt(img, 0, 5), clBlack);
    // Black to white over 100 pixels puts 127 grey at pixel 50 and 252 at the last pixel, so the
    // end colour itself is not reached.
    EXPECT_EQ(PixelAt(img, 50, 5), RGBColor(127, 127, 127));
    EXPECT_EQ(PixelAt(img, 99, 9), RGBColor(252, 252, 252));

    bar.SetStartColor(clRed);
    bar.SetOffsetLeft(10);
    img = bar.Picture();
    for (int x = 0; x < 10; ++x) EXPECT_EQ(PixelAt(img, x, 3), clRed);
    EXPECT_EQ(PixelAt(img, 10, 3), clRed); // the gradient starts here at the start colour
    EXPECT_EQ(PixelAt(img, 55, 3), RGBColor(255, 127, 127)); // red to white: 45 of 90 steps
}

TEST(OrvColorBar, EndPiecesAreLimited) {
    TOrvColorBar bar;
    EXPECT_EQ(bar.width(), 159);
    bar.SetOffsetLeft(-4);
    EXPECT_EQ(bar.OffsetLeft(), 0);
    bar.SetOffsetRight(10);
    bar.SetOffsetLeft(200);
    // The left piece is limited to the width 159 minus the right piece of 10, which is 149.
    EXPECT_EQ(bar.OffsetLeft(), 149);
    const QImage img = bar.Picture(); // no room for a gradient
    EXPECT_EQ(PixelAt(img, 148, 0), clRed);
    // The two end pieces meet, leaving no gradient pixels between the start colour and the end
    // colour.
    EXPECT_EQ(PixelAt(img, 150, 0), clBlue);
}

TEST(OrvDirectoryDialog, FlagsAndResults) {
    TOrvDirectoryDialog dialog;
    EXPECT_EQ(dialog.Directory(), ".");
    EXPECT_EQ(dialog.Title, "Wybierz folder");
    // The default style gives the flag value 1, and adding the localhost-only style sets the next
    // bit as well, giving 3.
    EXPECT_EQ(dialog.BrowseFlags(), 0x0001u);
    dialog.Style = DirStyle(odsDirsOnly) | DirStyle(odsLocalhostOnly);
    EXPECT_EQ(dialog.BrowseFlags(), 0x0003u);

    dialog.OnShow = [](QFileDialog* ADialog) { QTimer::singleShot(0, ADialog, &QDialog::reject); };
    // A rejected dialog returns 2 and leaves Directory unchanged, while an accepted one returns 1
    // and stores the chosen folder.
    EXPECT_EQ(dialog.Execute(), 2);
    EXPECT_EQ(dialog.Directory(), ".");

    Tavo::Testing::ScratchDir scratch;
    const QString folder = QString::fromStdString(scratch.Path().string());
    dialog.OnShow = [folder](QFileDialog* ADialog) {
        // The steps run from a zero-delay timer so that they happen once the dialog's own event
        // loop is running.
        QTimer::singleShot(0, ADialog, [ADialog, folder] {
            ADialog->setDirectory(folder);
            ADialog->selectFile(folder);
            QMetaObject::invokeMethod(ADialog, "accept");
        });
    };
    EXPECT_EQ(dialog.Execute(), 1);
    EXPECT_EQ(dialog.Directory(), scratch.Path().string());
}
