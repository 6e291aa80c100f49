/*
 * The print options dialog of a result window: a two-tab form (header text and which balls to
 * draw, then the footnote source) beside a half-size preview of the page. Every change of a choice
 * re-renders the preview through the owning result window's RenderPrintPage, passing the choices
 * that Choices() gathers from the controls. The footnotes come either from the rows of a loaded
 * DBS file or from the free text box, as the radio pair decides. Ticking rows of the DBS list
 * stores each key's check state in the settings.
 */
#include "main/results/output/TfmPrintForm.h"

#include "main/core/dbs/DBSFile.h"
#include "main/core/helpers/ExceptionMessage.h"
#include "main/core/manual/ManualOpener.h"
#include "main/core/messages/MessageBoxes.h"
#include "main/core/platform/Folders.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/ui/FileDialogs.h"
#include "main/core/ui/PrintSupport.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

using namespace Tavo;

namespace {

// The preview's page: 748 x 1077 pixels at 96 dots per inch, shown at half size.
constexpr int PreviewWidth = 748;
constexpr int PreviewHeight = 1077;

// Gives the label the object name AName and a bold copy of its own font; the dialog uses it for
// section headings.
QLabel* BoldLabel(const QString& AName, const QString& AText, QWidget* AParent) {
    auto* label = new QLabel(AText, AParent);
    label->setObjectName(AName);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// qobject_cast yields null when AOwner is not a TfmOutput; the dialog then starts with empty texts
// and UpdatePicture never renders.
TfmPrintForm::TfmPrintForm(QWidget* AOwner) : QDialog(AOwner), FOwner(qobject_cast<TfmOutput*>(AOwner)) {
    setObjectName("fmPrintForm");
    setWindowTitle("Print properties");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* outer = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    PageControl1->setMinimumWidth(340);

    TabGeneral = new QWidget;
    TabGeneral->setObjectName("TabGeneral");
    auto* general = new QVBoxLayout(TabGeneral);
    general->addWidget(BoldLabel("Label2", "Header", TabGeneral));
    general->addWidget(new QLabel("Additional description", TabGeneral));
    Description = new QLineEdit(TabGeneral);
    Description->setObjectName("Description");
    general->addWidget(Description);
    general->addSpacing(8);
    general->addWidget(BoldLabel("Label5", "Source moment tensor solutions", TabGeneral));
    DrawFullSolution = new QCheckBox("Draw full solution", TabGeneral);
    DrawFullSolution->setObjectName("DrawFullSolution");
    DrawTraceNullSolution = new QCheckBox("Draw trace-null solution", TabGeneral);
    DrawTraceNullSolution->setObjectName("DrawTraceNullSolution");
    DrawDoubleCoupleSolution = new QCheckBox("Draw double-couple solution", TabGeneral);
    DrawDoubleCoupleSolution->setObjectName("DrawDoubleCoupleSolution");
    // All three boxes start checked, so the first preview shows every ball; each toggle re-renders
    // the preview.
    for (QCheckBox* box : {DrawFullSolution, DrawTraceNullSolution, DrawDoubleCoupleSolution}) {
        box->setChecked(true);
        general->addWidget(box);
        connect(box, &QCheckBox::toggled, this, &TfmPrintForm::UpdatePicture);
    }
    general->addStretch(1);
    PageControl1->addTab(TabGeneral, "General");

    TabFootnote = new QWidget;
    TabFootnote->setObjectName("TabFootnote");
    auto* footnote = new QVBoxLayout(TabFootnote);
    footnote->addWidget(BoldLabel("Label6", "Footer", TabFootnote));
    UseDBS = new QGroupBox("Use DBS file", TabFootnote);
    UseDBS->setObjectName("UseDBS");
    auto* choice = new QVBoxLayout(UseDBS);
    UseDBS0 = new QRadioButton("Use loaded information", UseDBS);
    UseDBS0->setObjectName("UseDBS0");
    UseDBS1 = new QRadioButton("Use below description", UseDBS);
    UseDBS1->setObjectName("UseDBS1");
    choice->addWidget(UseDBS0);
    choice->addWidget(UseDBS1);
    // The free text is the starting footnote source; the UseDBSClick call at the end of the
    // constructor sets which controls are enabled to match.
    UseDBS1->setChecked(true);
    footnote->addWidget(UseDBS);
    LoadFile = new QPushButton("Load file", TabFootnote);
    LoadFile->setObjectName("LoadFile");
    footnote->addWidget(LoadFile, 0, Qt::AlignLeft);
    DBSList = new QTreeWidget(TabFootnote);
    DBSList->setObjectName("DBSList");
    DBSList->setColumnCount(2);
    DBSList->setHeaderLabels({"Key", "Value"});
    DBSList->setRootIsDecorated(false);
    // With sorting on, topLevelItem(i) follows the sorted order, so Choices() writes the footnotes
    // in ascending key order.
    DBSList->setSortingEnabled(true);
    DBSList->sortByColumn(0, Qt::AscendingOrder);
    DBSList->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    footnote->addWidget(DBSList, 2);
    DescriptionText = new QPlainTextEdit(TabFootnote);
    DescriptionText->setObjectName("DescriptionText");
    footnote->addWidget(DescriptionText, 1);
    PageControl1->addTab(TabFootnote, "Footnote");
    body->addWidget(PageControl1);

    auto* previewColumn = new QVBoxLayout;
    previewColumn->addWidget(new QLabel("Preview", this));
    Preimage = new QLabel(this);
    Preimage->setObjectName("Preimage");
    // The page is rendered at its full 748 x 1077 and scaled into this 374 x 538 label.
    Preimage->setFixedSize(PreviewWidth / 2, PreviewHeight / 2);
    Preimage->setScaledContents(true);
    Preimage->setFrameShape(QFrame::Box);
    previewColumn->addWidget(Preimage);
    previewColumn->addStretch(1);
    body->addLayout(previewColumn);

    auto* buttons = new QHBoxLayout;
    Button3 = new QPushButton("Print properties", this);
    Button3->setObjectName("Button3");
    Button4 = new QPushButton("Help", this);
    Button4->setObjectName("Button4");
    Button1 = new QPushButton("Print", this);
    Button1->setObjectName("Button1");
    Button1->setDefault(true);
    Button2 = new QPushButton("Cancel", this);
    Button2->setObjectName("Button2");
    buttons->addWidget(Button3);
    buttons->addWidget(Button4);
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    outer->addLayout(buttons);

    // The dialog's own starting choices: the job's header text and footnote lines.
    if (FOwner) {
        // The texts are set before the textChanged connections below, so filling them triggers no
        // render.
        Description->setText(QString::fromStdString(FOwner->JobCopy().Description));
        QStringList lines;
        for (const std::string& line : FOwner->JobCopy().DBSFile) lines << QString::fromStdString(line);
        DescriptionText->setPlainText(lines.join('\n'));
    }

    // Only UseDBS0 is connected; the two radios are exclusive within their group box, so checking
    // either one toggles UseDBS0 as well.
    connect(UseDBS0, &QRadioButton::toggled, this, &TfmPrintForm::UseDBSClick);
    connect(Description, &QLineEdit::textChanged, this, &TfmPrintForm::UpdatePicture);
    connect(DescriptionText, &QPlainTextEdit::textChanged, this, &TfmPrintForm::UpdatePicture);
    connect(LoadFile, &QPushButton::clicked, this, &TfmPrintForm::LoadFileClick);
    connect(DBSList, &QTreeWidget::itemChanged, this, &TfmPrintForm::DBSListClick);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, [this] { PrintProperties(this); });
    connect(Button4, &QPushButton::clicked, this, [] { OpenManualAt("pr01"); });
    // Sets the enabled states and renders the first preview.
    UseDBSClick();
}

void TfmPrintForm::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    // Repeated here so that a source chosen through SetUseDBSIndex between construction and
    // showing is reflected in the enabled controls and the preview.
    UseDBSClick();
    UpdatePicture();
}

