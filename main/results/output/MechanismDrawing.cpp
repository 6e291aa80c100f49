// The beach ball of one solution kind, drawn two ways with the same elements under the same view
// settings: through the cairo plotter (DrawMechanism, ExportPicture) or pixel by pixel on a
// picture (CreateMechanismBitmap). Both record the rectangle of each station symbol for the hints.
//
// Frames: the moment tensor M(i, j) and the rays GA(k, 1..3) are north, east, down; the picture
// has north up and east right for the lower hemisphere; the upper-hemisphere view is the point
// reflection of every drawn point through the ball's centre.
#include "main/results/output/TfmOutput.h"

#include "main/core/preferences/Preferences.h"
#include "main/core/ui/ColorConversion.h"
#include "cairo/OrvCairoLabels.h"
#include "cairo/OrvCairoMeca.h"
#include "main/engine/InputLimits.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Tavo;

namespace {

// Both drawing paths take the shown solution of AKind and lay out the P and T letters before the
// station names, so the label placer keeps names off the letters. Both then store the name boxes
// and the letter boxes in FStationLabelBoxes and FAxisLetterBoxes, and clear and re-add hint areas
// only when the caller asks. The bitmap path colours compressional pixels by evaluating the tensor
// along each sampled pixel's ray, then paints symbols, names, letters, the centre cross and nodal
// planes over them. The cairo path converts the tensor into the plotter's frame and lets the
// plotter draw, and ExportPicture runs that path onto an image or file canvas.
constexpr int WulffProjection = 0;
constexpr int SchmidtProjection = 1;
constexpr double Pi = 3.14159265358979323846;
// Multiplying degrees by Rad gives radians: 90 degrees becomes Pi / 2.
constexpr double Rad = Pi / 180.0;
// Smallest text cells on screen, in pixels: station names and axis labels.
constexpr int ScreenNameHeight = 14;
constexpr int ScreenAxisHeight = 17;

// A direction cosine held to [-1, 1] (a value outside would make acos give NaN; NaN counts as 0).
double Cosine(double AValue) {
    if (std::isnan(AValue)) return 0.0;
    return std::clamp(AValue, -1.0, 1.0);
}

// A drawing coordinate truncated toward zero, as the canvas takes it; a value no picture holds
// (not finite, or far outside) is held to a harmless range.
int Trunc(double AValue) {
    if (!std::isfinite(AValue)) return 0;
    // Clamped before the int cast, because converting a double outside int's range is undefined
    // behaviour.
    return int(std::clamp(AValue, -1.0e6, 1.0e6));
}

// A font whose text cell (line height) is AHeight pixels.
QFont CellFont(const QString& AFace, int AHeight, bool ABold) {
    QFont font(AFace);
    // The pixel size is three quarters of the cell height, at least 1: a 17-pixel cell gives 51 /
    // 4 = 12 pixels in integer division.
    font.setPixelSize(std::max(1, AHeight * 3 / 4));
    font.setBold(ABold);
    return font;
}

// Writes a text with its top-left corner at (x - dx, y + dy); the brush does not fill behind it.
void BmpTextOut(QPainter& APainter, double AX, double AY, const QString& AText, int ADx, int ADy) {
    const QFontMetrics metrics(APainter.font());
    // drawText puts the baseline at the given y, so the ascent is added to bring the top of the
    // text to y + dy.
    APainter.drawText(QPoint(Trunc(AX) - ADx, Trunc(AY) + ADy + metrics.ascent()), AText);
}

// Centred on x, its top half a text height below y.
void BmpCenteredText(QPainter& APainter, double AX, double AY, const QString& AText) {
    const QFontMetrics metrics(APainter.font());
    BmpTextOut(APainter, AX, AY, AText, metrics.horizontalAdvance(AText) / 2, metrics.height() / 2);
}

// The cell BmpCenteredText fills with the text in that font.
Orvanda::LabelBox CenteredTextBox(const QFont& AFont, const QPointF& APoint, const QString& AText) {
    const QFontMetrics metrics(AFont);
    const int w = metrics.horizontalAdvance(AText), h = metrics.height();
    // Uses the same width, height and half offsets as BmpCenteredText, so the box matches the cell
    // that function fills.
    return Orvanda::LabelBox::At(Trunc(APoint.x()) - w / 2, Trunc(APoint.y()) + h / 2, w, h);
}

void BmpEllipse(QPainter& APainter, double AX1, double AY1, double AX2, double AY2) {
    const int x1 = Trunc(AX1), y1 = Trunc(AY1);
    // Both corners are truncated first and the size is taken from the truncated values, so the far
    // edge lands at Trunc(AX2).
    APainter.drawEllipse(QRect(x1, y1, Trunc(AX2) - x1, Trunc(AY2) - y1));
}

void BmpRectangle(QPainter& APainter, double AX1, double AY1, double AX2, double AY2) {
    const int x1 = Trunc(AX1), y1 = Trunc(AY1);
    APainter.drawRect(QRect(x1, y1, Trunc(AX2) - x1, Trunc(AY2) - y1));
}

void BmpCircle(QPainter& APainter, int AX, int AY, int AR) { BmpEllipse(APainter, AX - AR, AY - AR, AX + AR, AY + AR); }

void BmpCross(QPainter& APainter, int AS, int AX, int AY) {
    // Each arm reaches 2 * AS on either side of the point.
    APainter.drawLine(AX - 2 * AS, AY, AX + 2 * AS, AY);
    APainter.drawLine(AX, AY - 2 * AS, AX, AY + 2 * AS);
}

void SetPenAndBrush(QPainter& APainter, const QColor& AColor, int AWidth) {
    APainter.setPen(QPen(AColor, AWidth));
    // The brush takes the same colour, so shapes drawn next are filled solid.
    APainter.setBrush(AColor);
}

// A station symbol: kinds 0 disc, 1 square, 2 plus or minus sign, 3 filled or open circle.
void DrawPolaritySymbol(QPainter& APainter, int APlusKind, int AMinusKind, int AA, int AB, int AC, int AX, int AY,
                        bool APlus) {
    const int kind = APlus ? APlusKind : AMinusKind;
    switch (kind) {
    case 0: BmpEllipse(APainter, AX - AA, AY - AA, AX + AA, AY + AA); break;
    case 1: BmpRectangle(APainter, AX - AA, AY - AA, AX + AA, AY + AA); break;
    case 2:
        // Kind 2 always draws the wide bar (AB across, AC tall); the narrow upright bar (AC
        // across, AB tall) is added only for plus, so plus shows a cross and minus a single bar.
        if (APlus) BmpRectangle(APainter, AX - AC, AY - AB, AX + AC, AY + AB);
        BmpRectangle(APainter, AX - AB, AY - AC, AX + AB, AY + AC);
        break;
    // Kind 3 ignores the station colours: it draws a black outline with a black or white fill at
    // 1.2 times the radius, then restores the painter's pen and brush so the next symbol keeps its
    // colours.
    case 3: {
        const QPen pen = APainter.pen();
        const QBrush brush = APainter.brush();
        APainter.setPen(QPen(Qt::black, pen.width()));
        APainter.setBrush(APlus ? Qt::black : Qt::white);
        const double r = 1.2 * AA;
        BmpEllipse(APainter, AX - r, AY - r, AX + r, AY + r);
        APainter.setPen(pen);
        APainter.setBrush(brush);
        break;
    }
    // Any other kind draws nothing.
    default: break;
    }
}

// Where a point of the ball (north, east from the picture's corner) lands on the picture.
struct BallFrame {
    int Size;
    bool Lower;
    QPointF Place(double ANorth, double AEast) const {
        // Lower hemisphere: east goes right and north goes up, so y is Size - north. Upper: the
        // point is reflected through the centre. For example, Size 100, north 70 and east 20 give
        // (20, 30) below and (80, 70) above.
        return Lower ? QPointF(AEast, Size - ANorth) : QPointF(Size - AEast, ANorth);
    }
};

// Traces one plane as the directions lying in it: a is the angle from the strike within the plane.
// Along the strike the direction has length cos(a), and down the dip it has horizontal part
// sin(a)·cos(dip); x is the horizontal length of that unit direction, that is, the sine of its
// angle from the vertical. The projected radius rho is spread over the two parts in proportion and
// rotated by the strike into north and east.
void DrawNodalPlane(QPainter& APainter, double AStrike, double ADip, double AR, double ACx, double ACy,
                    int AProjection, const BallFrame& AFrame) {
    const double strike = AStrike * Rad, dip = ADip * Rad;
    const double cd = std::cos(dip);
    QPolygonF trace;
    // t is odd, so a never reaches 90 degrees; cos(a) and with it x stay above 0 even for a
    // vertical plane.
    for (int t = 1; t < 180; t += 2) {
        const double a = t * Rad;
        // min(1.0, ...) keeps rounding from pushing asin's argument past 1.
        const double x = std::min(1.0, std::sqrt(std::cos(a) * std::cos(a) + cd * cd * std::sin(a) * std::sin(a)));
        const double rho = TfmOutput::ProjectionRadius(AProjection, std::asin(x) / 2);
        const double along = rho * std::cos(a) / x;
        const double down = rho * std::sin(a) * cd / x;
        const double east = ACx + AR * (along * std::sin(strike) + down * std::cos(strike));
        const double north = ACy + AR * (along * std::cos(strike) - down * std::sin(strike));
        const QPointF p = AFrame.Place(north, east);
        // Truncated like the bitmap's other coordinates before the points are joined.
        trace << QPointF(Trunc(p.x()), Trunc(p.y()));
    }
    APainter.drawPolyline(trace);
}

// Colours of the jackknife planes by fault type, emphasised when the entry is selected.
QColor JacknifePlaneColor(const std::string& AClassification, bool ASelected) {
    if (AClassification == "Normal") return ASelected ? QColor(0, 255, 255) : QColor(0, 0, 255);
    if (AClassification == "Thrust") return ASelected ? QColor(255, 0, 255) : QColor(255, 0, 0);
    return ASelected ? QColor(128, 255, 0) : QColor(0, 128, 0);
}

// The same three classes as JacknifePlaneColor, with unselected planes drawn half transparent.
Orvanda::OrvCairo_Color JacknifePlaneCairoColor(const std::string& AClassification, bool ASelected) {
    if (AClassification == "Normal")
        return ASelected ? Orvanda::OrvCairo_Color(0.0, 1.0, 1.0, 1.0) : Orvanda::OrvCairo_Color(0.0, 0.0, 1.0, 0.5);
    if (AClassification == "Thrust")
        return ASelected ? Orvanda::OrvCairo_Color(1.0, 0.0, 1.0, 1.0) : Orvanda::OrvCairo_Color(1.0, 0.0, 0.0, 0.5);
    return ASelected ? Orvanda::OrvCairo_Color(0.0, 1.0, 0.0, 1.0) : Orvanda::OrvCairo_Color(0.5, 1.0, 0.0, 0.5);
}

} // namespace

