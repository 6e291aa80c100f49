// The commands each key of the seismogram window runs.
#include "main/seismogram/navigation/KeyCommands.h"

#include "main/seismogram/navigation/TimeWindowSteps.h"

#include <gtest/gtest.h>

using namespace Tavo;

namespace {

using K = PaneCommandKind;
using Commands = std::vector<PaneCommand>;

// Each case calls KeyCommands with a key code, its modifiers and the shortcuts flag, and compares
// the whole returned vector, so both the commands and their order are checked; an empty Expected
// means the key runs nothing. For example, Alt+Shift+Right must give NextChannel 1, then fast
// forward, then NextChannel 5.
TEST(KeyCommands, MapsEveryKeyInGroupOrder) {
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // The keypad digits and the keypad + and - map only with this modifier; the main-block 6
    // without it expects nothing.
    const Qt::KeyboardModifiers pad = Qt::KeypadModifier;
    struct Case {
        const char* What;
        int Key;
        Qt::KeyboardModifiers Modifiers;
        // The bare P picks only when this is true, while Ctrl+P and Alt+P place markers even with
        // it false.
        bool Shortcuts;
        // Comparing vectors with EXPECT_EQ needs PaneCommand to support ==. A command written with
        // no argument, such as {K::ZoomIn}, takes that field's default.
        Commands Expected;
    };
    // The cases fix the modifier rules. Shift is ignored beside Ctrl on P, while Ctrl+Alt+P and
    // Shift+P run nothing. Up and Down step the upper scale by -1 and +1, and with Ctrl the lower
    // scale.
    const Case cases[] = {
        {"Ctrl+P places the begin marker", Qt::Key_P, Qt::ControlModifier, false, {{K::PlaceBegin, 'P'}}},
        {"Alt+P places the end marker", Qt::Key_P, Qt::AltModifier, false, {{K::PlaceEnd, 'P'}}},
        {"Ctrl+Shift+P places the begin marker", Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier, false,
         {{K::PlaceBegin, 'P'}}},
        {"Ctrl+Alt+P does nothing", Qt::Key_P, Qt::ControlModifier | Qt::AltModifier, true, {}},
        {"P picks with shortcuts on", Qt::Key_P, none, true, {{K::AutoPick, 'P'}}},
        {"P does nothing with shortcuts off", Qt::Key_P, none, false, {}},
        {"Shift+P does nothing", Qt::Key_P, Qt::ShiftModifier, true, {}},
        {"Page Up", Qt::Key_PageUp, none, false, {{K::PreviousChannel, 1}}},
        {"Page Down", Qt::Key_PageDown, none, false, {{K::NextChannel, 1}}},
        {"keypad Page Down (pad 3 without NumLock)", Qt::Key_PageDown, pad, false, {{K::NextChannel, 1}}},
        {"End", Qt::Key_End, none, false, {{K::LastChannel}}},
        {"Home", Qt::Key_Home, none, false, {{K::FirstChannel}}},
        {"Left", Qt::Key_Left, none, false, {{K::NavigateTime, twBackward}}},
        {"pad 4", Qt::Key_4, pad, false, {{K::NavigateTime, twBackward}}},
        {"pad Left", Qt::Key_Left, pad, false, {{K::NavigateTime, twBackward}}},
        {"Right", Qt::Key_Right, none, false, {{K::NavigateTime, twForward}}},
        {"pad 6", Qt::Key_6, pad, false, {{K::NavigateTime, twForward}}},
        {"the digit 6 of the main block does nothing", Qt::Key_6, none, false, {}},
        {"Up", Qt::Key_Up, none, false, {{K::ScaleUpper, -1}}},
        {"pad 8", Qt::Key_8, pad, false, {{K::ScaleUpper, -1}}},
        {"Down", Qt::Key_Down, none, false, {{K::ScaleUpper, +1}}},
        {"pad 2", Qt::Key_2, pad, false, {{K::ScaleUpper, +1}}},
        {"pad 9", Qt::Key_9, pad, false, {{K::ScaleLower, -1}}},
        {"pad 3", Qt::Key_3, pad, false, {{K::ScaleLower, +1}}},
        {"Insert", Qt::Key_Insert, none, false, {{K::ZoomIn}}},
        {"pad +", Qt::Key_Plus, pad, false, {{K::ZoomIn}}},
        {"Delete", Qt::Key_Delete, none, false, {{K::ZoomOut}}},
        {"pad -", Qt::Key_Minus, pad, false, {{K::ZoomOut}}},
        {"F9", Qt::Key_F9, none, false, {{K::NavigateTime, twFirst5Seconds}}},
        {"F10", Qt::Key_F10, none, false, {{K::NavigateTime, twFirst10Seconds}}},
        {"Ctrl+Up", Qt::Key_Up, Qt::ControlModifier, false, {{K::ScaleLower, -1}}},
        {"Ctrl+Down", Qt::Key_Down, Qt::ControlModifier, false, {{K::ScaleLower, +1}}},
        {"Alt+Left", Qt::Key_Left, Qt::AltModifier, false, {{K::PreviousChannel, 1}}},
        {"Alt+Right", Qt::Key_Right, Qt::AltModifier, false, {{K::NextChannel, 1}}},
        {"Shift+Left", Qt::Key_Left, Qt::ShiftModifier, false, {{K::NavigateTime, twFastBackward}}},
        {"Shift+Right", Qt::Key_Right, Qt::ShiftModifier, false, {{K::NavigateTime, twFastForward}}},
        {"Alt+Shift+Right runs three groups", Qt::Key_Right, Qt::AltModifier | Qt::ShiftModifier, false,
         {{K::NextChannel, 1}, {K::NavigateTime, twFastForward}, {K::NextChannel, 5}}},
        {"Alt+Shift+Left runs three groups", Qt::Key_Left, Qt::AltModifier | Qt::ShiftModifier, false,
         {{K::PreviousChannel, 1}, {K::NavigateTime, twFastBackward}, {K::PreviousChannel, 5}}},
        {"Shift+Up does nothing", Qt::Key_Up, Qt::ShiftModifier, false, {}},
        {"F11 does nothing", Qt::Key_F11, none, true, {}},
    };
    // All cases share one loop, so c.What names the failing one; EXPECT keeps checking the rest
    // after a failure.
    for (const Case& c : cases) EXPECT_EQ(KeyCommands(c.Key, c.Modifiers, c.Shortcuts), c.Expected) << c.What;
}

} // namespace
