/*
 * Builds the four-page depth-test chart window from a finished job's full, trace-null and
 * double-couple solution lists, and shows it. BuildCharts lays out each page from the Pages table.
 * It then walks each solution list side by side with the job's relative depths and solution types,
 * adding a marker for every solution the axes can place and collecting the nominal ones into pairs
 * that LineThrough sorts by depth and joins into lines. Pages 0 and 1 plot the relative and
 * absolute error on a logarithmic bottom axis, page 2 the components of the full solutions, and
 * page 3 the quality factor of nominal solutions. ShowDepthTestCharts wraps the whole build, so
 * any exception discards the half-built window and shows a warning.
 */
#include "main/results/charts/ResultCharts.h"

#include "graph/OrvGraph.h"
#include "graph/OrvLineSeries.h"
#include "graph/OrvMarkerSeries.h"
#include "main/core/messages/MessageBoxes.h"
#include "main/core/preferences/Preferences.h"
#include "main/results/charts/PlotHelpers.h"
#include "main/results/charts/TfmGraph.h"

#include <QPointer>
#include <QTabWidget>
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

using namespace Orvanda;

namespace {

constexpr TColor FullColor = 255;         // red
constexpr TColor TraceNullColor = 32768;  // green
constexpr TColor DoubleCoupleColor = 0;   // black
// Indexed by solution kind in the order full, trace-null, double-couple, which is also the order
// of the solutions array in BuildCharts and of the legend entries.
constexpr std::array<TColor, 3> KindColors = {FullColor, TraceNullColor, DoubleCoupleColor};
constexpr double NominalSize = 5;   // half-size of a nominal solution's symbol, pixels
constexpr double JackknifeSize = 3; // of a jackknife solution's symbol

// One page's axes and legend.
struct PageLayout {
    const char* Caption;
    const char* BottomCaption;
    bool BottomLog;
    const char* BottomFormat;
    bool FixedRange;
    double Minimum, Maximum;
    // Three legend captions, paired in order with KindColors.
    const char* Legend[3];
};

// One entry per page, indexed like the graphs array in BuildCharts; Minimum and Maximum are used
// only by the pages with FixedRange set.
const PageLayout Pages[4] = {
    {"M0errmax/MT", "Maximum relative MT error", true, "0.00e+00", false, 0, 0, {"Full", "Trace-null", "Double-couple"}},
    {"M0errmax", "Maximum MT error", true, "0.00e+00", false, 0, 0, {"Full", "Trace-null", "Double-couple"}},
    {"MT Components", "% MT component", false, "0", true, -100, 100, {"ISO", "CLVD", "DC"}},
    {"Quality factor", "Quality factor", false, "0", true, 0, 100, {"Full", "Trace-null", "Double-couple"}},
};

void LayOutPage(TOrvGraph* AGraph, const PageLayout& APage) {
    TOrvAxis* left = AGraph->AxisLeft();
    // Every page plots relative depth on a linear left axis.
    left->SetCaption("Relative depth [m]");
    left->SetLogScale(false);
    left->SetFormatString("0");
    TOrvAxis* bottom = AGraph->AxisBottom();
    bottom->SetCaption(APage.BottomCaption);
    bottom->SetLogScale(APage.BottomLog);
    bottom->SetFormatString(APage.BottomFormat);
    if (APage.FixedRange) {
        // Automatic range off first; then the minimum, then the maximum (a maximum is taken only
        // above the minimum).
        bottom->SetAuto(false);
        bottom->SetMinValue(APage.Minimum);
        bottom->SetMaxValue(APage.Maximum);
    } else {
        bottom->SetAuto(true);
    }
    // The legend always gets three circle entries in the kind colours, even when a kind adds no
    // series.
    for (int k = 0; k < 3; ++k) AGraph->AddLegendEntry(ossCircle, KindColors[std::size_t(k)], APage.Legend[k]);
}

// A line through the pairs in depth order, each point in the colour.
template <typename Series, typename... Args>
std::unique_ptr<TOrvGraphSeries> LineThrough(std::vector<XYPair> APairs, TColor AColor, Args&&... AArgs) {
    // XYPair compares Y only, so stable_sort keeps pairs of equal depth in the order they were
    // collected: (3,10), (1,5), (2,10) becomes (1,5), (3,10), (2,10).
    std::stable_sort(APairs.begin(), APairs.end());
    auto line = std::make_unique<Series>(std::forward<Args>(AArgs)...);
    // Line points get size 0, unlike the sized solution markers.
    for (const XYPair& p : APairs) line->AddPoint("", AColor, p.X, p.Y, 0);
    return line;
}

// Adds a point to the series and, for a nominal solution, to the line's pairs, when the page's
// axes can place it.
void AddSolutionPoint(TOrvGraphSeries& ASeries, std::vector<XYPair>* APairs, TColor AColor, double AX, double AY,
                      double ASize, bool ALogX) {
    // The depth axis is never logarithmic here, so only X is required to be above 0, and only when
    // ALogX is set.
    if (!CanPlacePoint(AX, AY, ALogX, false)) return;
    ASeries.AddPoint("", AColor, AX, AY, ASize);
    // A pair is kept only for a point that was plotted, so each line passes only through visible
    // markers.
    if (APairs) APairs->push_back({AX, AY});
}

void BuildCharts(TfmGraph& AWindow, const Tavo::SMTThreadStruct& AJob) {
    // Page 0 reuses the window's first graph and pages 1 to 3 are added as new tabs, so graphs
    // follows the order of Pages.
    std::array<TOrvGraph*, 4> graphs = {AWindow.Graph(), nullptr, nullptr, nullptr};
    AWindow.PageControl()->setTabText(0, QString::fromLatin1(Pages[0].Caption));
    for (int p = 1; p < 4; ++p) graphs[std::size_t(p)] = AWindow.AddGraphPage(QString::fromLatin1(Pages[p].Caption));
    for (int p = 0; p < 4; ++p) LayOutPage(graphs[std::size_t(p)], Pages[p]);

    // The charts work on copies of the job's lists.
    const std::array<std::vector<Tavo::FaultSolution>, 3> solutions = {AJob.FullSolutions, AJob.TraceNullSolutions,
                                                                       AJob.DoubleCoupleSolutions};
    // Depths and types are indexed by solution position i, which all three solution lists share.
    const std::vector<double> depths = AJob.RelativeDepths;
    const std::vector<std::string> types = AJob.SolutionTypes;

    // The component markers collect points from the full solutions only and go to page 2 after the
    // loop.
    auto iso = std::make_unique<TOrvShapeSeries>("ISO", ossCircle, 100);
    auto clvd = std::make_unique<TOrvShapeSeries>("CLVD", ossCircle, 100);
    auto dc = std::make_unique<TOrvShapeSeries>("DC", ossCircle, 100);
    // components holds the nominal ISO, CLVD and DC pairs, and quality holds the nominal
    // quality-factor pairs of each kind.
    std::array<std::vector<XYPair>, 3> components, quality;

    for (int k = 0; k < 3; ++k) {
        const TColor color = KindColors[std::size_t(k)];
        auto relative = std::make_unique<TOrvShapeSeries>("RelError" + std::to_string(k), ossCircle, 100);
        auto absolute = std::make_unique<TOrvShapeSeries>("AbsError" + std::to_string(k), ossCircle, 100);
        std::vector<XYPair> relativePairs, absolutePairs;
        const std::vector<Tavo::FaultSolution>& list = solutions[std::size_t(k)];
        // The lists are walked side by side; the walk stops at the end of the shortest.
        const std::size_t n = std::min({list.size(), depths.size(), types.size()});
        for (std::size_t i = 0; i < n; ++i) {
            const Tavo::FaultSolution& s = list[i];
            const double d = depths[i];
            // A solution counts as nominal when its type string contains 'N'; any other type is
            // drawn as the smaller jackknife marker.
            const bool nominal = types[i].find('N') != std::string::npos;
            const double size = nominal ? NominalSize : JackknifeSize;
            // A nominal solution's relative error is taken against the total moment, a jackknife
            // solution's against the seismic moment. Only nominal solutions are joined by lines.
            const double relativeError = s.Error / (nominal ? s.TotalMoment : s.SeismicMoment);
            // ALogX is true because pages 0 and 1 have a logarithmic bottom axis, so a ratio that
            // is not finite or not above 0 is left out; an Error of 0, for example, gives no
            // marker.
            AddSolutionPoint(*relative, nominal ? &relativePairs : nullptr, color, relativeError, d, size, true);
            AddSolutionPoint(*absolute, nominal ? &absolutePairs : nullptr, color, s.Error, d, size, true);
            // Quality factors get no markers of their own, only lines through nominal points on
            // page 3, so they are checked here directly against linear axes.
            if (nominal && CanPlacePoint(s.QualityFactor, d, false, false))
                quality[std::size_t(k)].push_back({s.QualityFactor, d});
            // The ISO, CLVD and DC components come from the full solutions alone and are drawn in
            // the three kind colours, matching page 2's legend.
            if (k == 0) {
                AddSolutionPoint(*iso, nominal ? &components[0] : nullptr, FullColor, s.EXPL, d, size, false);
                AddSolutionPoint(*clvd, nominal ? &components[1] : nullptr, TraceNullColor, s.CLVD, d, size, false);
                AddSolutionPoint(*dc, nominal ? &components[2] : nullptr, DoubleCoupleColor, s.DBCP, d, size, false);
            }
        }
        // Markers are added before their lines. A kind whose points were all left out adds
        // nothing, since AddSeriesWithPoints drops series without points.
        AddSeriesWithPoints(graphs[0], std::move(relative));
        AddSeriesWithPoints(graphs[1], std::move(absolute));
        AddSeriesWithPoints(graphs[0], LineThrough<TOrvSemiFastLineSeries>(relativePairs, color, "LineSeries1", 20));
        AddSeriesWithPoints(graphs[1], LineThrough<TOrvSemiFastLineSeries>(absolutePairs, color, "LineSeries2", 20));
    }

    // The quality and component lines are built after the loop because their pairs are filled
    // across iterations.
    AddSeriesWithPoints(graphs[3], LineThrough<TOrvFastLineSeries>(quality[0], FullColor, "SeriesQFull", 20, FullColor));
    AddSeriesWithPoints(graphs[3],
                        LineThrough<TOrvFastLineSeries>(quality[1], TraceNullColor, "SeriesQClvd", 20, TraceNullColor));
    AddSeriesWithPoints(graphs[3], LineThrough<TOrvFastLineSeries>(quality[2], DoubleCoupleColor, "SeriesQDbcp", 20,
                                                                   DoubleCoupleColor));
    AddSeriesWithPoints(graphs[2], std::move(iso));
    AddSeriesWithPoints(graphs[2], std::move(clvd));
    AddSeriesWithPoints(graphs[2], std::move(dc));
    AddSeriesWithPoints(graphs[2], LineThrough<TOrvFastLineSeries>(components[0], FullColor, "LineSeries3", 20, FullColor));
    AddSeriesWithPoints(graphs[2],
                        LineThrough<TOrvFastLineSeries>(components[1], TraceNullColor, "LineSeries4", 20, TraceNullColor));
    AddSeriesWithPoints(graphs[2], LineThrough<TOrvFastLineSeries>(components[2], DoubleCoupleColor, "LineSeries5", 20,
                                                                   DoubleCoupleColor));
    // Label widths are fitted last, once every series is in place, because FitLeftAxisLabels reads
    // each axis's present range.
    for (TOrvGraph* graph : graphs) FitLeftAxisLabels(graph);
}

} // namespace

bool WantsDepthTestCharts(const Tavo::SMTThreadStruct& AJob) {
    // Both conditions must hold, so a job without the depth test never gets charts.
    return AJob.DepthTest && Tavo::CurrentPreferences().Checked("AdditionalStats");
}

TfmGraph* ShowDepthTestCharts(QWidget* AResultWindow, const Tavo::SMTThreadStruct& AJob) {
    // QPointer becomes null if the window is destroyed during the build, and the cleanup below
    // then skips it.
    QPointer<TfmGraph> window;
    try {
        window = new TfmGraph(AResultWindow);
        // Without a result window the title stays "Graph", as the constructor set it.
        if (AResultWindow) window->setWindowTitle(AResultWindow->windowTitle());
        BuildCharts(*window, AJob);
        window->ShowWindow();
        return window;
    } catch (...) {
        // Frame() is the MDI sub-window once the window is inside one and the window itself
        // otherwise, so deleting it removes the whole frame.
        if (window) delete window->Frame();
        Tavo::ShowWarning("Unresolved problem while generating uncertainty statistics.");
    }
    return nullptr;
}
