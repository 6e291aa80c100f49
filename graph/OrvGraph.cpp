/*
 * Composes the plot control's picture off screen. Render lays out the plot area, axis strips and
 * title from the margins, then paints the background, axes and series into bitmaps and joins them
 * into one cached image. Every property setter and every axis or title-font change goes through
 * Change, which marks the cache dirty and schedules a paint. paintEvent then calls Picture, which
 * rebuilds only when the cache is dirty and no update is open, copies the cache and inverts the
 * selection band on the copy. The control owns its two axes and each series added to it.
 */
#include "graph/OrvGraph.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace Orvanda {

TOrvGraph::TOrvGraph(QWidget* AParent) : QWidget(AParent) {
    // The control owns both axes and deletes them in the destructor. Their change handlers, like
    // the title font's, route every change into Change.
    FAxisLeft = new TOrvAxis(this);
    FAxisBottom = new TOrvAxis(this);
    FAxisLeft->OnChange = [this](TOrvAxis*) { Change(); };
    FAxisBottom->OnChange = [this](TOrvAxis*) { Change(); };
    FTitleFont.OnChange = [this](TOrvFont*) { Change(); };
    resize(200, 150);
    // Mouse tracking delivers move events even when no button is held.
    setMouseTracking(true);
    // Render fills the whole control, so Qt need not clear the background before a paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TOrvGraph::~TOrvGraph() {
    delete FAxisLeft;
    delete FAxisBottom;
    // Every series in the list was accepted by AddSeries, which took ownership of it.
    for (TOrvGraphSeries* s : FSeriesList) delete s;
    FSeriesList.clear();
}

void TOrvGraph::Change() {
    // The picture is rebuilt at the next paint, not here, so many changes in a row cost one
    // rebuild.
    FDirty = true;
    update();
}

void TOrvGraph::AddSeries(TOrvGraphSeries* ASeries) {
    // A refused series is not stored and stays the caller's to free.
    if (!ASeries || ASeries->GetN() <= 0) return;
    FSeriesList.push_back(ASeries);
    // Automatic axis ranges are widened to include the new series before the repaint.
    RecalculateXAxis();
    RecalculateYAxis();
    Change();
}

int TOrvGraph::RemoveSeries(const std::string& AName) {
    if (AName.empty() || FSeriesList.empty()) return 0;
    int removed = 0;
    for (auto it = FSeriesList.begin(); it != FSeriesList.end();) {
        // Deletes every series with this name, not only the first; the returned count tells how
        // many.
        if ((*it)->Name == AName) {
            delete *it;
            it = FSeriesList.erase(it);
            ++removed;
            Change();
        } else {
            ++it;
        }
    }
    return removed;
}

void TOrvGraph::RemoveSeriesPointer(const std::string& AName) {
    if (AName.empty()) return;
    auto it = std::find_if(FSeriesList.begin(), FSeriesList.end(),
                           [&](TOrvGraphSeries* s) { return s->Name == AName; });
    if (it == FSeriesList.end()) return;
    // Only the first match is taken out, and it is not deleted, so the caller keeps the object.
    FSeriesList.erase(it);
    Change();
}

void TOrvGraph::RemoveAllSeries() {
    if (FSeriesList.empty()) return;
    for (TOrvGraphSeries* s : FSeriesList) delete s;
    FSeriesList.clear();
    Change();
}

TOrvGraphSeries* TOrvGraph::FindSeries(const std::string& AName) const {
    if (AName.empty()) return nullptr;
    for (TOrvGraphSeries* s : FSeriesList)
        if (s->Name == AName) return s;
    return nullptr;
}

void TOrvGraph::ClearLegend() {
    FLegendTexts.clear();
    FLegendStyles.clear();
    FLegendColors.clear();
}