// Calls AAction for each entry tagged NominalKey or JacknifeKey, together with whether that
// entry's removed station is the selected one. Nothing runs for a list of one entry or none, or
// when the job has no jackknife test.
void TfmOutput::ForEachJacknifeSolution(int AKind,
                                        const std::function<void(const FaultSolution&, bool)>& AAction) const {
    const std::vector<FaultSolution>* list = GetSolutionList(AKind);
    if (!list || list->size() <= 1 || !Job->JacknifeTest) return;
    // Lists of a damaged or foreign record may differ in length: walk only where all hold entries.
    const std::size_t n = std::min({list->size(), Job->SolutionTypes.size(), Job->SolutionDescriptions.size()});
    for (std::size_t e = 0; e < n; ++e) {
        const std::string& type = Job->SolutionTypes[e];
        if (type != NominalKey && type != JacknifeKey) continue;
        AAction((*list)[e], IsRemovedStationSelected(Job->SolutionDescriptions[e], type));
    }
}

// Gives the radius on a unit ball for half the angle from the vertical: tan for Wulff and
// sqrt(2)·sin for any other value. At 90 degrees from the vertical both reach the rim: tan 45° = 1
// and sqrt(2)·sin 45° = 1.
double TfmOutput::ProjectionRadius(int AProjection, double AHalfAngle) {
    if (AProjection == WulffProjection) return std::tan(AHalfAngle);
    return std::sqrt(2.0) * std::sin(AHalfAngle);
}

