// The moment tensor solution file (.qcf): one job record as INI text.
#include "main/engine/SMTThreadStruct.h"

#include "main/core/OrvException.h"
#include "main/core/helpers/MessageValues.h"
#include "main/core/helpers/Versions.h"
#include "main/core/platform/IniFile.h"
#include "main/core/platform/Numbers.h"
#include "main/engine/IniKeys.h"

namespace Tavo {
namespace {

const char* const NominalType = "N";
const char* const NominalDescription = "--------";

// Section values arrive as "key=value" lines and keep only the value, so "0=first line" becomes
// "first line".
std::vector<std::string> SectionLines(const IniFile& AIni, const std::string& ASection)
{
    std::vector<std::string> lines = AIni.ReadSectionValues(ASection);
    SMTThreadStruct::StripIniKeys(lines);
    return lines;
}

// A count key that must lie within 0..AMax.
int ReadCount(const IniFile& AIni, const char* AKey, int AMax)
{
    // A missing key reads as "0", giving a count of 0. Non-integer text throws a conversion error,
    // and a value outside 0..AMax throws out-of-range; both messages carry the shortened text.
    const std::string text = AIni.ReadString("Extended", AKey, "0");
    int value = 0;
    if (!TryStrToInt(text, value))
        throw Orvanda::OrvEConversionError(
            ("The solution file's key " + std::string(AKey) + " is not an integer: " + ShortenedForMessage(text))
                .c_str());
    if (value < 0 || value > AMax)
        throw Orvanda::OrvEOutOfRange(
            ("The solution file's key " + std::string(AKey) + " is out of range: " + ShortenedForMessage(text)).c_str());
    return value;
}

} // namespace

// Keys are the decimal indices "0", "1" and so on. StripIniKeys removes them again on reading.
void SMTThreadStruct::WriteStringsIni(IniFile& AIni, const std::vector<std::string>& ALines,
                                      const std::string& ASection)
{
    for (std::size_t i = 0; i < ALines.size(); ++i)
        AIni.WriteString(ASection, std::to_string(i), ALines[i]);
}

// Text up to and including the first "=" is removed, so "3=a=b" becomes "a=b". A line without "="
// is kept whole.
void SMTThreadStruct::StripIniKeys(std::vector<std::string>& ALines)
{
    for (std::string& line : ALines) {
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos)
            line.erase(0, equals + 1);
    }
}

// Nothing reaches APath until UpdateFile. If WriteIni throws first, the file at the path is not
// written.
void SMTThreadStruct::SaveToFile(const std::string& APath) const
{
    // A fresh document: nothing of an older file at the path survives the save.
    IniFile ini;
    ini.SetFileName(APath);
    WriteIni(ini);
    ini.UpdateFile();
}

