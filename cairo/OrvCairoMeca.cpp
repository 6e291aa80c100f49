/*
 * Draws beach-ball diagrams on the inherited canvas. The constructor derives the ball's centre,
 * radius and all sizes from the picture size, and each drawing method paints directly, so layers
 * stack in the order they are called. Ball points go through ProjectionRadius (Wulff or Schmidt)
 * and Project (upper-hemisphere reflection); Polygon also mirrors ball y to surface y. Markers are
 * written with their names, unless names are left to StationNames, which places them with
 * PlaceLabels around boxes such as those AxisBox measures. Most methods change the canvas's
 * current colour, width or font as a side effect.
 */
#include "cairo/OrvCairoMeca.h"

#include <algorithm>
#include <cmath>

#include "main/core/geometry/AngleHelpers.h"

namespace Orvanda {
namespace {

// Red in the layout whose lowest byte is red.
constexpr std::uint32_t kRed = 0x0000FF;

} // namespace

OrvCairo_Meca::OrvCairo_Meca(unsigned width, unsigned height, OrvCairo_CanvasType type, const std::string& fileName)
    : OrvCairo(width, height, type, fileName) {
    // The margin depends on the width only. For 800x600: Margin 8, plot 784x584, Radius 292
    // (integer halving), centre (400, 300).
    Margin = static_cast<int>(Width * 0.01);
    PlotWidth = Width - 2 * Margin;
    PlotHeight = Height - 2 * Margin;
    Radius = std::min(PlotWidth, PlotHeight) / 2;
    CenterX = Margin + PlotWidth / 2;
    CenterY = Margin + PlotHeight / 2;
    // All sizes scale with Radius, e.g. Radius 292 gives station size about 9.7 and axis font
    // about 48.7.
    OutlineWidth = Radius * 0.01;
    NodalPlaneWidth = Radius / 130.0;
    AxisFontSize = Radius / 6.0;
    StationSize = Radius / 30.0;
    StationFontSize = Radius / 15.0;
}

void OrvCairo_Meca::ps_circle(double x, double y, double r, const OrvCairo_Color& fill) {
    LineWidth(OutlineWidth);
    Circle(x, y, r);
    Color(OutlineColor);
    // The outline is stroked first, so the fill afterwards paints over the inner half of that
    // line.
    StrokePreserve();
    Color(fill);
    Fill();
}

void OrvCairo_Meca::Polygon(double* x, double* y, int n, const OrvCairo_Color& line, bool fill,
                            const OrvCairo_Color& fillColor, double width) {
    if (n < 1) return;
    // Changes the caller's arrays in place.
    Project(x, y, static_cast<unsigned>(n));
    // Ball y runs north; mirroring about the centre (not about the picture's height) keeps the
    // ball on the outline drawn in surface coordinates whatever the picture's size.
    const double mirror = 2.0 * CenterY;
    // Example: CenterY 300, ball y 350 (north of centre) is drawn at surface y 250, above the
    // centre.
    MoveTo(x[0], mirror - y[0]);
    for (int i = 1; i < n; ++i) LineTo(x[i], mirror - y[i]);
    LineWidth(width);
    Color(line);
    if (fill) {
        StrokePreserve();
        Color(fillColor);
        Fill();
    } else {
        Stroke();
    }
}

void OrvCairo_Meca::Project(double& x, double& y) const {
    // The lower hemisphere needs no change. Otherwise, e.g. with CenterX 400, x 450 becomes 350.
    if (!UpperHemisphere) return;
    x = 2.0 * CenterX - x;
    y = 2.0 * CenterY - y;
}

void OrvCairo_Meca::Project(double* x, double* y, unsigned n) const {
    for (unsigned i = 0; i < n; ++i) Project(x[i], y[i]);
}

double OrvCairo_Meca::ProjectionRadius(double halfAngle) const {
    switch (Projection) {
    // A horizontal ray (halfAngle 45 degrees) gives 1 in both projections, so the rim is at radius
    // 1. An unknown Projection value gives 0.
    case mpWulff: return std::tan(halfAngle);
    case mpSchmidt: return std::sqrt(2.0) * std::sin(halfAngle);
    }
    return 0.0;
}

double OrvCairo_Meca::proj_radius2(double strike, double dip, double azimuth) const {
    // A vertical plane's trace is a diameter: radius 1 only along strike or strike + 180, else 0
    // (the centre).
    if (std::fabs(dip - 90.0) < 0.0001)
        return std::fabs(azimuth - strike) < 0.0001 || std::fabs(azimuth - strike - 180.0) < 0.0001 ? 1.0 : 0.0;
    // delta is the plane's apparent dip along the azimuth. Dip 45 at strike + 90 gives delta 45
    // degrees and a Schmidt radius of sqrt(2) sin 22.5 degrees, about 0.54. Along the strike delta
    // is 0, which lands on the rim.
    const double delta = std::atan(std::tan(dip * DegToRad) * std::sin((azimuth - strike) * DegToRad));
    return ProjectionRadius(M_PI / 4.0 - delta / 2.0);
}

void OrvCairo_Meca::DoubleCouple(double strike, double dip) {
    double x[500], y[500];
    int n = 0;
    // Half the circle in 2 degree steps gives 91 points, well under the 500 the arrays hold. The
    // small tolerance keeps the endpoint at strike + 180.
    for (double az = strike; az <= strike + 180.0 + 0.0001 && n < 500; az += 2.0) {
        const double rho = proj_radius2(strike, dip, az) * Radius;
        double s, c;
        SinCosDeg(az, s, c);
        // Ball coordinates: sine of the azimuth runs east, cosine north. Polygon turns them into
        // surface coordinates.
        x[n] = CenterX + rho * s;
        y[n] = CenterY + rho * c;
        ++n;
    }
    Polygon(x, y, n, NodalPlaneColor, false, NodalPlaneColor, NodalPlaneWidth);
}

void OrvCairo_Meca::AxisPoint(OrvCairo_Axis axis, double& x, double& y) const {
    // An axis given by its upward end is shown by its downward end.
    if (axis.Plunge < 0.0) {
        axis.Plunge = -axis.Plunge;
        axis.Azimuth += 180.0;
    }
    double s, c;
    SinCosDeg(axis.Azimuth, s, c);
    // The label sits at the axis point of the ball's own projection, kept inside the ball.
    double rho = ProjectionRadius((90.0 - axis.Plunge) * DegToRad / 2.0);
    // A NaN radius puts the label on the centre.
    rho = std::isnan(rho) ? 0.0 : std::min(rho, 0.97);
    x = CenterX + rho * s * Radius;
    // Subtracted because surface y grows downwards, so north is drawn up.
    y = CenterY - rho * c * Radius;
    Project(x, y);
}

void OrvCairo_Meca::Axis(OrvCairo_Axis axis, const std::string& label) {
    double x, y;
    AxisPoint(axis, x, y);
    ColorB(0, 0, 0, 255);
    Font(AxisFontName, AxisFontSize, cfsNormal);
    Text(x, y, label, chaCenter, cvaCenter);
    Stroke();
}

LabelBox OrvCairo_Meca::AxisBox(OrvCairo_Axis axis, const std::string& label) {
    double x, y;
    AxisPoint(axis, x, y);
    // Sets the same font as Axis so the measured box matches the ink Axis would write. The font
    // stays set afterwards.
    Font(AxisFontName, AxisFontSize, cfsNormal);
    return TextBox(x, y, label, chaCenter, cvaCenter);
}

std::vector<LabelBox> OrvCairo_Meca::StationNames(const std::vector<StationName>& names,
                                                  const std::vector<LabelBox>& keepClear) {
    Font(StationFontName, StationFontSize, cfsNormal);
    std::vector<LabelAnchor> anchors;
    std::vector<LabelBox> inks; // each name's ink where DrawStationMarker writes it
    for (const StationName& name : names) {
        // Measured at the spot DrawStationMarker uses: 1.3 station sizes below the centre,
        // top-aligned.
        const LabelBox ink = TextBox(name.X, name.Y + 1.3 * StationSize, name.Label, chaCenter, cvaTop);
        inks.push_back(ink);
        // BelowTop is the measured ink's offset below the centre, so the ring-0 place lies where
        // the name is normally written.
        anchors.push_back({name.X, name.Y, StationSize, ink.Width(), ink.Height(), ink.Top - name.Y});
    }
    const std::vector<PlacedLabel> placed =
        PlaceLabels(anchors, keepClear, LabelBox::At(0.0, 0.0, double(Width), double(Height)));
    std::vector<LabelBox> drawn;
    Color(StationNameColor);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        if (!placed[i].Placed) continue;
        // The same text moved from its place under the symbol to the place found.
        const LabelBox& box = placed[i].Box;
        // The text is shifted by how far the found box lies from the measured ink; e.g. box.Left -
        // ink.Left = 30 moves it 30 right, keeping its alignment.
        Text(names[i].X + box.Left - inks[i].Left, names[i].Y + 1.3 * StationSize + box.Top - inks[i].Top,
             names[i].Label, chaCenter, cvaTop);
        drawn.push_back(box);
    }
    Stroke();
    // Only names actually written are returned, in the input order with unplaced ones dropped.
    return drawn;
}

