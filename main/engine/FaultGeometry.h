#pragma once
// Principal axes and nodal planes of a moment tensor, and the rakes of two nodal planes from their
// slip vectors. Frame: 1 north, 2 east, 3 down; angles in degrees.
namespace Tavo {

class FaultSolution;

struct PrincipalAxes {
    double P[3], B[3], T[3];  // unit vectors, P x B = T before the vertical components are made non-negative
    double EP, EB, ET;        // eigenvalues, ascending
};

// Eigenvectors of the smallest, middle and largest eigenvalue of the tensor m[1..6], right for every
// symmetric tensor at every scale; equal eigenvalues give some orthonormal set.
PrincipalAxes CalcPrincipalAxes(const double m[7]);

// Unit vector of an axis given by trend and plunge (plunge downward positive).
void AxisVector(double ATrend, double APlunge, double AOut[3]);

// Rakes of planes A and B: each plane slips along the other's normal, the sense fixed by the P and
// T axes, so that either plane with its rake rebuilds the double couple T Tt - P Pt.
void RakesFromAxes(double AStrikeA, double ADipA, double AStrikeB, double ADipB, const double AP[3],
                   const double AT[3], double& ARakeA, double& ARakeB);

// The double couple n dt + d nt of a plane (strike, dip, rake), as components m[1..6].
void DoubleCoupleFromPlane(double AStrike, double ADip, double ARake, double AOut[7]);

// Axes (trend, plunge, length) and nodal planes (strike, dip, rake) of the tensor into the record.
void CalcAxesAndPlanes(const double m[7], FaultSolution& AOut);

} // namespace Tavo
