#pragma once
// Synthetic events for the engine's tests: station geometry plus a known moment tensor give an
// inversion input whose amplitudes come from the same Green rows the core uses, with optional
// multiplicative noise. Also the independent references the tests compare the core with.
#include "main/engine/SMTInputData.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Tavo::Testing {

using Tensor6 = std::array<double, 7>;  // [1..6]: M11, M12, M13, M22, M23, M33

struct Station {
    double azimuth, takeoff, distance, density, velocity;
};

// n stations spread over azimuth and take-off (deterministic for a seed).
std::vector<Station> SpreadStations(int n, std::uint32_t seed = 1);

// Amplitude of the tensor at a station, as the core predicts it.
double Amplitude(const Station& s, const Tensor6& m);

// Input of the stations with amplitudes of the tensor, each times (1 + noise * N(0,1)).
SMTInputData BuildInput(const std::vector<Station>& stations, const Tensor6& m, double noise = 0,
                        std::uint32_t seed = 7);

// Double couple of unit moment of a fault plane (strike, dip, rake in degrees), north-east-down.
Tensor6 DoubleCouple(double strike, double dip, double rake, double moment = 1);

// Least squares by Householder QR: rows of a (n by k), right-hand side b.
std::vector<double> HouseholderLeastSquares(std::vector<std::vector<double>> a, std::vector<double> b);

// Eigen-decomposition of a symmetric 3 by 3 matrix by cyclic Jacobi rotations: values ascending,
// vectors[k] the unit eigenvector of values[k].
struct Eigen3 {
    double values[3];
    double vectors[3][3];
};
Eigen3 JacobiEigen(const Tensor6& m);

// Trend and plunge (degrees) of the axis of a unit vector, pointed downward.
void TrendPlunge(const double v[3], double& trend, double& plunge);

// Smallest angle between two axes given by trend and plunge (degrees), sign of the axes ignored.
double AxisAngle(double trend1, double plunge1, double trend2, double plunge2);

// Angular difference of two angles in degrees, in [0, 180].
double AngleDiff(double a, double b);

double RelativeDifference(const Tensor6& a, const Tensor6& b);

// Column of the core's solution table for a solution kind (1 full, 2 trace-null, 3 double couple).
Tensor6 CoreColumn(int kind);

} // namespace Tavo::Testing
