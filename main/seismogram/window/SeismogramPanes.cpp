// Drawing of the seismograms tab: the traces, markers, selection and zero line of both panes, the
// header labels above them and the texts of the status bar.
#include "main/seismogram/window/TfmMBI.h"

using namespace Orvanda;
using namespace Tavo;

void TfmMBI::RedrawSeismograms() {}
void TfmMBI::ReloadSeismogram() {}
void TfmMBI::RefreshSeismogram() {}
void TfmMBI::ApplyPaneColors() {}
void TfmMBI::DrawMarkers() {}
void TfmMBI::DrawSelectionMarkers() {}
void TfmMBI::DrawZeroLine() {}
void TfmMBI::ApplyProcessingSettings() {}
void TfmMBI::DrawSeismogram() {}
void TfmMBI::UpdateChannelInfo() {}
void TfmMBI::UpdateStatusLine() {}
void TfmMBI::StatusResize() {}
void TfmMBI::Graph1AxisBottomLabel(TOrvGraph* /*ASender*/, double /*AValue*/, std::string& /*ALabel*/) {}
void TfmMBI::Graph1Click() { ClickArmed = true; }
