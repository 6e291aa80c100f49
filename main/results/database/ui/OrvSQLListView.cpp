/*
 * Fills a QTreeWidget from an OrvSQLTable by key. Existing top-level items are first indexed by
 * the integer each keeps in ListKeyRole. Each table row then either rewrites the item of its key
 * or builds a new one. New items are appended in one batch, with repainting switched off while the
 * rows are applied.
 */
#include "main/results/database/ui/OrvSQLListView.h"

#include "main/core/platform/Numbers.h"
#include "main/results/database/OrvSQL.h"

#include <QHash>
#include <QList>
#include <QTreeWidget>

#include <cstdint>

namespace Orvanda {

qint64 ListItemKey(const QTreeWidgetItem* AItem) { return AItem->data(0, ListKeyRole).toLongLong(); }

void FillListView(const OrvSQLTable& ATable, QTreeWidget* AView, std::string_view AKeyColumn, bool ACheckBoxes) {
    int keyColumn = 0;
    if (!AView || !ATable.FindColumn(AKeyColumn, keyColumn)) return;
    const int listColumns = AView->columnCount();

    // Items by key, so that each row finds its item at once however long the list is.
    QHash<qint64, QTreeWidgetItem*> items;
    // Reserving for the current items plus every row keeps the hash from growing while both loops
    // insert.
    items.reserve(AView->topLevelItemCount() + ATable.RowCount());
    for (int i = 0; i < AView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = AView->topLevelItem(i);
        items.insert(ListItemKey(item), item);
    }

    const bool updates = AView->updatesEnabled();
    AView->setUpdatesEnabled(false);
    QList<QTreeWidgetItem*> added;
    for (int row = 0; row < ATable.RowCount(); ++row) {
        std::int64_t key = 0;
        if (!Tavo::TryStrToInt64(ATable.Cell(row, keyColumn), key)) continue;
        // operator[] inserts a null entry for an unseen key, and the reference lets the new item
        // be stored in it, so a later row with the same key in the same table rewrites that item
        // instead of adding a second one.
        QTreeWidgetItem*& item = items[key];
        if (!item) {
            item = new QTreeWidgetItem;
            item->setData(0, ListKeyRole, static_cast<qint64>(key));
            // Every column of the list, empty until a mapped cell fills it.
            if (listColumns > 0) item->setText(listColumns - 1, QString());
            if (ACheckBoxes) item->setCheckState(0, Qt::Unchecked);
            added.append(item);
        }
        for (int column = 0; column < ATable.ColumnCount(); ++column) {
            const int listColumn = ATable.ColumnMap(column);
            if (listColumn == OrvSQLTable::NotShown || listColumn < 0 || listColumn >= listColumns) continue;
            item->setText(listColumn, QString::fromStdString(ATable.Cell(row, column)));
        }
    }
    // Adding the new items in one call after the loop puts them at the end of the list in
    // table-row order.
    AView->addTopLevelItems(added);
    // Restores the caller's update state rather than forcing updates on, so a view that had them
    // off keeps them off.
    AView->setUpdatesEnabled(updates);
}

} // namespace Orvanda