// AX and AY give the picture's position for the hint areas; both set to -1 means no hints are
// cleared or recorded.
QImage TfmOutput::CreateMechanismBitmap(int AKind, int ASize, bool AForPrinter, int AX, int AY) {
    const Preferences& preferences = CurrentPreferences();
    const int size = std::max(1, ASize);
    const QString face = QString::fromStdString(preferences.Text("DefaultFontName"));
    QImage image(size, size, QImage::Format_RGB32);

    const double margin = 10;
    // A 10-pixel margin on each side: size 220 gives R = 100 and the centre at (110, 110).
    const double R = (size - 2 * margin) / 2;
    const double cx = R + margin, cy = R + margin;
    // The line unit is about one percent of the size, rounded, and at least 1. Size 220 gives L =
    // Trunc(2.7) = 2, L2 = Trunc(1.0) = 1 and L3 = Trunc(3.5) = 3.
    const int L = std::max(1, Trunc(0.01 * size + 0.5));
    const int L2 = std::max(1, Trunc(0.25 * L + 0.5));
    const int L3 = std::max(1, Trunc(1.5 * L + 0.5));
    const bool stations = Job->st != 0, axes = Job->ax != 0, centre = Job->ShowCenter != 0, planes = Job->dc != 0;
    // On screen only every second pixel in each direction is tested, a quarter of the work; for
    // the printer every pixel is tested.
    const int step = AForPrinter ? 1 : 2;
    const QColor fill = ToQtColor(TColor(preferences.Integer(AForPrinter ? "SolutionColorPrinter" : "SolutionColor")));
    // wu 1 selects Wulff; any other value selects Schmidt.
    const int projection = Job->wu == 1 ? WulffProjection : SchmidtProjection;
    const BallFrame frame{size, LowerHemisphere};
    const FaultSolution* shown = GetShownSolution(AKind);

    {
        // Scoped, so this painter has ended before the loop below writes pixels straight into the
        // scan lines.
        QPainter painter(&image);
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(Qt::white);
        painter.drawRect(0, 0, size, size);
        painter.setPen(QPen(Qt::black, L2));
        // The circle's centre y is size - cy, the same flip BallFrame applies; with equal margins
        // this equals cy.
        BmpCircle(painter, Trunc(cx), Trunc(size - cy), Trunc(R));
    }

    // Compressional quadrants: the P-wave radiation n^T M n of the ray through each sampled pixel.
    if (shown) {
        const QRgb colour = fill.rgb();
        const double sqrt2 = std::sqrt(2.0);
        // A runs along north and B along east from the picture's corner, both in pixels.
        for (int A = int(margin); A <= size - int(margin); A += step) {
            for (int B = int(margin); B <= size - int(margin); B += step) {
                const double a = A - cy, b = B - cx;
                if (a * a + b * b > R * R) continue;
                const double nA = a / R, nB = b / R;
                const double r = std::sqrt(nA * nA + nB * nB);
                // Skips pixels within 1% of R from the centre, where the division by r below would
                // blow up.
                if (r < 0.01) continue;
                // Inverts ProjectionRadius: from r = sqrt(2)·sin(i/2) comes i = 2·asin(r/sqrt(2)),
                // and from r = tan(i/2) comes i = 2·atan(r). The min keeps asin's argument at most
                // 1.
                const double i = projection == SchmidtProjection ? 2 * std::asin(std::min(1.0, r / sqrt2))
                                                                 : 2 * std::atan(r);
                // Index 0 is unused, so n[1..3] line up with the 1-based north, east and down
                // indices of M.
                const double n[4] = {0, std::sin(i) * nA / r, std::sin(i) * nB / r, std::cos(i)};
                double p = 0;
                // p adds up M[k][j]·n[k]·n[j] over j and k: the quadratic form of the tensor along
                // the ray.
                for (int j = 1; j <= 3; ++j) {
                    double u = 0;
                    for (int k = 1; k <= 3; ++k) u += shown->M[k][j] * n[k];
                    p += u * n[j];
                }
                // Inside the ball i stays within 90 degrees, so cos(i) is not negative, and only
                // rays with p > 0 are filled. At the rim cos(i) is 0, so the pixel stays white.
                if (p * std::cos(i) <= 0) continue;
                // The same flip as BallFrame::Place, written out for integer pixels.
                const int x = LowerHemisphere ? B : size - B;
                const int y = LowerHemisphere ? size - A : A;
                if (x >= 0 && x < size && y >= 0 && y < size) reinterpret_cast<QRgb*>(image.scanLine(y))[x] = colour;
            }
        }
    }

    // A position turns on recording and clears the old hints; areas are added only when the
    // SMTHints preference is also on.
    const bool recordHints = AX != -1 && AY != -1;
    if (recordHints) ClearHints();
    const bool hints = recordHints && preferences.Checked("SMTHints");

    QPainter painter(&image);
    painter.setPen(QPen(fill, 1));
    painter.setBrush(fill);

    // The axis letters' places come first: the station names keep clear of them.
    struct AxisLetter {
        QPointF Point;
        QString Text;
    };
    std::vector<AxisLetter> letters;
    // On screen the axis letters never get a cell smaller than 17 pixels; for the printer they
    // scale with L alone.
    const QFont axisFont = CellFont(face, AForPrinter ? 5 * L : std::max(5 * L, ScreenAxisHeight), true);
    // A negative plunge on either axis suppresses both letters.
    if (axes && shown && shown->PAxisPlunge >= 0 && shown->TAxisPlunge >= 0) {
        auto letter = [&](double ATrend, double APlunge, const QString& AText) {
            // c is the cosine of the angle from the vertical, which equals sin(plunge); hl is its
            // horizontal part. A plunge of 90 gives c = 1 and hl = 0.
            const double c = std::cos((90.0 - APlunge) * Rad);
            const double hl = std::sqrt(std::max(0.0, 1 - c * c));
            const double rho = ProjectionRadius(projection, std::acos(Cosine(c)) / 2);
            // A vertical axis stands at the centre.
            double north = cy, east = cx;
            if (hl > 0) {
                north = cy + R * rho * std::cos(ATrend * Rad);
                east = cx + R * rho * std::sin(ATrend * Rad);
            }
            letters.push_back({frame.Place(north, east), AText});
        };
        letter(shown->PAxisTrend, shown->PAxisPlunge, "P");
        letter(shown->TAxisTrend, shown->TAxisPlunge, "T");
    }
    std::vector<Orvanda::LabelBox> letterBoxes;
    // The boxes use the same font and centring that BmpCenteredText draws with, so names are kept
    // off exactly the cells the letters fill.
    for (const AxisLetter& letter : letters) letterBoxes.push_back(CenteredTextBox(axisFont, letter.Point, letter.Text));

    // Cleared even when stations are off, so a picture without names leaves no boxes from an
    // earlier one.
    FStationLabelBoxes.clear();
    if (stations) {
        // The count is held to the input limit before GA, U and Names are indexed from 1.
        const int count = std::clamp(Job->AddParams.Count, 0, MaxInputLines);
        // On screen the names stay readable on small balls.
        const QFont nameFont = CellFont(face, AForPrinter ? 4 * L : std::max(4 * L, ScreenNameHeight), true);
        const QFontMetrics metrics(nameFont);
        std::vector<Orvanda::LabelAnchor> anchors;
        std::vector<QString> names;
        for (int k = 1; k <= count; ++k) {
            const double* ga = Job->AddParams.GA[k];
            const double g1 = Cosine(ga[1]), g2 = Cosine(ga[2]), g3 = Cosine(ga[3]);
            // An up-going ray is drawn at its antipode.
            const double h = g3 >= 0 ? std::acos(g3) / 2 : (Pi - std::acos(g3)) / 2;
            const double rho = ProjectionRadius(projection, h);
            // hd is the ray's horizontal length; a vertical ray (hd = 0) stays at the centre.
            const double hd = std::sqrt(g1 * g1 + g2 * g2);
            double p1 = 0, p2 = 0;
            if (hd > 0) {
                // An up-going ray's horizontal direction is reversed as well, which completes the
                // antipode.
                p1 = (g3 >= 0 ? g1 : -g1) * rho / hd;
                p2 = (g3 >= 0 ? g2 : -g2) * rho / hd;
            }
            const QPointF point = frame.Place(cy + R * p1, cx + R * p2);
            const int x = Trunc(point.x()), y = Trunc(point.y());
            // A NaN polarity is drawn as plus.
            const bool plus = Job->AddParams.U[k] >= 0 || std::isnan(Job->AddParams.U[k]);
            SetPenAndBrush(painter, ToQtColor(TColor(plus ? Job->PlusColor : Job->MinusColor)), 1);
            DrawPolaritySymbol(painter, Job->PlusSymbol, Job->MinusSymbol, L, L3, L2, x, y, plus);
            // The hint area is in screen coordinates, offset by the picture's position, with
            // radius L3 and the station's 0-based index.
            if (hints) AddHintArea(AX + x, AY + y, L3, k - 1);
            if (Job->ShowStationNames) {
                const QString name = QString::fromStdString(Job->AddParams.Names[k]).trimmed();
                if (name.isEmpty()) continue;
                // Under the symbol, as the name stands when nothing is in its way.
                anchors.push_back({double(x), double(y), double(L3), double(metrics.horizontalAdvance(name)),
                                   double(metrics.height()), 2 * L3 - metrics.height() / 2.0});
                names.push_back(name);
            }
        }
        painter.setFont(nameFont);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        // The loop pairs placed[i] with names[i], taking the placer's results in anchor order;
        // names the placer could not fit inside the picture and clear of the letters are skipped.
        const std::vector<Orvanda::PlacedLabel> placed =
            Orvanda::PlaceLabels(anchors, letterBoxes, Orvanda::LabelBox::At(0, 0, size, size));
        for (std::size_t i = 0; i < placed.size(); ++i) {
            if (!placed[i].Placed) continue;
            const Orvanda::LabelBox& box = placed[i].Box;
            BmpTextOut(painter, box.Left, box.Top, names[i], 0, 0);
            // Recorded as drawn, with the corner truncated the same way as the text position.
            FStationLabelBoxes.push_back(
                Orvanda::LabelBox::At(Trunc(box.Left), Trunc(box.Top), box.Width(), box.Height()));
        }
    }
    // Stored even when no letters were laid out, which leaves the list empty.
    FAxisLetterBoxes = letterBoxes;

    // Axis labels: the P and T axes' points.
    painter.setFont(axisFont);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::black);
    // Letters are drawn after the symbols and names, so they sit on top of them.
    for (const AxisLetter& letter : letters) BmpCenteredText(painter, letter.Point.x(), letter.Point.y(), letter.Text);

    if (centre) {
        SetPenAndBrush(painter, Qt::red, L2);
        // Drawn at (cx, size - cy), the ball's centre as the circle was drawn.
        BmpCross(painter, L, Trunc(cx), Trunc(size - cy));
    }

    // The jackknife planes come first, then the shown solution's two planes in black at width 2 on
    // top of them.
    if (planes && shown) {
        painter.setBrush(Qt::NoBrush);
        ForEachJacknifeSolution(AKind, [&](const FaultSolution& s, bool selected) {
            painter.setPen(QPen(JacknifePlaneColor(s.Classification, selected), selected ? 2 : 1));
            DrawNodalPlane(painter, s.StrikeA, s.DipA, R, cx, cy, projection, frame);
            DrawNodalPlane(painter, s.StrikeB, s.DipB, R, cx, cy, projection, frame);
        });
        painter.setPen(QPen(Qt::black, 2));
        DrawNodalPlane(painter, shown->StrikeA, shown->DipA, R, cx, cy, projection, frame);
        DrawNodalPlane(painter, shown->StrikeB, shown->DipB, R, cx, cy, projection, frame);
    }
    painter.end();

    // With Force8Bit checked, the picture is returned converted to an indexed 8-bit image.
    if (preferences.Checked("Force8Bit")) return image.convertToFormat(QImage::Format_Indexed8);
    return image;
}

