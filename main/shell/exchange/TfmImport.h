#pragma once
// The choice of the import command: the onsets of an observatory phase file as markers of the
// active seismogram window (the default), a network file of the older moment tensor program
// converted into a network configuration file, or the event location of a DBS event record.
// Created per use with the main window as owner, shown modally and freed. Main thread only.
#include <QDialog>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

class TfmImport : public QDialog {
    Q_OBJECT
public:
    explicit TfmImport(QWidget* AOwner);

    QLabel* Label5;
    QRadioButton* ImportFromPHASE;
    QLabel* Label2;
    QRadioButton* ImportFromNET;
    QLabel* Label3;
    QRadioButton* ImportFromDBS;
    QLabel* Label4;
    QButtonGroup* ImportChoice;
    QPushButton* ButtonContinue;
    QPushButton* ButtonCancel;
    QPushButton* ButtonHelp;

protected:
    void showEvent(QShowEvent* AEvent) override;
};
