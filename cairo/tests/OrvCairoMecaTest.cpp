// The plotter's geometry, stations, axis labels, nodal-plane traces and pictures of one ball.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>
#include <limits>
#include <string>

#include "cairo/OrvCairoMeca.h"
#include "cairo/tests/MecaTestSupport.h"
#include "cairo/tests/PictureProbe.h"
#include "main/core/testing/TestFiles.h"

using namespace Orvanda;
using namespace OrvCairoTesting;

namespace {

// Only the three colour channels are compared with 255 and alpha is not read, so every other pixel
// counts as ink in the checks below.
bool IsWhite(const Pixel& p) { return p.R == 255 && p.G == 255 && p.B == 255; }

// Darkness-weighted centre of the pixels within `half` of (x, y).
void InkCentre(OrvCairo& canvas, double x, double y, double half, double& cx, double& cy) {
    // Each pixel weighs by how far its channel sum falls below white (765), so white adds nothing
    // and black adds 765; the centre is the weighted mean of pixel centres, hence the +0.5.
    double sum = 0.0, sx = 0.0, sy = 0.0;
    // Truncation plus one covers the pixel holding the far edge: for x = 100 and half = 5, px runs
    // 95 to 106.
    for (int py = static_cast<int>(y - half); py <= static_cast<int>(y + half) + 1; ++py)
        for (int px = static_cast<int>(x - half); px <= static_cast<int>(x + half) + 1; ++px) {
            // Pixels beyond the canvas, which the window reaches near the rim or a corner, are
            // skipped, not clamped.
            if (px < 0 || py < 0 || px >= static_cast<int>(canvas.Width) || py >= static_cast<int>(canvas.Height))
                continue;
            const Pixel p = PixelAt(canvas, px, py);
            const double weight = 3 * 255 - (p.R + p.G + p.B);
            sum += weight;
            sx += weight * (px + 0.5);
            sy += weight * (py + 0.5);
        }
    // A window with no ink leaves sum at zero and gives NaN, so an EXPECT_NEAR against it fails
    // instead of passing on a zero centre.
    cx = sum > 0 ? sx / sum : NAN;
    cy = sum > 0 ? sy / sum : NAN;
}

// Renders one ball with every layer and returns nothing; the caller delivers the picture.
void DrawBall(OrvCairo_Meca& meca) {
    // The axes come from the tensor through GMT_momten2axe and the shaded ball is drawn first, so
    // the station, letters, cross and plane traces are painted over it.
    OrvCairo_Axis T, N, P;
    meca.GMT_momten2axe(ToRecord(DoubleCoupleTensor(30, 60, 90)), &T, &N, &P);
    meca.Tensor(T, N, P);
    double x, y;
    // Entries 1 to 3 are north, east and down, as StationsLieAtTheirProjectedPoints builds them;
    // this ray goes down towards the north.
    const double ray[4] = {0, 0.6, 0.0, 0.8};
    meca.Station(ray, 1.0, "KRA\xA3", x, y);
    meca.Axis(P, "P");
    meca.Axis(T, "T");
    meca.CenterCross();
    // Strike and dip, as NodalPlaneTraces reads the arguments.
    meca.DoubleCouple(30, 60);
    meca.DoubleCouple(210, 30);
}

} // namespace

TEST(OrvCairoMeca, GeometryFollowsThePictureSize) {
    OrvCairo_Meca big(1000, 1000, ctImage, "");
    // The expected values fit a margin of one per cent of the side, truncated: 10 for 1000 and 1
    // for 128 (1.28), leaving plots of 980 and 126 pixels and radii of 490 and 63.
    EXPECT_EQ(big.Margin, 10);
    EXPECT_EQ(big.PlotWidth, 980u);
    EXPECT_EQ(big.PlotHeight, 980u);
    EXPECT_EQ(big.Radius, 490u);
    EXPECT_EQ(big.CenterX, 500u);
    EXPECT_EQ(big.CenterY, 500u);
    // Line widths and font sizes are fractions of the radius: 4.9 is 490 / 100.
    EXPECT_DOUBLE_EQ(big.OutlineWidth, 4.9);
    EXPECT_DOUBLE_EQ(big.NodalPlaneWidth, 490.0 / 130);
    EXPECT_DOUBLE_EQ(big.AxisFontSize, 490.0 / 6);
    EXPECT_DOUBLE_EQ(big.StationSize, 490.0 / 30);
    EXPECT_DOUBLE_EQ(big.StationFontSize, 490.0 / 15);
    EXPECT_EQ(big.Projection, mpSchmidt);
    EXPECT_EQ(big.StationSymbol, msFilledOpen);
    EXPECT_FALSE(big.UpperHemisphere);

    OrvCairo_Meca small(128, 128, ctImage, "");
    EXPECT_EQ(small.Margin, 1);
    EXPECT_EQ(small.Radius, 63u);
    EXPECT_EQ(small.CenterX, 64u);
    EXPECT_EQ(small.CenterY, 64u);
}

