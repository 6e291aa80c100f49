// The beach-ball pictures, on a bitmap and through cairo: quadrants of a known mechanism in both
// hemispheres and projections, stations, degenerate geometry, jackknife emphasis and exports.
#include "main/results/output/tests/OutputTestSupport.h"

#include "main/core/OrvException.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/testing/TestFiles.h"
#include "cairo/OrvCairoMeca.h"

#include <QListWidget>
#include <QXmlStreamReader>

#include <cmath>

#include <gtest/gtest.h>

using namespace Tavo;
using namespace OutputTests;

namespace {

// The grey the fill is counted as in PNG exports through cairo; CountColour gets a tolerance of 6
// per channel for it, so pixels near this value count too.
const double StrikeSlip[6] = {0, 1, 0, 0, 0, 0}; // M(1,2) = M(2,1) = 1
const QRgb PrinterFill = qRgb(192, 192, 192);    // SolutionColorPrinter's default
const QRgb CairoCompression = qRgb(217, 217, 217);

// The strike-slip ball with its nodal planes (north-south and east-west) known to the window.
std::unique_ptr<SMTThreadStruct> StrikeSlipJob(const std::vector<Ray>& ARays = {}) {
    // TensorJob sets only the tensor, so the planes and axes of the strike-slip ball are written
    // here into the first solution of each of the three lists, whichever list the window shows.
    auto job = TensorJob(StrikeSlip, ARays);
    for (auto* list : {&job->FullSolutions, &job->TraceNullSolutions, &job->DoubleCoupleSolutions}) {
        FaultSolution& s = list->front();
        s.StrikeA = 0;
        s.DipA = 90;
        s.StrikeB = 90;
        s.DipB = 90;
        // The horizontal T axis at trend 45 has its two ends in the north-east and south-west, the
        // quadrants the tests expect filled; the P axis at 135 points into the two others.
        s.PAxisTrend = 135;
        s.PAxisPlunge = 0;
        s.TAxisTrend = 45;
        s.TAxisPlunge = 0;
    }
    return job;
}

// Exports a PNG (type 1) of the given kind and size into a scratch folder and reads it back; the
// image is loaded before the folder goes out of scope at return.
QImage CairoPicture(TfmOutput& AWindow, int AKind, int ASize) {
    Testing::ScratchDir dir;
    AWindow.ExportPicture(AKind, ASize, 1, dir.File("ball.png"));
    return QImage(QString::fromStdString(dir.File("ball.png")));
}

// Passes when the smaller of the NE and SW counts exceeds 1000 pixels and NW plus SE stay under 2
// % of it; e.g. NE 20000 and SW 18000 give filled 18000, so NW + SE must be below 360.
void ExpectNorthEastAndSouthWest(const Quadrants& AQ, const char* AWhat) {
    const int filled = std::min(AQ.NE, AQ.SW);
    EXPECT_GT(filled, 1000) << AWhat;
    EXPECT_LT(AQ.NW + AQ.SE, filled / 50) << AWhat;
}

// Where the hint rectangles put each station (centres).
std::vector<QPoint> StationPoints(const TfmOutput& AWindow) {
    // Integer midpoints of the hint rectangles, one per station in the order the window stores
    // them.
    std::vector<QPoint> points;
    for (std::size_t i = 0; i < AWindow.HintLefts().size(); ++i)
        points.emplace_back((AWindow.HintLefts()[i] + AWindow.HintRights()[i]) / 2,
                            (AWindow.HintTops()[i] + AWindow.HintBottoms()[i]) / 2);
    return points;
}

// Each test gets its own preference scope, so a preference set inside a test (Force8Bit below) is
// reset when the fixture is destroyed.
class MechanismDrawingTest : public ::testing::Test {
protected:
    PreferencesScope FPreferences;
    ScopedHeadlessReporter FReporter;
};

} // namespace

