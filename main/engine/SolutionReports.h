#pragma once
// Text reports of one solution, with the result window's inline markup: "@b" bold on, "@n" bold
// off, "@s" subscript, "@o" normal text.
#include "main/engine/FaultSolution.h"

#include <string>
#include <vector>

namespace Tavo {

// Appends the 21 lines of the solution report: tensor, moments, decomposition, planes, axes,
// quality and classification.
void SolutionReport(const FaultSolution& ASolution, std::vector<std::string>& ALines);

// Appends the 7 lines of the covariance matrix: a head line and one row per component.
void CovarianceReport(const FaultSolution& ASolution, std::vector<std::string>& ALines);

} // namespace Tavo
