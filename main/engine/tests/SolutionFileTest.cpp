/*
 * Exercises the .qcf solution file, an INI text written by SaveToFile through WriteIni and read
 * back by ReadIni. Tests fill jobs with JobTests::FillFinishedJob and save them to a scratch
 * directory. They then compare the raw text, the sections and keys through IniFile, or the fields
 * of a job read back with ReadBack. Together they fix the layout and key order, which fields are
 * and are not stored, and that a save replaces the file whole or leaves it untouched on failure.
 * They also cover defaults for older or sparse files, bounds on stored counts, and rakes
 * recomputed on reading that match those the inversion produced.
 */
#include "main/engine/SMTThread.h"
#include "main/engine/SMTThreadStruct.h"

#include "main/core/OrvException.h"
#include "main/core/platform/IniFile.h"
#include "main/core/platform/Numbers.h"
#include "main/core/testing/TestFiles.h"
#include "main/engine/tests/JobTestFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace Tavo;
using Tavo::Testing::ReadText;
using Tavo::Testing::ScratchDir;
using Tavo::Testing::WriteText;

namespace {

// Builds a fresh job from the file at APath; the job starts default-constructed, so it holds only
// what ReadIni takes from the file.
std::unique_ptr<SMTThreadStruct> ReadBack(const std::string& APath)
{
    auto job = std::make_unique<SMTThreadStruct>();
    IniFile ini(APath);
    job->ReadIni(ini);
    return job;
}

// These are the two keys whose values are computed again on reading, so their text may differ
// between a first save and a re-save.
bool IsRakeKey(const std::string& AKey) { return AKey == "RakeA" || AKey == "RakeB"; }

} // namespace

