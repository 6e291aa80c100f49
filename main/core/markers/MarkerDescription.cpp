/*
 * Converts phase-marker definitions to and from the settings store and markers XML files, and maps
 * marker-type and wave-type codes to their texts and back. WriteRegistry writes every field in one
 * settings batch. ReadRegistry reads through StoredValues, which keeps a field's current value
 * when its entry is missing or is no number, and records a problem text for the latter. ReadXML
 * fills fields by file version. Both read paths clamp the ray-model values with
 * KeepInEditorRanges. The shortcut is held as one Windows-1250 byte and is kept in the store and
 * in XML as UTF-8 text.
 */
#include "main/core/markers/MarkerDescription.h"

#include "main/core/helpers/MessageValues.h"
#include "main/core/platform/Numbers.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/platform/TextCodec.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace Tavo {

namespace {

// A code is the index into its table, so the order must match MarkerTypeCode and WaveTypeCode. The
// FromText lookups start at index 1, so "none", "default" and any unknown text all give 0.
const char* const MarkerTypeTexts[] = {"none", "block_begin", "block_end", "single"};
const char* const WaveTypeTexts[] = {"default", "primary", "secondary", "surface", "tertiary"};

// No shortcut (0) becomes the empty text; any other byte becomes a one-character UTF-8 text.
std::string ShortcutText(char AShortcut) {
    return AShortcut == 0 ? std::string() : Cp1250ToUtf8(std::string(1, AShortcut));
}

// Only the first converted byte is kept, and an empty text gives 0, so the round trip through
// ShortcutText returns the same byte.
char ShortcutFromText(const std::string& AText) {
    const std::string bytes = Utf8ToCp1250(AText);
    return bytes.empty() ? 0 : bytes[0];
}

// Reads stored values of one key, keeping the current value of a field whose stored text is no number.
class StoredValues {
public:
    // FKey is a reference, so the key string must outlive the object; in ReadRegistry it is the
    // caller's AKey.
    StoredValues(const SettingsStore& AStore, const std::string& AKey, std::vector<std::string>* AProblems)
        : FStore(AStore), FKey(AKey), FProblems(AProblems) {}

    // The current value is the default, so a missing entry keeps it; text is never reported as a
    // problem.
    void Text(const char* AName, std::string& AField) const { AField = FStore.ReadString(FKey, AName, AField); }

    template <typename T>
    void Integer(const char* AName, T& AField) const {
        // Accepts the signed and the unsigned 32-bit range, so a colour stored as "4294967295" or
        // as "-1" is read. The value is then converted to T by a plain cast.
        std::int64_t value = 0;
        if (Stored(AName, [&](const std::string& s) {
                return TryStrToInt64(s, value) && value >= std::int64_t(std::numeric_limits<std::int32_t>::min()) &&
                       value <= std::int64_t(std::numeric_limits<std::uint32_t>::max());
            }))
            AField = static_cast<T>(value);
    }

    void Bool(const char* AName, bool& AField) const {
        // Any integer text is accepted and non-zero means true: "2" gives true, while "true" is no
        // number and is reported.
        int value = 0;
        if (Stored(AName, [&](const std::string& s) { return TryStrToInt(s, value); })) AField = value != 0;
    }

    void Real(const char* AName, double& AField) const {
        double value = 0;
        if (Stored(AName, [&](const std::string& s) { return TryStrToFloatAnySeparator(s, value); })) AField = value;
    }

private:
    // An absent entry returns false with no problem entry, so only an entry that is present but
    // refused by AConvert is reported. The report names the key, the field and the shortened text,
    // and gives NumberRefusal's reason.
    template <typename Convert>
    bool Stored(const char* AName, Convert AConvert) const {
        if (!FStore.ValueExists(FKey, AName)) return false;
        const std::string text = FStore.ReadString(FKey, AName, "");
        if (AConvert(text)) return true;
        if (FProblems)
            FProblems->push_back("Marker definition " + ShortenedForMessage(FKey) + ": the stored " + AName + " \"" +
                                 ShortenedForMessage(text) + "\" " + NumberRefusal(text) +
                                 "; the preset value is kept.");
        return false;
    }

