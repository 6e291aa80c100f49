/*
 * Opens each information window as a local modal dialog, built with the owner and run with exec.
 * The window is destroyed when the function returns; the release notes are read from the program
 * folder's file.
 */
#include "main/shell/info/InfoWindows.h"

#include "main/core/platform/Folders.h"
#include "main/shell/info/TfmOverview.h"
#include "main/shell/info/TfmVersionInfo.h"
#include "main/shell/info/TformAbout.h"

QString ReleaseNotesFile() { return QString::fromStdString(Tavo::GetDirectory(Tavo::dkProgram, "release.txt")); }

void ShowReleaseNotesWindow(QWidget* AOwner, int APackedVersion) {
    TfmVersionInfo window(AOwner);
    window.ShowReleaseNotes(ReleaseNotesFile(), APackedVersion);
    window.exec();
}

void ShowWelcome(QWidget* AOwner) {
    TfmOverview window(AOwner);
    window.exec();
}

void ShowAbout(QWidget* AOwner) {
    TformAbout window(AOwner);
    window.exec();
}
