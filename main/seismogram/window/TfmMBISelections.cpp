// Sending the marker-pair selections of the recording to the spectral module: every usable pair of
// every channel is listed in the send-selection dialog, and each row the user keeps becomes the
// document's selection in turn, which hands it to the module (SignalFile::SetSelection).
#include "main/seismogram/window/TfmMBI.h"

#include "main/core/OrvException.h"
#include "main/core/globals/GeneralData.h"
#include "main/core/markers/MarkerBaseClass.h"
#include "main/core/messages/MessageBoxes.h"
#include "main/core/platform/Numbers.h"
#include "main/core/ui/MainWindowLink.h"
#include "main/seismogram/document/SendablePairs.h"
#include "main/seismogram/sendselection/TfmSendSelection.h"
#include "main/spectral/SelectionSink.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QListWidget>
#include <QTimer>
#include <QTreeWidget>

using namespace Tavo;

namespace {

// The pause after each row, in which the spectral module takes up what was sent so far.
constexpr int SendPauseMilliseconds = 200;

struct PairRow {
    int Channel = 0;
    std::string StartName;
    std::string EndName;
};

// Waits while the program goes on serving its events (the module's timer, the progress box's Cancel).
void PauseServingEvents(int AMilliseconds) {
    QEventLoop loop;
    QTimer::singleShot(AMilliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Makes the row's pair the document's selection on the row's own channel; false when that cannot
// be done: the navigation landed on another channel (whose window would be sent under this row),
// a definition is gone, or a marker is no longer set at a positive time.
bool SendRow(TfmMBI& AWindow, const PairRow& ARow) {
    AWindow.GoToChannel(ARow.Channel);
    if (AWindow.CurrentChannel != ARow.Channel) return false;
    SignalFile& document = AWindow.Document;
    // The selection is cut from the document's loaded traces, which must be this channel's.
    if (int(document.GetCurrentChannel()) != ARow.Channel || document.TraceOf(tkTimeAxis).empty()) {
        AWindow.ApplyProcessingSettings();
        document.LoadChannel(unsigned(ARow.Channel));
    }
    const MarkerBaseClass* markers = document.MarkerDefinitions();
    MarkerDescription start, end;
    if (!markers || !markers->GetByName(ARow.StartName, &start) || !markers->GetByName(ARow.EndName, &end))
        return false;
    double t1 = -1, t2 = -1;
    try {
        document.GetMarkerPair(unsigned(ARow.Channel), ARow.StartName, ARow.EndName, t1, t2);
    } catch (const Orvanda::OrvException&) {
        return false;
    }
    if (!(t1 > 0 && t2 > 0)) return false;
    document.SetSelection(t1, t2, &start, &end);
    return true;
}

} // namespace

void TfmMBI::SendSelections() {
    const int origin = CurrentChannel;
    TfmSendSelection dialog(this);
    for (const SendablePair& pair : ListSendablePairs(Document)) dialog.AddPair(pair, int(pair.Channel) == origin);
    if (GlobalGeneralData.FeatureSpectralAnalysis) dialog.Modules->addItem(QString::fromLatin1(SpectralModuleName));
    if (dialog.Modules->count() == 0) {
        ShowWarning("There is no active target module to send selection(s) to it.");
        return;
    }
    if (dialog.SelectionList->topLevelItemCount() == 0) {
        ShowWarning(NoSendablePairWarning(Document.MarkerDefinitions()));
        return;
    }
    const int answer = dialog.exec();
    QCoreApplication::processEvents();
    if (answer != QDialog::Accepted) return;

    // The rows in the list's order as the user sorted it.
    std::vector<PairRow> rows;
    for (const QTreeWidgetItem* item : dialog.SelectedRows())
        rows.push_back({item->text(0).toInt() - 1, item->text(1).toStdString(), item->text(2).toStdString()});
    if (rows.empty()) {
        ShowInfo("Nothing was selected!");
        return;
    }
    const std::int32_t firstSerial = NextSelectionSerial();
    const std::string count = IntToStr(std::int64_t(rows.size()));
    ShowProgress("Sending selection(s)", "", "", true, 0, std::int32_t(rows.size()));
    {
        ProgressBoxGuard hideProgress;
        int k = 1;
        for (const PairRow& row : rows) {
            // Cancel stops the rows not yet sent.
            if (ProgressCancelled()) break;
            SetProgressText("Sending selection between markers: " + row.StartName + " - " + row.EndName,
                            "Total progress: " + IntToStr(k) + "/" + count);
            SetProgressPosition(k);
            if (!SendRow(*this, row)) ShowWarning("Unable to send...");
            ++k;
            QCoreApplication::processEvents();
            PauseServingEvents(SendPauseMilliseconds);
        }
    }
    GoToChannel(origin);
    // What was sent is shown at once, also when the modules window waits minimised.
    if (NextSelectionSerial() != firstSerial) CurrentMainWindow().ShowSpectralResults(NextSelectionSerial() - 1);
}
