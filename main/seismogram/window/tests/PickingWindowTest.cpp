// Picking in the seismogram window: clicks, drags, the marker dialogs, the automatic picker on the
// example event, copying picks to a station's components, the pointer's status text, and names or
// channels that cannot take a pick.
#include "main/seismogram/window/tests/PickingTesting.h"

#include "main/core/helpers/UnitTexts.h"
#include "main/core/platform/IniFile.h"
#include "main/core/platform/Numbers.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/testing/TestFiles.h"
#include "main/seismogram/markers/TfmAskSurround.h"
#include "main/seismogram/markers/TfmRemoveMarker.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Tavo;
using namespace Tavo::PickingTesting;
using Tavo::DocumentTesting::TestChannel;
using Tavo::DocumentTesting::PickDefinition;

namespace {

// Times read back from the document are compared with the pane's own time at this near-exact
// tolerance, so a pick must be stored at the time the pane took, not at a rounded or
// sample-snapped value.
constexpr double Tolerance = 1e-9;

// Runs AAnswer on the modal dialog of type T once it shows (looked for every few milliseconds,
// since the events of the steps before it may run the first look early).
template <class T>
void WhenModal(std::function<void(T&)> AAnswer) {
    // The timer has no parent and deletes itself with deleteLater on both outcomes, so each call
    // leaves nothing behind once the dialog is answered or the tries run out.
    auto* poll = new QTimer;
    // The counter is held through a shared pointer because the lambda's copied captures are const;
    // 1000 tries at 5 ms give up after about five seconds.
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, AAnswer] {
        // This works only because the test's own call, such as Click, is blocked in the dialog's
        // modal loop, which keeps running this timer in the same thread.
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Stopping before AAnswer runs keeps the timer from firing again inside the nested
            // events that AAnswer's clicks start.
            poll->stop();
            poll->deleteLater();
            AAnswer(*dialog);
        } else if (++*tries > 1000) {
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "no modal dialog of the expected kind";
            // Closing whatever modal widget is up lets the blocked call return, so a wrong dialog
            // fails the test instead of hanging it.
            if (QWidget* other = QApplication::activeModalWidget()) other->close();
        }
    });
    poll->start(5);
}

class PickingWindowTest : public ::testing::Test {
protected:
    // The tests switch options on the shared DefaultPreferences; without this reset, a later test
    // would inherit MultipleChannelPicking, DoNotSelect and the others.
    void TearDown() override { DefaultPreferences().Reset(); }
};

TEST_F(PickingWindowTest, ClickPlacesTheMarkerTypeAndCopiesItToTheStationsComponents) {
    // Each setting of the option gets a fresh window, so picks from the first pass cannot leak
    // into the second.
    for (const bool multiple : {false, true}) {
        PickingWindow window;
        window.ShowWindow(20, 10);
        DefaultPreferences().SetChecked("MultipleChannelPicking", multiple);
        window.Link().MarkerType = QStringLiteral("Po");
        window.Click(0, 23.25);
        // The pane snaps the pointer to its own time, which is not exactly 23.25, so the expected
        // pick is the pane's value.
        const double t = window->Graph1->MouseXValue;
        EXPECT_NEAR(window->Document.ReadMarker(0, "Po", -1), t, Tolerance);
        // With MultipleChannelPicking on, the pick is copied only to ST1's other components,
        // channels 1 and 2; with it off, they stay at the -1 default.
        for (unsigned channel : {1u, 2u})
            EXPECT_EQ(window->Document.ReadMarker(channel, "Po", -1) != -1, multiple) << channel << " " << multiple;
        // Another station (ST2) and SHORT never receive the copy.
        for (unsigned channel : {3u, 4u, 5u, 6u}) EXPECT_TRUE(window.MarkersOf(channel).empty()) << channel;
        EXPECT_TRUE(window->Modified);
        // A click leaves no selection active.
        EXPECT_FALSE(window->SelectionActive);
    }
}

