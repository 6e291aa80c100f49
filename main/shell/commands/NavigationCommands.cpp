// Commands of the seismogram window outside the Tag dispatch: the time-window steps and the marker
// auto-filter. (The marker commands are in MarkerCommands.cpp.)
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

void TfmMain::mSolutionSorterExecute() {
    TfmSolutionSorter dialog(this);
    dialog.exec();
    // The filters as the dialog left them, on the active seismogram window's processing list.
    if (auto* window = dynamic_cast<TfmMBI*>(ActiveChild())) TfmMBI::Guarded([window] { window->ApplyAutoFilters(); });
}
