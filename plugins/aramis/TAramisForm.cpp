/*
 * Builds a modal dialog in code and drives a conversion from three pieces of state. FileList rows
 * hold each recorder file's path, status and location as text. NetData holds the parsed station
 * file, mirrored row by row in NetList, and the X, Y and Z edits show and change the location of
 * the selected row. Adding files appends rows, and CheckFiles then reads each unchecked header. On
 * the first show the remembered station file is loaded. Convert hands every valid row's location
 * texts and NetData to ConvertAramisFile and then closes the dialog.
 */
#include "plugins/aramis/TAramisForm.h"

#include "main/core/OrvException.h"
#include "main/core/helpers/MessageValues.h"
#include "main/core/messages/MessageBoxes.h"
#include "main/core/platform/AtomicFile.h"
#include "main/core/platform/DateTime.h"
#include "main/core/platform/Folders.h"
#include "main/core/platform/Numbers.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/ui/FileDialogs.h"
#include "main/core/ui/NumberEdit.h"
#include "main/core/ui/PlainText.h"
#include "plugins/aramis/AramisConversion.h"
#include "plugins/aramis/AramisRecorder.h"

#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>
#include <tuple>

namespace Orvanda {

namespace {

// Bridges the std::string texts of the core helpers and Qt's strings; fromStdString and
// toStdString both treat the bytes as UTF-8, so the Polish texts survive the round trip.
QString Q(const std::string& AText) { return QString::fromStdString(AText); }
std::string S(const QString& AText) { return AText.toStdString(); }

// Makes a flat list: no expand decoration since rows never have children, uniform row heights,
// focus drawn across the whole row and every column sized to its contents; BuildForm then
// overrides the path and status columns of FileList.
QTreeWidget* MakeList(QWidget* AParent, const char* AName, const QStringList& AColumns) {
    auto* list = new QTreeWidget(AParent);
    list->setObjectName(QLatin1String(AName));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setHeaderLabels(AColumns);
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list->header()->setStretchLastSection(false);
    return list;
}

// Auto-default is off because in a QDialog an auto-default button is the one Enter presses, and
// with every button made here Enter in a location field presses none of them.
QPushButton* MakeButton(QWidget* AParent, const char* AName, const char* ACaption) {
    auto* button = new QPushButton(QString::fromUtf8(ACaption), AParent);
    button->setObjectName(QLatin1String(AName));
    button->setAutoDefault(false);
    return button;
}

QLabel* MakeLabel(QWidget* AParent, const char* AName, const char* ACaption) {
    auto* label = new QLabel(QString::fromUtf8(ACaption), AParent);
    label->setObjectName(QLatin1String(AName));
    return label;
}

} // namespace

// Both the edits and the FileList location columns are written through this one function, so a
// value copied from a row into an edit and back keeps the same text.
QString LocationText(double AValue) { return Q(Tavo::FloatToStr(AValue)); }

namespace {
// Pixels of the status column: "Prawidłowy" whole, a longer status cut (its hint shows it).
constexpr int StatusColumnWidth = 220;
} // namespace

// The provisional title is replaced by FormShow on the first show; BuildForm creates every
// control, so all member pointers are set once the constructor returns.
TAramisForm::TAramisForm(QWidget* AOwner) : QDialog(AOwner) {
    setObjectName(QStringLiteral("AramisForm"));
    setWindowTitle(QStringLiteral("Aramis "));
    BuildForm();
}

TAramisForm::~TAramisForm() = default;

void TAramisForm::BuildForm() {
    auto* layout = new QVBoxLayout(this);

    // Recorder files with the location of the selected one beside them.
    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("Panel2"));
    auto* topLayout = new QGridLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(MakeLabel(top, "Label1", "Pliki poddawane konwersji"), 0, 0);
    FileList = MakeList(top, "FileList",
                        {QStringLiteral("Nazwa"), QStringLiteral("Ścieżka"), QStringLiteral("Data"),
                         QStringLiteral("Status"), QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")});
    // At most one row is selected, which SelectedRow and FileListSelectItem rely on when they take
    // the first selected item.
    FileList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are not edited in place: the location columns change only through Uaktualnij..., and
    // status and date only through CheckFiles.
    FileList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The path takes the room the other columns leave, shortened in its middle (the folder). A
    // status that says what is wrong with a file is long: it keeps a width of its own, and its
    // hint holds it whole.
    FileList->header()->setSectionResizeMode(ColPath, QHeaderView::Stretch);
    FileList->header()->setSectionResizeMode(ColStatus, QHeaderView::Interactive);
    // The section must be Interactive for resizeSection to hold; under the ResizeToContents mode
    // set by MakeList the header would size it to its text instead.
    FileList->header()->resizeSection(ColStatus, StatusColumnWidth);
    FileList->setTextElideMode(Qt::ElideMiddle);
    topLayout->addWidget(FileList, 1, 0);

    auto* side = new QVBoxLayout;
    AddNewFiles = MakeButton(top, "AddNewFiles", "Dodaj pliki...");
    side->addWidget(AddNewFiles);
    side->addSpacing(12);
    Label3 = MakeLabel(top, "Label3", "Lokalizacja");
    side->addWidget(Label3);
    auto* location = new QGridLayout;
    LabelX = MakeLabel(top, "LabelX", "X");
    LabelY = MakeLabel(top, "LabelY", "Y");
    LabelZ = MakeLabel(top, "LabelZ", "Z");
    X = new QLineEdit(top);
    Y = new QLineEdit(top);
    Z = new QLineEdit(top);
    int row = 0;
    // Each edit gets its object name and the form as its event filter, so that losing focus
    // reaches eventFilter, and its label as buddy; row places the three pairs in rows 0, 1 and 2
    // of the location grid.
    for (auto [label, edit, name] : {std::tuple{LabelX, X, "X"}, std::tuple{LabelY, Y, "Y"}, std::tuple{LabelZ, Z, "Z"}}) {
        edit->setObjectName(QLatin1String(name));
        edit->setMaximumWidth(110);
        edit->installEventFilter(this);
        label->setBuddy(edit);
        location->addWidget(label, row, 0);
        location->addWidget(edit, row, 1);
        ++row;
    }
    side->addLayout(location);
    UpdateLine = MakeButton(top, "UpdateLine", "Uaktualnij...");
    side->addWidget(UpdateLine);
    side->addStretch(1);
    topLayout->addLayout(side, 1, 1);
    topLayout->setColumnStretch(0, 1);
    // The stretch factors 3 and 4 split spare height between this panel and the station panel; the
    // button row added later takes only its own height.
    layout->addWidget(top, 3);

    // The stations of the loaded station file.
    auto* middle = new QWidget(this);
    middle->setObjectName(QStringLiteral("Panel3"));
    auto* middleLayout = new QGridLayout(middle);
    middleLayout->setContentsMargins(0, 0, 0, 0);
    middleLayout->addWidget(MakeLabel(middle, "Label2", "Konfiguracja sieci sejsmometrycznej"), 0, 0);
    NetList = MakeList(middle, "NetList",
                       {QStringLiteral("Nazwa"), QStringLiteral("Numer"), QStringLiteral("Składowa"),
                        QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z"), QStringLiteral("Gęstość"),
                        QStringLiteral("Prędkość"), QStringLiteral("Kalibracja")});
    NetList->setSelectionMode(QAbstractItemView::SingleSelection);
    middleLayout->addWidget(NetList, 1, 0);
    LoadNET = MakeButton(middle, "LoadNET", "Dodaj plik...");
    auto* netSide = new QVBoxLayout;
    netSide->addWidget(LoadNET);
    netSide->addStretch(1);
    middleLayout->addLayout(netSide, 1, 1);
    middleLayout->setColumnStretch(0, 1);
    layout->addWidget(middle, 4);

    // The closing buttons.
    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("Panel1"));
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 4, 0, 0);
    bottomLayout->addStretch(1);
    ConvertButton = MakeButton(bottom, "ConvertButton", "Konwertuj...");
    // Konwertuj... starts disabled and only TestConvert enables it; Pomoc stays disabled and has
    // no handler connected.
    ConvertButton->setEnabled(false);
    HelpButton = MakeButton(bottom, "HelpButton", "Pomoc");
    HelpButton->setEnabled(false);
    CancelButton = MakeButton(bottom, "CancelButton", "Anuluj");
    for (QPushButton* button : {ConvertButton, HelpButton, CancelButton}) bottomLayout->addWidget(button);
    layout->addWidget(bottom);