TEST(SolutionFile, RoundTripWithJackknifeAndThreeDepthVariants)
{
    ScratchDir dir;
    SMTThreadStruct job;
    JobTests::FillFinishedJob(job, 3);
    // ErrorFlag and StatusText are set only to show below that neither is written.
    job.ErrorFlag = true;
    job.StatusText = "old failure";
    ASSERT_EQ(job.FullSolutions.size(), 9u);
    // a.qcf comes from the filled job, b.qcf from its read-back, and c.qcf from the read-back of
    // b; only b and c must match byte for byte.
    job.SaveToFile(dir.File("a.qcf"));

    auto first = ReadBack(dir.File("a.qcf"));
    first->SaveToFile(dir.File("b.qcf"));
    auto second = ReadBack(dir.File("b.qcf"));
    second->SaveToFile(dir.File("c.qcf"));
    // Once read, a file saves again to the same text.
    EXPECT_EQ(ReadText(dir.File("b.qcf")), ReadText(dir.File("c.qcf")));

    // The first save and the re-save hold the same sections, keys and values; only the rakes are
    // derived again on reading.
    const IniFile a(dir.File("a.qcf")), b(dir.File("b.qcf"));
    ASSERT_EQ(a.ReadSections(), b.ReadSections());
    for (const std::string& section : a.ReadSections()) {
        ASSERT_EQ(a.ReadSection(section), b.ReadSection(section)) << section;
        for (const std::string& key : a.ReadSection(section)) {
            if (!IsRakeKey(key)) {
                // The two defaults differ, "?" and "!", so a key present on one side only fails
                // instead of matching two defaults.
                EXPECT_EQ(a.ReadString(section, key, "?"), b.ReadString(section, key, "!"))
                    << section << "/" << key;
            }
        }
    }

    const SMTThreadStruct& r = *first;
    EXPECT_EQ(r.ReverseOrientation, job.ReverseOrientation);
    EXPECT_EQ(r.ReverseY, job.ReverseY);
    EXPECT_EQ(r.ReversePolarization, job.ReversePolarization);
    EXPECT_EQ(r.Wynik, job.Wynik);
    EXPECT_EQ(r.CovFile, job.CovFile);
    EXPECT_EQ(r.INPFile, job.INPFile);
    EXPECT_EQ(r.DBSFile, job.DBSFile);
    EXPECT_EQ(r.Operator, job.Operator);
    EXPECT_EQ(r.Description, job.Description);
    EXPECT_EQ(r.Date, job.Date);
    EXPECT_EQ(r.ThreadID, job.ThreadID);
    EXPECT_EQ(r.MBIFilename, job.MBIFilename);
    EXPECT_EQ(r.ShowCenter, job.ShowCenter);
    EXPECT_EQ(r.ShowStationNames, job.ShowStationNames);
    EXPECT_EQ(r.PlusColor, job.PlusColor);
    EXPECT_EQ(r.MinusColor, job.MinusColor);
    EXPECT_EQ(r.PlusSymbol, job.PlusSymbol);
    EXPECT_EQ(r.MinusSymbol, job.MinusSymbol);
    EXPECT_EQ(r.wu, job.wu);
    EXPECT_EQ(r.dc, job.dc);
    EXPECT_EQ(r.st, job.st);
    EXPECT_EQ(r.QualityFactorType, job.QualityFactorType);
    EXPECT_EQ(r.NormType, job.NormType);
    EXPECT_EQ(r.X, job.X);
    EXPECT_EQ(r.Y, job.Y);
    EXPECT_EQ(r.Czas, job.Czas);
    EXPECT_EQ(r.Data, job.Data);
    EXPECT_TRUE(r.DepthTest);
    EXPECT_TRUE(r.JacknifeTest);
    EXPECT_EQ(r.SolutionTypes, job.SolutionTypes);
    EXPECT_EQ(r.SolutionDescriptions, job.SolutionDescriptions);
    EXPECT_EQ(r.RelativeDepths, job.RelativeDepths);
    EXPECT_EQ(r.DepthOffsets, job.DepthOffsets);
    // The second network row, ST-2, is inactive and keeps its fractional Y; the network operator
    // is stored too.
    ASSERT_EQ(r.Network.GetCount(), 2);
    EXPECT_EQ(r.Network.GetNameByRow(1), "ST-2");
    EXPECT_EQ(r.Network.GetChannelByRow(1).Y, 4100.25);
    EXPECT_FALSE(r.Network.GetActiveByRow(1));
    EXPECT_EQ(r.Network.Operator, "Network operator");
    ASSERT_EQ(r.FullSolutions.size(), 9u);
    ASSERT_EQ(r.DoubleCoupleSolutions.size(), 9u);
    // These are spot checks: entry 4 of the full solutions and entry 8, the last of nine, of the
    // trace-null ones.
    EXPECT_DOUBLE_EQ(r.FullSolutions[4].M[2][3], job.FullSolutions[4].M[2][3]);
    EXPECT_DOUBLE_EQ(r.TraceNullSolutions[8].Covariance[5][6], job.TraceNullSolutions[8].Covariance[5][6]);
    EXPECT_EQ(r.DoubleCoupleSolutions[3].Classification, "Thrust");
    EXPECT_EQ(r.AddParams.Count, 8);
    // With Count 8, Names[8] holds the eighth name.
    EXPECT_EQ(r.AddParams.Names[8], "ST8");
    EXPECT_EQ(r.DepthAddDatas[2].Count, 7);
    // DepthAddDatas[2] comes back with its own count of 7 and its values.
    EXPECT_DOUBLE_EQ(r.DepthAddDatas[2].U[7], job.DepthAddDatas[2].U[7]);
    // Never stored: the inputs, the failure flag and text.
    EXPECT_EQ(r.NominalInput.GetCount(), 0);
    EXPECT_EQ(r.DepthInputs[0].GetCount(), 0);
    EXPECT_FALSE(r.ErrorFlag);
    EXPECT_EQ(r.StatusText, "");
}

