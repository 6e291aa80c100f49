/*
 * Builds the export options dialog in code, inside the common picture dialog frame. It has three
 * tabs: signal choices, solution text or picture choices, and column separator options, with their
 * own button groups. FormShow runs on each show from code: it enables choices from the seismogram
 * state and shows either the signal and additional tabs or only the solution tab. RadioClick
 * enables the picture controls only while no text solution is chosen. The size list and the slider
 * are kept in step. The separator field is kept from being left empty by the focus-out filter and
 * by accept.
 */
#include "main/shell/exchange/TfmExport.h"

#include "main/core/messages/MessageBoxes.h"
#include "main/core/preferences/Preferences.h"
#include "main/shell/MainIcons.h"
#include "main/shell/info/InfoPictures.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const char* const EmptySeparatorWarning = "You need to place at least one character here.";

// Sets the object name and returns the widget, so creating, naming and assigning fit in one
// expression.
template <class T>
T* Named(T* AWidget, const char* AName) {
    AWidget->setObjectName(QString::fromLatin1(AName));
    return AWidget;
}

QLabel* Heading(QWidget* AParent, const char* AName, const QString& AText) {
    auto* label = Named(new QLabel(AText, AParent), AName);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QRadioButton* Radio(QWidget* AParent, QButtonGroup* AGroup, const char* AName, const QString& AText) {
    auto* button = Named(new QRadioButton(AText, AParent), AName);
    AGroup->addButton(button);
    return button;
}

// Indented below a heading.
QVBoxLayout* Indented(QVBoxLayout* AParent) {
    auto* layout = new QVBoxLayout();
    layout->setContentsMargins(14, 0, 0, 0);
    layout->setSpacing(3);
    AParent->addLayout(layout);
    return layout;
}

} // namespace

TfmExport::TfmExport(QWidget* AOwner, const SeismogramExportState* ASeismogram)
    : QDialog(AOwner), FHasSeismogram(ASeismogram != nullptr) {
    // Without a state FHasSeismogram is false, and FormShow disables the choices that need a
    // seismogram.
    if (ASeismogram) FSeismogram = *ASeismogram;
    QVBoxLayout* right =
        SetUpPictureDialog(*this, "fmExport", QStringLiteral("Export"), static_cast<int>(MainIcon::Export));
    PageControl = Named(new QTabWidget(this), "PageControl");
    // The pages are made before the tabs are added and before the format buttons are removed
    // below, because those steps use the widgets the pages create.
    TabSignalData = MakeSignalPage();
    TabSolutionData = MakeSolutionPage();
    TabAdditional = MakeAdditionalPage();
    PageControl->addTab(TabSignalData, QStringLiteral("Signal data"));
    PageControl->addTab(TabSolutionData, QStringLiteral("Solution data"));
    PageControl->addTab(TabAdditional, QStringLiteral("Additional"));
    right->addWidget(PageControl, 1);
    const DialogButtons buttons = AddDialogButtons(*this, right, "ButtonExport", QStringLiteral("Export"));
    ButtonHelp = buttons.Help;
    ButtonCancel = buttons.Cancel;
    ButtonExport = buttons.Confirm;

    // Without the cairo pictures only the bitmap and NetPBM stay.
    if (!Tavo::CurrentPreferences().Checked("UseCairo")) {
        // The removed ids run from pfPostScript to pfSVG. The bitmap button, checked by default,
        // stays, and deleting a button also takes it out of its layout.
        for (int id = pfPostScript; id <= pfSVG; ++id) {
            QAbstractButton* item = FormatItems->button(id);
            FormatItems->removeButton(item);
            delete item;
        }
    }
    // Sets the picture controls for the solution choice that is checked at start, which is the XML
    // text, so they start disabled.
    RadioClick();
}

