#pragma once
// Double-couple solution of an L2 run: the double couple of least squared amplitude misfit, found
// by damped Gauss-Newton steps in moment and orientation, run to convergence from several
// orientations built from the principal axes of the trace-null solution.
namespace Tavo {

// Direction-cosine products of every line (frame north, east, up) into RadiationProduct.
void CalcDCRadiation();

// Makes w and u orthogonal unit vectors symmetric about the bisector of w + dw and u + du;
// nearly parallel vectors (|cos| > 0.99) are left as they are. Vectors indexed 1..3.
void OrthogonalizePair(double w[4], double u[4], const double dw[4], const double du[4]);

// Fills SolutionTable column 3 from column 2 and the data; AMoment and ATotalMoment receive the
// scalar moment of the double couple.
void SolveDoubleCouple(double& AMoment, double& ATotalMoment);

// Sum of squared differences between the observed amplitudes and those of tensor m[1..6].
double SquaredAmplitudeMisfit(const double m[7]);

} // namespace Tavo
