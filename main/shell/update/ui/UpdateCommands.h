#pragma once
// The main window's update steps (its hooks): making the update window, the update command, the
// installing of downloaded updates and the background check at start-up.
#include <memory>

class QObject;
class TfmMain;

// Makes the program's update window (pUpdate) with the main window as owner.
void CreateUpdateWindow(TfmMain& AMain);
// The update command: the update window shown modally, then the downloads installed.
void RunUpdateWindow(TfmMain& AMain);
// Puts the downloads of the updates folder into place: plug-ins into the user's plug-in folder,
// other files into the home folder, an installer onto the desktop; the plug-ins are released
// before and loaded again after (not when the updates folder had to be made).
void InstallDownloadedUpdates(TfmMain& AMain);
// Starts the background check, mUpdate disabled until it ends. Null when no update server is
// configured: then nothing is contacted and nothing shown.
std::unique_ptr<QObject> StartUpdateCheck(TfmMain& AMain);