QWidget* TfmExport::MakeSignalPage() {
    auto* page = Named(new QWidget(this), "TabSignalData");
    auto* column = new QVBoxLayout(page);
    column->setSpacing(3);
    SignalChoice = new QButtonGroup(page);
    Label1 = Heading(page, "Label1", QStringLiteral("Text file export"));
    column->addWidget(Label1);
    QVBoxLayout* items = Indented(column);
    ExportSignal = Radio(page, SignalChoice, "ExportSignal", QStringLiteral("Export channel"));
    ExportNetConfig = Radio(page, SignalChoice, "ExportNetConfig", QStringLiteral("Export network configuration (txt)"));
    ExportNCF = Radio(page, SignalChoice, "ExportNCF", QStringLiteral("Export network configuration (ncf)"));
    ExportNetworkXML = Radio(page, SignalChoice, "ExportNetworkXML", QStringLiteral("Export network configuration (xml)"));
    ExportTable = Radio(page, SignalChoice, "ExportTable", QStringLiteral("Export processing table"));
    ExportAllSignals = Radio(page, SignalChoice, "ExportAllSignals", QStringLiteral("Export all channels"));
    for (QWidget* item : {ExportSignal, ExportNetConfig, ExportNCF, ExportNetworkXML, ExportTable, ExportAllSignals})
        items->addWidget(item);

    // The marker pair and the options of "Export all channels", indented below it.
    auto* pair = new QGridLayout();
    pair->setContentsMargins(22, 0, 0, 4);
    Label4 = Named(new QLabel(QStringLiteral("Pomiędzy markerami:"), page), "Label4");
    MarkerType = Named(new QComboBox(page), "MarkerType");
    MarkerType->setMinimumWidth(160);
    ExportHeader = Named(new QCheckBox(QStringLiteral("Export Header"), page), "ExportHeader");
    AllChannels = Named(new QCheckBox(QStringLiteral("All channels"), page), "AllChannels");
    AllChannels->setChecked(true);
    AllChannels->setEnabled(false);
    pair->addWidget(Label4, 0, 0);
    pair->addWidget(MarkerType, 0, 1);
    pair->addWidget(ExportHeader, 1, 0);
    pair->addWidget(AllChannels, 1, 1);
    pair->setColumnStretch(2, 1);
    items->addLayout(pair);

    ExportMarkers = Radio(page, SignalChoice, "ExportMarkers", QStringLiteral("Export markers to QSF file"));
    ExportAsQSF = Radio(page, SignalChoice, "ExportAsQSF", QStringLiteral("Export signal as QSF file"));
    items->addWidget(ExportMarkers);
    items->addWidget(ExportAsQSF);
    column->addStretch(1);
    ExportSignal->setChecked(true);
    return page;
}

