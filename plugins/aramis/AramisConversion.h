#pragma once
// Conversion of one ARAMIS recorder file into the program's own binary signal file (format 1.3,
// 16-bit samples): the target is the source's full name with ".qsf" appended, written beside it
// atomically (a failed write leaves an existing target as it was). Channel i takes the
// coordinates and calibration of station i of the station file (by position); a file with more
// channels than the station file has stations is refused.
#include "plugins/aramis/BrennikNetFile.h"

#include <string>

namespace Orvanda {

// The target file of a source.
std::string AramisTargetName(const std::string& ASource);

// Converts ASource with the event location typed as texts (either decimal separator). Returns
// the message to show when the file was not converted, empty when it was.
std::string ConvertAramisFile(const std::string& ASource, const std::string& AX, const std::string& AY,
                              const std::string& AZ, const NetDataStruct& ANetwork);

} // namespace Orvanda
