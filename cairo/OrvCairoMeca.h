#pragma once
// OrvCairo_Meca: focal-mechanism diagrams (beach balls) on a drawing canvas.
//
// The caller sets the public members it wants and then draws the layers in the order they are to
// lie: Tensor (from GMT_momten2axe), Station for every station, Axis for P and T, CenterCross,
// DoubleCouple for each nodal plane; then delivers the picture through the canvas.
//
// Two coordinate conventions, both in surface units: ball coordinates (x east, y north, centre
// (CenterX, CenterY)), taken by Polygon; surface coordinates (y downwards), taken by everything
// else. The lower hemisphere is shown; UpperHemisphere reflects every point through the centre.
#include <cstdint>
#include <string>
#include <vector>

#include "cairo/OrvCairo.h"

namespace Orvanda {

// A principal axis: azimuth clockwise from north and plunge below the horizontal, in degrees.
struct OrvCairo_Axis {
    double Azimuth = 0.0;
    double Plunge = 0.0;
    double Eigenvalue = 0.0;
};

// Moment tensor components in the frame r (up), t (south), f (east).
struct OrvCairo_MomentTensor {
    double Mrr = 0.0;
    double Mtt = 0.0;
    double Mff = 0.0;
    double Mrt = 0.0;
    double Mrf = 0.0;
    double Mtf = 0.0;
};

// Strike, dip and rake in degrees.
struct nodal_plane {
    double Strike = 0.0;
    double Dip = 0.0;
    double Rake = 0.0;
};

enum OrvCairo_MarkerSymbol : std::uint8_t { msCircle = 0, msSquare = 1, msPlusMinus = 2, msFilledOpen = 3 };
enum OrvCairo_MecaProjection : std::uint8_t { mpWulff = 0, mpSchmidt = 1 };

class OrvCairo_Meca : public OrvCairo {
public:
    OrvCairo_Meca(unsigned width, unsigned height, OrvCairo_CanvasType type, const std::string& fileName);
    ~OrvCairo_Meca() override = default;

    // Disc of radius r at (x, y) in surface coordinates, outlined in OutlineColor, filled with fill.
    void ps_circle(double x, double y, double r, const OrvCairo_Color& fill);
    // Path through n >= 1 points in ball coordinates (projected in place for the upper hemisphere).
    void Polygon(double* x, double* y, int n, const OrvCairo_Color& line, bool fill, const OrvCairo_Color& fillColor,
                 double width);
    // The upper-hemisphere reflection through the centre, in place.
    void Project(double& x, double& y) const;
    void Project(double* x, double* y, unsigned n) const;

    // Normalised radius of the trace of a plane (strike, dip) at an azimuth, degrees.
    double proj_radius2(double strike, double dip, double azimuth) const;
    // Trace of one nodal plane in NodalPlaneColor and NodalPlaneWidth.
    void DoubleCouple(double strike, double dip);
    // Label of a principal axis ("P", "T") at its projected point.
    void Axis(OrvCairo_Axis axis, const std::string& label);
    // The surface point where Axis writes the label of an axis, and the box its ink covers.
    void AxisPoint(OrvCairo_Axis axis, double& x, double& y) const;
    LabelBox AxisBox(OrvCairo_Axis axis, const std::string& label);
    // Names of stations already drawn without them (ShowStationNames off) at their surface points:
    // each under its symbol as DrawStationMarker writes it, or moved to the nearest free place
    // (PlaceLabels) so that no name covers another or a box of keepClear (the axis labels). A name
    // without a free place is left out. Answers the boxes of the names written.
    struct StationName {
        double X = 0.0, Y = 0.0;
        std::string Label;
    };
    std::vector<LabelBox> StationNames(const std::vector<StationName>& names, const std::vector<LabelBox>& keepClear);
    // A station by ray azimuth and take-off angle from the downward vertical (degrees).
    void Station(double azimuth, double takeoff, double value, const std::string& label, double& x, double& y);
    // A station by ray: ray[1], ray[2], ray[3] are the north, east and downward components (ray[0]
    // is not read). x, y receive the surface point where the marker was drawn.
    void Station(const double* ray, double value, const std::string& label, double& x, double& y);
    // Symbol by the sign of value (above 0 positive; 0 and NaN negative) and label below it.
    void DrawStationMarker(double x, double y, double value, const std::string& label);
    void CenterCross();

    // The beach ball of a moment tensor from its principal axes: the regions where the P-wave
    // radiation n^T M n is positive are filled in CompressionColor, the others in DilatationColor.
    void Tensor(OrvCairo_Axis T, OrvCairo_Axis N, OrvCairo_Axis P);
    // Principal axes of a moment tensor, eigenvalues from largest (T) to smallest (P); each axis
    // points to its downward end.
    void GMT_momten2axe(const OrvCairo_MomentTensor& mt, OrvCairo_Axis* T, OrvCairo_Axis* N, OrvCairo_Axis* P) const;
    // Cyclic Jacobi eigen-decomposition of the symmetric n x n matrix a (row length m): eigenvalues
    // d from largest to smallest, eigenvectors as the rows of v; b and z are work vectors of n.
    // The strict lower triangle of a is destroyed. Returns 0.
    static int GMT_jacobi(double* a, int* n, int* m, double* d, double* v, double* b, double* z, int* nrots);
    // The two nodal planes of the double couple with the given T and P axes.
    void axe2dc(OrvCairo_Axis T, OrvCairo_Axis P, nodal_plane* NP1, nodal_plane* NP2) const;
    static double squared(double x) { return x * x; }

    bool ShowCenterCross = true;
    bool ShowNodalPlanes = true;
    bool UpperHemisphere = false;
    int Margin;
    unsigned PlotWidth;
    unsigned PlotHeight;
    unsigned Radius;
    unsigned CenterX;
    unsigned CenterY;
    double OutlineWidth;
    OrvCairo_Color OutlineColor;
    OrvCairo_Color CompressionColor{0.85, 0.85, 0.85, 1.0};
    OrvCairo_Color DilatationColor{0.99, 0.99, 0.99, 1.0};
    OrvCairo_Color AreaLineColor{std::uint32_t{0x808080}, 1.0};
    OrvCairo_Color NodalPlaneColor;
    double NodalPlaneWidth;
    bool ShowAxes = true;
    double AxisFontSize;
    std::string AxisFontName = "Arial";
    bool ShowStations = true;
    bool ShowStationNames = true;
    double StationSize;
    double StationFontSize;
    OrvCairo_Color PositiveColor{std::uint32_t{0x0000FF}, 1.0};
    OrvCairo_Color NegativeColor{std::uint32_t{0xFF0000}, 1.0};
    std::uint8_t StationSymbol = msFilledOpen;
    std::string StationFontName = "Arial";
    OrvCairo_Color StationNameColor;
    std::uint8_t Projection = mpSchmidt;

private:
    // Normalised radius of a ray whose angle from the vertical is twice halfAngle (radians).
    double ProjectionRadius(double halfAngle) const;
};

} // namespace Orvanda
