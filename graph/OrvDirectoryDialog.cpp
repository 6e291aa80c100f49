/*
 * Wraps a non-native Qt folder dialog. Execute shows it modally, stores the first selected path
 * and reports ok or cancel. BrowseFlags translates the style bit set into another numbering.
 */
#include "graph/OrvDirectoryDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QWidget>

namespace Orvanda {

TOrvDirectoryDialog::TOrvDirectoryDialog(QObject* AOwner) : QObject(AOwner) {}

unsigned TOrvDirectoryDialog::BrowseFlags() const {
    static constexpr unsigned flags[] = {0x1000, 0x2000, 0x0002, 0x0008, 0x0001};
    unsigned out = 0;
    // Bit i of Style selects flags[i]; bits above odsDirsOnly are ignored.
    for (int i = 0; i <= odsDirsOnly; ++i)
        if (Style & DirStyle(TOrvDirStyle(i))) out |= flags[i];
    return out;
}

int TOrvDirectoryDialog::Execute() {
    QWidget* owner = qobject_cast<QWidget*>(parent());
    // The dialog starts at the root of the file system, not at the last folder.
    QFileDialog dialog(owner ? owner->window() : nullptr, QString::fromStdString(Title), QDir::rootPath());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    // OnShow receives this non-native dialog, so callers can reach its widgets.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (OnShow) OnShow(&dialog);
    // On cancel, Directory keeps its previous value.
    if (dialog.exec() != QDialog::Accepted) return ResultCancel;
    const QStringList chosen = dialog.selectedFiles();
    // An accepted dialog with no selection stores an empty string.
    FDirectory = chosen.isEmpty() ? std::string() : chosen.first().toStdString();
    return ResultOk;
}

} // namespace Orvanda
