#pragma once
// L1 grid searches of the numerical core: shrinking regular grids over the tensor components that
// minimise the sum of absolute residuals of the lines' amplitudes. Trials of one pass run on the
// search threads; the result is the same as a sequential visit in which a later trial wins a tie.
#include <cstdint>

namespace Tavo {

// Sum over lines of |G.m - u| for the six components m[1..6] (capped at 1e30).
void MisfitL1Full(const double m[7], double& f);
// The same for the trace-null tensor m[1..5] with M33 = -(m1 + m4).
void MisfitL1TraceNull(const double m[6], double& f);

// Order of magnitude at which the searches start when the size of the tensor is not known.
constexpr std::int32_t DefaultMomentOrder = 20;
// Keeps every order whose search range 10^p and its finest grid step are ordinary numbers, so that
// small and large events keep the size their trace-null solution gave; any other order becomes
// DefaultMomentOrder, written back.
void GuardMomentOrder(std::int32_t& AOrder);

// Six free components; progress 1..50. AOrder is guarded by GuardMomentOrder.
void GridSearchFull(double m[7], std::int32_t& AOrder);
// Five free components; progress 51..100.
void GridSearchTraceNull(double m[6], std::int32_t& AOrder);
// Trace-null tensor with zero determinant in five stages; progress 101..350. Its misfit is the
// trace-null misfit summed over the lines in order, each residual formed from the trace-null rows
// (M11 - M33, M12, M13, M22 - M33, M23): the same at any thread count, equal to MisfitL1TraceNull
// up to rounding.
void GridSearchDoubleCouple(double x[6], std::int32_t& AOrder);

// Number of candidates (misfit evaluations) of the last GridSearchDoubleCouple.
std::int64_t LastDoubleCoupleTrials();

// Stage whose result the double-couple search returns, from the stage misfits [1..5]: the least
// misfit; on equal misfits the later of stages 1..4, and any of them before stage 5.
int ChooseDoubleCoupleStage(const double AStageMisfit[6]);

// Best-trial bookkeeping of the double-couple search.
void KeepBestSolution(double AMisfit, double& ABest, std::int32_t AIdx[5], std::int32_t i1, std::int32_t i2,
                      std::int32_t i3, std::int32_t i4);

} // namespace Tavo
