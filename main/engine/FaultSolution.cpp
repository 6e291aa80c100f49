#include "main/engine/FaultSolution.h"

#include "main/core/platform/IniFile.h"
#include "main/core/platform/Numbers.h"
#include "main/core/xml/XMLExporter.h"
#include "main/engine/FaultGeometry.h"

namespace Tavo {

namespace {

// Keys of the numbers in write order; the nodal planes' strike and dip go under the axis keys
// "AAxisTrend" and "AAxisPlunge" that existing solution files use.
struct NumberKey {
    const char* key;
    double FaultSolution::*field;
};

const NumberKey HeadKeys[] = {
    {"RuptureTime", &FaultSolution::RuptureTime}, {"SeismicMoment", &FaultSolution::SeismicMoment},
    {"TotalMoment", &FaultSolution::TotalMoment}, {"Error", &FaultSolution::Error},
    {"EXPL", &FaultSolution::EXPL}, {"CLVD", &FaultSolution::CLVD}, {"DBCP", &FaultSolution::DBCP},
    {"AAxisTrend", &FaultSolution::StrikeA}, {"BAxisTrend", &FaultSolution::StrikeB},
    {"AAxisPlunge", &FaultSolution::DipA}, {"BAxisPlunge", &FaultSolution::DipB},
    {"RakeA", &FaultSolution::RakeA}, {"RakeB", &FaultSolution::RakeB},
    {"MomentMagnitude", &FaultSolution::MomentMagnitude}, {"QualityFactor", &FaultSolution::QualityFactor},
    {"P-AxisTrend", &FaultSolution::PAxisTrend}, {"T-AxisTrend", &FaultSolution::TAxisTrend},
    {"B-AxisTrend", &FaultSolution::BAxisTrend}, {"P-AxisPlunge", &FaultSolution::PAxisPlunge},
    {"T-AxisPlunge", &FaultSolution::TAxisPlunge}, {"B-AxisPlunge", &FaultSolution::BAxisPlunge},
};

// XML names of the same fields, in the same order.
const char* const XmlNames[] = {"rupture_time", "seismic_moment", "total_moment", "error", "expl", "clvd", "dbcp",
                                "a_strike", "b_strike", "a_dip", "b_dip", "a_rake", "b_rake",
                                "moment_magnitude", "quality_factor", "p_trend", "t_trend", "b_trend",
                                "p_plunge", "t_plunge", "b_plunge"};

// Tensor elements stored as Tensor1..Tensor6 (and m11, m21, m31, m22, m32, m33).
const int TensorRow[7] = {0, 1, 2, 3, 2, 3, 3};
const int TensorCol[7] = {0, 1, 1, 1, 2, 2, 3};
const char* const TensorXmlNames[7] = {"", "m11", "m21", "m31", "m22", "m32", "m33"};

std::string CovarianceKey(const char* APrefix, int i, int j) {
    return std::string(APrefix) + char('0' + i) + char('0' + j);
}

} // namespace

void FaultSolution::WriteIni(IniFile& AIni, const std::string& ASection) const {
    for (const NumberKey& k : HeadKeys) AIni.WriteFloat(ASection, k.key, this->*k.field);
    AIni.WriteString(ASection, "Classification", Classification);
    for (int k = 1; k <= 6; ++k)
        AIni.WriteFloat(ASection, "Tensor" + std::to_string(k), M[TensorRow[k]][TensorCol[k]]);
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) AIni.WriteFloat(ASection, CovarianceKey("Covariance", i, j), Covariance[i][j]);
}

void FaultSolution::ReadIni(const IniFile& AIni, const std::string& ASection) {
    auto number = [&](std::string_view AKey, std::string_view ADefault) {
        return StrToFloatAnySeparator(AIni.ReadView(ASection, AKey, ADefault));
    };
    for (const NumberKey& k : HeadKeys) this->*k.field = number(k.key, "0");
    Classification = AIni.ReadString(ASection, "Classification", "-");
    char tensor[] = "Tensor0";
    for (int k = 1; k <= 6; ++k) {
        tensor[6] = char('0' + k);
        const double v = number(tensor, "0");
        M[TensorRow[k]][TensorCol[k]] = M[TensorCol[k]][TensorRow[k]] = v;
    }
    // 36 keys a solution, six solutions a file: the name is patched in place.
    char covariance[] = "Covariance00";
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) {
            covariance[10] = char('0' + i);
            covariance[11] = char('0' + j);
            Covariance[i][j] = number(covariance, "-1");
        }
    // The rakes stored in the file are not used: each plane's rake follows from its slip vector,
    // the other plane's normal, with the sense given by the P and T axes.
    double P[3], T[3];
    AxisVector(PAxisTrend, PAxisPlunge, P);
    AxisVector(TAxisTrend, TAxisPlunge, T);
    RakesFromAxes(StrikeA, DipA, StrikeB, DipB, P, T, RakeA, RakeB);
}

pugi::xml_node FaultSolution::WriteXML(XMLExporter& ADoc, const std::string& AType, const std::string& AVariant,
                                       const std::string& ADescription) const {
    const XMLNode saved = ADoc.CurrentNode;
    const XMLNode element = XMLAddChild(ADoc, "fault_plane_solution");
    const std::string type = AType.empty() ? "undefined" : AType;
    if (!AVariant.empty() || !ADescription.empty()) {
        XMLAddAttribute(ADoc, "version", "1.1");
        XMLAddAttribute(ADoc, "type", type);
        XMLAddAttribute(ADoc, "variant", AVariant);
        XMLAddAttribute(ADoc, "description", ADescription);
    } else {
        XMLAddAttribute(ADoc, "version", "1.0");
        XMLAddAttribute(ADoc, "type", type);
    }
    for (size_t k = 0; k < std::size(HeadKeys); ++k) XMLAddFloatParam(ADoc, XmlNames[k], this->*HeadKeys[k].field);
    XMLAddTextParam(ADoc, "classification", Classification);
    for (int k = 1; k <= 6; ++k) XMLAddFloatParam(ADoc, TensorXmlNames[k], M[TensorRow[k]][TensorCol[k]]);
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) XMLAddFloatParam(ADoc, CovarianceKey("c", i, j), Covariance[i][j]);
    ADoc.CurrentNode = saved;
    return element;
}

} // namespace Tavo
