/*
 * Connects the seismogram window's lists to the row orders of ListRowOrder.h. A row's first column
 * texts are copied into a ListRowTexts, and a header click is folded into the stored column and
 * direction through ListSortState. The rows are then moved by the given comparison, and a
 * SortColumnDelegate, if the list has one, is told the new column.
 */
#include "main/seismogram/window/ListSorting.h"

#include "main/core/ui/ListFillers.h"
#include "main/core/ui/ListViewPainters.h"

#include <QTreeWidget>

namespace Tavo {

ListRowTexts ListRowTextsOf(const QTreeWidgetItem* ARow, int AColumns) {
    ListRowTexts texts;
    for (int c = 0; c < AColumns; ++c) texts.push_back(ARow->text(c).toStdString());
    return texts;
}

void ClickSortColumn(int AColumn, bool AResetDirection, int& ASortColumn, bool& AAscending) {
    ListSortState sort{ASortColumn, AAscending};
    sort.Click(AColumn, AResetDirection);
    ASortColumn = sort.Column;
    AAscending = sort.Ascending;
}

void SortListRows(QTreeWidget* AList, int AColumns, const ListSortState& ASort, ListRowLess ALess) {
    SortTopLevelRows(AList, [&](const QTreeWidgetItem* A, const QTreeWidgetItem* B) {
        return ALess(ListRowTextsOf(A, AColumns), ListRowTextsOf(B, AColumns), ASort);
    });
    // A list whose delegate is not a SortColumnDelegate is still sorted; only the band is not
    // moved.
    if (auto* painter = qobject_cast<SortColumnDelegate*>(AList->itemDelegate())) painter->SetSortColumn(ASort.Column);
    AList->viewport()->update();
}

} // namespace Tavo
