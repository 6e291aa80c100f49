/*
 * Turns a key and its modifiers into the list of pane commands the window runs, in order.
 * KeyCommands tests each group on its own, so one key can yield several commands. The plain keys,
 * reached only without Shift, Ctrl and Alt, go through AddPlainKey, whose else-if chain yields at
 * most one. IsLetterCommand picks out the three letter kinds, whose Argument is the key code.
 */
#include "main/seismogram/navigation/KeyCommands.h"

#include "main/seismogram/navigation/TimeWindowSteps.h"

namespace Tavo {

namespace {

// Qt's Key_A to Key_Z are contiguous codes, so one range test covers every letter.
bool IsLetter(int AKey) { return AKey >= Qt::Key_A && AKey <= Qt::Key_Z; }

// The keys without Shift, Ctrl and Alt.
void AddPlainKey(std::vector<PaneCommand>& ACommands, int AKey, bool AKeypad, bool AUseKeyboardShortcuts) {
    using K = PaneCommandKind;
    // True only when the keypad modifier is set and the key is that digit, so a digit on the main
    // keyboard matches none of these branches.
    const auto pad = [&](int ADigit) { return AKeypad && AKey == ADigit; };
    if (AKey == Qt::Key_PageUp) ACommands.push_back({K::PreviousChannel, 1});
    else if (AKey == Qt::Key_PageDown) ACommands.push_back({K::NextChannel, 1});
    else if (AKey == Qt::Key_End) ACommands.push_back({K::LastChannel});
    else if (AKey == Qt::Key_Home) ACommands.push_back({K::FirstChannel});
    else if (AKey == Qt::Key_Left || pad(Qt::Key_4)) ACommands.push_back({K::NavigateTime, twBackward});
    else if (AKey == Qt::Key_Right || pad(Qt::Key_6)) ACommands.push_back({K::NavigateTime, twForward});
    else if (AKey == Qt::Key_Up || pad(Qt::Key_8)) ACommands.push_back({K::ScaleUpper, -1});
    else if (AKey == Qt::Key_Down || pad(Qt::Key_2)) ACommands.push_back({K::ScaleUpper, +1});
    else if (pad(Qt::Key_9)) ACommands.push_back({K::ScaleLower, -1});
    else if (pad(Qt::Key_3)) ACommands.push_back({K::ScaleLower, +1});
    else if (AKey == Qt::Key_Insert || pad(Qt::Key_Plus)) ACommands.push_back({K::ZoomIn});
    else if (AKey == Qt::Key_Delete || pad(Qt::Key_Minus)) ACommands.push_back({K::ZoomOut});
    else if (AKey == Qt::Key_F9) ACommands.push_back({K::NavigateTime, twFirst5Seconds});
    else if (AKey == Qt::Key_F10) ACommands.push_back({K::NavigateTime, twFirst10Seconds});
    else if (IsLetter(AKey) && AUseKeyboardShortcuts) ACommands.push_back({K::AutoPick, AKey});
}

} // namespace

std::vector<PaneCommand> KeyCommands(int AKey, Qt::KeyboardModifiers AModifiers, bool AUseKeyboardShortcuts) {
    using K = PaneCommandKind;
    const bool shift = AModifiers.testFlag(Qt::ShiftModifier);
    const bool ctrl = AModifiers.testFlag(Qt::ControlModifier);
    const bool alt = AModifiers.testFlag(Qt::AltModifier);
    const bool keypad = AModifiers.testFlag(Qt::KeypadModifier);
    std::vector<PaneCommand> commands;
    // The groups run in this order, each on its own modifier test.
    if (ctrl != alt && IsLetter(AKey)) commands.push_back({ctrl ? K::PlaceBegin : K::PlaceEnd, AKey});
    // The keypad modifier is not tested here, so keypad keys still reach the plain-key table.
    if (!shift && !ctrl && !alt) AddPlainKey(commands, AKey, keypad, AUseKeyboardShortcuts);
    // Ctrl+Up fires with other modifiers too, e.g. Ctrl+Alt+Up still steps the lower gain.
    if (ctrl && AKey == Qt::Key_Up) commands.push_back({K::ScaleLower, -1});
    if (ctrl && AKey == Qt::Key_Down) commands.push_back({K::ScaleLower, +1});
    if (alt && AKey == Qt::Key_Left) commands.push_back({K::PreviousChannel, 1});
    if (alt && AKey == Qt::Key_Right) commands.push_back({K::NextChannel, 1});
    // Shift+Left with Alt also gets Alt's commands: Alt+Shift+Left gives PreviousChannel 1,
    // FastBackward, then PreviousChannel 5.
    if (shift && AKey == Qt::Key_Left) commands.push_back({K::NavigateTime, twFastBackward});
    if (shift && AKey == Qt::Key_Right) commands.push_back({K::NavigateTime, twFastForward});
    if (alt && shift && AKey == Qt::Key_Left) commands.push_back({K::PreviousChannel, 5});
    if (alt && shift && AKey == Qt::Key_Right) commands.push_back({K::NextChannel, 5});
    return commands;
}

bool IsLetterCommand(const PaneCommand& ACommand) {
    return ACommand.Kind == PaneCommandKind::PlaceBegin || ACommand.Kind == PaneCommandKind::PlaceEnd ||
           ACommand.Kind == PaneCommandKind::AutoPick;
}

} // namespace Tavo
