#pragma once
// Opens a moment tensor solution file (.qcf) in a new result window.
//
// Called by the main window's open command for a ".qcf" file and by the solution database
// window. The window's caption is the path; it goes into the main window's MDI area when there
// is one (see TfmOutput::ShowResultWindow).
#include <QString>

class TfmOutput;

// True when a result window was opened. A missing file, a file that cannot be read, or one whose
// values do not convert (or whose counts are out of range) opens nothing and answers false
// without a message: the callers show none either.
bool OpenSolutionFile(const QString& APath);
// The same, answering the new window (null when nothing was opened).
TfmOutput* OpenSolutionWindow(const QString& APath);
