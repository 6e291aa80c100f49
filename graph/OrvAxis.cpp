/*
 * Holds an axis' range and display settings and reports changes through OnChange, which the
 * constructor also wires to both fonts so that font edits repaint too. With the lock on, the min
 * and max setters refuse edits on an automatic axis, keep min below max and fire a change. With
 * the lock off they store the value as given and fire nothing, which SetAxis uses to place both
 * ends.
 */
#include "graph/OrvAxis.h"

#include <algorithm>

namespace Orvanda {

TOrvAxis::TOrvAxis(TOrvGraph*) {
    FFont.OnChange = [this](TOrvFont*) { Change(); };
    FCaptionFont.OnChange = [this](TOrvFont*) { Change(); };
}

void TOrvAxis::Change() {
    if (OnChange) OnChange(this);
}

void TOrvAxis::SetAxis(double AMin, double AMax) {
    if (!(AMin < AMax)) return; // also refuses NaN ends
    // With the lock on, moving from 0..1 to −5..−2 would fail, because SetMaxValue(−2) is refused
    // when −2 is not above the old min 0. The lock is on again afterwards whatever it was before.
    SetLockAxis(false);
    SetMaxValue(AMax);
    SetMinValue(AMin);
    SetLockAxis(true);
}

void TOrvAxis::SetMaxValue(double AValue) {
    if (!FLockAxis) {
        FMaxValue = AValue;
        return;
    }
    if (FAuto) return;
    // A value not above the current min is dropped, yet Change still fires.
    if (AValue > FMinValue) FMaxValue = AValue;
    Change();
}

void TOrvAxis::SetMinValue(double AValue) {
    if (!FLockAxis) {
        FMinValue = AValue;
        return;
    }
    if (FAuto) return;
    if (AValue < FMaxValue) FMinValue = AValue;
    Change();
}

void TOrvAxis::SetLockAxis(bool AValue) { FLockAxis = AValue; }
void TOrvAxis::SetScaleMultiplier(double AValue) { FScaleMultiplier = AValue; }

void TOrvAxis::SetLogScale(bool AValue) { FLogScale = AValue; Change(); }
void TOrvAxis::SetVisible(bool AValue) { FVisible = AValue; Change(); }
void TOrvAxis::SetShowCaption(bool AValue) { FShowCaption = AValue; Change(); }
void TOrvAxis::SetReverse(bool AValue) { FReverse = AValue; Change(); }
void TOrvAxis::SetAuto(bool AValue) { FAuto = AValue; Change(); }
void TOrvAxis::SetDateAxis(bool AValue) { FDateAxis = AValue; Change(); }
void TOrvAxis::SetColor(TColor AValue) { FColor = AValue; Change(); }
void TOrvAxis::SetStartTime(double AValue) { FStartTime = AValue; Change(); }
void TOrvAxis::SetCaption(const std::string& AValue) { FCaption = AValue; Change(); }
void TOrvAxis::SetFormatString(const std::string& AValue) { FFormatString = AValue; Change(); }
void TOrvAxis::SetCaptionOffset(int AValue) { FCaptionOffset = AValue; Change(); }
// Negative offsets and tick lengths are clamped to 0.
void TOrvAxis::SetOffset(int AValue) { FOffset = std::max(AValue, 0); Change(); }
void TOrvAxis::SetMajorTicksLength(int AValue) { FMajorTicksLength = std::max(AValue, 0); Change(); }
void TOrvAxis::SetMinorTicksLength(int AValue) { FMinorTicksLength = std::max(AValue, 0); Change(); }

void TOrvAxis::SetFont(const TOrvFont& AFont) {
    FFont.Assign(AFont);
    Change();
}

void TOrvAxis::SetCaptionFont(const TOrvFont& AFont) {
    FCaptionFont.Assign(AFont);
    Change();
}

} // namespace Orvanda
