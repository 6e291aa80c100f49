#pragma once
// The automatic filters of the processing list: which pick pairs take part in the inversion,
// chosen by the station distance and a limit on their number (the settings of the input filter
// dialog in GeneralData). Plain C++; the seismogram window writes the answer into the document's
// pair keys and the list's check boxes.
#include "main/seismogram/processing/ListRowOrder.h"

#include <optional>
#include <string>
#include <vector>

namespace Tavo {

struct GeneralData;

// The definition key of a row's pick pair: its "Wave" text with the first "/" made "_" ("Po/Pe"
// gives "Po_Pe").
std::string PairKeyOf(const std::string& AWave);

// The check state of every row (in row order) under the filter settings; nothing when the filters
// are off. The rows are taken by distance, nearest first (farthest first for SortDistance 1), rows
// at one distance in list order; the count limit counts rows in that order whether or not the
// distance test passes them. A distance is compared as a whole number of metres: range 0 keeps
// distances above DistanceEnd, 1 those below DistanceStart, any other range those strictly between.
// OrvEConversionError names a row whose ID or distance text is not a number.
std::optional<std::vector<bool>> AutoFilterChecks(const std::vector<ListRowTexts>& ARows, const GeneralData& ASettings);

} // namespace Tavo
