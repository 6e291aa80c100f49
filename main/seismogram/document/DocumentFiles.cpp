/*
 * Maps a waveform path to its .qci definition path and back, and opens a document from either. A
 * .qci path is opened as the definition, and its FileShort entry gives the waveform; any other
 * path is taken as the waveform, and its definition name is derived from it. The reader host opens
 * the container, and the container and the definition are then moved into a new SignalFile.
 */
#include "main/seismogram/document/DocumentFiles.h"

#include "main/seismogram/document/SignalFile.h"

#include "main/core/OrvException.h"
#include "main/core/platform/TempFolder.h"

#include <cctype>
#include <sys/stat.h>

namespace Tavo {

namespace {

std::string Lower(std::string AText) {
    // The unsigned char cast keeps bytes above 127 a valid argument for std::tolower.
    for (char& c : AText) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return AText;
}

} // namespace

// Only the last dot after the last slash is cut: "data/Run.v2.DAT" gives "data/Run.v2.qci".
// "data/run.v2.qci" is chosen instead only when the first is missing and the second exists.
std::string DefinitionFileNameFor(const std::string& AWaveform) {
    const std::size_t slash = AWaveform.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : AWaveform.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? AWaveform : AWaveform.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name.erase(dot);
    const std::string kept = folder + name + ".qci";
    const std::string lower = folder + Lower(name) + ".qci";
    struct stat st {};
    if (kept != lower && ::stat(kept.c_str(), &st) != 0 && ::stat(lower.c_str(), &st) == 0) return lower;
    return kept;
}

bool IsDefinitionFileName(const std::string& AFileName) {
    const std::size_t slash = AFileName.find_last_of('/');
    const std::size_t dot = AFileName.find_last_of('.');
    // The dot must follow the last slash, so a folder such as "a.qci/file" does not count.
    return dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
           Lower(AFileName.substr(dot)) == ".qci";
}

std::unique_ptr<IniFile> OpenDefinition(const std::string& AFileName) {
    return std::make_unique<IniFile>(AFileName, IniEncoding::Windows1250);
}

std::string WaveformOfDefinition(const IniFile& ADefinition) {
    const std::string name = ADefinition.ReadString("SourceFile", "FileShort", "");
    if (!IsPlainFileName(name))
        throw Orvanda::OrvEWrongOperation(("Signal definition " + ADefinition.FileName() +
                                           ": [SourceFile] FileShort does not name a waveform file in its folder.")
                                              .c_str());
    const std::string& definition = ADefinition.FileName();
    const std::size_t slash = definition.find_last_of('/');
    // A definition named without a folder resolves its waveform in the current folder.
    const std::string folder = slash == std::string::npos ? std::string(".") : definition.substr(0, slash);
    const std::string path = JoinPlainFileName(folder, name);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        throw Orvanda::OrvEWrongOperation(("Waveform file " + path + " does not exist. Operation aborted.").c_str());
    return path;
}

std::unique_ptr<SignalFile> OpenSignalDocument(const std::string& APath, const ReaderHost& AHost, LogList* ALog,
                                               const std::string& AOptions) {
    std::unique_ptr<IniFile> definition;
    std::string waveform = APath;
    if (IsDefinitionFileName(APath)) {
        definition = OpenDefinition(APath);
        waveform = WaveformOfDefinition(*definition);
    } else {
        definition = OpenDefinition(DefinitionFileNameFor(APath));
    }
    SignalHandle container = AHost.Open(waveform, ALog, AOptions);
    // When no reader takes the waveform, the definition just opened is discarded with the null
    // result.
    if (!container) return nullptr;
    return std::make_unique<SignalFile>(std::move(container), std::move(definition));
}

} // namespace Tavo
