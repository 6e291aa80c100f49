#pragma once
// The seismogram properties dialog: what the user states about one recording that the waveform
// does not carry (event location, operator, modification date, description, reverse polarity for
// all stations, a global amplification factor) and which network configuration file belongs to a
// recording without station records. One dialog serves every seismogram window in turn: the window
// fills it from its document (TfmMBI::FillPropertiesDialog), runs it and writes it back
// (TfmMBI::ApplyPropertiesDialog).
//
// OK is refused, with a warning and the dialog left open, while a number field holds no number or
// the chosen network file cannot be read, so that writing the dialog back cannot stop half-way.
// Main thread only.
#include <QDialog>
#include <QStringList>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

class TfmSeismogramProperties : public QDialog {
    Q_OBJECT
public:
    explicit TfmSeismogramProperties(QWidget* AOwner = nullptr);

    // Lists network files (full paths): one row each, caption the file name, with the operator,
    // creation date and description of the file (empty for a file that cannot be read). The row
    // named ARemembered is chosen (the last such row); true when there was one. The list is shown.
    bool ListNetworkFiles(const QStringList& APaths, const QString& ARemembered);
    // Shows the station list instead of the network file list.
    void ShowStationList();
    // The file name of the chosen network file row, and its full path; empty when none.
    QString ChosenNetworkFile() const;
    QString ChosenNetworkPath() const;
    // True while the network file list, not the station list, is the one shown.
    bool NetworkFileListShown() const;

    // The checks OK runs: every number field a number, a chosen network file readable. Warns and
    // answers false at the first that fails.
    bool CheckBeforeOK();

    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet3;
    QWidget* RUZASpecyficTable;
    QLabel* MBIFile;
    QLabel* MBIPath;
    QLabel* Date;
    QLabel* Time;
    QStackedWidget* NetworkLists;
    QLabel* Panel3;
    QTreeWidget* ListaPlikowNCF;
    QTreeWidget* Lista;
    QLineEdit* X;
    QLineEdit* Y;
    QLineEdit* Z;
    QPushButton* LoadDBS;
    QLineEdit* AmplificationFactor;
    QCheckBox* Polarization;
    QLineEdit* ModyficationDate;
    QPlainTextEdit* Description;
    QLineEdit* Operator;
    QWidget* RUZAContent;
    QPushButton* Button4;
    QPushButton* Button1; // Help
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

    // Asks for a DBS event record and puts its event location into X, Y and Z.
    void LoadDBSClick();

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    void FormShow();
    void Button1Click();
    void ListaPlikowNCFSelectItem();
};

// The one dialog of the program, made at its first use (owned by the main window when there is one).
TfmSeismogramProperties& SeismogramPropertiesDialog();

// Runs the dialog modally and answers its result (QDialog::Accepted for OK). Tests install a runner
// that answers without a person; null goes back to exec(). Returns the previous runner.
using SeismogramPropertiesRunner = std::function<int(TfmSeismogramProperties&)>;
SeismogramPropertiesRunner InstallSeismogramPropertiesRunner(SeismogramPropertiesRunner ARunner);
int RunSeismogramProperties(TfmSeismogramProperties& ADialog);