void OrvCairo_Meca::Station(double azimuth, double takeoff, double value, const std::string& label, double& x,
                            double& y) {
    // An exactly horizontal ray would count as up-going in the ray overload (z = 0) and be drawn
    // at its antipode. The nudge keeps it at its own azimuth just inside the rim.
    if (takeoff == 90.0) takeoff = 89.75;
    double unused, c, sinAz, cosAz;
    SinCosDeg(takeoff, unused, c);
    SinCosDeg(azimuth, sinAz, cosAz);
    const double s = std::sqrt(std::max(0.0, 1.0 - c * c));
    // Components are north, east, down; element 0 is only a filler.
    const double ray[4] = {0.0, cosAz * s, sinAz * s, c};
    Station(ray, value, label, x, y);
}

void OrvCairo_Meca::Station(const double* ray, double value, const std::string& label, double& x, double& y) {
    const double north = ray[1], east = ray[2];
    const double length = std::sqrt(north * north + east * east + ray[3] * ray[3]);
    const double horizontal = std::hypot(north, east);
    double u = 0.0, v = 0.0;
    // A ray without a horizontal component (vertical, or no ray at all) stays on the centre; a
    // horizontal ray lands on the rim at its own azimuth.
    if (horizontal > 0.0 && std::isfinite(length)) {
        // Clamped so rounding cannot push acos outside its domain.
        const double z = std::clamp(ray[3] / length, -1.0, 1.0);
        // For an up-going ray the half angle is taken for its antipode, measured from the downward
        // vertical.
        const double half = z < 0.0 ? (M_PI - std::acos(z)) / 2.0 : std::acos(z) / 2.0;
        const double rho = ProjectionRadius(half);
        // An up-going ray is shown at its antipode on the lower hemisphere.
        const double side = z < 0.0 ? 1.0 : -1.0;
        // With side -1 for a down-going ray, north ends up as surface up and east as right.
        // Example: north 1, down 1 gives z about 0.707, half angle 22.5 degrees, Schmidt radius
        // about 0.54, so the point lies 0.54 Radius straight above the centre.
        u = side * north * rho / horizontal;
        v = side * east * rho / horizontal;
    }
    x = CenterX - Radius * v;
    y = CenterY + Radius * u;
    Project(x, y);
    DrawStationMarker(x, y, value, label);
}