void SMTThreadStruct::WriteIni(IniFile& AIni) const
{
    // All three lists need an entry because front() is written below. The depth-offset limit
    // matches ReadIni, which rejects more AddDatas than MaxDepthVariants slots.
    if (FullSolutions.empty() || TraceNullSolutions.empty() || DoubleCoupleSolutions.empty())
        throw Orvanda::OrvEWrongOperation("The job holds no solution to save.");
    if (DepthOffsets.size() > static_cast<std::size_t>(MaxDepthVariants))
        throw Orvanda::OrvEOutOfRange("The job holds more depth offsets than depth slots.");

    WriteFileInfo(AIni);

    AIni.WriteBool("Params", "ReverseOrientation", ReverseOrientation);
    AIni.WriteBool("Params", "ReverseX", ReverseX);
    AIni.WriteBool("Params", "ReverseY", ReverseY);
    AIni.WriteBool("Info", "ReversePolarization", ReversePolarization);

    WriteStringsIni(AIni, Wynik, "Wynik");
    WriteStringsIni(AIni, DBSFile, "DBSFile");
    WriteStringsIni(AIni, CovFile, "CovFile");
    WriteStringsIni(AIni, INPFile, "INPFile");

    AIni.WriteString("Info", "Date", Date);
    AIni.WriteString("Info", "Operator", Operator);
    AIni.WriteString("Info", "Description", Description);

    AIni.WriteString("Params", "ThreadID", ThreadID);
    AIni.WriteString("Params", "MBIFilename", MBIFilename);
    AIni.WriteInteger("Params", "ShowCenter", ShowCenter);
    AIni.WriteBool("Params", "ShowStationNames", ShowStationNames);
    AIni.WriteInteger("Params", "PlusColor", PlusColor);
    AIni.WriteInteger("Params", "MinusColor", MinusColor);
    AIni.WriteInteger("Params", "PlusSymbol", PlusSymbol);
    AIni.WriteInteger("Params", "MinusSymbol", MinusSymbol);
    AIni.WriteInteger("Params", "wu", wu);
    AIni.WriteInteger("Params", "dc", dc);
    AIni.WriteInteger("Params", "ax", ax);
    AIni.WriteInteger("Params", "st", st);
    AIni.WriteInteger("Params", "QualityFactorType", QualityFactorType);
    AIni.WriteInteger("Params", "NormType", NormType);

    AIni.WriteFloat("Info", "X", X);
    AIni.WriteFloat("Info", "Y", Y);
    AIni.WriteFloat("Info", "Z", Z);
    AIni.WriteFloat("Info", "Longitude", Longitude);
    AIni.WriteFloat("Info", "Latitude", Latitude);
    AIni.WriteFloat("Info", "Depth", Depth);
    AIni.WriteFloat("Info", "Data", Data);
    AIni.WriteFloat("Info", "Czas", Czas);

    Network.WriteIni(AIni);

    // The nominal entries are also written to unsuffixed sections, which ReadIni reads back as
    // entry 0.
    FullSolutions.front().WriteIni(AIni, "FullSolution");
    TraceNullSolutions.front().WriteIni(AIni, "TraceNullSolution");
    DoubleCoupleSolutions.front().WriteIni(AIni, "DoubleCoupleSolution");

    AIni.WriteBool("Extended", "DepthTest", DepthTest);
    AIni.WriteBool("Extended", "JacknifeTest", JacknifeTest);
    // ReadIni reads suffixed entries 1 to SolutionsCount - 1, so this count includes the nominal
    // entry 0.
    AIni.WriteInteger("Extended", "SolutionsCount", static_cast<long long>(RelativeDepths.size()));

    for (std::size_t n = 0; n < FullSolutions.size(); ++n) {
        // The key is the index zero-padded to six digits, so n = 7 gives "000007". Missing labels
        // are written empty and missing depths as 0.0. Trace-null and double-couple entries beyond
        // their list length are skipped.
        const std::string key = FormatFloat("000000", n);
        AIni.WriteString("SolutionTypes", key, n < SolutionTypes.size() ? SolutionTypes[n] : std::string());
        AIni.WriteString("SolutionDescriptions", key,
                         n < SolutionDescriptions.size() ? SolutionDescriptions[n] : std::string());
        AIni.WriteFloat("RelativeDepths", key, n < RelativeDepths.size() ? RelativeDepths[n] : 0.0);
        FullSolutions[n].WriteIni(AIni, "FullSolution" + key);
        if (n < TraceNullSolutions.size())
            TraceNullSolutions[n].WriteIni(AIni, "TraceNullSolution" + key);
        if (n < DoubleCoupleSolutions.size())
            DoubleCoupleSolutions[n].WriteIni(AIni, "DoubleCoupleSolution" + key);
    }

    AddParams.WriteIni(AIni, "AddParams");
    AIni.WriteInteger("Extended", "AddDatasCount", static_cast<long long>(DepthOffsets.size()));
    for (std::size_t k = 0; k < DepthOffsets.size(); ++k) {
        // The AddDatas sections use three-digit suffixes, as in "AddDatas000" and "AddDatas001".
        const std::string section = "AddDatas" + FormatFloat("000", k);
        DepthAddDatas[k].WriteIni(AIni, section);
        AIni.WriteFloat(section, "Depths", DepthOffsets[k]);
    }
}

