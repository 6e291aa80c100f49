// Drawing of the seismograms tab: the traces, markers, selection and zero line of both panes, the
// header labels above them and the texts of the status bar. Each step removes its own series by
// name from both panes and adds fresh ones (the traces' series refilled in place), so any step can
// run alone.
#include "main/seismogram/window/TfmMBI.h"

#include "graph/OrvAntialiasedLineSeries.h"
#include "graph/OrvLineSeries.h"
#include "graph/OrvMarkerSeries.h"
#include "main/core/globals/GeneralData.h"
#include "main/core/helpers/UnitTexts.h"
#include "main/core/markers/MarkerBaseClass.h"
#include "main/core/platform/Numbers.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/ui/MainWindowLink.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QPalette>
#include <QStatusBar>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Orvanda;
using namespace Tavo;

namespace {

// Each drawing step removes its own series from the panes by these names, so every name must
// belong to one step only.
const char* const SeismogramSeries = "Seismogram";
const char* const ZeroLineSeries = "ZeroLine";
const char* const MarkersSeries = "Markers";
const char* const InactiveMarkersSeries = "InactiveMarkers";
const char* const NullMarkersSeries = "NullMarkers";
const char* const ZoomMarkersSeries = "ZoomMarkers";
const char* const SOnsetLabel = "@So*";

// The preference stores each colour as a number, which is turned back into a TColor here.
TColor PreferenceColor(const char* AControl) { return TColor(CurrentPreferences().Number(AControl)); }

QString Q(const std::string& AText) { return QString::fromStdString(AText); }

// The pane takes a series with points; one without is dropped, as the pane would not keep it.
void AddToPane(TOrvGraph* APane, std::unique_ptr<TOrvGraphSeries> ASeries) {
    // A series with no points is deleted when ASeries goes out of scope. With points, ownership
    // passes to the pane through release.
    if (ASeries->GetN() > 0) APane->AddSeries(ASeries.release());
}

// The kept series when it is of the kind wanted (its storage then serves again), else a new one.
template <class TSeries, class TMake>
std::unique_ptr<TSeries> Reuse(std::unique_ptr<TOrvGraphSeries>& AKept, TMake AMake) {
    // If the kept series is of another kind, for example after the antialiasing preference
    // changed, a new series is made. The old one stays in AKept and is deleted with it.
    if (dynamic_cast<TSeries*>(AKept.get())) return std::unique_ptr<TSeries>(static_cast<TSeries*>(AKept.release()));
    return AMake();
}

std::unique_ptr<TOrvMarkerSeries> MakeMarkerSeries(const char* AName, TPenStyle AStyle) {
    auto series = std::make_unique<TOrvMarkerSeries>(AName, 0, PreferenceColor("GraphColor"),
                                                     PreferenceColor("AxesColor"));
    series->PenStyle = AStyle;
    return series;
}

// Sample index of a time, halves rounded upward.
long long IndexAt(double ASeconds, double ARate) { return static_cast<long long>(std::floor(ASeconds * ARate + 0.5)); }

void SetLabelColor(QWidget* AWidget, QPalette::ColorRole ARole, TColor AColor) {
    QPalette palette = AWidget->palette();
    palette.setColor(ARole, ToQColor(AColor));
    AWidget->setPalette(palette);
}

// Strips spaces and tabs only, so "  Z " becomes "Z". A text of blanks alone, or an empty text,
// gives an empty string.
std::string Trimmed(const std::string& AText) {
    const auto first = AText.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return AText.substr(first, AText.find_last_not_of(" \t") - first + 1);
}

} // namespace

