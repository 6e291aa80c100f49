/*
 * Reads a solution file as an ini file into a fresh job record and hands both to
 * TfmOutput::ShowResultWindow; OpenSolutionFile only reports whether a window came back.
 */
#include "main/results/output/OpenSolutionFile.h"

#include "main/core/platform/IniFile.h"
#include "main/engine/SMTThreadStruct.h"
#include "main/results/output/TfmOutput.h"

#include <QFileInfo>

#include <memory>

TfmOutput* OpenSolutionWindow(const QString& APath) {
    // An absent file would read as an empty solution file.
    if (!QFileInfo(APath).isFile()) return nullptr;
    try {
        const Tavo::IniFile ini(APath.toStdString());
        auto job = std::make_unique<Tavo::SMTThreadStruct>();
        job->ReadIni(ini);
        return TfmOutput::ShowResultWindow(*job, APath);
    } catch (...) {
        // Any exception from reading, converting or showing ends here as null, with no message.
        return nullptr;
    }
}

bool OpenSolutionFile(const QString& APath) { return OpenSolutionWindow(APath) != nullptr; }