TEST_F(MechanismDrawingTest, StrikeSlipFillsNorthEastAndSouthWestInBothHemispheres) {
    auto job = StrikeSlipJob();
    TfmOutput window(*job);
    // Both hemispheres and both JobCopy().wu values: a half turn maps north-east onto south-west,
    // so the strike-slip fill passes the same check in all four views, on the bitmap and on the
    // cairo export.
    for (bool lower : {true, false}) {
        window.UpdateOutput(lower ? 6007 : 6008);
        for (int wu : {0, 1}) {
            window.JobCopy().wu = wu;
            ExpectNorthEastAndSouthWest(CountColour(window.CreateMechanismBitmap(3, 300, true, -1, -1), PrinterFill),
                                        "bitmap");
            ExpectNorthEastAndSouthWest(CountColour(CairoPicture(window, 3, 300), CairoCompression, 6), "cairo");
        }
    }
    // 8-bit pictures hold the same quadrants.
    DefaultPreferences().SetChecked("Force8Bit", true);
    // With Force8Bit set the bitmap comes back indexed; QImage::pixel still yields RGB values
    // through the colour table, so the same count applies.
    const QImage indexed = window.CreateMechanismBitmap(3, 300, true, -1, -1);
    EXPECT_EQ(indexed.format(), QImage::Format_Indexed8);
    ExpectNorthEastAndSouthWest(CountColour(indexed, PrinterFill), "8 bit");
}

TEST_F(MechanismDrawingTest, UpperViewIsTheLowerViewTurnedHalfRound) {
    // A general mechanism, so that the turn is not a symmetry of the ball.
    const double m[6] = {0.3, 0.8, -0.4, -0.6, 0.2, 0.3};
    auto job = TensorJob(m, {{0.5, 0.3, 0.81, 1}, {-0.2, 0.7, 0.68, -1}, {0.6, -0.6, -0.53, 1}});
    job->st = 1;
    TfmOutput window(*job);
    // An odd size gives the picture a centre pixel; the fill of the lower view at (x, y) is
    // compared with the upper view at (size - x, size - y).
    const int size = 301;
    const QImage lower = window.CreateMechanismBitmap(1, size, true, 0, 0);
    const std::vector<QPoint> lowerStations = StationPoints(window);
    window.UpdateOutput(6008);
    const QImage upper = window.CreateMechanismBitmap(1, size, true, 0, 0);
    const std::vector<QPoint> upperStations = StationPoints(window);
    int filled = 0, differ = 0;
    // Starting at 1 keeps size - x and size - y within 1..300, inside the 301-pixel picture.
    for (int y = 1; y < size; ++y)
        for (int x = 1; x < size; ++x) {
            const bool a = lower.pixel(x, y) == PrinterFill;
            const bool b = upper.pixel(size - x, size - y) == PrinterFill;
            filled += a;
            differ += a != b;
        }
    EXPECT_GT(filled, 5000);
    // At most 1 % of the filled lower-view pixels may disagree with the turned upper view, leaving
    // room for pixels along the edges of the fill.
    EXPECT_LT(differ, filled / 100);
    ASSERT_EQ(lowerStations.size(), 3u);
    ASSERT_EQ(upperStations.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // Each station moves to the point opposite it through the centre, within one pixel.
        EXPECT_NEAR(upperStations[i].x(), size - lowerStations[i].x(), 1);
        EXPECT_NEAR(upperStations[i].y(), size - lowerStations[i].y(), 1);
    }
}

