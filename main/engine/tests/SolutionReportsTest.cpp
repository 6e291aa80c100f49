/*
 * Checks the text lines that SolutionReport and CovarianceReport write for one fault solution, and
 * the fixed-length blocks that SMTThreadStruct builds from its full, trace-null and double-couple
 * solutions. Each test takes a solution from the JobTests fixture, overrides the fields it checks,
 * and compares whole lines or chosen line indices, so the expected strings pin down both the
 * layout and the number formatting. SeparatorScope comes first in the formatting tests because, as
 * the comma test shows, the decimal separator in the output follows that setting.
 */
#include "main/engine/SolutionReports.h"

#include "main/core/OrvException.h"
#include "main/core/platform/Numbers.h"
#include "main/engine/SMTThreadStruct.h"
#include "main/engine/tests/JobTestFixtures.h"

#include <gtest/gtest.h>

using namespace Tavo;

TEST(SolutionReports, SolutionReportLinesAsLaidOut)
{
    JobTests::SeparatorScope point('.');
    FaultSolution s = JobTests::MakeSolution(0);
    // Only M11, M12/M21, M13/M31 and the three decomposition shares are overwritten; the other
    // tensor entries, times, moments, planes, axes, quality and class in the expected lines come
    // from MakeSolution(0).
    s.M[1][1] = 0;
    s.M[1][2] = s.M[2][1] = -4.56e14;
    s.M[1][3] = s.M[3][1] = 7.89e13;
    s.EXPL = 0;
    s.CLVD = 0;
    s.DBCP = 100;
    std::vector<std::string> lines;
    // The expected layout has 21 lines, with blank lines between the matrix, the moments, the
    // decomposition, the planes, the axes and the quality block.
    SolutionReport(s, lines);
    const std::vector<std::string> expected = {
        "M@s11@o = @b+0.00E+00@n [Nm] M@s12@o = @b-4.56E+14@n [Nm] M@s13@o = @b+7.89E+13@n [Nm]",
        "M@s21@o = @b-4.56E+14@n [Nm] M@s22@o = @b-2.50E+13@n [Nm] M@s23@o = @b+4.13E+12@n [Nm]",
        "M@s31@o = @b+7.89E+13@n [Nm] M@s32@o = @b+4.13E+12@n [Nm] M@s33@o = @b+1.25E+12@n [Nm]",
        "",
        "Rupture time: 12.3[ms]",
        "Seismic moment: 2.50E+13[Nm]",
        "Total seismic moment: 2.75E+13[Nm]",
        "Error: 1.50E+12[Nm]",
        "Seismic moment magnitude: 2.9",
        "",
        "Decomposition:",
        "  DBCP: 100.0",
        "",
        "Nodal planes:  ",
        " 1: 30.0/60.0  2: 210.0/30.0",
        "",
        "Axes (trend/plunge):",
        " P: 300/15  T: 120/75  B: 30/1",
        "",
        "Quality factor: 88",
        "Classification: Thrust",
    };
    EXPECT_EQ(lines, expected);
}

TEST(SolutionReports, DecompositionLineLeavesOutZeroShares)
{
    JobTests::SeparatorScope point('.');
    FaultSolution s = JobTests::MakeSolution(0);
    std::vector<std::string> lines;
    SolutionReport(s, lines);
    // Index 11 is the line under "Decomposition:"; a share equal to zero is left out of it, as the
    // first test shows with only DBCP printed.
    EXPECT_EQ(lines[11], " EXPL: 3.5  CLVD: -12.3  DBCP: 84.3");
    s.EXPL = s.CLVD = s.DBCP = 0;
    lines.clear();
    SolutionReport(s, lines);
    // With all three shares at zero the line stays in place but is empty, so the later indices do
    // not shift.
    EXPECT_EQ(lines[11], "");
}

TEST(SolutionReports, CommaSeparatorFollowsTheSetting)
{
    JobTests::SeparatorScope comma(',');
    FaultSolution s = JobTests::MakeSolution(0);
    std::vector<std::string> lines;
    SolutionReport(s, lines);
    // Index 4 is the rupture time, so 12.3 is printed with the comma set by the scope.
    EXPECT_EQ(lines[4], "Rupture time: 12,3[ms]");
}

TEST(SolutionReports, CovarianceReportLines)
{
    JobTests::SeparatorScope point('.');
    FaultSolution s;
    // All 36 entries the report reads are zeroed, so only the two assigned values are nonzero in
    // the output.
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j)
            s.Covariance[i][j] = 0;
    s.Covariance[2][1] = -0.00123; // row 1 lists column k = 2 from Covariance[2][1]
    s.Covariance[1][1] = 1.23e5;
    std::vector<std::string> lines;
    CovarianceReport(s, lines);
    // The report is one header line plus one line per row of the 6-by-6 matrix.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "             C@si1@o     @b   C@si2@o     @b   C@si3@o     @b   C@si4@o     @b"
                        "   C@si5@o     @b   C@si6@o     @b");
    // Values have two decimals and an unpadded exponent, so 1.23e5 prints as "1.23e+5" and zero as
    // "0.00e+0", unlike the "E+14" form of the solution report.
    EXPECT_EQ(lines[1], "   C@s1j@o   @b  1.23e+5  -1.23e-3   0.00e+0   0.00e+0   0.00e+0   0.00e+0 ");
}

TEST(SolutionReports, JobReportsHaveFixedLengthAndDoNotGrow)
{
    SMTThreadStruct job;
    job.FullSolutions.push_back(JobTests::MakeSolution(1));
    job.TraceNullSolutions.push_back(JobTests::MakeSolution(2));
    job.DoubleCoupleSolutions.push_back(JobTests::MakeSolution(3));
    // Two passes check that a rebuild replaces Wynik and CovFile instead of appending: 75 lines
    // are three blocks of 25 and 33 are three blocks of 11, and each block opens with its heading.
    for (int pass = 0; pass < 2; ++pass) {
        job.MakeSolutionReport();
        job.MakeCovarianceReport();
        ASSERT_EQ(job.Wynik.size(), 75u);
        ASSERT_EQ(job.CovFile.size(), 33u);
    }
    EXPECT_EQ(job.Wynik[0], "@bFull solution@n");
    EXPECT_EQ(job.Wynik[25], "@bTrace-null solution@n");
    EXPECT_EQ(job.Wynik[50], "@bDouble couple solution@n");
    EXPECT_EQ(job.Wynik[23], "");
    EXPECT_EQ(job.CovFile[0], "@bCovariance matrix for the full solution@n");
    EXPECT_EQ(job.CovFile[11], "@bCovariance matrix for the trace-null solution@n");
    EXPECT_EQ(job.CovFile[22], "@bCovariance matrix for the double-couple solution@n");
}

TEST(SolutionReports, JobWithoutSolutionsIsRefused)
{
    SMTThreadStruct job;
    // With all three solution lists empty, the report is refused with OrvException.
    EXPECT_THROW(job.MakeSolutionReport(), Orvanda::OrvException);
}
