/*
 * Tests the depth-test chart window that ShowDepthTestCharts builds from an engine job. The tests
 * cover its four tab pages with their axes and legends, the point and line series of each solution
 * kind, the pixels of a rendered page, the preference gate WantsDepthTestCharts, closing together
 * with the result window, jobs with uneven, unplaceable, empty or very large solution lists, and
 * placement inside an MDI work area. Most tests read the two jobs from DepthTestJob, which are
 * computed once per process and are only read here. Each test builds a fresh Charts pair and finds
 * series by their names.
 */
#include "main/results/charts/ResultCharts.h"

#include "ChartsTestSupport.h"
#include "graph/OrvGraph.h"
#include "main/core/messages/HeadlessReporter.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/ui/MainWindowLink.h"
#include "main/results/charts/TfmGraph.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace Orvanda;
using ChartsTests::DepthTestJob;

namespace {

// The three kind colours, in the order Full, Trace-null, Double-couple, which is also the order of
// the solution lists in `lists` below; they are compared as TColor values with legend entries and
// point colours.
constexpr TColor Red = 255, Green = 32768, Black = 0;

// The series of a graph with the name, in drawing order.
std::vector<TOrvGraphSeries*> SeriesNamed(TOrvGraph* AGraph, const std::string& AName) {
    // Collects every match rather than the first, so callers can assert that a name occurs exactly
    // once, or find the three line series that share one name on an error page.
    std::vector<TOrvGraphSeries*> out;
    for (int i = 0; i < AGraph->SeriesCount(); ++i)
        if (AGraph->Series(i)->Name == AName) out.push_back(AGraph->Series(i));
    return out;
}

// In these tests nominal types carry an 'N' ("N", "N3") and jackknife types a 'J' ("J", "J7").
bool Nominal(const std::string& AType) { return AType.find('N') != std::string::npos; }

// A result window stand-in: deleted when closed, like the real one.
struct ResultWindow {
    // A QPointer, so that when the window deletes itself on close the destructor sees null, and
    // deleting null does nothing.
    QPointer<QWidget> Window = new QWidget;
    ResultWindow() {
        // Closing then posts a deferred delete; CloseWithTheirResultWindow depends on this.
        Window->setAttribute(Qt::WA_DeleteOnClose);
        // The chart window is expected to take over this title (checked in
        // FourPagesWithTheirAxesAndLegends).
        Window->setWindowTitle(QStringLiteral("Result 0001:0001"));
    }
    ~ResultWindow() { delete Window.data(); }
};

// Result is declared before Window, so the result window exists when ShowDepthTestCharts receives
// it as owner. At destruction the chart window is deleted in ~Charts first, and the result window
// is deleted after it.
struct Charts {
    ResultWindow Result;
    QPointer<TfmGraph> Window;
    // ShowDepthTestCharts may return null, so every test asserts Window before it uses Page.
    explicit Charts(const Tavo::SMTThreadStruct& AJob) : Window(ShowDepthTestCharts(Result.Window, AJob)) {}
    ~Charts() { delete Window.data(); }
    // AIndex follows the tab order: 0 relative error, 1 absolute error, 2 MT components, 3 quality
    // factor.
    TOrvGraph* Page(int AIndex) const { return Window->GraphOfPage(AIndex); }
};

} // namespace

