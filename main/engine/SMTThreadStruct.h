#pragma once
// The job and result record of one moment tensor inversion: what the inversion needs (nominal
// input, depth-test inputs, options), what is needed to show the result again (event, texts,
// network copy, plot options) and what the inversion produced (solutions with their labels and
// relative depths, reports, INP text, failure flag and text).
#include "main/core/network/NetFileInfo.h"
#include "main/core/xml/XMLExporter.h"
#include "main/engine/AddDatas.h"
#include "main/engine/FaultSolution.h"
#include "main/engine/SMTInputData.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Tavo {

class IniFile;

class SMTThreadStruct {
public:
    // Depth slots of the depth test; a job never holds more depth offsets than this.
    static constexpr int MaxDepthVariants = 12;
    // Most solution entries a solution file may declare: the nominal run and one jackknife run per
    // line, for the nominal input and each depth variant.
    static constexpr int MaxSolutionEntries = (1 + MaxInputLines) * (1 + MaxDepthVariants);

    SMTThreadStruct() = default;
    SMTThreadStruct(const SMTThreadStruct&) = delete;
    SMTThreadStruct& operator=(const SMTThreadStruct&) = delete;

    // Deep copy of every field except ErrorFlag and StatusText, which keep this record's values.
    void Assign(const SMTThreadStruct& ASource);

    // Reports of the nominal run (the first entry of each solution list, which must exist).
    void MakeSolutionReport();
    void MakeCovarianceReport();

    // The solution file (.qcf). SaveToFile writes a fresh file: a temporary file in the target
    // folder renamed over the target only when complete (the old file stays when a write fails).
    void SaveToFile(const std::string& APath) const;
    void WriteIni(IniFile& AIni) const;
    // Fills a freshly constructed record. Failures throw: OrvEConversionError for a value that is
    // not a number, OrvEOutOfRange for a count outside its bounds.
    void ReadIni(const IniFile& AIni);
    static void WriteStringsIni(IniFile& AIni, const std::vector<std::string>& ALines,
                                const std::string& ASection);
    // Replaces each line by the text after its first "=" (a line without "=" stays whole).
    static void StripIniKeys(std::vector<std::string>& ALines);

    // The INP text of the nominal input, into INPFile.
    void BuildINP();
    // The whole record as an XML file (contents "solution"); OrvEIOError when it cannot be written.
    void ExportXML(const std::string& APath) const;
    static void WriteParamXML(XMLExporter& ADoc, const std::string& AName, const std::vector<std::string>& ALines);
    // The removed line of a jackknife entry ("name (marker)"), under ASolution; nothing for other
    // entries. Never throws.
    static void WriteRemovedInputXML(XMLExporter& ADoc, XMLNode ASolution, const std::string& AType,
                                     const std::string& ADescription);

    // Options at job time.
    bool ReverseOrientation = false;
    bool ReverseX = false;
    bool ReverseY = false;
    bool ReversePolarization = false;
    // Run state, written by the worker.
    bool ErrorFlag = false;
    std::string StatusText;
    // Inputs.
    SMTInputData NominalInput;
    std::array<SMTInputData, MaxDepthVariants> DepthInputs;
    AddDatas AddParams;
    std::array<AddDatas, MaxDepthVariants> DepthAddDatas;
    std::vector<double> DepthOffsets; // at most MaxDepthVariants values
    // Text lists.
    std::vector<std::string> Wynik;   // solution report
    std::vector<std::string> DBSFile; // event-description lines
    std::vector<std::string> CovFile; // covariance report
    std::vector<std::string> INPFile; // INP text
    // Texts.
    std::string Date;
    std::string Operator;
    std::string Description;
    std::string ThreadID;
    std::string MBIFilename;
    // Focal-sphere picture options.
    std::int32_t ShowCenter = 1;
    bool ShowStationNames = true;
    std::int32_t PlusColor = 255;
    std::int32_t MinusColor = 16711680;
    std::int32_t PlusSymbol = 0;
    std::int32_t MinusSymbol = 0;
    std::int32_t wu = 0;
    std::int32_t dc = 0;
    std::int32_t ax = 0;
    std::int32_t st = 0;
    std::int32_t QualityFactorType = 2;
    std::int8_t NormType = 1; // 0 L1, 1 L2
    // Event.
    double X = 0, Y = 0, Z = 0;
    double Longitude = 0, Latitude = 0, Depth = 0;
    double Data = 0; // recording start date: whole days since 1899-12-30
    double Czas = 0; // recording start time: fraction of a day
    NetFileInfo Network; // the job's own copy
    // Tests.
    bool DepthTest = false;
    bool JacknifeTest = false;
    // Results: six parallel lists, entry n of each describes run n.
    std::vector<std::string> SolutionTypes;
    std::vector<std::string> SolutionDescriptions;
    std::vector<FaultSolution> FullSolutions;
    std::vector<FaultSolution> TraceNullSolutions;
    std::vector<FaultSolution> DoubleCoupleSolutions;
    std::vector<double> RelativeDepths;
};

} // namespace Tavo
