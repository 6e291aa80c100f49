#pragma once
// Reading an inversion input from CSV text: a header naming the columns
// name,id,component,start,end,displacement,incidence,azimuth,takeoff,distance,density,velocity
// (in any order, an optional "marker" column besides), then one line per pick.
#include "main/engine/AddDatas.h"
#include "main/engine/SMTInputData.h"

#include <string>

namespace Tavo::SmtRun {

// Fills AInput (picks and channels active, durations end - start, rupture time computed) and the
// matching radiation parameters. Throws OrvEConversionError naming the line for bad text.
void ReadInputCsv(const std::string& AText, SMTInputData& AInput, AddDatas& AParams);

} // namespace Tavo::SmtRun
