#pragma once
// The print options dialog of a result window: header text, which solutions are drawn, and the
// footnote (rows of a DBS event-record file, or free text), with a preview of the page.
//
// The dialog works on its own choices: previews never change the result window. After "Print"
// the result window reads Choices() and prints (TfmOutput::PrintPageEx). The footnote is the DBS
// rows ("key = value", every row, in list order) with "Use loaded information", or the lines of
// the memo with "Use below description"; the memo starts with the job's footnote lines.
#include <QDialog>
#include <QImage>

#include "main/results/output/TfmOutput.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

class TfmPrintForm : public QDialog {
    Q_OBJECT
public:
    // AOwner: the result window whose page is previewed (any other owner: no preview).
    explicit TfmPrintForm(QWidget* AOwner);

    // The choices as the controls hold them now.
    PrintChoices Choices() const;
    // Redraws the preview from the current choices (a page that cannot be laid out shows white).
    void UpdatePicture();
    // Shows a page rendered elsewhere.
    void SetPreview(const QImage& APage);
    // The footnote source: 0 "Use loaded information" (DBS rows), 1 "Use below description".
    int UseDBSIndex() const;
    void SetUseDBSIndex(int AIndex);
    // Reads a DBS file into the key list (as the "Load file" button does after its dialog).
    void LoadDBSFile(const QString& AFileName);
    const QImage& PreviewPage() const { return FPreview; }

    QTabWidget* PageControl1;
    QWidget* TabGeneral;
    QWidget* TabFootnote;
    QLineEdit* Description;
    QCheckBox* DrawFullSolution;
    QCheckBox* DrawTraceNullSolution;
    QCheckBox* DrawDoubleCoupleSolution;
    QGroupBox* UseDBS;
    QRadioButton* UseDBS0;
    QRadioButton* UseDBS1;
    QPushButton* LoadFile;
    QTreeWidget* DBSList;
    QPlainTextEdit* DescriptionText;
    QLabel* Preimage;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    void UseDBSClick();
    void LoadFileClick();
    void DBSListClick();

    TfmOutput* FOwner;
    QImage FPreview;
};
