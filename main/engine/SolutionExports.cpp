// The XML export of a job record.
#include "main/engine/SMTThreadStruct.h"

#include "main/core/OrvException.h"
#include "main/core/platform/Numbers.h"

#include <cmath>
#include <limits>

namespace Tavo {
namespace {

// Truncation toward zero, held within the 32-bit range (a value that is not a number gives 0).
std::int32_t TruncatedInt32(double AValue)
{
    if (std::isnan(AValue))
        return 0;
    // The NaN check must come first: every comparison with NaN is false, so NaN would reach the
    // cast, which is undefined for it.
    const double t = std::trunc(AValue);
    // The limits are tested on the truncated double before any cast, because casting an
    // out-of-range double to int32 is undefined. For example, 3e9 clamps to 2147483647, and -7.9
    // truncates to -7.
    if (t <= std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    if (t >= std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(t);
}

// Returns a reference either into the list or to ADefault, so the caller must keep ADefault alive
// while it uses the result. In ExportXML the defaults are locals that outlive the loop, and they
// label entries that have no stored label.
const std::string& Label(const std::vector<std::string>& AList, std::size_t AIndex, const std::string& ADefault)
{
    return AIndex < AList.size() ? AList[AIndex] : ADefault;
}

// Only spaces are trimmed, not tabs. Empty or all-space text gives an empty string, and "  ST1 "
// gives "ST1".
std::string Trimmed(const std::string& AText)
{
    const std::size_t first = AText.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return AText.substr(first, AText.find_last_not_of(' ') - first + 1);
}

} // namespace

// Appends to ADoc.CurrentNode without moving it, so two calls in a row produce sibling params.
// Each line becomes a separate text child, and count is the number of lines.
void SMTThreadStruct::WriteParamXML(XMLExporter& ADoc, const std::string& AName,
                                    const std::vector<std::string>& ALines)
{
    XMLNode param = ADoc.CurrentNode.append_child("param");
    param.append_attribute("name").set_value(AName.c_str());
    param.append_attribute("type").set_value("stringlist");
    param.append_attribute("count").set_value(IntToStr(static_cast<std::int64_t>(ALines.size())).c_str());
    for (const std::string& line : ALines)
        param.append_child(pugi::node_pcdata).set_value(line.c_str());
}

void SMTThreadStruct::WriteRemovedInputXML(XMLExporter& ADoc, XMLNode ASolution, const std::string& AType,
                                           const std::string& ADescription)
{
    // Only jackknife entries ("J", "J1", ...) have a removed line; their description is
    // "name (marker)", and a station name may itself hold a "-".
    if (AType.empty() || AType[0] != 'J')
        return;
    // The current node is saved and restored around the writes. Any exception inside is swallowed,
    // so a bad description costs at most this element and the export goes on with the caller's
    // node intact.
    const XMLNode kept = ADoc.CurrentNode;
    try {
        // Example: "ST-01 (P)" gives name "ST-01 " and marker "P", trimmed to "ST-01". With no
        // ")", the marker runs to the end of the text. With no "(", the whole text is the name and
        // the marker is empty.
        const std::size_t open = ADescription.find('(');
        std::string name = ADescription, marker;
        if (open != std::string::npos) {
            name = ADescription.substr(0, open);
            const std::size_t close = ADescription.find(')', open + 1);
            marker = ADescription.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
        }
        XMLAddChild(ADoc, "smt_input_data_removed", ASolution);
        XMLAddChild(ADoc, "smtinput");
        XMLAddAttribute(ADoc, "name", Trimmed(name));
        XMLAddAttribute(ADoc, "marker", Trimmed(marker));
    } catch (...) {
    }
    ADoc.CurrentNode = kept;
}

void SMTThreadStruct::ExportXML(const std::string& APath) const
{
    XMLExporter doc;
    XMLWriteHeader(doc, "solution");
    doc.AddSection("data");
    const XMLNode solution = XMLAddChild(doc, "solution");
    XMLAddAttribute(doc, "version", "1.0");
    XMLAddAttribute(doc, "filename", MBIFilename);

    // Each WriteXML below may leave another node current, so CurrentNode is reset to input_data
    // before the next writer.
    const XMLNode input = XMLAddChild(doc, "input_data", solution);
    Network.WriteXML(doc);
    doc.CurrentNode = input;
    NominalInput.WriteXML(doc);
    doc.CurrentNode = input;
    AddParams.WriteXML(doc);
    doc.CurrentNode = input;
    WriteParamXML(doc, "inpfile", INPFile);
    WriteParamXML(doc, "dbsfile", DBSFile);

    // event_data is a child of input_data, not of solution.
    XMLAddChild(doc, "event_data", input);
    XMLAddAttribute(doc, "version", "1.0");
    XMLAddAttribute(doc, "filename", MBIFilename);
    XMLAddFloatParam(doc, "longitude", Longitude);
    XMLAddFloatParam(doc, "latitude", Latitude);
    XMLAddFloatParam(doc, "depth", Depth);
    XMLAddTextParam(doc, "filename", MBIFilename);
    // The fractional parts of X, Y and Z are dropped, and out-of-range values clamp to the int32
    // limits.
    XMLAddIntegerParam(doc, "x", TruncatedInt32(X));
    XMLAddIntegerParam(doc, "y", TruncatedInt32(Y));
    XMLAddIntegerParam(doc, "z", TruncatedInt32(Z));
    XMLAddDateParam(doc, "date", Data);
    XMLAddTimeParam(doc, "time", Czas);
    // NormType 0 exports as "L1"; any other value exports as "L2".
    XMLAddTextParam(doc, "norm_type", NormType == 0 ? "L1" : "L2");
    XMLAddBoolParam(doc, "pseudo_jacknife_test", JacknifeTest);
    XMLAddBoolParam(doc, "polarity_inversion", ReversePolarization);
    XMLAddIntegerParam(doc, "plus_colour", PlusColor);
    XMLAddIntegerParam(doc, "minus_colour", MinusColor);
    XMLAddTextParam(doc, "date_desc", Date);
    XMLAddTextParam(doc, "operator", Operator);
    XMLAddTextParam(doc, "description", Description);
    XMLAddIntegerParam(doc, "plus_symbol", PlusSymbol);
    XMLAddIntegerParam(doc, "minus_symbol", MinusSymbol);
    // Any nonzero wu gives "wulff". By contrast, dc, ax, st and ShowCenter export as true only
    // when they equal exactly 1.
    XMLAddTextParam(doc, "projection", wu != 0 ? "wulff" : "schmidt");
    XMLAddBoolParam(doc, "dc_lines", dc == 1);
    XMLAddBoolParam(doc, "show_axis_direction", ax == 1);
    XMLAddBoolParam(doc, "show_stations", st == 1);
    XMLAddIntegerParam(doc, "quality_factor_type", QualityFactorType);
    XMLAddBoolParam(doc, "show_center_cross", ShowCenter == 1);
    XMLAddBoolParam(doc, "reverse_orientation", ReverseOrientation);
    XMLAddBoolParam(doc, "reverse_x", ReverseX);
    XMLAddBoolParam(doc, "reverse_y", ReverseY);
    XMLAddBoolParam(doc, "show_station_names", ShowStationNames);

    const XMLNode output = XMLAddChild(doc, "output_data", solution);
    WriteParamXML(doc, "outfile", Wynik);
    WriteParamXML(doc, "covfile", CovFile);

    const std::string nominalType = "N", nominalDescription = "--------";
    // The full, trace-null and double-couple lists are written in that order. Labels are looked up
    // by the index n within each list, so one label list serves all three kinds.
    const std::vector<FaultSolution>* lists[3] = {&FullSolutions, &TraceNullSolutions, &DoubleCoupleSolutions};
    const char* types[3] = {"full_solution", "trace_null_solution", "double_couple_solution"};
    for (int kind = 0; kind < 3; ++kind)
        for (std::size_t n = 0; n < lists[kind]->size(); ++n) {
            // CurrentNode is reset to output_data before each entry, so every solution element
            // lands there whatever the previous write left current.
            doc.CurrentNode = output;
            const std::string& type = Label(SolutionTypes, n, nominalType);
            const std::string& description = Label(SolutionDescriptions, n, nominalDescription);
            const XMLNode element = (*lists[kind])[n].WriteXML(doc, types[kind], type, description);
            WriteRemovedInputXML(doc, element, type, description);
        }
    doc.SaveOrThrow(APath);
}

} // namespace Tavo