// Every step runs between BeginUpdate and EndUpdate. If a step throws, the catch ends the update
// on both panes before rethrowing, so the panes never stay in update mode.
void TfmMBI::RedrawSeismograms() {
    ApplyPaneColors();
    for (TOrvGraph* pane : Panes) pane->BeginUpdate();
    try {
        DrawMarkers();
        DrawSelectionMarkers();
        DrawZeroLine();
        ApplyProcessingSettings();
        DrawSeismogram();
    } catch (...) {
        for (TOrvGraph* pane : Panes) pane->EndUpdate();
        throw;
    }
    for (TOrvGraph* pane : Panes) pane->EndUpdate();

    const unsigned channel = unsigned(CurrentChannel);
    // The network numbers channels from 1, while CurrentChannel counts from 0, hence the + 1 here
    // and in the other network calls.
    const double coeff = Document.GetNetwork().GetChannelCoeff(CurrentChannel + 1);
    const double maximum = Document.GetMaxChannelValue(channel);
    const double minimum = Document.GetMinChannelValue(channel);
    const double a = std::fabs(maximum * coeff);
    const double b = std::fabs(minimum * coeff);
    // Takes the extreme with the larger scaled size. With maximum 3, minimum −5 and coefficient 2,
    // a = 6 and b = 10, so peak is 10; with factor 1, the upper pane spans ±10. With dt = 0.01 the
    // lower pane spans ±0.1.
    const double peak = std::fabs((b < a ? maximum : minimum) * coeff);
    const double r = peak * Document.ReadFloat("Additional", "AmplificationFactor", 1.0);
    const double dt = Document.GetSamplingInterval(channel);
    PaneMax[0] = r;
    PaneMax[1] = dt * r;
    PaneMin[0] = -r;
    PaneMin[1] = -dt * r;
    UpdateStatusLine();
    UpdateChannelInfo();
}

// Setting the flag makes ApplyProcessingSettings load the channel again before the trace is drawn.
// Markers, the zero line and the status texts are left as they are.
void TfmMBI::ReloadSeismogram() {
    ReloadChannel = true;
    ApplyProcessingSettings();
    DrawSeismogram();
}

void TfmMBI::RefreshSeismogram() { DrawSeismogram(); }

// Both panes and their left and bottom axes take the colours from the preferences. The surrounding
// panels get the graph colour as background, and the channel label gets the axes colour.
void TfmMBI::ApplyPaneColors() {
    const TColor graph = PreferenceColor("GraphColor");
    const TColor axes = PreferenceColor("AxesColor");
    for (TOrvGraph* pane : Panes) {
        pane->SetColor(graph);
        pane->SetGraphColor(graph);
        for (TOrvAxis* axis : {pane->AxisLeft(), pane->AxisBottom()}) {
            TOrvFont font = axis->Font();
            font.SetColor(axes);
            axis->SetFont(font);
            axis->SetColor(axes);
        }
        pane->Change();
    }
    for (QWidget* panel : {RightPanel, TopPanel, GridPanel1}) SetLabelColor(panel, QPalette::Window, graph);
    SetLabelColor(ChannelNumber, QPalette::WindowText, axes);
}

