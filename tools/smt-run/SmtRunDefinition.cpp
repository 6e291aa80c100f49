/*
 * Builds an inversion job from a signal definition the way the program does from an open
 * seismogram, and parses this mode's options. FillJobFromDefinition runs its steps in a fixed
 * order: settings, then --set overrides, the ray-tracing table, markers in a scratch store, the
 * waveform opened through the reader plug-ins, the properties applied to a SignalFile, and last
 * the input and job record. Along the way it changes process-wide state: DefaultPreferences,
 * GlobalGeneralData.FeatureTomography, ReverseOrientation and a static ray table. InputCsv writes
 * the usable lines back in the form ReadInputCsv reads.
 */
#include "tools/smt-run/SmtRunDefinition.h"

#include "main/core/OrvException.h"
#include "main/core/globals/GeneralData.h"
#include "main/core/helpers/MessageValues.h"
#include "main/core/helpers/Versions.h"
#include "main/core/markers/MarkerBaseClass.h"
#include "main/core/network/NetFileInfo.h"
#include "main/core/platform/AtomicFile.h"
#include "main/core/platform/Folders.h"
#include "main/core/platform/Numbers.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/platform/TempFolder.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/preferences/StoredPreferences.h"
#include "main/engine/VelocityModelBase.h"
#include "main/seismogram/document/DocumentFiles.h"
#include "main/seismogram/document/JobPreparation.h"
#include "main/seismogram/document/PathParts.h"
#include "main/seismogram/document/SeismogramProperties.h"
#include "main/seismogram/document/SignalFile.h"

#include <cstdio>
#include <memory>
#include <sys/stat.h>

