// smt-run: one inversion job from a CSV input, run to the end on the worker's body.
//   smt-run INPUT.csv [--norm L1|L2] [--quality N] [--jackknife] [-o FILE.qcf] [--xml FILE.xml]
// or from a signal definition and its waveform (see SmtRunDefinition.h).
#include "main/core/OrvException.h"
#include "main/core/platform/AtomicFile.h"
#include "main/core/platform/Numbers.h"
#include "main/engine/SMTThread.h"
#include "tools/smt-run/SmtRunCsv.h"
#include "tools/smt-run/SmtRunDefinition.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

namespace {

// Prints both modes' usages. Exit code 2 marks a usage error, apart from the 1 of a failed run.
int Usage()
{
    std::fputs("usage: smt-run INPUT.csv [--norm L1|L2] [--quality N] [--jackknife] [-o FILE.qcf] [--xml FILE.xml]\n",
               stderr);
    std::fputs(Tavo::SmtRun::DefinitionUsage, stderr);
    return 2;
}

int Run(int argc, char** argv)
{
    std::string input, qcf, xml;
    Tavo::SmtRun::DefinitionOptions definition;
    auto job = std::make_unique<Tavo::SMTThreadStruct>();
    // The default norm is L2: NormType 1 is L2 and 0 is L1.
    job->NormType = 1;
    // --quality, else the preferences' choice for a definition and 2 for a CSV input.
    int quality = 0;
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        // An option missing its value matches no branch and reaches the usage at the end: "--norm"
        // as the last argument exits with 2.
        const bool hasValue = k + 1 < argc;
        if (arg == "--norm" && hasValue) {
            const std::string norm = argv[++k];
            if (norm != "L1" && norm != "L2")
                return Usage();
            job->NormType = norm == "L1" ? 0 : 1;
        } else if (arg == "--quality" && hasValue) {
            if (!Tavo::TryStrToInt(argv[++k], quality) || quality < 1 || quality > 3)
                return Usage();
        } else if (arg == "--jackknife") {
            job->JacknifeTest = true;
        } else if (arg == "-o" && hasValue) {
            qcf = argv[++k];
        } else if (arg == "--xml" && hasValue) {
            xml = argv[++k];
        } else if (definition.Take(argc, argv, k)) {
        } else if (!arg.empty() && arg[0] != '-' && input.empty()) {
            // Only the first non-option argument is the input; a second one is a usage error.
            // Definition options are parsed for a CSV input too, but they act only on a .qci, and
            // a missing value there throws, so it exits with 1.
            input = arg;
        } else {
            return Usage();
        }
    }
    if (input.empty())
        return Usage();
    if (job->JacknifeTest && job->NormType != 1) {
        std::fputs("smt-run: the jackknife applies to L2 only; it is not run for an L1 job.\n", stderr);
        job->JacknifeTest = false;
    }

    // Any input not named *.qci is read as CSV.
    if (!Tavo::SmtRun::IsDefinitionFile(input)) {
        Tavo::SmtRun::ReadInputCsv(Tavo::ReadWholeFile(input), job->NominalInput, job->AddParams);
        job->MBIFilename = input;
    } else if (!Tavo::SmtRun::FillJobFromDefinition(input, definition, *job)) {
        return 0; // the input was printed
    }
    // Applied after the job is filled, so --quality overrides the definition's choice.
    if (quality != 0)
        job->QualityFactorType = quality;
    job->ThreadID = "0000:0000";
    job->BuildINP();

    Tavo::ThreadItem item;
    item.Name = job->ThreadID;
    // Read before the job is moved into the item, after which job is null.
    item.FileName = job->MBIFilename;
    item.Norm = job->NormType == 0 ? "L1" : "L2";
    item.Job = std::move(job);
    // Execute runs the job to its end on this thread; the item's state afterwards tells whether it
    // succeeded.
    item.SetState(Tavo::JobRunning);
    Tavo::SMTThread::Execute(&item);
    if (item.GetState() != Tavo::JobCompleted) {
        std::fprintf(stderr, "smt-run: %s\n", item.Job->StatusText.c_str());
        return 1;
    }
    // Output files are written only for a completed job.
    if (!qcf.empty())
        item.Job->SaveToFile(qcf);
    if (!xml.empty())
        item.Job->ExportXML(xml);
    std::printf("%zu solution entries\n", item.Job->FullSolutions.size());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Both exception families end with exit 1; usage errors return 2 from Run without throwing.
    try {
        return Run(argc, argv);
    } catch (const Orvanda::OrvException& e) {
        std::fprintf(stderr, "smt-run: %s\n", e.Message());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "smt-run: %s\n", e.what());
    }
    return 1;
}
