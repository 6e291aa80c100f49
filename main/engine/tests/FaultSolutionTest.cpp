/*
 * Tests how a fault solution is written to and read back from INI sections and XML elements, and
 * how an SMT input set is written to XML. Sample builds a real double couple, lets
 * CalcAxesAndPlanes fill in the planes and axes, and then gives every other field its own distinct
 * value, so a swapped or dropped key shows up as a wrong value. The INI test checks that rakes are
 * derived on reading rather than taken from the file. The XML tests check that writing returns the
 * new element and leaves the exporter's current node where it was.
 */
#include "main/engine/FaultSolution.h"

#include "main/core/OrvException.h"
#include "main/core/platform/IniFile.h"
#include "main/core/platform/Numbers.h"
#include "main/core/xml/XMLExporter.h"
#include "main/engine/FaultGeometry.h"
#include "main/engine/SMTInputData.h"
#include "main/engine/tests/SyntheticEvent.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tavo;
using namespace Tavo::Testing;

namespace {

// The moment 3.5e14 passed to DoubleCouple matches SeismicMoment below, so the tensor and the
// scalar fields stay consistent.
FaultSolution Sample(double strike, double dip, double rake) {
    const Tensor6 m = DoubleCouple(strike, dip, rake, 3.5e14);
    FaultSolution s;
    CalcAxesAndPlanes(m.data(), s);
    // Maps the 1-based Tensor6 index k to a 3x3 cell: k=1 gives (1,1), 2 gives (1,2), 3 gives
    // (1,3), 4 gives (2,2), 5 gives (2,3) and 6 gives (3,3). Entry 0 is unused, and both symmetric
    // cells are set.
    const int row[7] = {0, 1, 1, 1, 2, 2, 3}, col[7] = {0, 1, 2, 3, 2, 3, 3};
    for (int k = 1; k <= 6; ++k) s.M[row[k]][col[k]] = s.M[col[k]][row[k]] = m[k];
    s.RuptureTime = 0.0125;
    s.SeismicMoment = 3.5e14;
    s.TotalMoment = 3.6e14;
    s.Error = 1.25e13;
    s.EXPL = -1.5;
    s.CLVD = 3.25;
    s.DBCP = 95.25;
    s.QualityFactor = 61.5;
    s.MomentMagnitude = 3.7;
    s.Classification = "Thrust";
    // Every cell gets its own value, (i*10+j)*1e25, so a transposed read shows up:
    // Covariance[6][5] is 65e25 while [5][6] is 56e25.
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) s.Covariance[i][j] = (i * 10 + j) * 1e25;
    s.AmplitudeCount = 3;
    s.PredictedAmplitudes[2] = 4;
    return s;
}

} // namespace

// Covers a pure thrust, a vertical plane, and an oblique slip with negative rake, so the rake
// derivation is exercised near 90, near 0 and beyond -90.
TEST(FaultSolution, IniRoundTripDerivesRakes) {
    for (auto [strike, dip, rake] : {std::tuple{30.0, 45.0, 90.0}, {200.0, 90.0, 10.0}, {75.0, 60.0, -150.0}}) {
        const FaultSolution s = Sample(strike, dip, rake);
        IniFile ini;
        s.WriteIni(ini, "Solution000001");
        // Checks both the number of keys and their order: the eighth key (index 7) must be
        // AAxisTrend.
        EXPECT_EQ(ini.ReadSection("Solution000001").size(), 64u);
        EXPECT_EQ(ini.ReadSection("Solution000001")[7], "AAxisTrend");
        IniFile changed;
        changed.SetText(ini.Text());
        // If ReadIni used the stored RakeA, the rake checks below would compare against 12345 and
        // fail.
        changed.WriteString("Solution000001", "RakeA", "12345");  // the stored rake is not used
        FaultSolution r;
        r.ReadIni(changed, "Solution000001");
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) EXPECT_NEAR(r.M[i][j], s.M[i][j], 1e-14 * std::fabs(s.M[i][j])); // 15 significant digits
        EXPECT_NEAR(r.SeismicMoment, s.SeismicMoment, 1e-14 * std::fabs(s.SeismicMoment)); // 15 significant digits
        EXPECT_NEAR(r.EXPL, s.EXPL, 1e-14 * std::fabs(s.EXPL)); // 15 significant digits
        EXPECT_NEAR(r.StrikeB, s.StrikeB, 1e-14 * std::fabs(s.StrikeB)); // 15 significant digits
        EXPECT_NEAR(r.DipA, s.DipA, 1e-14 * std::fabs(s.DipA)); // 15 significant digits
        EXPECT_NEAR(r.TAxisPlunge, s.TAxisPlunge, 1e-14 * std::fabs(s.TAxisPlunge)); // 15 significant digits
        EXPECT_EQ(r.Classification, "Thrust");
        EXPECT_NEAR(r.Covariance[6][5], s.Covariance[6][5], 1e-14 * std::fabs(s.Covariance[6][5])); // 15 significant digits
        // AngleDiff is used so that rakes on either side of ±180 compare as equal.
        EXPECT_LT(AngleDiff(r.RakeA, s.RakeA), 1e-6);
        EXPECT_LT(AngleDiff(r.RakeB, s.RakeB), 1e-6);
        // Both planes with their derived rakes rebuild the double couple.
        const Tensor6 m = DoubleCouple(strike, dip, rake);
        // Each nodal plane with its own derived rake must rebuild the same tensor, so the plane-B
        // rake is checked as well as the plane-A rake.
        EXPECT_LT(RelativeDifference(DoubleCouple(r.StrikeA, r.DipA, r.RakeA), m), 1e-9);
        EXPECT_LT(RelativeDifference(DoubleCouple(r.StrikeB, r.DipB, r.RakeB), m), 1e-9);
    }
}

