#pragma once
// One phase-marker definition: a named pick the user sets on a trace (an onset, a pulse end) and how
// the program treats it: colour, kind (single, or the beginning or end of a block pairing two
// markers), partner, phase type, the simple ray model of the phase, whether the pick pair enters
// the moment tensor inversion, and a keyboard shortcut. Stored in the settings store (one key per
// definition) and in markers XML files.
#include "main/core/color/TColor.h"
#include "main/core/xml/XMLExporter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tavo {

class SettingsStore;

enum MarkerTypeCode : std::uint8_t { mtNone = 0, mtBlockBegin = 1, mtBlockEnd = 2, mtSingle = 3 };
enum WaveTypeCode : std::uint8_t { wtDefault = 0, wtPrimary = 1, wtSecondary = 2, wtSurface = 3, wtTertiary = 4 };

// The ray-model values a definition can hold: the ranges of the marker editor's boxes. A value read
// from a file or the settings store is brought into its range.
constexpr int MarkerVelocityMin = 0;               // m/s
constexpr int MarkerVelocityMax = 12000;
constexpr int MarkerAdditionalDistanceMin = 0;     // m
constexpr int MarkerAdditionalDistanceMax = 10000;
constexpr int MarkerTakeoffMin = 0;                // degrees
constexpr int MarkerTakeoffMax = 90;

class MarkerDescription {
public:
    std::string Name;
    TColor Color = 0;
    std::uint8_t MarkerType = mtNone;
    std::string RelatedName;
    std::int32_t ID = 9999;
    std::string Description;
    bool Active = false;
    std::uint8_t WaveType = wtDefault;
    bool Refraction = false;
    bool RefractionTop = false;
    double Velocity = 0;
    double AdditionalDistance = 0;
    double Takeoff = 0;
    bool Default = false;
    bool SMTInversion = false;
    // Keyboard character (Windows-1250 byte) that places this marker; 0 for none.
    char Shortcut = 0;

    // Writes the sixteen values into the key AKey of the store (creating it).
    void WriteRegistry(const std::string& AKey, SettingsStore& AStore) const;
    // Reads the values back; a missing value keeps the field's current value, and so does a stored
    // value that is no number (that one is also added to AProblems, when given, with a readable
    // text). Name is not read (the caller sets it from the key's name).
    void ReadRegistry(const std::string& AKey, const SettingsStore& AStore,
                      std::vector<std::string>* AProblems = nullptr);

    // Adds the `marker` element under the document's cursor and returns it; the cursor stays.
    XMLNode WriteXML(XMLExporter& ADoc) const;
    // Fills the fields from the params of the cursor (a `marker` element), by file version;
    // missing params and unconvertible values throw the XML layer's exceptions. True.
    bool ReadXML(XMLExporter& ADoc, double AFileVersion);
};

// "none", "block_begin", "block_end", "single"; empty for other values.
std::string GetMarkerTypeText(std::uint8_t AMarkerType);
// "default", "primary", "secondary", "surface", "tertiary"; empty for other values.
std::string GetWaveTypeText(const MarkerDescription& ADefinition);
std::string GetWaveTypeText(std::uint8_t AWaveType);
// The codes of those texts (exact, case-sensitive); any other text is 0.
std::uint8_t MarkerTypeFromText(const std::string& AText);
std::uint8_t WaveTypeFromText(const std::string& AText);

} // namespace Tavo
