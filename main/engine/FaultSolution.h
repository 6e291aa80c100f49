#pragma once
// One moment tensor solution with everything derived from it: tensor, moments, decomposition,
// nodal planes, P/T/B axes, quality, magnitude, classification and covariance. A plain value:
// the numerical core keeps three of them and job records hold copies.
#include "main/engine/InputLimits.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>

namespace Tavo {

class IniFile;
class XMLExporter;

constexpr int MaxAmplitudes = MaxInputLines;

class FaultSolution {
public:
    FaultSolution() = default;
    FaultSolution(const FaultSolution&) = default;
    FaultSolution& operator=(const FaultSolution&) = default;

    // The record's keys in a section of a solution file (numbers in the general number text).
    void WriteIni(IniFile& AIni, const std::string& ASection) const;
    // Reads the section back: missing numbers read 0, a missing classification "-", missing
    // covariance elements -1. The rakes are derived from the planes and the P and T axes read.
    // A value that is not a number throws OrvEConversionError (fields read before it keep their values).
    void ReadIni(const IniFile& AIni, const std::string& ASection);
    // One "fault_plane_solution" element under the document's cursor; the cursor is restored.
    pugi::xml_node WriteXML(XMLExporter& ADoc, const std::string& AType, const std::string& AVariant,
                            const std::string& ADescription) const;

    double M[4][4] = {};  // [1..3][1..3], north, east, down; symmetric
    double RuptureTime = 0;
    double SeismicMoment = 0;
    double TotalMoment = 0;
    double Error = 0;
    double EXPL = 0;
    double CLVD = 0;
    double DBCP = 0;
    double StrikeA = 0, DipA = 0, RakeA = 0;
    double StrikeB = 0, DipB = 0, RakeB = 0;
    double PAxisTrend = 0, PAxisPlunge = 0, PAxisLength = 0;
    double TAxisTrend = 0, TAxisPlunge = 0, TAxisLength = 0;
    double BAxisTrend = 0, BAxisPlunge = 0, BAxisLength = 0;
    double QualityFactor = 0;
    double MomentMagnitude = 0;
    std::string Classification;
    double Covariance[7][7] = {};  // [1..6][1..6] in the order M11, M12, M13, M22, M23, M33
    // Filled by the L2 inversion only; never written to files.
    double PredictedAmplitudes[MaxAmplitudes] = {};
    double ObservedAmplitudes[MaxAmplitudes] = {};
    std::int32_t AmplitudeCount = 0;
    double AmplitudeMisfit = 0;
};

} // namespace Tavo
