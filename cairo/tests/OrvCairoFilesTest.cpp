// Pictures written by the canvas: PNG, BMP and PPM of the raster kinds, SVG, PDF and PostScript of
// the file kinds, complete when the call returns and reported when they cannot be written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "cairo/OrvCairo.h"
#include "cairo/tests/PictureProbe.h"
#include "main/core/OrvException.h"
#include "main/core/testing/TestFiles.h"

using namespace Orvanda;
using OrvCairoTesting::Pixel;
using OrvCairoTesting::PixelAt;
using Tavo::Testing::ReadBytes;
using Tavo::Testing::ScratchDir;

namespace {

std::uint32_t LittleEndian(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes.at(at + i);
    return value;
}

// A 3 x 2 picture: red, green, blue on top; black, white, grey below.
void PaintSixPixels(OrvCairo& canvas) {
    // The square i is drawn at (i % 3, i / 3), so i = 4, white, lands at (1, 1).
    const double colours[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, {1, 1, 1}, {0.5, 0.5, 0.5}};
    for (int i = 0; i < 6; ++i) {
        canvas.ColorD(colours[i][0], colours[i][1], colours[i][2], 1);
        canvas.Rectangle(i % 3, i / 3, 1, 1);
        canvas.Fill();
    }
}

} // namespace

TEST(OrvCairoFiles, PngOfANewImageCanvasIsOpaqueWhite) {
    ScratchDir dir;
    OrvCairo canvas(33, 17, ctImage, "");
    canvas.Save(dir.File("white.png"));
    cairo_surface_t* png = OrvCairoTesting::ReadPNG(dir.File("white.png"));
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 33);
    EXPECT_EQ(cairo_image_surface_get_height(png), 17);
    const unsigned char* data = cairo_image_surface_get_data(png);
    const int stride = cairo_image_surface_get_stride(png);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 33; ++x) {
            const Pixel p = OrvCairoTesting::PixelOf(data, stride, x, y);
            // Four channels summing to 1020 means every channel is 255: opaque white.
            ASSERT_EQ(p.A + p.R + p.G + p.B, 4 * 255);
        }
    cairo_surface_destroy(png);
}

TEST(OrvCairoFiles, ScreenCanvasSavesABitmapFile) {
    ScratchDir dir;
    OrvCairo canvas(3, 2, ctWin32, "");
    PaintSixPixels(canvas);
    canvas.Save(dir.File("six.bmp"));
    const std::vector<std::uint8_t> bmp = ReadBytes(dir.File("six.bmp"));
    // 54 header bytes plus two rows, each of 3 pixels × 3 bytes = 9, padded to 12.
    ASSERT_EQ(bmp.size(), 54u + 2 * 12);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    // The file-size field, pixel offset, width at byte 18, height at 22 and bits per pixel at 28.
    EXPECT_EQ(LittleEndian(bmp, 2, 4), bmp.size());
    EXPECT_EQ(LittleEndian(bmp, 10, 4), 54u);
    EXPECT_EQ(LittleEndian(bmp, 18, 4), 3u);
    EXPECT_EQ(LittleEndian(bmp, 22, 4), 2u);
    EXPECT_EQ(LittleEndian(bmp, 28, 2), 24u);
    // Rows bottom-up, pixels blue-green-red, each row padded to 12 bytes.
    const std::vector<std::uint8_t> bottom(bmp.begin() + 54, bmp.begin() + 66);
    const std::vector<std::uint8_t> top(bmp.begin() + 66, bmp.end());
    // The bottom row, black, white and grey, comes first. Grey 0.5 is stored as 128, and each
    // pixel is in blue, green, red order, so red is 0 0 255.
    EXPECT_EQ(bottom, (std::vector<std::uint8_t>{0, 0, 0, 255, 255, 255, 128, 128, 128, 0, 0, 0}));
    EXPECT_EQ(top, (std::vector<std::uint8_t>{0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0}));
}

TEST(OrvCairoFiles, PlainTextPixmapHoldsOneLinePerRow) {
    ScratchDir dir;
    OrvCairo canvas(3, 2, ctImage, "");
    PaintSixPixels(canvas);
    canvas.SavePPM(dir.File("six.ppm"));
    // Top row first here, numbers in red, green, blue order, each followed by a blank.
    EXPECT_EQ(Tavo::Testing::ReadText(dir.File("six.ppm")),
              "P3\r\n3 2\r\n255\r\n255 0 0 0 255 0 0 0 255 \r\n0 0 0 255 255 255 128 128 128 \r\n");
}

