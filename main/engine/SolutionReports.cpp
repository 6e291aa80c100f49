/*
 * Builds the markup text reports for a job's nominal solutions. JobReport checks that all three
 * solution lists are non-empty, then clears the target. For each kind in turn it appends a head
 * line, a blank line, the report of the list's first entry and two blank lines. MakeSolutionReport
 * fills Wynik using SolutionReport, and MakeCovarianceReport fills CovFile using CovarianceReport;
 * each replaces what was there before.
 */
#include "main/engine/SolutionReports.h"

#include "main/core/OrvException.h"
#include "main/core/platform/Numbers.h"
#include "main/engine/QualityFactor.h"
#include "main/engine/SMTThreadStruct.h"

#include <cmath>

namespace Tavo {
namespace {

// A tensor element always shows its sign; an exact zero shows as "+0.00E+00".
std::string Signed(double AValue)
{
    // -0.0 passes the test, and fabs drops its sign, so it prints "+0.00E+00".
    if (AValue >= 0)
        return "+" + FormatFloat("0.00E+00", std::fabs(AValue));
    return FormatFloat("0.00E+00", AValue);
}

std::string Fixed1(double AValue) { return FormatFloat("0.0", AValue); }
std::string Whole(double AValue) { return FormatFloat("0", AValue); }

// A decomposition share, left out when it is exactly 0 or not a number.
std::string Share(const char* ALabel, double AValue)
{
    // NaN needs its own test, since NaN == 0 is false.
    if (AValue == 0 || std::isnan(AValue))
        return std::string();
    return ALabel + Fixed1(AValue);
}

void JobReport(const std::vector<FaultSolution>* const ALists[3], const char* const AHeads[3],
               void (*AReport)(const FaultSolution&, std::vector<std::string>&),
               std::vector<std::string>& ALines)
{
    // The check runs before ALines is cleared, so a throwing call leaves ALines unchanged.
    for (int kind = 0; kind < 3; ++kind)
        if (ALists[kind]->empty())
            throw Orvanda::OrvEWrongOperation("The job holds no nominal solution to report.");
    ALines.clear();
    for (int kind = 0; kind < 3; ++kind) {
        ALines.push_back(AHeads[kind]);
        ALines.emplace_back();
        AReport(ALists[kind]->front(), ALines);
        ALines.emplace_back();
        ALines.emplace_back();
    }
}

} // namespace

void SolutionReport(const FaultSolution& S, std::vector<std::string>& ALines)
{
    for (int i = 1; i <= 3; ++i) {
        std::string line;
        for (int j = 1; j <= 3; ++j) {
            // The tensor is read with indices 1 to 3, giving lines like "M@s11@o = @b+1.23E+12@n
            // [Nm]".
            line += "M@s" + std::to_string(i) + std::to_string(j) + "@o = @b" + Signed(S.M[i][j]) + "@n [Nm]";
            if (j < 3)
                line += " ";
        }
        ALines.push_back(line);
    }
    ALines.emplace_back();
    // Seconds are converted to milliseconds, so 0.0123 gives "12.3[ms]".
    ALines.push_back("Rupture time: " + Fixed1(S.RuptureTime * 1000) + "[ms]");
    ALines.push_back("Seismic moment: " + FormatFloat("0.00E+00", S.SeismicMoment) + "[Nm]");
    ALines.push_back("Total seismic moment: " + FormatFloat("0.00E+00", S.TotalMoment) + "[Nm]");
    ALines.push_back("Error: " + FormatFloat("0.00E+00", S.Error) + "[Nm]");
    ALines.push_back("Seismic moment magnitude: " + Fixed1(S.MomentMagnitude));
    ALines.emplace_back();
    ALines.push_back("Decomposition:");
    ALines.push_back(Share(" EXPL: ", S.EXPL) + Share("  CLVD: ", S.CLVD) + Share("  DBCP: ", S.DBCP));
    ALines.emplace_back();
    ALines.push_back("Nodal planes:  ");
    // When the classification is NoMechanism, both planes show that text instead of strike/dip
    // angles.
    if (S.Classification == NoMechanism)
        ALines.push_back(std::string(" 1: ") + NoMechanism + "  2: " + NoMechanism);
    else
        ALines.push_back(" 1: " + Fixed1(S.StrikeA) + "/" + Fixed1(S.DipA) + "  2: " + Fixed1(S.StrikeB) + "/" +
                         Fixed1(S.DipB));
    ALines.emplace_back();
    ALines.push_back("Axes (trend/plunge):");
    ALines.push_back(" P: " + Whole(S.PAxisTrend) + "/" + Whole(S.PAxisPlunge) + "  T: " + Whole(S.TAxisTrend) +
                     "/" + Whole(S.TAxisPlunge) + "  B: " + Whole(S.BAxisTrend) + "/" + Whole(S.BAxisPlunge));
    ALines.emplace_back();
    ALines.push_back("Quality factor: " + Whole(S.QualityFactor));
    ALines.push_back("Classification: " + S.Classification);
}

void CovarianceReport(const FaultSolution& S, std::vector<std::string>& ALines)
{
    std::string head(10, ' ');
    for (int i = 1; i <= 6; ++i)
        head += "   C@si" + std::to_string(i) + "@o     @b";
    ALines.push_back(head);
    for (int j = 1; j <= 6; ++j) {
        std::string row = "   C@s" + std::to_string(j) + "j@o   @b";
        for (int k = 1; k <= 6; ++k)
            row += " " + FormatFloat("' '0.00e+0;'-'0.00e+0", S.Covariance[k][j]) + " ";
        ALines.push_back(row);
    }
}

void SMTThreadStruct::MakeSolutionReport()
{
    const std::vector<FaultSolution>* lists[3] = {&FullSolutions, &TraceNullSolutions, &DoubleCoupleSolutions};
    const char* heads[3] = {"@bFull solution@n", "@bTrace-null solution@n", "@bDouble couple solution@n"};
    JobReport(lists, heads, &SolutionReport, Wynik);
}

void SMTThreadStruct::MakeCovarianceReport()
{
    const std::vector<FaultSolution>* lists[3] = {&FullSolutions, &TraceNullSolutions, &DoubleCoupleSolutions};
    const char* heads[3] = {"@bCovariance matrix for the full solution@n",
                            "@bCovariance matrix for the trace-null solution@n",
                            "@bCovariance matrix for the double-couple solution@n"};
    JobReport(lists, heads, &CovarianceReport, CovFile);
}

} // namespace Tavo