// 0 means the loaded DBS list, 1 the free text below it.
int TfmPrintForm::UseDBSIndex() const { return UseDBS0->isChecked() ? 0 : 1; }

void TfmPrintForm::SetUseDBSIndex(int AIndex) { (AIndex == 0 ? UseDBS0 : UseDBS1)->setChecked(true); }

void TfmPrintForm::UseDBSClick() {
    const bool loaded = UseDBSIndex() == 0;
    // Exactly one footnote source is editable at a time: the list and its load button, or the text
    // box.
    DBSList->setEnabled(loaded);
    LoadFile->setEnabled(loaded);
    DescriptionText->setEnabled(!loaded);
    UpdatePicture();
}

PrintChoices TfmPrintForm::Choices() const {
    PrintChoices choices;
    choices.Description = Description->text().toStdString();
    choices.Full = DrawFullSolution->isChecked();
    choices.TraceNull = DrawTraceNullSolution->isChecked();
    choices.DoubleCouple = DrawDoubleCoupleSolution->isChecked();
    // Every row becomes a footnote whether or not it is checked, written as "key = value"; a row
    // with key "Station" and value "KWP" gives "Station = KWP".
    if (UseDBSIndex() == 0) {
        for (int i = 0; i < DBSList->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = DBSList->topLevelItem(i);
            choices.Footnotes.push_back((row->text(0) + " = " + row->text(1)).toStdString());
        }
    } else {
        const QString text = DescriptionText->toPlainText();
        if (!text.isEmpty()) {
            QStringList lines = text.split('\n');
            // Only one trailing empty line is dropped: "a\nb\n" gives "a" and "b", while "a\n\n"
            // gives "a" and an empty line. An empty text gives no footnotes at all.
            if (lines.last().isEmpty()) lines.removeLast();
            for (const QString& line : lines) choices.Footnotes.push_back(line.toStdString());
        }
    }
    return choices;
}

