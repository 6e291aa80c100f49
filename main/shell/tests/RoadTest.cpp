// One road end to end, as a new user walks it: the first start with the configuration tool
// finished on its defaults, then the program opens a pick-free copy of the example event, the user
// picks P onsets and pulse ends with the mouse, saves the signal definition, runs an L2 job with
// the jackknife and an L1 job, and saves both solutions from their result windows. Each solution
// file must carry the solutions smt-run computes headless from the saved definition with the same
// settings store, and the double couple must be the example's mechanism and moment.
#include "graph/OrvGraph.h"
#include "main/core/globals/GeneralData.h"
#include "main/core/markers/MarkerBaseClass.h"
#include "main/core/platform/AtomicFile.h"
#include "main/core/platform/Folders.h"
#include "main/core/platform/IniFile.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/platform/ShellServices.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/testing/TestFiles.h"
#include "main/core/ui/FileDialogs.h"
#include "main/engine/SMTThreadStruct.h"
#include "main/engine/tests/SyntheticEvent.h"
#include "main/results/output/TfmOutput.h"
#include "main/seismogram/properties/TfmSeismogramProperties.h"
#include "main/seismogram/window/TfmMBI.h"
#include "main/shell/readers/SignalPlugins.h"
#include "main/shell/tests/ShellTestSupport.h"
#include "main/shell/wizard/TfmCreator.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

using namespace ShellTest;
using Tavo::Testing::ReadText;
namespace fs = std::filesystem;

namespace {

// The example's mechanism and moment (see examples/MakeExampleEvent.cpp).
constexpr double ExampleStrike = 30, ExampleDip = 60, ExampleRake = 90, ExampleMoment = 1e13;
// The channels picked: nine of the twelve.
constexpr int PickedChannels = 9;

struct Pick {
    double Onset;
    double PulseEnd;
};

class Road : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh account: no settings, the shipped marker sets in the user's repository as the
        // first start leaves them there.
        ResetSettings();
        const fs::path shipped = fs::path(TAVO_BIN_DIR) / "repository";
        ASSERT_TRUE(fs::is_directory(shipped / "markers"));
        fs::create_directories(Tavo::GetDirectory(Tavo::dkRepository));
        fs::copy(shipped, Tavo::GetDirectory(Tavo::dkRepository),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const fs::path root = Dir.Path();
        Event = root / "event";
        Input = root / "input";
        Output = root / "output";
        for (const fs::path& folder : {Event, Input, Output}) fs::create_directories(folder);
        ASSERT_EQ(Tavo::Testing::RunAndWait({TAVO_MAKE_EXAMPLE, Event.string()}, Dir.File("make.out"), Dir.File("make.err")),
                  0)
            << ReadText(Dir.File("make.err"));
        MakePickFreeCopy();

        // The program's marker definitions live in its settings store.
        Tavo::StartGlobals();

        FPreviousReaderFolder = Tavo::SignalPluginFolder();
        Tavo::SignalPluginFolder() = std::string(TAVO_BIN_DIR) + "/plugins";
        Tavo::HeadlessShellServices& services = Tavo::DefaultShellServices();
        services.Input = Input.string();
        services.Output = Output.string();
        services.Network = Event.string();


        Tavo::GlobalGeneralData = Tavo::GeneralData();
        Main = std::make_unique<TfmMain>();
        // The program's forms, the preferences window among them, as the program makes them.
        Main->Hooks.CreateProgramForms(*Main);
        QuietHooks(*Main);
        Main->Hooks.StartUpdateCheck = [](TfmMain&) { return std::unique_ptr<QObject>(); };
        Main->resize(1400, 900);
        // The first start shows the configuration tool; the user presses Next to its end and Finish.
        int finished = 0;
        QTimer tool;
        tool.setInterval(10);
        QObject::connect(&tool, &QTimer::timeout, [&] {
            auto* wizard = qobject_cast<TfmCreator*>(QApplication::activeModalWidget());
            if (!wizard) return;
            for (int page = 1; page < TfmCreator::PageCount && wizard->Right->text() != QStringLiteral("Finish"); ++page)
                QTest::mouseClick(wizard->Right, Qt::LeftButton);
            ++finished;
            QTest::mouseClick(wizard->Right, Qt::LeftButton);
        });
        tool.start();
        ASSERT_TRUE(ShowAndWaitForFirstPaint(*Main));
        tool.stop();
        ASSERT_EQ(finished, 1) << (Recorder->Messages().empty() ? "" : Recorder->Messages().front().Text);
        ASSERT_FALSE(Tavo::Settings().ReadBool("Globals", "FirstTime", true));
    }