// Builds three marker series per pane. Names with no definition go to the dotted series in
// MarkerColor; defined markers go to the solid series if active, otherwise to the dashed one. A
// time of −1 means the marker is not set, so it is not drawn.
void TfmMBI::DrawMarkers() {
    for (TOrvGraph* pane : Panes)
        for (const char* name : {NullMarkersSeries, InactiveMarkersSeries, MarkersSeries}) pane->RemoveSeries(name);
    // Each pane needs its own copy, because a pane takes ownership of the series it is given.
    std::unique_ptr<TOrvMarkerSeries> nulls[2], inactive[2], active[2];
    for (int p = 0; p < 2; ++p) {
        nulls[p] = MakeMarkerSeries(NullMarkersSeries, psDot);
        inactive[p] = MakeMarkerSeries(InactiveMarkersSeries, psDash);
        active[p] = MakeMarkerSeries(MarkersSeries, psSolid);
    }

    const Preferences& preferences = CurrentPreferences();
    const std::string pWaveName = preferences.Text("PWaveName");
    const MarkerBaseClass* definitions = Document.MarkerDefinitions();
    const unsigned channel = unsigned(CurrentChannel);
    double pTime = -1;
    for (const std::string& name : Document.ReadMarkerNames(channel)) {
        MarkerDescription definition;
        TColor color = PreferenceColor("MarkerColor");
        std::string label = name;
        std::unique_ptr<TOrvMarkerSeries>* target = nulls;
        const double time = Document.ReadMarker(channel, name, -1);
        if (definitions && definitions->GetByName(name, &definition)) {
            // Only a defined marker named like the PWaveName preference sets the P time used for
            // the S estimate.
            if (name == pWaveName) pTime = time;
            color = definition.Color;
            if (definition.MarkerType == mtBlockEnd) label = "@" + name; // the label stands left of the line
            target = definition.Active ? active : inactive;
        }
        if (time != -1)
            for (int p = 0; p < 2; ++p) target[p]->AddPoint(label, color, time, 0, 0);
    }

    // The S onset expected from the P pick, the station's distance and the velocities.
    if (pTime >= 0) {
        const double x = Document.ReadFloat("Info", "X", 0), y = Document.ReadFloat("Info", "Y", 0),
                     z = Document.ReadFloat("Info", "Z", 0);
        const double velocity = preferences.Number("PWaveVelocity");
        double distance = 0;
        // A velocity of 0 (an empty setting) gives no estimate rather than an infinite one.
        if (velocity > 0 && Document.GetNetwork().GetDistance(CurrentChannel + 1, x, y, z, distance, false) &&
            distance > 0) {
            // With the P pick at 2 s, a distance of 6000 and a velocity of 6000, P travels 1 s.
            // With PSRatio 1.73, S arrives 0.73 s later, at 2.73 s.
            const double sTime = pTime + (distance / velocity) * (preferences.Number("PSRatio") - 1);
            if (sTime > 0 && std::isfinite(sTime))
                for (int p = 0; p < 2; ++p) nulls[p]->AddPoint(SOnsetLabel, clGreen, sTime, 0, 0);
        }
    }

    // The dotted, dashed and solid series are added in that order, so active markers are drawn
    // over inactive ones, which are drawn over the rest. Empty series are dropped by AddToPane.
    for (auto* kind : {nulls, inactive, active})
        for (int p = 0; p < 2; ++p) AddToPane(Panes[p], std::move(kind[p]));
}

// A selection edge of 0 counts as unset and gets no line. With both edges unset the series is
// empty and no pane keeps it.
void TfmMBI::DrawSelectionMarkers() {
    for (TOrvGraph* pane : Panes) pane->RemoveSeries(ZoomMarkersSeries);
    const TColor color = PreferenceColor("ZoomColor");
    for (TOrvGraph* pane : Panes) {
        auto series = MakeMarkerSeries(ZoomMarkersSeries, psSolid);
        if (SelectionStart != 0) series->AddPoint("@Start>", color, SelectionStart, 0, 0);
        if (SelectionEnd != 0) series->AddPoint("<End", color, SelectionEnd, 0, 0);
        AddToPane(pane, std::move(series));
    }
}

// The line runs between the sample-aligned times of the window's first and last sample, not the
// exact window edges. Without a positive rate the old line is still removed, but no new one is
// drawn.
void TfmMBI::DrawZeroLine() {
    const unsigned channel = unsigned(CurrentChannel);
    const double rate = Document.GetSamplingRate(channel);
    const double dt = Document.GetSamplingInterval(channel);
    const long long i0 = IndexAt(WindowStart, rate), i1 = IndexAt(WindowStart + WindowLength, rate);
    for (TOrvGraph* pane : Panes) {
        pane->RemoveSeries(ZeroLineSeries);
        if (rate <= 0) continue;
        auto series = std::make_unique<TOrvFreeLineSeries>(ZeroLineSeries, 2);
        series->AddPoint("", clGray, dt * double(i0), 0, 0);
        series->AddPoint("", clGray, dt * double(i1), 0, 0);
        AddToPane(pane, std::move(series));
    }
}

// Processing settings are applied on every call. The channel is loaded only when ReloadChannel was
// set, and the flag is cleared right after.
void TfmMBI::ApplyProcessingSettings() {
    Document.ApplyProcessingSettings(CurrentPreferences());
    if (ReloadChannel) {
        Document.LoadChannel(unsigned(CurrentChannel));
        ReloadChannel = false;
    }
}

