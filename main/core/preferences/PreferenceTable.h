#pragma once
// Every setting the user edits in the preferences window: where it is stored, how its text is
// converted, its default, and the preferences control that holds it while the program runs.
// One table serves the loader and the writer of the settings store, the headless preferences and
// the tests. Defaults are given in their stored text form.
#include <cstddef>
#include <string_view>
#include <vector>

namespace Tavo {

enum class PreferenceKind {
    Bool,     // "1" / "0"; a check box
    Int,      // decimal integer typed into a plain edit
    Spin,     // decimal integer of a spin box
    Real,     // number text, read with either decimal separator
    Index,    // radio group item index
    Colour,   // 0x00BBGGRR as a decimal integer
    Text,     // plain text
    Path,     // text with runs of separators collapsed
    Position, // up-down position
    File,     // full path of a file the preferences hold loaded (not a control; empty when none)
};

// How a stored text loads: an empty text of a number kind counts as missing (the default stays),
// and a text longer than an edit holds is not a setting the user made.
inline bool IsNumberPreference(PreferenceKind AKind) {
    return AKind == PreferenceKind::Bool || AKind == PreferenceKind::Int || AKind == PreferenceKind::Spin ||
           AKind == PreferenceKind::Index || AKind == PreferenceKind::Colour || AKind == PreferenceKind::Position;
}
inline constexpr std::size_t MaxPreferenceTextLength = 32767;

// The arrows of a spin box: its bounds, its step and the decimals it shows. A setting without a
// range (Max not above Min) is not a spin box.
struct PreferenceRange {
    double Min = 0;
    double Max = 0;
    double Step = 1;
    int Decimals = 0;
    bool IsSpin() const { return Max > Min; }
};

struct PreferenceSetting {
    std::string_view Section; // section of the settings store; empty for a value of the program's key
    std::string_view Key;     // value name in the store; empty for a control that is never stored
    PreferenceKind Kind;
    std::string_view Default; // stored text form of the default
    std::string_view Control; // objectName of the preferences control (usually the key)
    PreferenceRange Range = {}; // spin boxes only (kinds Spin, Real and Position)
};

// The whole table, in the order the values are loaded.
const std::vector<PreferenceSetting>& PreferenceSettings();
// The entry of a control, or null when no setting has that control.
const PreferenceSetting* FindPreferenceByControl(std::string_view AControl);

} // namespace Tavo