TEST(ResultCharts, FourPagesWithTheirAxesAndLegends) {
    Charts charts(DepthTestJob(false));
    ASSERT_TRUE(charts.Window);
    EXPECT_EQ(charts.Window->windowTitle(), QStringLiteral("Result 0001:0001"));
    EXPECT_TRUE(charts.Window->isVisible());
    struct Case {
        const char* Caption;
        const char* Bottom;
        bool Log;
        const char* Format;
        bool Auto;
        double Min, Max;
        std::vector<std::string> Legend;
    };
    const std::vector<std::string> kinds = {"Full", "Trace-null", "Double-couple"};
    // One row per tab in tab order; Min and Max are read only when Auto is false, so the two
    // logarithmic pages give 0, 0 there.
    const Case cases[] = {
        {"M0errmax/MT", "Maximum relative MT error", true, "0.00e+00", true, 0, 0, kinds},
        {"M0errmax", "Maximum MT error", true, "0.00e+00", true, 0, 0, kinds},
        {"MT Components", "% MT component", false, "0", false, -100, 100, {"ISO", "CLVD", "DC"}},
        {"Quality factor", "Quality factor", false, "0", false, 0, 100, kinds},
    };
    ASSERT_EQ(charts.Window->PageControl()->count(), 4);
    for (int p = 0; p < 4; ++p) {
        const Case& c = cases[p];
        SCOPED_TRACE(c.Caption);
        EXPECT_EQ(charts.Window->PageControl()->tabText(p).toStdString(), c.Caption);
        TOrvGraph* g = charts.Page(p);
        ASSERT_NE(g, nullptr);
        // The left axis is the depth axis and looks the same on every page.
        EXPECT_EQ(g->AxisLeft()->Caption(), "Relative depth [m]");
        EXPECT_FALSE(g->AxisLeft()->LogScale());
        EXPECT_EQ(g->AxisLeft()->FormatString(), "0");
        EXPECT_EQ(g->AxisBottom()->Caption(), c.Bottom);
        EXPECT_EQ(g->AxisBottom()->LogScale(), c.Log);
        EXPECT_EQ(g->AxisBottom()->FormatString(), c.Format);
        EXPECT_EQ(g->AxisBottom()->Auto(), c.Auto);
        if (!c.Auto) {
            EXPECT_EQ(g->AxisBottom()->MinValue(), c.Min);
            EXPECT_EQ(g->AxisBottom()->MaxValue(), c.Max);
        }
        EXPECT_EQ(g->LegendTexts(), c.Legend);
        // The legend colours are the same on all four pages, even on the components page whose
        // entries are ISO, CLVD and DC.
        EXPECT_EQ(g->LegendColors(), (std::vector<TColor>{Red, Green, Black}));
        EXPECT_EQ(g->LegendStyles(), std::vector<TOrvShapeStyle>(3, ossCircle));
    }
}