void TfmMBI::DrawSeismogram() {
    const unsigned channel = unsigned(CurrentChannel);
    const double rate = Document.GetSamplingRate(channel);
    const double dt = Document.GetSamplingInterval(channel);
    long long i0 = IndexAt(WindowStart, rate), i1 = IndexAt(WindowStart + WindowLength, rate);
    // The trace series leave the panes but are kept: refilled in place, a whole channel of
    // millions of samples is redrawn without building its points anew. Added back last, they are
    // drawn over the markers as before.
    std::unique_ptr<TOrvGraphSeries> previous[2];
    for (int p = 0; p < 2; ++p) {
        // previous takes ownership of the found series, so it is detached from the pane by pointer
        // before the removal by name.
        previous[p].reset(Panes[p]->FindSeries(SeismogramSeries));
        if (previous[p]) Panes[p]->RemoveSeriesPointer(SeismogramSeries);
        Panes[p]->RemoveSeries(SeismogramSeries);
    }

    const long long n = Document.GetBufferLength();
    // Without a rate or with fewer than two samples there is no trace to draw, and the time
    // window keeps its length rather than shrinking to nothing.
    if (rate <= 0 || n < 2) return;
    // A window that ends past the data is shifted left, keeping its length. With n = 1000 at 100
    // Hz and a window of 8 s to 11 s, i0 = 800 and i1 = 1100; the window becomes samples 700 to
    // 1000, so WindowStart is 7 s and the length stays 3 s. A window longer than the data is cut
    // to start at 0.
    if (i0 < 0) i0 = 0;
    if (n < i1) {
        i0 += n - i1;
        i1 = n;
        if (i0 < 0) i0 = 0;
        WindowStart = dt * double(i0);
        WindowLength = dt * double(i1 - i0);
    }
    // On this return and the one above, the kept series in previous are deleted, so the panes show
    // no trace.
    if (i1 - i0 < 2) return;

    const double* time = Document.GetTrace(tkTimeAxis);
    const double* traces[2] = {Document.GetTrace(tkProcessed), Document.GetTrace(tkIntegrated)};
    const TColor color = PreferenceColor("PlotColor");
    const bool antialiased = CurrentPreferences().Checked("Antialiasing");
    // The lower pane shares the upper pane's times; letting go of them first lets the upper pane
    // refill them in place.
    if (auto* lower = dynamic_cast<TOrvTraceLineSeries*>(previous[1].get())) lower->ReleaseX();
    const TOrvTraceLineSeries* upper = nullptr;
    for (int p = 0; p < 2; ++p) {
        Panes[p]->AxisLeft()->SetScaleMultiplier(1.0);
        const double* values = traces[p];
        if (antialiased) {
            // Reserves room for the window's samples, then clears any reused points and adds each
            // sample again.
            auto series = Reuse<TOrvAntialiasedLineSeries>(previous[p], [&] {
                return std::make_unique<TOrvAntialiasedLineSeries>(SeismogramSeries, int(i1 - i0 + 1), oasPolyLine);
            });
            series->ClearPoints();
            for (long long i = i0; i < i1; ++i) series->AddPoint(time[i], values[i], color, 1.0, 1.0, psSolid, pmCopy);
            AddToPane(Panes[p], std::move(series));
        } else {
            auto series = Reuse<TOrvTraceLineSeries>(
                previous[p], [&] { return std::make_unique<TOrvTraceLineSeries>(SeismogramSeries, color); });
            series->LineColor = color;
            // The lower pane reuses the upper series' time array and only brings its own values.
            // Pane 0 copies the times and values of the window's i1 − i0 samples.
            if (upper)
                series->AssignSharingX(*upper, values + i0);
            else
                series->Assign(time + i0, values + i0, std::size_t(i1 - i0));
            // An upper series with no points is not shared from, so the lower pane then assigns
            // its own times.
            upper = series->GetN() > 0 ? series.get() : nullptr;
            AddToPane(Panes[p], std::move(series));
        }
    }
}

