// The main window's marker commands: the marker actions and menus, the seismogram window's marker
// pop-up menu, the pair items around a selection or between markers, and the seismogram commands
// that step, zoom and scale the active seismogram window.
#include "main/core/globals/GeneralData.h"
#include "main/core/markers/MarkerBaseClass.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/testing/ShownText.h"
#include "main/core/testing/TestFiles.h"
#include "main/core/ui/MarkerActionList.h"
#include "main/core/ui/MenuPainters.h"
#include "main/seismogram/document/tests/DocumentTesting.h"
#include "main/seismogram/window/TfmMBI.h"
#include "main/shell/TfmMain.h"
#include "main/shell/tests/ShellTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace ShellTest;
using namespace Tavo;
using Tavo::DocumentTesting::TestChannel;

namespace {

// Builds a marker definition through DocumentTesting::PickDefinition and then overrides its Active
// flag, so the fixture can register inactive markers whose actions the menus must hide.
MarkerDescription Definition(const char* AName, std::uint8_t AType, const char* ARelated, bool AActive) {
    MarkerDescription d = DocumentTesting::PickDefinition(AName, AType, ARelated, 1);
    d.Active = AActive;
    return d;
}

// Flattens a menu into comparable strings: a separator becomes "-" and an invisible action keeps
// its text with " (hidden)" appended. One QStringList comparison then checks order, separators and
// visibility together.
QStringList Captions(const QMenu* AMenu) {
    QStringList captions;
    for (const QAction* item : AMenu->actions())
        captions << (item->isSeparator() ? QStringLiteral("-") : item->text() + (item->isVisible() ? "" : " (hidden)"));
    return captions;
}

class MarkerMenus : public ::testing::Test {
protected:
    // Settings are reset before the store and the globals start, so each test begins from the same
    // state. The eight definitions are added in a fixed order, and the tests rely on that order
    // when they index MarkerActionList and the pair menus.
    void SetUp() override {
        ResetSettings();
        FStore = std::make_unique<SettingsStore>(FDir.File("tavo.ini"));
        StartGlobals(FStore.get());
        // Po/Pe and Sb/Se are active pairs; Xb's partner is inactive; Am is a single marker, and
        // Old an inactive one.
        for (const MarkerDescription& d :
             {Definition("Po", mtBlockBegin, "Pe", true), Definition("Pe", mtBlockEnd, "Po", true),
              Definition("Sb", mtBlockBegin, "Se", true), Definition("Se", mtBlockEnd, "Sb", true),
              Definition("Xb", mtBlockBegin, "Xe", true), Definition("Xe", mtBlockEnd, "Xb", false),
              Definition("Am", mtSingle, "", true), Definition("Old", mtSingle, "", false)})
            GlobalMarkers->Add(d);
        QuietHooks(Main);
        ASSERT_TRUE(ShowAndWaitForFirstPaint(Main));
        // Messages from start-up are dropped, so each test's warning checks see only what its own
        // commands produced.
        Recorder->ClearMessages();
    }
    // Deletes only the subwindow that holds this test's seismogram window. It then resets the
    // default preferences, which tests change, and shuts the globals down, the reverse of SetUp.
    void TearDown() override {
        for (QMdiSubWindow* sub : Main.MdiArea()->subWindowList())
            if (sub->widget() == Window) delete sub;
        DefaultPreferences().Reset();
        ShutdownGlobals();
    }

