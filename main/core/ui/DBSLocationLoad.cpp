/*
 * Reads a DBS record's location texts into three line edits, either from a named file or from one
 * picked in an open dialog that starts in the input folder; the dialog path ends in the named-file
 * path.
 */
#include "main/core/ui/DBSLocationLoad.h"

#include "main/core/dbs/DBSLocation.h"
#include "main/core/messages/MessageBoxes.h"
#include "main/core/platform/Folders.h"
#include "main/core/ui/FileDialogs.h"

#include <QLineEdit>

#include <memory>

bool LoadDBSLocationFrom(const QString& AFileName, QLineEdit* AX, QLineEdit* AY, QLineEdit* AZ) {
    Tavo::DBSLocationTexts location;
    std::string error;
    // A failed read warns and returns before any setText, so all three edits keep their old texts.
    if (!Tavo::ReadDBSLocation(AFileName.toStdString(), location, error)) {
        Tavo::ShowWarningWith(UnableToImportWarning, AFileName.toStdString());
        return false;
    }
    AX->setText(QString::fromStdString(location.X));
    AY->setText(QString::fromStdString(location.Y));
    AZ->setText(QString::fromStdString(location.Z));
    return true;
}

bool LoadDBSLocation(QWidget* AOwner, QLineEdit* AX, QLineEdit* AY, QLineEdit* AZ) {
    // The unique_ptr frees the dialog on every return; the dialog's single filter comes out as
    // "DBS event record (*.dbs)" and index 1 selects it.
    std::unique_ptr<QFileDialog> dialog(CreateOpenDialog(
        AOwner, QStringLiteral("Import location data from DBS file"),
        QString::fromStdString(Tavo::GetDirectory(Tavo::dkInput)), QStringLiteral("DBS event record (*.dbs)|*.dbs"),
        QStringLiteral("dbs"), 1, QString()));
    const QStringList files = ExecFileDialog(*dialog);
    // Cancel, or an installed answer that returns nothing, gives no files.
    if (files.isEmpty()) return false;
    return LoadDBSLocationFrom(files.first(), AX, AY, AZ);
}