// Refreshes everything that depends on the current channel: the tool bar channel text, the channel
// and distance status text, the processing summary, the velocity model text, the channel's
// activity state, the checked graph action and the magnification captions.
void TfmMBI::UpdateChannelInfo() {
    const int ch = CurrentChannel;
    MainWindowLink& main = CurrentMainWindow();
    main.SetToolBarLabel("ChannelEdit", Q(FormatFloat("00", ch + 1)));

    const NetFileInfo& network = Document.GetNetwork();
    const double ex = Document.ReadFloat("Info", "X", 0), ey = Document.ReadFloat("Info", "Y", 0),
                 ez = Document.ReadFloat("Info", "Z", 0);
    std::string line = "Channel: " + FormatFloat("000", ch + 1);
    double distance = 0;
    // Station name, component, distance and height difference are shown only when the network
    // gives a distance. An empty component drops its colon, so name " ST1 " and component "Z" give
    // "(ST1:Z) ".
    if (network.GetDistance(ch + 1, ex, ey, ez, distance, false)) {
        const std::string component = Trimmed(network.GetChannelComponent(ch + 1));
        line += " (" + Trimmed(network.GetChannelName(ch + 1)) + (component.empty() ? "" : ":" + component) + ") ";
        line += "Distance:  " + FormatMeters(distance);
        // A positive or zero difference between the channel's Z and the event's Z is written as
        // "Above event", with the absolute value in brackets.
        const double dz = network.GetChannelZ(ch + 1) - ez;
        line += (dz >= 0 ? " Above event (" : " Below event (") + Trimmed(FormatMeters(std::fabs(dz))) + ")";
    }
    StatusPanels[0]->setText(Q(line));
    // A channel counts as in the file only if it lies inside the file's channel range and
    // GetChannelExists confirms it. An exception from that call counts as absent.
    bool inFile = ch >= int(Document.GetMinChannel()) && ch <= int(Document.GetMaxChannel());
    if (inFile) {
        try {
            inFile = Document.GetChannelExists(unsigned(ch));
        } catch (...) {
            inFile = false;
        }
    }
    ChannelNumber->setText(Q(line + " " + (inFile ? "" : "No channel in file")));

    const Preferences& preferences = CurrentPreferences();
    std::string processing;
    if (preferences.Checked("RemoveMean")) processing += "-DC ";
    if (preferences.Checked("RemoveTrend")) processing += "-TR ";
    if (preferences.Checked("MovingAverageFilter"))
        processing += "+MAv " + FormatFloat("0", preferences.Number("MAvFilterLength")) + " ";
    if (preferences.Checked("HPFilter"))
        processing += "+HP " + FormatFloat("0", preferences.Number("HPOrder")) + "," +
                      FormatFloat("0.00", preferences.Number("HPCutoff")) + "Hz" +
                      (preferences.Checked("HPTwoPass") ? "-><- " : "-> ");
    // Each error mark follows its own filter's text, so the summary shows which filter failed.
    if (Document.HPError) processing += "!!!ERR ";
    if (preferences.Checked("LPFilter"))
        processing += "+LP " + FormatFloat("0", preferences.Number("LPOrder")) + "," +
                      FormatFloat("0.00", preferences.Number("LPCutoff")) + "Hz" +
                      (preferences.Checked("LPTwoPass") ? "-><- " : "-> ");
    if (Document.LPError) processing += "!!!ERR ";
    ProcessingStatus->setText(Q(processing));

    // Both model options need the tomography feature. The ray-tracing table wins over the 1D
    // model, and without either the simple model text is shown.
    if (GlobalGeneralData.FeatureTomography && preferences.Checked("UseModel")) {
        VModel->setText("  Raytracing table");
        VModel->setToolTip("Ray-tracing information taken from ray-tracing table");
    } else if (GlobalGeneralData.FeatureTomography && preferences.Checked("UseModel1D")) {
        VModel->setText("  1D velocity model");
        VModel->setToolTip("1D velocity model ray-tracing");
    } else {
        VModel->setText("  Direct/Refracted");
        VModel->setToolTip("Simple velocity model with direct and refracted waves");
    }
    // The model's short text stays whole however narrow the window: the channel line gives way.
    if (auto* grid = qobject_cast<QGridLayout*>(GridPanel1->layout()))
        grid->setColumnMinimumWidth(1, VModel->sizeHint().width());

    std::string active;
    if (!NetworkLoaded) active = "No network configuration file";
    else if (!network.ChannelExists(ch + 1)) active = "No channel information in network configuration file";
    else {
        // An unchecked channel and an inactive channel are both reported, joined as "…by the user,
        // inactive". An inactive channel on its own gives just "Channel inactive".
        if (!Document.ReadChannelBool(unsigned(ch), "Checked", false)) active = "Channel cancelled from processing by the user";
        if (!network.GetChannelActive(ch + 1)) active += active.empty() ? "Channel inactive" : ", inactive";
    }
    ActiveStatus->setText(Q(active));

    const bool both = !Graph1->isHidden() && !Graph2->isHidden();
    // If Graph1 is hidden, mGraph2On is the checked action, even when Graph2 is hidden too.
    const char* checkedAction = both ? "mBothGraphs" : !Graph1->isHidden() ? "mGraph1On" : "mGraph2On";
    for (const char* name : {"mGraph1On", "mGraph2On", "mBothGraphs"})
        if (QAction* action = main.Action(name)) action->setChecked(name == checkedAction);

    // The magnification is 100 divided by the pane's scale, so a scale of 0.5 is shown as 200%.
    main.SetToolBarLabel("Graph1Magnification", Q(FormatFloat("0", 100 / PaneScale[0]) + "%"));
    main.SetToolBarLabel("Graph2Magnification", Q(FormatFloat("0", 100 / PaneScale[1]) + "%"));
    main.UpdateTimeWindowCaptions();
    UpdateStatusLine();
    main.UpdateActionStates();
}