    connect(AddNewFiles, &QPushButton::clicked, this, [this] { AddNewFilesClick(); });
    connect(LoadNET, &QPushButton::clicked, this, [this] { LoadNETClick(); });
    connect(UpdateLine, &QPushButton::clicked, this, [this] { UpdateLineClick(); });
    connect(ConvertButton, &QPushButton::clicked, this, [this] { ConvertButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The selection model reports both the newly selected and the deselected ranges;
    // FileListSelectItem uses the second when the first is empty.
    connect(FileList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TAramisForm::FileListSelectItem);
    // Every row insertion into either list runs TestConvert, so the button is enabled as soon as
    // both lists hold a row, in whichever order they fill.
    for (QTreeWidget* list : {FileList, NetList})
        connect(list->model(), &QAbstractItemModel::rowsInserted, this, [this] { TestConvert(); });

    resize(860, 547);
}

// showEvent runs on every show, but the field reset and settings load in FormShow belong to the
// first one only, hence the FShown guard.
void TAramisForm::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    if (FShown) return;
    FShown = true;
    FormShow();
}

void TAramisForm::FormShow() {
    // The fields start at 0 and disabled: there is no selected row yet whose location they could
    // show or update.
    for (QLineEdit* edit : {X, Y, Z}) edit->setText(QStringLiteral("0"));
    SetLocationEnabled(false);
    std::string path;
    try {
        // A failing settings read is reported and leaves path empty, so the dialog opens without
        // stations.
        path = Tavo::Settings().ReadString(NetFileKey, NetFileValue, "");
    } catch (const OrvException& e) {
        Tavo::ShowWarning(e.Message());
    }
    // The remembered path is loaded only if it is still a regular file; LoadNetFile reports its
    // own failures, so its result is not needed here.
    if (!path.empty() && QFileInfo(Q(path)).isFile()) LoadNetFile(Q(path));
    setWindowTitle(QStringLiteral("Konwerter sygnałów ARAMIS <-> QSF"));
}

void TAramisForm::SetLocationEnabled(bool AEnabled) {
    // The element type is spelled out because the braced list mixes QLineEdit, QLabel and
    // QPushButton pointers, from which no common type would be deduced.
    for (QWidget* control : std::initializer_list<QWidget*>{X, Y, Z, LabelX, LabelY, LabelZ, UpdateLine})
        control->setEnabled(AEnabled);
}

void TAramisForm::TestConvert() {
    // The button is only ever enabled here; it needs at least one recorder row and one station
    // row.
    if (FileList->topLevelItemCount() > 0 && NetList->topLevelItemCount() > 0) ConvertButton->setEnabled(true);
}

// --- Recorder files ---

void TAramisForm::AddNewFilesClick() {
    std::unique_ptr<QFileDialog> dialog(CreateOpenDialog(this, QStringLiteral("Wybierz plik lub pliki"),
                                                         QString(), QStringLiteral("Pliki rejestratora ARAMIS (*.s?\?)|*.s?\?"),
                                                         QString(), 1, QString()));
    dialog->setFileMode(QFileDialog::ExistingFiles);
    // Each chosen path becomes a row with no check for one already listed, so choosing a file
    // twice gives two rows; CheckFiles runs even when the dialog was cancelled, re-reading every
    // earlier row that is not valid.
    for (const QString& file : ExecFileDialog(*dialog)) AddFileRow(file);
    CheckFiles();
}

// New rows carry - as date and status, which CheckFiles treats as unchecked because it is not the
// valid text, and 0 for each coordinate, the same start the edits get.
void TAramisForm::AddFileRow(const QString& APath) {
    auto* item = new QTreeWidgetItem;
    item->setText(ColName, QFileInfo(APath).fileName());
    item->setText(ColPath, APath);
    // A folder name may look like markup: the hint shows it as it is.
    item->setToolTip(ColPath, PlainToolTip(APath));
    item->setText(ColDate, QStringLiteral("-"));
    item->setText(ColStatus, QStringLiteral("-"));
    for (int column : {ColX, ColY, ColZ}) item->setText(column, QStringLiteral("0"));
    FileList->addTopLevelItem(item);
}

void TAramisForm::CheckFiles() {
    for (int i = 0; i < FileList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = FileList->topLevelItem(i);
        // A row already valid is not read again; any other status, including a failure from an
        // earlier check, is evaluated anew, so a file repaired on disk turns valid on the next
        // add.
        if (item->text(ColStatus) == QString::fromUtf8(StatusValid)) continue;
        const QString path = item->text(ColPath);
        // StatusBadPath stays when the path is not a regular file, for example a deleted file or a
        // folder.
        std::string status = StatusBadPath;
        double start = 0;
        if (QFileInfo(path).isFile()) {
            AramisHeader header;
            status = ReadAramisHeader(S(path), header);
            // A start that does not exist would give the signal file an impossible date.
            if (status == StatusValid && !AramisStartTime(header, start)) status = StatusBadDate;
        }
        item->setText(ColStatus, Q(status));
        item->setToolTip(ColStatus, PlainToolTip(Q(status)));
        // The date is written only for a valid row; any other status leaves the date column as it
        // was.
        if (status == StatusValid) item->setText(ColDate, Q(Tavo::DateTimeToStr(start)));
    }
}

// --- Location of the selected recorder file ---

QTreeWidgetItem* TAramisForm::SelectedRow() const {
    const QList<QTreeWidgetItem*> selected = FileList->selectedItems();
    // Single selection makes the first selected item the only one; nullptr when nothing is
    // selected.
    return selected.isEmpty() ? nullptr : selected.front();
}

void TAramisForm::FileListSelectItem(const QItemSelection& ASelected, const QItemSelection& ADeselected) {
    // When the selection becomes empty the deselected row is used instead, so the fields keep
    // showing, and stay enabled for, the row just left, though Uaktualnij... then finds no
    // selected row and writes nothing.
    const QModelIndexList indexes = ASelected.isEmpty() ? ADeselected.indexes() : ASelected.indexes();
    if (indexes.isEmpty()) return;
    // Rows are top-level items only, so the index's row number is the item's position in FileList.
    QTreeWidgetItem* item = FileList->topLevelItem(indexes.front().row());
    if (!item) return;
    SetLocationEnabled(true);
    const int columns[] = {ColX, ColY, ColZ};
    QLineEdit* edits[] = {X, Y, Z};
    for (int i = 0; i < 3; ++i) {
        double value = 0;
        // A column text that parses with neither decimal separator shows as 0; a parsed one is
        // rewritten through LocationText.
        if (!Tavo::TryStrToFloatAnySeparator(S(item->text(columns[i])), value)) value = 0;
        edits[i]->setText(LocationText(value));
    }
}

bool TAramisForm::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AEvent->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(AEvent)->reason();
        // Only the user leaving the field counts, not another window or a menu taking the focus.
        // The check runs once the focus has moved: the field's own focus-out handling would
        // otherwise clear the selection it makes.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            if (auto* edit = qobject_cast<QLineEdit*>(AWatched))
                QMetaObject::invokeMethod(
                    this, [this, field = QPointer<QLineEdit>(edit)] { CheckIfNumber(field); }, Qt::QueuedConnection);
    }
    // The event is never consumed: the edit still handles its own focus-out, and the queued check
    // runs after it.
    return QDialog::eventFilter(AWatched, AEvent);
}