    const SettingsStore& FStore;
    const std::string& FKey;
    std::vector<std::string>* FProblems;
};

// Brings the ray-model values into the ranges the marker editor can show and store.
void KeepInEditorRanges(MarkerDescription& ADefinition) {
    // For example, Takeoff 120 becomes 90 and Velocity -5 becomes 0.
    ADefinition.Velocity = std::clamp<double>(ADefinition.Velocity, MarkerVelocityMin, MarkerVelocityMax);
    ADefinition.AdditionalDistance =
        std::clamp<double>(ADefinition.AdditionalDistance, MarkerAdditionalDistanceMin, MarkerAdditionalDistanceMax);
    ADefinition.Takeoff = std::clamp<double>(ADefinition.Takeoff, MarkerTakeoffMin, MarkerTakeoffMax);
}

} // namespace

std::string GetMarkerTypeText(std::uint8_t AMarkerType) {
    // For example, 3 gives "single" and 7 gives "".
    return AMarkerType < std::size(MarkerTypeTexts) ? MarkerTypeTexts[AMarkerType] : "";
}

std::string GetWaveTypeText(std::uint8_t AWaveType) {
    return AWaveType < std::size(WaveTypeTexts) ? WaveTypeTexts[AWaveType] : "";
}

std::string GetWaveTypeText(const MarkerDescription& ADefinition) { return GetWaveTypeText(ADefinition.WaveType); }

std::uint8_t MarkerTypeFromText(const std::string& AText) {
    for (std::uint8_t i = 1; i < std::size(MarkerTypeTexts); ++i)
        if (AText == MarkerTypeTexts[i]) return i;
    return mtNone;
}

std::uint8_t WaveTypeFromText(const std::string& AText) {
    for (std::uint8_t i = 1; i < std::size(WaveTypeTexts); ++i)
        if (AText == WaveTypeTexts[i]) return i;
    return wtDefault;
}

void MarkerDescription::WriteRegistry(const std::string& AKey, SettingsStore& AStore) const {
    // Every value goes through the batch, which is committed only after the last write. Name is
    // written here, but ReadRegistry never reads it back.
    SettingsBatch batch(AStore);
    AStore.WriteString(AKey, "Name", Name);
    AStore.WriteInteger(AKey, "ID", ID);
    AStore.WriteInteger(AKey, "Color", ColorToStored(Color));
    AStore.WriteInteger(AKey, "MarkerType", MarkerType);
    AStore.WriteString(AKey, "RelatedName", RelatedName);
    AStore.WriteString(AKey, "Description", Description);
    AStore.WriteBool(AKey, "Active", Active);
    AStore.WriteInteger(AKey, "WaveType", WaveType);
    AStore.WriteBool(AKey, "Refraction", Refraction);
    AStore.WriteBool(AKey, "RefractionTop", RefractionTop);
    // The reals are stored as text; reading them back goes through Real, which parses them with
    // TryStrToFloatAnySeparator.
    AStore.WriteString(AKey, "Velocity", FloatToStr(Velocity));
    AStore.WriteString(AKey, "AdditionalDistance", FloatToStr(AdditionalDistance));
    AStore.WriteString(AKey, "Takeoff", FloatToStr(Takeoff));
    AStore.WriteBool(AKey, "Default", Default);
    AStore.WriteBool(AKey, "SMTInversion", SMTInversion);
    AStore.WriteString(AKey, "Shortcut", ShortcutText(Shortcut));
    batch.Commit();
}

void MarkerDescription::ReadRegistry(const std::string& AKey, const SettingsStore& AStore,
                                     std::vector<std::string>* AProblems) {
    const StoredValues stored(AStore, AKey, AProblems);
    stored.Integer("ID", ID);
    // The colour is read through its stored integer form so that a missing entry keeps the current
    // colour. An int64 holds anything Integer accepts, and values above the int32 range wrap when
    // cast: 4294967295 becomes -1.
    std::int64_t color = ColorToStored(Color);
    stored.Integer("Color", color);
    Color = ColorFromStored(static_cast<std::int32_t>(color));
    stored.Integer("MarkerType", MarkerType);
    stored.Text("RelatedName", RelatedName);
    stored.Text("Description", Description);
    stored.Bool("Active", Active);
    stored.Integer("WaveType", WaveType);
    stored.Bool("Refraction", Refraction);
    stored.Bool("RefractionTop", RefractionTop);
    stored.Real("Velocity", Velocity);
    stored.Real("AdditionalDistance", AdditionalDistance);
    stored.Real("Takeoff", Takeoff);
    // The clamp runs before the later fields are read and touches only the three ray-model values.
    KeepInEditorRanges(*this);
    stored.Bool("Default", Default);
    stored.Bool("SMTInversion", SMTInversion);
    // The shortcut also goes through its text form, so a missing entry keeps the current shortcut.
    std::string shortcut = ShortcutText(Shortcut);
    stored.Text("Shortcut", shortcut);
    Shortcut = ShortcutFromText(shortcut);
}

