#pragma once
// Radiation parameters of one inversion input: per line the ray's direction cosines at the source,
// the line's signed amplitude and its station name. Entries are numbered from 1 (slot 0 unused).
#include "main/core/xml/XMLExporter.h"
#include "main/engine/InputLimits.h"

#include <cstdint>
#include <string>

namespace Tavo {

class IniFile;

class AddDatas {
public:
    static constexpr int Slots = MaxInputLines + 1;

    AddDatas();
    AddDatas(const AddDatas& ASource) { Assign(ASource); }
    AddDatas& operator=(const AddDatas& ASource) { return Assign(ASource); }
    AddDatas& Assign(const AddDatas& ASource);

    // Keys GA<j><iii>, U<iii>, Names<iii> for every slot, then Count.
    void WriteIni(IniFile& AIni, const std::string& ASection) const;
    // Reads the same keys; a value that is not a number throws OrvEConversionError; a count outside
    // 0..191 throws OrvEOutOfRange.
    void ReadIni(const IniFile& AIni, const std::string& ASection);
    // The element "radiation_parameters" with entries 1..Count under the cursor; the cursor stays.
    XMLNode WriteXML(XMLExporter& ADoc) const;

    // GA[s][1..3]: north, east and down components of the ray's unit vector at the source;
    // component 0 stays 0, component 4 is unused.
    double GA[Slots][5];
    double U[Slots];
    std::string Names[Slots];
    std::int32_t Count = 0;
};

} // namespace Tavo