    // A seismogram window over two stations of three components, made active.
    void OpenWindow(const std::string& AQciText = {}) {
        // Six channels: ST1's Z, N and E become channels 0 to 2 and ST2's become 3 to 5. Each has
        // 3000 zero samples at rate 100, which is 30 seconds.
        std::vector<TestChannel> channels;
        for (const char* station : {"ST1", "ST2"})
            for (const char* component : {"Z", "N", "E"})
                channels.push_back(TestChannel{.Name = station, .Component = component, .Rate = 100,
                                               .Samples = DocumentTesting::Constant(3000, 0)});
        auto definition = std::make_unique<IniFile>();
        definition->SetText(AQciText);
        definition->SetFileName(FDir.File("event.qci"));
        // The window number comes from incrementing Main.SeismogramWindowCount. The definition is
        // given the file name event.qci in the scratch directory, and its text is whatever the
        // test passed.
        Window = new TfmMBI(&Main, ++Main.SeismogramWindowCount, std::move(definition),
                            AdoptSignal(new DocumentTesting::TestSignal(FDir.File("event.tst"), channels)));
        Window->Document.CreateNetworkFromSignal(false, false);
        QMdiSubWindow* sub = Main.MdiArea()->addSubWindow(Window);
        sub->resize(900, 600);
        sub->show();
        Main.MdiArea()->setActiveSubWindow(sub);
        // Waits up to 3 s for the main window to report a seismogram window as active, because the
        // commands under test act on the active window.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Main.ActiveWindowKind() == wkSeismogram; }, 3000));
        Window->Document.LoadChannel(0);
        // Cleared after loading channel 0, so later Modified checks reflect only the command under
        // test.
        Window->SetModified(false);
    }

    // Returns the first action whose text matches ACaption exactly, or nullptr when none does.
    QAction* Item(const QMenu* AMenu, const QString& ACaption) {
        for (QAction* item : AMenu->actions())
            if (item->text() == ACaption) return item;
        return nullptr;
    }