    void TearDown() override {
        Recorder->SetChoice(Tavo::Choice::No);
        if (Main) {
            for (QMdiSubWindow* frame : Main->MdiArea()->subWindowList())
                if (auto* window = dynamic_cast<TfmMBI*>(frame->widget())) window->Modified = false;
            Main->close();
            Main.reset();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Tavo::SignalPluginHost().Unload();
        Tavo::SignalPluginFolder() = FPreviousReaderFolder;
        Tavo::ShutdownGlobals();
    }

    // The example's waveform and its definition without a single pick, in the input folder; the
    // generator's picks are kept for the user to pick near.
    void MakePickFreeCopy() {
        fs::copy_file(Event / "example.qsf", Input / "example.qsf");
        Tavo::IniFile definition((Event / "example.qci").string(), Tavo::IniEncoding::Windows1250);
        for (int channel = 0; channel < 12; ++channel) {
            const std::string section = (channel < 10 ? "0" : "") + std::to_string(channel);
            GeneratorPicks.push_back({definition.ReadFloat(section, "Po", -1), definition.ReadFloat(section, "Pe", -1)});
            definition.EraseSection(section);
        }
        definition.SetFileName((Input / "example.qci").string());
        definition.UpdateFile();
    }

    void Trigger(const char* AAction) {
        QAction* action = Main->Action(QString::fromLatin1(AAction));
        ASSERT_NE(action, nullptr) << AAction;
        ASSERT_TRUE(action->isEnabled()) << AAction;
        action->trigger();
    }

    template <class T>
    std::vector<T*> Windows() const {
        std::vector<T*> windows;
        for (QMdiSubWindow* frame : Main->MdiArea()->subWindowList())
            if (auto* window = dynamic_cast<T*>(frame->widget())) windows.push_back(window);
        return windows;
    }

    void Activate(QWidget* AWindow) {
        Main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(AWindow->parentWidget()));
        Main->UpdateActionStates();
    }

    // The user's pick pair on the window's current channel, near the generator's: the marker type
    // chosen, then a click on the upper pane at each time.
    void PickChannel(TfmMBI& AWindow, int AChannel) {
        ASSERT_EQ(AWindow.CurrentChannel, AChannel);
        const Pick& pick = GeneratorPicks[static_cast<std::size_t>(AChannel)];
        // A window of half a second around the pulse, so that a pixel is well under a sample.
        AWindow.SetTimeWindow(pick.Onset - 0.2, pick.Onset + 0.3);
        for (const auto& [name, time] : {std::pair{"Po", pick.Onset}, std::pair{"Pe", pick.PulseEnd}}) {
            // The marker commands of the main window set this label; the pane's click places it.
            Main->SetToolBarLabel(QStringLiteral("MarkerType"), QString::fromLatin1(name));
            Orvanda::TOrvGraph* pane = AWindow.Graph1;
            pane->RebuildPicture();
            const QPoint at(static_cast<int>(pane->PlotLeft()) + pane->TransferX(time),
                            static_cast<int>(pane->PlotTop() + pane->PlotHeight() / 2));
            QTest::mouseMove(pane, at);
            QTest::mouseClick(pane, Qt::LeftButton, Qt::NoModifier, at);
            EXPECT_NEAR(AWindow.Document.ReadMarker(static_cast<unsigned>(AChannel), name, -1), time, 0.001)
                << name << " on channel " << AChannel;
        }
    }

