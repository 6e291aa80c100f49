#pragma once
// One axis of the plot control: range, automatic range, logarithmic and date scales, ticks, label
// format, caption and fonts. The axis draws nothing; the plot control draws it in a strip beside
// the plot area and repaints whenever the axis reports a change.
#include "graph/OrvColor.h"
#include "graph/OrvFont.h"

#include <functional>
#include <string>

namespace Orvanda {

class TOrvGraph;

class TOrvAxis {
public:
    explicit TOrvAxis(TOrvGraph* AGraph = nullptr);
    virtual ~TOrvAxis() = default;
    TOrvAxis(const TOrvAxis&) = delete;
    TOrvAxis& operator=(const TOrvAxis&) = delete;

    // Fired with the axis by every setter that changes the picture; the plot control repaints.
    std::function<void(TOrvAxis*)> OnChange;
    void Change();

    // Sets the range as given (after a check that AMin < AMax) without a change event.
    void SetAxis(double AMin, double AMax);

    bool LogScale() const { return FLogScale; }
    bool Visible() const { return FVisible; }
    int Offset() const { return FOffset; }
    const std::string& Caption() const { return FCaption; }
    bool ShowCaption() const { return FShowCaption; }
    TOrvFont& Font() { return FFont; }
    const TOrvFont& Font() const { return FFont; }
    TOrvFont& CaptionFont() { return FCaptionFont; }
    const TOrvFont& CaptionFont() const { return FCaptionFont; }
    int MajorTicksLength() const { return FMajorTicksLength; }
    int MinorTicksLength() const { return FMinorTicksLength; }
    double MaxValue() const { return FMaxValue; }
    double MinValue() const { return FMinValue; }
    bool LockAxis() const { return FLockAxis; }
    const std::string& FormatString() const { return FFormatString; }
    int CaptionOffset() const { return FCaptionOffset; }
    bool Auto() const { return FAuto; }
    bool Reverse() const { return FReverse; }
    double ScaleMultiplier() const { return FScaleMultiplier; }
    TColor Color() const { return FColor; }
    double StartTime() const { return FStartTime; }
    bool DateAxis() const { return FDateAxis; }

    virtual void SetLogScale(bool AValue);
    virtual void SetOffset(int AValue);
    virtual void SetMajorTicksLength(int AValue);
    virtual void SetMinorTicksLength(int AValue);
    virtual void SetMaxValue(double AValue);
    virtual void SetMinValue(double AValue);
    virtual void SetLockAxis(bool AValue);
    virtual void SetFont(const TOrvFont& AFont);
    virtual void SetCaptionFont(const TOrvFont& AFont);
    virtual void SetAuto(bool AValue);
    virtual void SetVisible(bool AValue);
    virtual void SetCaption(const std::string& AValue);
    virtual void SetFormatString(const std::string& AValue);
    virtual void SetShowCaption(bool AValue);
    virtual void SetCaptionOffset(int AValue);
    virtual void SetReverse(bool AValue);
    virtual void SetScaleMultiplier(double AValue);
    virtual void SetColor(TColor AValue);
    virtual void SetStartTime(double AValue);
    virtual void SetDateAxis(bool AValue);

private:
    bool FVisible = true;
    int FOffset = 2;
    std::string FCaption;
    bool FShowCaption = true;
    TOrvFont FFont;
    TOrvFont FCaptionFont;
    int FMajorTicksLength = 4;
    int FMinorTicksLength = 2;
    double FMaxValue = 1.0;
    double FMinValue = 0.0;
    bool FLockAxis = true;
    int FCaptionOffset = 3;
    std::string FFormatString = "##0.000";
    bool FAuto = true;
    bool FLogScale = false;
    bool FReverse = false;
    double FScaleMultiplier = 1.0;
    TColor FColor = clBlack;
    double FStartTime = 0.0;
    bool FDateAxis = false;
};

} // namespace Orvanda
