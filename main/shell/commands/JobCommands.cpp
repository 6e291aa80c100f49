// Starting a moment tensor inversion from the active seismogram window (mSMTStartL1, mSMTStartL2):
// the window's picks are brought up to date, made into a job record and queued in the processing
// window, whose supervisor owns the record from then on. Nothing half-made is ever queued: any
// failure ends in a warning and the job is dropped.
#include "main/core/messages/MessageBoxes.h"
#include "main/core/ui/Guarded.h"
#include "main/results/jobs/TfmThreads.h"
#include "main/seismogram/document/JobPreparation.h"
#include "main/seismogram/document/SeismogramProperties.h"
#include "main/seismogram/properties/TfmSeismogramProperties.h"
#include "main/seismogram/window/TfmMBI.h"
#include "main/shell/TfmMain.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>

namespace {

constexpr const char* NoProcessingWindowText = "The processing window is not open; the job cannot be started.";

// The window's properties as its freshly filled properties dialog shows them.
Tavo::SeismogramPropertiesValues DialogProperties(TfmMBI& AWindow) {
    AWindow.FillPropertiesDialog();
    const TfmSeismogramProperties& dialog = SeismogramPropertiesDialog();
    Tavo::SeismogramPropertiesValues values;
    values.X = dialog.X->text().toStdString();
    values.Y = dialog.Y->text().toStdString();
    values.Z = dialog.Z->text().toStdString();
    values.Operator = dialog.Operator->text().toStdString();
    values.ModificationDate = dialog.ModyficationDate->text().toStdString();
    values.ReversePolarization = dialog.Polarization->isChecked();
    return values;
}

bool Checked(TfmMain& AMain, const char* AAction) {
    const QAction* action = AMain.Action(QString::fromLatin1(AAction));
    return action && action->isChecked();
}

void PrepareSMTJob(TfmMain& AMain, TfmMBI& AWindow, bool AL2) {
    const Tavo::SeismogramPropertiesValues properties = DialogProperties(AWindow);
    // The filters rebuild the list from the current picks before they choose; the rebuild after
    // them gives the document's input the states they chose.
    AWindow.ApplyAutoFilters();
    AWindow.UpdateProcessingTab();
    AWindow.IncProcessCounter();
    Tavo::InversionJobOptions options;
    options.L2 = AL2;
    options.DepthTest = Checked(AMain, "mDepthTest");
    options.JacknifeTest = Checked(AMain, "mJacknifeTest");
    options.ThreadID = AWindow.GetProcessID().toStdString();
    std::unique_ptr<Tavo::SMTThreadStruct> job = Tavo::PrepareSMTJobRecord(AWindow.Document, properties, options);
    if (!job) return;
    auto* threads = qobject_cast<Tavo::TfmThreads*>(AMain.ThreadsWindow.data());
    if (!threads) {
        Tavo::ShowWarning(NoProcessingWindowText);
        return;
    }
    threads->QueueSMTJob(std::move(job));
}

} // namespace

void TfmMain::mSMTStartL1Execute(QAction* AAction) {
    auto* window = dynamic_cast<TfmMBI*>(ActiveChild());
    if (!window) return;
    try {
        PrepareSMTJob(*this, *window, TagOf(AAction) != 1);
    } catch (...) {
        Tavo::ShowWarning(CurrentExceptionText());
    }
    // The preparation rebuilt the processing list, which enables the start commands.
    UpdateActionStates();
}