TEST(OrvCairoMeca, StationsLieAtTheirProjectedPoints) {
    // Down-going, up-going, steep, shallow and horizontal rays (north, east, down).
    const std::array<double, 3> rays[] = {
        {0.6, 0.0, 0.8},    {0.0, 0.6, 0.8},   {-0.5, 0.5, 0.7071}, {0.3, -0.2, 0.93},  {0.8, 0.1, 0.2},
        {0.6, 0.0, -0.8},   {-0.2, 0.7, -0.6}, {0.1, 0.1, -0.98},  {-0.7, -0.7, -0.1}, {0.9, 0.2, -0.3},
        {0.96, 0.28, 0.0},  {0.0, -1.0, 0.0},
    };
    for (int projection : {mpWulff, mpSchmidt})
        for (bool upper : {false, true})
            for (const auto& ray : rays) {
                OrvCairo_Meca meca(300, 300, ctImage, "");
                meca.Projection = projection;
                meca.UpperHemisphere = upper;
                // Names off and a round symbol keep the ink centre on the station point.
                meca.ShowStationNames = false;
                meca.StationSymbol = msCircle;
                meca.Radius = 120; // room for whole symbols at the rim
                // The first entry is zero in every call here.
                const double entry[4] = {0.0, ray[0], ray[1], ray[2]};
                double x = 0, y = 0, ex = 0, ey = 0, cx = 0, cy = 0;
                meca.Station(entry, 1.0, "", x, y);
                ExpectedPoint(meca, ray, ex, ey);
                EXPECT_NEAR(x, ex, 0.5) << ray[0] << " " << ray[1] << " " << ray[2];
                EXPECT_NEAR(y, ey, 0.5) << ray[0] << " " << ray[1] << " " << ray[2];
                // The ink within StationSize + 3 of the expected point must be centred on it to
                // half a pixel, so the symbol is drawn where Station reports it.
                InkCentre(meca, ex, ey, meca.StationSize + 3, cx, cy);
                EXPECT_NEAR(cx, ex, 0.5);
                EXPECT_NEAR(cy, ey, 0.5);
            }
}

TEST(OrvCairoMeca, StationByAzimuthAndTakeOff) {
    OrvCairo_Meca meca(200, 200, ctImage, "");
    double x, y;
    // A take-off of 90 is drawn just inside the east rim.
    meca.Station(90.0, 90.0, 1.0, "A", x, y);
    // Take-off 90 at azimuth 90 lands between 0.99 and 1.0 of the radius east of the centre; the
    // upper hemisphere moves it to the west rim.
    EXPECT_GT(x, meca.CenterX + 0.99 * meca.Radius);
    EXPECT_LT(x, meca.CenterX + meca.Radius);
    EXPECT_NEAR(y, meca.CenterY, 1e-9);
    meca.UpperHemisphere = true;
    meca.Station(90.0, 90.0, 1.0, "A", x, y);
    EXPECT_LT(x, meca.CenterX - 0.99 * meca.Radius);
    // Azimuth 30, take-off 40, Schmidt.
    meca.UpperHemisphere = false;
    meca.Station(30.0, 40.0, -1.0, "B", x, y);
    // Schmidt radius is sqrt(2)·sin(i/2): for i = 40 that is 1.414 × 0.342 ≈ 0.484 of the radius,
    // then split by azimuth 30 into east (sin) and north (cos), with north drawn upward.
    const double rho = std::sqrt(2.0) * std::sin(20.0 * kDeg) * meca.Radius;
    EXPECT_NEAR(x, meca.CenterX + rho * std::sin(30.0 * kDeg), 1e-9);
    EXPECT_NEAR(y, meca.CenterY - rho * std::cos(30.0 * kDeg), 1e-9);
}

