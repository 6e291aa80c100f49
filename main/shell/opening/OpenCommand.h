#pragma once
// The main window's open command: a waveform file through the reader plug-ins into a new
// seismogram window with its signal definition beside it, a signal definition file (".qci", which
// names its waveform) the same way, or a moment tensor solution file (".qcf") into a result window.
//
// Roads by the chosen file's extension in lower case (the path itself keeps its case):
// - ".mbi", ".asc", ".s25", ".s16", ".s": refused while the network window lists no network
//   configuration file; the definition is the waveform path with ".qci" (DefinitionFileNameFor);
// - ".qcf": OpenSolutionFile;
// - ".qci": the waveform is [SourceFile] FileShort in the definition's folder, a plain file name;
// - any other: as the first, without the network check; ".me" first asks for the network
//   configuration file the ASCII reader binds the channels to.
// A waveform open already is refused. The reader's log is shown after a failed load, and after a
// successful one when it holds a warning or an error or the preference ShowReport is ticked.
//
// Nothing leaves the command: every failure ends in a warning, with the busy box hidden first.
// Main thread only.
class TfmMain;

namespace Tavo {

// TfmMain::mOpenMBIFileExecute's work (the main window's OpenFile hook). With OpenCommandLineFile
// set it opens CommandLineFile without a dialog; it empties both members when it runs.
void OpenMBIFile(TfmMain& AMain);

// With a seismogram window active: its properties dialog (the window closes itself unless the
// dialog ends with OK), then the active-window kind 0. Otherwise nothing.
void EditActiveSeismogramProperties(TfmMain& AMain);

// The texts of the open command.
inline constexpr const char* OpenDialogTitle = "Open file";
inline constexpr const char* NetworkDialogTitle = "Choose network configuration file (*.ncf)";
inline constexpr const char* NetworkDialogFilter = "Network configuration file (*.ncf)|*.ncf";
inline constexpr const char* ProcessingFileCaption = "Processing file";
inline constexpr const char* SolutionFileCaption = "Odczyt pliku wynikowego przetwarzania";
inline constexpr const char* NoNetworkWarning =
    "Cannot open waveform file due to the lack of at least one network configuration files (*.ncf).";
inline constexpr const char* SecondCopyWarning = "Cannot open second copy of the same document. Operation aborted.";

} // namespace Tavo
