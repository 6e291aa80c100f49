/*
 * Checks the two text exports of a finished job: BuildINP's fixed-width INP lines and ExportXML's
 * tree, plus the static WriteRemovedInputXML on its own. InpLine builds one station line with a
 * distinct value in each field, so a field's text can be found by position. Param looks up a named
 * param child. The XML tests fill a job through JobTests::FillFinishedJob, export it to a scratch
 * directory and walk the result with pugixml. They check element order, attribute values and types
 * as well as counts.
 */
#include "main/engine/SMTThreadStruct.h"

#include "main/core/platform/Numbers.h"
#include "main/core/testing/TestFiles.h"
#include "main/engine/tests/JobTestFixtures.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

using namespace Tavo;
using Tavo::Testing::ScratchDir;

namespace {

// The distinct values make each field of the INP line identifiable; start, end and id are left as
// SMTInputLine sets them.
SMTInputLine InpLine(double ADisplacement)
{
    SMTInputLine line;
    line.name = "ST01";
    line.displacement = ADisplacement;
    line.incidence = 12.3;
    line.azimuth = 45.6;
    line.takeoff = 78.9;
    line.density = 2.5;
    line.velocity = 6;
    line.distance = 120;
    return line;
}

// Returns the first param child whose name attribute equals AName. If there is none, pugixml gives
// an empty node whose attributes read as "", so a missing param fails the comparison instead of
// crashing.
pugi::xml_node Param(pugi::xml_node AElement, const char* AName)
{
    return AElement.find_child_by_attribute("param", "name", AName);
}

} // namespace

TEST(SolutionExports, INPLinesAreFixedWidth)
{
    // Both decimal separators are tried. In the expected text only the density field follows the
    // separator; the rupture time, displacement and angles keep '.'.
    for (const char separator : {'.', ','}) {
        JobTests::SeparatorScope scope(separator);
        SMTThreadStruct job;
        SMTInputLine line = InpLine(1.234e-5);
        job.NominalInput.AddLine(line);
        job.NominalInput.RuptureTime = 0.0123;
        // One input line gives two INP lines: a header with the line count and the rupture time,
        // then the station line.
        job.BuildINP();
        ASSERT_EQ(job.INPFile.size(), 2u);
        EXPECT_EQ(job.INPFile[0], "  1  .123E-01Tavo 3.9.3 ");
        const std::string density = separator == '.' ? "  2.5" : "  2,5";
        EXPECT_EQ(job.INPFile[1], "  0   0ZZ   1.234E-05  12.3  45.6  78.9" + density + "    6    120 1");
        // The station line is 58 characters under either separator, so the separator never shifts
        // a column.
        EXPECT_EQ(job.INPFile[1].size(), 58u);
    }
}

TEST(SolutionExports, INPNegativeDisplacementFillsItsField)
{
    JobTests::SeparatorScope scope('.');
    SMTThreadStruct job;
    SMTInputLine a = InpLine(-1.234e-5), b = InpLine(2e-7);
    job.NominalInput.AddLine(a);
    job.NominalInput.AddLine(b);
    job.BuildINP();
    ASSERT_EQ(job.INPFile.size(), 3u);
    // Characters 11 to 20 hold the displacement; with its minus sign the value uses the field's
    // whole width of ten.
    EXPECT_EQ(job.INPFile[1].substr(11, 10), "-1.234E-05");
    // The second station line starts with "  1   1" where the first had "  0   0", and the header
    // now counts two lines.
    EXPECT_EQ(job.INPFile[2].substr(0, 7), "  1   1");
    EXPECT_EQ(job.INPFile[0].substr(0, 3), "  2");
    // Building again replaces the lines rather than appending to them, so the count stays at
    // three.
    job.BuildINP();
    EXPECT_EQ(job.INPFile.size(), 3u);
}

