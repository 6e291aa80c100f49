/*
 * Scalar helpers over std::log and the trigonometric functions, with angles in degrees; a 0.0001
 * guard keeps ATanDeg and AuxiliaryRake from dividing by a value near zero.
 */
#include "main/core/geometry/AngleHelpers.h"

#include <cmath>

namespace Orvanda {

namespace {
constexpr double Guard = 0.0001;
}

double LogE(double x) { return std::log(x); }
double Log10(double x) { return std::log10(x); }
double MaxOf(double a, double b) { return a > b ? a : b; }
// Equal values give the second argument, as MaxOf does.
double MinOf(double a, double b) { return a < b ? a : b; }
double TransferSign(double a, double b) { return b >= 0 ? std::fabs(a) : -std::fabs(a); }

double ATanDeg(double a, double b) {
    // A b within the guard is never divided by: a near zero as well gives 0, otherwise 90 or -90
    // by the sign of a.
    if (std::fabs(b) < Guard) {
        if (std::fabs(a) < Guard) return 0.0;
        return a >= 0 ? 90.0 : -90.0;
    }
    const double t = std::atan(a / b) * RadToDeg;
    // atan alone spans only (-90, 90), so for negative b a half turn is added or taken away by the
    // sign of a, e.g. a = 1, b = -1: -45 + 180 gives 135.
    if (b >= 0) return t;
    return a >= 0 ? t + 180.0 : t - 180.0;
}

void SinCosDeg(double AAngle, double& ASin, double& ACos) { SinCosRad(AAngle * DegToRad, ASin, ACos); }

void SinCosRad(double AAngle, double& ASin, double& ACos) {
    ASin = std::sin(AAngle);
    ACos = std::cos(AAngle);
}

double AuxiliaryRake(double AStrike1, double ADip1, double AStrike2, double ADip2, double ASense) {
    double se, ce;
    SinCosRad((AStrike1 - AStrike2) * DegToRad, se, ce);
    const double sd1 = std::sin(ADip1 * DegToRad);
    double s;
    // A dip within the guard of 90 degrees has a cosine near zero, so that case has its own
    // formula instead of the division.
    if (std::fabs(ADip2 - 90.0) < Guard)
        s = ASense * std::cos(ADip1 * DegToRad);
    else
        s = -ASense * sd1 * ce / std::cos(ADip2 * DegToRad);
    return ATanDeg(s, -ASense * sd1 * se);
}

} // namespace Orvanda
