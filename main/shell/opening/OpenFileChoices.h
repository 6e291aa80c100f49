#pragma once
// What the open command decides from names alone: the open dialog's filter, the road a chosen file
// takes by its extension, and whether a waveform is open already. Paths keep their letter case
// (file systems here tell cases apart); only the extension is compared in lower case.
#include "plugins/readers/common/ReaderPlugin.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace Tavo {

struct OpenDialogFilter {
    std::string Filter; // description and mask pairs separated by "|"
    int FilterIndex = 1; // the last entry, every readable file, counted from 1
};

// "Signal definition file (*.qci)|*.qci|Moment tensor solution file (*.qcf)|*.qcf", a pair per
// reader in list order (its filter description with its masks in brackets, then its masks), and
// "Tavo files (<every mask>)|<every mask>", which is preselected.
OpenDialogFilter BuildOpenFilter(const std::vector<OrvPluginInfo>& AReaders);

enum class OpenRoute {
    NetworkWaveform, // a waveform format that needs a network configuration file to be there
    SolutionFile,    // ".qcf"
    DefinitionFile,  // ".qci": the waveform its [SourceFile] FileShort names
    Waveform,        // any other: a reader decides
};
// The road by the file's extension in lower case.
OpenRoute RouteOf(const QString& APath);
// The file's extension from its last point, point included, in lower case ("" without one).
QString LowerExtension(const QString& APath);

// True when the list holds the same file: paths are compared as the file system resolves them
// (links followed, "." and ".." gone), letter case included.
bool IsFileOpen(const QStringList& AOpenFiles, const QString& APath);

// The reader option the ASCII reader takes the network configuration of a ".me" file from; the
// option's value ends at ";", so a path holding one cannot be handed over.
inline constexpr const char* EarlyBindOption = "ARAMISMEASCII_EARLYBIND=";
// The reader options with the network configuration file of a ".me" file added; false (options
// untouched) for a path the option cannot carry.
bool AddEarlyBindOption(std::string& AOptions, const std::string& ANetworkFile);

} // namespace Tavo