// Without the jackknife: n + 1 nominal points per kind at their own depths, each kind's line
// joining them from the smallest to the largest depth; with it the jackknife points are smaller
// and not joined.
TEST(ResultCharts, PointsAndLinesOfEachKind) {
    // Runs once with each cached job, so the nominal-only layout and the jackknife layout are both
    // checked.
    for (bool jackknife : {false, true}) {
        SCOPED_TRACE(jackknife ? "with jackknife" : "without jackknife");
        const Tavo::SMTThreadStruct& job = DepthTestJob(jackknife);
        ASSERT_FALSE(job.ErrorFlag) << job.StatusText;
        const std::size_t entries = job.FullSolutions.size();
        // Four runs: the nominal depth plus three offsets. With the jackknife each run gives nine
        // entries, 4 × 9 = 36.
        ASSERT_EQ(entries, jackknife ? 4u * 9u : 4u);
        Charts charts(job);
        ASSERT_TRUE(charts.Window);
        const std::array<const std::vector<Tavo::FaultSolution>*, 3> lists = {
            &job.FullSolutions, &job.TraceNullSolutions, &job.DoubleCoupleSolutions};
        const TColor colors[3] = {Red, Green, Black};
        // Nominal depths in entry order; the quality check below maps a line point back to its
        // entry through this order.
        std::vector<double> nominalDepths;
        for (std::size_t i = 0; i < entries; ++i)
            if (Nominal(job.SolutionTypes[i])) nominalDepths.push_back(job.RelativeDepths[i]);
        std::vector<double> sortedDepths = nominalDepths;
        std::sort(sortedDepths.begin(), sortedDepths.end());
        // The nominal depth 0 and the offsets {150, -100, 50}, sorted.
        ASSERT_EQ(sortedDepths, (std::vector<double>{-100, 0, 50, 150}));

        for (int page : {0, 1}) {
            TOrvGraph* g = charts.Page(page);
            // Page 0 names its three lines LineSeries1 and page 1 names them LineSeries2, one per
            // kind, in kind order.
            const auto lines = SeriesNamed(g, page == 0 ? "LineSeries1" : "LineSeries2");
            ASSERT_EQ(lines.size(), 3u);
            for (int k = 0; k < 3; ++k) {
                SCOPED_TRACE(testing::Message() << "page " << page + 1 << " kind " << k);
                const auto points = SeriesNamed(g, (page == 0 ? "RelError" : "AbsError") + std::to_string(k));
                ASSERT_EQ(points.size(), 1u);
                ASSERT_EQ(points[0]->GetN(), int(entries));
                for (std::size_t i = 0; i < entries; ++i) {
                    const Tavo::FaultSolution& s = (*lists[std::size_t(k)])[i];
                    const bool nominal = Nominal(job.SolutionTypes[i]);
                    const TOrvPoint& p = points[0]->Points[i];
                    // On page 0 a nominal point divides its error by TotalMoment and a jackknife
                    // point divides by SeismicMoment; page 1 plots the raw error.
                    const double x = page == 1 ? s.Error : s.Error / (nominal ? s.TotalMoment : s.SeismicMoment);
                    EXPECT_DOUBLE_EQ(p.X, x);
                    EXPECT_EQ(p.Y, job.RelativeDepths[i]);
                    // Z is the point size: 5 for nominal points and 3 for jackknife points.
                    EXPECT_EQ(p.Z, nominal ? 5.0f : 3.0f);
                    EXPECT_EQ(p.Color, colors[k]);
                }
                const TOrvGraphSeries* line = lines[std::size_t(k)];
                // Only the four nominal entries are joined, and their depths come back sorted even
                // though TestOffsets is not, so the window must sort them.
                ASSERT_EQ(line->GetN(), 4);
                for (int j = 0; j < 4; ++j) {
                    EXPECT_EQ(line->Points[std::size_t(j)].Y, sortedDepths[std::size_t(j)]);
                    EXPECT_EQ(line->Points[std::size_t(j)].Color, colors[k]);
                }
            }
            // Each kind's line is drawn over its own points.
            for (int k = 0; k < 3; ++k) {
                // pointsAt ends as the index of the point series of kind k. lineAt is the index of
                // the k-th series carrying the line name; seen counts only those series. A missing
                // line leaves lineAt at -1, and the check then fails.
                int pointsAt = -1, lineAt = -1, seen = 0;
                for (int i = 0; i < g->SeriesCount(); ++i) {
                    if (g->Series(i)->Name.rfind(page == 0 ? "RelError" : "AbsError", 0) == 0 &&
                        g->Series(i)->Name.back() == char('0' + k))
                        pointsAt = i;
                    if (g->Series(i)->Name == (page == 0 ? "LineSeries1" : "LineSeries2") && seen++ == k) lineAt = i;
                }
                EXPECT_LT(pointsAt, lineAt);
            }
        }

        // Components: the full solution only, ISO red, CLVD green, DC black.
        TOrvGraph* components = charts.Page(2);
        // One point series per component; only FullSolutions feeds them.
        const char* componentNames[3] = {"ISO", "CLVD", "DC"};
        for (int c = 0; c < 3; ++c) {
            const auto shapes = SeriesNamed(components, componentNames[c]);
            ASSERT_EQ(shapes.size(), 1u);
            ASSERT_EQ(shapes[0]->GetN(), int(entries));
            for (std::size_t i = 0; i < entries; ++i) {
                const Tavo::FaultSolution& s = job.FullSolutions[i];
                // EXPL is plotted as ISO, CLVD as CLVD and DBCP as DC.
                const double expected = c == 0 ? s.EXPL : c == 1 ? s.CLVD : s.DBCP;
                EXPECT_EQ(shapes[0]->Points[i].X, expected);
                EXPECT_EQ(shapes[0]->Points[i].Color, colors[c]);
            }
            // The component lines are LineSeries3 to LineSeries5, each with one point per nominal
            // depth.
            const auto line = SeriesNamed(components, "LineSeries" + std::to_string(3 + c));
            ASSERT_EQ(line.size(), 1u);
            EXPECT_EQ(line[0]->GetN(), 4);
        }
        // Three point series and three lines, and nothing else on the page.
        EXPECT_EQ(components->SeriesCount(), 6);

        TOrvGraph* quality = charts.Page(3);
        const char* qualityNames[3] = {"SeriesQFull", "SeriesQClvd", "SeriesQDbcp"};
        // The quality page has lines only, no point series, in kind order.
        ASSERT_EQ(quality->SeriesCount(), 3);
        for (int k = 0; k < 3; ++k) {
            TOrvGraphSeries* line = quality->Series(k);
            EXPECT_EQ(line->Name, qualityNames[k]);
            ASSERT_EQ(line->GetN(), 4);
            for (int j = 0; j < 4; ++j) {
                const TOrvPoint& p = line->Points[std::size_t(j)];
                EXPECT_EQ(p.Y, sortedDepths[std::size_t(j)]);
                // The nominal solution at that depth gives the value.
                const auto at = std::find(nominalDepths.begin(), nominalDepths.end(), p.Y) - nominalDepths.begin();
                std::size_t entry = 0;
                for (std::size_t i = 0, n = 0; i < entries; ++i)
                    if (Nominal(job.SolutionTypes[i]) && long(n++) == at) entry = i;
                EXPECT_EQ(p.X, (*lists[std::size_t(k)])[entry].QualityFactor);
            }
        }
    }
}

