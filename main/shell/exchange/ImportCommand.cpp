/*
 * Import steps driven by dialogs. Each one picks its files with ChooseFile, whose dialog starts in
 * a folder given by Tavo::GetDirectory, and returns without change when a choice comes back empty.
 * The network import converts the file and then refreshes the network window. The phase import
 * parses the whole file before it writes markers into the window's document. The DBS import edits
 * the location fields of the shared seismogram properties dialog. Both seismogram imports end by
 * marking the window modified, applying the dialog back to the document and refreshing the visible
 * tab.
 */
#include "main/shell/exchange/ImportCommand.h"

#include "main/core/messages/MessageBoxes.h"
#include "main/core/platform/Folders.h"
#include "main/core/ui/DBSLocationLoad.h"
#include "main/core/ui/FileDialogs.h"
#include "main/seismogram/properties/TfmSeismogramProperties.h"
#include "main/seismogram/window/TfmMBI.h"
#include "main/shell/exchange/NetworkImport.h"
#include "main/shell/exchange/PhaseFile.h"
#include "main/shell/network/TfmNETInfo.h"

#include <QFileInfo>

#include <memory>

namespace {

// The file chosen in an open or save dialog made by AFactory; empty when cancelled.
template <class TFactory>
QString ChooseFile(TFactory AFactory, QWidget* AOwner, const char* ATitle, int AFolderKind, const char* AFilter,
                   const char* AExtension, const QString& AFileName) {
    // Filter index 1 selects the first filter, and the unique_ptr destroys the dialog on every
    // exit path.
    std::unique_ptr<QFileDialog> dialog(AFactory(AOwner, QString::fromLatin1(ATitle),
                                                 QString::fromStdString(Tavo::GetDirectory(AFolderKind)),
                                                 QString::fromLatin1(AFilter), QString::fromLatin1(AExtension), 1,
                                                 AFileName));
    // value(0) gives an empty string when the dialog returned no file, and this is how a cancel
    // reaches the callers.
    return ExecFileDialog(*dialog).value(0);
}

} // namespace

std::string UnidentifiedErrorText(const std::string& AMessage) {
    return "An undentified error has occured. Operation will be aborted. [Internal error message: " + AMessage + "]";
}

void ImportBrennikNetwork(QWidget* AOwner, TfmNETInfo* ANetworkWindow) {
    const QString source = ChooseFile(CreateOpenDialog, AOwner, "Import .net file", Tavo::dkProgram,
                                      "Brennik network file (*.net)|*.net", "net", QString());
    if (source.isEmpty()) return;
    // The proposed name keeps the source's extension, so "a.net" is offered as "a.net.ncf".
    const QString target = ChooseFile(CreateSaveDialog, AOwner, "Save network configuration file", Tavo::dkNetwork,
                                      "Network configuration file (*.ncf)|*.ncf", "ncf",
                                      QFileInfo(source).fileName() + QStringLiteral(".ncf"));
    if (target.isEmpty()) return;
    std::string reason;
    if (!ImportNetworkFile(source.toStdString(), target.toStdString(), &reason)) {
        Tavo::ShowWarningBecause(Tavo::InsertIntoWarning(UnableToImportWarning, source.toStdString()), reason);
        return;
    }
    // Without a network window only the file is written. With one, its edits are saved first and
    // then its list is reread so the new file shows.
    if (ANetworkWindow) {
        ANetworkWindow->SaveModifiedNetFile();
        ANetworkWindow->RefreshNetFileList();
    }
}

void ImportPhaseFile(QWidget* AOwner, TfmMBI& AWindow) {
    const QString file = ChooseFile(CreateOpenDialog, AOwner, "Import phase data file", Tavo::dkProgram,
                                    "Phase data file (*.*)|*.*", "", QString());
    if (file.isEmpty()) return;
    // Parsing throws at the first bad line, before WritePhaseMarkers runs, so a refused file
    // leaves the document untouched.
    const std::vector<PhaseOnset> onsets = ParsePhaseLines(ReadPhaseFile(file.toStdString()));
    WritePhaseMarkers(AWindow.Document, onsets);
    Tavo::ShowInfo("Operation finished successfully.");
    AWindow.SetModified(true);
    // The document keeps its own properties: they go through the dialog and back.
    AWindow.FillPropertiesDialog();
    AWindow.ApplyPropertiesDialog();
    AWindow.PControlChange();
}

void ImportDBSLocation(QWidget* AOwner, TfmMBI& AWindow) {
    // The dialog is filled first, so its fields other than X, Y and Z go back unchanged when it is
    // applied.
    AWindow.FillPropertiesDialog();
    TfmSeismogramProperties& dialog = SeismogramPropertiesDialog();
    if (!LoadDBSLocation(AOwner, dialog.X, dialog.Y, dialog.Z)) return;
    AWindow.SetModified(true);
    AWindow.ApplyPropertiesDialog();
    AWindow.PControlChange();
}
