#pragma once
// Eigenvalues of a symmetric 3 by 3 tensor given by its six components m[1..6]
// (M11, M12, M13, M22, M23, M33) as roots of its characteristic cubic, the split of a tensor into
// isotropic, CLVD and double-couple percentages, and the scalar moment figures derived from them.
namespace Tavo {

// e[1] is the root found by bisection, e[2] <= e[3] those of the remaining quadratic.
void CalcEigenvalues(const double m[7], int refine, double e[4]);
// Sign of det(M - lambda I) computed on the tensor scaled by the sum of its absolute components.
double CharacteristicDet(const double m[7], double lambda);
void CalcDecomposition(double e1, double e2, double e3, double& iso, double& clvd, double& dc);
void CalcDecomposition(const double* e1, const double* e2, const double* e3, double& iso, double& clvd, double& dc);

// Total and seismic moment of a tensor with eigenvalues e[1..3]: the larger and the smaller of
// the largest difference of the absolute eigenvalues and sqrt(0.5 sum e^2).
void CalcMoments(const double e[4], double& total, double& seismic);
// Largest difference of the absolute eigenvalues (the moment of a double couple).
double LargestEigenvalueDifference(const double e[4]);
// True when the deviatoric part of m[1..6] vanishes within rounding (a purely isotropic tensor,
// the zero tensor included): its eigenvalues then carry only rounding noise in their differences.
bool DeviatoricVanishes(const double m[7]);
// For such a tensor: seismic moment 0 and the decomposition all isotropic (EXPL +-100, or 0 for
// the zero tensor); nothing changes for any other tensor.
void KeepPureIsotropic(const double m[7], double& seismic, double& expl, double& clvd, double& dbcp);
// 0.6667 log10(moment) - 6, kept within -9.9 .. 99.9.
double CalcMomentMagnitude(double seismic);

// Eigenvector v[1..3] of the singular symmetric matrix A (entries a11..a33) from the row of its
// adjugate with the cofactor of largest absolute value; returns that cofactor's absolute value.
double CofactorEigenvector(double a11, double a12, double a13, double a22, double a23, double a33, double v[4]);

} // namespace Tavo
