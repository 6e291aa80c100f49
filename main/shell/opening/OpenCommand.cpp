#include "main/shell/opening/OpenCommand.h"

#include "main/core/OrvException.h"
#include "main/core/helpers/Versions.h"
#include "main/core/messages/MessageBoxes.h"
#include "main/core/platform/Folders.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/ui/FileDialogs.h"
#include "main/core/ui/Guarded.h"
#include "main/results/output/OpenSolutionFile.h"
#include "main/seismogram/document/DocumentFiles.h"
#include "main/shell/TfmMain.h"
#include "main/shell/log/TfmLog.h"
#include "main/shell/network/TfmNETInfo.h"
#include "main/shell/opening/OpenFileChoices.h"
#include "main/shell/opening/SeismogramWindowOpening.h"
#include "main/shell/readers/SignalPlugins.h"

#include <QFileInfo>

#include <memory>

namespace Tavo {

namespace {

std::string S(const QString& AText) { return AText.toStdString(); }
QString Q(const std::string& AText) { return QString::fromStdString(AText); }

// The file the user chose: the dialog's answer, or the command-line file without a dialog.
// Empty when the dialog was cancelled.
QString ChooseFile(TfmMain& AMain) {
    std::vector<OrvPluginInfo> readers;
    for (std::size_t row = 0; row < SignalPluginHost().Readers().size(); ++row)
        readers.push_back(GetSignalPluginInfo(static_cast<int>(row)));
    const OpenDialogFilter filter = BuildOpenFilter(readers);
    std::unique_ptr<QFileDialog> dialog(CreateOpenDialog(&AMain, QString::fromLatin1(OpenDialogTitle),
                                                         Q(GetDirectory(dkInput)), Q(filter.Filter), QString(),
                                                         filter.FilterIndex, AMain.CommandLineFile));
    if (AMain.OpenCommandLineFile) return AMain.CommandLineFile;
    const QStringList chosen = ExecFileDialog(*dialog);
    return chosen.isEmpty() ? QString() : chosen.first();
}

// The version check of a definition or solution file; false after the warning. The message names
// the file, as several may be involved in one opening.
bool CheckVersion(const std::string& AFileName, bool ANotifyOlder) {
    std::string message;
    if (!CheckFileInfoVersion(AFileName, ANotifyOlder, message)) {
        ShowWarning(message + " (" + AFileName + ")");
        return false;
    }
    // The preference asks for the notice of an older file; it is no reason to stop.
    if (!message.empty()) ShowInfo(message);
    return true;
}

// The network configuration file of a ".me" waveform, added to the reader options; false when the
// user cancelled or the path cannot be handed over (after a warning).
bool AskNetworkFile(TfmMain& AMain, std::string& AOptions) {
    std::unique_ptr<QFileDialog> dialog(CreateOpenDialog(&AMain, QString::fromLatin1(NetworkDialogTitle),
                                                         Q(GetDirectory(dkNetwork)),
                                                         QString::fromLatin1(NetworkDialogFilter),
                                                         QStringLiteral("ncf"), 1, QString()));
    const QStringList chosen = ExecFileDialog(*dialog);
    if (chosen.isEmpty()) return false;
    if (!AddEarlyBindOption(AOptions, S(chosen.first()))) {
        ShowWarning("The network configuration file " + S(chosen.first()) +
                    " cannot be handed to the reader: its path holds a \";\". Operation aborted.");
        return false;
    }
    return true;
}

int NetworkFileCount(TfmMain& AMain) {
    const auto* network = qobject_cast<const TfmNETInfo*>(AMain.NetInfoWindow.data());
    return network ? network->NetFileCount : 0;
}

// What one opening found out before the window is made.
struct Opening {
    std::string Waveform;
    std::string Definition;
};

// Steps up to the refusals; false when the command ends here (every message given).
bool ChooseRoad(TfmMain& AMain, const QString& AName, Opening& AOpening) {
    const std::string name = S(AName);
    switch (RouteOf(AName)) {
    case OpenRoute::NetworkWaveform:
        if (NetworkFileCount(AMain) == 0) {
            HideProcessing();
            ShowWarning(NoNetworkWarning);
            return false;
        }
        [[fallthrough]];
    case OpenRoute::Waveform:
        AOpening.Waveform = name;
        AOpening.Definition = DefinitionFileNameFor(name);
        return true;
    case OpenRoute::SolutionFile:
        HideProcessing();
        ShowProcessing(std::string(), SolutionFileCaption);
        SetProcessingText(name);
        {
            const bool opened = OpenSolutionFile(AName);
            HideProcessing();
            if (!opened) ShowWarning("Unable to open moment tensor solution file " + name + ".");
        }
        return false;
    case OpenRoute::DefinitionFile: {
        // WaveformOfDefinition refuses a FileShort that is not a plain file name (the window would
        // write its autosaves there) and a missing waveform, with the message naming its path.
        const std::unique_ptr<IniFile> definition = OpenDefinition(name);
        AOpening.Definition = name;
        AOpening.Waveform = WaveformOfDefinition(*definition);
        return true;
    }
    }
    return false;
}

void OpenChosenFile(TfmMain& AMain, const QString& AName) {
    ProcessingBoxGuard busy;
    ShowProcessing("Processing file: " + S(QFileInfo(AName).fileName()), ProcessingFileCaption);
    if (!CheckVersion(S(AName), CurrentPreferences().Checked("ShowVersionInfo"))) return;

    Opening opening;
    try {
        if (!ChooseRoad(AMain, AName, opening)) return;
    } catch (...) {
        HideProcessing();
        ShowWarning(CurrentExceptionText());
        return;
    }
    if (IsFileOpen(AMain.OpenFileList, Q(opening.Waveform))) {
        HideProcessing();
        ShowWarning(SecondCopyWarning);
        return;
    }
    // A definition beside a waveform that is not the program's would be written over on saving.
    if (opening.Definition != S(AName) && QFileInfo(Q(opening.Definition)).exists() &&
        !CheckVersion(opening.Definition, false)) {
        HideProcessing();
        return;
    }

    LogList log;
    SignalHandle container;
    std::unique_ptr<IniFile> definition;
    try {
        std::string options = CurrentPreferences().Text("CommandLine");
        if (LowerExtension(Q(opening.Waveform)) == QLatin1String(".me") && !AskNetworkFile(AMain, options)) return;
        container = OpenWithSignalPlugin(opening.Waveform, &log, options);
        if (!container) {
            HideProcessing();
            ShowLoadingLog(&AMain, log);
            return;
        }
        definition = OpenDefinition(opening.Definition);
    } catch (...) {
        // The reader reports its own failures; what is left here (an unreadable definition, a
        // reader that broke its promise) is told rather than swallowed.
        HideProcessing();
        ShowWarning("Error while opening file " + opening.Waveform + ": " + CurrentExceptionText());
        return;
    }
    HideProcessing();
    if (CurrentPreferences().Checked("ShowReport") || TfmLog::HasProblems(log)) ShowLoadingLog(&AMain, log);
    ++AMain.SeismogramWindowCount;
    OpenSeismogramWindow(AMain, AMain.SeismogramWindowCount, Q(opening.Waveform), std::move(definition),
                         std::move(container));
}

} // namespace

void OpenMBIFile(TfmMain& AMain) {
    try {
        const QString chosen = ChooseFile(AMain);
        AMain.OpenCommandLineFile = false;
        AMain.CommandLineFile.clear();
        if (chosen.isEmpty() || !QFileInfo(chosen).isFile()) return;
        OpenChosenFile(AMain, QFileInfo(chosen).absoluteFilePath());
    } catch (...) {
        AMain.OpenCommandLineFile = false;
        AMain.CommandLineFile.clear();
        HideProcessing();
        ShowWarning(CurrentExceptionText());
    }
}

} // namespace Tavo