void TAramisForm::CheckIfNumber(QLineEdit* ASender) {
    // The pointer comes from a QPointer, so it is null when the edit was destroyed before the
    // queued call ran.
    if (ASender) TidyNumberEdit(ASender);
}

void TAramisForm::UpdateLineClick() {
    // Without a selected row nothing happens, even when the fields are filled.
    QTreeWidgetItem* item = SelectedRow();
    if (!item) return;
    QLineEdit* edits[] = {X, Y, Z};
    double values[3] = {0, 0, 0};
    // All three are checked before any is written: a row never takes half a location.
    for (int i = 0; i < 3; ++i) {
        if (Tavo::TryStrToFloatAnySeparator(S(edits[i]->text()), values[i])) continue;
        // The warning quotes the text shortened for the message, and the faulty field is focused
        // and selected so it can be retyped.
        Tavo::ShowWarning("'" + Tavo::ShortenedForMessage(S(edits[i]->text())) + "' nie jest prawidłową liczbą.");
        edits[i]->setFocus();
        edits[i]->selectAll();
        return;
    }
    const int columns[] = {ColX, ColY, ColZ};
    // The row keeps the texts LocationText makes, and ConvertButtonClick hands these exact texts
    // to ConvertAramisFile.
    for (int i = 0; i < 3; ++i) item->setText(columns[i], LocationText(values[i]));
}