    // Members are destroyed in reverse order, so Main goes before the recorder, the settings store
    // and the scratch directory.
    Testing::ScratchDir FDir;
    std::unique_ptr<SettingsStore> FStore;
    ScopedRecorder Recorder;
    TfmMain Main;
    // Owned by its QMdiSubWindow, which TearDown deletes. It stays nullptr in tests that never
    // call OpenWindow.
    TfmMBI* Window = nullptr;
};

TEST_F(MarkerMenus, OneActionPerDefinitionHiddenWhenInactive) {
    Main.UpdateMarkerMenus();
    // There is one action per definition, inactive ones included. Action i has the text of
    // GlobalMarkers->Get(i), tag i and help context 0xFFFF.
    ASSERT_EQ(MarkerActionList.size(), 8);
    for (int i = 0; i < MarkerActionList.size(); ++i) {
        QAction* action = MarkerActionList[i];
        EXPECT_EQ(action->text().toStdString(), GlobalMarkers->Get(i).Name);
        EXPECT_EQ(action->toolTip(), action->text());
        EXPECT_EQ(TagOf(action), i);
        EXPECT_EQ(action->property("Category").toString(), QStringLiteral("Markers"));
        EXPECT_EQ(action->isVisible(), GlobalMarkers->Get(i).Active) << i;
        EXPECT_EQ(action->property(HelpContextProperty).toInt(), 0xFFFF);
    }
    // Xe and Old stay in the menu at their definition positions but are hidden, because their
    // definitions are inactive.
    EXPECT_EQ(Captions(Main.MarkerTypeMenu),
              (QStringList{"Po", "Pe", "Sb", "Se", "Xb", "Xe (hidden)", "Am", "Old (hidden)"}));
    // A rebuild frees the old actions.
    QPointer<QAction> first = MarkerActionList[0];
    Main.UpdateMarkerMenus();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(MarkerActionList.size(), 8);
}

// A marker name from the definitions is a name, whatever it looks like: the tool bar's marker
// label and the action's hint show it as it is.
TEST_F(MarkerMenus, AMarkerNameThatLooksLikeMarkupIsShownAsItIs) {
    const QString name = QStringLiteral("<font color=red size=7>Pg");
    GlobalMarkers->Add(Definition("<font color=red size=7>Pg", mtSingle, "", true));
    OpenWindow();
    Main.UpdateMarkerMenus();
    // The added definition is the ninth, so its action is last in the list.
    QAction* action = MarkerActionList.back();
    ASSERT_EQ(action->text(), name);
    action->trigger();
    EXPECT_EQ(Testing::ShownText(*Main.MarkerType), name);
    EXPECT_EQ(Testing::ShownText(action->toolTip()), name);
}

TEST_F(MarkerMenus, SelectMarkerTypeChecksOneActionAndAnyMarkerClearsIt) {
    // The window is opened even though marker selection does not need it, because mFreeMarker
    // ("Any marker") is a seismogram command.
    OpenWindow(); // "Any marker" is a seismogram command
    Main.UpdateMarkerMenus();
    // Index 2 is Sb. Afterwards only that action may be checked, and the tool bar label shows its
    // name.
    MarkerActionList[2]->trigger();
    EXPECT_EQ(Main.MarkerType->text(), QStringLiteral("Sb"));
    for (int i = 0; i < MarkerActionList.size(); ++i) EXPECT_EQ(MarkerActionList[i]->isChecked(), i == 2) << i;
    // The choice survives a rebuild.
    Main.UpdateMarkerMenus();
    EXPECT_TRUE(MarkerActionList[2]->isChecked());
    // "Any marker" empties the MarkerType label and unchecks every marker action.
    Main.Action(QStringLiteral("mFreeMarker"))->trigger();
    EXPECT_TRUE(Main.MarkerType->text().isEmpty());
    for (const QPointer<QAction>& action : MarkerActionList) EXPECT_FALSE(action->isChecked());
}

TEST_F(MarkerMenus, ThePopupOfTheActiveSeismogramWindow) {
    // The definition marks channel 0 as checked, and the Channel submenu's first item is expected
    // to be enabled.
    OpenWindow("[Chnl000]\r\nChecked=1\r\n");
    // With the spectral feature off, the popup has no "Send selection..." item, which keeps the
    // expected list below exact.
    GlobalGeneralData.FeatureSpectralAnalysis = false;
    Main.UpdateMarkerMenus();
    QMenu* popup = Window->MarkerPopupMenu;
    // The pair submenus list only Po/Pe and Sb/Se. Xb is left out because its partner Xe is
    // inactive, and Am and Old are single markers.
    EXPECT_EQ(Captions(popup), (QStringList{"Po", "Pe", "Sb", "Se", "Xb", "Xe (hidden)", "Am", "Old (hidden)", "-",
                                            "Any marker", "Remove marker", "-", "Remove selection",
                                            "Surround selection", "Create selection", "-", "Channel"}));
    QMenu* surround = Item(popup, QStringLiteral("Surround selection"))->menu();
    QMenu* create = Item(popup, QStringLiteral("Create selection"))->menu();
    ASSERT_NE(surround, nullptr);
    ASSERT_NE(create, nullptr);
    // There is no selection yet, so the surround items are disabled while the create items stay
    // enabled.
    EXPECT_FALSE(surround->isEnabled()) << "no selection";
    EXPECT_EQ(Captions(surround), (QStringList{"Po / Pe", "Sb / Se"}));
    EXPECT_EQ(Captions(create), (QStringList{"Po / Pe", "Sb / Se"}));
    EXPECT_EQ(Captions(Main.SurroundMarkerMenu), (QStringList{"Po / Pe", "Sb / Se"}));
    EXPECT_EQ(Captions(Main.CreateMarkerMenu), (QStringList{"Po / Pe", "Sb / Se"}));
    // The Sb / Se item's tag is 2, the index of its begin marker Sb among the definitions.
    EXPECT_EQ(TagOf(Main.CreateMarkerMenu->actions()[1]), 2);
    EXPECT_EQ(Main.CreateMarkerMenu->actions()[1]->toolTip(), QStringLiteral("Sb / Se"));
    EXPECT_FALSE(Main.SurroundMarkerMenu->actions()[0]->isEnabled());
    EXPECT_TRUE(Main.CreateMarkerMenu->actions()[0]->isEnabled());
    ASSERT_EQ(Window->ChannelMenu, Item(popup, QStringLiteral("Channel"))->menu());
    ASSERT_EQ(Window->ChannelMenu->actions().size(), 6);
    EXPECT_TRUE(Window->ChannelMenu->actions()[0]->isEnabled());

    // With a selection and the spectral module the surround items can be used.
    GlobalGeneralData.FeatureSpectralAnalysis = true;
    // Selects 5 to 7 s. After the rebuild, the popup gains "Send selection..." and the surround
    // items become enabled.
    ASSERT_TRUE(Window->Document.SetSelection(5, 7));
    Main.UpdateMarkerMenus();
    EXPECT_TRUE(Item(Window->MarkerPopupMenu, QStringLiteral("Send selection...")));
    EXPECT_TRUE(Item(Window->MarkerPopupMenu, QStringLiteral("Surround selection"))->menu()->isEnabled());
    EXPECT_TRUE(Main.SurroundMarkerMenu->actions()[1]->isEnabled());
    // Turned off again so the feature flag does not stay on after this test.
    GlobalGeneralData.FeatureSpectralAnalysis = false;
}

TEST_F(MarkerMenus, SurroundWritesAndPropagatesBothMarkers) {
    OpenWindow();
    // With multiple-channel picking on, the pair is expected on all three components of ST1
    // (channels 0 to 2) but not on ST2's channel 3.
    DefaultPreferences().SetChecked("MultipleChannelPicking", true);
    ASSERT_TRUE(Window->Document.SetSelection(5, 7.5));
    Main.UpdateMarkerMenus();
    // The first surround item is Po / Pe. It writes Po at the selection start, 5, and Pe at its
    // end, 7.5.
    Main.SurroundMarkerMenu->actions()[0]->trigger();
    for (unsigned channel : {0u, 1u, 2u}) {
        EXPECT_EQ(Window->Document.ReadMarker(channel, "Po", -1), 5) << channel;
        EXPECT_EQ(Window->Document.ReadMarker(channel, "Pe", -1), 7.5) << channel;
    }
    EXPECT_TRUE(Window->Document.ReadMarkerNames(3).empty()) << "another station";
    EXPECT_TRUE(Window->Modified);
    // The action itself (not a pair item) does nothing.
    Window->SetModified(false);
    // The command that carries the submenu changes nothing when triggered, as the unchanged
    // Modified flag shows.
    Main.Action(QStringLiteral("mSurroundSelection"))->trigger();
    EXPECT_FALSE(Window->Modified);
}

TEST_F(MarkerMenus, CreateSelectsBetweenMarkersOrWarns) {
    // Channel 0 has Po at 12 and Pe at 11.5, and Sb at 3 with no Se.
    OpenWindow("[00]\r\nPo=12\r\nPe=11.5\r\nSb=3\r\n");
    Main.UpdateMarkerMenus();
    // Although Pe comes before Po in time, the selection runs from the smaller time to the larger
    // one, 11.5 to 12.
    Main.CreateMarkerMenu->actions()[0]->trigger();
    EXPECT_TRUE(Window->SelectionActive);
    EXPECT_EQ(Window->SelectionStart, 11.5);
    EXPECT_EQ(Window->SelectionEnd, 12);
    EXPECT_TRUE(Recorder->Warnings().empty());
    // Sb / Se has no Se mark, so this item makes no selection and warns instead.
    Main.CreateMarkerMenu->actions()[1]->trigger();
    EXPECT_EQ(Recorder->Warnings(), std::vector<std::string>{
                                        "Unable to create selection between markers: Sb and Se. You must mark them first!"});
}

TEST_F(MarkerMenus, SeismogramCommandsActOnTheActiveWindow) {
    OpenWindow();
    Window->WindowStart = 10;
    Window->WindowLength = 10;
    // Shows 10 to 20 s, the window that the zoom and time-window cases below start from.
    Window->SetTimeWindow(10, 20);
    struct Case {
        const char* Action;
        std::function<void()> Check;
    };
    // The cases run in order, and each expectation depends on the state the earlier cases left.
    // For example, mTimeWindowSlowNext expects the 10.2 s start left by mZoomOut plus 0.192, which
    // is 2 % of the 9.6 s length.
    const Case cases[] = {
        {"mNext", [&] { EXPECT_EQ(Window->CurrentChannel, 1); }},
        {"mNextFast", [&] { EXPECT_EQ(Window->CurrentChannel, 0); }},
        {"mLastSeismogram", [&] { EXPECT_EQ(Window->CurrentChannel, 5); }},
        {"mPrevious", [&] { EXPECT_EQ(Window->CurrentChannel, 4); }},
        {"mPreviousFast", [&] { EXPECT_EQ(Window->CurrentChannel, 5); }},
        {"mFirstSeismogram", [&] { EXPECT_EQ(Window->CurrentChannel, 0); }},
        {"mStretch1", [&] { EXPECT_DOUBLE_EQ(Window->PaneScale[0], 0.8); }},
        {"mShrink2", [&] { EXPECT_DOUBLE_EQ(Window->PaneScale[1], 1.2); }},
        {"mNoStretch1", [&] { EXPECT_EQ(Window->PaneScale[0], 1.0); }},
        {"mZoomIn", [&] { EXPECT_NEAR(Window->WindowStart, 11, 1e-9); }},
        {"mZoomOut", [&] { EXPECT_NEAR(Window->WindowLength, 9.6, 1e-9); }},
        {"mTimeWindowSlowNext", [&] { EXPECT_NEAR(Window->WindowStart, 10.2 + 0.192, 1e-9); }},
        {"mShowFirst5Seconds", [&] { EXPECT_EQ(Window->WindowLength, 5); }},
    };
    for (const Case& c : cases) {
        QAction* action = Main.Action(QLatin1String(c.Action));
        // Each command must be enabled in this state, and the ASSERT stops the loop at the first
        // one that is not.
        ASSERT_TRUE(action->isEnabled()) << c.Action;
        action->trigger();
        // Placed before Check, so any failure inside Check names the action that caused it.
        SCOPED_TRACE(c.Action);
        c.Check();
    }
    EXPECT_TRUE(Recorder->Warnings().empty());
}

} // namespace

