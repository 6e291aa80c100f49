/*
 * Exports from the three kinds of window: a moment tensor result, a text window and a seismogram
 * window. Each path shows the export dialog where there is one, reads which option is checked,
 * asks for a target file with a save dialog that starts in the export folder and proposes a name
 * derived from the window's file, and then lets the window or its document write the file. The
 * options are tested in a fixed order, so the first checked one decides. Cancelling any dialog, or
 * choosing no file, ends the export without writing.
 */
#include "main/shell/exchange/ExportCommand.h"

#include "main/core/markers/MarkerBaseClass.h"
#include "main/core/messages/MessageBoxes.h"
#include "main/core/platform/Folders.h"
#include "main/core/ui/FileDialogs.h"
#include "main/core/ui/TextWindow.h"
#include "main/results/output/TfmOutput.h"
#include "main/seismogram/window/TfmMBI.h"
#include "main/shell/exchange/ExportWriters.h"
#include "main/shell/exchange/TfmExport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTreeWidget>

#include <memory>

namespace {

// Extension, filter and cairo target of each picture format (target 0: drawn here as a bitmap).
struct PictureFormatFile {
    // Default extension handed to the save dialog.
    const char* Extension;
    const char* Filter;
    // Nonzero values go to the result window's own picture export; 0 means the picture is drawn
    // here as a bitmap and written by one of the two bitmap writers.
    int CanvasType;
};
// Indexed by the dialog's format index, so the rows must keep the order of the dialog's format
// list.
const PictureFormatFile PictureFiles[] = {
    {"bmp", "Bitmap (*.bmp)|*.bmp", 0},
    {"ppm", "NetPBM (*.ppm)|*.ppm", 0},
    {"ps", "PostScript (*.ps)|*.ps", 4},
    {"pdf", "Adobe PDF (*.pdf)|*.pdf", 3},
    {"png", "Portable Network Graphics (*.png)|*.png", 1},
    {"svg", "Scalable Network Graphics (*.svg)|*.svg", 2},
};

const char* const SolutionTitle = "Export moment tensor solution";

} // namespace

// Returns the first file chosen, or an empty string when the dialog is cancelled, which callers
// treat as "do nothing".
QString ChooseExportFile(QWidget* AOwner, const QString& ATitle, const QString& AFilter, const QString& AExtension,
                         const QString& AFileName) {
    std::unique_ptr<QFileDialog> dialog(CreateSaveDialog(AOwner, ATitle,
                                                         QString::fromStdString(Tavo::GetDirectory(Tavo::dkExport)),
                                                         AFilter, AExtension, 1, AFileName));
    return ExecFileDialog(*dialog).value(0);
}

// Strips the folder and cuts at the first ".m". For example, "/data/quake.mbi" gives "quake". A
// name without ".m" gives an empty proposal.
QString SeismogramExportName(const std::string& ASignalFile) {
    const QString path = QString::fromStdString(ASignalFile);
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype cut = name.indexOf(QStringLiteral(".m"));
    return cut < 0 ? QString() : name.left(cut);
}

// Keeps the part after the last separator, drops the last extension and lowercases the rest. For
// example, "C:\runs\Job_7.MBI" gives "job_7".
QString ResultExportName(const std::string& AMBIFilename) {
    QString name = QString::fromStdString(AMBIFilename);
    // Solution files written elsewhere may hold either kind of separator.
    name = name.mid(std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) name.truncate(dot);
    return name.toLower();
}