// Sets the plotter's switches from the job, hands it the tensor, then draws stations, letters, the
// centre cross and planes. AX and AY only offset the hint areas.
void TfmOutput::DrawMechanism(Orvanda::OrvCairo_Meca& APlotter, int AKind, int AX, int AY, bool ARecordHints) {
    const Preferences& preferences = CurrentPreferences();
    APlotter.ShowAxes = Job->ax != 0;
    APlotter.ShowStations = Job->st != 0;
    APlotter.ShowCenterCross = Job->ShowCenter != 0;
    APlotter.ShowNodalPlanes = Job->dc != 0;
    APlotter.ShowStationNames = Job->ShowStationNames;
    // PlusSymbol is read from the preferences here and clamped to the four kinds, whereas the
    // bitmap uses the job's PlusSymbol and MinusSymbol.
    APlotter.StationSymbol = std::uint8_t(std::clamp(preferences.Integer("PlusSymbol"), 0, 3));
    APlotter.PositiveColor = Orvanda::OrvCairo_Color(std::uint32_t(Job->PlusColor), 1.0);
    APlotter.NegativeColor = Orvanda::OrvCairo_Color(std::uint32_t(Job->MinusColor), 1.0);
    // The plotter numbers the projections the other way round from the job's wu.
    APlotter.Projection = Job->wu == 1 ? Orvanda::mpWulff : Orvanda::mpSchmidt;
    APlotter.UpperHemisphere = !LowerHemisphere;

    const FaultSolution* shown = GetShownSolution(AKind);
    if (shown) {
        // The plotter's frame is up, south, east.
        Orvanda::OrvCairo_MomentTensor mt;
        // From north, east, down to up, south, east, r is -down, t is -north and f is east.
        // Diagonal terms keep their sign, Mrt takes both sign flips and stays M(1,3), while Mrf =
        // -M(2,3) and Mtf = -M(1,2) each take one.
        mt.Mrr = shown->M[3][3];
        mt.Mtt = shown->M[1][1];
        mt.Mff = shown->M[2][2];
        mt.Mrt = shown->M[1][3];
        mt.Mrf = -shown->M[2][3];
        mt.Mtf = -shown->M[1][2];
        // m0 is the square root of the sum of squares of all nine entries, divided by sqrt(2). The
        // tensor is divided by it so that its m0 becomes 1; a zero or non-finite m0 leaves the
        // tensor unscaled.
        const double m0 = std::sqrt(mt.Mrr * mt.Mrr + mt.Mtt * mt.Mtt + mt.Mff * mt.Mff +
                                    2 * (mt.Mrt * mt.Mrt + mt.Mrf * mt.Mrf + mt.Mtf * mt.Mtf)) *
                          0.7071067811865475;
        if (m0 != 0 && std::isfinite(m0)) {
            mt.Mrr /= m0;
            mt.Mtt /= m0;
            mt.Mff /= m0;
            mt.Mrt /= m0;
            mt.Mrf /= m0;
            mt.Mtf /= m0;
        }
        Orvanda::OrvCairo_Axis T, N, P;
        // The plotter derives the T, N and P axes from the tensor, and Tensor draws the quadrants
        // from them.
        APlotter.GMT_momten2axe(mt, &T, &N, &P);
        APlotter.Tensor(T, N, P);
    }

    // The axis labels' places first: the station names keep clear of them.
    Orvanda::OrvCairo_Axis pAxis, tAxis;
    // Without a solution the axes keep the plotter's defaults, and no letters are laid out.
    if (shown) {
        pAxis.Azimuth = shown->PAxisTrend;
        pAxis.Plunge = shown->PAxisPlunge;
        tAxis.Azimuth = shown->TAxisTrend;
        tAxis.Plunge = shown->TAxisPlunge;
    }
    std::vector<Orvanda::LabelBox> letterBoxes;
    // AxisBox gives the cells the letters will take; they are measured before anything is drawn so
    // the names can avoid them.
    if (shown && APlotter.ShowAxes) letterBoxes = {APlotter.AxisBox(pAxis, "P"), APlotter.AxisBox(tAxis, "T")};

    if (ARecordHints) ClearHints();
    FStationLabelBoxes.clear();
    if (APlotter.ShowStations) {
        const bool hints = ARecordHints && preferences.Checked("SMTHints");
        const int count = std::clamp(Job->AddParams.Count, 0, MaxInputLines);
        const bool names = APlotter.ShowStationNames;
        // Names are turned off around the station loop and restored afterwards, so they are laid
        // out together, clear of the letter boxes, by StationNames.
        APlotter.ShowStationNames = false;
        std::vector<Orvanda::OrvCairo_Meca::StationName> placed;
        for (int k = 1; k <= count; ++k) {
            const double* ga = Job->AddParams.GA[k];
            const double ray[4] = {0.0, Cosine(ga[1]), Cosine(ga[2]), Cosine(ga[3])};
            double x = 0, y = 0;
            APlotter.Station(ray, Job->AddParams.U[k], Job->AddParams.Names[k], x, y);
            // The hint radius is the plotter's StationSize, truncated.
            if (hints) AddHintArea(AX + Trunc(x), AY + Trunc(y), Trunc(APlotter.StationSize), k - 1);
            if (names && !Job->AddParams.Names[k].empty()) placed.push_back({x, y, Job->AddParams.Names[k]});
        }
        APlotter.ShowStationNames = names;
        if (names) FStationLabelBoxes = APlotter.StationNames(placed, letterBoxes);
    }
    FAxisLetterBoxes = letterBoxes;
    // Without a solution, only stations are drawn.
    if (!shown) return;
    if (APlotter.ShowAxes) {
        APlotter.Axis(pAxis, "P");
        APlotter.Axis(tAxis, "T");
    }
    if (APlotter.ShowCenterCross) APlotter.CenterCross();
    if (APlotter.ShowNodalPlanes) {
        // The base width is kept and restored at the end: selected jackknife planes use 2.5 times
        // it and the shown solution's planes twice it.
        const double w0 = APlotter.NodalPlaneWidth;
        ForEachJacknifeSolution(AKind, [&](const FaultSolution& s, bool selected) {
            APlotter.NodalPlaneColor = JacknifePlaneCairoColor(s.Classification, selected);
            APlotter.NodalPlaneWidth = selected ? 2.5 * w0 : w0;
            APlotter.DoubleCouple(s.StrikeA, s.DipA);
            APlotter.DoubleCouple(s.StrikeB, s.DipB);
        });
        APlotter.NodalPlaneColor = Orvanda::OrvCairo_Color(0.0, 0.0, 0.0, 1.0);
        APlotter.NodalPlaneWidth = 2 * w0;
        APlotter.DoubleCouple(shown->StrikeA, shown->DipA);
        APlotter.DoubleCouple(shown->StrikeB, shown->DipB);
        APlotter.NodalPlaneWidth = w0;
    }
}

// Canvas types outside 1 to 4 are ignored. Type 1 draws onto an image and saves it under
// AFileName; the other types get the file name when the plotter is created and are written by
// Finish.
void TfmOutput::ExportPicture(int AKind, int ASize, int ACanvasType, const std::string& AFileName) {
    if (ACanvasType < 1 || ACanvasType > 4) return;
    const unsigned size = unsigned(std::max(1, ASize));
    if (ACanvasType == 1) {
        Orvanda::OrvCairo_Meca plotter(size, size, Orvanda::ctImage, "");
        // No hints are recorded for an export.
        DrawMechanism(plotter, AKind, 0, 0, false);
        plotter.Save(AFileName);
        return;
    }
    Orvanda::OrvCairo_Meca plotter(size, size, Orvanda::OrvCairo_CanvasType(ACanvasType), AFileName);
    DrawMechanism(plotter, AKind, 0, 0, false);
    plotter.Finish();
}