TEST(SolutionFile, LayoutOfTheWrittenFile)
{
    ScratchDir dir;
    SMTThreadStruct job;
    JobTests::FillFinishedJob(job, 1);
    // Clearing CovFile checks that an empty list writes no section.
    job.CovFile.clear();
    job.SaveToFile(dir.File("l.qcf"));
    const IniFile ini(dir.File("l.qcf"));
    const std::vector<std::string> sections = ini.ReadSections();
    // These are the first ten sections in file order, including two channel sections, Chnl000 and
    // Chnl001.
    const std::vector<std::string> head(sections.begin(), sections.begin() + 10);
    EXPECT_EQ(head, (std::vector<std::string>{"FileInfo", "Params", "Info", "Wynik", "DBSFile", "INPFile",
                                              "NetInfo", "Chnl000", "Chnl001", "FullSolution"}));
    EXPECT_EQ(ini.ReadString("FileInfo", "Generator", ""), "Tavo 3.9.3");
    EXPECT_EQ(ini.ReadString("Wynik", "0", ""), "@bFull solution@n");
    // With 1, the filled job has five entries and one AddDatas section. Numbered sections use
    // six-digit zero-padded indexes, so the fifth double-couple entry is
    // DoubleCoupleSolution000004.
    EXPECT_EQ(ini.ReadString("Extended", "SolutionsCount", ""), "5");
    EXPECT_EQ(ini.ReadString("Extended", "AddDatasCount", ""), "1");
    EXPECT_EQ(ini.ReadString("SolutionTypes", "000003", ""), "N1");
    EXPECT_EQ(ini.ReadString("AddDatas000", "Depths", ""), "-100");
    EXPECT_TRUE(ini.SectionExists("DoubleCoupleSolution000004"));
    EXPECT_FALSE(ini.SectionExists("CovFile"));
    EXPECT_EQ(ini.ReadString("FullSolution", "AAxisTrend", ""), "30");
    // A report line holding "=" comes back whole.
    auto back = ReadBack(dir.File("l.qcf"));
    // Wynik keys are line numbers. A line with " = @b" in its text still comes back whole and
    // equal to what was written.
    EXPECT_NE(back->Wynik[2].find(" = @b"), std::string::npos);
    EXPECT_EQ(back->Wynik, job.Wynik);
    EXPECT_TRUE(back->CovFile.empty());
}

TEST(SolutionFile, SavingOverALongerFileLeavesNothingOfIt)
{
    ScratchDir dir;
    const std::string path = dir.File("s.qcf");
    SMTThreadStruct big;
    JobTests::FillFinishedJob(big, 3);
    big.CovFile.push_back("extra");
    // The first save has three depth variants and an extra CovFile line; the second, smaller job
    // must leave none of them behind.
    big.SaveToFile(path);

    SMTThreadStruct small;
    JobTests::FillFinishedJob(small, 0);
    small.Wynik.resize(3);
    small.DBSFile.clear();
    small.INPFile.resize(2);
    small.CovFile.clear();
    // Saving the smaller job over the same path replaces the file rather than merging into it.
    small.SaveToFile(path);

    const IniFile ini(path);
    EXPECT_FALSE(ini.SectionExists("FullSolution000003"));
    EXPECT_FALSE(ini.SectionExists("AddDatas000"));
    EXPECT_FALSE(ini.SectionExists("DBSFile"));
    EXPECT_FALSE(ini.SectionExists("CovFile"));
    // Wynik and INPFile keep only the three and two lines now held, and the empty DBSFile and
    // CovFile lists write no sections.
    EXPECT_EQ(ini.ReadSection("Wynik").size(), 3u);
    EXPECT_EQ(ini.ReadSection("INPFile").size(), 2u);
    EXPECT_FALSE(ini.ValueExists("SolutionTypes", "000003"));
    auto back = ReadBack(path);
    EXPECT_EQ(back->Wynik.size(), 3u);
    EXPECT_TRUE(back->DepthOffsets.empty());
}

TEST(SolutionFile, FailedSaveKeepsTheOldFile)
{
    ScratchDir dir;
    const std::string path = dir.File("k.qcf");
    SMTThreadStruct job;
    JobTests::FillFinishedJob(job, 1);
    job.SaveToFile(path);
    const std::string before = ReadText(path);

    SMTThreadStruct empty; // no solutions: refused before anything is written
    EXPECT_THROW(empty.SaveToFile(path), Orvanda::OrvException);
    SMTThreadStruct tooDeep;
    JobTests::FillFinishedJob(tooDeep, 1);
    // Thirteen depth offsets are one past the twelve that ReadIni accepts below, and saving
    // refuses them with OrvEOutOfRange.
    tooDeep.DepthOffsets.assign(13, 1.0);
    EXPECT_THROW(tooDeep.SaveToFile(path), Orvanda::OrvEOutOfRange);
    // Neither refused save touched the file; its text is as before.
    EXPECT_EQ(ReadText(path), before);
    // A save into a directory that does not exist throws OrvEIOError.
    EXPECT_THROW(job.SaveToFile(dir.File("missing/folder/k.qcf")), Orvanda::OrvEIOError);
}

