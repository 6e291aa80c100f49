// From a recording to the spectral module's results: a signal file with a Brune pulse is read by
// the signal-file reader into a seismogram window of the main window, the window's P pair is sent
// with "Send selection...", and the modules window comes up with the pulse's magnitude in view.
#include "main/core/globals/GeneralData.h"
#include "main/core/markers/MarkerBaseClass.h"
#include "main/core/platform/Numbers.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/signalfile/TavoSignalFile.h"
#include "main/seismogram/sendselection/TfmSendSelection.h"
#include "main/seismogram/window/TfmMBI.h"
#include "main/shell/TfmMain.h"
#include "main/shell/tests/ShellTestSupport.h"
#include "main/spectral/tests/SpectralTesting.h"
#include "main/spectral/ui/TFrameFFT.h"
#include "main/spectral/ui/TfmModules.h"
#include "plugins/readers/common/ReaderModule.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace ShellTest;
using namespace Tavo;

namespace {

// The pulse on channel 0 (station at the origin, magnification 1) and one sample more than the
// analysed window, which starts one sample in: markers are set at positive times only.
void WriteSignalFile(const std::string& AFile, const SpectralTesting::BrunePulse& APulse) {
    Orvanda::TavoSignalFile file;
    file.GetHeader().Filename = "brune.bin";
    file.GetHeader().Channels = 1;
    file.SetStartTime(2020, 1, 2, 3, 4, 5, 0);
    const std::vector<double> trace = APulse.VelocityTrace();
    Orvanda::QSFChannelInfo info;
    info.Name = "ST0";
    info.Number = 1;
    info.Component = "Z";
    info.Magnification = 1;
    info.Length = std::int32_t(trace.size());
    info.DataType = "double";
    info.Active = 1;
    info.SampleRate = std::int32_t(APulse.SampleRate);
    file.AddChannel(info);
    file.AddDataBlock(trace.data(), trace.size() * sizeof(double));
    ASSERT_TRUE(file.Save(AFile));
}

} // namespace

TEST(SendSelectionRoad, ABrunePulseSentFromItsWindowIsListedWithItsMagnitude) {
    ResetSettings();
    DefaultPreferences().SetChecked("FeatureSpectralAnalysis", true);
    ScopedRecorder recorder;
    TfmMain main;
    QuietHooks(main);
    // A laptop's work area.
    main.resize(1366, 700);
    ASSERT_TRUE(ShowAndWaitForFirstPaint(main));
    auto* modules = qobject_cast<TfmModules*>(main.ModulesWindow.data());
    ASSERT_NE(modules, nullptr);
    TFrameFFT* frame = modules->FrameFFT;
    frame->ApplySettings(SpectralTesting::PlainSettings());
    // What the start-up reported is not this test's business.
    recorder->ClearMessages();

    // A P pair of its own, not one of the inversion's.
    SettingsStore store(TestPath(QStringLiteral("markers.ini")).toStdString());
    MarkerBaseClass markers(store);
    MarkerDescription begin;
    begin.Name = "Pb";
    begin.MarkerType = mtBlockBegin;
    begin.RelatedName = "Pf";
    begin.Active = true;
    begin.WaveType = wtPrimary;
    markers.Add(begin);
    MarkerDescription end = begin;
    end.Name = "Pf";
    end.MarkerType = mtBlockEnd;
    end.RelatedName = "Pb";
    markers.Add(end);

    SpectralTesting::BrunePulse pulse;
    pulse.Samples = 4097;
    const std::string signal = TestPath(QStringLiteral("brune.qsf")).toStdString();
    WriteSignalFile(signal, pulse);
    {
        auto reader = std::make_shared<const ReaderModule>(std::string(TAVO_BIN_DIR) + "/plugins/qsf2sig2.so");
        SignalHandle container(reader->Open(signal, NewSampleFileName(), nullptr, "").release(),
                               ContainerDeleter{reader});
        // The event 5 km from the station; gain 1 on a trace that is not processed.
        auto definition = std::make_unique<IniFile>();
        definition->SetText("[Info]\r\nX=3000\r\nY=4000\r\nZ=0\r\n[Chnl000]\r\nPolarity=1\r\n[00]\r\nPb=" +
                            FloatToStr(1 / pulse.SampleRate) + "\r\nPf=" + FloatToStr(4096 / pulse.SampleRate) + "\r\n");
        definition->SetFileName(TestPath(QStringLiteral("brune.qci")).toStdString());
        auto* window = new TfmMBI(nullptr, 1, std::move(definition), std::move(container));
        window->Document.SetMarkerDefinitions(&markers);
        ASSERT_TRUE(window->Document.CreateNetworkFromSignal(true, false));
        QMdiSubWindow* sub = main.MdiArea()->addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        main.MdiArea()->setActiveSubWindow(sub);
        ASSERT_TRUE(QTest::qWaitFor([&] { return main.ActiveWindowKind() == wkSeismogram; }, 2000));

        // The current channel's row comes selected: the user presses "Send".
        int rows = -1;
        QTimer::singleShot(0, &main, [&rows] {
            if (auto* dialog = qobject_cast<TfmSendSelection*>(QApplication::activeModalWidget())) {
                rows = dialog->SelectionList->topLevelItemCount();
                QTest::mouseClick(dialog->buSend, Qt::LeftButton);
            }
        });
        QAction* send = main.Action(QStringLiteral("mSendSelection"));
        ASSERT_TRUE(send->isEnabled());
        send->trigger();
        EXPECT_EQ(rows, 1);
        // The modules window, minimised since the start, comes up in front, on the results.
        EXPECT_FALSE(modules->isMinimized());
        EXPECT_EQ(main.MdiArea()->activeSubWindow(), modules);
        EXPECT_EQ(frame->PageControlTop->currentWidget(), frame->TabResults);
        delete sub;
    }

    // The frame's timer analyses it, and its row is the one in view.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->lvOutputParams->topLevelItemCount() == 1; }, 20000));
    const QTreeWidgetItem* row = frame->lvOutputParams->topLevelItem(0);
    EXPECT_EQ(frame->lvOutputParams->currentItem(), row);
    // A picture of the work area for a person to look at, when asked for.
    if (const char* folder = std::getenv("TAVO_SCREENSHOT_DIR"))
        main.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/sent-selection.png"));
    EXPECT_EQ(row->text(0), QStringLiteral("1"));
    EXPECT_EQ(row->text(7), QStringLiteral("2.60"));
    EXPECT_EQ(frame->Selections->topLevelItem(0)->text(0), QStringLiteral("brune.qsf"));
    EXPECT_EQ(frame->Selections->topLevelItem(0)->text(3).left(5), QStringLiteral("4096 "));
    EXPECT_EQ(recorder->Warnings(), std::vector<std::string>{});

    // Selections still queued when the program closes go with the frame.
    frame->AddSelection(SpectralTesting::SmallSelection(90));
    frame->AddSelection(SpectralTesting::SmallSelection(91));
    DefaultPreferences().Reset();
}
