#pragma once
// Copies a query's result into a report-style list view (QTreeWidget), the window side of
// OrvSQLTable. Each row becomes one top-level item, found again at the next fill by the integer
// of its key column, which the item keeps as its data (role ListKeyRole of column 0): an item
// already there is rewritten, a new key becomes a new item at the end. Items are never removed, so
// a later fill updates what is listed and appends what is new. Main thread only.
#include <Qt>
#include <QtGlobal>

#include <string_view>

class QTreeWidget;
class QTreeWidgetItem;

namespace Orvanda {

class OrvSQLTable;

// The item data role that holds a row's key.
inline constexpr int ListKeyRole = Qt::UserRole;

// Fills AView from ATable by the key column AKeyColumn. A table column goes to the list column of
// its map value (0 the item's caption, k the k-th sub-item) and is left out when its value is
// NotShown or not below the view's column count. Nothing happens when the table has no column of
// that name; a row whose key is not an integer is left out. New items get an unticked check box
// when ACheckBoxes is set.
void FillListView(const OrvSQLTable& ATable, QTreeWidget* AView, std::string_view AKeyColumn,
                  bool ACheckBoxes = false);

// The key FillListView gave an item.
qint64 ListItemKey(const QTreeWidgetItem* AItem);

} // namespace Orvanda