// A right click on a pane opens the pane's marker menu and nothing else; the work area's window
// list opens on the empty part of the work area only.
TEST_F(MarkerMenus, ARightClickOpensOneMenu) {
    OpenWindow();
    auto* sub = qobject_cast<QMdiSubWindow*>(Window->parentWidget());
    ASSERT_NE(sub, nullptr);
    // A 500 by 350 subwindow leaves the top right of the work area empty for the second click.
    sub->setGeometry(0, 0, 500, 350);
    int paneMenus = 0, areaMenus = 0;
    // Each menu closes as soon as it is up, as a user pressing Escape would.
    for (auto [menu, count] : {std::pair{Window->MarkerPopupMenu, &paneMenus}, std::pair{Main.MainPopup, &areaMenus}})
        QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, count] {
            // Counts each time a menu is about to show, then closes it on the next event-loop pass
            // so the wait below can finish.
            ++*count;
            QTimer::singleShot(0, menu, &QMenu::close);
        });
    // The clicks come through the window system, which follows a right press with a context menu event.
    auto rightClick = [this](QWidget* AWidget, QPoint AAt) {
        // The click goes to the main window's QWindow at the mapped point, so it follows the
        // window system's path, including the context menu event, rather than going straight to
        // the widget.
        QTest::mouseClick(Main.windowHandle(), Qt::RightButton, Qt::NoModifier, AWidget->mapTo(&Main, AAt));
        // Waits up to 5 s until no popup is active, so each click's menu has closed before the
        // counts are checked.
        EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, 5000));
    };
    rightClick(Window->Graph1, Window->Graph1->rect().center());
    EXPECT_EQ(paneMenus, 1);
    EXPECT_EQ(areaMenus, 0);

    QWidget* area = Main.MdiArea()->viewport();
    const QPoint empty(area->width() - 20, 20);
    // The point 20 px in from the right and top edges must have no child widget, so the second
    // click lands on the empty work area itself.
    ASSERT_EQ(area->childAt(empty), nullptr);
    rightClick(area, empty);
    EXPECT_EQ(paneMenus, 1);
    EXPECT_EQ(areaMenus, 1);
}