void TOrvGraph::AddLegendEntry(TOrvShapeStyle AStyle, TColor AColor, const std::string& AText) {
    // The three legend vectors grow together and stay the same length, since DrawLegend indexes
    // them in parallel. Neither this method nor ClearLegend marks the picture dirty, so new rows
    // appear at the next rebuild.
    FLegendTexts.push_back(AText);
    FLegendStyles.push_back(AStyle);
    FLegendColors.push_back(AColor);
}

// This is a single flag, not a counter: one EndUpdate ends any number of BeginUpdate calls.
void TOrvGraph::BeginUpdate() { FUpdating = true; }

void TOrvGraph::EndUpdate() {
    FUpdating = false;
    Change();
}

void TOrvGraph::TestPercent(int& AValue) { AValue = std::clamp(AValue, 0, 100); }

void TOrvGraph::SetMarginLeft(int AValue) {
    TestPercent(AValue);
    // Margins are percentages of the control's width or height, and each opposite pair never
    // exceeds 100. With the right margin at 30, asking for 80 on the left gives 70.
    if (AValue + FMarginRight > 100) AValue = 100 - FMarginRight;
    FMarginLeft = AValue;
    Change();
}

void TOrvGraph::SetMarginRight(int AValue) {
    TestPercent(AValue);
    if (AValue + FMarginLeft > 100) AValue = 100 - FMarginLeft;
    FMarginRight = AValue;
    Change();
}

void TOrvGraph::SetMarginTop(int AValue) {
    TestPercent(AValue);
    if (AValue + FMarginBottom > 100) AValue = 100 - FMarginBottom;
    FMarginTop = AValue;
    Change();
}

void TOrvGraph::SetMarginBottom(int AValue) {
    TestPercent(AValue);
    if (AValue + FMarginTop > 100) AValue = 100 - FMarginTop;
    FMarginBottom = AValue;
    Change();
}

void TOrvGraph::SetColor(TColor AValue) {
    FColor = AValue;
    Change();
}

void TOrvGraph::SetGraphColor(TColor AValue) {
    FGraphColor = AValue;
    Change();
}

// The argument is not used; the axis objects themselves never change.
void TOrvGraph::SetAxisLeft(TOrvAxis*) { Change(); }
void TOrvGraph::SetAxisBottom(TOrvAxis*) { Change(); }

void TOrvGraph::SetPopupMenu(QMenu* AMenu) { FPopupMenu = AMenu; }

void TOrvGraph::SetTitleFont(const TOrvFont& AFont) {
    FTitleFont.Assign(AFont);
    Change();
}

void TOrvGraph::SetTitle(const std::string& AValue) {
    // Setting the same title again causes no repaint.
    if (AValue == FTitle) return;
    FTitle = AValue;
    Change();
}

void TOrvGraph::SetMarkerStart(double AValue) {
    // Clamps the value into the bottom axis range, whichever order its ends are in. The marker
    // setters do not call Change.
    FMarkerStart = std::clamp(AValue, std::min(FAxisBottom->MinValue(), FAxisBottom->MaxValue()),
                              std::max(FAxisBottom->MinValue(), FAxisBottom->MaxValue()));
    // std::clamp passes NaN through unchanged, so NaN is replaced here by the axis minimum.
    if (std::isnan(AValue)) FMarkerStart = FAxisBottom->MinValue();
}

void TOrvGraph::SetMarkerEnd(double AValue) {
    FMarkerEnd = std::clamp(AValue, std::min(FAxisBottom->MinValue(), FAxisBottom->MaxValue()),
                            std::max(FAxisBottom->MinValue(), FAxisBottom->MaxValue()));
    if (std::isnan(AValue)) FMarkerEnd = FAxisBottom->MinValue();
}

// Conversions -----------------------------------------------------------------------------------

int TOrvGraph::TransferX(double AX) const {
    const double range = FAxisBottom->MaxValue() - FAxisBottom->MinValue();
    // Example: with a range of 0..10, a plot width of 200 and AX = 2.5, t is 0.25 and the result
    // before conversion is 50.5. The added 0.5 makes truncation round to the nearest pixel.
    double t = (AX - FAxisBottom->MinValue()) / range;
    if (FAxisBottom->Reverse()) t = 1.0 - t;
    return TruncPixelOrZero(t * FPlotWidth + 0.5);
}