TEST_F(PickingWindowTest, ClickWithoutMarkerTypeAsksForOne) {
    struct Case {
        const char* What;
        std::function<void(TfmRemoveMarker&)> Answer;
        std::vector<std::string> Names;
    };
    const Case cases[] = {
        {"a chosen definition is placed",
         [](TfmRemoveMarker& d) {
             // With no marker type set, the click opens the marker dialog on its adding tab.
             EXPECT_EQ(d.PageControl->currentWidget(), d.TabAddMarker);
             // The third row of the list is the definition the case expects to be placed, Sb.
             d.MarkerAddList->topLevelItem(2)->setSelected(true);
             QTest::mouseClick(d.InsertStandard, Qt::LeftButton);
         },
         {"Sb"}},
        {"nothing chosen places nothing",
         [](TfmRemoveMarker& d) {
             // The double click lands near the viewport's bottom edge, where the case expects no
             // row, so nothing is chosen.
             QTest::mouseDClick(d.MarkerAddList->viewport(), Qt::LeftButton, {},
                                QPoint(5, d.MarkerAddList->viewport()->height() - 5));
         },
         {}},
        {"Finish places nothing", [](TfmRemoveMarker& d) { QTest::mouseClick(d.CancelButton2, Qt::LeftButton); }, {}},
    };
    for (const Case& c : cases) {
        PickingWindow window;
        window.ShowWindow(20, 10);
        // The answer must be armed before the click, because Click does not return until the
        // dialog closes.
        WhenModal<TfmRemoveMarker>(c.Answer);
        window.Click(1, 26);
        // The click is on the lower pane, yet the marker lands on channel 0: both panes show the
        // current channel.
        EXPECT_EQ(window->Document.ReadMarkerNames(0), c.Names) << c.What;
        EXPECT_EQ(window->Modified, !c.Names.empty()) << c.What;
    }
}

TEST_F(PickingWindowTest, OtherButtonsNeverPickAndTheRightOneOpensTheMarkerMenu) {
    PickingWindow window;
    window.ShowWindow(20, 10);
    window.Link().MarkerType = QStringLiteral("Po");
    const QPoint at = window.PixelOf(0, 22);
    // The pointer is moved there first, so the pane holds a time when the buttons are pressed.
    window.PointAt(0, 22);
    QTest::mouseClick(window->Graph1, Qt::MiddleButton, {}, at);
    QTest::mouseClick(window->Graph1, Qt::RightButton, {}, at);
    EXPECT_TRUE(window->MarkerPopupMenu->isVisible());
    // Opening the popup asks the main window, exactly once, to rebuild its marker menus.
    EXPECT_EQ(window.Link().MarkerMenuUpdates, 1);
    window->MarkerPopupMenu->close();
    EXPECT_TRUE(window.MarkersOf(0).empty());
    EXPECT_FALSE(window->Modified);
}