TEST(OrvCairoMeca, DegenerateRaysStayFiniteAndSensiblyPlaced) {
    OrvCairo_Meca meca(200, 200, ctImage, "");
    double x, y;
    // Vertical rays and an empty ray: the centre.
    for (const double down : {1.0, -1.0, 0.0}) {
        const double ray[4] = {0, 0, 0, down};
        meca.Station(ray, 1.0, "", x, y);
        EXPECT_DOUBLE_EQ(x, meca.CenterX);
        EXPECT_DOUBLE_EQ(y, meca.CenterY);
    }
    // A horizontal ray: on the rim at its azimuth, in either projection.
    for (int projection : {mpWulff, mpSchmidt}) {
        meca.Projection = projection;
        // The east component is -2, not unit length: the point is the west rim, so only the ray's
        // direction counts.
        const double ray[4] = {0, 0.0, -2.0, 0.0};
        meca.Station(ray, 1.0, "", x, y);
        EXPECT_NEAR(x, meca.CenterX - meca.Radius, 1e-9);
        EXPECT_NEAR(y, meca.CenterY, 1e-9);
    }
    // A cosine a rounding step beyond 1 does not make a NaN.
    const double steep[4] = {0, 1e-9, 0.0, 1.0 + 1e-15};
    meca.Station(steep, 1.0, "", x, y);
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
    // An unknown projection puts stations on the centre.
    meca.Projection = 7;
    const double ray[4] = {0, 0.6, 0.0, 0.8};
    meca.Station(ray, 1.0, "", x, y);
    EXPECT_DOUBLE_EQ(x, meca.CenterX);
    EXPECT_DOUBLE_EQ(y, meca.CenterY);
}

TEST(OrvCairoMeca, StationSymbolsBySign) {
    struct Case {
        std::uint8_t Symbol;
        double Value;
        bool CentreColoured; // the symbol's centre is painted
        // The arm point is 10 pixels above the centre, inside a StationSize of 15.
        bool ArmColoured;    // a point straight above the centre, inside S
    } cases[] = {
        {msCircle, 1.0, true, true},       {msCircle, 0.0, true, true},   {msSquare, -1.0, true, true},
        {msPlusMinus, 1.0, true, true},    {msPlusMinus, 0.0, true, false},
        {msFilledOpen, 1.0, true, true},   {msFilledOpen, -1.0, false, false},
        {msFilledOpen, std::numeric_limits<double>::quiet_NaN(), false, false},
        {7, 1.0, false, false},
    };
    for (const Case& c : cases) {
        OrvCairo_Meca meca(300, 300, ctImage, "");
        meca.StationSymbol = c.Symbol;
        meca.ShowStationNames = false;
        meca.StationSize = 15;
        meca.DrawStationMarker(100, 100, c.Value, "X");
        // Filled-open draws nothing at the centre for a negative or NaN value, and symbol 7 draws
        // nothing at all.
        EXPECT_EQ(!IsWhite(PixelAt(meca, 100, 100)), c.CentreColoured) << int(c.Symbol) << " " << c.Value;
        EXPECT_EQ(!IsWhite(PixelAt(meca, 100, 90)), c.ArmColoured) << int(c.Symbol) << " " << c.Value;
    }
    // Colours: positive red, zero and below blue.
    OrvCairo_Meca meca(300, 300, ctImage, "");
    meca.StationSymbol = msCircle;
    meca.StationSize = 15;
    meca.ShowStationNames = false;
    meca.DrawStationMarker(50, 50, 2.0, "");
    meca.DrawStationMarker(150, 50, 0.0, "");
    // A positive value paints pure red and zero paints pure blue at the symbol centre.
    EXPECT_EQ(PixelAt(meca, 50, 50).R, 255);
    EXPECT_EQ(PixelAt(meca, 50, 50).B, 0);
    EXPECT_EQ(PixelAt(meca, 150, 50).B, 255);
    EXPECT_EQ(PixelAt(meca, 150, 50).R, 0);
}

