// Seismogram commands: Tags 3001-3027, on the active seismogram window, and what the main window
// reads of that window for its command states and step captions.
//
// Until the seismogram window is part of the program these commands do nothing; each case names
// the call it makes (on TfmMBI, found with dynamic_cast on ActiveChild()).
#include "main/core/preferences/Preferences.h"
#include "main/seismogram/window/TfmMBI.h"
#include "main/shell/TfmMain.h"
#include "main/shell/opening/OpenCommand.h"

#include <QAction>

void TfmMain::ExecuteSeismogramCommand(int ATag, QAction* /*AAction*/) {
    // The amplitude step of the stretch commands, a fraction of the gain.
    [[maybe_unused]] const double step = Tavo::CurrentPreferences().Number("MagnificationFactorY") * 0.01;
    switch (ATag) {
    case 3001: // mSeismogramProperties
        Tavo::EditActiveSeismogramProperties(*this);
        break;
    case 3004: // mJacknifeTest: the check mark (moved by the action itself) is read by the job preparation
    case 3025: // mDepthTest: likewise
        break;
    case 3005: // mSendSelection
        if (auto* window = dynamic_cast<TfmMBI*>(ActiveChild())) window->SendSelections();
        break;
    case 3016: // mReverseAll
        if (auto* window = dynamic_cast<TfmMBI*>(ActiveChild())) window->InvertPolarities();
        break;
    case 3017: // mRemoveNS
    case 3018: // mRemoveEW
    case 3019: // mRemoveZZ
        if (auto* window = dynamic_cast<TfmMBI*>(ActiveChild()))
            window->ToggleChannels(ATag == 3017 ? "N" : ATag == 3018 ? "E" : "Z");
        break;
    case 3002: // mZoomIn: TfmMBI::ZoomIn
    case 3003: // mZoomOut: TfmMBI::ZoomOut
    case 3006: // mGraph1On: TfmMBI::ShowPanes(1)
    case 3007: // mGraph2On: TfmMBI::ShowPanes(2)
    case 3008: // mBothGraphs: TfmMBI::ShowPanes(3)
    case 3009: // mStretch1: TfmMBI::ScaleAmplitude(Graph1, -step)
    case 3010: // mShrink1: TfmMBI::ScaleAmplitude(Graph1, +step)
    case 3011: // mStretch2: TfmMBI::ScaleAmplitude(Graph2, -step)
    case 3012: // mShrink2: TfmMBI::ScaleAmplitude(Graph2, +step)
    case 3013: // mNoStretch1: TfmMBI::ScaleAmplitude(Graph1, 0)
    case 3014: // mNoStretch2: TfmMBI::ScaleAmplitude(Graph2, 0)
    case 3015: // mRemoveSelection: TfmMBI::ClearSelection
    case 3020: // mFirstSeismogram: TfmMBI::FirstChannel
    case 3021: // mPrevious: TfmMBI::PreviousChannel(1)
    case 3022: // mNext: TfmMBI::NextChannel(1)
    case 3023: // mLastSeismogram: TfmMBI::LastChannel
    case 3024: // mRemoveMarker: TfmMBI::ShowMarkerEditor
    case 3026: // mPreviousFast: TfmMBI::PreviousChannel(5)
    case 3027: // mNextFast: TfmMBI::NextChannel(5)
    default:
        break;
    }
}

SeismogramWindowState TfmMain::ActiveSeismogramState() const {
    SeismogramWindowState state;
    const auto* window = dynamic_cast<const TfmMBI*>(ActiveChild());
    if (!window) return state;
    state.Active = true;
    state.UpperGainIsUnit = window->IsUnitGain(0);
    state.LowerGainIsUnit = window->IsUnitGain(1);
    // The window's network, not the processing list's enabled state: the list is also disabled while
    // it holds fewer than six picks, and a refused job would then leave both start commands off
    // until the user opened the processing tab again.
    state.HasNetwork = window->NetworkLoaded;
    state.HasSelection = window->Document.HasSelection();
    return state;
}

double TfmMain::ActiveWindowFraction(double AFraction) const {
    auto* window = dynamic_cast<TfmMBI*>(ActiveChild());
    return window ? window->GetWindowFraction(AFraction) : 0;
}