XMLNode MarkerDescription::WriteXML(XMLExporter& ADoc) const {
    // The cursor is saved and put back, so the caller's cursor is the same after the params are
    // added. The name and type appear both as attributes of the element and as params.
    const XMLNode parent = ADoc.CurrentNode;
    const XMLNode marker = XMLAddChild(ADoc, "marker");
    XMLAddAttribute(ADoc, "name", Name);
    XMLAddAttribute(ADoc, "type", GetMarkerTypeText(MarkerType));
    XMLAddTextParam(ADoc, "name", Name);
    XMLAddIntegerParam(ADoc, "color", ColorToStored(Color));
    XMLAddTextParam(ADoc, "type", GetMarkerTypeText(MarkerType));
    XMLAddTextParam(ADoc, "related_name", RelatedName);
    XMLAddIntegerParam(ADoc, "id", ID);
    XMLAddBoolParam(ADoc, "active", Active);
    XMLAddTextParam(ADoc, "description", Description);
    XMLAddTextParam(ADoc, "general_type", GetWaveTypeText(WaveType));
    XMLAddBoolParam(ADoc, "refraction", Refraction);
    XMLAddBoolParam(ADoc, "refraction_top", RefractionTop);
    XMLAddFloatParam(ADoc, "velocity", Velocity);
    XMLAddFloatParam(ADoc, "additional_distance", AdditionalDistance);
    XMLAddFloatParam(ADoc, "takeoff", Takeoff);
    XMLAddBoolParam(ADoc, "default", Default);
    XMLAddBoolParam(ADoc, "smtinversion", SMTInversion);
    XMLAddTextParam(ADoc, "shortcut", ShortcutText(Shortcut));
    ADoc.CurrentNode = parent;
    return marker;
}

bool MarkerDescription::ReadXML(XMLExporter& ADoc, double AFileVersion) {
    Name = XMLReadTextParam(ADoc, "name");
    Color = ColorFromStored(XMLReadIntegerParam(ADoc, "color"));
    // An unknown type or general_type text is read as 0 without an error.
    MarkerType = MarkerTypeFromText(XMLReadTextParam(ADoc, "type"));
    RelatedName = XMLReadTextParam(ADoc, "related_name");
    ID = XMLReadIntegerParam(ADoc, "id");
    Active = XMLReadBoolParam(ADoc, "active");
    Description = XMLReadTextParam(ADoc, "description");
    WaveType = WaveTypeFromText(XMLReadTextParam(ADoc, "general_type"));
    // Files before 1.1 know no ray model, files before 1.2 no shortcuts.
    if (AFileVersion >= 1.1) {
        Refraction = XMLReadBoolParam(ADoc, "refraction");
        RefractionTop = XMLReadBoolParam(ADoc, "refraction_top");
        Velocity = XMLReadFloatParam(ADoc, "velocity");
        AdditionalDistance = XMLReadFloatParam(ADoc, "additional_distance");
        Takeoff = XMLReadFloatParam(ADoc, "takeoff");
        KeepInEditorRanges(*this);
        Default = XMLReadBoolParam(ADoc, "default");
        SMTInversion = XMLReadBoolParam(ADoc, "smtinversion");
    } else {
        // A version 1.0 file gets the ray model switched off, all three values at 0, and Default
        // true.
        Refraction = RefractionTop = false;
        Velocity = AdditionalDistance = Takeoff = 0;
        Default = true;
        SMTInversion = false;
    }
    Shortcut = AFileVersion >= 1.2 ? ShortcutFromText(XMLReadTextParam(ADoc, "shortcut")) : 0;
    // Failures surface only as exceptions from the XML reads, so the result is always true.
    return true;
}

} // namespace Tavo