QWidget* TfmExport::MakeSolutionPage() {
    auto* page = Named(new QWidget(this), "TabSolutionData");
    auto* column = new QVBoxLayout(page);
    column->setSpacing(3);
    SolutionChoice = new QButtonGroup(page);
    Label9 = Heading(page, "Label9", QStringLiteral("Seismic moment tensor solution"));
    column->addWidget(Label9);
    QVBoxLayout* texts = Indented(column);
    ExportTextTable = Radio(page, SolutionChoice, "ExportTextTable", QStringLiteral("Export SMT solution as text file"));
    ExportCovarianceMatrix =
        Radio(page, SolutionChoice, "ExportCovarianceMatrix", QStringLiteral("Export covariance matrix as text file"));
    ExportSolutionXML =
        Radio(page, SolutionChoice, "ExportSolutionXML", QStringLiteral("Rozwiązanie tensora jako plik XML (*.xml)"));
    for (QWidget* item : {ExportTextTable, ExportCovarianceMatrix, ExportSolutionXML}) texts->addWidget(item);
    column->addSpacing(6);

    Label5 = Heading(page, "Label5", QStringLiteral("Graphical representation of SMT solution"));
    column->addWidget(Label5);
    auto* picture = new QHBoxLayout();
    picture->setContentsMargins(14, 0, 0, 0);
    auto* kinds = new QVBoxLayout();
    kinds->setSpacing(3);
    rbFull = Radio(page, SolutionChoice, "rbFull", QStringLiteral("Full solution"));
    rbTraceNull = Radio(page, SolutionChoice, "rbTraceNull", QStringLiteral("Trace-null solution"));
    rbDoubleCouple = Radio(page, SolutionChoice, "rbDoubleCouple", QStringLiteral("Double-couple solutiom"));
    for (QWidget* item : {rbFull, rbTraceNull, rbDoubleCouple}) kinds->addWidget(item);
    kinds->addStretch(1);
    picture->addLayout(kinds);

    Format = Named(new QGroupBox(QStringLiteral("Format pliku graficznego"), page), "Format");
    FormatItems = new QButtonGroup(Format);
    auto* formats = new QVBoxLayout(Format);
    formats->setSpacing(2);
    const char* const formatTexts[] = {"Bitmapa (*.bmp)", "NetPBM (*.ppm)", "PostScript (*.ps)", "PDF (*.pdf)",
                                       "Portable Network Graphics (*.png)", "Scalable Vector Graphics  (*.svg)"};
    // formatTexts is indexed by the button id, so the ids from pfBitmap to pfSVG must follow the
    // order of these texts.
    for (int id = pfBitmap; id <= pfSVG; ++id) {
        auto* item = new QRadioButton(QString::fromUtf8(formatTexts[id]), Format);
        item->setObjectName(QStringLiteral("FormatItem%1").arg(id));
        FormatItems->addButton(item, id);
        formats->addWidget(item);
    }
    FormatItems->button(pfBitmap)->setChecked(true);
    picture->addWidget(Format, 1);
    column->addLayout(picture);

    auto* size = new QGridLayout();
    size->setContentsMargins(14, 6, 0, 0);
    Label6 = Named(new QLabel(QStringLiteral("Image size"), page), "Label6");
    SizeListBox = Named(new QListWidget(page), "SizeListBox");
    for (const char* entry : {"128 x 128", "256 x 256", "512 x 512", "768 x 768", "1024 x 1024"})
        SizeListBox->addItem(QString::fromLatin1(entry));
    // Exactly five rows high plus the frame, so all five sizes show without scrolling.
    SizeListBox->setFixedHeight(SizeListBox->sizeHintForRow(0) * 5 + 2 * SizeListBox->frameWidth());
    SizeListBox->setMaximumWidth(130);
    Label7 = Named(new QLabel(QStringLiteral("Image size"), page), "Label7");
    Size = Named(new QSlider(Qt::Horizontal, page), "Size");
    // Steps of 128 match the spacing of the listed sizes. SizeChange at the end of this method
    // fills Label8 for the start value.
    Size->setRange(MinPictureSize, MaxPictureSize);
    Size->setPageStep(128);
    Size->setSingleStep(128);
    Size->setTickInterval(128);
    Size->setTickPosition(QSlider::TicksBelow);
    Size->setValue(MinPictureSize);
    Label8 = Named(new QLabel(page), "Label8");
    size->addWidget(Label6, 0, 0);
    size->addWidget(Label7, 0, 1);
    size->addWidget(SizeListBox, 1, 0, 2, 1);
    size->addWidget(Size, 1, 1);
    size->addWidget(Label8, 2, 1, Qt::AlignTop);
    size->setColumnStretch(1, 1);
    column->addLayout(size);
    column->addStretch(1);
    ExportSolutionXML->setChecked(true);

    // buttonClicked comes only from user clicks, not from setChecked, so the constructor calls
    // RadioClick itself.
    connect(SolutionChoice, &QButtonGroup::buttonClicked, this, [this] { RadioClick(); });
    // Both a click and a keyboard move of the current row copy the size into the slider.
    connect(SizeListBox, &QListWidget::itemClicked, this, [this] { SizeListBoxClick(); });
    connect(SizeListBox, &QListWidget::currentRowChanged, this, [this] { SizeListBoxClick(); });
    connect(Size, &QSlider::valueChanged, this, [this] { SizeChange(); });
    SizeChange();
    return page;
}

