/*
 * Runs the built command-line harness as a child process on CSV files made from generated inputs,
 * then checks its exit code, its standard error and what it writes. Csv turns an SMTInputData into
 * the column layout the harness reads, and RunSmt spawns the harness and waits for it to end. Each
 * test then reads the .qcf result back through IniFile and SMTThreadStruct::ReadIni, or reads the
 * XML export through pugixml. A finished job exits 0, a refused input or job exits 1, and the
 * unknown norm tested last exits 2.
 */
#include "main/core/platform/IniFile.h"
#include "main/core/platform/Numbers.h"
#include "main/core/testing/TestFiles.h"
#include "main/engine/SMTThreadStruct.h"
#include "main/engine/tests/JobTestFixtures.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

using namespace Tavo;
using Tavo::Testing::ReadText;
using Tavo::Testing::ScratchDir;
using Tavo::Testing::WriteText;

// No POSIX header declares environ; it is passed to posix_spawn so the harness inherits this
// process's environment.
extern char** environ;

namespace {

// Runs the harness with an argument vector; its standard error goes to AErrFile. The exit code.
int RunSmt(const std::vector<std::string>& AArgs, const std::string& AErrFile)
{
    // TAVO_SMT_RUN supplies the harness path, which serves both as argv[0] and as the file
    // posix_spawn runs.
    std::vector<std::string> args = {TAVO_SMT_RUN};
    args.insert(args.end(), AArgs.begin(), AArgs.end());
    // The char pointers point into args, which is not changed after this loop, so they stay valid
    // through the spawn; the trailing nullptr ends argv as exec requires.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output is discarded, and standard error goes to AErrFile, truncated on each run so
    // a test reads only this run's messages.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, AErrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // A failed spawn gives -1, and so does a child ended by a signal (below); no test expects -1
    // as an exit code.
    if (rc != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Csv(const SMTInputData& AInput)
{
    // The header names all twelve columns; each row gives name, id and component, then the nine
    // numbers in header order.
    std::string text = "name,id,component,start,end,displacement,incidence,azimuth,takeoff,distance,density,velocity\n";
    for (const SMTInputLine& l : AInput.InputData) {
        const double values[] = {l.start, l.end, l.displacement, l.incidence, l.azimuth, l.takeoff,
                                 l.distance, l.density, l.velocity};
        text += l.name + "," + std::to_string(l.id) + "," + l.component;
        for (const double v : values)
            text += "," + FloatToStr(v, '.');
        text += "\n";
    }
    return text;
}

} // namespace

TEST(SmtRun, L2JobWithJackknifeWritesSolutionFileAndXML)
{
    ScratchDir dir;
    WriteText(dir.File("in.csv"), Csv(JobTests::MakeInput(8, 3)));
    ASSERT_EQ(RunSmt({dir.File("in.csv"), "--norm", "L2", "--quality", "2", "--jackknife", "-o",
                      dir.File("out.qcf"), "--xml", dir.File("out.xml")},
                     dir.File("err.txt")),
              0)
        << ReadText(dir.File("err.txt"));
    SMTThreadStruct job;
    const IniFile ini(dir.File("out.qcf"));
    job.ReadIni(ini);
    // With eight lines and jackknife, nine entries come back. Index 1 has type J with ST1 removed,
    // INPFile holds one line more than the eight inputs, and AddParams counts eight.
    EXPECT_EQ(job.FullSolutions.size(), 9u);
    EXPECT_EQ(job.SolutionTypes[1], "J");
    EXPECT_EQ(job.SolutionDescriptions[1], "ST1 ()");
    EXPECT_EQ(job.Wynik.size(), 75u);
    EXPECT_EQ(job.INPFile.size(), 9u);
    EXPECT_EQ(job.AddParams.Count, 8);
    EXPECT_TRUE(job.JacknifeTest);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(dir.File("out.xml").c_str()));
    const pugi::xml_node output = doc.child("tavo").child("data").child("solution").child("output_data");
    // Each entry gives three fault_plane_solution elements (full, trace-null and double-couple),
    // so nine entries give 27.
    int solutions = 0;
    for (pugi::xml_node s : output.children("fault_plane_solution")) {
        (void)s;
        ++solutions;
    }
    EXPECT_EQ(solutions, 27);
}

TEST(SmtRun, JackknifeOfAnL1JobIsNotRunNorRecorded)
{
    ScratchDir dir;
    WriteText(dir.File("in.csv"), Csv(JobTests::MakeInput(8, 3)));
    ASSERT_EQ(RunSmt({dir.File("in.csv"), "--norm", "L1", "--jackknife", "-o", dir.File("out.qcf")},
                     dir.File("err.txt")),
              0)
        << ReadText(dir.File("err.txt"));
    // An L1 job with --jackknife still exits 0. The option is only warned about on standard error,
    // the file records JacknifeTest as 0, and the file holds the nominal solution alone.
    EXPECT_NE(ReadText(dir.File("err.txt")).find("jackknife applies to L2 only"), std::string::npos);
    const IniFile ini(dir.File("out.qcf"));
    EXPECT_EQ(ini.ReadString("Extended", "JacknifeTest", "?"), "0");
    SMTThreadStruct job;
    job.ReadIni(ini);
    EXPECT_EQ(job.FullSolutions.size(), 1u);
}

TEST(SmtRun, FailuresExitNonZeroWithTheError)
{
    ScratchDir dir;
    WriteText(dir.File("five.csv"), Csv(JobTests::MakeInput(5, 3)));
    // Five lines are one short of the minimum of six; the harness exits 1 and writes no output
    // file.
    EXPECT_EQ(RunSmt({dir.File("five.csv"), "-o", dir.File("x.qcf")}, dir.File("err.txt")), 1);
    EXPECT_NE(ReadText(dir.File("err.txt")).find("at least 6 are needed"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.File("x.qcf")));

    // The job's own reason reaches the user, for each kind of refusal of the core.
    const struct {
        const char* Name;
        void (*Spoil)(SMTInputData&);
        const char* Reason;
    } refusals[] = {
        {"velocity", [](SMTInputData& d) { d.InputData[2].velocity = 0; }, "must be at least 1"},
        {"takeoff", [](SMTInputData& d) { d.InputData[4].takeoff = 200; }, "between 0 and 180 degrees"},
        {"zero", [](SMTInputData& d) { for (auto& l : d.InputData) l.displacement = 0; }, "amplitudes"},
        {"plane", [](SMTInputData& d) { for (auto& l : d.InputData) l.azimuth = l.azimuth > 180 ? 210 : 30; },
         "station geometry cannot resolve"},
    };
    for (const auto& r : refusals) {
        // Each case starts from a fresh input, so each run has only one fault. The plane case puts
        // every azimuth at 30 or 210 degrees, which are 180 apart, so all stations lie on one
        // vertical plane.
        SMTInputData input = JobTests::MakeInput(9, 3);
        r.Spoil(input);
        const std::string file = dir.File(std::string(r.Name) + ".csv");
        WriteText(file, Csv(input));
        EXPECT_EQ(RunSmt({file, "--norm", "L1"}, dir.File("err.txt")), 1) << r.Name;
        EXPECT_NE(ReadText(dir.File("err.txt")).find(r.Reason), std::string::npos)
            << r.Name << ": " << ReadText(dir.File("err.txt"));
    }

    // More lines than an input may hold: refused by the reader, naming the one limit.
    WriteText(dir.File("many.csv"), Csv(JobTests::MakeInput(MaxInputLines + 1, 3)));
    EXPECT_EQ(RunSmt({dir.File("many.csv")}, dir.File("err.txt")), 1);
    // The message must contain the value of MaxInputLines itself.
    EXPECT_NE(ReadText(dir.File("err.txt")).find(std::to_string(MaxInputLines)), std::string::npos);

    // A file with only two of the columns must fail with a message about a missing column.
    WriteText(dir.File("bad.csv"), "name,id\nA,1\n");
    EXPECT_NE(RunSmt({dir.File("bad.csv")}, dir.File("err.txt")), 0);
    EXPECT_NE(ReadText(dir.File("err.txt")).find("lacks the column"), std::string::npos);
    std::string text = Csv(JobTests::MakeInput(7, 3));
    // The first character after the first ",Z," becomes 'x', so that field of the row no longer
    // parses as a number.
    text.replace(text.find(",Z,") + 3, 1, "x");
    WriteText(dir.File("garbage.csv"), text);
    EXPECT_NE(RunSmt({dir.File("garbage.csv")}, dir.File("err.txt")), 0);
    // A number too large for the program is not said to be no number.
    text = Csv(JobTests::MakeInput(7, 3));
    const std::size_t start = text.find(",Z,") + 3;
    // The field becomes 1 followed by 400 zeros, times 1e-3, which is 1e397 and past the largest
    // double, about 1.8e308.
    text.replace(start, text.find(',', start) - start, "1" + std::string(400, '0') + "e-3");
    WriteText(dir.File("huge.csv"), text);
    EXPECT_EQ(RunSmt({dir.File("huge.csv")}, dir.File("err.txt")), 1);
    EXPECT_NE(ReadText(dir.File("err.txt")).find("Input line 2: the start is too large."), std::string::npos)
        << ReadText(dir.File("err.txt"));
    // A missing input file fails with some nonzero code.
    EXPECT_NE(RunSmt({dir.File("missing.csv")}, dir.File("err.txt")), 0);
    // An unknown norm exits 2, which is distinct from the 1 of a refused job.
    EXPECT_EQ(RunSmt({"--norm", "L3", dir.File("five.csv")}, dir.File("err.txt")), 2);
}
