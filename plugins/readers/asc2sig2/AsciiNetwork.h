#pragma once
// The stations of an ARAMIS ME recording, from the network configuration file named in the
// reader options.
#include <cstdint>
#include <string>
#include <vector>

namespace Orvanda {

struct MeStation {
    std::string Name;
    std::string Component;
    double X = 0.0, Y = 0.0, Z = 0.0;
    std::int32_t SampleRate = 0;
};

// Loads the network file's channels in row order; false with AError when it cannot be loaded.
bool LoadMeNetwork(const std::string& AFileName, std::vector<MeStation>& AStations, std::string& AError);

} // namespace Orvanda
