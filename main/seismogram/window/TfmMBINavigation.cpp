// Channel stepping, the time window, zoom, the amplitude scale of the panes and the selection.
// The arithmetic is in main/seismogram/navigation; here it meets the document and the panes.
#include "main/seismogram/window/TfmMBI.h"

#include "main/core/preferences/Preferences.h"
#include "main/seismogram/navigation/ChannelSearch.h"
#include "main/seismogram/navigation/TimeWindowSteps.h"

#include <utility>

using namespace Orvanda;
using namespace Tavo;

namespace {

// A preference given in percent, as a share.
double Share(const char* AControl) { return CurrentPreferences().Number(AControl) * 0.01; }

// Sets an axis to a range whatever its present one (the axis takes each end only inside the other).
// A range that is empty (a channel of zeros, or limits not known yet) leaves the axis to follow
// the data, instead of fixing it at whatever it showed.
void ShowRange(TOrvAxis* AAxis, double AMin, double AMax) {
    const bool empty = !(AMin < AMax);
    AAxis->SetAuto(empty);
    if (!empty) AAxis->SetAxis(AMin, AMax);
    AAxis->Change();
}

} // namespace

void TfmMBI::GoToChannel(int AChannel) {
    const SeekDirection direction =
        SeekForward ? SeekDirection::Forward : SeekBackward ? SeekDirection::Backward : SeekDirection::Auto;
    SeekForward = SeekBackward = false;
    const auto usable = [this](int AIndex) {
        return AIndex >= 0 && Document.GetNetwork().ChannelExists(AIndex + 1) &&
               Document.ReadChannelBool(static_cast<unsigned>(AIndex), "Checked", true);
    };
    // The channel shown stays as it is, and a pending reload is dropped; unless it may not be
    // shown at all (the window opens on channel 0 whatever the network says), then the search
    // goes on from it.
    if (AChannel == CurrentChannel && usable(AChannel)) {
        ReloadChannel = false;
        return;
    }
    const ChannelSearchResult found =
        FindUsableChannel(CurrentChannel, AChannel, direction, static_cast<int>(Document.GetMinChannel()),
                          static_cast<int>(Document.GetMaxChannel()), usable);
    if (found.Channel == CurrentChannel && AChannel == CurrentChannel && !found.Usable) {
        ReloadChannel = false;
        return;
    }
    CurrentChannel = found.Channel;
    ReloadChannel = true;
    ClearSelection();
    RedrawSeismograms();
    ScaleAmplitude(Graph1, 0);
    ScaleAmplitude(Graph2, 0);
}

void TfmMBI::FirstChannel() {
    SeekForward = true;
    GoToChannel(static_cast<int>(Document.GetMinChannel()));
}

void TfmMBI::LastChannel() {
    SeekBackward = true;
    GoToChannel(static_cast<int>(Document.GetMaxChannel()));
}

void TfmMBI::NextChannel(int ACount) {
    for (int i = 0; i < ACount; ++i) GoToChannel(CurrentChannel + 1);
}

void TfmMBI::PreviousChannel(int ACount) {
    for (int i = 0; i < ACount; ++i) GoToChannel(CurrentChannel - 1);
}

namespace {

// The seconds the current channel's samples span (sampling interval x samples).
double ChannelSpan(const SignalFile& ADocument, int AChannel) {
    const unsigned channel = static_cast<unsigned>(AChannel);
    return ADocument.GetSamplingInterval(channel) * ADocument.GetChannelLength(channel);
}

} // namespace

bool TfmMBI::Zoom(double AFraction) {
    TimeWindow window{WindowStart, WindowLength};
    if (!ZoomTimeWindow(window, AFraction, ChannelSpan(Document, CurrentChannel), Document.GetMinWindow()))
        return false;
    WindowStart = window.Start;
    WindowLength = window.Length;
    SetTimeWindow(WindowStart, WindowStart + WindowLength);
    return true;
}

void TfmMBI::ZoomIn() {
    if (!SelectionActive) {
        Zoom(Share("TimeWindowZoom"));
        return;
    }
    if (SelectionStart > SelectionEnd) std::swap(SelectionStart, SelectionEnd);
    WindowStart = SelectionStart;
    WindowLength = SelectionEnd - SelectionStart;
    if (WindowLength < Document.GetMinWindow()) WindowLength = Document.GetMinWindow();
    ClearSelection();
    SetTimeWindow(WindowStart, WindowStart + WindowLength);
}

void TfmMBI::ZoomOut() {
    if (!SelectionActive) {
        Zoom(-Share("TimeWindowZoom"));
        return;
    }
    if (SelectionStart > SelectionEnd) std::swap(SelectionStart, SelectionEnd);
    WindowStart = SelectionStart;
    WindowLength = SelectionEnd - SelectionStart;
    ClearSelection();
    SetTimeWindow(WindowStart, WindowStart + WindowLength);
}

void TfmMBI::NavigateTime(int ACommand) {
    TimeWindow window{WindowStart, WindowLength};
    const TimeWindowShares shares{Share("MagnificationFactorX"), Share("TimeWindowForwardFast"),
                                  Share("TimeWindowForwardSlow")};
    NavigateTimeWindow(window, ACommand, ChannelSpan(Document, CurrentChannel), Document.GetMinWindow(),
                       GetWindowFraction(1.0), shares);
    WindowStart = window.Start;
    WindowLength = window.Length;
    SetTimeWindow(WindowStart, WindowStart + WindowLength);
}

double TfmMBI::GetWindowFraction(double AFraction) {
    const TOrvAxis* axis = Graph1->AxisBottom();
    return (axis->MaxValue() - axis->MinValue()) * AFraction;
}

void TfmMBI::SetTimeWindow(double AStart, double AEnd) {
    if (AStart == AEnd) return;
    if (AStart > AEnd) std::swap(AStart, AEnd);
    for (TOrvGraph* pane : Panes) ShowRange(pane->AxisBottom(), AStart, AEnd);
    RedrawSeismograms();
}

void TfmMBI::ScaleAmplitude(TOrvGraph* APane, double AStep) {
    const int pane = GetPaneIndex(APane);
    if (pane > 1) return;
    PaneScale[pane] = StepPaneScale(PaneScale[pane], AStep);
    ShowRange(APane->AxisLeft(), PaneMin[pane] * PaneScale[pane], PaneMax[pane] * PaneScale[pane]);
    UpdateChannelInfo();
}

bool TfmMBI::IsUnitGain(int APane) const { return APane >= 0 && APane < 2 && PaneScale[APane] == 1.0; }

int TfmMBI::GetPaneIndex(const TOrvGraph* APane) const {
    if (APane == Graph1) return 0;
    if (APane == Graph2) return 1;
    return 2;
}

void TfmMBI::ClearSelection() {
    if (Document.HasSelection()) Document.ClearSelection();
    SelectionStart = SelectionEnd = 0;
    SelectionActive = false;
    for (TOrvGraph* pane : Panes) pane->RemoveSelection();
    DrawSelectionMarkers();
}