// Scalar fields are overwritten, and a missing key takes the default written here.
void SMTThreadStruct::ReadIni(const IniFile& AIni)
{
    NormType = static_cast<std::int8_t>(AIni.ReadInteger("Params", "NormType", 0));
    ThreadID = AIni.ReadString("Params", "ThreadID", "");
    MBIFilename = AIni.ReadString("Params", "MBIFilename", "");
    PlusSymbol = AIni.ReadInteger("Params", "PlusSymbol", 0);
    MinusSymbol = AIni.ReadInteger("Params", "MinusSymbol", 0);
    PlusColor = AIni.ReadInteger("Params", "PlusColor", 255);
    MinusColor = AIni.ReadInteger("Params", "MinusColor", 16711680);
    wu = AIni.ReadInteger("Params", "wu", 0);
    dc = AIni.ReadInteger("Params", "dc", 0);
    ax = AIni.ReadInteger("Params", "ax", 0);
    st = AIni.ReadInteger("Params", "st", 0);
    ShowCenter = AIni.ReadInteger("Params", "ShowCenter", 1);
    ShowStationNames = AIni.ReadBool("Params", "ShowStationNames", true);
    QualityFactorType = AIni.ReadInteger("Params", "QualityFactorType", 2);

    X = ReadIniReal(AIni, "Info", "X");
    Y = ReadIniReal(AIni, "Info", "Y");
    Z = ReadIniReal(AIni, "Info", "Z");
    Longitude = ReadIniReal(AIni, "Info", "Longitude");
    Latitude = ReadIniReal(AIni, "Info", "Latitude");
    Depth = ReadIniReal(AIni, "Info", "Depth");
    Operator = AIni.ReadString("Info", "Operator", "");
    Date = AIni.ReadString("Info", "Date", "");
    Description = AIni.ReadString("Info", "Description", "");
    ReversePolarization = AIni.ReadBool("Info", "ReversePolarization", false);
    Data = ReadIniReal(AIni, "Info", "Data");
    Czas = ReadIniReal(AIni, "Info", "Czas");

    ReverseOrientation = AIni.ReadBool("Params", "ReverseOrientation", true);
    ReverseX = AIni.ReadBool("Params", "ReverseX", false);
    ReverseY = AIni.ReadBool("Params", "ReverseY", false);

    CovFile = SectionLines(AIni, "CovFile");
    DBSFile = SectionLines(AIni, "DBSFile");
    Wynik = SectionLines(AIni, "Wynik");
    INPFile = SectionLines(AIni, "INPFile");

    AddParams.ReadIni(AIni, "AddParams");
    Network.ReadIni(AIni);

    // The lists are cleared and refilled from the unsuffixed sections, so afterwards each holds at
    // least one entry, as WriteIni requires.
    FullSolutions.clear();
    TraceNullSolutions.clear();
    DoubleCoupleSolutions.clear();
    FullSolutions.emplace_back().ReadIni(AIni, "FullSolution");
    TraceNullSolutions.emplace_back().ReadIni(AIni, "TraceNullSolution");
    DoubleCoupleSolutions.emplace_back().ReadIni(AIni, "DoubleCoupleSolution");

    // Entry 0 is the nominal run, labelled as such also in files written before the labels were
    // stored, so that the six lists stay parallel.
    SolutionTypes.assign(1, NominalType);
    SolutionDescriptions.assign(1, NominalDescription);
    RelativeDepths.assign(1, 0.0);
    DepthOffsets.clear();
    // Without an Extended section, reading stops with the nominal entries only, and DepthTest and
    // JacknifeTest keep their previous values.
    if (!AIni.SectionExists("Extended"))
        return;

    DepthTest = AIni.ReadBool("Extended", "DepthTest", false);
    JacknifeTest = AIni.ReadBool("Extended", "JacknifeTest", false);
    // The loop starts at 1 because entry 0 came from the unsuffixed sections. A count of 0 or 1
    // adds nothing, and the "000000" sections are never read.
    const int solutions = ReadCount(AIni, "SolutionsCount", MaxSolutionEntries);
    for (int n = 1; n < solutions; ++n) {
        const std::string key = FormatFloat("000000", n);
        SolutionTypes.push_back(AIni.ReadString("SolutionTypes", key, ""));
        SolutionDescriptions.push_back(AIni.ReadString("SolutionDescriptions", key, ""));
        RelativeDepths.push_back(ReadIniReal(AIni, "RelativeDepths", key));
        FullSolutions.emplace_back().ReadIni(AIni, "FullSolution" + key);
        TraceNullSolutions.emplace_back().ReadIni(AIni, "TraceNullSolution" + key);
        DoubleCoupleSolutions.emplace_back().ReadIni(AIni, "DoubleCoupleSolution" + key);
    }
    // The count is capped at MaxDepthVariants so that DepthAddDatas[k] stays within its slots.
    const int depths = ReadCount(AIni, "AddDatasCount", MaxDepthVariants);
    for (int k = 0; k < depths; ++k) {
        const std::string section = "AddDatas" + FormatFloat("000", k);
        DepthAddDatas[k].ReadIni(AIni, section);
        DepthOffsets.push_back(ReadIniReal(AIni, section, "Depths"));
    }
}

} // namespace Tavo