void TfmPrintForm::SetPreview(const QImage& APage) {
    FPreview = APage;
    Preimage->setPixmap(QPixmap::fromImage(APage));
}

void TfmPrintForm::UpdatePicture() {
    if (!FOwner) return;
    QImage page;
    try {
        // The preview is the printer page at 96 dots per inch, with the dialog's choices in place
        // of the window's own print flags.
        page = FOwner->RenderPrintPage(96, 96, PreviewWidth, PreviewHeight, true, Choices());
    } catch (...) {
        // The print command reports a page that cannot be laid out; the preview stays white.
        page = QImage(PreviewWidth, PreviewHeight, QImage::Format_RGB32);
        page.fill(Qt::white);
    }
    SetPreview(page);
}

void TfmPrintForm::LoadDBSFile(const QString& AFileName) {
    // Without the blocker, clearing and refilling the list would fire itemChanged, and
    // DBSListClick would store every key as unchecked while the list is still being filled.
    const QSignalBlocker blocker(DBSList);
    DBSList->clear();
    DBSFile file;
    // A file of a size the reader does not know adds nothing: the list stays empty.
    if (file.Load(AFileName.toStdString())) {
        // Keys and values are paired by index up to the shorter list, so any surplus entries are
        // dropped. Each row gets an unchecked box in the key column.
        for (std::size_t i = 0; i < file.Keys.size() && i < file.Values.size(); ++i) {
            auto* row = new QTreeWidgetItem(DBSList);
            row->setText(0, QString::fromStdString(file.Keys[i]));
            row->setText(1, QString::fromStdString(file.Values[i]));
            row->setCheckState(0, Qt::Unchecked);
        }
    }
}

void TfmPrintForm::LoadFileClick() {
    std::unique_ptr<QFileDialog> dialog(CreateOpenDialog(this, "Odczytaj info file",
                                                         QString::fromStdString(GetDirectory(dkInput)),
                                                         "Info files (*.dbs,*.??s)|*.dbs;*.??s", "", 1, ""));
    // A cancelled dialog gives no name, which leaves the previously loaded list as it was.
    const QStringList chosen = ExecFileDialog(*dialog);
    if (!chosen.isEmpty()) LoadDBSFile(chosen.front());
    // Rendered even after a cancel; this is harmless because the choices did not change.
    UpdatePicture();
}

void TfmPrintForm::DBSListClick() {
    // Any change to a row, a check included, rewrites the state of every row, not only the row
    // that changed.
    if (DBSList->topLevelItemCount() == 0) return;
    try {
        SettingsStore& store = Settings();
        // The writes are grouped in a batch and committed together after the loop.
        SettingsBatch batch(store);
        for (int i = 0; i < DBSList->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = DBSList->topLevelItem(i);
            const std::string key = row->text(0).toStdString();
            // The store escapes what a name from the file holds; an empty name cannot be stored.
            if (key.empty()) continue;
            store.WriteBool("DBSKeys", key, row->checkState(0) == Qt::Checked);
        }
        batch.Commit();
    } catch (...) {
        // A failure is only reported as a warning: the dialog stays open and the checks shown in
        // the list stay as they are.
        std::string message;
        CurrentExceptionMessage(message);
        ShowWarning("The choice of footnote keys could not be stored: " + message);
    }
}