TEST_F(PickingWindowTest, DragSelectsAndMirrorsTheSelection) {
    PickingWindow window;
    window.ShowWindow(20, 10);
    // Dragged right to left: the window is still ordered.
    window.Drag(0, 27, 22);
    // The checks below all read the selection, so the test stops here if none was made.
    ASSERT_TRUE(window->SelectionActive);
    // The pane keeps the drag's own order (start 27, end 22), while the window orders it: its
    // start is the pane's end.
    EXPECT_NEAR(window->SelectionStart, window->Graph1->MarkerEnd(), Tolerance);
    EXPECT_NEAR(window->SelectionEnd, window->Graph1->MarkerStart(), Tolerance);
    EXPECT_LT(window->SelectionStart, window->SelectionEnd);
    // The 0.05 s allowance covers pixel snapping of a 10 s window across the pane's width.
    EXPECT_NEAR(window->SelectionStart, 22, 0.05);
    EXPECT_TRUE(window->Graph2->Selected());
    EXPECT_EQ(window->Graph2->MarkerStart(), window->SelectionStart);
    EXPECT_EQ(window->Graph2->MarkerEnd(), window->SelectionEnd);
    ASSERT_TRUE(window->Document.HasSelection());
    // The document's start is compared to within 0.01 s, one sample at the channels' 100 Hz.
    EXPECT_NEAR(window->Document.GetSelectionStart(), window->SelectionStart, 0.01);
    // With AskSurroundSelection off, the selection's start marker carries the name sel_start.
    EXPECT_EQ(window->Document.SelectionStartMarker().Name, "sel_start");
    EXPECT_TRUE(window.MarkersOf(0).empty());
    // Both panes mark the ends.
    for (Orvanda::TOrvGraph* pane : window->Panes) {
        // Each pane draws the selection's ends as a two-point ZoomMarkers series labelled
        // "@Start>" and "<End".
        const Orvanda::TOrvGraphSeries* ends = pane->FindSeries("ZoomMarkers");
        ASSERT_NE(ends, nullptr);
        ASSERT_EQ(ends->Points.size(), 2u);
        EXPECT_EQ(ends->Points[0].Label, "@Start>");
        EXPECT_EQ(ends->Points[0].X, window->SelectionStart);
        EXPECT_EQ(ends->Points[1].Label, "<End");
        EXPECT_EQ(ends->Points[1].X, window->SelectionEnd);
    }

    // A click clears it again.
    window.Link().MarkerType = QStringLiteral("Po");
    // A click with a marker type set places a pick and drops the selection on the window, the
    // document and the mirrored pane.
    window.Click(1, 29);
    EXPECT_FALSE(window->SelectionActive);
    EXPECT_FALSE(window->Document.HasSelection());
    EXPECT_FALSE(window->Graph2->Selected());
}

TEST_F(PickingWindowTest, DragEndingWhereItBeganIsAClick) {
    PickingWindow window;
    window.ShowWindow(20, 10);
    window.Link().MarkerType = QStringLiteral("Pe");
    // The drag begins and ends at 24, so it places a Pe pick at the pane's time instead of
    // selecting.
    window.Drag(0, 24, 24);
    EXPECT_FALSE(window->SelectionActive);
    EXPECT_NEAR(window->Document.ReadMarker(0, "Pe", -1), window->Graph1->MouseXValue, Tolerance);
}

TEST_F(PickingWindowTest, DoNotSelectDiscardsTheDrag) {
    PickingWindow window;
    window.ShowWindow(20, 10);
    // With DoNotSelect on, the drag leaves no selection on either pane or the document.
    DefaultPreferences().SetChecked("DoNotSelect", true);
    window.Drag(1, 21, 25);
    EXPECT_FALSE(window->SelectionActive);
    EXPECT_FALSE(window->Graph1->Selected());
    EXPECT_FALSE(window->Graph2->Selected());
    EXPECT_FALSE(window->Document.HasSelection());
}

TEST_F(PickingWindowTest, AskSurroundSelectionPlacesTheChosenPair) {
    struct Case {
        const char* What;
        std::function<void(TfmAskSurround&)> Answer;
        bool Paired;
    };
    const Case cases[] = {
        {"a chosen pair",
         [](TfmAskSurround& d) {
             // The second row of the list is the Sb/Se pair the case expects.
             d.MarkerList->setCurrentRow(1);
             QTest::mouseClick(d.ButtonOK, Qt::LeftButton);
         },
         true},
        {"the close box", [](TfmAskSurround& d) { d.close(); }, false},
    };
    for (const Case& c : cases) {
        PickingWindow window;
        window.ShowWindow(20, 10);
        // Both options are set after ShowWindow and before the drag; they are read when the drag
        // ends.
        DefaultPreferences().SetChecked("AskSurroundSelection", true);
        DefaultPreferences().SetChecked("MultipleChannelPicking", true);
        // The answer is armed before the drag, because the dialog opens modally at the drag's end.
        WhenModal<TfmAskSurround>(c.Answer);
        window.Drag(0, 22, 26);
        SCOPED_TRACE(c.What);
        // The selection stays whichever way the dialog ends; only the placed markers differ.
        ASSERT_TRUE(window->SelectionActive);
        ASSERT_TRUE(window->Document.HasSelection());
        EXPECT_TRUE(window->Graph2->Selected());
        if (c.Paired) {
            EXPECT_NEAR(window->Document.ReadMarker(0, "Sb", -1), window->SelectionStart, Tolerance);
            EXPECT_NEAR(window->Document.ReadMarker(0, "Se", -1), window->SelectionEnd, Tolerance);
            // Channel 2 is ST1's E component, and it gets Se because MultipleChannelPicking is on.
            EXPECT_NEAR(window->Document.ReadMarker(2, "Se", -1), window->SelectionEnd, Tolerance) << "propagated";
            EXPECT_EQ(window->Document.SelectionStartMarker().Name, "Sb");
            EXPECT_EQ(window->Document.SelectionEndMarker().ID, 22);
        } else {
            EXPECT_TRUE(window.MarkersOf(0).empty());
            // Closing the dialog keeps the default selection marker names.
            EXPECT_EQ(window->Document.SelectionStartMarker().Name, "sel_start");
        }
    }
}