void ExportResultWindow(QWidget* AOwner, TfmOutput& AWindow) {
    const Tavo::SMTThreadStruct& job = AWindow.JobCopy();
    TfmExport dialog(AOwner, nullptr);
    // The covariance option is offered only for jobs with NormType 1.
    dialog.ExportCovarianceMatrix->setEnabled(job.NormType == 1);
    if (dialog.exec() != QDialog::Accepted) return;

    // Every format below proposes the same base name, taken from the job's file.
    const QString name = ResultExportName(job.MBIFilename);
    const QString textFilter = QString::fromLatin1(PlainTextFilter);
    if (dialog.ExportTextTable->isChecked()) {
        const QString file = ChooseExportFile(AOwner, QString::fromLatin1(SolutionTitle), textFilter,
                                              QStringLiteral("txt"), name);
        if (!file.isEmpty()) WriteReportLines(file.toStdString(), job.Wynik);
    } else if (dialog.ExportSolutionXML->isChecked()) {
        const QString file = ChooseExportFile(AOwner, QString::fromLatin1(SolutionTitle),
                                              QStringLiteral("Extended Markup Language (*.xml)|*.xml"),
                                              QStringLiteral("xml"), name);
        if (!file.isEmpty()) job.ExportXML(file.toStdString());
    } else if (dialog.ExportCovarianceMatrix->isChecked()) {
        const QString file = ChooseExportFile(AOwner, QStringLiteral("Export covariance matrix"), textFilter,
                                              QStringLiteral("txt"), name);
        if (!file.isEmpty()) WriteReportLines(file.toStdString(), job.CovFile);
    } else {
        // No text or XML option is checked, so the export is a picture: its kind, size and format
        // come from the dialog.
        const int kind = dialog.SolutionKind();
        const int size = dialog.PictureSize();
        const PictureFormatFile& format = PictureFiles[dialog.FormatIndex()];
        const QString file = ChooseExportFile(
            AOwner, QStringLiteral("Export graphical representation of the moment tensor solution"),
            QString::fromLatin1(format.Filter), QString::fromLatin1(format.Extension), name);
        if (file.isEmpty()) return;
        const std::string path = file.toStdString();
        // PostScript, PDF, PNG and SVG are rendered by the result window directly to the path.
        if (format.CanvasType != 0) {
            AWindow.ExportPicture(kind, size, format.CanvasType, path);
        } else {
            const QImage picture = AWindow.CreateMechanismBitmap(kind, size, false, -1, -1);
            // Of the two formats drawn here as bitmaps, the one matching pfBitmap is written as
            // BMP and the other as NetPBM.
            if (dialog.FormatIndex() == TfmExport::pfBitmap)
                WriteBitmapFile(path, picture);
            else
                WriteNetPBMFile(path, picture);
        }
    }
}

void ExportTextWindow(QWidget* AOwner, TfmTextWindow& AWindow) {
    struct ModeFile {
        const char* Title;
        const char* Filter;
        const char* Extension;
        const char* Name;
    };
    // Indexed by the window's mode, so the rows follow the order of the mode values.
    static const ModeFile Modes[] = {
        {"Export file", "PostScript file (*.ps)|*.ps", "ps", "default.ps"},
        {"Export file", PlainTextFilter, "txt", "default.txt"},
        {"Export table", PlainTextFilter, "txt", "table.txt"},
    };
    const int mode = AWindow.Mode();
    // Modes outside TextMode..TableMode have no row and export nothing.
    if (mode < TfmTextWindow::TextMode || mode > TfmTextWindow::TableMode) return;
    const ModeFile& target = Modes[mode];
    const QString file = ChooseExportFile(AOwner, QString::fromLatin1(target.Title), QString::fromLatin1(target.Filter),
                                          QString::fromLatin1(target.Extension), QString::fromLatin1(target.Name));
    if (file.isEmpty()) return;
    std::string reason;
    // The window fills the reason when saving fails, and the warning shows it.
    if (!AWindow.SaveToFile(file, &reason))
        Tavo::ShowWarningBecause("Unable to export file: " + file.toStdString() + ".", reason);
}

