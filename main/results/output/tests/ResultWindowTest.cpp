// The result window on records the engine made: frames, the summary list, the jackknife panel,
// depth slots, view commands from the main window's actions, station hints and saving.
#include "main/results/output/tests/OutputTestSupport.h"

#include "main/core/platform/DateTime.h"
#include "main/core/platform/IniFile.h"
#include "main/core/platform/Numbers.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/testing/TestFiles.h"
#include "main/engine/tests/JobTestFixtures.h"
#include "main/results/output/OpenSolutionFile.h"
#include "main/results/output/TResults.h"

#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Tavo;
using namespace OutputTests;

namespace {

// Converts engine strings for comparison with widget texts.
QString Q(const std::string& AText) { return QString::fromStdString(AText); }

// The entry of the lists with that solution type.
std::size_t EntryOf(const SMTThreadStruct& AJob, const std::string& AType) {
    // A linear search for the first entry with that type. If none is found, it records a failure
    // and falls back to entry 0.
    for (std::size_t i = 0; i < AJob.SolutionTypes.size(); ++i)
        if (AJob.SolutionTypes[i] == AType) return i;
    ADD_FAILURE() << "no entry " << AType;
    return 0;
}

// Each frame value must equal the solution field formatted with the same pattern as in the frame:
// "0.00E+00" for moment and tensor elements, one decimal for angles and magnitudes, and none for
// the trend and the quality factor.
void ExpectFrameShows(const TResults& AFrame, const FaultSolution& AS) {
    EXPECT_EQ(AFrame.ValueText("M0"), Q(FormatFloat("0.00E+00", AS.SeismicMoment)));
    EXPECT_EQ(AFrame.ValueText("T12"), Q(FormatFloat("0.00E+00", AS.M[2][1])));
    EXPECT_EQ(AFrame.ValueText("T31"), Q(FormatFloat("0.00E+00", AS.M[1][3])));
    EXPECT_EQ(AFrame.ValueText("T0"), Q(FormatFloat("0.0000", AS.RuptureTime)));
    EXPECT_EQ(AFrame.ValueText("MAGN"), Q(FormatFloat("0.0", AS.MomentMagnitude)));
    EXPECT_EQ(AFrame.ValueText("DBCP"), Q(FormatFloat("0.0", AS.DBCP)));
    EXPECT_EQ(AFrame.ValueText("A"), Q(FormatFloat("0.0", AS.StrikeA)));
    EXPECT_EQ(AFrame.ValueText("rB"), Q(FormatFloat("0.0", AS.RakeB)));
    EXPECT_EQ(AFrame.ValueText("PTREND"), Q(FormatFloat("0", AS.PAxisTrend)));
    EXPECT_EQ(AFrame.ValueText("QI"), Q(FormatFloat("0", AS.QualityFactor)));
}

// The fixture holds scoped preferences, a headless reporter that gathers messages instead of
// showing them, and a fake main window whose MDI area hosts the result windows.
class ResultWindowTest : public ::testing::Test {
protected:
    PreferencesScope FPreferences;
    ScopedHeadlessReporter FReporter;
    FakeMainWindow FMain;
};

} // namespace