TEST_F(PickingWindowTest, SelectMarkerPairSelectsBetweenTheMarkers) {
    // Pe (24) lies before Po (25.5) in time, so the pair is given in reverse.
    PickingWindow window(StandardChannels(), "[00]\r\nPo=25.5\r\nPe=24\r\nSb=22\r\n");
    window.ShowWindow(20, 10);
    // An end before its start selects the ordered window.
    ASSERT_TRUE(window->SelectMarkerPair("Po", "Pe"));
    // The selection is ordered, 24 to 25.5, although Po was named as the start.
    EXPECT_EQ(window->SelectionStart, 24);
    EXPECT_EQ(window->SelectionEnd, 25.5);
    EXPECT_TRUE(window->Graph1->Selected());
    // The first argument still names the start marker.
    EXPECT_EQ(window->Document.SelectionStartMarker().Name, "Po");
    EXPECT_FALSE(window->SelectMarkerPair("Sb", "Se")) << "Se is not set";
    EXPECT_FALSE(window->SelectMarkerPair("Po", "Po")) << "no window between a marker and itself";
}

TEST_F(PickingWindowTest, StatusTextFollowsThePointer) {
    PickingWindow window(StandardChannels(), "[00]\r\nPo=21.5\r\n");
    window.ShowWindow(20, 10);
    // DrawMarkers puts Po into the pane's drawn markers, so the status text can name it when the
    // pointer is near.
    window->DrawMarkers();
    // The pointer is placed 0.01 s after Po at 21.5, and the status text names that marker with
    // its time.
    const double t = window.PointAt(1, 21.51);
    const std::string expected = "Time: " + FormatSecondsScaled(t, 10) + " (" +
                                 FormatFloat("0.00E+00", window->Document.GetValueAt(t, true)) + ")  Marker: Po (Time: " +
                                 FormatSecondsScaled(21.5, 10) + ")";
    // The pointer readout goes to the fifth status panel and makes the lower pane the active one.
    EXPECT_EQ(window->StatusPanels[4]->text().toStdString(), expected);
    EXPECT_EQ(window->ActivePane, 1);

    // After the drag, the readout adds the selection's ends and its length.
    window.Drag(0, 22, 24);
    const double u = window.PointAt(0, 23);
    EXPECT_EQ(window->ActivePane, 0);
    const std::string selection = " Selection: " + FormatSecondsScaled(window->Document.GetSelectionStart(), 10) + ":" +
                                  FormatSecondsScaled(window->Document.GetSelectionEnd(), 10) + " (" +
                                  IntToStr(window->Document.GetSelectionLength()) + ")";
    EXPECT_EQ(window->StatusPanels[4]->text().toStdString(),
              "Time: " + FormatSecondsScaled(u, 10) + " (" +
                  FormatFloat("0.00E+00", window->Document.GetValueAt(u, false)) + ") " + selection);
}