QWidget* TfmExport::MakeAdditionalPage() {
    auto* page = Named(new QWidget(this), "TabAdditional");
    auto* column = new QVBoxLayout(page);
    column->setSpacing(4);
    Label2 = Heading(page, "Label2", QStringLiteral("Additional parameters:"));
    DefaultSeparator = Named(new QCheckBox(QStringLiteral("Default column separator"), page), "DefaultSeparator");
    DefaultSeparator->setChecked(true);
    Label3 = Named(new QLabel(QStringLiteral("Other separator:"), page), "Label3");
    Separator = Named(new QComboBox(page), "Separator");
    Separator->setEditable(true);
    Separator->addItems({QStringLiteral(";"), QStringLiteral(","), QStringLiteral("%")});
    // The field starts with ";" but stays disabled while the default tab separator is ticked.
    Separator->setEditText(QStringLiteral(";"));
    Separator->setMaximumWidth(100);
    // The combo box takes the focus for its edit field, so its focus events come to the box.
    Separator->installEventFilter(this);
    column->addWidget(Label2);
    auto* options = Indented(column);
    options->addWidget(DefaultSeparator);
    auto* other = new QHBoxLayout();
    other->addWidget(Label3);
    other->addWidget(Separator);
    other->addStretch(1);
    options->addLayout(other);
    column->addStretch(1);
    // clicked is not emitted by setChecked, so FormShow calls DefaultSeparatorClick itself after
    // the state may have changed.
    connect(DefaultSeparator, &QCheckBox::clicked, this, [this] { DefaultSeparatorClick(); });
    DefaultSeparatorClick();
    return page;
}

void TfmExport::showEvent(QShowEvent* AEvent) {
    // Only shows from code (show or exec) rerun FormShow, so restoring the dialog from the window
    // system keeps its current choices.
    if (!AEvent->spontaneous()) FormShow();
    QDialog::showEvent(AEvent);
}

void TfmExport::FormShow() {
    ExportSignal->setEnabled(true);
    ExportAllSignals->setEnabled(true);
    if (FHasSeismogram) {
        // Lowercased so that ".QSF" counts too; the text may appear anywhere in the name.
        QString signalFile = QString::fromStdString(FSeismogram.SignalFileName).toLower();
        ExportNetConfig->setEnabled(FSeismogram.NetworkLoaded);
        ExportTable->setEnabled(FSeismogram.ProcessingRows > 0);
        ExportMarkers->setEnabled(signalFile.contains(QStringLiteral(".qsf")));
    } else {
        ExportNetConfig->setEnabled(false);
        ExportTable->setEnabled(false);
        ExportMarkers->setEnabled(false);
    }
    DefaultSeparatorClick();
    // The first marker type is selected on each show, when there is any.
    if (MarkerType->count() > 0) MarkerType->setCurrentIndex(0);
    SizeChange();
    // Either the two seismogram tabs or the solution tab is visible, never both, and the current
    // tab is set to a visible one.
    PageControl->setTabVisible(PageControl->indexOf(TabSignalData), FHasSeismogram);
    PageControl->setTabVisible(PageControl->indexOf(TabAdditional), FHasSeismogram);
    PageControl->setTabVisible(PageControl->indexOf(TabSolutionData), !FHasSeismogram);
    PageControl->setCurrentWidget(FHasSeismogram ? TabSignalData : TabSolutionData);
}

void TfmExport::DefaultSeparatorClick() { Separator->setEnabled(!DefaultSeparator->isChecked()); }