int TOrvGraph::TransferY(double AY) const {
    const double range = FAxisLeft->MaxValue() - FAxisLeft->MinValue();
    double t = (AY - FAxisLeft->MinValue()) / range;
    if (FAxisLeft->Reverse()) t = 1.0 - t;
    // Pixel rows grow downward, so t = 1 maps to row 0 at the top and t = 0 maps to the plot
    // height.
    return TruncPixelOrZero(FPlotHeight + 0.5 - FPlotHeight * t);
}

double TOrvGraph::InvertTransformX(int APx) const {
    // A zero-width plot would divide by zero, so the axis minimum is returned instead.
    if (FPlotWidth == 0) return FAxisBottom->MinValue();
    // FPlotWidth is a double, so this division keeps the fraction.
    double t = APx / FPlotWidth;
    if (FAxisBottom->Reverse()) t = 1.0 - t;
    return FAxisBottom->MinValue() + t * (FAxisBottom->MaxValue() - FAxisBottom->MinValue());
}

double TOrvGraph::InvertTransformY(int APy) const {
    if (FPlotHeight == 0) return FAxisLeft->MinValue();
    double t = (FPlotHeight - APy) / FPlotHeight;
    if (FAxisLeft->Reverse()) t = 1.0 - t;
    return FAxisLeft->MinValue() + t * (FAxisLeft->MaxValue() - FAxisLeft->MinValue());
}

// Automatic ranges ------------------------------------------------------------------------------

namespace {

void Recalculate(TOrvAxis* AAxis, const std::vector<TOrvGraphSeries*>& ASeries, bool AX) {
    // Only automatic axes are recalculated, and an empty series list leaves the range as it is.
    if (!AAxis->Auto() || ASeries.empty()) return;
    double lo = OrvRangeStart, hi = -OrvRangeStart;
    for (TOrvGraphSeries* s : ASeries) {
        // Skips series that ask to be left out of this axis's limits.
        if (AX ? s->GetIgnoreXLim() : s->GetIgnoreYLim()) continue;
        const double sMax = AX ? s->GetMaxXValue() : s->GetMaxYValue();
        const double sMin = AX ? s->GetMinXValue() : s->GetMinYValue();
        if (sMax > hi) hi = sMax;
        if (sMin < lo) lo = sMin;
    }
    if (AAxis->LogScale()) {
        // On a log axis the ends become decade exponents: values 3..450 give 0..3. An end at or
        // below zero becomes 0.
        lo = lo > 0 ? std::floor(std::log10(lo)) : 0.0;
        hi = hi > 0 ? std::ceil(std::log10(hi)) : 0.0;
        // Values that are all the same power of ten still get their decade.
        if (hi == lo) hi = lo + 1;
    }
    // An infinite end would leave nothing to draw; keep the previous range instead.
    if (!std::isfinite(lo) || !std::isfinite(hi)) return;
    AAxis->SetAxis(lo, hi);
}

} // namespace

void TOrvGraph::RecalculateXAxis() { Recalculate(FAxisBottom, FSeriesList, true); }
void TOrvGraph::RecalculateYAxis() { Recalculate(FAxisLeft, FSeriesList, false); }

// Painting --------------------------------------------------------------------------------------

void TOrvGraph::RedrawSeries(TOrvBitmap* ABitmap) {
    for (TOrvGraphSeries* s : FSeriesList) {
        if (s->GetN() <= 0) continue;
        // Each series receives both ranges, the log flags and the reverse flags, and draws itself
        // into the plot bitmap.
        s->DrawSeries(ABitmap, FAxisBottom->MinValue(), FAxisBottom->MaxValue(), FAxisLeft->MinValue(),
                      FAxisLeft->MaxValue(), FAxisBottom->LogScale(), FAxisLeft->LogScale(), FAxisBottom->Reverse(),
                      FAxisLeft->Reverse());
    }
}