void ExportSeismogramWindow(QWidget* AOwner, TfmMBI& AWindow) {
    Tavo::SignalFile& document = AWindow.Document;
    const std::string signalFile = document.GetFileName();
    // Gives the dialog what it needs to choose its enabled options: whether a network is loaded,
    // how many rows the processing list holds (0 without a list), and the signal file name.
    SeismogramExportState state;
    state.NetworkLoaded = AWindow.NetworkLoaded;
    state.ProcessingRows = AWindow.INPList ? AWindow.INPList->topLevelItemCount() : 0;
    state.SignalFileName = signalFile;
    TfmExport dialog(AOwner, &state);
    // The begin/end block pairs, joined with "/", fill the marker choice that the all-signals
    // export reads.
    if (const Tavo::MarkerBaseClass* markers = document.MarkerDefinitions()) {
        std::vector<std::string> pairs;
        Tavo::AddMarkerBlockPairs(*markers, pairs, "/");
        for (const std::string& pair : pairs) dialog.MarkerType->addItem(QString::fromStdString(pair));
    }
    if (dialog.exec() != QDialog::Accepted) return;

    // Empty when the signal file name has no ".m", in which case the save dialog proposes no name.
    const QString name = SeismogramExportName(signalFile);
    const std::string separator = dialog.ColumnSeparator();
    const QString textFilter = QString::fromLatin1(PlainTextFilter);
    // Converts the chosen file to a std::string, which is empty on cancel.
    auto choose = [&](const char* ATitle, const QString& AFilter, const char* AExtension) {
        return ChooseExportFile(AOwner, QString::fromLatin1(ATitle), AFilter, QString::fromLatin1(AExtension), name)
            .toStdString();
    };

    std::string reason;
    if (dialog.ExportMarkers->isChecked()) {
        // Markers are written back to the signal file itself, so no file is asked for, and both
        // success and failure are reported.
        if (AWindow.WriteMarkersToQSF(signalFile, &reason))
            Tavo::ShowInfo("Operation finished successfully.");
        else
            Tavo::ShowWarningBecause("Unable export marker data to " + signalFile + ".", reason);
    } else if (dialog.ExportSignal->isChecked()) {
        const std::string file = choose("Export file", textFilter, "txt");
        // Uses the column separator the dialog chose, as do the network text export and the
        // processing list below.
        if (!file.empty()) AWindow.ExportCurrentChannel(file, separator);
    } else if (dialog.ExportAllSignals->isChecked()) {
        const std::string file = choose("Export file", textFilter, "txt");
        // Writes the windows cut by the chosen marker pair, with an optional header, for the
        // current channel or all channels.
        if (!file.empty())
            AWindow.ExportMarkerWindows(file, dialog.MarkerType->currentText().toStdString(),
                                        dialog.ExportHeader->isChecked(), dialog.AllChannels->isChecked());
    } else if (dialog.ExportNetConfig->isChecked()) {
        const std::string file = choose("Export file", textFilter, "txt");
        std::string error;
        // ExportText reports failure through the error text, which is shown as a warning.
        if (!file.empty() && !document.GetNetwork().ExportText(file, separator, error)) Tavo::ShowWarning(error);
    } else if (dialog.ExportTable->isChecked()) {
        const std::string file = choose("Export file", textFilter, "txt");
        if (!file.empty()) AWindow.SaveProcessingList(file, separator);
    } else if (dialog.ExportNCF->isChecked()) {
        const std::string file = choose("Export file", QStringLiteral("Network configuration file (*.ncf)|*.ncf"), "ncf");
        // The result of the NCF save, and of the XML save below, is not checked, so nothing
        // reports either outcome.
        if (!file.empty()) document.GetNetwork().Save(file);
    } else if (dialog.ExportNetworkXML->isChecked()) {
        const std::string file = choose("Export network configuration file",
                                        QStringLiteral("Extended Markup Language (*.xml)|*.xml"), "xml");
        if (!file.empty()) document.GetNetwork().SaveXML(file);
    } else if (dialog.ExportAsQSF->isChecked()) {
        const std::string file = choose("Export signal as QSF file", QStringLiteral("Tavo signal file (*.qsf)|*.qsf"), "qsf");
        // A cancelled QSF dialog returns before any message is shown.
        if (file.empty()) return;
        if (document.ExportQSF(file, &reason))
            Tavo::ShowInfo("File has been exported to: " + file);
        else
            Tavo::ShowWarningBecause("Unable to export waveform data to QSF file: " + file + ".", reason);
    }
}
