#pragma once
// Exact least-absolute-deviation fits that finish the L1 grid searches: the grid stops at its last
// shrinking interval, which may lie off the L1 minimum; these reach the minimum itself.
//
// FitL1Linear is the simplex method on the vertices of the fit (Barrodale and Roberts' idea): a
// vertex interpolates K lines exactly; from it, one line at a time is released along the edge
// that lowers the sum of absolute residuals most, up to the best point on that edge, where another
// line enters. The sum is convex, so a vertex from which no edge descends is the minimum.
// Everything is sized for the core's lines (at most MaxInputLines) and K at most 6; no allocation.
#include "main/engine/InputLimits.h"

namespace Tavo {

// Rows of a linear L1 problem: minimise sum over rows i of |b[i] - sum_k A[i][k] x[k]|, k = 1..K.
struct L1Rows {
    static constexpr int MaxRows = MaxInputLines + 6;
    int Count = 0;
    int Unknowns = 0;
    double A[MaxRows][7];  // [row][1..K]
    double b[MaxRows];
};

// Sum of absolute residuals of x[1..K].
double L1Misfit(const L1Rows& ARows, const double x[7]);

// Starts from x[1..K] (the vertex through the lines it fits best) and leaves the L1 minimum in x.
// False, and x unchanged, when the rows do not determine all K unknowns.
bool FitL1Linear(const L1Rows& ARows, double x[7]);

// The full tensor of least L1 misfit of the core's lines (GreenRow, Displacement), starting from
// m[1..6]; m is replaced only when the fit's misfit (MisfitL1Full) is lower.
void RefineFullL1(double m[7]);
// The same for the trace-null tensor m[1..5] (MisfitL1TraceNull).
void RefineTraceNullL1(double m[6]);
// The double couple m[1..5] (trace-null with zero determinant) refined to a local minimum of
// MisfitL1TraceNull over double couples: proximal steps of an exact L1 fit linearised in the
// moment and the orientation, each step turned back into a double couple exactly. m is replaced
// only when the misfit is lower.
void RefineDoubleCoupleL1(double m[6]);

} // namespace Tavo