void TOrvGraph::Render() {
    const int w = width(), h = height();
    FLeftAxisWidth = CalculateAxisLeftWidth();
    FBottomAxisHeight = CalculateAxisBottomHeight();
    const int th = FTitle.empty() ? 0 : FTitleFont.TextHeight(FTitle);

    // Example: a 200 by 150 control with margins of 2, a left strip of 40, a bottom strip of 30
    // and a title of 14. The plot width is 192 - 40 = 152, the left edge 4 + 40 = 44 and the right
    // edge 196. The height is 144 - 30 - 14 = 100, the top 3 + 14 = 17 and the bottom 147 - 30 =
    // 117.
    FPlotWidth = (100 - FMarginLeft - FMarginRight) * w / 100 - FLeftAxisWidth;
    FPlotHeight = (100 - FMarginTop - FMarginBottom) * h / 100 - FBottomAxisHeight - th;
    FPlotLeft = FMarginLeft * w / 100 + FLeftAxisWidth;
    FPlotTop = FMarginTop * h / 100 + th;
    FPlotBottom = (100 - FMarginBottom) * h / 100 - FBottomAxisHeight;
    FPlotRight = (100 - FMarginRight) * w / 100;
    FPlotPixelHeight = int(FPlotHeight);
    FPlotPixelWidth = int(FPlotWidth);
    // FDirty stays set, so the next paint tries again.
    if (FPlotWidth < 0 || FPlotHeight < 0) return; // too small: keep the previous picture

    // Clears the label lists for this picture, so an axis that is not visible ends with an empty
    // list.
    FLeftLabels.clear();
    FBottomLabels.clear();
    FPlotBitmap.SetSize(FPlotPixelWidth, FPlotPixelHeight);
    {
        TOrvCanvas& c = FPlotBitmap.Canvas();
        c.Pen = TOrvPen();
        c.Brush = TOrvBrush();
        c.Pen.Color = FGraphColor;
        c.Brush.Color = FGraphColor;
        // A pen and brush in the graph colour fill the plot background, outline included.
        c.Rectangle(0, 0, FPlotPixelWidth, FPlotPixelHeight);
    }
    if (FAxisLeft->Visible()) PrepareLeftAxis();
    if (FAxisBottom->Visible()) PrepareBottomAxis();
    RedrawSeries(&FPlotBitmap);

    FGraphBitmap.SetSize(w, h);
    TOrvCanvas& g = FGraphBitmap.Canvas();
    g.Pen = TOrvPen();
    g.Brush = TOrvBrush();
    g.Pen.Color = FColor;
    g.Brush.Color = FColor;
    g.Rectangle(0, 0, w, h);
    g.Draw(int(FPlotLeft), int(FPlotTop), FPlotBitmap.Image());
    // The legend is drawn over the plot, before the axis strips and the title.
    if (!FLegendTexts.empty()) DrawLegend();
    if (FAxisLeft->Visible()) g.Draw(int(FPlotLeft) - FLeftAxisWidth, int(FPlotTop), FLeftAxisBitmap.Image());
    if (FAxisBottom->Visible()) g.Draw(int(FPlotLeft), int(FPlotBottom), FBottomAxisBitmap.Image());
    if (th > 0) {
        g.Font.Assign(FTitleFont);
        // The title gets a solid background in the control colour and is centred across the full
        // width at the top.
        g.Brush.Style = bsSolid;
        g.Brush.Color = FColor;
        g.TextOut((w - g.TextWidth(FTitle)) / 2, 0, FTitle);
    }
    // Reached only after a full render; an early return above leaves the cache dirty.
    FDirty = false;
}