TEST_F(MechanismDrawingTest, ProjectionsMoveStationsAlongTheirRadius) {
    // Unit rays: Down is sqrt(1 - N² - E²), e.g. 0.6² + 0.3² = 0.45 for the first, so each has
    // length one and a known azimuth.
    const std::vector<Ray> rays = {{0.6, 0.3, std::sqrt(1 - 0.45), 1}, {-0.2, -0.5, std::sqrt(1 - 0.29), -1},
                                   {0.85, -0.4, std::sqrt(1 - 0.8825), 1}};
    auto job = StrikeSlipJob(rays);
    job->st = 1;
    TfmOutput window(*job);
    const int size = 400;
    // (400 - 20) / 2 + 10 = 200, the picture centre when the ball is inset 10 pixels from each
    // edge.
    const double centre = (size - 20) / 2.0 + 10;
    std::vector<QPoint> wulff, schmidt;
    // The same job and size are drawn with JobCopy().wu at 1 and then at 0, giving the two sets of
    // station points compared below.
    window.JobCopy().wu = 1;
    window.CreateMechanismBitmap(3, size, false, 0, 0);
    wulff = StationPoints(window);
    window.JobCopy().wu = 0;
    window.CreateMechanismBitmap(3, size, false, 0, 0);
    schmidt = StationPoints(window);
    ASSERT_EQ(wulff.size(), rays.size());
    for (std::size_t i = 0; i < rays.size(); ++i) {
        const double ex = rays[i].East, ny = rays[i].North;
        for (const QPoint& p : {wulff[i], schmidt[i]}) {
            // East to the right, north up: the picture point lies in the ray's quadrant.
            EXPECT_EQ(p.x() > centre, ex > 0) << i;
            EXPECT_EQ(p.y() < centre, ny > 0) << i;
            // The direction from the centre matches the ray's azimuth within 0.03 rad; screen y is
            // flipped so that north is up.
            EXPECT_NEAR(std::atan2(centre - p.y(), p.x() - centre), std::atan2(ny, ex), 0.03) << i;
        }
        // The two drawings may differ only in distance from the centre, so each station's radius
        // must change between them.
        EXPECT_NE(std::hypot(wulff[i].x() - centre, wulff[i].y() - centre),
                  std::hypot(schmidt[i].x() - centre, schmidt[i].y() - centre));
    }
}

TEST_F(MechanismDrawingTest, DegenerateGeometryDrawsAndZeroAmplitudeIsPlus) {
    // A vertical P axis, a vertical ray, a zero amplitude, and a ray longer than one.
    const double zero[6] = {0, 0, 0, 0, 0, 0};
    // Rays: straight down with amplitude -1, one with amplitude 0, and one of length sqrt(1.5² +
    // 1.2²) ≈ 1.92.
    auto job = TensorJob(zero, {{0, 0, 1, -1}, {0.5, 0.3, 0.81, 0}, {1.5, 0, 1.2, 1}});
    job->st = job->ax = job->dc = 1;
    job->ShowCenter = 1;
    // Plus and minus colours are set apart from everything else on the ball, so the pixel under
    // the zero-amplitude station shows which sign it was drawn with.
    job->PlusColor = 0x00FF00; // green plus
    job->MinusColor = 0xFF00FF;
    for (auto* list : {&job->FullSolutions, &job->TraceNullSolutions, &job->DoubleCoupleSolutions}) {
        // A vertical P axis (plunge 90) with a horizontal T axis on every solution list.
        list->front().PAxisPlunge = 90;
        list->front().TAxisPlunge = 0;
    }
    TfmOutput window(*job);
    const int size = 300;
    const QImage picture = window.CreateMechanismBitmap(1, size, false, 0, 0);
    const std::vector<QPoint> points = StationPoints(window);
    ASSERT_EQ(points.size(), 3u);
    // The vertical ray stands at the centre.
    EXPECT_NEAR(points[0].x(), size / 2, 1);
    EXPECT_NEAR(points[0].y(), size / 2, 1);
    // The zero-amplitude station is drawn in the plus colour.
    EXPECT_EQ(picture.pixel(points[1]), qRgb(0, 255, 0));
    // The cairo export and the upper-view printer bitmap of kind 2 must still yield a picture from
    // the same degenerate data.
    EXPECT_FALSE(CairoPicture(window, 1, size).isNull());
    window.UpdateOutput(6008);
    EXPECT_FALSE(window.CreateMechanismBitmap(2, size, true, -1, -1).isNull());
}

