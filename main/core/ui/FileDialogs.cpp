/*
 * Builds file dialogs from "|"-separated filter strings and runs them through one function that a
 * process-wide answer can replace. Save and open dialogs share one builder that differs only in
 * accept and file mode. ExecFileDialog checks the installed answer before exec, so while an answer
 * is installed no dialog is shown.
 */
#include "main/core/ui/FileDialogs.h"

namespace {

// Main thread only, like every dialog.
FileDialogAnswer& InstalledAnswer() {
    // Built on first use; an empty std::function means no answer is installed.
    static FileDialogAnswer answer;
    return answer;
}

QFileDialog* CreateFileDialog(QWidget* AOwner, QFileDialog::AcceptMode AMode, const QString& ATitle,
                              const QString& AInitialFolder, const QString& AFilter,
                              const QString& ADefaultExtension, int AFilterIndex, const QString& AFileName) {
    auto* dialog = new QFileDialog(AOwner);
    dialog->setAcceptMode(AMode);
    // Save accepts a name that does not exist yet; open asks for an existing file.
    dialog->setFileMode(AMode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setWindowTitle(ATitle);
    dialog->setDirectory(AInitialFolder);
    const QStringList filters = NameFiltersOf(AFilter);
    dialog->setNameFilters(filters);
    QString extension = ADefaultExtension;
    // A leading dot is dropped, so ".dbs" and "dbs" both give the suffix "dbs".
    if (extension.startsWith(QLatin1Char('.'))) extension.remove(0, 1);
    dialog->setDefaultSuffix(extension);
    // The index counts from 1; 0 or a number past the last filter leaves the selection to the
    // dialog.
    if (AFilterIndex >= 1 && AFilterIndex <= filters.size()) dialog->selectNameFilter(filters.at(AFilterIndex - 1));
    if (!AFileName.isEmpty()) dialog->selectFile(AFileName);
    return dialog;
}

} // namespace

QStringList NameFiltersOf(const QString& AFilter) {
    QStringList filters;
    const QStringList parts = AFilter.split(QLatin1Char('|'));
    // Parts are read in pairs; a trailing description without masks is dropped, so "A|*.a|B" gives
    // one filter.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString masks = parts.at(i + 1).trimmed();
        masks.replace(QLatin1Char(';'), QLatin1Char(' '));
        // A description that already shows its masks is kept as it is.
        QString description = parts.at(i).trimmed();
        // "DBS event record (*.dbs)" with "*.dbs" is cut to "DBS event record" and rebuilt as "DBS
        // event record (*.dbs)", so masks never appear twice; "*.a;*.b" becomes "*.a *.b".
        if (description.contains(QLatin1Char('('))) description = description.left(description.indexOf(QLatin1Char('('))).trimmed();
        filters << description + QStringLiteral(" (") + masks + QLatin1Char(')');
    }
    return filters;
}

QFileDialog* CreateSaveDialog(QWidget* AOwner, const QString& ATitle, const QString& AInitialFolder,
                              const QString& AFilter, const QString& ADefaultExtension, int AFilterIndex,
                              const QString& AFileName) {
    return CreateFileDialog(AOwner, QFileDialog::AcceptSave, ATitle, AInitialFolder, AFilter, ADefaultExtension,
                            AFilterIndex, AFileName);
}

QFileDialog* CreateOpenDialog(QWidget* AOwner, const QString& ATitle, const QString& AInitialFolder,
                              const QString& AFilter, const QString& ADefaultExtension, int AFilterIndex,
                              const QString& AFileName) {
    return CreateFileDialog(AOwner, QFileDialog::AcceptOpen, ATitle, AInitialFolder, AFilter, ADefaultExtension,
                            AFilterIndex, AFileName);
}

QStringList ExecFileDialog(QFileDialog& ADialog) {
    // An installed answer replaces exec entirely, and its list is returned as it is.
    if (const FileDialogAnswer& answer = InstalledAnswer()) return answer(ADialog);
    if (ADialog.exec() != QDialog::Accepted) return {};
    return ADialog.selectedFiles();
}

FileDialogAnswer InstallFileDialogAnswer(FileDialogAnswer AAnswer) {
    // The old function is moved out before the new one goes in; installing the returned function
    // later restores it.
    FileDialogAnswer previous = std::move(InstalledAnswer());
    InstalledAnswer() = std::move(AAnswer);
    return previous;
}
