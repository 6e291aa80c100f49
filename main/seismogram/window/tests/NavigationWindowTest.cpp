// Keys, the time window, zoom, gain and channel stepping of the seismogram window, driven as a
// user drives them.
#include "main/seismogram/window/tests/PickingTesting.h"

#include "main/core/preferences/Preferences.h"
#include "main/seismogram/navigation/TimeWindowSteps.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using namespace Tavo;
using namespace Tavo::PickingTesting;
using Orvanda::TOrvGraph;

namespace {

// The allowed error when window times built from sums of steps, such as 20 + 0.8, are compared.
constexpr double Tolerance = 1e-9;

class NavigationWindow : public ::testing::Test {
protected:
    // Resets the default preferences after each test, so a change made by one test does not carry
    // into the next.
    void TearDown() override { DefaultPreferences().Reset(); }
};

// Each case gets a fresh window showing 20..30 s of channel 0, runs its Before step, presses one
// key with the pointer at 24.5 s in the upper pane, and checks the effect against the pointer's
// time.
TEST_F(NavigationWindow, KeysRunTheirCommands) {
    struct Case {
        const char* What;
        std::function<void(PickingWindow&)> Before; // after the window shows 20..30 s of channel 0
        int Key;
        Qt::KeyboardModifiers Modifiers;
        std::function<void(PickingWindow&, double APointer)> Check;
    };
    const auto expectMarkers = [](PickingWindow& W, unsigned AChannel, std::vector<std::string> AExpected,
                                  const char* AWhat) { EXPECT_EQ(W.MarkersOf(AChannel), AExpected) << AWhat; };
    const Case cases[] = {
        {"Ctrl+P writes the begin marker at the pointer", nullptr, Qt::Key_P, Qt::ControlModifier,
         [](PickingWindow& W, double t) {
             // Ctrl+P writes only the P pair's begin marker, "Po", exactly at the pointer time,
             // and marks the window modified.
             EXPECT_NEAR(W->Document.ReadMarker(0, "Po", -1), t, 1e-9);
             EXPECT_EQ(W->Document.ReadMarkerNames(0).size(), 1u);
             EXPECT_TRUE(W->Modified);
         }},
        {"Alt+P writes the end marker at the pointer", nullptr, Qt::Key_P, Qt::AltModifier,
         [](PickingWindow& W, double t) {
             // With Alt the same shortcut writes the end marker "Pe" instead, again as the
             // channel's only marker.
             EXPECT_NEAR(W->Document.ReadMarker(0, "Pe", -1), t, 1e-9);
             EXPECT_EQ(W->Document.ReadMarkerNames(0).size(), 1u);
         }},
        {"a single marker's shortcut writes nothing",
         [](PickingWindow& W) { W.Markers().Get(0).MarkerType = mtSingle; }, Qt::Key_P, Qt::ControlModifier,
         [&](PickingWindow& W, double) { expectMarkers(W, 0, {}, "single"); EXPECT_FALSE(W->Modified); }},
        {"a lower-case shortcut never matches", [](PickingWindow& W) { W.Markers().Get(0).Shortcut = 'p'; },
         Qt::Key_P, Qt::ControlModifier, [&](PickingWindow& W, double) { expectMarkers(W, 0, {}, "lower case"); }},
        {"Alt+Shift+Right: a channel, a fast shift, five channels (the short one unchecked)",
         [](PickingWindow& W) { W->Document.WriteChannelBool(6, "Checked", false); }, Qt::Key_Right,
         Qt::AltModifier | Qt::ShiftModifier,
         [](PickingWindow& W, double) {
             // The window ends back on channel 0 with its start moved by the 0.8 s fast step (20
             // to 20.8), while its length stays 10 s.
             EXPECT_EQ(W->CurrentChannel, 0);
             EXPECT_NEAR(W->WindowStart, 20.8, Tolerance);
             EXPECT_NEAR(W->WindowLength, 10, Tolerance);
         }},
        {"Page Down past the last usable channel wraps to the first",
         [](PickingWindow& W) {
             // Channel 6 is unchecked, so from channel 5 the next usable channel is channel 0.
             W->Document.WriteChannelBool(6, "Checked", false);
             W->GoToChannel(5);
         },
         Qt::Key_PageDown, Qt::NoModifier, [](PickingWindow& W, double) { EXPECT_EQ(W->CurrentChannel, 0); }},
        {"Home with the first channel unchecked lands on the next usable one",
         [](PickingWindow& W) {
             // With channel 0 unchecked, Home skips it and stops at channel 1.
             W->Document.WriteChannelBool(0, "Checked", false);
             W->GoToChannel(4);
         },
         Qt::Key_Home, Qt::NoModifier, [](PickingWindow& W, double) { EXPECT_EQ(W->CurrentChannel, 1); }},
        {"End goes to the last channel", nullptr, Qt::Key_End, Qt::NoModifier,
         [](PickingWindow& W, double) { EXPECT_EQ(W->CurrentChannel, 6); }},
        {"Up enlarges the upper pane's trace by the step", nullptr, Qt::Key_Up, Qt::NoModifier,
         [](PickingWindow& W, double) {
             // Up lowers the upper pane's scale from 1.0 to 0.8, the smaller value being the
             // larger trace, and leaves the lower pane's scale at 1.0.
             EXPECT_DOUBLE_EQ(W->PaneScale[0], 0.8);
             EXPECT_EQ(W->PaneScale[1], 1.0);
         }},
        {"Down shrinks it", nullptr, Qt::Key_Down, Qt::NoModifier,
         [](PickingWindow& W, double) { EXPECT_DOUBLE_EQ(W->PaneScale[0], 1.2); }},
        {"Up stops at the smallest gain", [](PickingWindow& W) { W->PaneScale[0] = MinimumPaneScale; }, Qt::Key_Up,
         Qt::NoModifier, [](PickingWindow& W, double) { EXPECT_EQ(W->PaneScale[0], MinimumPaneScale); }},
        {"Down stops at the largest gain", [](PickingWindow& W) { W->PaneScale[0] = 90; }, Qt::Key_Down,
         Qt::NoModifier, [](PickingWindow& W, double) { EXPECT_EQ(W->PaneScale[0], MaximumPaneScale); }},
        {"Ctrl+Up enlarges the lower pane's trace", nullptr, Qt::Key_Up, Qt::ControlModifier,
         [](PickingWindow& W, double) { EXPECT_DOUBLE_EQ(W->PaneScale[1], 0.8); }},
        {"Insert zooms in", nullptr, Qt::Key_Insert, Qt::NoModifier,
         [](PickingWindow& W, double) {
             // Zooming in trims 10% of the 10 s length from each side: 20..30 becomes 21..29.
             EXPECT_NEAR(W->WindowStart, 21, Tolerance);
             EXPECT_NEAR(W->WindowLength, 8, Tolerance);
         }},
        {"Delete zooms out", nullptr, Qt::Key_Delete, Qt::NoModifier,
         [](PickingWindow& W, double) {
             // Zooming out adds 10% of the length to each side: 20..30 becomes 19..31.
             EXPECT_NEAR(W->WindowStart, 19, Tolerance);
             EXPECT_NEAR(W->WindowLength, 12, Tolerance);
         }},
        {"Right steps forward slowly", nullptr, Qt::Key_Right, Qt::NoModifier,
         [](PickingWindow& W, double) { EXPECT_NEAR(W->WindowStart, 20.2, Tolerance); }},
        {"F9 on a 3 s channel shows 0..3 s",
         [](PickingWindow& W) {
             // Channel 6 is 3 s long; starting from 1..2 s, F9 must show the whole channel from 0
             // s.
             W->GoToChannel(6);
             W.ShowWindow(1, 1);
         },
         Qt::Key_F9, Qt::NoModifier,
         [](PickingWindow& W, double) {
             // Both graphs' bottom axes follow the new window: the upper starts at 0 s and the
             // lower ends at 3 s.
             EXPECT_EQ(W->WindowStart, 0);
             EXPECT_NEAR(W->WindowLength, 3, Tolerance);
             EXPECT_EQ(W->Graph1->AxisBottom()->MinValue(), 0);
             EXPECT_NEAR(W->Graph2->AxisBottom()->MaxValue(), 3, Tolerance);
         }},
        {"F10 shows the first 10 seconds", nullptr, Qt::Key_F10, Qt::NoModifier,
         [](PickingWindow& W, double) {
             // F10 moves the window to the channel's start and gives it a fixed length of 10 s.
             EXPECT_EQ(W->WindowStart, 0);
             EXPECT_EQ(W->WindowLength, 10);
         }},
    };
    // A fresh window per case keeps the effects of one case, such as unchecked channels, out of
    // the others.
    for (const Case& c : cases) {
        PickingWindow window;
        window.ShowWindow(20, 10);
        if (c.Before) c.Before(window);
        // Cleared after Before, so a Before that writes to the document cannot make a Modified
        // check pass by itself.
        window->SetModified(false);
        // The pointer time is read before the key press, because zoom and step keys move the
        // window under it.
        const double pointer = window.PointAt(0, 24.5);
        window.Key(c.Key, c.Modifiers);
        // The trace is set after the key is pressed, so failures in the check name their case.
        SCOPED_TRACE(c.What);
        c.Check(window, pointer);
    }
}

// A focused list placed in the seismogram page must not take the window's navigation keys.
TEST_F(NavigationWindow, EveryKeyIsConsumedBeforeTheFocusedControl) {
    PickingWindow window;
    window.ShowWindow(20, 10);
    // A list inside the seismogram page: its keys (moving the current row, searching by letter)
    // never reach it.
    auto* list = new QListWidget(window->TabSejsmogramy);
    list->addItems({"alpha", "beta", "xray"});
    list->setCurrentRow(0);
    window->TabSejsmogramy->layout()->addWidget(list);
    list->show();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    // Down goes to the window (the upper pane's scale rises from 1.0 to 1.2) rather than moving
    // the list's current row.
    EXPECT_DOUBLE_EQ(window->PaneScale[0], 1.2) << "Down scaled the upper pane instead";
    QTest::keyClick(list, Qt::Key_X);
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(window->CurrentChannel, 6) << "End went to the last channel";
    // Neither the letter search for "xray" nor End moved the list off its first row.
    EXPECT_EQ(list->currentRow(), 0);
}

// Actions on the top-level window compete with the seismogram's keys; a marker shortcut wins,
// while keys no marker uses stay with the main window.
TEST_F(NavigationWindow, MainWindowShortcutsGiveWayToMarkerKeys) {
    // A main window with the program's own shortcuts around the seismogram window.
    PickingWindow window;
    window.ShowWindow(20, 10);
    int printed = 0, saved = 0, forward = 0;
    QWidget* top = window->window();
    auto add = [&](const char* AKeys, int& ACount) {
        auto* action = new QAction(top);
        action->setShortcut(QKeySequence(QString::fromLatin1(AKeys)));
        QObject::connect(action, &QAction::triggered, [&ACount] { ++ACount; });
        top->addAction(action);
    };
    add("Ctrl+P", printed);
    add("Ctrl+S", saved);
    add("Right", forward);
    window->activateWindow();
    // The pointer is placed at 22 s before any key, so the onset time is known.
    const double t = window.PointAt(0, 22);
    window.Key(Qt::Key_P, Qt::ControlModifier);
    window.Key(Qt::Key_S, Qt::ControlModifier);
    window.Key(Qt::Key_Right);
    EXPECT_NEAR(window->Document.ReadMarker(0, "Po", -1), t, 1e-9) << "Ctrl+P places the P pair's onset";
    EXPECT_EQ(printed, 0);
    EXPECT_EQ(saved, 1) << "no marker has S: the main window's Ctrl+S stays";
    EXPECT_EQ(forward, 1) << "Right stays with the main window's action";
    // The main window's Right action took the key, so the time window did not step.
    EXPECT_NEAR(window->WindowStart, 20, Tolerance);
}

// Zoom(0.1) trims 10% of the length from each side, and both graphs' axes follow the new window.
TEST_F(NavigationWindow, ZoomAndTimeWindowCommands) {
    PickingWindow window;
    window.ShowWindow(20, 10);
    EXPECT_TRUE(window->Zoom(0.1));
    EXPECT_NEAR(window->WindowStart, 21, Tolerance);
    EXPECT_NEAR(window->WindowLength, 8, Tolerance);
    EXPECT_NEAR(window->Graph1->AxisBottom()->MinValue(), 21, Tolerance);
    EXPECT_NEAR(window->Graph2->AxisBottom()->MaxValue(), 29, Tolerance);

    int zooms = 0;
    while (window->Zoom(0.1) && zooms < 100) ++zooms;
    EXPECT_LT(zooms, 100);
    // Zooming stops with the length exactly at the document's minimum window; one more zoom
    // returns false.
    EXPECT_EQ(window->WindowLength, window->Document.GetMinWindow());
    EXPECT_FALSE(window->Zoom(0.1));

    // A fast step back from exactly one step after the start lands on the start.
    window.ShowWindow(0.8, 10);
    window->NavigateTime(twFastBackward);
    EXPECT_EQ(window->WindowStart, 0);
    // Half of the 0..10 window falls at 5 s.
    EXPECT_NEAR(window->GetWindowFraction(0.5), 5, Tolerance);

    // Zooming in and out with a selection shows the selection.
    window->SelectionActive = true;
    window->SelectionStart = 4;
    window->SelectionEnd = 2;
    window->ZoomIn();
    EXPECT_EQ(window->WindowStart, 2);
    EXPECT_EQ(window->WindowLength, 2);
    EXPECT_FALSE(window->SelectionActive);
    window->SelectionActive = true;
    window->SelectionStart = 3;
    window->SelectionEnd = 3.1;
    window->ZoomOut();
    // ZoomOut shows a 0.1 s selection at its own length, even though that is shorter than the
    // minimum window.
    EXPECT_NEAR(window->WindowLength, 0.1, Tolerance) << "shorter than the minimum window, shown as it is";
}

// Each case turns the wheel at 23.7 s over the given pane of a fresh 20..30 s window and checks
// the result.
TEST_F(NavigationWindow, WheelZoomsStepsChannelsScalesAndShifts) {
    struct Case {
        const char* What;
        int Pane;
        int Angle;
        Qt::KeyboardModifiers Modifiers;
        std::function<void(PickingWindow&, double APointer)> Check;
    };
    const Case cases[] = {
        {"Ctrl+Shift+wheel up zooms in about the pointer", 1, 120, Qt::ControlModifier | Qt::ShiftModifier,
         [](PickingWindow& W, double c) {
             // Each side moves 10% of its distance to the pointer: at 23.7 s the start becomes
             // 20.37 and the end 29.37.
             EXPECT_NEAR(W->WindowStart, 20 + 0.1 * (c - 20), Tolerance);
             EXPECT_NEAR(W->WindowStart + W->WindowLength, 30 - 0.1 * (30 - c), Tolerance);
         }},
        {"Ctrl+Shift+wheel down zooms out about the pointer", 0, -120, Qt::ControlModifier | Qt::ShiftModifier,
         [](PickingWindow& W, double c) {
             // Zooming out moves each side away by 10% of its distance: the start becomes 19.63
             // and the end 30.63.
             EXPECT_NEAR(W->WindowStart, 20 - 0.1 * (c - 20), Tolerance);
             EXPECT_NEAR(W->WindowStart + W->WindowLength, 30 + 0.1 * (30 - c), Tolerance);
         }},
        {"Alt+wheel up steps a channel forward", 0, 120, Qt::AltModifier,
         [](PickingWindow& W, double) { EXPECT_EQ(W->CurrentChannel, 1); }},
        {"Alt+wheel down steps a channel back (wrapping)", 0, -120, Qt::AltModifier,
         [](PickingWindow& W, double) { EXPECT_EQ(W->CurrentChannel, 6); }},
        {"Ctrl+wheel scales the lower pane under the pointer", 1, 120, Qt::ControlModifier,
         [](PickingWindow& W, double) {
             // The pane under the pointer, the lower one here, is scaled; the upper pane keeps
             // 1.0.
             EXPECT_EQ(W->PaneScale[0], 1.0);
             EXPECT_DOUBLE_EQ(W->PaneScale[1], 0.8);
         }},
        {"Ctrl+wheel down scales the upper pane", 0, -120, Qt::ControlModifier,
         [](PickingWindow& W, double) { EXPECT_DOUBLE_EQ(W->PaneScale[0], 1.2); }},
        {"wheel up shifts forward slowly", 0, 120, Qt::NoModifier,
         [](PickingWindow& W, double) { EXPECT_NEAR(W->WindowStart, 20.2, Tolerance); }},
        {"Shift+wheel down shifts back fast", 0, -120, Qt::ShiftModifier,
         [](PickingWindow& W, double) { EXPECT_NEAR(W->WindowStart, 19.2, Tolerance); }},
        {"a huge turn is one step", 0, 120 * 100000, Qt::NoModifier,
         [](PickingWindow& W, double) { EXPECT_NEAR(W->WindowStart, 20.2, Tolerance); }},
        {"a turn without a direction does nothing", 0, 0, Qt::AltModifier,
         [](PickingWindow& W, double) {
             // A zero angle has no direction, so neither the channel nor the time window moves.
             EXPECT_EQ(W->CurrentChannel, 0);
             EXPECT_EQ(W->WindowStart, 20);
         }},
    };
    // The pointer time is taken in the same pane that receives the wheel turn.
    for (const Case& c : cases) {
        PickingWindow window;
        window.ShowWindow(20, 10);
        const double pointer = window.PointAt(c.Pane, 23.7);
        window.Wheel(c.Pane, 23.7, c.Angle, c.Modifiers);
        SCOPED_TRACE(c.What);
        c.Check(window, pointer);
    }
}

TEST_F(NavigationWindow, ChannelEndsAndContainersWithoutUsableChannels) {
    {
        // Auto-repeated steps at both ends wrap and never leave the range.
        PickingWindow window;
        window.ShowWindow(0, 10);
        // Seven channels wrap on each pass: 40 steps from channel 0 land on channel 40 % 7 = 5.
        for (int i = 0; i < 40; ++i) window.Key(Qt::Key_PageDown);
        EXPECT_EQ(window->CurrentChannel, 40 % 7);
        // Repeated Alt+Shift+Left steps wrap backward and keep the channel within 0..6.
        for (int i = 0; i < 40; ++i) window.Key(Qt::Key_Left, Qt::AltModifier | Qt::ShiftModifier);
        EXPECT_GE(window->CurrentChannel, 0);
        EXPECT_LE(window->CurrentChannel, 6);
        window.Key(Qt::Key_Home);
        ASSERT_EQ(window->CurrentChannel, 0);
        window.ShowWindow(0, 10);
        // 200 fast steps overshoot the channel's end; the window stops with its end at the
        // channel's duration, the sampling interval times the channel length.
        for (int i = 0; i < 200; ++i) window.Key(Qt::Key_Right, Qt::ShiftModifier);
        EXPECT_NEAR(window->WindowStart + window->WindowLength,
                    window->Document.GetSamplingInterval(window->CurrentChannel) *
                        window->Document.GetChannelLength(window->CurrentChannel),
                    Tolerance);
    }
    {
        // Nothing checked: every step comes back to the channel shown.
        PickingWindow window(StandardChannels(), {}, std::vector<bool>(7, false));
        window->GoToChannel(3);
        EXPECT_EQ(window->CurrentChannel, 0);
        for (int key : {Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Home, Qt::Key_End}) {
            window.Key(key);
            EXPECT_EQ(window->CurrentChannel, 0) << key;
        }
    }
    {
        // The network knows no channel at all.
        PickingWindow window;
        // With the network emptied, the channel keys find nowhere to go and the window stays on
        // channel 0.
        window->Document.GetNetwork().Clear();
        window.Key(Qt::Key_PageDown);
        window.Key(Qt::Key_End);
        EXPECT_EQ(window->CurrentChannel, 0);
    }
}

} // namespace
