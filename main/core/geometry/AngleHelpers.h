#pragma once
// Scalar helpers of the moment tensor engine: logarithms, minimum and maximum, sign transfer,
// angles in degrees and the rake of the auxiliary nodal plane.
namespace Orvanda {

constexpr double DegToRad = 0.017453292519943295;
constexpr double RadToDeg = 57.29577951308232;

double LogE(double x);
double Log10(double x);
// a when a > b, otherwise b (so equal values give the second argument).
double MaxOf(double a, double b);
// The smaller of a and b; equal values give b.
double MinOf(double a, double b);
// abs(a) with the sign of b (b = 0 counts as positive).
double TransferSign(double a, double b);
// Full-circle arctangent of a over b in degrees, in (-180, 180], with a 0.0001 guard near zero.
double ATanDeg(double a, double b);
void SinCosDeg(double AAngle, double& ASin, double& ACos);
void SinCosRad(double AAngle, double& ASin, double& ACos);
// Rake on plane 2 when its slip vector is the normal of plane 1; sense is +1 or -1.
double AuxiliaryRake(double AStrike1, double ADip1, double AStrike2, double ADip2, double ASense);

} // namespace Orvanda
