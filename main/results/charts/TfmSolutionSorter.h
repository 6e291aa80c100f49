#pragma once
// The modal dialog "Input data auto sorter": the automatic input filters that decide which
// channels of a seismogram take part in an inversion (a channel-count filter and a distance
// filter). It shows the eight filter values of GlobalGeneralData; "Update..." stores them in the
// settings key "AutoFilters" and in GlobalGeneralData; "Close" keeps neither. Every change of a
// control enables "Update...". The caller (the main window) applies the filters to the active
// seismogram window after the dialog closes.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;

class TfmSolutionSorter : public QDialog {
    Q_OBJECT
public:
    // Component name of the dialog: its opacity is stored under this name.
    static constexpr const char* FormName = "fmSolutionSorter";
    static constexpr int MinimumStationLimit = 8;
    static constexpr int MaximumStationLimit = 1000;

    explicit TfmSolutionSorter(QWidget* AOwner = nullptr);

    // Which controls can be used, by the master switch, the two filter switches and the comparison.
    void EnableControls();

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    void ReadGeneralData();
    void UpdateButtonClick();
    void StateChange();

    bool FShown = false;
    QCheckBox* FUseFilters = nullptr;
    QLabel* FLabel4 = nullptr;
    QCheckBox* FStationLimitEnabled = nullptr;
    QLabel* FLabel1 = nullptr;
    QSpinBox* FStationLimit = nullptr;
    QLabel* FLabel2 = nullptr;
    QComboBox* FSortDistance = nullptr;
    QLabel* FLabel3 = nullptr;
    QCheckBox* FDistanceLimiter = nullptr;
    QComboBox* FDistanceRange = nullptr;
    QLineEdit* FDistanceStart = nullptr;
    QLineEdit* FDistanceEnd = nullptr;
    QSlider* FOpacityMeter = nullptr;
    QPushButton* FUpdateButton = nullptr;
    QPushButton* FCloseButton = nullptr;
    QPushButton* FHelpButton = nullptr;
};
