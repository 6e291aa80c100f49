/*
 * Builds, from a document and the preferences, everything the network map draws, without needing a
 * window. PlanNetworkMap reads the event and each channel's state through ReadChannelUse, then
 * places one station mark per distinct position. It optionally adds distance circles and thinned
 * overlay points, and finally fits a square view with FitSquareView. The station loop looks up
 * plan.Channels by network row while walking the same rows, so both loops must cover the network
 * in the same order. Extent gathers the bounds of whatever should be visible.
 */
#include "main/seismogram/network/NetworkMapPlan.h"

#include "main/core/helpers/IntegerRange.h"
#include "main/core/map/MapBase.h"
#include "main/core/preferences/Preferences.h"
#include "main/seismogram/document/SignalFile.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tavo {

namespace {

// A whole number of metres from a preference (spin boxes hold 10 .. 100000).
int WholeMetres(double AValue) { return TruncateToRange(AValue, 0, 1000000000); }

// Starts inverted (min at +infinity, max at -infinity), so the first Add sets all four bounds.
// Empty tests only X because Add always sets both axes together.
struct Extent {
    double XMin = std::numeric_limits<double>::infinity(), XMax = -std::numeric_limits<double>::infinity();
    double YMin = std::numeric_limits<double>::infinity(), YMax = -std::numeric_limits<double>::infinity();
    void Add(double AX, double AY) {
        XMin = std::min(XMin, AX);
        XMax = std::max(XMax, AX);
        YMin = std::min(YMin, AY);
        YMax = std::max(YMax, AY);
    }
    bool Empty() const { return XMin > XMax; }
};

} // namespace

// One entry per network row, in row order. A row whose ident is below 1 keeps the defaults Checked
// true and Polarity 1.
std::vector<ChannelUse> ReadChannelUse(const SignalFile& ADocument) {
    std::vector<ChannelUse> channels;
    const NetFileInfo& network = ADocument.GetNetwork();
    for (int row = 0; row < network.GetCount(); ++row) {
        ChannelUse use;
        use.Ident = network.GetIdentByRow(row);
        // An ident below 1 names no channel of the recording: shown as the defaults.
        if (use.Ident >= 1) {
            // Idents count from 1 and channel indexes from 0, so ident 3 reads channel 2.
            const auto channel = static_cast<unsigned>(use.Ident - 1);
            use.Checked = ADocument.ReadChannelBool(channel, "Checked", true);
            use.Polarity = ADocument.ReadChannelInt(channel, "Polarity", 1);
        }
        channels.push_back(use);
    }
    return channels;
}

// Radii start at AMax truncated to whole metres and fall by the truncated step while they stay at
// least AMin, which is compared untruncated. For example, 1000, 200, 300 gives 1000, 700, 400,
// because the next radius, 100, is below 200. A step that truncates to 0 yields no circles, so the
// loop cannot run forever.
std::vector<MapCircle> DistanceCircles(double AMax, double AMin, double AStep) {
    std::vector<MapCircle> circles;
    const int step = WholeMetres(AStep);
    if (step <= 0) return circles;
    TColor color = MapFirstCircleColor;
    for (long long r = WholeMetres(AMax); r >= AMin; r -= step) {
        circles.push_back({static_cast<int>(r), color});
        // Darker by one step for each channel of the colour, never below black.
        TColor next = 0;
        // Each 8-bit channel is darkened on its own and clamped at 0, so one channel never borrows
        // from its neighbour. With 0x060606, 0xFFFFFF becomes 0xF9F9F9, and 0x030303 becomes 0
        // rather than a wrapped colour.
        for (int shift : {0, 8, 16}) {
            const int channel = static_cast<int>((color >> shift) & 0xFF) - static_cast<int>((MapCircleDarkening >> shift) & 0xFF);
            next |= static_cast<TColor>(std::max(channel, 0)) << shift;
        }
        color = next;
    }
    return circles;
}

// The margin adds AMargin times the span to each side, and the larger side sets the square around
// the centre. For example, 0..100 by 0..400 with 0.05 becomes -5..105 by -20..420; the side is 440
// around (50, 200), so X runs from -170 to 270.
void FitSquareView(double AXMin, double AXMax, double AYMin, double AYMax, double AMargin, double AFallback,
                   NetworkMapPlan& APlan) {
    double dx = AXMax - AXMin, dy = AYMax - AYMin;
    double xmin = AXMin - AMargin * dx, xmax = AXMax + AMargin * dx;
    double ymin = AYMin - AMargin * dy, ymax = AYMax + AMargin * dy;
    double side = std::max(xmax - xmin, ymax - ymin);
    // The negated test also catches NaN. A single point, with side 0, gets a square 2 *
    // max(AFallback, 1) wide around it.
    if (!(side > 0) || !std::isfinite(side)) side = 2 * std::max(AFallback, 1.0);
    const double cx = (xmax + xmin) / 2, cy = (ymax + ymin) / 2;
    APlan.XMin = cx - side / 2;
    APlan.XMax = cx + side / 2;
    APlan.YMin = cy - side / 2;
    APlan.YMax = cy + side / 2;
}