void TfmMBI::UpdateStatusLine() {
    // Returns before touching StatusPanels while there is no status bar.
    if (!Status) return;
    // All three times are formatted against the window length, so start, end and width use the
    // same scaled unit.
    StatusPanels[1]->setText(Q("Start: " + FormatSecondsScaled(WindowStart, WindowLength) +
                               " End: " + FormatSecondsScaled(WindowStart + WindowLength, WindowLength) +
                               " Width: " + FormatSecondsScaled(WindowLength, WindowLength)));
    StatusPanels[2]->setText(Q("M: [1]: " + FormatFloat("0", 100 / PaneScale[0]) + "%" +
                               " [2]: " + FormatFloat("0", 100 / PaneScale[1]) + "%"));
    StatusPanels[3]->setText(Modified ? "MOD" : "");
}

// The five shares add up to 1. A bar 1000 pixels wide gets panels of 300, 200, 200, 100 and 200
// pixels at x = 0, 300, 500, 700 and 800. Rounding down can leave a few pixels unused at the right
// edge.
void TfmMBI::StatusResize() {
    const int w = Status->width();
    if (w <= 0) return;
    static const double shares[5] = {0.3, 0.2, 0.2, 0.1, 0.2};
    int x = 0;
    for (int i = 0; i < 5; ++i) {
        const int width = int(shares[i] * w);
        StatusPanels[i]->setGeometry(x, 0, width, Status->height());
        x += width;
    }
}

// With SamplesAxis, a tick at 2.5 s on a 100 Hz channel is labelled "250". With DateAxis, and
// SamplesAxis off, ALabel is left as the caller passed it.
void TfmMBI::Graph1AxisBottomLabel(TOrvGraph* /*ASender*/, double AValue, std::string& ALabel) {
    const Preferences& preferences = CurrentPreferences();
    if (preferences.Checked("SamplesAxis"))
        ALabel = FormatFloat("0", Document.GetSamplingRate(unsigned(CurrentChannel)) * AValue);
    else if (!preferences.Checked("DateAxis"))
        ALabel = FormatSecondsScaled(AValue, WindowLength);
}

void TfmMBI::PaneAmplitudeLabel(TOrvGraph* ASender, double AValue, std::string& ALabel) {
    const TOrvAxis* axis = ASender->AxisLeft();
    // The axis's larger absolute limit, times its scale multiplier, picks the format for every
    // tick. Limits of ±0.004 give 0.004, which is below 0.01, so the ticks get an exponent.
    const double magnitude = std::max(std::fabs(axis->MinValue()), std::fabs(axis->MaxValue())) * axis->ScaleMultiplier();
    // A zero or non-finite range leaves the label as the caller passed it.
    if (!std::isfinite(magnitude) || magnitude == 0) return;
    // Velocities and displacements are often far below a millimetre: three decimals would show
    // every tick as 0.000, so small and huge ranges are written with an exponent.
    ALabel = magnitude >= 0.01 && magnitude < 1e6 ? FormatFloat("0.000", AValue) : FormatFloat("0.00E+00", AValue);
}

void TfmMBI::Graph1Click() { ClickArmed = true; }
