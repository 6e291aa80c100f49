#pragma once
// Fixtures for the job record, solution file, export and worker tests, made in code.
#include "main/engine/SMTThreadStruct.h"

#include <string>

namespace Tavo::JobTests {

// Sets the decimal separator of written numbers for the scope's life.
struct SeparatorScope {
    explicit SeparatorScope(char ASeparator);
    ~SeparatorScope();
    char FOld;
};

// A line with the given station name and values that vary with ASeed.
SMTInputLine MakeLine(const std::string& AName, int ASeed);

// AIndex lines around the source, amplitudes from a fixed double-couple radiation pattern with a
// little variation, so that an L2 inversion of any 6 or more of them is well posed.
SMTInputData MakeInput(int ALines, int ASeed);

// Radiation parameters matching an input.
AddDatas MakeAddDatas(const SMTInputData& AInput);

// A solution whose every stored figure differs, derived from ASeed.
FaultSolution MakeSolution(int ASeed);

// A finished-looking job: options, texts, event, network-free, AEntries solution entries labelled
// N, J..., N1, J1..., with AOffsets depth offsets and their radiation parameters.
void FillFinishedJob(SMTThreadStruct& AJob, int AOffsets);

} // namespace Tavo::JobTests
