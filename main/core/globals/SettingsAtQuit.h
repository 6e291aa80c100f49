#pragma once
// The last save of the settings before the program ends. Until then a write that failed kept its
// changes in memory (a lock held by another program, a read-only folder, a full disk); here the
// user hears why they still cannot be saved and chooses to try again (after freeing the lock,
// making room or giving the folder back its rights) or to end without them, in which case the
// settings file keeps what it held and nothing more is written to it in this run.
namespace Tavo {

class SettingsStore;

// Stores the marker definitions back (GlobalMarkers) and saves every change of AStore, asking
// again for as long as the user wants to try; never throws.
void SaveSettingsBeforeQuit(SettingsStore& AStore);

} // namespace Tavo
