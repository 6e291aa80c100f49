#pragma once
// Sorting of the seismogram window's two lists by a click on a column caption: the row orders are
// plain code (processing/ListRowOrder.h); these move the rows and the sort column's band.
#include "main/seismogram/processing/ListRowOrder.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace Tavo {

using ListRowLess = bool (*)(const ListRowTexts&, const ListRowTexts&, const ListSortState&);

// The texts of a row's first AColumns columns.
ListRowTexts ListRowTextsOf(const QTreeWidgetItem* ARow, int AColumns);
// A click on a column caption applied to a list's stored sort column and direction.
void ClickSortColumn(int AColumn, bool AResetDirection, int& ASortColumn, bool& AAscending);
// Puts the rows in the order, keeping the chosen rows, and shows the sort column's band.
void SortListRows(QTreeWidget* AList, int AColumns, const ListSortState& ASort, ListRowLess ALess);

} // namespace Tavo
