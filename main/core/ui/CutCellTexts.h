#pragma once
// Lists whose cells may be too narrow for their texts: the columns take the width of their texts
// (each at most a third of the list, the last one the rest), a cell cut with an ellipsis shows its
// whole text in a tooltip under the pointer (as plain text: cells show plug-ins' own texts). Main
// thread only.
#include <QString>

class QModelIndex;
class QTreeView;

// Fits the columns whenever rows or texts change, and shows the tooltips, for the list's lifetime.
void ShowCutCellTexts(QTreeView* AList);
// The tooltip of a cell as it is shown: its whole text (as plain text) when the cell is too narrow
// for it, or the cell's own tooltip as it stands when it has one (already a tooltip: converting it
// again would show its markup), else empty.
QString CutCellToolTip(const QTreeView* AList, const QModelIndex& AIndex);
