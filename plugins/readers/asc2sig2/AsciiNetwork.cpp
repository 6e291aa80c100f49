#include "plugins/readers/asc2sig2/AsciiNetwork.h"

#include "main/core/network/NetFileInfo.h"

namespace Orvanda {

bool LoadMeNetwork(const std::string& AFileName, std::vector<MeStation>& AStations, std::string& AError) {
    Tavo::NetFileInfo network;
    const bool loaded = network.Load(AFileName);
    // A failed load goes on with whatever the configuration then holds.
    for (const Tavo::NetChannel& c : network.Channels)
        AStations.push_back({c.Name, c.Component, c.X, c.Y, c.Z, c.SampleRate});
    if (!loaded) AError = network.ErrorText;
    return loaded;
}

} // namespace Orvanda
