// Channel stepping, the time window, zoom, the amplitude scale of the panes and the selection.
#include "main/seismogram/window/TfmMBI.h"

using namespace Orvanda;

void TfmMBI::GoToChannel(int AChannel) {
    CurrentChannel = AChannel;
    ReloadChannel = true;
    RedrawSeismograms();
}

void TfmMBI::FirstChannel() {
    SeekForward = true;
    GoToChannel(int(Document.GetMinChannel()));
}

void TfmMBI::LastChannel() {
    SeekBackward = true;
    GoToChannel(int(Document.GetMaxChannel()));
}

void TfmMBI::NextChannel(int /*ACount*/) {}
void TfmMBI::PreviousChannel(int /*ACount*/) {}
void TfmMBI::ZoomIn() {}
void TfmMBI::ZoomOut() {}
bool TfmMBI::Zoom(double /*AFraction*/) { return false; }
void TfmMBI::NavigateTime(int /*ACommand*/) {}
double TfmMBI::GetWindowFraction(double AFraction) { return WindowLength * AFraction; }

void TfmMBI::SetTimeWindow(double AStart, double AEnd) {
    WindowStart = AStart;
    WindowLength = AEnd - AStart;
}

void TfmMBI::ScaleAmplitude(TOrvGraph* APane, double AStep) {
    const int pane = GetPaneIndex(APane);
    if (pane > 1) return;
    PaneScale[pane] = AStep == 0 ? 1.0 : PaneScale[pane] + PaneScale[pane] * AStep;
}

bool TfmMBI::IsUnitGain(int APane) const { return APane >= 0 && APane < 2 && PaneScale[APane] == 1.0; }

int TfmMBI::GetPaneIndex(const TOrvGraph* APane) const {
    if (APane == Graph1) return 0;
    if (APane == Graph2) return 1;
    return 2;
}

void TfmMBI::ClearSelection() {}
