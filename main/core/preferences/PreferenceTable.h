#pragma once
// Every setting the user edits in the preferences window: where it is stored, how its text is
// converted, its default, and the preferences control that holds it while the program runs.
// One table serves the loader and the writer of the settings store, the headless preferences and
// the tests. Defaults are given in their stored text form.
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
};

struct PreferenceSetting {
    std::string_view Section; // section of the settings store; empty for a value of the program's key
    std::string_view Key;     // value name in the store; empty for a control that is never stored
    PreferenceKind Kind;
    std::string_view Default; // stored text form of the default
    std::string_view Control; // objectName of the preferences control (usually the key)
};

// The whole table, in the order the values are loaded.
const std::vector<PreferenceSetting>& PreferenceSettings();
// The entry of a control, or null when no setting has that control.
const PreferenceSetting* FindPreferenceByControl(std::string_view AControl);

} // namespace Tavo