TEST_F(MechanismDrawingTest, ChosenJackknifeSolutionsAreEmphasisedUnderTheShownOne) {
    auto job = StrikeSlipJob();
    job->dc = 1;
    job->JacknifeTest = true;
    // Jackknife entry 1 lies on the shown planes, entry 2 is turned by 30 degrees.
    for (auto* list : {&job->FullSolutions, &job->TraceNullSolutions, &job->DoubleCoupleSolutions}) {
        // Each list becomes: shown solution, identical copy, copy turned 30 degrees; SolutionTypes
        // below mark the first N and the two others J, matching these positions.
        FaultSolution nominal = list->front();
        nominal.Classification = "Thrust";
        list->front() = nominal;
        list->push_back(nominal);
        FaultSolution turned = nominal;
        turned.StrikeA += 30;
        turned.StrikeB += 30;
        list->push_back(turned);
    }
    job->SolutionTypes = {"N", "J", "J"};
    job->SolutionDescriptions = {"--------", "S1 (P/Pe)", "S2 (P/Pe)"};
    job->RelativeDepths = {0, 0, 0};
    TfmOutput window(*job);
    // Magenta marks a chosen jackknife solution, red (pink on the cairo export) an unchosen one.
    const QRgb emphasised = qRgb(255, 0, 255), plain = qRgb(255, 0, 0);
    for (bool cairo : {false, true}) {
        auto picture = [&] { return cairo ? CairoPicture(window, 3, 300) : window.CreateMechanismBitmap(3, 300, false, -1, -1); };
        // With the selection cleared no solution is emphasised, but the unchosen jackknife planes
        // still show.
        window.JacknifeList->clearSelection();
        QImage image = picture();
        EXPECT_FALSE(HasColour(image, emphasised, 40)) << cairo;
        EXPECT_TRUE(HasColour(image, cairo ? qRgb(255, 128, 128) : plain, 40)) << cairo;
        // Entry 1 selected: its planes lie under the black ones drawn last.
        window.JacknifeList->item(1)->setSelected(true);
        image = picture();
        EXPECT_FALSE(HasColour(image, emphasised, 40)) << cairo;
        // Item 2 is selected next; its planes are turned 30 degrees away from the black shown
        // ones, so the emphasis colour becomes visible and black must remain.
        window.JacknifeList->item(2)->setSelected(true);
        image = picture();
        EXPECT_TRUE(HasColour(image, emphasised, 40)) << cairo;
        EXPECT_TRUE(HasColour(image, qRgb(0, 0, 0), 10)) << cairo;
    }
}

