#pragma once
// Independent references for the L1 inversion, working on the core's L1 Green rows and amplitudes
// (CoreState after an L1 run, or after CalcGreenRows(1.0)).
namespace Tavo::Testing {

// The trace-null grid search visited literally in the nested order, one trial after another.
void SequentialTraceNullSearch(double m[6], int order);

// Least sum of absolute residuals over full tensors, by iteratively reweighted least squares.
double IrlsL1Full();

// Least sum of absolute residuals over double couples: a search over strike, dip and rake with the
// best moment for each orientation.
double StrikeDipRakeSearchL1();
// Least sum of squared residuals (the L2 rows: GreenRow x 1e-12) over double couples, likewise.
double StrikeDipRakeSearchL2();

// The exact least sum of absolute residuals over full (6 unknowns) or trace-null (5) tensors, by
// visiting every vertex of the fit: every set of that many lines, fitted exactly. Meant for small
// line counts (24 lines and 6 unknowns: 134,596 vertices).
double VertexEnumerationL1(int unknowns);

// Least sum of absolute residuals over double couples that fit four lines exactly: for every set of
// four lines, the trace-null tensors through them form a line, on which det = 0 is a cubic.
double DoubleCoupleVertexL1();

} // namespace Tavo::Testing
