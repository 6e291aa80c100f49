#pragma once
// The event location of a DBS event-record file as the seismogram properties take it: X, Y and Z
// in metres as number texts of the pattern "0.###".
#include <string>

namespace Tavo {

struct DBSLocationTexts {
    std::string X, Y, Z;
};

// Reads the file; false, ALocation untouched, when it cannot be read or is none of the three
// record layouts (AError then says why).
bool ReadDBSLocation(const std::string& AFileName, DBSLocationTexts& ALocation, std::string& AError);

} // namespace Tavo
