/*
 * Mirrors the processing host's plug-in list into the main window's menus, the preferences list
 * and the settings records. BuildPluginMenus first removes every item carrying a plug-in tag and
 * clears the list. It then adds one list row per plug-in and inserts tagged, disabled items.
 * EnablePluginMenus later enables those items from their tag bits, and a click hands the tag back
 * to the host's Run. The preferences handlers map a list row to a plug-in by position, which holds
 * because rows are added in the host's order for every plug-in.
 */
#include "main/shell/plugins/PluginMenus.h"

#include "main/core/ui/Guarded.h"
#include "main/core/ui/MenuPainters.h"
#include "main/seismogram/window/TfmMBI.h"
#include "main/shell/TfmMain.h"
#include "main/shell/plugins/PluginLoadingLog.h"
#include "main/shell/plugins/PluginRecords.h"
#include "main/shell/plugins/PluginServices.h"
#include "main/shell/plugins/ProcessingPluginHost.h"
#include "main/shell/preferences/TfmPreferences.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTreeWidget>

namespace Tavo {

namespace {

QString Q(const std::string& AText) { return QString::fromStdString(AText); }

// Null when no action has that object name; insertAction with a null before-action appends, so a
// missing anchor puts the item at the end of the menu.
QAction* Anchor(QMenu* AMenu, const char* AName) {
    for (QAction* item : AMenu->actions())
        if (item->objectName() == QLatin1String(AName)) return item;
    return nullptr;
}

// The item starts disabled until EnablePluginMenus runs. The tag is stored as std::uint32_t so
// that PluginItemTag's UInt type check accepts it. The click goes through RunGuarded, and the
// connection ends when either AMain or the item is destroyed.
void InsertItem(TfmMain& AMain, QMenu* AMenu, const char* AAnchor, const QString& ACaption, std::uint32_t ATag) {
    QAction* item = CreateOwnerDrawMenuItem(AMenu);
    item->setText(ACaption);
    item->setData(QVariant::fromValue(ATag));
    item->setProperty(HelpContextProperty, RunTimeItemHelpContext);
    item->setEnabled(false);
    QObject::connect(item, &QAction::triggered, &AMain,
                     [&AMain, item] { RunGuarded([&] { PluginMenuItemClick(AMain, item); }); });
    AMenu->insertAction(Anchor(AMenu, AAnchor), item);
}

void RemovePluginItems(QMenu* AMenu) {
    // PluginItems returns a copy, so removing actions inside this loop does not disturb the
    // iteration; the event loop deletes the items later, not here.
    for (QAction* item : PluginItems(AMenu)) {
        AMenu->removeAction(item);
        item->deleteLater();
    }
}

// Null when no preferences form exists or it has no child of that name; callers then skip the
// list.
QTreeWidget* PluginList(TfmPreferences* APreferences) {
    return APreferences ? APreferences->findChild<QTreeWidget*>(QStringLiteral("ProcessingPluginsList")) : nullptr;
}

void SetLabel(TfmPreferences& APreferences, const char* AName, const std::string& AText) {
    // A form without the named label is left alone.
    if (auto* label = APreferences.findChild<QLabel*>(QLatin1String(AName))) {
        // The texts come from the plug-in's file: shown as they are, never as markup.
        label->setTextFormat(Qt::PlainText);
        label->setText(Q(AText));
    }
}

} // namespace

std::uint32_t PluginItemTag(const QAction* AItem) {
    // A null item, data of another type, or a number without PluginItemBit all give 0, so ordinary
    // menu items never pass as plug-in items.
    if (!AItem || AItem->data().typeId() != QMetaType::UInt) return 0;
    const std::uint32_t tag = AItem->data().toUInt();
    return tag & PluginItemBit ? tag : 0;
}

QList<QAction*> PluginItems(const QMenu* AMenu) {
    QList<QAction*> items;
    if (!AMenu) return items;
    for (QAction* item : AMenu->actions())
        if (PluginItemTag(item)) items << item;
    return items;
}

void LoadProcessingPlugins(TfmMain& AMain, bool AShowProgress, const QString& ADeleteList) {
    // toLatin1 turns each character back into one byte, undoing the fromLatin1 in
    // RemoveProcessingPluginsButtonClick, so module names reach the host byte for byte.
    ProcessingPlugins().Load(AShowProgress, ADeleteList.toLatin1().toStdString());
    BuildPluginMenus(AMain);
    // Last in a reload (the readers came first): what both hosts passed over, and why.
    ReportRefusedPlugins(&AMain);
}

void BuildPluginMenus(TfmMain& AMain) {
    const std::vector<ProcPlugInfo>& plugins = ProcessingPlugins().Plugins();
    QTreeWidget* list = PluginList(fmPreferences);
    // Clearing the list and removing the old tagged items first keeps a rebuild from doubling
    // anything an earlier load added.
    if (list) list->clear();
    for (QMenu* menu : {AMain.SeismogramsMenu, AMain.FileMenu, AMain.PluginsMenu, AMain.HelpMenu})
        RemovePluginItems(menu);

    int properties = 0;
    for (const ProcPlugInfo& info : plugins) {
        // A row is added for every plug-in, even one that the menu-kind check below skips, so list
        // row i always stands for plugins[i].
        if (list) {
            auto* row = new QTreeWidgetItem(list);
            row->setText(0, Q(info.Name));
            row->setText(1, Q(info.Author));
            row->setText(2, Q(info.VersionText()));
            row->setText(3, Q(info.MenuCaption));
            row->setText(4, Q(info.Description));
        }
        // The mask keeps the index out of the flag bits, so a single tag carries both the flags
        // and the plug-in's position.
        const std::uint32_t index = static_cast<std::uint32_t>(info.Index) & PluginIndexMask;
        // Only File commands get NoWindowNeededBit. A plug-in whose MenuKind is neither File nor
        // Seismograms gets no item at all, not even Properties or Information, but it still has
        // its list row and its record.
        if (info.MenuKind == TAVO_PLUGIN_MENU_FILE)
            InsertItem(AMain, AMain.FileMenu, "PluginMenuPlaceFile", Q(info.MenuCaption),
                       PluginItemBit | NoWindowNeededBit | ExecuteBit | index);
        else if (info.MenuKind == TAVO_PLUGIN_MENU_SEISMOGRAMS)
            InsertItem(AMain, AMain.SeismogramsMenu, "PluginMenuPlaceSeismogram", Q(info.MenuCaption),
                       PluginItemBit | ExecuteBit | index);
        else
            continue;
        if (info.Flags & TAVO_PLUGIN_HAS_PROPERTIES) {
            InsertItem(AMain, AMain.PluginsMenu, "PluginMenuPlacePreferences",
                       QStringLiteral("Properties: ") + Q(info.MenuCaption), PluginItemBit | PropertiesBit | index);
            // Counts the Properties items so that the Plugins menu can be hidden when it would
            // hold none.
            ++properties;
        }
        if (info.Flags & TAVO_PLUGIN_HAS_INFORMATION)
            InsertItem(AMain, AMain.HelpMenu, "PluginMenuPlaceInfo", QStringLiteral("Information: ") + Q(info.Name),
                       PluginItemBit | InformationBit | index);
    }
    std::vector<PluginRecord> records;
    // Records cover every loaded plug-in, including those that have no menu item.
    for (const ProcPlugInfo& info : plugins)
        records.push_back({info.FileName, info.MajorVersion, info.MinorVersion, info.Release});
    WritePluginRecords(records);
    AMain.PluginsMenu->menuAction()->setVisible(properties > 0);
}

void EnablePluginMenus(TfmMain& AMain, bool ASeismogramActive) {
    // Only command items depend on an active window; Properties and Information items are always
    // enabled.
    for (QMenu* menu : {AMain.SeismogramsMenu, AMain.FileMenu})
        for (QAction* item : PluginItems(menu))
            item->setEnabled((PluginItemTag(item) & NoWindowNeededBit) || ASeismogramActive);
    for (QMenu* menu : {AMain.PluginsMenu, AMain.HelpMenu})
        for (QAction* item : PluginItems(menu)) item->setEnabled(true);
}

void FreeProcessingPlugins(TfmMain&) { ProcessingPlugins().Free(); }

void PluginMenuItemClick(TfmMain& AMain, QAction* AItem) {
    // Taken before the run: the QPointer turns null if the plug-in's work deletes the window, and
    // the isVisible check below catches one that was closed but not yet deleted.
    const QPointer<TfmMBI> window = ActiveSeismogramWindow();
    ProcessingPlugins().Run(PluginItemTag(AItem));
    // The plug-in may have changed the traces of the window it worked on (unless it closed it).
    if (window && window->isVisible()) window->RefreshSeismogram();
    AMain.UpdateActionStates();
}

void ProcessingPluginsListClick(TfmPreferences& APreferences) {
    QTreeWidget* list = PluginList(&APreferences);
    const std::vector<ProcPlugInfo>& plugins = ProcessingPlugins().Plugins();
    const QList<QTreeWidgetItem*> selected = list ? list->selectedItems() : QList<QTreeWidgetItem*>();
    // Details appear only when exactly one row is selected; no selection, several selections or a
    // missing list clear every label to empty text.
    const int row = selected.size() == 1 ? list->indexOfTopLevelItem(selected.front()) : -1;
    // The row is used as an index into the host list and is bounded by that list's size.
    const ProcPlugInfo* info = row >= 0 && static_cast<std::size_t>(row) < plugins.size() ? &plugins[row] : nullptr;
    SetLabel(APreferences, "PName", info ? info->Name : std::string());
    SetLabel(APreferences, "PDescription", info ? info->Description : std::string());
    SetLabel(APreferences, "PAuthor", info ? info->Author : std::string());
    SetLabel(APreferences, "PMenuName", info ? info->MenuCaption : std::string());
    SetLabel(APreferences, "PVersion", info ? info->VersionText() : std::string());
}

void RemoveProcessingPluginsButtonClick(TfmMain& AMain, TfmPreferences& APreferences) {
    QTreeWidget* list = PluginList(&APreferences);
    if (!list) return;
    const std::vector<ProcPlugInfo>& plugins = ProcessingPlugins().Plugins();
    std::vector<std::string> doomed;
    // Bounding the loop by both counts keeps a list longer than the host list from indexing past
    // it.
    for (int i = 0; i < list->topLevelItemCount() && static_cast<std::size_t>(i) < plugins.size(); ++i)
        if (list->topLevelItem(i)->isSelected()) doomed.push_back(plugins[i].FileName);
    // The selection is cleared before the reload, which rebuilds the list.
    list->clearSelection();
    // One character per byte, so that a name that is no UTF-8 comes back unchanged.
    const std::string doomedList = JoinDeleteList(doomed);
    AMain.ReloadPlugins(true, QString::fromLatin1(doomedList.data(), static_cast<qsizetype>(doomedList.size())));
}

} // namespace Tavo
