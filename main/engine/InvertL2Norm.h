#pragma once
// Least-squares branch of the numerical core: full and trace-null tensors from the normal
// equations, their covariance, moments, errors, decomposition and magnitude, then the
// double-couple tensor; the three solutions go into the core's result records.
#include <cstdint>

namespace Tavo {

// AFull 0: Green rows and the trace-null solution only (the start of an L1 run).
void InvertL2Norm(std::uint8_t AFull, std::int32_t AQualityType);

// Green rows of every line: (x^2, 2xy, 2xz, y^2, 2yz, z^2) of the ray vector over
// 4 pi density velocity^3 distance times AScale (1e-12 in the L2 pass, 1 in the L1 pass).
void CalcGreenRows(double AScale);
// Residual covariance of the solution kind into CovarianceTable (divided by max((n - 6)^2, 1)).
void CalcCovariance(int AKind);
// Largest square root of the covariance diagonal of the kind.
double CovarianceError(int AKind);
// Copies tensor, moments, shares, magnitude and covariance of the kind into its result record.
void StoreCoreSolution(int AKind, double ASeismic, double ATotal, double AError, double AExpl, double AClvd,
                       double ADbcp, double AMagnitude);

} // namespace Tavo
