#pragma once
// What a key pressed in the seismogram window does: the list of window commands for a key and
// its modifiers, in the order they run. One key may run several (Alt+Shift+Right steps a channel,
// shifts the time window fast and steps five more channels).
//
// Letters are the key codes A..Z (upper case whatever Shift says). "Numeric pad n" is the key
// with the keypad modifier: its digit with NumLock on, or the arrow it carries with NumLock off
// (which runs what the plain arrow runs).
#include <QtCore/qnamespace.h>

#include <vector>

namespace Tavo {

enum class PaneCommandKind {
    PlaceBegin,      // Argument: the shortcut letter; the begin marker of its pair at the pointer
    PlaceEnd,        // the end marker of the letter's pair at the pointer
    AutoPick,        // the automatic onset and pulse-end pick of the letter's pair
    PreviousChannel, // Argument: the number of steps
    NextChannel,
    FirstChannel,
    LastChannel,
    NavigateTime,    // Argument: the time-window command (TimeWindowCommand)
    ScaleUpper,      // Argument: -1 or +1, the sign of the gain step of the upper pane
    ScaleLower,      // the same for the lower pane
    ZoomIn,
    ZoomOut,
};

struct PaneCommand {
    PaneCommandKind Kind;
    int Argument = 0;
    bool operator==(const PaneCommand&) const = default;
};

// The commands of a key; empty when the key does nothing. AUseKeyboardShortcuts: plain letters
// start the automatic picker (the preference UseKeyboardShortcuts).
std::vector<PaneCommand> KeyCommands(int AKey, Qt::KeyboardModifiers AModifiers, bool AUseKeyboardShortcuts);

// True for the letter commands, which act only when a marker definition has that shortcut.
bool IsLetterCommand(const PaneCommand& ACommand);

} // namespace Tavo
