#pragma once
// What the network map of a seismogram window shows, worked out without a window: the event, one
// symbol per drawn station with its ray, the distance circles, the map overlay, the axis captions
// and the square view. The window turns the plan into the map's series.
//
// Frame: the network's metres, X and Y exchanged (event and stations alike, never the overlay)
// when the preference ReverseOrientation is checked. Preferences are read when the plan is made.
#include "main/core/color/TColor.h"

#include <string>
#include <vector>

namespace Tavo {

class MapBase;
class Preferences;
class SignalFile;

// The colours of the map.
inline constexpr TColor MapCheckedColor = 0xFF0000;   // blue
inline constexpr TColor MapUncheckedColor = 0x808080; // grey
inline constexpr TColor MapEventColor = 0x0000FF;     // red
inline constexpr TColor MapRayColor = 0x808080;
inline constexpr TColor MapOverlayColor = 0xC0C0C0;   // silver
inline constexpr TColor MapFirstCircleColor = 0xFFFFFF;
// Each smaller circle is darker by this, down to black.
inline constexpr TColor MapCircleDarkening = 0x060606;
// Half-sizes of the symbols, in pixels.
inline constexpr int MapStationHalfSize = 4;
inline constexpr int MapEventHalfSize = 3;

// A channel's state in the definition as the map and the station list show it.
struct ChannelUse {
    int Ident = 0;
    bool Checked = true;
    int Polarity = 1; // 1 normal, anything else reversed
};

struct MapStationMark {
    int Ident = 0;
    double X = 0, Y = 0;
    std::string Label;
    TColor Color = MapCheckedColor;
};

struct MapCircle {
    int Radius = 0; // metres
    TColor Color = MapFirstCircleColor;
};

struct MapOverlayMark {
    double X = 0, Y = 0;
    std::string Label; // the point's flag: "N" starts a new line
};

struct NetworkMapPlan {
    double EventX = 0, EventY = 0;
    std::string LeftCaption, BottomCaption;
    bool ReverseX = false, ReverseY = false;
    // The state of every network channel, in network order.
    std::vector<ChannelUse> Channels;
    // One per drawn position, in network order; a second channel at a drawn position adds nothing.
    std::vector<MapStationMark> Stations;
    bool Rays = false;            // a ray from each drawn station to the event
    std::vector<MapCircle> Circles; // largest first
    std::vector<MapOverlayMark> Overlay;
    // The view: a square around the fitted extent.
    double XMin = 0, XMax = 1, YMin = 0, YMax = 1;
};

// The channel states of the document's network (Checked default true, Polarity default 1).
std::vector<ChannelUse> ReadChannelUse(const SignalFile& ADocument);

// The plan of the document's map. [Info] X and Y that are no numbers throw OrvEConversionError.
NetworkMapPlan PlanNetworkMap(const SignalFile& ADocument, const Preferences& APreferences, const MapBase* AOverlay);

// The circle radii and colours from the largest to the smallest (MaxCircleRadius down to
// MinCircleRadius by RadiusStep, each truncated to whole metres).
std::vector<MapCircle> DistanceCircles(double AMax, double AMin, double AStep);

// The square view of the extent [AXMin, AXMax] x [AYMin, AYMax] with the margin (a fraction of each
// side) added; an empty extent (no point, or one point) shows AFallback metres around its centre.
void FitSquareView(double AXMin, double AXMax, double AYMin, double AYMax, double AMargin, double AFallback,
                   NetworkMapPlan& APlan);

} // namespace Tavo
