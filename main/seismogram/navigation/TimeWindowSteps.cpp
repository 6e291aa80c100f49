/*
 * Pure arithmetic on a TimeWindow passed by reference: zooming about the centre or about a
 * pointer, shifting, the numbered commands, and stepping a pane gain. NavigateTimeWindow
 * dispatches the numbered commands and calls ShiftTimeWindow for the four shift commands, scaling
 * the visible span by the fast or slow share. The zoom functions report through their bool whether
 * they changed anything; no function keeps state between calls.
 */
#include "main/seismogram/navigation/TimeWindowSteps.h"

#include <cmath>

namespace Tavo {

// Zooming in by 0.2 on Start 10, Length 20 gives Start 14, Length 12, with the centre 20 kept;
// zooming out by 0.2 gives Start 6, Length 28.
bool ZoomTimeWindow(TimeWindow& AWindow, double AFraction, double ATotal, double AMinimum) {
    if (AFraction > 0) {
        // Exact equality: a window just above the minimum still zooms and is then clamped up to
        // it.
        if (AWindow.Length == AMinimum) return false;
        AWindow.Start += AFraction * AWindow.Length;
        AWindow.Length -= 2 * AFraction * AWindow.Length;
        if (AMinimum > AWindow.Length) AWindow.Length = AMinimum;
        // The start is held back so that a window of AMinimum still fits before ATotal.
        if (AWindow.Start > ATotal - AMinimum) AWindow.Start = ATotal - AMinimum;
        if (AWindow.Start + AWindow.Length > ATotal) AWindow.Length = ATotal - AWindow.Start;
        return true;
    }
    if (AFraction < 0) {
        if (AWindow.Length == ATotal) return false;
        const double share = -AFraction;
        AWindow.Start -= share * AWindow.Length;
        AWindow.Length += 2 * share * AWindow.Length;
        // Clipping the start at 0 keeps the grown length, so the window reaches further right
        // until the end clamp.
        if (AWindow.Start < 0) AWindow.Start = 0;
        if (AWindow.Start + AWindow.Length > ATotal) AWindow.Length = ATotal - AWindow.Start;
        return true;
    }
    return false;
}

void ShiftTimeWindow(TimeWindow& AWindow, double AStep, double ATotal, bool AForward) {
    if (AForward) {
        // Start 90, Length 8, total 100, step 5: the end would pass 100, so the step shrinks to 2
        // and Start becomes 92.
        if (AWindow.Start + AWindow.Length + AStep >= ATotal) AStep = ATotal - AWindow.Start - AWindow.Length;
        // A window that already reaches past the end (one longer than a shorter channel shown
        // after a longer one) stays where it is instead of moving back before the start.
        if (AStep > 0) AWindow.Start += AStep;
    } else if (AWindow.Start - AStep > 0) {
        AWindow.Start -= AStep;
    } else {
        // Start 3 with a step of 5 goes to 0 rather than -2.
        AWindow.Start = 0;
    }
}

void NavigateTimeWindow(TimeWindow& AWindow, int ACommand, double ATotal, double AMinimum, double AVisibleSpan,
                        const TimeWindowShares& AShares) {
    switch (ACommand) {
    case twWider:
        // Widening keeps the start: Length 10 with share 0.2 becomes 12, then is cut so the end
        // stays at ATotal.
        AWindow.Length += AShares.Magnification * AWindow.Length;
        if (AWindow.Start + AWindow.Length >= ATotal) AWindow.Length = ATotal - AWindow.Start;
        break;
    case twNarrower:
        AWindow.Length -= AShares.Magnification * AWindow.Length;
        if (AMinimum > AWindow.Length) AWindow.Length = AMinimum;
        break;
    case twWholeChannel:
        AWindow.Length = ATotal;
        AWindow.Start = 0;
        break;
    case twFastForward:
    case twFastBackward:
        // The step is a share of the visible span, not of the window: a span of 50 s with Fast
        // 0.08 shifts 4 s.
        ShiftTimeWindow(AWindow, AVisibleSpan * AShares.Fast, ATotal, ACommand == twFastForward);
        break;
    case twForward:
    case twBackward:
        ShiftTimeWindow(AWindow, AVisibleSpan * AShares.Slow, ATotal, ACommand == twForward);
        break;
    case twFirst5Seconds:
    case twFirst10Seconds: {
        const double seconds = ACommand == twFirst5Seconds ? 5.0 : 10.0;
        AWindow.Start = 0;
        // A channel shorter than 5 or 10 s is shown whole.
        AWindow.Length = seconds > ATotal ? ATotal : seconds;
        break;
    }
    default:
        break;
    }
}

bool ZoomTimeWindowAbout(TimeWindow& AWindow, double APointer, double AShare, double ADuration, double AMinimum,
                         bool AZoomIn) {
    const double t0 = AWindow.Start, t1 = AWindow.Start + AWindow.Length;
    if (AZoomIn) {
        if (AMinimum == AWindow.Length) return false;
        // Each edge moves AShare of its distance to the pointer, so the pointer keeps its place:
        // 10..30 about 25 with 0.5 becomes 17.5..27.5, and the pointer is still three quarters
        // across.
        const double n0 = t0 + AShare * (APointer - t0), n1 = t1 - AShare * (t1 - APointer);
        AWindow.Start = n0;
        AWindow.Length = n1 - n0;
        if (AWindow.Length < AMinimum) AWindow.Length = AMinimum;
        if (ADuration - AMinimum < AWindow.Start) AWindow.Start = ADuration - AMinimum;
    } else {
        if (AWindow.Length == ADuration) return false;
        const double n0 = t0 - AShare * (APointer - t0), n1 = t1 + AShare * (t1 - APointer);
        // Zooming out, 10..30 about 25 with 0.5 becomes 2.5..32.5; a negative start is clipped to
        // 0 with the length kept.
        AWindow.Start = n0 < 0 ? 0 : n0;
        AWindow.Length = n1 - n0;
    }
    if (AWindow.Start + AWindow.Length > ADuration) AWindow.Length = ADuration - AWindow.Start;
    return true;
}

double StepPaneScale(double AScale, double AStep) {
    // Step 0 gives 1 + 1*0 = 1. Otherwise scale 2 with step 0.5 gives 3, and a step of -1 or below
    // gives 0 or less, which the minimum clamp catches.
    if (AStep == 0) AScale = 1.0;
    AScale += AScale * AStep;
    if (AScale > MaximumPaneScale) AScale = MaximumPaneScale;
    // A gain that is not a number (a step that was not one) starts again from the smallest.
    if (!(AScale >= MinimumPaneScale)) AScale = MinimumPaneScale;
    return AScale;
}

} // namespace Tavo
