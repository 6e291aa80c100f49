// The modules window: its page and caption by the feature switch, closing, its kind in an MDI area,
// the wizard's settings file, and selections of the documents reaching its frame.
#include "main/spectral/ui/SelectionReceiver.h"
#include "main/spectral/ui/TfmModules.h"
#include "main/spectral/ui/tests/FrameTesting.h"

#include "main/core/platform/SettingsStore.h"
#include "main/core/testing/TestFiles.h"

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

namespace {

class ModulesWindow : public FrameTest {};

} // namespace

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
    EXPECT_FALSE(window.PageModules->isTabVisible(0));
    // The frame exists all the same, and its worker with it.
    EXPECT_NE(window.FrameFFT->Worker(), nullptr);

    window.PrepareModules(true, "");
    EXPECT_TRUE(window.PageModules->isVisible());
    EXPECT_FALSE(window.ModulePanelCaption->isVisible());
    EXPECT_EQ(window.PageModules->tabText(0), QStringLiteral("Spectral analysis"));
    EXPECT_TRUE(window.FrameFFT->isVisible());
}

TEST_F(ModulesWindow, ClosingMinimisesUntilAllowedAndKindsFollowActivation) {
    QMdiArea area;
    area.resize(1200, 800);
    area.show();
    auto* modules = new TfmModules;
    QPointer<TfmModules> guard(modules);
    area.addSubWindow(modules);
    modules->show();
    QMdiSubWindow* other = area.addSubWindow(new QWidget);
    other->show();

    area.setActiveSubWindow(modules);
    EXPECT_EQ(WindowKindOf(area.activeSubWindow()), wkModules);
    area.setActiveSubWindow(other);
    EXPECT_EQ(WindowKindOf(area.activeSubWindow()), wkNone);
    area.setActiveSubWindow(nullptr);
    EXPECT_EQ(WindowKindOf(area.activeSubWindow()), wkNone);

    EXPECT_EQ(modules->CloseAction(), TfmModules::CloseActionKind::Minimize);
    modules->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(guard.isNull());
    EXPECT_TRUE(modules->isMinimized());
    modules->SetCloseAction(TfmModules::CloseActionKind::Free);
    modules->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST_F(ModulesWindow, TheWizardsSettingsFileIsImportedAndStored) {
    Testing::ScratchDir dir;
    SpectralSettings site;
    site.FFTLengthExponent = 15;
    site.Density = 2600;
    const std::string file = dir.File("site.xml");
    ASSERT_TRUE(ExportSpectralSettings(file, site));
    {
        TfmModules window;
        window.PrepareModules(true, file);
        EXPECT_EQ(window.FrameFFT->ControlSettings(), site);
        EXPECT_EQ(LoadSpectralSettings(Settings()), site);
        // A missing file changes nothing.
        window.PrepareModules(true, dir.File("none.xml"));
        EXPECT_EQ(window.FrameFFT->ControlSettings(), site);
    }
    // A broken file is reported; what the frame holds is stored all the same.
    const std::string broken = dir.File("broken.xml");
    std::ofstream(broken) << "<tavo><data>";
    TfmModules window;
    window.PrepareModules(true, broken);
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_EQ(Warnings()[0].rfind("An error occured while importing settings file: ", 0), 0u);
    EXPECT_EQ(window.FrameFFT->ControlSettings(), site);
}

TEST_F(ModulesWindow, DocumentSelectionsReachTheFrameWhileItLives) {
    auto window = std::make_unique<TfmModules>();
    ConnectSelectionReceiver(window->FrameFFT);
    SelectedWindow sent;
    sent.FileName = "event.qsf";
    sent.Channel = 5;
    sent.Length = 3;
    sent.SampleRate = 100;
    sent.Serial = 41;
    sent.SerialText = "41";
    sent.Name = "Selection05:42";
    sent.StartMarker.Name = "Sb";
    sent.StartMarker.WaveType = wtSecondary;
    sent.EndMarker.Name = "Se";
    sent.StartTime = 1.5;
    sent.EndTime = 1.52;
    sent.Distance = 1234;
    sent.TimeAxis = {1.5, 1.51, 1.52};
    sent.RawVelocity = {1, 2, 3};
    const std::unique_ptr<Selection> record = SelectionFromWindow(SelectedWindow(sent));
    EXPECT_EQ(record->FileName, "event.qsf");
    EXPECT_EQ(record->Channel, 5);
    EXPECT_EQ(record->Length, 3u);
    EXPECT_EQ(record->SampleRate, 100u);
    EXPECT_EQ(record->Serial, 41);
    EXPECT_EQ(record->SerialText, "41");
    EXPECT_EQ(record->Name, "Selection05:42");
    EXPECT_EQ(record->StartMarker.Name, "Sb");
    EXPECT_EQ(record->WaveType(), wtSecondary);
    EXPECT_EQ(record->EndMarker.Name, "Se");
    EXPECT_EQ(record->StartTime, 1.5);
    EXPECT_EQ(record->EndTime, 1.52);
    EXPECT_EQ(record->Distance, 1234);
    EXPECT_EQ(record->TimeAxis, sent.TimeAxis);
    EXPECT_EQ(record->RawVelocity, sent.RawVelocity);

    // What a document does: hand the window to the installed receiver.
    auto send = [&] {
        SelectionReceiver receiver = SetSelectionReceiver({});
        SetSelectionReceiver(receiver);
        if (receiver) receiver(SelectedWindow(sent));
    };
    send();
    EXPECT_EQ(window->FrameFFT->Worker()->QueuedSelections(), 1u);
    // Once the window is gone, what documents send is dropped.
    window.reset();
    send();
    ConnectSelectionReceiver(nullptr);
}
