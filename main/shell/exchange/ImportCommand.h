#pragma once
// The import command: the import dialog (TfmImport), then a network file of the older moment tensor
// program converted into a network configuration file of the network folder, or, for the active
// seismogram window, the onsets of an observatory phase file as markers or the event location of a
// DBS event record.
//
// Failures of the class library inside the command end in the warning "An undentified error has
// occured. Operation will be aborted. [Internal error message: ...]". Main thread only.
#include <string>

class QWidget;
class TfmMBI;
class TfmNETInfo;

inline constexpr const char* NoSignalDefinitionWarning = "No active signal definition file (*.qci)";

// The warning text for a failure with this message.
std::string UnidentifiedErrorText(const std::string& AMessage);

// ".NET" file -> network configuration file: an open dialog in the program folder, a save dialog in
// the network folder proposing the name with ".ncf" appended, the conversion, then the network
// window's list is read again (unsaved edits there are asked about first). A file that cannot be
// converted gives "Unable to import <file>. Operation aborted." and writes nothing.
void ImportBrennikNetwork(QWidget* AOwner, TfmNETInfo* ANetworkWindow);

// Phase file -> markers of the seismogram window: an open dialog in the program folder; the whole
// file is read and checked first (a bad line refuses it, throwing, and nothing is written); then
// the markers, "Operation finished successfully.", the window marked modified, its properties passed
// through the properties dialog and back, and its visible tab refreshed.
void ImportPhaseFile(QWidget* AOwner, TfmMBI& AWindow);

// DBS event record -> event location of the seismogram window: the properties dialog filled from
// the document, the record's X, Y and Z put into its location fields (an open dialog for "*.dbs"),
// the document marked modified, the dialog written back and the visible tab refreshed. A cancelled
// dialog or a file that is no DBS record (warning "Unable to import <file>. Operation aborted.")
// leaves the document as it was.
void ImportDBSLocation(QWidget* AOwner, TfmMBI& AWindow);
