// make-repository OUTPUT-FOLDER: writes the data shipped in the program's repository folder.
//
//   markers/markers-iso-smt_only.xml    the direct P onset pair Po/Pe, picked for the inversion
//   markers/markers-iso.xml             the same, with P and S window pairs for the spectral module
//   markers/markers-all-smt_only.xml    Po/Pe and the two refracted P pairs of the layered model
//   markers/markers-all.xml             the same, with the P and S window pairs
//   markers/markers-tomo.xml            Po/Pe for the 1-D ray-tracing model, with the window pairs
//   settings/settings-spectral_analysis-synthetic_seismograms.xml   the spectral module's defaults
//
// The first-run wizard imports one marker set and the spectral settings of its profile; the
// velocity pairs take their speeds from the preferences' simple velocity model (Default), so the
// same sets serve every site. No site velocity models or site spectral settings are made here.
#include "main/core/OrvException.h"
#include "main/core/markers/MarkerBaseClass.h"
#include "main/core/platform/Folders.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/platform/TempFolder.h"
#include "main/spectral/SpectralSettings.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Tavo::MarkerDescription;

// A block pair: the begin marker (the pick the user sets first) and its end marker.
struct PairSpec {
    const char* Begin;
    const char* End;
    const char* BeginText;
    const char* EndText;
    std::uint8_t Wave;
    bool Smt;          // the pair's amplitudes enter the moment tensor inversion
    bool Refraction;   // a refracted wave of the layered model
    bool RefractionTop;
    double Velocity;           // m/s, used when the marker's Default box is cleared
    double AdditionalDistance; // m
    double Takeoff;            // degrees
    Tavo::TColor BeginColour;
    Tavo::TColor EndColour;
    char Shortcut;
};

const PairSpec Direct{"Po", "Pe", "Direct P onset", "Direct P pulse end", Tavo::wtPrimary, true, false, false,
                      5000, 0, 0, 255, 16711680, 'P'};
const PairSpec RefractedTop{"Pt", "Pte", "P onset refracted from the top boundary", "Pulse end of Pt",
                            Tavo::wtPrimary, true, true, true, 5900, 300, 64, 32768, 8421376, 'T'};
const PairSpec RefractedBottom{"Pb", "Pbe", "P onset refracted from the bottom boundary", "Pulse end of Pb",
                               Tavo::wtPrimary, true, true, false, 5600, 500, 72, 8388736, 33023, 'B'};
const PairSpec PWindow{"PStart", "PEnd", "Start of the P window of the spectral analysis",
                       "End of the P window of the spectral analysis", Tavo::wtPrimary, false, false, false,
                       5000, 0, 0, 32896, 4210816, 0};
const PairSpec SWindow{"SStart", "SEnd", "Start of the S window of the spectral analysis",
                       "End of the S window of the spectral analysis", Tavo::wtSecondary, false, false, false,
                       2900, 0, 0, 16711935, 16512, 0};

void AddPair(Tavo::MarkerBaseClass& AMarkers, const PairSpec& APair) {
    MarkerDescription begin = Tavo::PresetMarkerDescription(APair.Begin);
    begin.ID = AMarkers.GetCount() + 1;
    begin.Color = APair.BeginColour;
    begin.MarkerType = Tavo::mtBlockBegin;
    begin.RelatedName = APair.End;
    begin.Description = APair.BeginText;
    begin.Active = true;
    begin.WaveType = APair.Wave;
    begin.Default = true;
    begin.SMTInversion = APair.Smt;
    begin.Refraction = APair.Refraction;
    begin.RefractionTop = APair.RefractionTop;
    begin.Velocity = APair.Velocity;
    begin.AdditionalDistance = APair.AdditionalDistance;
    begin.Takeoff = APair.Takeoff;
    begin.Shortcut = APair.Shortcut;
    AMarkers.Add(begin);

    MarkerDescription end = begin;
    end.Name = APair.End;
    end.ID = AMarkers.GetCount() + 1;
    end.Color = APair.EndColour;
    end.MarkerType = Tavo::mtBlockEnd;
    end.RelatedName = APair.Begin;
    end.Description = APair.EndText;
    end.SMTInversion = false;
    end.Shortcut = 0;
    AMarkers.Add(end);
}

void WriteMarkerSet(const std::string& AFileName, const std::vector<const PairSpec*>& APairs) {
    // The marker list keeps a store; a private scratch one, removed with the temporary folder.
    Tavo::SettingsStore store(Tavo::CreateUniqueFile(Tavo::PrivateTempFolder(), "markers-", ".ini"));
    Tavo::MarkerBaseClass markers(store);
    markers.Clear();
    for (const PairSpec* pair : APairs) AddPair(markers, *pair);
    if (!markers.SaveXML(AFileName)) throw Orvanda::OrvEIOError(("Cannot write " + AFileName).c_str());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    try {
        const std::string markers = folder + "/markers";
        const std::string settings = folder + "/settings";
        for (const std::string& sub : {markers, settings})
            if (!Tavo::ForceDirectories(sub)) throw Orvanda::OrvEIOError(("Cannot create " + sub).c_str());
        WriteMarkerSet(markers + "/markers-iso-smt_only.xml", {&Direct});
        WriteMarkerSet(markers + "/markers-iso.xml", {&Direct, &PWindow, &SWindow});
        WriteMarkerSet(markers + "/markers-all-smt_only.xml", {&Direct, &RefractedTop, &RefractedBottom});
        WriteMarkerSet(markers + "/markers-all.xml", {&Direct, &RefractedTop, &RefractedBottom, &PWindow, &SWindow});
        WriteMarkerSet(markers + "/markers-tomo.xml", {&Direct, &PWindow, &SWindow});
        const std::string spectral = settings + "/settings-spectral_analysis-synthetic_seismograms.xml";
        if (!Tavo::ExportSpectralSettings(spectral, Tavo::SpectralSettings{}))
            throw Orvanda::OrvEIOError(("Cannot write " + spectral).c_str());
        Tavo::EmptyPrivateTempFolder();
    } catch (const Orvanda::OrvException& e) {
        std::fprintf(stderr, "%s\n", e.Message());
        return 1;
    }
    return 0;
}
