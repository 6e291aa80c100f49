/*
 * Fills headless preferences the way the preferences window would, either from a settings store
 * entry by entry through the preference table, or from a creator profile laid over the table's
 * defaults. Each stored text goes through LoadedText, which checks and normalises it for its kind
 * and answers none to keep the default. The result is written with Set by control name, so every
 * name used here must be in the table or Set throws.
 */
#include "main/core/preferences/StoredPreferences.h"

#include "main/core/helpers/TextHelpers.h"
#include "main/core/platform/Numbers.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/preferences/PreferenceTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace Tavo {

namespace {

// The text the setting's control holds after loading AText; none when the default stays.
std::optional<std::string> LoadedText(const PreferenceSetting& ASetting, const std::string& AText) {
    const PreferenceRange& range = ASetting.Range;
    switch (ASetting.Kind) {
    case PreferenceKind::Bool:
    case PreferenceKind::Int:
    case PreferenceKind::Index: {
        int value = 0;
        // Bool, Int and Index need a whole decimal number; anything else keeps the default. For
        // Bool any non-zero number is stored as 1, so a stored "5" loads as "1".
        if (!TryStrToInt(AText, value)) return std::nullopt;
        return IntToStr(ASetting.Kind == PreferenceKind::Bool ? value != 0 : value);
    }
    case PreferenceKind::Spin:
    case PreferenceKind::Position: {
        int value = 0;
        if (!TryStrToInt(AText, value)) return std::nullopt;
        // A spin box clamps into its range: with Min 1 and Max 10 a stored "25" loads as 10 and
        // "-3" as 1; without a range the number is kept as read.
        return IntToStr(range.IsSpin() ? std::clamp<double>(value, range.Min, range.Max) : value);
    }
    case PreferenceKind::Real: {
        double value = 0;
        // Real is not one of IsNumberPreference's kinds, so the loader does not skip its empty
        // text and it is refused here; infinities and NaN also keep the default.
        if (AText.empty() || !TryStrToFloatAnySeparator(AText, value) || !std::isfinite(value)) return std::nullopt;
        if (!range.IsSpin()) return FloatToStr(value);
        // A spin box keeps the decimals it shows.
        const double scale = std::pow(10.0, range.Decimals);
        // Clamping comes before rounding: with Decimals 2 the scale is 100, so 3.14159 becomes
        // round(314.159) / 100 = 3.14.
        return FloatToStr(std::round(std::clamp(value, range.Min, range.Max) * scale) / scale);
    }
    case PreferenceKind::Colour: {
        std::int64_t colour = 0;
        // A colour must lie from 0 to 0xFFFFFF; the stored text itself is kept unchanged.
        if (!TryStrToInt64(AText, colour) || colour < 0 || colour > 0xFFFFFF) return std::nullopt;
        return AText;
    }
    case PreferenceKind::Text:
    case PreferenceKind::File:
        // A longer text than an edit holds keeps the default instead of being cut.
        if (AText.size() > MaxPreferenceTextLength) return std::nullopt;
        return AText;
    case PreferenceKind::Path:
        if (AText.size() > MaxPreferenceTextLength) return std::nullopt;
        return CollapseBackslashes(AText);
    }
    // Reached only by a kind that none of the cases above names.
    return std::nullopt;
}

} // namespace

void LoadStoredPreferences(const SettingsStore& AStore, HeadlessPreferences& APreferences) {
    // Starting from the defaults means a value missing from this store never keeps what an earlier
    // load gave.
    APreferences.Reset();
    for (const PreferenceSetting& setting : PreferenceSettings()) {
        // An empty key marks a control that is never stored.
        if (setting.Key.empty() || !AStore.ValueExists(setting.Section, setting.Key)) continue;
        const std::string text = AStore.ReadString(setting.Section, setting.Key, "");
        // An empty number text counts as missing, so the default stays without a conversion
        // attempt.
        if (text.empty() && IsNumberPreference(setting.Kind)) continue;
        if (const std::optional<std::string> loaded = LoadedText(setting, text))
            APreferences.Set(setting.Control, *loaded);
    }
}

void ApplyCreatorProfile(const CreatorProfile& AProfile, HeadlessPreferences& APreferences) {
    // A filter length of 0 in the profile stands for the tool's start length, so
    // CreatorStartFilterLength is stored instead.
    const std::pair<const char*, int> numbers[] = {
        {"dp", AProfile.dp},
        {"dd", AProfile.dd},
        {"V", AProfile.V},
        {"Va", AProfile.Va},
        {"Vb", AProfile.Vb},
        {"AdditionalVADistance", AProfile.AdditionalVADistance},
        {"AdditionalVBDistance", AProfile.AdditionalVBDistance},
        {"aa", AProfile.aa},
        {"bb", AProfile.bb},
        {"Density", AProfile.Density},
        {"MAvFilterLength", AProfile.MAvFilterLength != 0 ? AProfile.MAvFilterLength : CreatorStartFilterLength},
    };
    // Numbers are stored as decimal text, the form LoadedText and Number read.
    for (const auto& [control, value] : numbers) APreferences.Set(control, IntToStr(value));
    // The tool's check boxes and the settings they give (the station test is the jackknife).
    const std::pair<const char*, bool> checks[] = {
        {"ReverseX", AProfile.ReverseX},
        {"ReverseY", AProfile.ReverseY},
        {"ReverseOrientation", AProfile.ReverseOrientation},
        {"FeatureTomography", AProfile.FeatureTomography},
        {"FeatureSpectralAnalysis", AProfile.FeatureSpectralAnalysis},
        {"UpdateMessage", AProfile.FeatureAutoUpdate},
        {"RemoveTrend", AProfile.RemoveTrend},
        {"RemoveMean", AProfile.RemoveMean},
        {"MovingAverageFilter", AProfile.MovingAverageFilter},
        {"IgnoreAOI", AProfile.IgnoreAOI},
        {"DepthTest", AProfile.DepthTest},
        {"JacknifeTest", AProfile.StationTest},
        {"SuppressHighAOI", AProfile.SuppressHighAOI},
    };
    // SetChecked stores "1" or "0", the stored form of a check box.
    for (const auto& [control, checked] : checks) APreferences.SetChecked(control, checked);
}

void SetFirstStartPreferences(HeadlessPreferences& APreferences) {
    // Reset comes first, so nothing from an earlier load mixes into the first-start values.
    APreferences.Reset();
    ApplyCreatorProfile(DefaultProfile(), APreferences);
}

} // namespace Tavo
