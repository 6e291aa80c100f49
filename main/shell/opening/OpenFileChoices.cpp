/*
 * Each function works on its arguments alone and keeps no state, so calls may come in any order;
 * the open command uses RouteOf and LowerExtension to pick a road, IsFileOpen to refuse a second
 * copy, and AddEarlyBindOption to extend the reader options.
 */
#include "main/shell/opening/OpenFileChoices.h"

#include <QFileInfo>

namespace Tavo {

OpenDialogFilter BuildOpenFilter(const std::vector<OrvPluginInfo>& AReaders) {
    OpenDialogFilter result;
    result.Filter = "Signal definition file (*.qci)|*.qci|Moment tensor solution file (*.qcf)|*.qcf";
    std::string masks = "*.qci;*.qcf";
    int count = 2;
    for (const OrvPluginInfo& reader : AReaders) {
        result.Filter += "|" + reader.FilterDescription + " (" + reader.FileMasks + ")|" + reader.FileMasks;
        masks += ";" + reader.FileMasks;
        ++count;
    }
    result.Filter += "|Tavo files (" + masks + ")|" + masks;
    // The combined entry comes after the two fixed pairs and one pair per reader, so with two
    // readers count is 4 and it is entry 5.
    result.FilterIndex = count + 1;
    return result;
}

QString LowerExtension(const QString& APath) {
    const QString name = QFileInfo(APath).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Searching the file name, not the path, ignores points in folder names: "a.b/Data.MBI" gives
    // ".mbi".
    return dot < 0 ? QString() : name.mid(dot).toLower();
}

OpenRoute RouteOf(const QString& APath) {
    const QString ext = LowerExtension(APath);
    // Equality is used, so ".s" does not also match ".s25" or ".s16".
    for (const char* network : {".mbi", ".asc", ".s25", ".s16", ".s"})
        if (ext == QLatin1String(network)) return OpenRoute::NetworkWaveform;
    if (ext == QLatin1String(".qcf")) return OpenRoute::SolutionFile;
    if (ext == QLatin1String(".qci")) return OpenRoute::DefinitionFile;
    return OpenRoute::Waveform;
}

namespace {

// The path as the file system resolves it; the cleaned absolute path of a file that is gone.
QString ResolvedPath(const QString& APath) {
    const QFileInfo info(APath);
    const QString canonical = info.canonicalFilePath();
    // The canonical path is empty for a missing file, so this falls back to the absolute path.
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

bool IsFileOpen(const QStringList& AOpenFiles, const QString& APath) {
    const QString path = ResolvedPath(APath);
    for (const QString& open : AOpenFiles)
        if (ResolvedPath(open) == path) return true;
    return false;
}

bool AddEarlyBindOption(std::string& AOptions, const std::string& ANetworkFile) {
    // The check comes before appending, so a refused path leaves the options unchanged.
    if (ANetworkFile.find(';') != std::string::npos) return false;
    AOptions += EarlyBindOption + ANetworkFile + ";";
    return true;
}

} // namespace Tavo