TEST_F(ResultWindowTest, FramesAndSummaryShowTheEngineResult) {
    auto job = EngineJob(1, true, {});
    job->ReversePolarization = true;
    TfmOutput* window = TfmOutput::ShowResultWindow(*job, "result");
    // The result window sits three parents below the main window's MDI area.
    EXPECT_EQ(window->parentWidget()->parentWidget()->parentWidget(), FMain.MdiArea());
    EXPECT_EQ(window->Kind(), wkSolution);
    // The window's copy is its own: changing the caller's record changes nothing shown.
    job->DoubleCoupleSolutions[0].SeismicMoment = 1;

    // A solution window opens on the double-couple page, while its first tab is "All".
    EXPECT_EQ(window->PageControl->currentWidget(), window->TabDoubleCoupleSolution);
    EXPECT_EQ(window->PageControl->tabText(0), "All");
    EXPECT_EQ(window->DoubleCoupleSolution->Name->text(), "Double couple solution");
    EXPECT_EQ(window->FullSolution->Label7->text(), "Maximum error:");
    EXPECT_EQ(window->FullSolution->Label27->text(), "P trend/plunge");
    EXPECT_EQ(window->DoubleCoupleSolution->Norm->text(), "L2");
    const SMTThreadStruct& copy = window->JobCopy();
    ExpectFrameShows(*window->FullSolution, copy.FullSolutions[0]);
    ExpectFrameShows(*window->DoubleCoupleSolution, copy.DoubleCoupleSolutions[0]);
    EXPECT_EQ(window->DoubleCoupleSolution->ValueText("CLASSIFICATION"), Q(copy.DoubleCoupleSolutions[0].Classification));

    // Page 0 holds the summary list Lista.
    window->PageControl->setCurrentIndex(0);
    QTreeWidget* list = window->Lista;
    ASSERT_EQ(list->topLevelItemCount(), 11);
    // "Date" appears twice in the list, so each caption may match several rows. A row passes if
    // any match carries the value.
    const std::pair<const char*, QString> rows[] = {{"Filename", "/data/events/EVENT.MBI"},
                                                    {"Date", Q(DateToStr(45356))},
                                                    {"Process ID", "0001:0001"},
                                                    {"Norm", "L2"},
                                                    {"Operator", "Operator"},
                                                    {"Date", "2024-03-05"},
                                                    {"Z", "1000"},
                                                    {"Global polarity", "Rev"}};
    for (const auto& [caption, value] : rows) {
        const QList<QTreeWidgetItem*> found = list->findItems(caption, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << caption;
        bool seen = false;
        for (const QTreeWidgetItem* item : found) seen = seen || item->text(1) == value;
        EXPECT_TRUE(seen) << caption << " " << value.toStdString();
    }
}

TEST_F(ResultWindowTest, FaultTypeIsNamedFromTheClassificationText) {
    // The cases run in order: "odd" is unknown, so it keeps the "Thrust" left by the case before
    // it. "NORMAL-oblique" shows that the match ignores case.
    const std::pair<const char*, const char*> cases[] = {
        {"NORMAL-oblique", "Normal"}, {"Thrust", "Thrust"}, {"odd", "Thrust"}, {"strike-slip", "Strike-slip"}};
    SMTThreadStruct job;
    JobTests::FillFinishedJob(job, 0);
    TfmOutput window(job);
    for (const auto& [text, shown] : cases) {
        // An unknown text leaves the label as it was (here from the thrust before it).
        window.JobCopy().FullSolutions[0].Classification = text;
        window.FillResults(1);
        EXPECT_EQ(window.FullSolution->ValueText("CLASSIFICATION"), shown) << text;
    }
}

TEST_F(ResultWindowTest, PanelsFollowTheTestsOfTheJob) {
    struct Case {
        std::int8_t Norm;
        bool Jackknife;
        std::vector<double> Offsets;
        bool PanelShown;
        bool TrackShown;
    };
    // Case 1 is L2 with jackknife and two offsets: panel and depth track both shown. Case 2 has no
    // jackknife and no offsets: neither is shown. Case 3 has jackknife but norm 0, and the panel
    // is still hidden.
    const Case cases[] = {{1, true, {-100, 100}, true, true}, {1, false, {}, false, false}, {0, true, {}, false, false}};
    for (const Case& c : cases) {
        SMTThreadStruct job;
        JobTests::FillFinishedJob(job, int(c.Offsets.size()));
        job.NormType = c.Norm;
        job.JacknifeTest = c.Jackknife;
        TfmOutput* window = TfmOutput::ShowResultWindow(job, "panels");
        EXPECT_EQ(window->EPanel->isVisible(), c.PanelShown);
        EXPECT_EQ(window->DepthTrack->isVisible(), c.TrackShown);
        // 281 wide without the jackknife list (wider where the font needs more for the page
        // tabs), and the list's 92 more when it is open.
        const int narrow = std::max(281, window->PageControl->tabBar()->sizeHint().width() + 14);
        if (!c.PanelShown) {
            EXPECT_EQ(window->RightPanel->width(), narrow);
        }
        if (c.PanelShown) {
            ASSERT_EQ(window->JacknifeList->count(), 3);
            // The first jackknife entry is the "--------" row, followed by station entries.
            EXPECT_EQ(window->JacknifeList->item(0)->text(), "--------");
            EXPECT_EQ(window->JacknifeList->item(1)->text(), "ST1 (P/PE)");
            window->EPanel->SetExpanded(false);
            EXPECT_EQ(window->RightPanel->width(), narrow);
            window->EPanel->SetExpanded(true);
            // Opening the panel widens the right panel by exactly 92.
            EXPECT_EQ(window->RightPanel->width(), narrow + 92);
        }
        if (c.TrackShown) {
            // Two offsets give slots 0 to 2: the nominal one, then one per offset.
            EXPECT_EQ(window->DepthTrack->maximum(), 2);
        }
    }
}

TEST_F(ResultWindowTest, DepthSlotsShowTheirSolutionsAndSavingWritesTheNominalInput) {
    // With offsets of -100 and +100, slot 1 is Z = 900 and slot 2 is Z = 1100.
    auto job = EngineJob(1, true, {-100, 100});
    TfmOutput* window = TfmOutput::ShowResultWindow(*job, "depth");
    const SMTThreadStruct& copy = window->JobCopy();

    window->DepthTrack->setValue(2);
    EXPECT_EQ(window->Description->text(), "dZ=+100m (Z=1100)");
    EXPECT_EQ(window->GetNominalKey(), "N2");
    ExpectFrameShows(*window->DoubleCoupleSolution, copy.DoubleCoupleSolutions[EntryOf(copy, "N2")]);
    // Slot 2's station data comes from DepthAddDatas[1], because slot k reads index k - 1.
    EXPECT_EQ(copy.AddParams.Count, job->DepthAddDatas[1].Count);
    EXPECT_EQ(copy.AddParams.U[1], job->DepthAddDatas[1].U[1]);
    // Jackknife entries of the slot: its nominal one and one per line of the slot's input.
    EXPECT_EQ(window->JacknifeList->count(), 1 + job->DepthInputs[1].GetCount());

    window->DepthTrack->setValue(1);
    EXPECT_EQ(window->Description->text(), "dZ=-100m (Z=900)");
    ExpectFrameShows(*window->FullSolution, copy.FullSolutions[EntryOf(copy, "N1")]);

    Testing::ScratchDir dir;
    FileDialogScope dialog(dir.File("saved.qcf"));
    // Saving first switches back to slot 0. The file then holds the nominal input, and the window
    // shows the nominal solutions again.
    ASSERT_TRUE(window->SaveResults());
    EXPECT_EQ(window->DepthTrack->value(), 0);
    EXPECT_TRUE(window->Description->text().isEmpty());
    ExpectFrameShows(*window->DoubleCoupleSolution, copy.DoubleCoupleSolutions[0]);
    EXPECT_EQ(copy.NominalInput.GetCount(), job->NominalInput.GetCount());

    SMTThreadStruct back;
    // The saved file is read back into a fresh record to compare against the engine's job.
    back.ReadIni(IniFile(dir.File("saved.qcf")));
    EXPECT_EQ(back.AddParams.Count, job->AddParams.Count);
    // Numbers are stored with 15 significant digits.
    for (int k = 1; k <= job->AddParams.Count; ++k)
        EXPECT_NEAR(back.AddParams.U[k], job->AddParams.U[k], 1e-13 * std::abs(job->AddParams.U[k]));
    EXPECT_EQ(back.SolutionTypes, job->SolutionTypes);
    EXPECT_NEAR(back.DoubleCoupleSolutions[0].StrikeA, job->DoubleCoupleSolutions[0].StrikeA, 1e-12);
    EXPECT_EQ(back.Wynik, job->Wynik);
    EXPECT_EQ(back.DepthOffsets, job->DepthOffsets);
}

TEST_F(ResultWindowTest, SaveOffersTheLowerCaseNameWithTheNorm) {
    SMTThreadStruct job;
    JobTests::FillFinishedJob(job, 0);
    job.MBIFilename = "/data/events/EVENT.MBI";
    job.NormType = 0;
    TfmOutput window(job);
    // An empty answer stands for a cancelled dialog. SaveResults then returns false and reports
    // nothing.
    FileDialogScope dialog("");
    EXPECT_FALSE(window.SaveResults());
    EXPECT_EQ(dialog.Title, "Save inversion results");
    // Worked example: "/data/events/EVENT.MBI" with NormType 0 is offered as "event-L1".
    EXPECT_EQ(QFileInfo(dialog.FileName).completeBaseName(), "event-L1");
    EXPECT_TRUE(FReporter->Messages().empty());
}

TEST_F(ResultWindowTest, AFailedSaveWarnsAndKeepsTheOldFile) {
    SMTThreadStruct job;
    JobTests::FillFinishedJob(job, 1);
    TfmOutput window(job);
    Testing::ScratchDir dir;
    const std::string path = dir.File("kept.qcf");
    {
        FileDialogScope dialog(path);
        ASSERT_TRUE(window.SaveResults());
    }
    const std::string before = Testing::ReadText(path);
    window.JobCopy().Description = "changed";
    bool saved = true;
    {
        FileDialogScope dialog(path);
        // A file-size limit of half the earlier file makes the second save fail part-way. The
        // check below shows the old contents still on disk.
        Testing::WithFileSizeLimit(before.size() / 2, [&] { saved = window.SaveResults(); });
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(Testing::ReadText(path), before);
    ASSERT_EQ(FReporter->Messages().size(), 1u);
    EXPECT_EQ(FReporter->Messages()[0].MessageKind, HeadlessReporter::Kind::Warning);
    EXPECT_FALSE(FReporter->Busy().Visible);
    // A folder that cannot exist.
    FileDialogScope dialog(dir.File("kept.qcf/inside.qcf"));
    EXPECT_FALSE(window.SaveResults());
    // The failed path adds a second warning.
    EXPECT_EQ(FReporter->Messages().size(), 2u);
}

TEST_F(ResultWindowTest, ViewCommandsTwiceRestoreStatusAndPicture) {
    auto job = EngineJob(1, true, {});
    TfmOutput* window = TfmOutput::ShowResultWindow(*job, "view");
    // The sub-window is made active so that the commands FMain triggers reach this window.
    FMain.MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
    for (int page : {0, 3}) {
        window->PageControl->setCurrentIndex(page);
        // Each of these commands is a toggle. Triggering it twice must give back both the picture
        // and all seven status panels.
        for (int tag : {6001, 6002, 6003, 6004, 6009}) {
            const QImage before = window->Image->grab().toImage();
            QStringList status;
            for (int p = 0; p < 7; ++p) status << window->StatusPanelText(p);
            FMain.Trigger(tag);
            EXPECT_NE(window->Image->grab().toImage(), before) << tag;
            FMain.Trigger(tag);
            EXPECT_EQ(window->Image->grab().toImage(), before) << tag;
            for (int p = 0; p < 7; ++p) EXPECT_EQ(window->StatusPanelText(p), status[p]) << tag;
        }
    }
    struct Pair {
        int First, Second, Panel;
        const char* FirstText;
        const char* SecondText;
    };
    // Each pair sets one of two states and names it in a status panel. The second command restores
    // the starting picture, so the window starts in that second state.
    for (const Pair& pair : {Pair{6006, 6005, 5, "Schmidt", "Wullf"}, Pair{6008, 6007, 6, "Upper hemisphere",
                                                                             "Lower hemisphere"}}) {
        const QImage before = window->Image->grab().toImage();
        FMain.Trigger(pair.First);
        EXPECT_EQ(window->StatusPanelText(pair.Panel), pair.FirstText);
        EXPECT_NE(window->Image->grab().toImage(), before);
        FMain.Trigger(pair.Second);
        EXPECT_EQ(window->StatusPanelText(pair.Panel), pair.SecondText);
        EXPECT_EQ(window->Image->grab().toImage(), before);
    }
    // The Solution menu shows this window's state.
    window->JobCopy().wu = 0;
    window->UpdateMainActions();
    EXPECT_TRUE(FMain.Action("mSchmidtProjection")->isChecked());
    EXPECT_FALSE(FMain.Action("mWulffProjection")->isChecked());
    EXPECT_TRUE(FMain.Action("mShowStations")->isChecked());
    EXPECT_TRUE(FMain.Action("mLowerHemisphere")->isChecked());
    // The window's Solution popup holds 11 actions.
    EXPECT_EQ(window->SolutionPopup->actions().size(), 11);
}

TEST_F(ResultWindowTest, HintsNameTheStationUnderTheMouseOnTheLeftBall) {
    auto job = EngineJob(1, false, {});
    // With station names hidden, the hint is the only way the picture names a station.
    job->ShowStationNames = false;
    TfmOutput* window = TfmOutput::ShowResultWindow(*job, "hints");
    window->PageControl->setCurrentIndex(0);
    // Rendering the picture fills the hint rectangles, one per station, which are read next.
    window->Image->grab();
    ASSERT_EQ(window->HintLefts().size(), std::size_t(job->AddParams.Count));
    const int station = 2;
    // The centre of station 2's rectangle on the left ball.
    const int x = (window->HintLefts()[station] + window->HintRights()[station]) / 2;
    const int y = (window->HintTops()[station] + window->HintBottoms()[station]) / 2;
    QTest::mouseMove(window->Image, QPoint(x, y));
    const SMTInputLine line = job->NominalInput.GetLine(station);
    // Worked example: a station with positive displacement reads "NAME (+): marker".
    const QString expected = Q(line.name) + " (" + (line.displacement >= 0 ? "+" : "-") + "): " + Q(line.marker);
    EXPECT_TRUE(window->ImageHint() == expected || window->ImageHint().contains(expected)) << window->ImageHint().toStdString();
    // The same station in the middle ball gives none.
    const int s = std::min(window->Image->width() / 3, window->Image->height());
    QTest::mouseMove(window->Image, QPoint(x + s, y));
    EXPECT_TRUE(window->ImageHint().isEmpty());

    // With hints turned off, rendering page 3 leaves no rectangles.
    DefaultPreferences().SetChecked("SMTHints", false);
    window->PageControl->setCurrentIndex(3);
    window->Image->grab();
    EXPECT_TRUE(window->HintLefts().empty());
}

TEST(OpenSolutionFile, OpensSavedFilesAndRefusesBadOnes) {
    ScopedHeadlessReporter reporter;
    FakeMainWindow main;
    Testing::ScratchDir dir;
    SMTThreadStruct job;
    JobTests::FillFinishedJob(job, 2);
    const std::string good = dir.File("good.qcf");
    job.SaveToFile(good);
    TfmOutput* window = OpenSolutionWindow(Q(good));
    ASSERT_NE(window, nullptr);
    // The opened window is titled with the file's path.
    EXPECT_EQ(window->windowTitle(), Q(good));
    EXPECT_EQ(window->JobCopy().Wynik, job.Wynik);
    EXPECT_EQ(main.MdiArea()->subWindowList().size(), 1);

    const std::string text = Testing::ReadText(good);
    auto replaced = [&](const std::string& AFrom, const std::string& ATo) {
        std::string t = text;
        const std::size_t at = t.find(AFrom);
        EXPECT_NE(at, std::string::npos) << AFrom;
        if (at != std::string::npos) t.replace(at, AFrom.size(), ATo);
        return t;
    };
    // Each replacement puts a bad value in front of the key and moves the old value under a new
    // key. For example, "X=" becomes "X=abc", and the old number follows under "Y0=".
    const std::pair<const char*, std::string> bad[] = {
        {"notanumber.qcf", replaced("\r\nX=", "\r\nX=abc\r\nY0=")},
        {"manydepths.qcf", replaced("AddDatasCount=", "AddDatasCount=13\r\nOld=")},
    };
    for (const auto& [name, content] : bad) {
        Testing::WriteText(dir.File(name), content);
        EXPECT_FALSE(OpenSolutionFile(Q(dir.File(name)))) << name;
    }
    // A missing file is refused the same way as a damaged one.
    EXPECT_FALSE(OpenSolutionFile(Q(dir.File("missing.qcf"))));
    EXPECT_EQ(main.MdiArea()->subWindowList().size(), 1);
    // No refused file adds a window or any message.
    EXPECT_TRUE(reporter->Messages().empty());
}

TEST_F(ResultWindowTest, DamagedRecordsAreDrawnWithoutReadingPastTheirLists) {
    struct Case {
        const char* Name;
        std::function<void(SMTThreadStruct&)> Damage;
    };
    const Case cases[] = {
        {"empty lists",
         [](SMTThreadStruct& J) {
             J.FullSolutions.clear();
             J.TraceNullSolutions.clear();
             J.DoubleCoupleSolutions.clear();
             J.SolutionTypes.clear();
             J.SolutionDescriptions.clear();
         }},
        {"unequal lists",
         [](SMTThreadStruct& J) {
             J.TraceNullSolutions.resize(1);
             J.DoubleCoupleSolutions.clear();
             J.SolutionTypes.resize(1);
             J.SolutionDescriptions.clear();
         }},
        {"no stations",
         [](SMTThreadStruct& J) {
             J.AddParams.Count = 0;
             J.NominalInput.Clear();
         }},
        {"station count beyond the table", [](SMTThreadStruct& J) { J.AddParams.Count = 5000; }},
        {"zero tensor",
         [](SMTThreadStruct& J) {
             for (auto* list : {&J.FullSolutions, &J.TraceNullSolutions, &J.DoubleCoupleSolutions})
                 for (FaultSolution& s : *list)
                     for (auto& row : s.M)
                         for (double& m : row) m = 0;
         }},
        {"short result text", [](SMTThreadStruct& J) { J.Wynik.resize(2); }},
        {"fourteen depth offsets", [](SMTThreadStruct& J) { J.DepthOffsets.resize(14, 50.0); }},
    };
    Testing::ScratchDir dir;
    for (const Case& c : cases) {
        SMTThreadStruct job;
        JobTests::FillFinishedJob(job, 2);
        job.st = job.dc = job.ax = 1;
        c.Damage(job);
        TfmOutput* window = TfmOutput::ShowResultWindow(job, c.Name);
        // When no double-couple solutions remain, the frame shows "-" for M0.
        if (job.DoubleCoupleSolutions.empty()) {
            EXPECT_EQ(window->DoubleCoupleSolution->ValueText("M0"), "-") << c.Name;
        }
        // Every page is drawn with both renderers, chosen through the UseCairo preference.
        for (bool cairo : {false, true}) {
            DefaultPreferences().SetChecked("UseCairo", cairo);
            for (int page = 0; page < 4; ++page) {
                window->PageControl->setCurrentIndex(page);
                EXPECT_FALSE(window->Image->grab().isNull()) << c.Name;
            }
        }
        // Even with 14 offsets, the depth track is capped at MaxDepthVariants.
        EXPECT_LE(window->DepthTrack->maximum(), SMTThreadStruct::MaxDepthVariants) << c.Name;
        window->DepthTrack->setValue(window->DepthTrack->maximum());
        // The print page is rendered at 96 dpi on the same 748 x 1077 page that InkPerBallSlot
        // measures.
        EXPECT_FALSE(window->RenderPrintPage(96, 96, 748, 1077, true).isNull()) << c.Name;
        window->ExportPicture(2, 128, 1, dir.File("damaged.png"));
        EXPECT_FALSE(window->CreateMechanismBitmap(1, 128, true, -1, -1).isNull()) << c.Name;
    }
    // None of the damaged records may raise a message.
    EXPECT_TRUE(FReporter->Messages().empty());
}

// The four page tabs stand whole in the tab bar (none scrolled out of sight, none cut short),
// with and without the jackknife panel, open or collapsed, whichever page is shown.
TEST_F(ResultWindowTest, EveryPageTabIsWholeInSight) {
    for (bool jackknife : {false, true}) {
        auto job = EngineJob(1, jackknife, {});
        TfmOutput* window = TfmOutput::ShowResultWindow(*job, "tabs");
        for (bool expanded : {true, false}) {
            if (jackknife) window->EPanel->SetExpanded(expanded);
            for (int page : {3, 0}) {
                window->PageControl->setCurrentIndex(page);
                // Processing events lets the tab bar lay itself out before its rectangles are
                // read.
                QCoreApplication::processEvents();
                const QTabBar* bar = window->PageControl->tabBar();
                ASSERT_EQ(bar->count(), 4);
                for (int i = 0; i < 4; ++i) {
                    const QRect tab = bar->tabRect(i);
                    EXPECT_TRUE(bar->rect().contains(tab))
                        << jackknife << expanded << page << " tab " << i << " at " << tab.x() << " width " << tab.width()
                        << " of " << bar->width();
                    // Each tab must be at least as wide as its text, so none is cut short.
                    EXPECT_GE(tab.width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i))) << i;
                }
                EXPECT_LE(bar->tabRect(3).right(), window->PageControl->width()) << jackknife << expanded << page;
            }
        }
    }
}