bool TfmExport::SeparatorExit() {
    // FWarning makes a nested call during the warning return true at once, so only one warning
    // shows at a time.
    if (!Separator->currentText().isEmpty() || FWarning) return true;
    FWarning = true;
    Tavo::ShowWarning(EmptySeparatorWarning);
    // Selecting the text and focusing the field puts the user back into it to type a separator.
    Separator->lineEdit()->selectAll();
    Separator->setFocus(Qt::OtherFocusReason);
    FWarning = false;
    return false;
}

void TfmExport::SizeListBoxClick() {
    const QListWidgetItem* item = SizeListBox->currentItem();
    if (!item) return;
    bool ok = false;
    // The first four characters hold the size: "128 x 128" gives "128 ", trimmed to 128, and "1024
    // x 1024" gives 1024.
    const int size = item->text().left(4).trimmed().toInt(&ok);
    if (ok) Size->setValue(size);
}

void TfmExport::SizeChange() {
    const int n = Size->value();
    // Example: 512 gives "512x512 pixels".
    Label8->setText(QStringLiteral("%1x%1 pixels").arg(n));
}

void TfmExport::RadioClick() {
    const bool picture = PictureChosen();
    for (QWidget* control : {static_cast<QWidget*>(Format), static_cast<QWidget*>(Label6), static_cast<QWidget*>(Label7),
                             static_cast<QWidget*>(Label8), static_cast<QWidget*>(SizeListBox),
                             static_cast<QWidget*>(Size)})
        control->setEnabled(picture);
}

bool TfmExport::PictureChosen() const {
    // All radios of the solution tab are in one exclusive group, so a picture is chosen exactly
    // when one of the three solution kinds is checked.
    return !ExportTextTable->isChecked() && !ExportCovarianceMatrix->isChecked() && !ExportSolutionXML->isChecked();
}

std::string TfmExport::ColumnSeparator() const {
    // A tab when the default box is ticked; otherwise the field's text as UTF-8, which accept
    // keeps from being empty.
    return DefaultSeparator->isChecked() ? std::string("\t") : Separator->currentText().toStdString();
}

int TfmExport::SolutionKind() const {
    // 1 is full, 2 is trace-null and 3 is double-couple; 3 is also the answer when no picture kind
    // is checked.
    if (rbFull->isChecked()) return 1;
    if (rbTraceNull->isChecked()) return 2;
    return 3;
}

// checkedId is -1 when no button is checked, and max turns that into 0.
int TfmExport::FormatIndex() const { return std::max(0, FormatItems->checkedId()); }

int TfmExport::PictureSize() const { return Size->value(); }

void TfmExport::accept() {
    // A custom separator must not be empty, however the dialog is confirmed.
    if (FHasSeismogram && !DefaultSeparator->isChecked() && Separator->currentText().isEmpty()) {
        // Pressing Export moved the focus out of the field, which warned already.
        if (!FExitWarned) SeparatorExit();
        // Returning without calling QDialog::accept keeps the dialog open.
        return;
    }
    QDialog::accept();
}

bool TfmExport::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // Only the separator losing focus is handled, and the event is always passed on to
    // QDialog::eventFilter.
    if (AWatched == Separator && AEvent->type() == QEvent::FocusOut) {
        // Leaving the field inside the dialog; switching to another window is no exit.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(AEvent)->reason();
        // A click on Cancel is no reason to insist.
        const bool cancelling = reason == Qt::MouseFocusReason && QApplication::focusWidget() == ButtonCancel;
        // No warning is given when the focus goes to another window or to a popup such as the
        // combo's own list, on a click on Cancel, when the field is disabled, or while the dialog
        // is hidden.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !cancelling &&
            Separator->isEnabled() && isVisible() && !SeparatorExit()) {
            // FExitWarned tells accept that this focus change has already warned. The zero-delay
            // timer clears it once the events that are already queued, such as the Export press
            // that moved the focus, have been processed.
            FExitWarned = true;
            QTimer::singleShot(0, this, [this] { FExitWarned = false; });
        }
    }
    return QDialog::eventFilter(AWatched, AEvent);
}