namespace Tavo::SmtRun {

using Orvanda::OrvEWrongOperation;

const char* const DefinitionUsage =
    "       smt-run DEFINITION.qci [--norm L1|L2] [--quality N] [--jackknife] [-o FILE.qcf] [--xml FILE.xml]\n"
    "               [--settings FILE.ini] [--markers FILE.xml] [--model FILE.qtm] [--network-folder DIR]\n"
    "               [--set CONTROL=VALUE]... [--print-input]\n"
    "       A definition is inverted with the program's settings: those of the settings store\n"
    "       $XDG_CONFIG_HOME/tavo/tavo.ini (else ~/.config/tavo/tavo.ini) or of --settings FILE.ini,\n"
    "       read only. Without a store, the settings of a first start whose configuration tool was\n"
    "       finished with its defaults (profile \"Simple layered model with refracted waves\", its marker\n"
    "       set from the repository beside smt-run). --markers, --model and --set replace the marker\n"
    "       definitions, the ray-tracing table and single settings for this run.\n";

namespace {

// True whenever stat succeeds, whatever the entry is, a folder included.
bool Exists(const std::string& APath) {
    struct stat st {};
    return ::stat(APath.c_str(), &st) == 0;
}

// The folder of the marker sets shipped beside the program, which a first start copies into the
// user's repository.
std::string ShippedMarkerSet(std::string_view AFile) {
    return ProgramFolder() + "/repository/markers/" + std::string(AFile);
}

// Marker definitions that live only for this run, in a settings store of the private temporary
// folder: from a markers file, else copied from the settings store, else (no store) the default
// profile's marker set.
std::unique_ptr<MarkerBaseClass> LoadMarkers(const std::string& AMarkersFile, const std::string& AStoreFile,
                                             std::unique_ptr<SettingsStore>& AStore) {
    // A new scratch file on each call. When the markers come from the store, the store's whole
    // text is copied into it, so anything written through the returned store lands in the copy and
    // never in the store file.
    const std::string scratch = CreateUniqueFile(PrivateTempFolder(), "markers-", ".ini");
    if (AMarkersFile.empty() && !AStoreFile.empty()) WriteFileAtomically(scratch, ReadWholeFile(AStoreFile));
    // AStore is handed back because the markers are built on it; the caller must keep it alive as
    // long as the markers.
    AStore = std::make_unique<SettingsStore>(scratch);
    auto markers = std::make_unique<MarkerBaseClass>(*AStore);
    // With --markers, nothing is copied and the scratch store starts empty; a markers file that
    // does not load is refused.
    if (!AMarkersFile.empty() && !markers->LoadXML(AMarkersFile))
        throw OrvEWrongOperation(("Marker definitions file " + AMarkersFile + " does not exist.").c_str());
    if (AMarkersFile.empty() && AStoreFile.empty()) {
        const std::string shipped = ShippedMarkerSet(CreatorMarkerSetFile(DefaultProfile().MarkerSet));
        if (!markers->LoadXML(shipped))
            throw OrvEWrongOperation(("There is no settings store, and the marker set " + shipped +
                                      " of a first start does not exist. Name the marker definitions with --markers.")
                                         .c_str());
    }
    return markers;
}

// The settings store of this run (--settings, else the user's); empty when the user has none.
std::string SettingsStoreFile(const std::string& ASettingsFile) {
    // An empty name falls back to the default store when it exists and otherwise gives "", which
    // means first-start settings. A named file that is missing is an error, not a fallback.
    if (ASettingsFile.empty()) return Exists(SettingsStore::DefaultFileName()) ? SettingsStore::DefaultFileName() : "";
    if (!Exists(ASettingsFile)) throw Orvanda::OrvEIOError(("Settings file " + ASettingsFile + " does not exist.").c_str());
    return ASettingsFile;
}

// The ray-tracing table, kept for the whole run (the preferences point at it).
void LoadRayTable(const std::string& AFileName) {
    // Static, so the table outlives every caller and the pointer kept in the preferences stays
    // valid; a second call loads into the same object.
    static VelocityModelBase table;
    if (!table.LoadFromFile(AFileName, false))
        throw OrvEWrongOperation(("Ray-tracing table " + AFileName + " cannot be loaded: " + table.LoadError()).c_str());
    DefaultPreferences().Model = &table;
}

// The ray-tracing table of --model, used.
void UseRayTable(const std::string& AFileName) {
    LoadRayTable(AFileName);
    // --model forces the table's use: UseModel is checked and FeatureTomography set, whatever the
    // settings said.
    DefaultPreferences().SetChecked("UseModel", true);
    GlobalGeneralData.FeatureTomography = true;
}

std::string CsvText(const std::string& AText) {
    // ReadInputCsv splits at commas and line ends and knows no quoting, so a text holding one is
    // refused rather than written into a line it would break.
    if (AText.find_first_of(",\r\n") != std::string::npos)
        throw OrvEWrongOperation(
            ("The text '" + ShortenedForMessage(AText) + "' cannot be written into a CSV field.").c_str());
    return AText;
}

} // namespace

bool DefinitionOptions::Take(int argc, char** argv, int& AIndex) {
    const std::string arg = argv[AIndex];
    // --print-input takes no value; every other option here consumes the next argument.
    if (arg == "--print-input") {
        PrintInput = true;
        return true;
    }
    if (arg != "--markers" && arg != "--model" && arg != "--network-folder" && arg != "--settings" && arg != "--set")
        return false;
    // A valued option given as the last argument throws instead of returning false.
    if (AIndex + 1 >= argc) throw OrvEWrongOperation(("The option " + arg + " needs a value.").c_str());
    const std::string value = argv[++AIndex];
    if (arg == "--markers") {
        Markers = value;
    } else if (arg == "--model") {
        Model = value;
    } else if (arg == "--network-folder") {
        NetworkFolder = value;
    } else if (arg == "--settings") {
        SettingsFile = value;
    } else {
        // Splits at the first '=': "A=b=c" sets A to "b=c" and "A=" sets A to an empty value,
        // while "=b" and text without '=' are refused.
        const std::size_t equals = value.find('=');
        if (equals == std::string::npos || equals == 0)
            throw OrvEWrongOperation(("--set takes CONTROL=VALUE, not '" + ShortenedForMessage(value) + "'.").c_str());
        Settings.emplace_back(value.substr(0, equals), value.substr(equals + 1));
    }
    return true;
}

bool IsDefinitionFile(const std::string& AFileName) { return IsDefinitionFileName(AFileName); }

std::string InputCsv(const SMTInputData& AInput) {
    // The columns are ReadInputCsv's required ones plus marker. Duration is left out, since the
    // reader recomputes it as end - start.
    std::string text = "name,id,component,marker,start,end,displacement,incidence,azimuth,takeoff,distance,density,"
                       "velocity\n";
    for (const SMTInputLine& l : AInput.InputData) {
        text += CsvText(l.name) + "," + IntToStr(l.id) + "," + CsvText(l.component) + "," + CsvText(l.marker);
        for (const double v : {l.start, l.end, l.displacement, l.incidence, l.azimuth, l.takeoff, l.distance, l.density,
                               l.velocity})
            text += "," + FloatToStrGeneral(v, 17, '.');
        text += "\n";
    }
    return text;
}

bool FillJobFromDefinition(const std::string& AFileName, const DefinitionOptions& AOptions, SMTThreadStruct& AJob) {
    std::string message;
    if (!CheckFileInfoVersion(AFileName, false, message)) throw OrvEWrongOperation((AFileName + ": " + message).c_str());
    if (!Exists(AFileName)) throw Orvanda::OrvEIOError(("Signal definition " + AFileName + " does not exist.").c_str());

    // Settings of this run, as the program holds them at its start.
    HeadlessPreferences& preferences = DefaultPreferences();
    // Settings are loaded before --set, and --set is applied before FeatureTomography and
    // ReverseOrientation are read, so a --set of either control takes effect.
    const std::string storeFile = SettingsStoreFile(AOptions.SettingsFile);
    if (storeFile.empty())
        SetFirstStartPreferences(preferences);
    else
        LoadStoredPreferences(SettingsStore(storeFile), preferences);
    for (const auto& [control, value] : AOptions.Settings) preferences.Set(control, value);
    GlobalGeneralData.FeatureTomography = preferences.Checked("FeatureTomography");
    ReverseOrientation = preferences.Checked("ReverseOrientation");
    // --model wins; otherwise the table named in the settings is loaded only when tomography is on
    // and a file is named.
    if (!AOptions.Model.empty())
        UseRayTable(AOptions.Model);
    else if (GlobalGeneralData.FeatureTomography && !preferences.Text("VelocityModelFile").empty())
        LoadRayTable(preferences.Text("VelocityModelFile"));
    // Declared before markers so that it is destroyed after them, since the markers use this
    // store.
    std::unique_ptr<SettingsStore> store;
    const std::unique_ptr<MarkerBaseClass> markers = LoadMarkers(AOptions.Markers, storeFile, store);

    // The document, as the open command makes it.
    std::unique_ptr<IniFile> definition = OpenDefinition(AFileName);
    const std::string waveform = WaveformOfDefinition(*definition);
    ReaderHost readers;
    readers.Load();
    LogList log;
    SignalHandle container;
    // A reader's exception is rethrown as OrvEWrongOperation naming the waveform; a null container
    // with no exception means no plug-in took the file.
    try {
        container = readers.Open(waveform, &log, preferences.Text("CommandLine"));
    } catch (const Orvanda::OrvException& e) {
        throw OrvEWrongOperation(("Cannot read the waveform " + waveform + ": " + e.Message()).c_str());
    }
    if (!container) throw OrvEWrongOperation(("No reader plug-in reads the waveform " + waveform + ".").c_str());
    SignalFile document(std::move(container), std::move(definition), markers.get());

    // The properties dialog's values, applied without the dialog.
    const SeismogramPropertiesValues values = FillSeismogramProperties(document);
    // For a definition named without a folder, FolderOf gives an empty text, and "." then stands
    // for the current folder.
    const std::string networkFolder = AOptions.NetworkFolder.empty() ? FolderOf(AFileName) : AOptions.NetworkFolder;
    if (!ApplySeismogramProperties(document, values, networkFolder.empty() ? "." : networkFolder))
        throw OrvEWrongOperation(("The recording " + waveform +
                                  " has no station records and its definition names no network configuration file.")
                                     .c_str());

    // The input, as the job preparation takes it.
    document.ApplyProcessingSettings(preferences);
    document.UpdateSMTInput();
    for (const std::string& problem : document.InputProblems) std::fprintf(stderr, "smt-run: %s\n", problem.c_str());
    const int usable = document.PrepareInversionInput(AJob.NominalInput, AJob.AddParams);
    // Printing returns before the count check, so the input is shown even with fewer than six
    // usable lines.
    if (AOptions.PrintInput) {
        std::fputs(InputCsv(AJob.NominalInput).c_str(), stdout);
        return false;
    }
    // Five usable lines are refused; six go on.
    if (usable < 6) throw OrvEWrongOperation("Insufficient number of markers. Please mark more first arrivals.");

    // The rest of the record as the job preparation fills it.
    FillJobRecord(AJob, document, values, preferences);
    return true;
}

} // namespace Tavo::SmtRun
