#pragma once
// The 256-entry colour maps of the image series: "bone", "hsv", "hot", "cool", and jet for any
// other name (compared exactly). Entry 0 is for the smallest value, entry 255 for the largest.
#include "graph/OrvColor.h"

#include <array>
#include <string>

namespace Orvanda {

using TOrvColorMap = std::array<TColor, 256>;

const TOrvColorMap& ColorMapByName(const std::string& AName);

} // namespace Orvanda