TEST(ResultCharts, QualityFactorPageShowsTheThreeLines) {
    Charts charts(DepthTestJob(false));
    ASSERT_TRUE(charts.Window);
    // A fixed size gives the plot area enough room below the legend for the colour counts.
    charts.Window->resize(782, 459);
    charts.Window->PageControl()->setCurrentIndex(3);
    TOrvGraph* g = charts.Page(3);
    // The picture of page 3 is taken before the optional screenshots switch pages.
    const QImage picture = g->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    // TAVO_SHOT_DIR asks for pictures of the four pages (for a person to look at).
    if (const char* out = std::getenv("TAVO_SHOT_DIR"))
        for (int p = 0; p < 4; ++p) {
            charts.Window->PageControl()->setCurrentIndex(p);
            charts.Window->grab().save(QString::fromUtf8(out) + QStringLiteral("/charts-page%1.png").arg(p + 1));
        }
    // Puts page 3 back in front after the screenshots.
    charts.Window->PageControl()->setCurrentIndex(3);
    // Count the colours of the plot area below the legend box.
    const QRect plot(int(g->PlotLeft()), int(g->PlotTop()) + 70, int(g->PlotWidth()), int(g->PlotHeight()) - 70);
    int red = 0, green = 0, black = 0;
    for (int y = plot.top(); y < plot.bottom(); ++y)
        for (int x = plot.left(); x < plot.right(); ++x) {
            // The alpha byte is masked off; only pixels that exactly match a line colour are
            // counted.
            const QRgb p = picture.pixel(x, y) & 0xFFFFFF;
            red += p == 0xFF0000;
            green += p == 0x008000;
            black += p == 0x000000;
        }
    // More than 20 pixels of each colour shows that each line is drawn in the plot area, not only
    // in the legend.
    EXPECT_GT(red, 20);
    EXPECT_GT(green, 20);
    EXPECT_GT(black, 20);
}

TEST(ResultCharts, OpenedOnlyForDepthTestsWithTheStatisticsPreference) {
    // The shared default preferences; Reset at the end restores them for later tests.
    Tavo::HeadlessPreferences& prefs = Tavo::DefaultPreferences();
    Tavo::SMTThreadStruct job;
    struct Case {
        bool DepthTest, Statistics, Wanted;
    };
    // The charts are wanted only when both the depth test and AdditionalStats are on; the job has
    // no solutions, because only its DepthTest flag matters here.
    for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        job.DepthTest = c.DepthTest;
        prefs.SetChecked("AdditionalStats", c.Statistics);
        EXPECT_EQ(WantsDepthTestCharts(job), c.Wanted) << c.DepthTest << c.Statistics;
    }
    prefs.Reset();
}

