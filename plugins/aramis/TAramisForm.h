#pragma once
// The conversion window of the ARAMIS plug-in: the user collects recorder files, loads the station
// file of the older moment tensor program, types the event location of each recorder file and
// converts every readable recorder file into a signal file of the program's own format beside it.
// Every text of the window is Polish. Shown modally for one plug-in call; nothing of it survives
// but the station file's path in the settings ("NetFile" of "Plugins\qpl_aramis") and the files
// written. Reports go through the host's reporter, file dialogs through the program's factories.
//
// Main thread only.
#include "plugins/aramis/BrennikNetFile.h"

#include <QDialog>
#include <QString>

class QItemSelection;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace Orvanda {

class TAramisForm : public QDialog {
    Q_OBJECT
public:
    // Columns of FileList.
    enum FileColumn { ColName = 0, ColPath, ColDate, ColStatus, ColX, ColY, ColZ };
    // Settings key and value that remember the station file.
    static constexpr const char* NetFileKey = "Plugins\\qpl_aramis";
    static constexpr const char* NetFileValue = "NetFile";

    explicit TAramisForm(QWidget* AOwner = nullptr);
    ~TAramisForm() override;

    // Controls (objectNames as the members' names).
    QPushButton* ConvertButton = nullptr;
    QPushButton* HelpButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QTreeWidget* FileList = nullptr;
    QPushButton* AddNewFiles = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* LabelX = nullptr;
    QLabel* LabelY = nullptr;
    QLabel* LabelZ = nullptr;
    QLineEdit* X = nullptr;
    QLineEdit* Y = nullptr;
    QLineEdit* Z = nullptr;
    QPushButton* UpdateLine = nullptr;
    QTreeWidget* NetList = nullptr;
    QPushButton* LoadNET = nullptr;

    // The loaded station file.
    NetDataStruct NetData;

    // "Dodaj pliki...": recorder files chosen in the dialog become rows; then every row is checked.
    void AddNewFilesClick();
    // Appends a row for a recorder file (initial texts; not yet checked).
    void AddFileRow(const QString& APath);
    // Checks every row that is not "Prawidłowy": its status, and its start when readable.
    void CheckFiles();
    // "Dodaj plik...": a station file chosen in the dialog is loaded.
    void LoadNETClick();
    // Parses the station file into NetData and NetList and remembers its path; false when it does
    // not exist, has no lines or has a faulty line (reported).
    bool LoadNetFile(const QString& APath);
    // Appends one NetList row per station of NetData.
    void ShowStations();
    // Leaving X, Y or Z: the text is tidied when it is a number; otherwise it stays, selected,
    // with the focus kept in the field.
    void CheckIfNumber(QLineEdit* ASender);
    // "Uaktualnij...": the three numbers into the selected row; none when one is no number.
    void UpdateLineClick();
    // "Konwertuj...": every row "Prawidłowy" is converted; then the window closes.
    void ConvertButtonClick();
    // Enables or disables the location fields, their labels and "Uaktualnij...".
    void SetLocationEnabled(bool AEnabled);

protected:
    void showEvent(QShowEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void BuildForm();
    void FormShow();
    void TestConvert();
    void FileListSelectItem(const QItemSelection& ASelected, const QItemSelection& ADeselected);
    QTreeWidgetItem* SelectedRow() const;

    bool FShown = false;
};

// The general number text of a location value as the window writes it back.
QString LocationText(double AValue);

} // namespace Orvanda