TEST(SolutionFile, OlderFileWithoutExtendedSectionGetsDefaultLabels)
{
    ScratchDir dir;
    SMTThreadStruct job;
    JobTests::FillFinishedJob(job, 2);
    IniFile ini;
    // WriteIni fills an in-memory IniFile, so sections can be removed before anything reaches
    // disk.
    job.WriteIni(ini);
    // What an older build wrote: no extended section and none of its entries.
    const std::vector<std::string> newer = {"Extended", "SolutionTypes", "SolutionDescriptions", "RelativeDepths",
                                            "FullSolution0", "TraceNullSolution0", "DoubleCoupleSolution0",
                                            "AddDatas0"};
    for (const std::string& section : ini.ReadSections())
        for (const std::string& name : newer)
            if (section.rfind(name, 0) == 0)
                ini.EraseSection(section);
    ini.SetFileName(dir.File("old.qcf"));
    // SetFileName and UpdateFile write the pruned text to old.qcf.
    ini.UpdateFile();

    auto old = ReadBack(dir.File("old.qcf"));
    // With no extended data, ReadIni builds one nominal entry labelled N with "--------" and
    // relative depth 0, and sets no depth test or offsets.
    EXPECT_EQ(old->FullSolutions.size(), 1u);
    EXPECT_EQ(old->SolutionTypes, std::vector<std::string>{"N"});
    EXPECT_EQ(old->SolutionDescriptions, std::vector<std::string>{"--------"});
    EXPECT_EQ(old->RelativeDepths, std::vector<double>{0.0});
    EXPECT_FALSE(old->DepthTest);
    EXPECT_TRUE(old->DepthOffsets.empty());
    // Such a job can be saved and exported to XML again, and its re-save keeps the N label.
    old->SaveToFile(dir.File("again.qcf"));
    old->ExportXML(dir.File("old.xml"));
    auto again = ReadBack(dir.File("again.qcf"));
    EXPECT_EQ(again->SolutionTypes, std::vector<std::string>{"N"});
}

TEST(SolutionFile, MissingKeysTakeDefaultsAndCommaNumbersRead)
{
    // Only three keys are set, so every other value must come from ReadIni's defaults.
    IniFile ini;
    // "12,5" reads as 12.5, so a comma is accepted as the decimal separator on reading.
    ini.WriteString("Info", "X", "12,5");
    ini.WriteString("Info", "Longitude", "16.25");
    // A SolutionsCount of 0 still yields one full solution, with one type label and classification
    // "-".
    ini.WriteString("Extended", "SolutionsCount", "0");
    SMTThreadStruct job;
    job.ReadIni(ini);
    EXPECT_EQ(job.X, 12.5);
    EXPECT_EQ(job.Longitude, 16.25);
    EXPECT_EQ(job.PlusColor, 255);
    EXPECT_EQ(job.MinusColor, 16711680);
    EXPECT_EQ(job.QualityFactorType, 2);
    EXPECT_EQ(job.ShowCenter, 1);
    EXPECT_TRUE(job.ShowStationNames);
    EXPECT_TRUE(job.ReverseOrientation);
    EXPECT_EQ(job.NormType, 0);
    ASSERT_EQ(job.FullSolutions.size(), 1u);
    EXPECT_EQ(job.SolutionTypes.size(), 1u);
    EXPECT_EQ(job.FullSolutions[0].Classification, "-");
}

