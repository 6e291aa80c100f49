#pragma once
// One channel of a network configuration: station, channel number, component, coordinates,
// magnification and state.
#include "main/core/xml/XMLExporter.h"

#include <cstdint>
#include <string>

namespace Tavo {

class NetChannel {
public:
    NetChannel() = default;
    NetChannel(const std::string& AName, std::int32_t AIdent, const std::string& AComponent, double AX,
               double AY, double AZ, double ACoeff, bool AActive, std::int32_t ASampleRate);

    void Assign(const NetChannel& AOther) { *this = AOther; }

    // Adds the `channel` element under the document's cursor and returns it; the cursor is left
    // where it was.
    XMLNode WriteXML(XMLExporter& ADoc) const;

    std::string Name;
    std::int32_t Ident = 0;  // channel number; the program numbers channels from 1
    std::string Component;
    double X = 0, Y = 0, Z = 0;  // as stored (see ReverseOrientation)
    double Coeff = 0;            // magnification factor
    bool Active = false;
    std::int32_t SampleRate = 0;
};

} // namespace Tavo
