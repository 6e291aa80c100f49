/*
 * Fills and orders QTreeWidget lists of marker definitions and network channels. Each fill runs
 * under an UpdateBlock that stops repaints and restores the earlier state on any exit. Sorting
 * takes every top-level row out, stable-sorts the rows and puts them back with signals blocked and
 * selection restored. Deleting marker types refills the list from a destructor, so the view
 * matches the store even after a throw.
 */
#include "main/core/ui/ListFillers.h"

#include "main/core/markers/MarkerBaseClass.h"
#include "main/core/network/NetFileInfo.h"
#include "main/core/platform/Numbers.h"

#include <QTreeWidget>

#include <QSignalBlocker>

#include <algorithm>
#include <iterator>

namespace {

QString Text(const std::string& AText) { return QString::fromStdString(AText); }

// Holds the view's repaints until the rows are in, also when filling fails.
class UpdateBlock {
public:
    // Remembers the earlier state, so a nested block does not turn repaints back on too early.
    explicit UpdateBlock(QTreeWidget* AView) : FView(AView), FWasEnabled(AView->updatesEnabled()) {
        FView->setUpdatesEnabled(false);
    }
    ~UpdateBlock() { FView->setUpdatesEnabled(FWasEnabled); }
    UpdateBlock(const UpdateBlock&) = delete;
    UpdateBlock& operator=(const UpdateBlock&) = delete;

private:
    QTreeWidget* FView;
    bool FWasEnabled;
};

} // namespace

void SortRowsByColumn(QTreeWidget* AView, int AColumn, bool AAscending, bool ANumeric) {
    SortTopLevelRows(AView, [&](const QTreeWidgetItem* A, const QTreeWidgetItem* B) {
        if (ANumeric) {
            // toLongLong gives 0 for text that is no whole number, so "12.5" or a blank cell sorts
            // as 0.
            const long long a = A->text(AColumn).toLongLong(), b = B->text(AColumn).toLongLong();
            return AAscending ? a < b : b < a;
        }
        const int order = QString::compare(A->text(AColumn), B->text(AColumn), Qt::CaseInsensitive);
        // Descending swaps the comparison instead of negating it, so equal texts stay "not less"
        // both ways and stable_sort keeps their order.
        return AAscending ? order < 0 : order > 0;
    });
}

const char* MarkerBlockKindText(int AMarkerType) {
    static const char* const texts[] = {"Undefined", "Block start", "Block end", "Single"};
    // Codes outside the table give "" instead of reading past it, e.g. block kind 4 or -1.
    return AMarkerType >= 0 && AMarkerType < int(std::size(texts)) ? texts[AMarkerType] : "";
}

const char* MarkerWaveKindText(int AWaveType) {
    static const char* const texts[] = {"Undefined", "Primary", "Secondary", "Surface", "Tertiary"};
    return AWaveType >= 0 && AWaveType < int(std::size(texts)) ? texts[AWaveType] : "";
}

bool FillMarkerTypeList(const Tavo::MarkerBaseClass* AMarkers, QTreeWidget* AView, bool AOnlyActive) {
    if (!AView) return false;
    // No markers counts as success with nothing added; existing rows stay, since this function
    // only appends.
    if (!AMarkers) return true;
    UpdateBlock block(AView);
    for (int i = 0; i < AMarkers->GetCount(); ++i) {
        const Tavo::MarkerDescription& definition = AMarkers->Get(i);
        if (AOnlyActive && !definition.Active) continue;
        auto* row = new QTreeWidgetItem(
            AView, QStringList{Text(definition.Name), QString::number(definition.ID),
                               QString::fromLatin1(MarkerBlockKindText(definition.MarkerType)),
                               QString::number(Tavo::ColorToStored(definition.Color)), Text(definition.RelatedName),
                               QString::fromLatin1(MarkerWaveKindText(definition.WaveType))});
        // The check box sits on column 0, which SetListItemColors reads to grey unticked rows.
        row->setCheckState(0, definition.Active ? Qt::Checked : Qt::Unchecked);
    }
    return true;
}

void DeleteSelectedMarkerTypes(Tavo::MarkerBaseClass* AMarkers, QTreeWidget* AView) {
    if (!AMarkers || !AView) return;
    QStringList names;
    // Captions are collected before any deletion because the refill clears the rows; the column-0
    // caption is the definition's name.
    for (int i = 0; i < AView->topLevelItemCount(); ++i)
        if (AView->topLevelItem(i)->isSelected()) names << AView->topLevelItem(i)->text(0);
    struct Refill {
        Tavo::MarkerBaseClass* Markers;
        QTreeWidget* View;
        // Runs when the function leaves, normally or through an exception from Delete, so the view
        // lists every definition that is left.
        ~Refill() {
            View->clear();
            FillMarkerTypeList(Markers, View, false);
        }
    } refill{AMarkers, AView};
    for (const QString& name : names) AMarkers->Delete(name.toStdString());
}

void FillStationList(const Tavo::NetFileInfo& ANetwork, QTreeWidget* AView) {
    if (!AView) return;
    UpdateBlock block(AView);
    // Unlike the marker list, this list is replaced, not appended to.
    AView->clear();
    for (int row = 0; row < ANetwork.GetCount(); ++row) {
        const Tavo::NetChannel& channel = ANetwork.GetChannelByRow(row);
        // Items made with the view as parent are appended as top-level rows that the view owns.
        new QTreeWidgetItem(AView, QStringList{Text(channel.Name), QString::number(channel.Ident),
                                               Text(channel.Component), Text(Tavo::FormatFloat("0", channel.X)),
                                               Text(Tavo::FormatFloat("0", channel.Y)),
                                               Text(Tavo::FormatFloat("0", channel.Z)),
                                               Text(Tavo::FormatFloat("0.00E+0", channel.Coeff)),
                                               QString::fromLatin1(channel.Active ? "Yes" : "No"),
                                               QStringLiteral("+"), Text(Tavo::FormatFloat("0", channel.SampleRate))});
    }
}

void FitColumnsOnce(QTreeWidget* AView) {
    // The flag is a dynamic property of each view; an empty list leaves it unset, so the first
    // fill that brings rows does the fitting.
    static const char* const fitted = "tavoColumnsFitted";
    if (!AView || AView->topLevelItemCount() == 0 || AView->property(fitted).toBool()) return;
    for (int c = 0; c < AView->columnCount(); ++c) AView->resizeColumnToContents(c);
    AView->setProperty(fitted, true);
}

void SortTopLevelRows(QTreeWidget* AView, const std::function<bool(const QTreeWidgetItem*, const QTreeWidgetItem*)>& ALess) {
    if (!AView) return;
    // Blocking both the view and its selection model keeps taking and re-adding rows from emitting
    // current and selection signals.
    const QSignalBlocker blocker(AView);
    const QSignalBlocker selectionBlocker(AView->selectionModel());
    QTreeWidgetItem* current = AView->currentItem();
    const QList<QTreeWidgetItem*> selected = AView->selectedItems();
    QList<QTreeWidgetItem*> rows;
    while (AView->topLevelItemCount() > 0) rows << AView->takeTopLevelItem(0);
    std::stable_sort(rows.begin(), rows.end(), ALess);
    AView->addTopLevelItems(rows);
    // NoUpdate sets the current row without touching the selection, which the loop below restores.
    if (current) AView->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem* row : selected) row->setSelected(true);
}
