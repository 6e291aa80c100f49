#pragma once
// The information windows as the main window's hooks show them: each made with the owner, shown
// modally and freed.
#include <QString>

class QWidget;

// The release notes of the program folder ("release.txt"); entries newer than the packed version
// marked. Throws when the file cannot be read or holds a bad version line (nothing is shown).
void ShowReleaseNotesWindow(QWidget* AOwner, int APackedVersion);
// The release notes file of the program folder.
QString ReleaseNotesFile();
void ShowWelcome(QWidget* AOwner);
void ShowAbout(QWidget* AOwner);