// --- Station file ---

void TAramisForm::LoadNETClick() {
    std::unique_ptr<QFileDialog> dialog(CreateOpenDialog(
        this, QStringLiteral("Wybierz plik"), QString(),
        QStringLiteral("Pliki konfiguracji sieci sejsmometrycznej programu Brennik (*.net)|*.net"),
        QStringLiteral("net"), 1, QString()));
    const QStringList files = ExecFileDialog(*dialog);
    // Cancelling gives an empty list and leaves the loaded stations as they are; of several paths
    // only the first would be used.
    if (!files.isEmpty()) LoadNetFile(files.front());
}

bool TAramisForm::LoadNetFile(const QString& APath) {
    // A path that is not a regular file returns before anything is cleared, so the current
    // stations stay loaded.
    if (!QFileInfo(APath).isFile()) return false;
    // From here on the old stations are gone whatever the result; after a failed parse NetList
    // stays empty while NetData may still hold the stations read before the faulty line.
    NetData.StationList.clear();
    NetList->clear();
    try {
        const std::vector<std::string> lines = SplitTextLines(Tavo::ReadWholeFile(S(APath)));
        const NetFileParse parse = ParseNetFile(lines, S(APath), NetData);
        if (!parse.Ok) {
            if (!parse.Message.empty()) Tavo::ShowWarning(parse.Message);
            return false;
        }
        ShowStations();
        // The path is remembered only after a parse that succeeded; an exception from this write
        // is reported below and the function returns false with the stations already shown.
        Tavo::Settings().WriteString(NetFileKey, NetFileValue, S(APath));
        return true;
    } catch (const OrvException& e) {
        Tavo::ShowWarning(e.Message());
    }
    return false;
}