// PlanNetworkMap adds the event to an empty extent before calling FitSquareView, so FitSquareView
// never receives infinite bounds from it.
NetworkMapPlan PlanNetworkMap(const SignalFile& ADocument, const Preferences& APreferences, const MapBase* AOverlay) {
    NetworkMapPlan plan;
    const bool reverse = APreferences.Checked("ReverseOrientation");
    plan.ReverseX = APreferences.Checked("ReverseX");
    plan.ReverseY = APreferences.Checked("ReverseY");
    // Missing [Info] X or Y reads as 0. Only the event and stations are exchanged below, never the
    // overlay.
    const double x = ADocument.ReadFloat("Info", "X", 0), y = ADocument.ReadFloat("Info", "Y", 0);
    plan.EventX = reverse ? y : x;
    plan.EventY = reverse ? x : y;
    plan.LeftCaption = reverse ? " X [m] " : " Y [m] ";
    plan.BottomCaption = reverse ? " Y [m] " : " X [m] ";
    plan.Rays = APreferences.Checked("ShowRays");
    plan.Channels = ReadChannelUse(ADocument);

    // Stations, each position once, in network order; channels left out by ShowCheckedStationsOnly
    // take no position.
    const bool checkedOnly = APreferences.Checked("ShowCheckedStationsOnly");
    const bool names = APreferences.Checked("ShowStationsName");
    const NetFileInfo& network = ADocument.GetNetwork();
    Extent stations;
    for (int row = 0; row < network.GetCount(); ++row) {
        // Valid because ReadChannelUse pushed exactly one entry per row of the same network.
        const ChannelUse& use = plan.Channels[static_cast<std::size_t>(row)];
        if (checkedOnly && !use.Checked) continue;
        const NetChannel& channel = network.GetChannelByRow(row);
        MapStationMark mark;
        mark.Ident = use.Ident;
        mark.X = reverse ? channel.Y : channel.X;
        mark.Y = reverse ? channel.X : channel.Y;
        // Compares exact coordinates against marks already placed, so the first channel at a
        // position fixes its label and colour. A channel skipped by checkedOnly never claims a
        // position.
        const bool drawn = std::any_of(plan.Stations.begin(), plan.Stations.end(),
                                       [&](const MapStationMark& AOther) { return AOther.X == mark.X && AOther.Y == mark.Y; });
        if (drawn) continue;
        mark.Label = names ? channel.Name : std::string();
        mark.Color = use.Checked ? MapCheckedColor : MapUncheckedColor;
        // Only placed marks widen the extent; duplicates and skipped channels add nothing.
        stations.Add(mark.X, mark.Y);
        plan.Stations.push_back(std::move(mark));
    }

    if (APreferences.Checked("ShowDistance"))
        plan.Circles = DistanceCircles(APreferences.Number("MaxCircleRadius"), APreferences.Number("MinCircleRadius"),
                                       APreferences.Number("RadiusStep"));

    // A null or unloaded overlay adds no points.
    if (AOverlay && AOverlay->IsLoaded()) {
        const int every = static_cast<int>(APreferences.Number("MapExactness"));
        for (std::uint32_t i = 0; i < AOverlay->GetCount(); ++i) {
            const char flag = AOverlay->GetFlag(i);
            // With MapExactness below 2 every point is kept. Otherwise the code keeps points
            // flagged 'N', plus unflagged points whose index is a multiple of the exactness; other
            // flagged points are dropped. In the test, exactness 3 keeps indexes 0, 3, 4 and 6.
            if (every >= 2 && flag != 'N' && !(i % static_cast<std::uint32_t>(every) == 0 && flag == 0)) continue;
            plan.Overlay.push_back({static_cast<double>(AOverlay->GetX(i)), static_cast<double>(AOverlay->GetY(i)),
                                    flag ? std::string(1, flag) : std::string()});
        }
    }

    // The view: the stations, or everything drawn; the event alone when nothing else is.
    Extent fitted = stations;
    // With BorderFitting 1 the view also covers the event and the overlay; any other value fits
    // the stations alone.
    if (APreferences.Integer("BorderFitting") == 1) {
        fitted.Add(plan.EventX, plan.EventY);
        for (const MapOverlayMark& point : plan.Overlay) fitted.Add(point.X, point.Y);
    }
    // With no station and nothing else added, the event alone centres the view.
    if (fitted.Empty()) fitted.Add(plan.EventX, plan.EventY);
    // MaxCircleRadius serves as the fallback, so a lone point is shown as far out as the largest
    // circle.
    FitSquareView(fitted.XMin, fitted.XMax, fitted.YMin, fitted.YMax, APreferences.Number("MarginValue"),
                  APreferences.Number("MaxCircleRadius"), plan);
    return plan;
}

} // namespace Tavo
