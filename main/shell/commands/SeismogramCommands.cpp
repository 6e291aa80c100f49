// Seismogram commands: Tags 3001-3027, on the active seismogram window, and what the main window
// reads of that window for its command states and step captions.
// Each case calls the active window (TfmMBI, found with dynamic_cast on ActiveChild()); with no
// seismogram window active the command does nothing.
#include "main/core/preferences/Preferences.h"
#include "main/seismogram/window/TfmMBI.h"
#include "main/shell/TfmMain.h"
#include "main/shell/opening/OpenCommand.h"

#include <QAction>

namespace {

// The view and stepping commands of one seismogram window.
void ExecuteOnSeismogramWindow(TfmMBI& AWindow, int ATag, double AStep) {
    switch (ATag) {
    case 3002: AWindow.ZoomIn(); break;                                  // mZoomIn
    case 3003: AWindow.ZoomOut(); break;                                 // mZoomOut
    case 3006: AWindow.ShowPanes(1); break;                              // mGraph1On
    case 3007: AWindow.ShowPanes(2); break;                              // mGraph2On
    case 3008: AWindow.ShowPanes(3); break;                              // mBothGraphs
    case 3009: AWindow.ScaleAmplitude(AWindow.Graph1, -AStep); break;    // mStretch1
    case 3010: AWindow.ScaleAmplitude(AWindow.Graph1, AStep); break;     // mShrink1
    case 3011: AWindow.ScaleAmplitude(AWindow.Graph2, -AStep); break;    // mStretch2
    case 3012: AWindow.ScaleAmplitude(AWindow.Graph2, AStep); break;     // mShrink2
    case 3013: AWindow.ScaleAmplitude(AWindow.Graph1, 0); break;         // mNoStretch1
    case 3014: AWindow.ScaleAmplitude(AWindow.Graph2, 0); break;         // mNoStretch2
    case 3015: AWindow.ClearSelection(); break;                          // mRemoveSelection
    case 3020: AWindow.FirstChannel(); break;                            // mFirstSeismogram
    case 3021: AWindow.PreviousChannel(1); break;                        // mPrevious
    case 3022: AWindow.NextChannel(1); break;                            // mNext
    case 3023: AWindow.LastChannel(); break;                             // mLastSeismogram
    case 3024: AWindow.ShowMarkerEditor(); break;                        // mRemoveMarker
    case 3026: AWindow.PreviousChannel(5); break;                        // mPreviousFast
    case 3027: AWindow.NextChannel(5); break;                            // mNextFast
    default: break;
    }
}

} // namespace

void TfmMain::ExecuteSeismogramCommand(int ATag, QAction* /*AAction*/) {
    // The amplitude step of the stretch commands, a fraction of the gain.
    const double step = Tavo::CurrentPreferences().Number("MagnificationFactorY") * 0.01;
    auto* window = dynamic_cast<TfmMBI*>(ActiveChild());
    switch (ATag) {
    case 3001: // mSeismogramProperties
        Tavo::EditActiveSeismogramProperties(*this);
        break;
    case 3004: // mJacknifeTest: the check mark (moved by the action itself) is read by the job preparation
    case 3025: // mDepthTest: likewise
        break;
    case 3005: // mSendSelection
        if (window) window->SendSelections();
        break;
    case 3016: // mReverseAll
        if (window) window->InvertPolarities();
        break;
    case 3017: // mRemoveNS
    case 3018: // mRemoveEW
    case 3019: // mRemoveZZ
        if (window)
            window->ToggleChannels(ATag == 3017 ? "N" : ATag == 3018 ? "E" : "Z");
        break;
    default:
        if (window) TfmMBI::Guarded([&] { ExecuteOnSeismogramWindow(*window, ATag, step); });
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
