#pragma once
// Where a document's files are and how a document is opened from a waveform or from its definition.
// The definition (.qci) lies beside its waveform; opening a .qci opens the waveform its
// [SourceFile] FileShort names in the same folder. Checking the definition's [FileInfo] version
// (CheckFileInfoVersion) is the caller's, since only the caller can ask the user.
#include "main/core/platform/IniFile.h"
#include "plugins/readers/common/ReaderHost.h"

#include <memory>
#include <string>

namespace Tavo {

class SignalFile;

// The definition file of a waveform: same folder, the file name with its extension replaced by
// ".qci", letter case kept (file systems here tell cases apart). When that file is missing but the
// one with the file name in lower case exists (as definitions made on Windows are named), that one.
std::string DefinitionFileNameFor(const std::string& AWaveform);
// True for a name whose extension is ".qci" in any case.
bool IsDefinitionFileName(const std::string& AFileName);
// The definition document of that file (Windows-1250 on disk, read tolerantly); a missing file
// gives an empty document. OrvEIOError when an existing file cannot be read.
std::unique_ptr<IniFile> OpenDefinition(const std::string& AFileName);
// The waveform a definition names: [SourceFile] FileShort in the definition's folder.
// OrvEWrongOperation when the name is empty or not a plain file name, and "Waveform file <path>
// does not exist. Operation aborted." when there is no such file.
std::string WaveformOfDefinition(const IniFile& ADefinition);

// Opens a waveform (or a definition and its waveform) into a new document with the first matching
// reader. Null when no reader takes the file; the readers' and the definition's exceptions pass.
std::unique_ptr<SignalFile> OpenSignalDocument(const std::string& APath, const ReaderHost& AHost, LogList* ALog,
                                               const std::string& AOptions);

} // namespace Tavo
