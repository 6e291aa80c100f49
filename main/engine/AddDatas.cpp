/*
 * Copies, saves and reloads a fixed table of per-slot radiation data (four direction values, an
 * amplitude and a name per slot) plus a used count, through an INI file, and exports the used
 * slots as XML. The INI keys for all slots are written, slot 0 included, while the XML holds only
 * entries 1..Count.
 */
#include "main/engine/AddDatas.h"

#include "main/core/OrvException.h"
#include "main/core/platform/IniFile.h"
#include "main/core/platform/Numbers.h"
#include "main/engine/IniKeys.h"

#include <algorithm>

namespace Tavo {

AddDatas::AddDatas()
{
    for (int s = 0; s < Slots; ++s) {
        for (double& g : GA[s])
            g = 0;
        // Names need no loop because std::string members start empty.
        U[s] = 0;
    }
}

AddDatas& AddDatas::Assign(const AddDatas& ASource)
{
    if (this == &ASource)
        return *this;
    for (int s = 0; s < Slots; ++s) {
        for (int j = 0; j <= 3; ++j)
            GA[s][j] = ASource.GA[s][j];
        // Component 4 is reset rather than copied.
        GA[s][4] = 0;
        U[s] = ASource.U[s];
        Names[s] = ASource.Names[s];
    }
    Count = ASource.Count;
    return *this;
}

void AddDatas::WriteIni(IniFile& AIni, const std::string& ASection) const
{
    for (int s = 0; s < Slots; ++s) {
        // The zero-padded three-digit slot number matches the names ReadIni builds. For example,
        // slot 7, component 2 gives "GA2007".
        const std::string slot = FormatFloat("000", s);
        for (int j = 0; j <= 3; ++j)
            AIni.WriteFloat(ASection, "GA" + std::to_string(j) + slot, GA[s][j]);
        AIni.WriteFloat(ASection, "U" + slot, U[s]);
        AIni.WriteString(ASection, "Names" + slot, Names[s]);
    }
    AIni.WriteInteger(ASection, "Count", Count);
}

void AddDatas::ReadIni(const IniFile& AIni, const std::string& ASection)
{
    // The slot's key names ("GA0007", "U007", "Names007") are built in place, once per slot:
    // a solution file holds 1152 of them.
    static_assert(Slots <= 1000, "slot numbers have three digits");
    char ga[] = "GA0000";
    char u[] = "U000";
    char names[] = "Names000";
    for (int s = 0; s < Slots; ++s) {
        // For example, s = 123 gives '1', '2', '3', which overwrite positions 3-5 of "GA0000", 1-3
        // of "U000" and 5-7 of "Names000".
        const char digits[3] = {char('0' + s / 100), char('0' + s / 10 % 10), char('0' + s % 10)};
        std::copy(digits, digits + 3, ga + 3);
        std::copy(digits, digits + 3, u + 1);
        std::copy(digits, digits + 3, names + 5);
        for (int j = 0; j <= 3; ++j) {
            ga[2] = char('0' + j);
            // sizeof - 1 drops the terminating NUL from the view.
            GA[s][j] = ReadIniReal(AIni, ASection, std::string_view(ga, sizeof ga - 1));
        }
        U[s] = ReadIniReal(AIni, ASection, std::string_view(u, sizeof u - 1));
        Names[s].assign(AIni.ReadView(ASection, std::string_view(names, sizeof names - 1), ""));
    }
    // A missing key gives a count of 0. The range check runs after all slots were read, so on a
    // throw the slot values are already replaced while Count keeps its old value.
    const int count = AIni.ReadInteger(ASection, "Count", 0);
    // Entries are 1..Count of the 192 slots.
    if (count < 0 || count >= Slots)
        throw Orvanda::OrvEOutOfRange(
            ("The radiation parameters in section [" + ASection + "] hold a count out of range.").c_str());
    Count = count;
}

XMLNode AddDatas::WriteXML(XMLExporter& ADoc) const
{
    const XMLNode kept = ADoc.CurrentNode;
    const XMLNode element = XMLAddChild(ADoc, "radiation_parameters");
    XMLAddAttribute(ADoc, "version", "1.0");
    XMLAddAttribute(ADoc, "count", IntToStr(Count));
    // Clamping keeps the slot index inside the arrays even if Count was set out of range directly.
    const int last = Count < Slots ? Count : Slots - 1;
    for (int s = 1; s <= last; ++s) {
        // The parent is given explicitly because the cursor sits on the previous entry. The cursor
        // then moves to the new entry, which receives the following attributes and params.
        XMLAddChild(ADoc, "radiation_parameter", element);
        XMLAddAttribute(ADoc, "version", "1.0");
        XMLAddAttribute(ADoc, "index", IntToStr(s));
        XMLAddAttribute(ADoc, "name", Names[s]);
        XMLAddTextParam(ADoc, "name", Names[s]);
        // U is converted here and stored with type "text", not as a float param.
        XMLAddTextParam(ADoc, "u", FloatToStr(U[s]));
        for (int j = 0; j <= 3; ++j)
            XMLAddFloatParam(ADoc, "ga" + std::to_string(j) + FormatFloat("000", s), GA[s][j]);
    }
    ADoc.CurrentNode = kept;
    return element;
}

} // namespace Tavo