TEST_F(MechanismDrawingTest, PicturesExportInEachFormatAndUnwritablePathsThrow) {
    auto job = StrikeSlipJob({{0.6, 0.3, 0.74, 1}});
    job->st = job->dc = job->ax = 1;
    TfmOutput window(*job);
    Testing::ScratchDir dir;
    // Type 1 writes a PNG of exactly the requested size, 2 an SVG, 3 a PDF, 4 PostScript; type 0
    // writes nothing.
    window.ExportPicture(3, 256, 1, dir.File("b.png"));
    EXPECT_EQ(QImage(QString::fromStdString(dir.File("b.png"))).size(), QSize(256, 256));
    window.ExportPicture(3, 256, 2, dir.File("b.svg"));
    QXmlStreamReader svg(QByteArray::fromStdString(Testing::ReadText(dir.File("b.svg"))));
    bool sawSvg = false;
    // The SVG must parse as XML without error and contain an svg element.
    while (!svg.atEnd())
        if (svg.readNext() == QXmlStreamReader::StartElement && svg.name() == QLatin1String("svg")) sawSvg = true;
    EXPECT_FALSE(svg.hasError());
    EXPECT_TRUE(sawSvg);
    window.ExportPicture(3, 256, 3, dir.File("b.pdf"));
    EXPECT_EQ(Testing::ReadText(dir.File("b.pdf")).substr(0, 5), "%PDF-");
    EXPECT_EQ(PdfText(dir.File("b.pdf")).empty(), false);
    window.ExportPicture(3, 256, 4, dir.File("b.ps"));
    EXPECT_EQ(Testing::ReadText(dir.File("b.ps")).substr(0, 4), "%!PS");
    window.ExportPicture(3, 256, 0, dir.File("none.png"));
    EXPECT_FALSE(std::filesystem::exists(dir.File("none.png")));
    // b.png is now a file, so nothing can be created below it; each type 1 to 4 must report this
    // as OrvEIOError.
    for (int type = 1; type <= 4; ++type)
        EXPECT_THROW(window.ExportPicture(3, 64, type, dir.File("b.png/x")), Orvanda::OrvEIOError) << type;
    // The window's hints are not touched by an export.
    EXPECT_TRUE(window.HintLefts().empty());
}

// The example's stations crowd each other and the P letter (RUD11, RUD04 and P; RUD08 and
// RUD12): on the bitmap (screen and printer) and through cairo, in both hemispheres, every name is
// written, inside the ball's picture, and no name covers another or a P or T letter.
TEST_F(MechanismDrawingTest, StationNamesCoverNeitherEachOtherNorTheAxisLetters) {
    // All twelve stations must reach AddParams before their labels are checked.
    auto job = ExampleStationsJob();
    ASSERT_EQ(job->AddParams.Count, 12);
    TfmOutput window(*job);
    // Strict comparisons: boxes that merely touch along an edge do not count as overlapping.
    auto overlap = [](const Orvanda::LabelBox& A, const Orvanda::LabelBox& B) {
        return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
    };
    for (bool lower : {true, false}) {
        window.UpdateOutput(lower ? 6007 : 6008);
        // Three sizes, three renderers and two hemispheres give 18 layouts, each checked for 12
        // names and 2 axis letters.
        for (int size : {260, 420, 900}) {
            for (const char* renderer : {"screen", "printer", "cairo"}) {
                const std::string what = std::string(renderer) + " " + std::to_string(size) + (lower ? " lower" : " upper");
                if (std::string(renderer) == "cairo") {
                    // The cairo case draws onto an image surface of the same size at offset 0, 0,
                    // so its label boxes share the bitmap's coordinates.
                    Orvanda::OrvCairo_Meca plotter{unsigned(size), unsigned(size), Orvanda::ctImage, ""};
                    window.DrawMechanism(plotter, 3, 0, 0, false);
                } else {
                    window.CreateMechanismBitmap(3, size, std::string(renderer) == "printer", -1, -1);
                }
                const std::vector<Orvanda::LabelBox>& names = window.StationLabelBoxes();
                const std::vector<Orvanda::LabelBox>& letters = window.AxisLetterBoxes();
                EXPECT_EQ(letters.size(), 2u) << what;
                EXPECT_EQ(names.size(), 12u) << what;
                for (std::size_t i = 0; i < names.size(); ++i) {
                    EXPECT_GE(names[i].Left, 0) << what;
                    EXPECT_GE(names[i].Top, 0) << what;
                    EXPECT_LE(names[i].Right, size) << what;
                    EXPECT_LE(names[i].Bottom, size) << what;
                    for (const Orvanda::LabelBox& letter : letters) EXPECT_FALSE(overlap(names[i], letter)) << what << " " << i;
                    // Each name is compared only with earlier ones, so every pair is checked once.
                    for (std::size_t k = 0; k < i; ++k) EXPECT_FALSE(overlap(names[i], names[k])) << what << " " << i << " " << k;
                }
            }
        }
    }
}