    // Runs a job from the seismogram window and saves its solution from the result window it opens.
    void RunAndSave(TfmMBI& AWindow, const char* AStart, const fs::path& ASolution) {
        Activate(&AWindow);
        const std::size_t before = Windows<TfmOutput>().size();
        Trigger(AStart);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Windows<TfmOutput>().size() > before; }, 600000))
            << "no result window for " << AStart;
        TfmOutput* result = Windows<TfmOutput>().back();
        Activate(result);
        Opening.Answers.push_back(QString::fromStdString(ASolution.string()));
        Trigger("mSaveFile");
        ASSERT_TRUE(fs::exists(ASolution)) << ASolution;
    }

    fs::path Reference(const char* ANorm, bool AJackknife) {
        const fs::path solution = Dir.Path() / (std::string("smt-run-") + ANorm + ".qcf");
        // smt-run finds the program's settings store as the program does.
        std::vector<std::string> args = {TAVO_SMT_RUN_TOOL, (Input / "example.qci").string(), "--norm", ANorm, "-o",
                                         solution.string()};
        if (AJackknife) args.push_back("--jackknife");
        EXPECT_EQ(Tavo::Testing::RunAndWait(args, Dir.File("run.out"), Dir.File("run.err")), 0) << ReadText(Dir.File("run.err"));
        return solution;
    }

    Tavo::Testing::ScratchDir Dir;
    fs::path Event, Input, Output;
    std::vector<Pick> GeneratorPicks;
    // File > Open and Save answered from a queue, the properties dialog with OK.
    ScriptedOpening Opening;
    ScopedRecorder Recorder;
    std::unique_ptr<TfmMain> Main;

private:
    std::string FPreviousReaderFolder;
};

// Every solution section, type, description, relative depth and report line of one file in the other.
void ExpectSameSolutions(const fs::path& AProgram, const fs::path& AReference) {
    const Tavo::IniFile program(AProgram.string()), reference(AReference.string());
    auto compared = [](const std::string& ASection) {
        for (const char* prefix : {"FullSolution", "TraceNullSolution", "DoubleCoupleSolution"})
            if (ASection.rfind(prefix, 0) == 0) return true;
        return ASection == "SolutionTypes" || ASection == "SolutionDescriptions" || ASection == "RelativeDepths" ||
               ASection == "Wynik";
    };
    int sections = 0;
    for (const std::string& section : reference.ReadSections()) {
        if (!compared(section)) continue;
        ++sections;
        EXPECT_EQ(program.ReadSectionValues(section), reference.ReadSectionValues(section)) << section;
        EXPECT_EQ(program.ReadSection(section), reference.ReadSection(section)) << section;
    }
    for (const std::string& section : program.ReadSections())
        if (compared(section)) EXPECT_TRUE(reference.SectionExists(section)) << section;
    EXPECT_GT(sections, 6);
}

