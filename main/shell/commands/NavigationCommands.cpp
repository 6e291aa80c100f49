// Commands of the seismogram window outside the Tag dispatch: time-window steps, marker
// placing, selections between markers and the marker auto-filter. Until the seismogram window is
// part of the program they do nothing; each names the call it makes.
#include "main/results/charts/TfmSolutionSorter.h"
#include "main/seismogram/window/TfmMBI.h"
#include "main/shell/TfmMain.h"

#include <QAction>

void TfmMain::TimeWindow(QAction* AAction) {
    auto* window = dynamic_cast<TfmMBI*>(ActiveChild());
    if (!window || !AAction) return;
    const int command = AAction->property(TagProperty).toInt();
    TfmMBI::Guarded([&] { window->NavigateTime(command); });
    UpdateTimeWindowCaptions();
}

void TfmMain::mDOnsetExecute(QAction* /*AAction*/) {
    // The marker commands: "Any marker" (Tag 100) empties the MarkerType label; a marker
    // definition's action puts its name there.
}

void TfmMain::mCreateSelectionExecute() {
    // The selection between two markers of the active seismogram window.
}

void TfmMain::mSurroundSelectionExecute() {
    // TfmMBI::SelectMarkerPair on the active seismogram window.
}

void TfmMain::mSolutionSorterExecute() {
    TfmSolutionSorter dialog(this);
    dialog.exec();
    // The filters as the dialog left them, on the active seismogram window's processing list.
    if (auto* window = dynamic_cast<TfmMBI*>(ActiveChild())) TfmMBI::Guarded([window] { window->ApplyAutoFilters(); });
}
