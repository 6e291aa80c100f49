#pragma once
// The signal-definition mode of smt-run: the job is built from a .qci as the program builds it
// from an open seismogram window. The waveform is the one the definition names ([SourceFile]
// FileShort, in the definition's folder), read by the reader plug-ins of <program folder>/plugins;
// the network comes from the waveform's station records or from [Info] NCFFile. The settings are
// the program's: read from the user's settings store ($XDG_CONFIG_HOME/tavo/tavo.ini) or the one
// --settings names, never changing it; without a store they are those of a first start whose
// configuration tool was finished with its default profile (its marker set from the repository
// beside the program). --markers replaces the marker definitions, --model the ray-tracing table,
// and --set any other setting, for this run only.
#include "main/engine/SMTInputData.h"
#include "main/engine/SMTThreadStruct.h"

#include <string>
#include <utility>
#include <vector>

namespace Tavo::SmtRun {

struct DefinitionOptions {
    std::string Markers;       // --markers FILE.xml
    std::string Model;         // --model FILE.qtm: the ray-tracing table, used (UseModel)
    std::string NetworkFolder; // --network-folder DIR: where [Info] NCFFile lies (default: the definition's folder)
    std::string SettingsFile;  // --settings FILE: the settings store to read instead of the user's
    bool PrintInput = false;   // --print-input: print the usable lines as CSV instead of inverting
    std::vector<std::pair<std::string, std::string>> Settings; // --set CONTROL=VALUE

    // Takes the option at argv[AIndex] with its value (AIndex then points at the value). False
    // when the argument is none of these options; OrvEWrongOperation when its value is missing.
    bool Take(int argc, char** argv, int& AIndex);
};

// The usage lines of the mode.
extern const char* const DefinitionUsage;

// True for an input named *.qci.
bool IsDefinitionFile(const std::string& AFileName);

// Fills the job's input, radiation table, event, network and texts from the definition. Refuses
// (OrvEWrongOperation) a definition of another program, a waveform name that is not a plain file
// name, and five or fewer usable picks ("Insufficient number of markers. Please mark more first
// arrivals."). With PrintInput the usable lines go to the standard output and false is returned.
bool FillJobFromDefinition(const std::string& AFileName, const DefinitionOptions& AOptions, SMTThreadStruct& AJob);

// The lines as the CSV that smt-run reads, numbers with 17 significant digits.
std::string InputCsv(const SMTInputData& AInput);

} // namespace Tavo::SmtRun
