#pragma once
// The export command by the kind of the active window: a result window exports its solution (text,
// XML, covariance matrix or a picture of one solution), a text window its content, a seismogram
// window a channel, marker windows, its network, its processing table or its signal. The options
// dialog (TfmExport) comes first for result and seismogram windows; every target file is chosen in a
// save dialog in the export folder, and nothing is written when a dialog is cancelled.
//
// Writers' failures throw (the main window's command shows them with ShowError) and leave the old
// file as it was. Main thread only.
#include <QString>

#include <string>

class QWidget;
class TfmMBI;
class TfmOutput;
class TfmTextWindow;

// Plain text filter and extension of the text exports.
inline constexpr const char* PlainTextFilter = "Plain text file (*.txt)|*.txt";

// The save dialog of an export: the title, the export folder, the filter and extension (filter
// index 1) and the default name. The chosen file, or empty when the user cancelled.
QString ChooseExportFile(QWidget* AOwner, const QString& ATitle, const QString& AFilter, const QString& AExtension,
                         const QString& AFileName);

// The default name of a result export: the job's waveform name without folder and extension, in
// lower case.
QString ResultExportName(const std::string& AMBIFilename);

// The default name of a seismogram export: the signal file's name without folder, cut before its
// first ".m"; empty when it holds no ".m".
QString SeismogramExportName(const std::string& ASignalFile);

void ExportResultWindow(QWidget* AOwner, TfmOutput& AWindow);
void ExportSeismogramWindow(QWidget* AOwner, TfmMBI& AWindow);
void ExportTextWindow(QWidget* AOwner, TfmTextWindow& AWindow);