TEST(OrvCairoMeca, StationNamesHangBelowTheSymbolWhenShown) {
    for (bool show : {true, false}) {
        OrvCairo_Meca meca(300, 300, ctImage, "");
        meca.ShowStationNames = show;
        meca.StationSize = 10;
        meca.StationFontSize = 20;
        meca.DrawStationMarker(150, 100, 1.0, "\xA3\xD3\x44\x8F"); // Windows-1250
        bool ink = false;
        // The box starts 14 pixels below the centre, past a StationSize of 10, so ink there comes
        // from the name only.
        for (int y = 114; y < 150; ++y)
            for (int x = 110; x < 190; ++x) ink = ink || !IsWhite(PixelAt(meca, x, y));
        EXPECT_EQ(ink, show);
        // The context must stay out of an error state whatever bytes the name holds.
        EXPECT_EQ(cairo_status(meca.GetContext()), CAIRO_STATUS_SUCCESS);
    }
}

TEST(OrvCairoMeca, AxisLabelsSitAtTheAxisPoint) {
    struct Case {
        OrvCairo_Axis Axis;
        int Projection;
        bool Upper;
        double Rho; // expected normalised radius
        double Azimuth;
    } cases[] = {
        {{90, 90, 0}, mpSchmidt, false, 0.0, 0},
        {{90, 0, 0}, mpSchmidt, false, 0.97, 90},
        {{90, 0, 0}, mpWulff, true, 0.97, 270},
        {{200, 40, 0}, mpSchmidt, false, std::sqrt(2.0) * std::sin(25 * kDeg), 200},
        {{200, 40, 0}, mpWulff, false, std::tan(25 * kDeg), 200},
        {{20, -40, 0}, mpWulff, false, std::tan(25 * kDeg), 200}, // the upward end of the same axis
    };
    for (const Case& c : cases) {
        OrvCairo_Meca meca(400, 400, ctImage, "");
        meca.Projection = c.Projection;
        meca.UpperHemisphere = c.Upper;
        meca.Axis(c.Axis, "O");
        const double ex = meca.CenterX + c.Rho * meca.Radius * std::sin(c.Azimuth * kDeg);
        const double ey = meca.CenterY - c.Rho * meca.Radius * std::cos(c.Azimuth * kDeg);
        double cx, cy;
        InkCentre(meca, ex, ey, meca.AxisFontSize, cx, cy);
        // The ink of a round "O" is centred on the point up to its side bearing.
        EXPECT_NEAR(cx, ex, 4.0) << c.Axis.Azimuth << " " << c.Axis.Plunge;
        EXPECT_NEAR(cy, ey, 1.5) << c.Axis.Azimuth << " " << c.Axis.Plunge;
    }
}

TEST(OrvCairoMeca, NodalPlaneTraces) {
    for (int projection : {mpWulff, mpSchmidt}) {
        OrvCairo_Meca meca(200, 200, ctImage, "");
        meca.Projection = projection;
        meca.NodalPlaneWidth = 2.0;
        // A vertical plane striking north: a north-south diameter.
        meca.DoubleCouple(0, 90);
        const int c = meca.CenterX, r = meca.Radius;
        // Points half a radius north and south lie on the trace; east and west stay white.
        EXPECT_FALSE(IsWhite(PixelAt(meca, c, c - r / 2)));
        EXPECT_FALSE(IsWhite(PixelAt(meca, c, c + r / 2)));
        EXPECT_TRUE(IsWhite(PixelAt(meca, c + r / 2, c)));
        EXPECT_TRUE(IsWhite(PixelAt(meca, c - r / 2, c)));
    }
    // A horizontal plane: the eastern half of the rim.
    OrvCairo_Meca meca(200, 200, ctImage, "");
    meca.NodalPlaneWidth = 2.0;
    meca.DoubleCouple(0, 0);
    const int c = meca.CenterX, r = meca.Radius;
    // The pixel just inside the east rim is inked, the one inside the west rim is not.
    EXPECT_FALSE(IsWhite(PixelAt(meca, c + r - 1, c)));
    EXPECT_TRUE(IsWhite(PixelAt(meca, c - r + 1, c)));
    // proj_radius2 takes strike, dip and an azimuth and gives the trace's normalised radius there:
    // 1 along the strike of a vertical plane, 0 across it.
    EXPECT_DOUBLE_EQ(meca.proj_radius2(10, 90, 10), 1.0);
    EXPECT_DOUBLE_EQ(meca.proj_radius2(10, 90, 190), 1.0);
    EXPECT_DOUBLE_EQ(meca.proj_radius2(10, 90, 100), 0.0);
    // A plane dipping 45 degrees east: its trace crosses the east-west line at an incidence of 45.
    EXPECT_NEAR(meca.proj_radius2(0, 45, 90), std::sqrt(2.0) * std::sin(22.5 * kDeg), 1e-12);
}