void OrvCairo_Meca::DrawStationMarker(double x, double y, double value, const std::string& label) {
    const double S = StationSize;
    const double t = S / 3.0;
    // Exactly 0 and NaN count as negative.
    const bool positive = value > 0.0;
    const OrvCairo_Color& fill = positive ? PositiveColor : NegativeColor;
    LineWidth(1.0);
    bool drawn = true;
    switch (StationSymbol) {
    case msCircle:
        Circle(x, y, S);
        Color(fill);
        FillPreserve();
        break;
    case msSquare:
        Rectangle(x - S, y - S, 2.0 * S, 2.0 * S);
        Color(fill);
        FillPreserve();
        break;
    case msPlusMinus:
        if (positive) {
            // A plus sign whose arms are 2t = 2S/3 wide; the negative sign is the horizontal bar
            // alone.
            const double corners[12][2] = {{x - t, y - S}, {x + t, y - S}, {x + t, y - t}, {x + S, y - t},
                                           {x + S, y + t}, {x + t, y + t}, {x + t, y + S}, {x - t, y + S},
                                           {x - t, y + t}, {x - S, y + t}, {x - S, y - t}, {x - t, y - t}};
            MoveTo(corners[0][0], corners[0][1]);
            for (int i = 1; i < 12; ++i) LineTo(corners[i][0], corners[i][1]);
            ClosePath();
        } else {
            Rectangle(x - S, y - t, 2.0 * S, 2.0 * t);
        }
        Color(fill);
        FillPreserve();
        break;
    case msFilledOpen:
        // A negative value gets only the black outline, an open circle.
        Circle(x, y, S);
        if (positive) {
            ColorD(0, 0, 0, 1);
            FillPreserve();
        }
        break;
    // An unknown symbol draws no marker but the name may still be written.
    default: drawn = false; break;
    }
    if (drawn) {
        ColorD(0, 0, 0, 1);
        Stroke();
    }
    if (ShowStationNames) {
        Color(StationNameColor);
        Font(StationFontName, StationFontSize, cfsNormal);
        // StationNames measures names at this same offset. Both must change together.
        Text(x, y + 1.3 * S, label, chaCenter, cvaTop);
        Stroke();
    }
}

void OrvCairo_Meca::CenterCross() {
    // e.g. Radius 292 gives arms of about 14.6 on each side of the centre.
    const double arm = 0.05 * Radius;
    LineWidth(1.0);
    Color(OrvCairo_Color(kRed, 1.0));
    MoveTo(CenterX, CenterY - arm);
    LineTo(CenterX, CenterY + arm);
    MoveTo(CenterX - arm, CenterY);
    LineTo(CenterX + arm, CenterY);
    Stroke();
}

} // namespace Orvanda
