#pragma once
// The processing plug-ins in the main window: their generated menu items, their rows in the
// preferences' plug-in list and their records in the settings store, all rebuilt from the host's
// list (ProcessingPluginHost.h) after each load.
//
// Generated items stand just above the anchors of the main window's menus: a File-menu command
// (MenuKind 2) above PluginMenuPlaceFile, a Seismograms-menu command (MenuKind 3) above
// PluginMenuPlaceSeismogram, a "Properties: " item above PluginMenuPlacePreferences of the Plugins
// menu, an "Information: " item above PluginMenuPlaceInfo of the Help menu. Each carries its Tag
// (bits in ProcessingPluginHost.h) as its QAction data. Main thread only.
#include <QString>

#include <cstdint>

class QAction;
class QMenu;
class TfmMain;
class TfmPreferences;

namespace Tavo {

// Loads the processing plug-ins (LoadDlls read now) and rebuilds their menus, list and records.
// ADeleteList is JoinDeleteList's text, one Latin-1 character per byte.
void LoadProcessingPlugins(TfmMain& AMain, bool AShowProgress, const QString& ADeleteList);
// Rebuilds the generated items, the preferences list and the settings records.
void BuildPluginMenus(TfmMain& AMain);
// Enables the generated items: Seismograms and File commands that need a window only with
// ASeismogramActive, the others always.
void EnablePluginMenus(TfmMain& AMain, bool ASeismogramActive);
// Releases the kept modules.
void FreeProcessingPlugins(TfmMain& AMain);
// The click of a generated item: runs its command, redraws the seismogram window that was active
// (when it is still open), and updates the action states.
void PluginMenuItemClick(TfmMain& AMain, QAction* AItem);

// The Tag of a generated item; 0 for any other item.
std::uint32_t PluginItemTag(const QAction* AItem);
// The generated items of a menu, in menu order.
QList<QAction*> PluginItems(const QMenu* AMenu);

// The preferences' plug-in page: details of the one selected row, and the remove button, which
// deletes the selected plug-ins' modules through a reload.
void ProcessingPluginsListClick(TfmPreferences& APreferences);
void RemoveProcessingPluginsButtonClick(TfmMain& AMain, TfmPreferences& APreferences);

} // namespace Tavo