// The "All" page names each ball above it: full, trace-null and double couple, left to right.
TEST_F(ResultWindowTest, AllPageNamesItsThreeBalls) {
    auto job = EngineJob(1, false, {});
    TfmOutput* window = TfmOutput::ShowResultWindow(*job, "all");
    window->PageControl->setCurrentIndex(0);
    QCoreApplication::processEvents();
    const QImage picture = window->Image->grab().toImage();
    // The layout is computed from the image size and font height, then checked against the grabbed
    // picture.
    const TfmOutput::AllPageLayout layout = TfmOutput::LayOutAllPage(
        window->Image->width(), window->Image->height(), window->Image->fontMetrics().height());
    ASSERT_GT(layout.BallSize, 100);
    const QString names[3] = {"Full solution", "Trace-null solution", "Double couple solution"};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(window->AllPageCaption(k + 1), names[k]);
        const QRect caption = layout.Captions[k];
        EXPECT_TRUE(window->Image->rect().contains(caption)) << k;
        // Each caption ends on the row just above its ball.
        EXPECT_EQ(caption.bottom() + 1, layout.Balls[k].top()) << k;
        EXPECT_FALSE(caption.intersects(layout.Balls[k])) << k;
        if (k > 0) EXPECT_FALSE(caption.intersects(layout.Captions[k - 1])) << k;
        int ink = 0;
        for (int y = caption.top(); y <= caption.bottom(); ++y)
            for (int x = caption.left(); x <= caption.right(); ++x)
                if (qGray(picture.pixel(x, y)) < 128) ++ink;
        EXPECT_GT(ink, 30) << k;
    }
}
