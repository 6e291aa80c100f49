#pragma once
// The options dialog of the export command: what of the active window is written.
//
// With a seismogram window the pages "Signal data" (a channel, the channels between a marker pair,
// the network as text, .ncf or XML, the processing table, the markers into the signal file, the
// signal as a signal file) and "Additional" (the column separator) are shown; without one, only
// "Solution data" (the solution as text, covariance matrix or XML, or a picture of one solution in
// one of the formats at 128 to 1024 pixels). Without the preference "UseCairo" only the bitmap and
// NetPBM formats are offered (their indexes 0 and 1 stay).
//
// An empty custom separator is refused when the field is left and when Export is pressed (the
// dialog then stays open). Created per use with the main window as owner, shown modally and freed.
// Main thread only.
#include <QDialog>
#include <QString>

#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;

// What the dialog shows of the active seismogram window.
struct SeismogramExportState {
    bool NetworkLoaded = false;  // the window has loaded its network configuration
    int ProcessingRows = 0;      // rows of its processing list
    std::string SignalFileName;  // the full name of its signal container's file
};

class TfmExport : public QDialog {
    Q_OBJECT
public:
    // Picture formats by their index in Format.
    enum PictureFormat : int { pfBitmap = 0, pfNetPBM, pfPostScript, pfPDF, pfPNG, pfSVG };
    static constexpr int MinPictureSize = 128;
    static constexpr int MaxPictureSize = 1024;

    // ASeismogram: the active seismogram window's state, or null without one (then the solution page).
    TfmExport(QWidget* AOwner, const SeismogramExportState* ASeismogram);

    // --- Handlers ---
    void DefaultSeparatorClick();
    // True when the separator is acceptable; otherwise warns, selects the text and focuses it.
    bool SeparatorExit();
    void SizeListBoxClick();
    void SizeChange();
    void RadioClick();

    // --- Choices read by the command ---
    // A tab when DefaultSeparator is ticked, otherwise the whole text of Separator.
    std::string ColumnSeparator() const;
    // 1 full, 2 trace-null, 3 double-couple (any other choice).
    int SolutionKind() const;
    // True when a picture of one solution is chosen.
    bool PictureChosen() const;
    // The index of the chosen picture format (PictureFormat).
    int FormatIndex() const;
    int PictureSize() const;

    // Signal data page.
    QLabel* Label1;
    QRadioButton* ExportSignal;
    QRadioButton* ExportNetConfig;
    QRadioButton* ExportNCF;
    QRadioButton* ExportNetworkXML;
    QRadioButton* ExportTable;
    QRadioButton* ExportAllSignals;
    QLabel* Label4;
    QComboBox* MarkerType;
    QCheckBox* ExportHeader;
    QCheckBox* AllChannels;
    QRadioButton* ExportMarkers;
    QRadioButton* ExportAsQSF;
    QButtonGroup* SignalChoice;
    // Solution data page.
    QLabel* Label9;
    QRadioButton* ExportTextTable;
    QRadioButton* ExportCovarianceMatrix;
    QRadioButton* ExportSolutionXML;
    QLabel* Label5;
    QRadioButton* rbFull;
    QRadioButton* rbTraceNull;
    QRadioButton* rbDoubleCouple;
    QButtonGroup* SolutionChoice;
    QGroupBox* Format;
    QButtonGroup* FormatItems;
    QLabel* Label6;
    QListWidget* SizeListBox;
    QLabel* Label7;
    QSlider* Size;
    QLabel* Label8;
    // Additional page.
    QLabel* Label2;
    QCheckBox* DefaultSeparator;
    QLabel* Label3;
    QComboBox* Separator;
    // The pages and the buttons.
    QTabWidget* PageControl;
    QWidget* TabSignalData;
    QWidget* TabSolutionData;
    QWidget* TabAdditional;
    QPushButton* ButtonCancel;
    QPushButton* ButtonExport;
    QPushButton* ButtonHelp;

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void FormShow();
    QWidget* MakeSignalPage();
    QWidget* MakeSolutionPage();
    QWidget* MakeAdditionalPage();

    bool FHasSeismogram;
    SeismogramExportState FSeismogram;
    // Set while the exit warning is up, so the focus it takes does not warn again.
    bool FWarning = false;
    // Set when leaving the field warned, until the events of that user action are handled.
    bool FExitWarned = false;
};