TEST_F(PickingWindowTest, MarkerEditorEndsRedrawnAndModified) {
    PickingWindow window(StandardChannels(), "[00]\r\nPo=25.5\r\nPe=26\r\n");
    window.ShowWindow(20, 10);
    // Clearing the flag first shows that the editor itself marks the window modified.
    window->SetModified(false);
    const auto drawnMarkers = [&] {
        const Orvanda::TOrvGraphSeries* markers = window->Graph1->FindSeries("Markers");
        return markers ? markers->Points.size() : 0u;
    };
    // Po and Pe are both drawn before the editor runs.
    ASSERT_EQ(drawnMarkers(), 2u);
    WhenModal<TfmRemoveMarker>([](TfmRemoveMarker& d) {
        // Called directly, the editor opens on its removing tab and lists both markers of channel
        // 0.
        EXPECT_EQ(d.PageControl->currentWidget(), d.TabRemoveMarker);
        EXPECT_EQ(d.MarkerList->topLevelItemCount(), 2);
        QTest::mouseClick(d.RemoveAllButton, Qt::LeftButton);
        QTest::mouseClick(d.FinishButton, Qt::LeftButton);
    });
    window->ShowMarkerEditor();
    EXPECT_TRUE(window.MarkersOf(0).empty());
    // The pane is redrawn, so none of the removed markers stay visible.
    EXPECT_EQ(drawnMarkers(), 0u) << "redrawn";
    EXPECT_TRUE(window->Modified);
}

TEST_F(PickingWindowTest, ChannelMenuListsTheNetworkAndGoesToAChannel) {
    // Only channels 0 and 4 have a Checked key.
    PickingWindow window(StandardChannels(), "[Chnl000]\r\nChecked=1\r\n[Chnl004]\r\nChecked=1\r\n");
    QMenu menu;
    window->ChannelMenu = &menu;
    window->BuildChannelMenu();
    // There is one action per channel, seven here; action 3 is channel 3, ST2's first component,
    // labelled with its station name.
    ASSERT_EQ(menu.actions().size(), 7);
    EXPECT_EQ(menu.actions()[3]->text(), QStringLiteral("ST2"));
    EXPECT_TRUE(menu.actions()[4]->isEnabled());
    EXPECT_FALSE(menu.actions()[3]->isEnabled()) << "no Checked key: disabled";
    // Triggering an action makes its channel the current one.
    menu.actions()[4]->trigger();
    EXPECT_EQ(window->CurrentChannel, 4);
    // The menu is a local declared after the window and is destroyed first, so the window must not
    // keep pointing at it.
    window->ChannelMenu = nullptr;
}

TEST_F(PickingWindowTest, NamesThatCannotBeStoredAreRefusedWholly) {
    struct Case {
        const char* What;
        const char* Begin;
        const char* End;
        int Key;
        Qt::KeyboardModifiers Modifiers;
    };
    const Case cases[] = {
        {"a begin name with =", "Q=1", "Qe", Qt::Key_Q, Qt::ControlModifier},
        {"an end name with a line break, picked automatically", "Qb", "Q\ne", Qt::Key_Q, Qt::NoModifier},
        {"an empty partner, picked automatically", "Qb", "", Qt::Key_Q, Qt::NoModifier},
        {"a begin name starting with [", "[Q", "Qe", Qt::Key_Q, Qt::ControlModifier},
    };
    // Each case adds a begin definition with shortcut Q. Ctrl+Q places the begin marker alone; the
    // plain key runs the automatic picker, which places the pair.
    for (const Case& c : cases) {
        PickingWindow window;
        window.ShowWindow(20, 10);
        // The plain-key cases need keyboard shortcuts on.
        DefaultPreferences().SetChecked("UseKeyboardShortcuts", true);
        MarkerDescription begin = PickDefinition(c.Begin, mtBlockBegin, c.End, 91);
        begin.Shortcut = 'Q';
        window.Markers().Add(begin);
        window.PointAt(0, 25);
        window.Key(c.Key, c.Modifiers);
        // No marker is placed, not even the storable half of the pair, and exactly one message
        // explains why.
        EXPECT_TRUE(window.MarkersOf(0).empty()) << c.What;
        const auto messages = window.Reporter().Messages();
        ASSERT_EQ(messages.size(), 1u) << c.What;
        EXPECT_NE(messages[0].Text.find("cannot be stored in the signal definition"), std::string::npos) << c.What;
    }
    // A marker type label that cannot be a name is refused as well.
    PickingWindow window;
    window.ShowWindow(20, 10);
    // "P=1" contains "=", like the first case's begin name, so the click is refused with one
    // message.
    window.Link().MarkerType = QStringLiteral("P=1");
    window.Click(0, 25);
    EXPECT_TRUE(window.MarkersOf(0).empty());
    EXPECT_EQ(window.Reporter().Messages().size(), 1u);
}