TEST(SolutionExports, XMLHoldsEverySolutionAndItsRemovedLine)
{
    JobTests::SeparatorScope scope('.');
    ScratchDir dir;
    SMTThreadStruct job;
    JobTests::FillFinishedJob(job, 3);
    // entries is the number of entries of each solution kind.
    const std::size_t entries = job.FullSolutions.size();
    job.ExportXML(dir.File("j.xml"));

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(dir.File("j.xml").c_str()));
    const pugi::xml_node solution = doc.child("tavo").child("data").child("solution");
    ASSERT_TRUE(solution);
    EXPECT_STREQ(solution.attribute("filename").value(), "/data/events/e1.mbi");
    const pugi::xml_node input = solution.child("input_data");
    EXPECT_TRUE(input.child("network"));
    EXPECT_TRUE(input.child("smt_input_data"));
    EXPECT_STREQ(input.child("radiation_parameters").attribute("count").value(), "8");
    const pugi::xml_node inp = Param(input, "inpfile");
    EXPECT_STREQ(inp.attribute("type").value(), "stringlist");
    EXPECT_EQ(inp.attribute("count").as_int(), 9);
    const pugi::xml_node event = input.child("event_data");
    EXPECT_STREQ(Param(event, "x").attribute("value").value(), "1234");
    EXPECT_STREQ(Param(event, "y").attribute("value").value(), "-678");
    EXPECT_STREQ(Param(event, "norm_type").attribute("value").value(), "L2");
    EXPECT_STREQ(Param(event, "projection").attribute("value").value(), "wulff");
    EXPECT_STREQ(Param(event, "show_center_cross").attribute("value").value(), "false");
    EXPECT_STREQ(Param(event, "date").attribute("value").value(), "2024-03-05");
    EXPECT_STREQ(Param(event, "operator").attribute("value").value(), "Zażółć Operator");

    const pugi::xml_node output = solution.child("output_data");
    EXPECT_EQ(Param(output, "outfile").attribute("count").as_int(), 75);
    // The elements come kind by kind: all full solutions, then all trace-null, then all
    // double-couple, each in entry order. So k / entries picks the kind and k % entries picks the
    // entry; with 9 entries, k = 11 is trace-null entry 2.
    std::vector<pugi::xml_node> solutions;
    for (pugi::xml_node s : output.children("fault_plane_solution"))
        solutions.push_back(s);
    ASSERT_EQ(solutions.size(), 3 * entries);
    const char* kinds[3] = {"full_solution", "trace_null_solution", "double_couple_solution"};
    for (std::size_t k = 0; k < solutions.size(); ++k) {
        const std::size_t n = k % entries;
        SCOPED_TRACE(k);
        EXPECT_STREQ(solutions[k].attribute("type").value(), kinds[k / entries]);
        EXPECT_EQ(solutions[k].attribute("variant").value(), job.SolutionTypes[n]);
        EXPECT_EQ(solutions[k].attribute("description").value(), job.SolutionDescriptions[n]);
        const pugi::xml_node removed = solutions[k].child("smt_input_data_removed");
        // Only entries whose type starts with J carry a removed line. Its name is the description
        // up to the first space, so "ST1 ()" gives "ST1", and its marker here is P/PE.
        if (job.SolutionTypes[n][0] == 'J') {
            ASSERT_TRUE(removed);
            const std::string name = job.SolutionDescriptions[n].substr(0, job.SolutionDescriptions[n].find(' '));
            EXPECT_EQ(removed.child("smtinput").attribute("name").value(), name);
            EXPECT_STREQ(removed.child("smtinput").attribute("marker").value(), "P/PE");
        } else {
            EXPECT_FALSE(removed);
        }
    }
    // A station name with a hyphen still has its removed line.
    EXPECT_STREQ(solutions[2].child("smt_input_data_removed").child("smtinput").attribute("name").value(), "ST-2");
}

TEST(SolutionExports, RemovedLineOfAnEmptyDescription)
{
    XMLExporter doc;
    const XMLNode top = XMLAddChild(doc, "fault_plane_solution");
    const XMLNode other = XMLAddChild(doc, "elsewhere");
    // With type J and an empty description, an smtinput element is still written, with an empty
    // name and marker.
    SMTThreadStruct::WriteRemovedInputXML(doc, top, "J", "");
    // After the call the exporter's current node is other, not the element written under top.
    EXPECT_EQ(doc.CurrentNode, other);
    const pugi::xml_node input = top.child("smt_input_data_removed").child("smtinput");
    ASSERT_TRUE(input);
    EXPECT_STREQ(input.attribute("name").value(), "");
    EXPECT_STREQ(input.attribute("marker").value(), "");
    // A type not starting with J writes nothing, even when the description names a station and a
    // marker.
    SMTThreadStruct::WriteRemovedInputXML(doc, other, "N1", "ST1 (P/PE)");
    EXPECT_FALSE(other.child("smt_input_data_removed"));
}

