#pragma once
// The 66 options of the spectral analysis module: preprocessing of the velocity and displacement
// traces, FFT length, attenuation correction, source-parameter constants, graph options, result
// list filters and export options. One field per value of the settings store's section
// "SpectralAnalysis", named like that value; the field initialisers are the defaults.
//
// Persistence: the settings store (bools "1"/"0", integers decimal, reals in the general number
// form, texts as they stand) and the XML settings file (element `settings`, module
// "spectral_analysis", version "1.2"). Every value that comes from outside is brought into the
// range of its control (SpectralSettings::Clamp).
#include "main/core/xml/XMLExporter.h"

#include <string>
#include <vector>

namespace Tavo {

class SettingsStore;

struct SpectralSettings {
    // Velocity trace (the numbers are the pipeline steps the module shows).
    bool SingleComponentCorrection = true; // (1) x sqrt(3)
    int IntegrateAfter = 2;                // 0 .. 5: step after which the displacement is integrated
    bool RemoveMean = true;                // (2)
    bool Detrend = false;                  // (3)
    bool UseTaper = false;                 // (4)
    int TaperType = 0;                     // window type 0 .. 5
    double Percentage = 0.05;              // 0 .. 1: tapered part of the trace
    bool CosineTaper = true;               // (5)
    int CosineTaperLength = 5;             // samples at each end
    // Displacement trace.
    bool RemoveMeanDisplacement = false;
    bool DetrendDisplacement = false;
    bool UseTaperDisplacement = false;
    int TaperTypeDisplacement = 0;
    double PercentageDisplacement = 0.05;
    bool CosineTaperDisplacement = true;
    int CosineTaperLengthDisplacement = 5;
    // FFT: the next power of two of the window, or 2^FFTLengthExponent.
    bool DynamicLength = false;
    int FFTLengthExponent = 12;
    // Attenuation: quality factor and path velocity (m/s) of the default, P and S waves.
    bool CorrectAttenuation = true;
    double QualityFactor = 400;
    double QualityFactorP = 400;
    double QualityFactorS = 200;
    double Velocity = 5700;
    double VelocityP = 5600;
    double VelocityS = 3240;
    bool UseCutoffFrequency = true;
    double CutoffFrequency = 40; // Hz
    // Source: velocity in the source area (m/s), radiation corrections Rc*, free-surface Fc,
    // site Sc, density (kg/m3), radius constants.
    double VelocityInSource = 5700;
    double VelocityInSourceP = 4800;
    double VelocityInSourceS = 2780;
    double Rc = 1.0;
    double RcP = 0.52;
    double RcS = 0.63;
    double Fc = 1.0;
    double Sc = 1.0;
    double Density = 2750;
    bool UseMadariaga = true; // 2.01 for P and 1.32 for S
    double RadiusDefault = 2.01;
    double RadiusP = 2.01;
    double RadiusS = 1.32;
    // Graph.
    bool LockAnalysis = false; // drop selections as they arrive
    bool ShowDisplacement = true;
    bool XLinearScale = false;
    bool YLinearScale = false;
    bool MaximizeGraph = false;
    bool EqualAxes = false;
    bool FixedX = false;
    bool FixedY = false;
    std::string XMin = "1";
    std::string XMax = "1000";
    std::string YMin = "1e-9";
    std::string YMax = "1e-6";
    bool OmegaLines = false;
    bool ShowCornerFrequency = true;
    bool ShowSpectralLevel = true;
    bool UseMarkerColours = false;
    // Result list filters.
    bool CurrentOnly = false;
    bool CheckedOnly = false;
    bool LockedOnly = false;
    // Export options.
    bool ExportRawInputWaveform = false;
    bool ExportInputWaveform = false;
    bool ExportInputIntegratedWaveform = false;
    bool ExportVelocitySpectrum = false;
    bool ExportDisplacementSpectrum = false;
    bool ExportSettings = false;
    bool ExportBrisuta = true; // the text table beside the XML results

    // Brings every number into its control's range; a real that is not finite takes its default.
    void Clamp();

    bool operator==(const SpectralSettings&) const = default;
};

// The texts of the integration points (IntegrateAfter 0 .. 5); the taper types are the core's
// window names (Orvanda::WindowNames).
extern const char* const IntegrateAfterNames[6];

enum class SpectralSettingKind { Bool, Index, Integer, Real, Text };

// One setting: its store value name (= field name), XML param name, the frame control that shows
// it (check box, drop-down list, spin edit or edit), its range and step, and the version of the
// settings element from which the XML param exists.
struct SpectralSettingInfo {
    const char* Key;
    const char* XmlName;
    const char* Control;
    SpectralSettingKind Kind;
    double Minimum;
    double Maximum;
    double Step;
    double Version;
    bool SpectralSettings::*BoolField;
    int SpectralSettings::*IntField;
    double SpectralSettings::*RealField;
    std::string SpectralSettings::*TextField;
};

// The 66 settings in the order of the XML settings element.
const std::vector<SpectralSettingInfo>& SpectralSettingTable();

// The store section of the settings.
extern const char* const SpectralSettingsSection;
// The default name of an exported settings file.
extern const char* const SpectralSettingsFileName;

// Reads all 66 values from the store section; a missing value, or one that does not read as its
// kind, takes the default. The result is clamped.
SpectralSettings LoadSpectralSettings(const SettingsStore& AStore);
// Writes all 66 values in one batch. False when the store could not be written (the stored file
// then stays as it was).
bool SaveSpectralSettings(SettingsStore& AStore, const SpectralSettings& ASettings);

// Adds the element `settings` (module "spectral_analysis", version "1.2") with one param per
// setting under the document's cursor and returns it; the cursor is restored.
XMLNode WriteSpectralSettingsXML(XMLExporter& ADoc, const SpectralSettings& ASettings);
// A new settings document (header contents "settings", `data`, `settings`) written atomically.
// False when it could not be built or written; an old file then stays as it was.
bool ExportSpectralSettings(const std::string& AFileName, const SpectralSettings& ASettings);
// Reads a settings file into ASettings. False, with ASettings unchanged, when the file does not
// exist or its element belongs to another module. A file that is not a settings document, a missing
// param, a value that does not convert, is not finite, or a list index or whole number outside its
// range throws an OrvException naming the problem; ASettings is then unchanged too. Elements of
// versions 1.0 and 1.1 reset the options they do not hold. Reals are clamped to their ranges.
bool ImportSpectralSettings(const std::string& AFileName, SpectralSettings& ASettings);

} // namespace Tavo
