#pragma once
// The arithmetic of the seismogram window's visible time window and pane gains, without the
// window: zooming by a share of the window, the time-window commands of the main window and the
// keys, the wheel's zoom about the pointer, and the gain steps of a pane. Times are seconds from
// the channel start; every function changes only the window it is given.
namespace Tavo {

struct TimeWindow {
    double Start = 0;  // seconds from the channel start
    double Length = 1; // seconds
};

// The shares (fractions, not percent) that the time-window commands step by.
struct TimeWindowShares {
    double Magnification = 0.2; // widen / narrow (MagnificationFactorX)
    double Fast = 0.08;         // fast shift, share of the visible span (TimeWindowForwardFast)
    double Slow = 0.02;         // slow shift (TimeWindowForwardSlow)
};

// The time-window commands by their number (the Tags of the main window's actions).
enum TimeWindowCommand : int {
    twWider = 1,
    twNarrower = 2,
    twWholeChannel = 3,
    twFastForward = 4,
    twFastBackward = 5,
    twForward = 6,
    twBackward = 7,
    twFirst5Seconds = 8,
    twFirst10Seconds = 9,
};

// Zooms in (AFraction > 0) or out (< 0) by that share of the window's length on each side, the
// centre kept, within [0, ATotal] and not shorter than AMinimum. False, window unchanged, when
// AFraction is 0 or the window is already at that limit (exactly AMinimum long when zooming in,
// exactly ATotal long when zooming out).
bool ZoomTimeWindow(TimeWindow& AWindow, double AFraction, double ATotal, double AMinimum);

// Moves the window forward by AStep seconds, no further than its end at ATotal (never backward);
// or backward, to 0 at most (a start that would land exactly on 0 or below goes to 0).
void ShiftTimeWindow(TimeWindow& AWindow, double AStep, double ATotal, bool AForward);

// Runs a time-window command on a channel ATotal seconds long. AVisibleSpan is the span the upper
// pane shows (the shifts are a share of it). Other command numbers change nothing.
void NavigateTimeWindow(TimeWindow& AWindow, int ACommand, double ATotal, double AMinimum, double AVisibleSpan,
                        const TimeWindowShares& AShares);

// The wheel's zoom about the pointer time APointer: each edge moves the share AShare of its
// distance to the pointer inward (AZoomIn) or outward. False, window unchanged, when already at
// the limit (AMinimum long zooming in, ADuration long zooming out).
bool ZoomTimeWindowAbout(TimeWindow& AWindow, double APointer, double AShare, double ADuration, double AMinimum,
                         bool AZoomIn);

// A pane's gain factor and its limits: AStep 0 resets it to 1; otherwise it grows by AStep times
// itself and is held in [MinimumPaneScale, MaximumPaneScale].
inline constexpr double MinimumPaneScale = 9.999999747378752e-06; // 1e-5 as a single-precision value
inline constexpr double MaximumPaneScale = 100.0;
double StepPaneScale(double AScale, double AStep);

} // namespace Tavo