TEST(SolutionExports, XMLParamsInTheirOrderAndTypes)
{
    JobTests::SeparatorScope scope('.');
    ScratchDir dir;
    SMTThreadStruct job;
    // The first entry of this job is the nominal one, variant N with the "--------" description.
    JobTests::FillFinishedJob(job, 0);
    job.ExportXML(dir.File("o.xml"));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(dir.File("o.xml").c_str()));
    const pugi::xml_node solution = doc.child("tavo").child("data").child("solution");
    EXPECT_STREQ(solution.attribute("version").value(), "1.0");
    const pugi::xml_node input = solution.child("input_data");

    std::vector<std::string> inputChildren;
    for (pugi::xml_node c : input.children())
        inputChildren.push_back(c.name() + std::string(c.attribute("name") ? ":" : "") + c.attribute("name").value());
    EXPECT_EQ(inputChildren, (std::vector<std::string>{"network", "smt_input_data", "radiation_parameters",
                                                       "param:inpfile", "param:dbsfile", "event_data"}));

    const pugi::xml_node event = input.child("event_data");
    EXPECT_STREQ(event.attribute("version").value(), "1.0");
    EXPECT_STREQ(event.attribute("filename").value(), "/data/events/e1.mbi");
    std::vector<std::string> params;
    for (pugi::xml_node p : event.children("param"))
        params.push_back(std::string(p.attribute("name").value()) + ":" + p.attribute("type").value());
    // Each event parameter is listed as name:type, and ExportXML must keep this exact order.
    EXPECT_EQ(params,
              (std::vector<std::string>{
                  "longitude:float", "latitude:float", "depth:float", "filename:text", "x:integer", "y:integer",
                  "z:integer", "date:date", "time:time", "norm_type:text", "pseudo_jacknife_test:bool",
                  "polarity_inversion:bool", "plus_colour:integer", "minus_colour:integer", "date_desc:text",
                  "operator:text", "description:text", "plus_symbol:integer", "minus_symbol:integer",
                  "projection:text", "dc_lines:bool", "show_axis_direction:bool", "show_stations:bool",
                  "quality_factor_type:integer", "show_center_cross:bool", "reverse_orientation:bool",
                  "reverse_x:bool", "reverse_y:bool", "show_station_names:bool"}));

    const pugi::xml_node output = solution.child("output_data");
    std::vector<std::string> outputParams;
    for (pugi::xml_node p : output.children("param"))
        outputParams.push_back(p.attribute("name").value());
    EXPECT_EQ(outputParams, (std::vector<std::string>{"outfile", "covfile"}));
    // covfile carries a count of 33 lines for this job.
    EXPECT_EQ(Param(output, "covfile").attribute("count").as_int(), 33);

    const pugi::xml_node first = output.child("fault_plane_solution");
    std::vector<std::string> attributes;
    for (pugi::xml_attribute a : first.attributes())
        attributes.push_back(std::string(a.name()) + "=" + a.value());
    // Attributes are compared in document order.
    EXPECT_EQ(attributes, (std::vector<std::string>{"version=1.1", "type=full_solution", "variant=N",
                                                    "description=--------"}));
    std::vector<std::string> names;
    for (pugi::xml_node p : first.children("param"))
        names.push_back(p.attribute("name").value());
    std::vector<std::string> expected = {
        "rupture_time", "seismic_moment", "total_moment", "error",    "expl",     "clvd",     "dbcp",
        "a_strike",     "b_strike",       "a_dip",        "b_dip",    "a_rake",   "b_rake",   "moment_magnitude",
        "quality_factor", "p_trend",      "t_trend",      "b_trend",  "p_plunge", "t_plunge", "b_plunge",
        "classification", "m11",          "m21",          "m31",      "m22",      "m32",      "m33"};
    // After the 28 named values come the 36 covariance entries c11 to c66, row by row, for 64
    // params in all.
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j)
            expected.push_back("c" + std::to_string(i) + std::to_string(j));
    EXPECT_EQ(names, expected);
    EXPECT_STREQ(Param(first, "classification").attribute("type").value(), "text");
    // m21 holds M[2][1] formatted by FloatToStr's default, so the param names and M use the same
    // indexes.
    EXPECT_STREQ(Param(first, "m21").attribute("value").value(),
                 FloatToStr(job.FullSolutions[0].M[2][1]).c_str());
}
