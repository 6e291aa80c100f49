#pragma once
// Matrix inverse of the numerical core: Crout LU decomposition with implicit partial pivoting
// on square matrices indexed 1..n inside a fixed 10 by 10 array (n at most 9).
#include <cstdint>

namespace Tavo {

using CoreMatrix = double[10][10];

// ainv := inverse of a; a is not changed. A singular matrix gives large finite values.
void InvertMatrix(const CoreMatrix a, CoreMatrix ainv, int n);
// Solves B y = r (1..K) by Gaussian elimination with partial pivoting, overwriting B and r; false
// when a pivot vanishes against the matrix's scale (a singular system).
bool SolveLinearSystem(int K, CoreMatrix B, double r[], double y[]);
// Eigenvalues [1..n] of the symmetric matrix a (cyclic Jacobi rotations), unsorted.
void SymmetricEigenvalues(const CoreMatrix a, double e[10], int n);
// Smallest over largest eigenvalue magnitude of the symmetric matrix a: 1 for a multiple of the
// identity, 0 (up to rounding) for a singular one. 0 for the zero matrix.
double ConditionRatio(const CoreMatrix a, int n);
void DecomposeLU(const CoreMatrix a, CoreMatrix lu, std::int32_t index[10], double& sign, int n);
// Solves lu x = b for column `column` of b, written to the same column of x.
void BackSubstituteLU(const CoreMatrix lu, const std::int32_t index[10], const CoreMatrix b, CoreMatrix x, int n,
                      int column);

} // namespace Tavo