TEST(SolutionFile, CountsBeyondTheirBoundsAreRefused)
{
    ScratchDir dir;
    SMTThreadStruct job;
    JobTests::FillFinishedJob(job, 1);
    IniFile good;
    job.WriteIni(good);
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // Each of these is refused: the largest int, a negative count and a count that is no number,
    // then 13 and -1 depth variants, and 500 additional parameters.
    const Case cases[] = {
        {"Extended", "SolutionsCount", "2147483647"},
        {"Extended", "SolutionsCount", "-5"},
        {"Extended", "SolutionsCount", "many"},
        {"Extended", "AddDatasCount", "13"},
        {"Extended", "AddDatasCount", "-1"},
        {"AddParams", "Count", "500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // Each case copies the valid file and changes one key, so only that key can cause the
        // refusal.
        IniFile bad(good);
        bad.WriteString(c.section, c.key, c.value);
        SMTThreadStruct r;
        EXPECT_THROW(r.ReadIni(bad), Orvanda::OrvException);
    }
    IniFile twelve(good);
    // Twelve depth variants is still accepted.
    twelve.WriteString("Extended", "AddDatasCount", "12");
    SMTThreadStruct r;
    r.ReadIni(twelve);
    EXPECT_EQ(r.DepthOffsets.size(), 12u);
    IniFile notNumber(good);
    // A malformed number such as "1.5.2" throws OrvEConversionError.
    notNumber.WriteString("Info", "Depth", "1.5.2");
    SMTThreadStruct n;
    EXPECT_THROW(n.ReadIni(notNumber), Orvanda::OrvEConversionError);
}

TEST(SolutionFile, TruncatedAndGarbageFilesFailCleanly)
{
    ScratchDir dir;
    SMTThreadStruct job;
    JobTests::FillFinishedJob(job, 1);
    job.SaveToFile(dir.File("t.qcf"));
    const std::string text = ReadText(dir.File("t.qcf"));
    // The fixed seed keeps the 24 passes the same on every run.
    std::mt19937 random(7);
    for (int pass = 0; pass < 24; ++pass) {
        // The cut length is below the text's size, so each pass reads a truncated file; odd passes
        // also overwrite up to 20 bytes with random values.
        std::string cut = text.substr(0, random() % text.size());
        if (pass % 2) {
            // The empty check avoids taking a remainder by zero.
            for (int k = 0; k < 20 && !cut.empty(); ++k)
                cut[random() % cut.size()] = static_cast<char>(random() % 256);
        }
        IniFile ini;
        ini.SetText(cut);
        SMTThreadStruct r;
        // Each pass must either throw OrvException or give full solutions, types and relative
        // depths of equal length. Any other exception, or a crash, fails the test.
        try {
            r.ReadIni(ini);
            EXPECT_EQ(r.FullSolutions.size(), r.SolutionTypes.size());
            EXPECT_EQ(r.FullSolutions.size(), r.RelativeDepths.size());
        } catch (const Orvanda::OrvException&) {
        }
    }
}

TEST(SolutionFile, RakesReadBackAsTheInversionGaveThem)
{
    // Rakes are derived again from strikes, dips and axes on reading; for solutions of the core
    // they come back as the core computed them.
    ThreadItem item;
    // A real inversion run by SMTThread::Execute supplies the core's own solutions instead of
    // filled values.
    item.Job = std::make_unique<SMTThreadStruct>();
    item.Job->NormType = 1;
    item.Job->JacknifeTest = true;
    item.Job->NominalInput = JobTests::MakeInput(9, 4);
    SMTThread::Execute(&item);
    // On failure, StatusText carries the core's reason into the test message.
    ASSERT_EQ(item.GetState(), JobCompleted) << item.Job->StatusText;
    ScratchDir dir;
    item.Job->SaveToFile(dir.File("r.qcf"));
    auto back = ReadBack(dir.File("r.qcf"));
    ASSERT_EQ(back->FullSolutions.size(), item.Job->FullSolutions.size());
    // This is the difference of two angles on the circle: remainder maps A - B into [-180, 180].
    // For example, 359 and -1 give remainder(360, 360) = 0.
    auto angle = [](double A, double B) { return std::fabs(std::remainder(A - B, 360.0)); };
    // The first index picks the solutions written (0) or those read back (1); the second picks
    // full, trace-null or double-couple.
    const std::vector<FaultSolution>* kinds[2][3] = {
        {&item.Job->FullSolutions, &item.Job->TraceNullSolutions, &item.Job->DoubleCoupleSolutions},
        {&back->FullSolutions, &back->TraceNullSolutions, &back->DoubleCoupleSolutions}};
    for (int k = 0; k < 3; ++k)
        for (std::size_t n = 0; n < kinds[0][k]->size(); ++n) {
            const FaultSolution& written = (*kinds[0][k])[n];
            const FaultSolution& read = (*kinds[1][k])[n];
            EXPECT_LT(angle(written.RakeA, read.RakeA), 1e-6) << k << " " << n;
            EXPECT_LT(angle(written.RakeB, read.RakeB), 1e-6) << k << " " << n;
        }
}

TEST(SolutionFile, KeysOfEachSectionInWriteOrder)
{
    ScratchDir dir;
    SMTThreadStruct job;
    JobTests::FillFinishedJob(job, 1);
    job.SaveToFile(dir.File("k.qcf"));
    const IniFile ini(dir.File("k.qcf"));
    // FileInfo holds the generator and the full version, then the version's three parts.
    EXPECT_EQ(ini.ReadSection("FileInfo"),
              (std::vector<std::string>{"Generator", "Version", "MajorVersion", "MinorVersion", "Release"}));
    EXPECT_EQ(ini.ReadString("FileInfo", "Version", ""), "3.9.3");
    EXPECT_EQ(ini.ReadString("FileInfo", "MajorVersion", ""), "3");
    EXPECT_EQ(ini.ReadString("FileInfo", "MinorVersion", ""), "9");
    EXPECT_EQ(ini.ReadString("FileInfo", "Release", ""), "3");
    EXPECT_EQ(ini.ReadSection("Params"),
              (std::vector<std::string>{"ReverseOrientation", "ReverseX", "ReverseY", "ThreadID", "MBIFilename",
                                        "ShowCenter", "ShowStationNames", "PlusColor", "MinusColor", "PlusSymbol",
                                        "MinusSymbol", "wu", "dc", "ax", "st", "QualityFactorType", "NormType"}));
    EXPECT_EQ(ini.ReadString("Params", "ReverseOrientation", ""), "1");
    EXPECT_EQ(ini.ReadString("Params", "ReverseX", ""), "0");
    EXPECT_EQ(ini.ReadSection("Info"),
              (std::vector<std::string>{"ReversePolarization", "Date", "Operator", "Description", "X", "Y", "Z",
                                        "Longitude", "Latitude", "Depth", "Data", "Czas"}));
    EXPECT_EQ(ini.ReadSection("Extended"),
              (std::vector<std::string>{"DepthTest", "JacknifeTest", "SolutionsCount", "AddDatasCount"}));

    // Each solution section has these 28 keys followed by the 36 keys Covariance11 to
    // Covariance66, row by row.
    std::vector<std::string> solutionKeys = {"RuptureTime",   "SeismicMoment", "TotalMoment",    "Error",
                                             "EXPL",          "CLVD",          "DBCP",           "AAxisTrend",
                                             "BAxisTrend",    "AAxisPlunge",   "BAxisPlunge",    "RakeA",
                                             "RakeB",         "MomentMagnitude", "QualityFactor", "P-AxisTrend",
                                             "T-AxisTrend",   "B-AxisTrend",   "P-AxisPlunge",   "T-AxisPlunge",
                                             "B-AxisPlunge",  "Classification", "Tensor1",       "Tensor2",
                                             "Tensor3",       "Tensor4",       "Tensor5",        "Tensor6"};
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j)
            solutionKeys.push_back("Covariance" + std::to_string(i) + std::to_string(j));
    // The unnumbered sections and the 000000 sections hold the same key list, so the nominal entry
    // is written twice.
    for (const char* section : {"FullSolution", "TraceNullSolution", "DoubleCoupleSolution", "FullSolution000000",
                                "TraceNullSolution000000", "DoubleCoupleSolution000000"}) {
        SCOPED_TRACE(section);
        EXPECT_EQ(ini.ReadSection(section), solutionKeys);
    }
    // Both copies of the nominal entry carry its labels.
    EXPECT_EQ(ini.ReadString("SolutionTypes", "000000", ""), "N");
    EXPECT_EQ(ini.ReadString("SolutionDescriptions", "000000", ""), "--------");
    EXPECT_EQ(ini.ReadString("RelativeDepths", "000000", ""), "0");
    const std::vector<std::string> sections = ini.ReadSections();
    // Gives the position of a section in file order; a missing section gives the size of the list.
    const auto at = [&](const char* AName) {
        return std::find(sections.begin(), sections.end(), AName) - sections.begin();
    };
    // Sections run in this order: the unnumbered solution sections, Extended, the three label
    // lists, the numbered entries, AddParams, then the AddDatas sections.
    EXPECT_LT(at("DoubleCoupleSolution"), at("Extended"));
    EXPECT_LT(at("Extended"), at("SolutionTypes"));
    EXPECT_LT(at("SolutionTypes"), at("SolutionDescriptions"));
    EXPECT_LT(at("SolutionDescriptions"), at("RelativeDepths"));
    EXPECT_LT(at("RelativeDepths"), at("FullSolution000000"));
    EXPECT_LT(at("DoubleCoupleSolution000004"), at("AddParams"));
    EXPECT_LT(at("AddParams"), at("AddDatas000"));
    // Depths is the last key of an AddDatas section.
    EXPECT_EQ(ini.ReadSection("AddDatas000").back(), "Depths");
}
