// The modules window: its page and caption by the feature switch, closing, its kind in an MDI area,
// the wizard's settings file, and selections of the documents reaching its frame.
#include "main/spectral/ui/SelectionReceiver.h"
#include "main/spectral/ui/TfmModules.h"
#include "main/spectral/ui/tests/FrameTesting.h"

#include "main/core/platform/SettingsStore.h"
#include "main/core/testing/TestFiles.h"
#include "main/spectral/SelectionSink.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QPointer>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <fstream>

using namespace Tavo;
using namespace Tavo::FrameTesting;
using Tavo::SpectralTesting::SmallSelection;

namespace {

// The fixture's SetUp returns the settings section and preferences to their defaults, so each test
// below starts without a spectral settings file already stored, and its Reporter collects the
// warnings that Warnings() returns.
class ModulesWindow : public FrameTest {};

} // namespace

// A window that has not been prepared already has its title, its frame and the wkModules kind;
// PrepareModules then decides only which of the tab page and the caption is visible.
TEST_F(ModulesWindow, FeatureSwitchDecidesBetweenThePageAndTheCaption) {
    TfmModules window;
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Modules"));
    ASSERT_NE(window.FrameFFT, nullptr);
    EXPECT_EQ(window.Kind(), wkModules);

    window.PrepareModules(false, "");
    EXPECT_FALSE(window.PageModules->isVisible());
    EXPECT_TRUE(window.ModulePanelCaption->isVisible());
    EXPECT_EQ(window.ModulePanelCaption->text(), QStringLiteral("No active module."));
    // With the switch off, the spectral tab itself is hidden as well as the page holding it.
    EXPECT_FALSE(window.PageModules->isTabVisible(0));
    // The frame exists all the same, and its worker with it.
    EXPECT_NE(window.FrameFFT->Worker(), nullptr);

    // Preparing the same window again with the switch on reverses each visibility, so
    // PrepareModules can be called more than once on one window.
    window.PrepareModules(true, "");
    EXPECT_TRUE(window.PageModules->isVisible());
    EXPECT_FALSE(window.ModulePanelCaption->isVisible());
    EXPECT_EQ(window.PageModules->tabText(0), QStringLiteral("Spectral analysis"));
    // isVisible() can only be true here because the window was shown before PrepareModules was
    // called.
    EXPECT_TRUE(window.FrameFFT->isVisible());

    // Pictures for a person to look at, when asked for.
    if (const char* folder = std::getenv("TAVO_SCREENSHOT_DIR")) {
        // Runs only when the variable is set; addSubWindow gives the area ownership of the window,
        // so the area's destruction at the end of this block deletes it.
        QMdiArea area;
        area.resize(1100, 700);
        auto* shown = new TfmModules;
        area.addSubWindow(shown);
        shown->PrepareModules(true, "");
        area.show();
        shown->show();
        // Lets layout and painting happen before each grab, so the picture shows the page or
        // caption that was just chosen.
        QApplication::processEvents();
        area.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/modules-window.png"));
        shown->PrepareModules(false, "");
        QApplication::processEvents();
        area.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/modules-window-off.png"));
        // Switched to Free before the area is destroyed; the next test shows that closing under
        // this action really deletes the window.
        shown->SetCloseAction(TfmModules::CloseActionKind::Free);
    }
}

TEST_F(ModulesWindow, ClosingMinimisesUntilAllowedAndKindsFollowActivation) {
    QMdiArea area;
    area.resize(1200, 800);
    area.show();
    // TfmModules is passed where a QMdiSubWindow is expected, so it is itself the sub-window; the
    // QPointer becomes null once it is deleted.
    auto* modules = new TfmModules;
    QPointer<TfmModules> guard(modules);
    area.addSubWindow(modules);
    modules->show();
    // A plain widget's sub-window shows that WindowKindOf answers wkNone for anything that is not
    // a modules window.
    QMdiSubWindow* other = area.addSubWindow(new QWidget);
    other->show();

    area.setActiveSubWindow(modules);
    EXPECT_EQ(WindowKindOf(area.activeSubWindow()), wkModules);
    area.setActiveSubWindow(other);
    EXPECT_EQ(WindowKindOf(area.activeSubWindow()), wkNone);
    // No active sub-window gives a null pointer, which WindowKindOf also answers with wkNone.
    area.setActiveSubWindow(nullptr);
    EXPECT_EQ(WindowKindOf(area.activeSubWindow()), wkNone);

    EXPECT_EQ(modules->CloseAction(), TfmModules::CloseActionKind::Minimize);
    modules->close();
    // Flushes any pending deleteLater, so a surviving guard proves that a close under Minimize did
    // not free the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(guard.isNull());
    EXPECT_TRUE(modules->isMinimized());
    // Under Free the same close frees the window, either at once or through the deferred delete
    // flushed next.
    modules->SetCloseAction(TfmModules::CloseActionKind::Free);
    modules->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST_F(ModulesWindow, TheWizardsSettingsFileIsImportedAndStored) {
    Testing::ScratchDir dir;
    SpectralSettings site;
    // Values away from the defaults, so equality below shows that the file was actually read.
    site.FFTLengthExponent = 15;
    site.Density = 2600;
    const std::string file = dir.File("site.xml");
    ASSERT_TRUE(ExportSpectralSettings(file, site));
    {
        TfmModules window;
        // Importing fills the frame's controls and also stores the settings in the settings
        // section.
        window.PrepareModules(true, file);
        EXPECT_EQ(window.FrameFFT->ControlSettings(), site);
        EXPECT_EQ(LoadSpectralSettings(Settings()), site);
        // A missing file changes nothing.
        window.PrepareModules(true, dir.File("none.xml"));
        EXPECT_EQ(window.FrameFFT->ControlSettings(), site);
    }
    // A broken file is reported; what the frame holds is stored all the same.
    const std::string broken = dir.File("broken.xml");
    // The temporary stream is closed at the end of the statement, so the truncated XML is on disk
    // before it is imported.
    std::ofstream(broken) << "<tavo><data>";
    // A new window whose frame starts from the settings the first window stored, which is why the
    // failed import still leaves it holding site.
    TfmModules window;
    window.PrepareModules(true, broken);
    ASSERT_EQ(Warnings().size(), 1u);
    // rfind at position 0 is a prefix test: the warning starts with this text and goes on with the
    // parser's details.
    EXPECT_EQ(Warnings()[0].rfind("An error occured while importing settings file: ", 0), 0u);
    EXPECT_EQ(window.FrameFFT->ControlSettings(), site);
}

TEST_F(ModulesWindow, DocumentSelectionsReachTheFrameWhileItLives) {
    auto window = std::make_unique<TfmModules>();
    // Installs this frame as the receiver of what SendToSpectralModule hands over.
    ConnectSelectionReceiver(window->FrameFFT);
    EXPECT_EQ(window->FrameFFT->GetModuleName(), QString::fromLatin1(SpectralModuleName));
    // What a document does: hand its selection to the installed sink.
    SendToSpectralModule(SmallSelection(41));
    // Sending only queues the selection; analysing it takes passes of the worker, which this test
    // does not run.
    EXPECT_EQ(window->FrameFFT->Worker()->QueuedSelections(), 1u);
    // Once the window is gone, what documents send is freed.
    window.reset();
    // Sent after the frame is destroyed, with no receiver to take it.
    SendToSpectralModule(SmallSelection(42));
    // Leaves no receiver installed for the tests that follow.
    ConnectSelectionReceiver(nullptr);
}