TEST_F(PickingWindowTest, ChannelsMissingFromTheNetworkAreSkippedAndThePickKept) {
    PickingWindow window;
    window.ShowWindow(20, 10);
    // Copying is on, so the copies would reach ST1's other components.
    DefaultPreferences().SetChecked("MultipleChannelPicking", true);
    // ST1's N component is removed from the network, so it receives no copy while E (channel 2)
    // still does.
    window->Document.GetNetwork().DeleteChannel(2); // channel 1 (ST1 N)
    const double t = window.PointAt(0, 25);
    // Ctrl+P places Po, the scratch definitions' P shortcut.
    window.Key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_NEAR(window->Document.ReadMarker(0, "Po", -1), t, Tolerance);
    EXPECT_EQ(window->Document.ReadMarker(1, "Po", -1), -1);
    EXPECT_NEAR(window->Document.ReadMarker(2, "Po", -1), t, Tolerance);

    // The channel shown is itself unknown to the network: the pick stays on it alone.
    window->CurrentChannel = 1;
    // The flag is cleared so the check below shows that the lone pick still marks the window
    // modified.
    window->SetModified(false);
    // Alt+P places Pe on channel 1 only, and reports nothing.
    window.Key(Qt::Key_P, Qt::AltModifier);
    EXPECT_NEAR(window->Document.ReadMarker(1, "Pe", -1), t, Tolerance);
    EXPECT_EQ(window->Document.ReadMarker(0, "Pe", -1), -1);
    EXPECT_TRUE(window->Modified);
    EXPECT_TRUE(window.Reporter().Messages().empty());
}

TEST_F(PickingWindowTest, PicksOnAThreeSampleChannel) {
    // Three samples at 100 Hz make a channel 0.03 s long, which is the whole window shown below.
    PickingWindow window({TestChannel{.Name = "TINY", .Rate = 100, .Samples = {0.0, 1.0, -1.0}}});
    DefaultPreferences().SetChecked("UseKeyboardShortcuts", true);
    window.ShowWindow(0, 0.03);
    window.PointAt(0, 0.015);
    // The plain key runs the automatic picker, which places nothing here.
    window.Key(Qt::Key_P); // too few samples to pick in
    EXPECT_TRUE(window.MarkersOf(0).empty());
    // Ctrl+P places a single Po. The keys after it place nothing more and report nothing, so one
    // marker remains.
    window.Key(Qt::Key_P, Qt::ControlModifier);
    window.Key(Qt::Key_Insert);
    window.Key(Qt::Key_F9);
    window.Key(Qt::Key_PageDown);
    EXPECT_EQ(window.MarkersOf(0).size(), 1u);
    EXPECT_TRUE(window.Reporter().Messages().empty());
}

// ---- the example event -----------------------------------------------------------------------

class ExamplePicking : public ::testing::Test {
protected:
    // The example event is generated once for the whole suite into a scratch folder; the
    // generator's error output is shown if it fails.
    static void SetUpTestSuite() {
        Dir = new Testing::ScratchDir();
        ASSERT_EQ(Testing::RunAndWait({TAVO_MAKE_EXAMPLE, Dir->Path().string()}, Dir->File("make.out"),
                                      Dir->File("make.err")),
                  0)
            << Testing::ReadText(Dir->File("make.err"));
    }
    static void TearDownTestSuite() {
        delete Dir;
        Dir = nullptr;
    }
    void TearDown() override { DefaultPreferences().Reset(); }
    // The generator's pick of a channel.
    static double GeneratorPick(unsigned AChannel, const char* AName) {
        // The generator's definition is read in Windows-1250; a missing pick reads as -1.
        const IniFile definition(Dir->File("example.qci"), IniEncoding::Windows1250);
        return definition.ReadFloat(SignalFile::MarkerSection(AChannel), AName, -1);
    }