void TOrvGraph::DrawLegend() {
    constexpr int Margin = 5, Gap = 2, SymbolWidth = 16;
    // Uses a fixed 12-pixel black font, independent of the title font.
    TOrvFont font;
    font.SetColor(clBlack);
    font.SetHeight(-12);
    const std::size_t n = FLegendTexts.size();
    int sumH = 0, maxW = 0;
    for (const std::string& t : FLegendTexts) {
        sumH += font.TextHeight(t);
        maxW = std::max(maxW, font.TextWidth(t));
    }
    TOrvBitmap box;
    const int bw = 3 * Margin + maxW + SymbolWidth;
    // Render calls this only with at least one row, so n - 1 is not negative. Example: a widest
    // text of 60 and two rows of height 14 give a box of 15 + 60 + 16 = 91 by 10 + 28 + 2 = 40.
    const int bh = 2 * Margin + sumH + int(n - 1) * Gap;
    box.SetSize(bw, bh);
    TOrvCanvas& c = box.Canvas();
    c.Font = font;
    c.Pen.Color = clBlack;
    c.Brush.Color = clWhite;
    c.Rectangle(0, 0, bw, bh);
    int y = Margin;
    for (std::size_t i = 0; i < n; ++i) {
        const int th = c.TextHeight(FLegendTexts[i]);
        const int r = th / 2;
        c.Pen.Color = FLegendColors[i];
        c.Brush.Color = FLegendColors[i];
        constexpr int centre = Margin + SymbolWidth / 2;
        // Circles and squares are as tall as the row's text and centred in the 16-pixel symbol
        // column. Any other style gets a short horizontal line at mid-row.
        if (FLegendStyles[i] == ossCircle) {
            c.Ellipse(centre - r, y, centre + r, y + 2 * r);
        } else if (FLegendStyles[i] == ossSquare) {
            c.Rectangle(centre - r, y, centre + r, y + 2 * r);
        } else {
            c.MoveTo(Margin + 2, y + r);
            c.LineTo(Margin + SymbolWidth - 2, y + r);
        }
        c.Pen.Color = clBlack;
        c.Brush.Color = clWhite;
        c.TextOut(2 * Margin + SymbolWidth, y, FLegendTexts[i]);
        y += th + Gap;
    }
    // Places the box 5 pixels inside the plot's top-left corner.
    FGraphBitmap.Canvas().Draw(int(FPlotLeft) + Margin, int(FPlotTop) + Margin, box.Image());
}

void TOrvGraph::RebuildPicture() {
    // Does nothing when the cache is clean or an update is open, so the old picture stays.
    if (FDirty && !FUpdating) Render();
}

void TOrvGraph::InvertBand(QImage& AImage) const {
    // The band is shown only while dragging or once a selection exists.
    if (!(FDragging || FSelected) || AImage.isNull()) return;
    int x1 = int(FPlotLeft) + TransferX(FMarkerStart);
    int x2 = int(FPlotLeft) + TransferX(FSelectionEnd);
    if (x1 > x2) std::swap(x1, x2);
    // Clips the band to the plot's rows and to the image, so a band reaching outside the image
    // stays in bounds.
    const int y1 = std::max(int(FPlotTop), 0), y2 = std::min(int(FPlotBottom), AImage.height());
    x1 = std::max(x1, 0);
    x2 = std::min(x2, AImage.width());
    for (int y = y1; y < y2; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(AImage.scanLine(y));
        // XOR with 0x00FFFFFF inverts red, green and blue and keeps the top byte. Applying it
        // again restores the pixel.
        for (int x = x1; x < x2; ++x) row[x] ^= 0x00FFFFFFu;
    }
}

QImage TOrvGraph::Picture() {
    RebuildPicture();
    // Works on a copy, so the inversion never reaches the cache and the band can move without a
    // rebuild.
    QImage image = FGraphBitmap.Image().copy();
    InvertBand(image);
    return image;
}

void TOrvGraph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QImage image = Picture();
    if (!image.isNull()) painter.drawImage(0, 0, image);
}

void TOrvGraph::resizeEvent(QResizeEvent* AEvent) {
    QWidget::resizeEvent(AEvent);
    // No update() is needed here, because Qt repaints after a resize and that paint rebuilds the
    // picture.
    FDirty = true;
}

} // namespace Orvanda