TEST(ResultCharts, CloseWithTheirResultWindow) {
    auto result = std::make_unique<ResultWindow>();
    QPointer<TfmGraph> charts = ShowDepthTestCharts(result->Window, DepthTestJob(true));
    ASSERT_TRUE(charts);
    result->Window->show();
    // Closing deletes the result window through a deferred delete. The second flush delivers any
    // deletion posted while the first one ran, which is how the chart window is expected to go
    // with its owner.
    result->Window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(result->Window);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The unique_ptr then deletes a null window in ~ResultWindow.
    EXPECT_FALSE(charts);
}

// Lists of different lengths are walked to the end of the shortest; points that a logarithmic
// axis cannot place (an error or a moment of 0, values that are not finite) are left out.
TEST(ResultCharts, UnevenListsAndPointsTheAxesCannotPlace) {
    Tavo::SMTThreadStruct job;
    job.DepthTest = true;
    // Nominal relative error 2e12 / 1e13 = 0.2; jackknife relative error 2e12 / 2e13 = 0.1.
    for (int i = 0; i < 5; ++i) {
        Tavo::FaultSolution s = Tavo::JobTests::MakeSolution(i + 1);
        s.Error = 2e12;
        s.TotalMoment = 1e13;
        s.SeismicMoment = 2e13;
        s.QualityFactor = 40 + i;
        job.FullSolutions.push_back(s);
        job.TraceNullSolutions.push_back(s);
        job.DoubleCoupleSolutions.push_back(s);
    }
    job.FullSolutions[1].Error = 0;                     // no place on either logarithmic page
    job.FullSolutions[2].TotalMoment = 0;               // relative error infinite
    job.FullSolutions[3].EXPL = std::nan("");          // no ISO point
    job.TraceNullSolutions.pop_back();                  // four trace-null solutions
    // Every type contains 'N', so all entries count as nominal and divide by TotalMoment.
    job.SolutionTypes = {"N", "N1", "N2", "N3", "N4"};
    // The lists hold 5, 4, 5 and 5 solutions and there are 4 depths, so only entries 0 to 3 are
    // walked; entry 4 of the full list is never plotted.
    job.RelativeDepths = {0, -50, 50, 100};             // four depths
    Tavo::ScopedHeadlessReporter reporter;
    Charts charts(job);
    ASSERT_TRUE(charts.Window);
    // Points that cannot be placed are skipped without any message.
    EXPECT_TRUE(reporter->Messages().empty());
    auto count = [&](int APage, const std::string& AName) {
        const auto s = SeriesNamed(charts.Page(APage), AName);
        return s.empty() ? 0 : s[0]->GetN();
    };
    // Entry 1 (error 0) and entry 2 (0.2 / 0 is infinite) drop out, leaving 2; the absolute error
    // loses only entry 1, leaving 3. Both remaining relative errors are 0.2, and log10(0.2) is
    // about -0.7, which lies in decade -1.
    EXPECT_EQ(count(0, "RelError0"), 2);
    EXPECT_EQ(count(1, "AbsError0"), 3);
    EXPECT_EQ(count(0, "RelError1"), 4);
    EXPECT_EQ(count(0, "RelError2"), 4);
    // Entry 3's NaN EXPL removes only its ISO point; its CLVD point stays.
    EXPECT_EQ(count(2, "ISO"), 3);
    EXPECT_EQ(count(2, "CLVD"), 4);
    EXPECT_EQ(count(3, "SeriesQFull"), 4);
    // The bottom axis of the relative errors starts at the decade of the smallest placed error.
    EXPECT_EQ(charts.Page(0)->AxisBottom()->MinValue(), -1);
}