// A comma decimal separator in the file is accepted. Missing keys fall back to defaults: Error 0,
// Classification "-", and -1 in every covariance cell. Text that cannot be parsed as a number
// throws a conversion error.
TEST(FaultSolution, MissingKeysAndSeparators) {
    IniFile ini;
    ini.WriteString("S", "SeismicMoment", "1,5E14");
    ini.WriteString("S", "TotalMoment", "2.5");
    FaultSolution r;
    r.ReadIni(ini, "S");
    EXPECT_EQ(r.SeismicMoment, 1.5e14);
    EXPECT_EQ(r.TotalMoment, 2.5);
    EXPECT_EQ(r.Error, 0);
    EXPECT_EQ(r.Classification, "-");
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) EXPECT_EQ(r.Covariance[i][j], -1);
    // With no planes stored, the derived rake must still be a finite number and not NaN.
    EXPECT_TRUE(std::isfinite(r.RakeA));
    ini.WriteString("S", "Error", "abc");
    EXPECT_THROW(r.ReadIni(ini, "S"), Orvanda::OrvEConversionError);
}

TEST(FaultSolution, CopiesCarryAmplitudes) {
    const FaultSolution s = Sample(10, 20, 30);
    FaultSolution copy(s);
    EXPECT_EQ(copy.PredictedAmplitudes[2], 4);
    EXPECT_EQ(copy.AmplitudeCount, 3);
    FaultSolution assigned;
    assigned = s;
    EXPECT_EQ(assigned.Covariance[2][3], s.Covariance[2][3]);
}

// An empty type is written as "undefined" with version 1.0. A non-empty type and variant give
// version 1.1 and add a description attribute.
TEST(FaultSolution, XmlElement) {
    XMLExporter doc;
    doc.AddSection("solution");
    const XMLNode parent = doc.CurrentNode;
    const FaultSolution s = Sample(30, 45, 90);
    XMLNode plain = s.WriteXML(doc, "", "", "");
    EXPECT_EQ(doc.CurrentNode, parent);
    EXPECT_EQ(XMLGetAttribute(doc, "version", plain), "1.0");
    EXPECT_EQ(XMLGetAttribute(doc, "type", plain), "undefined");
    EXPECT_EQ(XMLGetAttribute(doc, "variant", plain), "");
    EXPECT_EQ(XMLReadFloatParam(doc, "seismic_moment", plain), 3.5e14);
    EXPECT_NEAR(XMLReadFloatParam(doc, "a_dip", plain), s.DipA, 1e-12);
    EXPECT_NEAR(XMLReadFloatParam(doc, "m32", plain), s.M[3][2], 1e-14 * std::fabs(s.M[3][2]));
    EXPECT_EQ(XMLReadFloatParam(doc, "c65", plain), s.Covariance[6][5]);
    EXPECT_EQ(XMLReadTextParam(doc, "classification", plain), "Thrust");
    XMLNode variant = s.WriteXML(doc, "DC", "N", "");
    EXPECT_EQ(XMLGetAttribute(doc, "version", variant), "1.1");
    EXPECT_EQ(XMLGetAttribute(doc, "variant", variant), "N");
    EXPECT_TRUE(variant.attribute("description"));
    // The 64 params written here equal the 64 keys of the INI section.
    EXPECT_EQ(XMLGetChildCount(doc, "param", variant), 21 + 1 + 6 + 36);
}

TEST(SMTInputData, XmlElements) {
    XMLExporter doc;
    doc.AddSection("solution");
    const XMLNode parent = doc.CurrentNode;
    SMTInputData input = BuildInput(SpreadStations(3), DoubleCouple(1, 2, 3, 1e14));
    input.RuptureTime = 0.5;
    const XMLNode e = input.WriteXML(doc);
    EXPECT_EQ(doc.CurrentNode, parent);
    EXPECT_EQ(XMLGetAttribute(doc, "count", e), "3");
    EXPECT_EQ(XMLReadFloatParam(doc, "rupture_time", e), 0.5);
    EXPECT_EQ(XMLGetChildCount(doc, "smtinput", e), 3);
    // The child index is zero-based: index 2 picks the third line, named ST3.
    const XMLNode line = XMLGetChild(doc, "smtinput", 2, e);
    EXPECT_EQ(XMLGetAttribute(doc, "name", line), "ST3");
    EXPECT_NEAR(XMLReadFloatParam(doc, "displacement", line), input.InputData[2].displacement,
                1e-14 * std::fabs(input.InputData[2].displacement));
    EXPECT_TRUE(XMLReadBoolParam(doc, "channelactive", line));
    EXPECT_EQ(XMLReadTextParam(doc, "component", line), "Z");
}
