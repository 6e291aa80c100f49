/*
 * Fills the result records of the three solution kinds in CoreState with a quality factor in
 * percent, axes and nodal planes, and a mechanism class. CalcQualityFactor reads the line count,
 * the solution table and the covariance table; ClassifyMechanism names the axis with the steepest
 * plunge.
 */
#include "main/engine/QualityFactor.h"

#include "main/engine/Eigenvalues.h"
#include "main/engine/FaultGeometry.h"
#include "main/engine/MomentTensorCore.h"

#include <cmath>

namespace Tavo {

// Comparisons are strict, so a tie keeps the earlier name: plunges P 40, B 40, T 10 give "Normal".
const char* ClassifyMechanism(double APPlunge, double ABPlunge, double ATPlunge) {
    const char* name = "Normal";
    double plunge = APPlunge;
    if (ABPlunge > plunge) {
        name = "Strike-slip";
        plunge = ABPlunge;
    }
    if (ATPlunge > plunge) name = "Thrust";
    return name;
}

void CalcQualityFactor(std::int32_t& AType, std::int32_t AMode, const double AMoment[4], const double AError[4]) {
    auto& c = CoreState;
    double q[4];
    for (int k = 1; k <= 3; ++k) {
        if (AMode == 2) {
            double s = std::sqrt(c.CovarianceTable[1][1][k]);
            for (int j = 2; j <= 6; ++j) s = std::fmax(s, std::sqrt(c.CovarianceTable[j][j][k]));
            // The largest standard deviation of the six components, relative to the moment: moment
            // 10 with largest deviation 2 gives 0.8.
            q[k] = 1 - s / AMoment[k];
        } else {
            q[k] = 1 - AError[k] / AMoment[k];
        }
    }
    if (AType < 1 || AType > 3) AType = 1;
    const double weight = AType == 1 ? 1.0 : (AType == 2 ? 0.707 : 0.5);
    const double n = c.LineCount;
    // Degrees of freedom left per line; none (not a negative number) when the lines are too few.
    const double factor[4] = {0, std::fmax(0.0, (n - 7) / n), std::fmax(0.0, (n - 6) / n), std::fmax(0.0, (n - 5) / n)};
    for (int k = 1; k <= 3; ++k) {
        // This also catches NaN, as from a zero moment with zero error (0/0).
        if (!(q[k] >= 0)) q[k] = 0.01;
        FaultSolution& s = c.CoreSolution[k];
        // With 10 lines, q 0.8 and type 2: full 0.8·0.3·100 = 24, double-couple 0.8·0.5·0.707·100
        // ≈ 28.3.
        s.QualityFactor = q[k] * factor[k] * (k == 3 ? weight : 1.0) * 100;
        double m[7];
        for (int j = 1; j <= 6; ++j) m[j] = c.SolutionTable[j][k];
        CalcAxesAndPlanes(m, s);
        s.Classification = ClassifyMechanism(s.PAxisPlunge, s.BAxisPlunge, s.TAxisPlunge);
        // A purely isotropic tensor radiates alike in every direction: no nodal planes, no class.
        if (DeviatoricVanishes(m)) {
            s.StrikeA = s.DipA = s.RakeA = s.StrikeB = s.DipB = s.RakeB = 0;
            s.Classification = NoMechanism;
        }
    }
}

} // namespace Tavo