// A jackknife over 192 stations at the nominal depth and 12 offsets gives thousands of solutions:
// the series grow past their first capacity and keep every point.
TEST(ResultCharts, AllPointsOfALargeJackknifeAreKept) {
    Tavo::SMTThreadStruct job;
    job.DepthTest = true;
    // 13 depths (0 to 120 m), each with one nominal station 0 and 192 jackknife stations: 193
    // entries per depth.
    for (int depth = 0; depth <= 12; ++depth) {
        for (int station = 0; station <= 192; ++station) {
            Tavo::FaultSolution s = Tavo::JobTests::MakeSolution(station + 1);
            s.Error = 1e12 * (1 + station);
            s.TotalMoment = 1e13;
            s.SeismicMoment = 2e13;
            s.QualityFactor = 50;
            job.FullSolutions.push_back(s);
            job.TraceNullSolutions.push_back(s);
            job.DoubleCoupleSolutions.push_back(s);
            // Depth 0 gives the plain types "N" and "J"; every other depth appends its number, as
            // in "N4" or "J4".
            const std::string number = depth ? std::to_string(depth) : std::string();
            job.SolutionTypes.push_back(station ? "J" + number : "N" + number);
            job.RelativeDepths.push_back(10.0 * depth);
        }
    }
    const int entries = int(job.FullSolutions.size());
    // 13 × 193 = 2509 entries, every one with a positive finite error and moment, so no point may
    // be dropped.
    ASSERT_EQ(entries, 13 * 193);
    Tavo::ScopedHeadlessReporter reporter;
    Charts charts(job);
    ASSERT_TRUE(charts.Window);
    EXPECT_TRUE(reporter->Messages().empty());
    for (int k = 0; k < 3; ++k) {
        for (const auto& [page, name] : {std::pair{0, "RelError"}, std::pair{1, "AbsError"}}) {
            const auto series = SeriesNamed(charts.Page(page), name + std::to_string(k));
            ASSERT_EQ(series.size(), 1u) << name << k;
            EXPECT_EQ(series[0]->GetN(), entries) << name << k;
        }
    }
    for (const char* name : {"ISO", "CLVD", "DC"}) {
        const auto series = SeriesNamed(charts.Page(2), name);
        ASSERT_EQ(series.size(), 1u) << name;
        EXPECT_EQ(series[0]->GetN(), entries) << name;
    }
    // The nominal solutions alone are joined: one line point per depth.
    const auto quality = SeriesNamed(charts.Page(3), "SeriesQFull");
    ASSERT_EQ(quality.size(), 1u);
    // Only station 0 of each depth is nominal, so the line has 13 points.
    EXPECT_EQ(quality[0]->GetN(), 13);
}

TEST(ResultCharts, AJobWithoutSolutionsGivesEmptyPages) {
    Tavo::SMTThreadStruct job;
    job.DepthTest = true;
    Charts charts(job);
    ASSERT_TRUE(charts.Window);
    // An empty job gives no series at all, not even empty lines.
    for (int p = 0; p < 4; ++p) EXPECT_EQ(charts.Page(p)->SeriesCount(), 0);
}

// On a laptop's work area, charts opened one after another (each placed below the last by the
// work area) stand wholly inside it, at least as large as the window's smallest size allows.
TEST(ResultCharts, OpenWhollyInsideTheWorkArea) {
    // A main window link whose MDI area serves as the work area.
    struct Link : MainWindowLink {
        QMdiArea Area;
        QMdiArea* MdiArea() override { return &Area; }
    } link;
    // Only 560 pixels high, so five stacked windows have to be fitted and cannot simply be moved
    // further down.
    link.Area.resize(1366, 560);
    link.Area.show();
    // Returns the link that was installed before; it is put back at the end.
    MainWindowLink* previous = InstallMainWindowLink(&link);
    std::vector<std::unique_ptr<Charts>> charts;
    for (int k = 0; k < 5; ++k) {
        charts.push_back(std::make_unique<Charts>(DepthTestJob(false)));
        ASSERT_TRUE(charts.back()->Window);
        const QWidget* frame = charts.back()->Window->Frame();
        // Frame() is the window itself when the window is not placed in the area.
        ASSERT_NE(frame, charts.back()->Window.data()) << "not in the work area";
        EXPECT_TRUE(link.Area.viewport()->rect().contains(frame->geometry()))
            << k << ": " << frame->geometry().x() << "," << frame->geometry().y() << " "
            << frame->geometry().width() << "x" << frame->geometry().height();
        // 459 is the smallest height the window is expected to keep while being fitted.
        EXPECT_GE(frame->height(), 459) << k;
    }
    // The windows are deleted while the area still exists and before the previous link is
    // restored.
    charts.clear();
    InstallMainWindowLink(previous);
}
