#pragma once
// The reader plug-ins in the main program: the one reader host (ReaderHost.h) of the run, loaded
// from <program folder>/plugins and the user's plug-in folder (where installed updates go; its
// copy of a module wins) at start-up and on every reload, its readers shown in the
// preferences' list SignalPlugins (one row per reader, in load order) and recorded in the settings
// store ("Plugins"), and the open command's calls into it.
//
// A container made by a reader keeps that reader's module loaded until the container is gone, so
// a reload while seismogram windows are open leaves their containers with their code. Main thread
// only.
#include "plugins/readers/common/ReaderHost.h"

#include <string>

class TfmMain;
class TfmPreferences;
class QTreeWidget;

namespace Tavo {

// The program's reader host.
ReaderHost& SignalPluginHost();
// The folder the reader modules are loaded from (ReaderHost::DefaultFolder() unless changed, as
// tests do).
std::string& SignalPluginFolder();
// The user's plug-in folder the readers are also loaded from (GetDirectory kind 6 unless changed).
std::string& SignalPluginUserFolder();

// Loads the readers of SignalPluginFolder() and SignalPluginUserFolder() (the readers loaded before are released first), fills
// the preferences' list and writes the settings records. With AShowProgress the busy box names
// each module file, and the events waiting meanwhile are handled.
void LoadSignalPlugins(TfmMain& AMain, bool AShowProgress);
// Releases the host's readers (containers keep their own); the list's rows stay and tell nothing more.
void UnloadSignalPlugins(TfmMain& AMain);
// A fresh registration record of the reader of a row of the list (ask the reader again); empty
// texts and zero numbers for a row without a reader.
OrvPluginInfo GetSignalPluginInfo(int ARow);
// Reads a waveform file with the first reader whose masks take its extension. Null when no reader
// takes it (no message) or when the reader failed (a warning was shown); the log keeps what the
// reader wrote either way.
SignalHandle OpenWithSignalPlugin(const std::string& AFileName, LogList* ALog, const std::string& AOptions);

// Fills the list from the host (caption, masks, version, description).
void FillSignalPluginsList(QTreeWidget* AList);
// The details of the selected reader in the preferences' labels (empty without a selection).
void SignalPluginsClick(TfmPreferences& APreferences);

} // namespace Tavo
