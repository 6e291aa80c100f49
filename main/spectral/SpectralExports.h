#pragma once
// The ";"-separated text table that the XML export of the spectral module writes beside its
// document (the module calls it "Export text table"): one header line, then one line per exported
// selection with its distance, velocity, Q, both spectral stages and the final source parameters.
#include "main/spectral/Selection.h"

#include <string>

namespace Tavo {

// "id;channel;distance;...;Apparent Stress" (no line break).
extern const char* const SpectralTableHeader;
// One selection's line (no line break); AId is the 1-based position of its file in the export.
std::string SpectralTableLine(const Selection& ASelection, int AId);

// The file name offered for the XML export of results: the first listed selection's file name cut
// before its last "." with ".xml" appended (".xml" alone when it holds no "."); "output.xml" when
// nothing is listed (AAnyListed false).
std::string OfferedResultFileName(const std::string& AFirstFileName, bool AAnyListed);

} // namespace Tavo