// The double couple's P and T axes within the angle of the example's, one nodal plane within
// 5 degrees of the example's and its moment within 10 %.
void ExpectExampleMechanism(const fs::path& ASolution, double ADegrees) {
    Tavo::SMTThreadStruct job;
    job.ReadIni(Tavo::IniFile(ASolution.string()));
    ASSERT_FALSE(job.DoubleCoupleSolutions.empty());
    const Tavo::FaultSolution& dc = job.DoubleCoupleSolutions.front();
    // Planes compared by their poles.
    auto planeAngle = [](double AStrike, double ADip) {
        return Tavo::Testing::AxisAngle(AStrike + 270, 90 - ADip, ExampleStrike + 270, 90 - ExampleDip);
    };
    EXPECT_LE(std::min(planeAngle(dc.StrikeA, dc.DipA), planeAngle(dc.StrikeB, dc.DipB)), 5)
        << dc.StrikeA << "/" << dc.DipA << "/" << dc.RakeA << " and " << dc.StrikeB << "/" << dc.DipB << "/" << dc.RakeB;
    EXPECT_NEAR(dc.SeismicMoment, ExampleMoment, 0.1 * ExampleMoment);
    const Tavo::Testing::Eigen3 axes = Tavo::Testing::JacobiEigen(Tavo::Testing::DoubleCouple(ExampleStrike, ExampleDip, ExampleRake));
    double pTrend = 0, pPlunge = 0, tTrend = 0, tPlunge = 0;
    Tavo::Testing::TrendPlunge(axes.vectors[0], pTrend, pPlunge);
    Tavo::Testing::TrendPlunge(axes.vectors[2], tTrend, tPlunge);
    EXPECT_LE(Tavo::Testing::AxisAngle(dc.PAxisTrend, dc.PAxisPlunge, pTrend, pPlunge), ADegrees)
        << "P " << dc.PAxisTrend << "/" << dc.PAxisPlunge << " against " << pTrend << "/" << pPlunge;
    EXPECT_LE(Tavo::Testing::AxisAngle(dc.TAxisTrend, dc.TAxisPlunge, tTrend, tPlunge), ADegrees)
        << "T " << dc.TAxisTrend << "/" << dc.TAxisPlunge << " against " << tTrend << "/" << tPlunge;
}

} // namespace

TEST_F(Road, PicksToSolutionsLikeSmtRun) {
    // Open the pick-free example from the File menu; its properties are confirmed.
    Opening.Answers.push_back(QString::fromStdString((Input / "example.qsf").string()));
    Trigger("mOpenFile");
    ASSERT_EQ(Windows<TfmMBI>().size(), 1u) << (Recorder->Messages().empty() ? "" : Recorder->Messages().back().Text);
    TfmMBI& window = *Windows<TfmMBI>().front();
    ASSERT_TRUE(window.NetworkLoaded);
    ASSERT_EQ(window.NetList->topLevelItemCount(), 12);

    // Channel by channel from the first, stepping with Page Down.
    Activate(&window);
    for (int channel = 0; channel < PickedChannels; ++channel) {
        if (channel > 0) QTest::keyClick(window.Graph1, Qt::Key_PageDown);
        PickChannel(window, channel);
    }
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(window.Modified);

    // Save the definition: the question is answered Yes.
    Activate(&window);
    Recorder->SetChoice(Tavo::Choice::Yes);
    Trigger("mSaveFile");
    EXPECT_FALSE(window.Modified);
    const Tavo::IniFile saved((Input / "example.qci").string());
    for (int channel = 0; channel < 12; ++channel) {
        const std::string section = (channel < 10 ? "0" : "") + std::to_string(channel);
        EXPECT_EQ(saved.ValueExists(section, "Po"), channel < PickedChannels) << channel;
    }

    // L2 with the jackknife, then L1.
    Main->Action("mJacknifeTest")->setChecked(true);
    Main->Action("mDepthTest")->setChecked(false);
    RunAndSave(window, "mSMTStartL2", Output / "road-L2.qcf");
    Main->Action("mJacknifeTest")->setChecked(false);
    RunAndSave(window, "mSMTStartL1", Output / "road-L1.qcf");
    ASSERT_FALSE(HasFatalFailure());

    const fs::path l2 = Reference("L2", true), l1 = Reference("L1", false);
    ExpectSameSolutions(Output / "road-L2.qcf", l2);
    ExpectSameSolutions(Output / "road-L1.qcf", l1);
    // The jackknife: the nominal run and one run per picked station.
    const Tavo::IniFile l2File((Output / "road-L2.qcf").string());
    EXPECT_EQ(l2File.ReadSection("SolutionTypes").size(), 1u + PickedChannels);
    ExpectExampleMechanism(Output / "road-L2.qcf", 10);
    ExpectExampleMechanism(Output / "road-L1.qcf", 10);
}