TEST(OrvCairoFiles, RasterFormatsCanBeChosenForEitherRasterKind) {
    ScratchDir dir;
    OrvCairo canvas(5, 4, ctWin32, "");
    canvas.SavePNG(dir.File("a.png"));
    canvas.SaveBMP(dir.File("a.bmp"));
    cairo_surface_t* png = OrvCairoTesting::ReadPNG(dir.File("a.png"));
    EXPECT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(png);
    // 5 pixels × 3 = 15 bytes, padded to 16, for four rows after the 54-byte header.
    EXPECT_EQ(ReadBytes(dir.File("a.bmp")).size(), 54u + 4 * 16);

    OrvCairo pdf(5, 4, ctPDF, dir.File("a.pdf"));
    // A PDF canvas has no pixels, so asking for PNG is refused with OrvEWrongOperation.
    EXPECT_THROW(pdf.SavePNG(dir.File("b.png")), OrvEWrongOperation);
}

TEST(OrvCairoFiles, FileKindsAreWrittenWhenFinishedNotWhenSaved) {
    ScratchDir dir;
    const std::string file = dir.File("ball.pdf");
    {
        OrvCairo canvas(300, 200, ctPDF, file);
        canvas.Rectangle(10, 10, 50, 50);
        canvas.Fill();
        canvas.Save(file);
        // Save on a file kind writes nothing yet. The file appears when the canvas is destroyed at
        // the end of the block.
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    const std::string pdf = Tavo::Testing::ReadText(file);
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_NE(pdf.find("/MediaBox [ 0 0 300 200 ]"), std::string::npos);
    // "%%EOF" within the last 8 bytes shows the file was written to its end.
    EXPECT_NE(pdf.find("%%EOF", pdf.size() - 8), std::string::npos);
}

TEST(OrvCairoFiles, NothingButTheTargetIsLeftInTheFolder) {
    ScratchDir dir;
    {
        OrvCairo canvas(10, 10, ctSVG, dir.File("a.svg"));
        canvas.Finish();
        canvas.Finish();
    }
    OrvCairo raster(10, 10, ctImage, "");
    raster.Save(dir.File("b.png"));
    raster.Save(dir.File("b.png"));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // Repeated Finish and repeated Save leave only the two targets, with no other files beside
    // them.
    EXPECT_EQ(names, (std::vector<std::string>{"a.svg", "b.png"}));
}

TEST(OrvCairoFiles, SavingIntoAMissingFolderIsReported) {
    ScratchDir dir;
    const std::string missing = dir.File("no/such/folder/");
    OrvCairo raster(10, 10, ctImage, "");
    EXPECT_THROW(raster.Save(missing + "a.png"), OrvEIOError);
    EXPECT_THROW(raster.SaveBMP(missing + "a.bmp"), OrvEIOError);
    EXPECT_THROW(raster.SavePPM(missing + "a.ppm"), OrvEIOError);
    for (OrvCairo_CanvasType type : {ctSVG, ctPDF, ctPostScript}) {
        OrvCairo file(10, 10, type, missing + "a.out");
        // File kinds only try to write on Finish, so that is where the error surfaces.
        EXPECT_THROW(file.Finish(), OrvEIOError);
    }
    // A folder that is a plain file cannot hold the picture, whoever runs the test.
    Tavo::Testing::WriteText(dir.File("plain"), "x");
    // A path that goes through a regular file as if it were a folder.
    EXPECT_THROW(raster.Save(dir.File("plain") + "/a.png"), OrvEIOError);
    // The destructor cannot report, but must not throw either.
    { OrvCairo file(10, 10, ctPDF, missing + "b.pdf"); }
    { OrvCairo file(10, 10, ctPDF, ""); }
    // The failed attempts did not create the missing folders.
    EXPECT_FALSE(std::filesystem::exists(dir.File("no")));
}

TEST(OrvCairoFiles, AFailedSaveLeavesTheOldFileAsItWas) {
    ScratchDir dir;
    const std::string folder = dir.File("locked");
    std::filesystem::create_directory(folder);
    const std::string file = folder + "/ball.png";
    Tavo::Testing::WriteText(file, "old picture");
    // 0500 leaves the folder readable and searchable but not writable, so no entry can be created
    // or renamed in it.
    ASSERT_EQ(chmod(folder.c_str(), 0500), 0);
    // Folder permissions bind the superuser too while it runs without its capabilities.
    Tavo::Testing::WithoutPrivileges([&] {
        OrvCairo raster(10, 10, ctImage, "");
        EXPECT_THROW(raster.Save(file), OrvEIOError);
        OrvCairo pdf(10, 10, ctPDF, file);
        EXPECT_THROW(pdf.Finish(), OrvEIOError);
    });
    // Gives write permission back to the folder. The file's unchanged text then shows that neither
    // failed save truncated or replaced it.
    chmod(folder.c_str(), 0700);
    EXPECT_EQ(Tavo::Testing::ReadText(file), "old picture");
}