    static Testing::ScratchDir* Dir;
};
Testing::ScratchDir* ExamplePicking::Dir = nullptr;

TEST_F(ExamplePicking, AutoPickFindsTheOnsetAndThePulseEnd) {
    auto window = PickingWindow::OverExample(Dir->Path().string());
    DefaultPreferences().SetChecked("UseKeyboardShortcuts", true);
    // The tolerance below is two sample intervals at 500 Hz, plus rounding.
    const double dt = 1.0 / 500;
    for (unsigned channel : {0u, 5u, 11u}) {
        (*window)->GoToChannel(static_cast<int>(channel));
        ASSERT_EQ((*window)->CurrentChannel, static_cast<int>(channel));
        window->ShowWindow(0, 2);
        const double onset = GeneratorPick(channel, "Po"), pulseEnd = GeneratorPick(channel, "Pe");
        // The pointer is placed six samples after the generator's onset; a plain P must find Po
        // and Pe within two samples of the generator's picks.
        window->PointAt(0, onset + 6 * dt);
        window->Key(Qt::Key_P);
        EXPECT_NEAR((*window)->Document.ReadMarker(channel, "Po", -1), onset, 2 * dt + 1e-9) << channel;
        EXPECT_NEAR((*window)->Document.ReadMarker(channel, "Pe", -1), pulseEnd, 2 * dt + 1e-9) << channel;
    }
    // Near both ends of a channel the picker's window is cut there.
    window->ShowWindow(0, 4);
    // Pointer times 0.004 and 3.994 lie near both ends of the 4 s window; the test passes if no
    // message is reported.
    for (double at : {0.004, 3.994}) {
        window->PointAt(1, at);
        window->Key(Qt::Key_P);
    }
    EXPECT_TRUE(window->Reporter().Messages().empty());
}

TEST_F(ExamplePicking, KeyPicksSavedReachTheInversionInput) {
    {
        // The window lives in its own block, so it is gone before the tool runs on the written
        // definition.
        auto window = PickingWindow::OverExample(Dir->Path().string());
        for (unsigned channel = 0; channel < 12; ++channel) {
            (*window)->GoToChannel(static_cast<int>(channel));
            window->ShowWindow(0, 2);
            window->PointAt(0, GeneratorPick(channel, "Po"));
            // Ctrl+P places Po at the generator's onset, and Alt+P places Pe at its pulse end.
            window->Key(Qt::Key_P, Qt::ControlModifier);
            window->PointAt(0, GeneratorPick(channel, "Pe"));
            window->Key(Qt::Key_P, Qt::AltModifier);
        }
        (*window)->Document.WriteDefinition();
    }
    // The tool prints the inversion input built from the definition and the marker file into
    // input.csv; its error output is shown if it fails.
    ASSERT_EQ(Testing::RunAndWait({TAVO_SMT_RUN_TOOL, Dir->File("picked.qci"), "--markers",
                                   Dir->File("example-markers.xml"), "--print-input"},
                                  Dir->File("input.csv"), Dir->File("input.err")),
              0)
        << Testing::ReadText(Dir->File("input.err"));
    const std::string csv = Testing::ReadText(Dir->File("input.csv"));
    for (int station = 1; station <= 12; ++station) {
        // Each station must appear at a line start with its pick pair, for example
        // "RUD07,7,Z,Po/Pe," for station 7.
        const std::string line = "\nRUD" + std::string(station < 10 ? "0" : "") + std::to_string(station) + "," +
                                 std::to_string(station) + ",Z,Po/Pe,";
        EXPECT_NE(csv.find(line), std::string::npos) << line << "\n" << csv;
    }
}

} // namespace
