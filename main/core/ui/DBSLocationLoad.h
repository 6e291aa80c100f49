#pragma once
// Loading the event location of a DBS event-record file into the three location edits of the
// seismogram properties (shared by the properties dialog's "Load DBS" and the import command).
#include <QString>

class QLineEdit;
class QWidget;

// The warning for a file that cannot be imported; "%s%" stands for the file's full name.
inline constexpr const char* UnableToImportWarning = "Unable to import %s%. Operation aborted.";

// Asks for a ".dbs" file (open dialog in the input folder) and writes its X, Y and Z ("0.###") into
// the edits. False, edits untouched, when the user cancels or the file is no DBS record (a warning
// then names the file).
bool LoadDBSLocation(QWidget* AOwner, QLineEdit* AX, QLineEdit* AY, QLineEdit* AZ);
// The same for a given file, without the dialog.
bool LoadDBSLocationFrom(const QString& AFileName, QLineEdit* AX, QLineEdit* AY, QLineEdit* AZ);