TEST(OrvCairoMeca, CentreCrossIsRed) {
    OrvCairo_Meca meca(200, 200, ctImage, "");
    meca.CenterCross();
    const int c = meca.CenterX;
    const Pixel arm = PixelAt(meca, c, c - 3);
    // Three pixels above the centre is on the cross, and red must exceed green there by more than
    // 80; a point 20 right and 20 up stays white.
    EXPECT_GT(arm.R, arm.G + 80);
    EXPECT_TRUE(IsWhite(PixelAt(meca, c + 20, c - 20)));
}

TEST(OrvCairoMeca, PicturesOfOneBallAreValidAndOfTheRequestedSize) {
    Tavo::Testing::ScratchDir dir;
    {
        OrvCairo_Meca png(256, 256, ctImage, "");
        DrawBall(png);
        png.Save(dir.File("ball.png"));
    }
    for (OrvCairo_CanvasType type : {ctSVG, ctPDF, ctPostScript}) {
        // The file name carries the enum's number, so ball.2, ball.3 and ball.4 below are the SVG,
        // PDF and PostScript files.
        OrvCairo_Meca meca(300, 300, type, dir.File("ball." + std::to_string(type)));
        DrawBall(meca);
        // The checks below expect a complete file with its trailer, so each canvas is finished
        // before it is read.
        meca.Finish();
    }

    cairo_surface_t* png = ReadPNG(dir.File("ball.png"));
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 256);
    EXPECT_EQ(cairo_image_surface_get_height(png), 256);
    // The compressional areas are there.
    int compression = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            compression += PixelOf(cairo_image_surface_get_data(png), cairo_image_surface_get_stride(png), x, y).G == 217;
    EXPECT_GT(compression, 5000);
    cairo_surface_destroy(png);

    pugi::xml_document svg;
    ASSERT_TRUE(svg.load_file(dir.File("ball.2").c_str()));
    const pugi::xml_node root = svg.document_element();
    EXPECT_STREQ(root.name(), "svg");
    EXPECT_STREQ(root.attribute("width").value(), "300pt");
    EXPECT_STREQ(root.attribute("height").value(), "300pt");
    EXPECT_TRUE(root.find_node([](const pugi::xml_node& n) { return std::string(n.name()) == "path"; }));

    const std::string pdf = Tavo::Testing::ReadText(dir.File("ball.3"));
    // rfind at position 0 is a starts-with test.
    EXPECT_EQ(pdf.rfind("%PDF-1.", 0), 0u);
    EXPECT_NE(pdf.find("/MediaBox [ 0 0 300 300 ]"), std::string::npos);
    EXPECT_NE(pdf.find("startxref"), std::string::npos);
    // The search starts 8 bytes before the end, so %%EOF must sit in the file's last bytes,
    // trailing newlines allowed; a file shorter than 8 bytes wraps the start past the end and
    // fails.
    EXPECT_NE(pdf.find("%%EOF", pdf.size() - 8), std::string::npos);

    const std::string ps = Tavo::Testing::ReadText(dir.File("ball.4"));
    EXPECT_EQ(ps.rfind("%!PS-Adobe-3.0", 0), 0u);
    EXPECT_NE(ps.find("%%BoundingBox: 0 0 300 300"), std::string::npos);
    EXPECT_NE(ps.find("%%Trailer"), std::string::npos);
    EXPECT_NE(ps.find("%%EOF", ps.size() - 8), std::string::npos);
}