void TAramisForm::ShowStations() {
    // Column indexes 0 to 8 follow the header labels set in BuildForm; the coordinates go through
    // FloatToStr and the calibration through the exponent format.
    for (const StationStruct& station : NetData.StationList) {
        auto* item = new QTreeWidgetItem;
        item->setText(0, Q(station.Name));
        item->setText(1, QString::number(station.Number));
        item->setText(2, Q(station.Component));
        item->setText(3, Q(Tavo::FloatToStr(station.X)));
        item->setText(4, Q(Tavo::FloatToStr(station.Y)));
        item->setText(5, Q(Tavo::FloatToStr(station.Z)));
        item->setText(6, QString::number(station.Density));
        item->setText(7, QString::number(station.Velocity));
        item->setText(8, Q(Tavo::FormatFloat("0.0e+00", station.Calibration)));
        NetList->addTopLevelItem(item);
    }
}

// --- Conversion ---

void TAramisForm::ConvertButtonClick() {
    // Without stations a warning is shown and the dialog still closes as accepted; a failed
    // station load leaves NetList empty and leads here.
    if (NetList->topLevelItemCount() == 0) {
        Tavo::ShowWarning("Nie wczytano pliku konfiguracji sieci sejsmometrycznej.");
        accept();
        return;
    }
    for (int i = 0; i < FileList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = FileList->topLevelItem(i);
        // Rows whose status is anything but the valid text are passed over without a message.
        if (item->text(ColStatus) != QString::fromUtf8(StatusValid)) continue;
        const std::string problem = ConvertAramisFile(S(item->text(ColPath)), S(item->text(ColX)),
                                                      S(item->text(ColY)), S(item->text(ColZ)), NetData);
        // Each file's refusal is shown on its own and the loop goes on with the next row; an empty
        // result means the file was converted.
        if (!problem.empty()) Tavo::ShowWarning(problem);
    }
    // The dialog closes after the pass whether or not any file was converted.
    accept();
}

} // namespace Orvanda
