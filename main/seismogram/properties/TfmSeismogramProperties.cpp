/*
 * Builds the seismogram properties dialog in code and hands one instance to the windows. The main
 * tab's network area is a stacked widget holding a placeholder, the network file list and the
 * station list. ListNetworkFiles and ShowStationList pick the page and whether OK starts enabled,
 * and NetworkFileListShown, which reads that page, steers both the selection handler and
 * CheckBeforeOK. OK reaches the overridden accept, which closes the dialog only after
 * CheckBeforeOK passes. The single dialog sits behind a guarded pointer, and
 * RunSeismogramProperties hands it to an installed runner or to exec.
 */
#include "main/seismogram/properties/TfmSeismogramProperties.h"

#include "main/core/manual/ManualOpener.h"
#include "main/core/messages/MessageBoxes.h"
#include "main/core/network/NetFileInfo.h"
#include "main/core/platform/Numbers.h"
#include "main/core/ui/DBSLocationLoad.h"
#include "main/core/ui/MainWindowLink.h"
#include "main/core/ui/NumberEdit.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Where a network file row keeps the full path of its file.
constexpr int PathRole = Qt::UserRole + 1;

// Labels show the file's name, path, date and time as they are, never as markup.
QLabel* BoldLabel(const QString& AText, QWidget* AParent, const char* AName) {
    auto* label = new QLabel(AText, AParent);
    label->setObjectName(AName);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    // Bold is set on a copy of the label's own font, so the family and size of the dialog are
    // kept.
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLabel* PlainLabel(const QString& AText, QWidget* AParent, const char* AName) {
    auto* label = new QLabel(AText, AParent);
    label->setObjectName(AName);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLineEdit* NumberField(QWidget* AParent, const char* AName) {
    auto* edit = new QLineEdit(AParent);
    edit->setObjectName(AName);
    BindNumberEdit(edit);
    return edit;
}

QTreeWidget* ReportList(QWidget* AParent, const char* AName, const QStringList& AColumns) {
    auto* list = new QTreeWidget(AParent);
    list->setObjectName(AName);
    // Rows have no expander column, a selection is one whole row, and cells cannot be edited.
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHeaderLabels(AColumns);
    list->header()->setStretchLastSection(true);
    return list;
}

QString ToQt(const std::string& AText) { return QString::fromStdString(AText); }

// Constructed on first use and empty until a runner is installed; an empty std::function tests
// false, so RunSeismogramProperties then falls back to exec.
SeismogramPropertiesRunner& Runner() {
    static SeismogramPropertiesRunner runner;
    return runner;
}

} // namespace

TfmSeismogramProperties::TfmSeismogramProperties(QWidget* AOwner) : QDialog(AOwner) {
    setObjectName("fmSeismogramProperties");
    setWindowTitle("Seismogram properties");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    layout->addWidget(PageControl1);

    // Main properties: the recording, the network, the location and the factors.
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName("TabSheet1");
    PageControl1->addTab(TabSheet1, "Main properties");
    auto* main = new QVBoxLayout(TabSheet1);
    main->addWidget(BoldLabel("Base information", TabSheet1, "Label1"));
    auto* base = new QGridLayout;
    // The four base labels start empty for the caller to fill.
    MBIFile = BoldLabel(QString(), TabSheet1, "MBIFile");
    MBIPath = BoldLabel(QString(), TabSheet1, "MBIPath");
    // Word wrap lets a long path break over lines instead of widening the dialog.
    MBIPath->setWordWrap(true);
    Date = BoldLabel(QString(), TabSheet1, "Date");
    Time = BoldLabel(QString(), TabSheet1, "Time");
    base->addWidget(PlainLabel("Signal file:", TabSheet1, "Label4"), 0, 0);
    base->addWidget(MBIFile, 0, 1);
    base->addWidget(PlainLabel(QString::fromUtf8("Ścieżka:"), TabSheet1, "Label25"), 1, 0);
    base->addWidget(MBIPath, 1, 1);
    base->addWidget(PlainLabel("Date:", TabSheet1, "Label10"), 0, 2);
    base->addWidget(Date, 0, 3);
    base->addWidget(PlainLabel("Time:", TabSheet1, "Label11"), 1, 2);
    base->addWidget(Time, 1, 3);
    base->setColumnStretch(1, 1);
    main->addLayout(base);

    main->addWidget(BoldLabel("Network information", TabSheet1, "Label14"));
    NetworkLists = new QStackedWidget(TabSheet1);
    NetworkLists->setObjectName("NetworkLists");
    Panel3 = PlainLabel("No network configuration files.", NetworkLists, "Panel3");
    Panel3->setAlignment(Qt::AlignCenter);
    ListaPlikowNCF = ReportList(NetworkLists, "ListaPlikowNCF", {"File", "Operator", "Date", "Description"});
    Lista = ReportList(NetworkLists, "Lista", {"Name", "ID", "Type", "X", "Y", "Z", "Magnification", "Active"});
    // Page order matters at the start: Panel3, added first to the empty stack, becomes the current
    // page until a list is chosen.
    NetworkLists->addWidget(Panel3);
    NetworkLists->addWidget(ListaPlikowNCF);
    NetworkLists->addWidget(Lista);
    NetworkLists->setMinimumHeight(160);
    main->addWidget(NetworkLists, 1);
    // Each selection change in the file list recomputes whether OK is enabled.
    connect(ListaPlikowNCF, &QTreeWidget::itemSelectionChanged, this, [this] { ListaPlikowNCFSelectItem(); });

    auto* lower = new QHBoxLayout;
    auto* location = new QGridLayout;
    location->addWidget(BoldLabel("Location", TabSheet1, "Label9"), 0, 0, 1, 3);
    X = NumberField(TabSheet1, "X");
    Y = NumberField(TabSheet1, "Y");
    Z = NumberField(TabSheet1, "Z");
    int row = 1;
    // Each pass lays out one row of label, field and "[m]"; row ends at 4, where LoadDBS goes.
    for (auto [name, edit] : {std::pair{"X:", X}, std::pair{"Y:", Y}, std::pair{"Z:", Z}}) {
        location->addWidget(new QLabel(name, TabSheet1), row, 0);
        location->addWidget(edit, row, 1);
        location->addWidget(new QLabel("[m]", TabSheet1), row, 2);
        ++row;
    }
    LoadDBS = new QPushButton("Load DBS", TabSheet1);
    LoadDBS->setObjectName("LoadDBS");
    location->addWidget(LoadDBS, row, 1);
    connect(LoadDBS, &QPushButton::clicked, this, [this] { LoadDBSClick(); });
    lower->addLayout(location);
    auto* additional = new QGridLayout;
    additional->addWidget(BoldLabel("Additional parameters", TabSheet1, "Label24"), 0, 0, 1, 2);
    additional->addWidget(PlainLabel("Global amplification factor", TabSheet1, "Label23"), 1, 0);
    AmplificationFactor = NumberField(TabSheet1, "AmplificationFactor");
    additional->addWidget(AmplificationFactor, 1, 1);
    Polarization = new QCheckBox("Reverse polarity for all stations", TabSheet1);
    Polarization->setObjectName("Polarization");
    additional->addWidget(Polarization, 2, 0, 1, 2);
    additional->setRowStretch(3, 1);
    lower->addSpacing(16);
    lower->addLayout(additional, 1);
    main->addLayout(lower);

    // Additional properties: who changed the definition, when, and why.
    TabSheet3 = new QWidget(PageControl1);
    TabSheet3->setObjectName("TabSheet3");
    PageControl1->addTab(TabSheet3, "Additional properties");
    auto* more = new QVBoxLayout(TabSheet3);
    more->addWidget(BoldLabel("Additional properties", TabSheet3, "Label3"));
    auto* form = new QFormLayout;
    ModyficationDate = new QLineEdit(TabSheet3);
    ModyficationDate->setObjectName("ModyficationDate");
    Operator = new QLineEdit(TabSheet3);
    Operator->setObjectName("Operator");
    form->addRow(PlainLabel("Modyfication date:", TabSheet3, "Label7"), ModyficationDate);
    form->addRow(PlainLabel("Operator:", TabSheet3, "Label6"), Operator);
    more->addLayout(form);
    more->addWidget(PlainLabel("File description:", TabSheet3, "Label5"));
    Description = new QPlainTextEdit(TabSheet3);
    Description->setObjectName("Description");
    more->addWidget(Description, 1);

    // Special properties of RUZA recorders: nothing here is in use, so the page stays empty.
    RUZASpecyficTable = new QWidget(PageControl1);
    RUZASpecyficTable->setObjectName("RUZASpecyficTable");
    PageControl1->addTab(RUZASpecyficTable, "Special properties");
    auto* ruzaPage = new QVBoxLayout(RUZASpecyficTable);
    RUZAContent = new QWidget(RUZASpecyficTable);
    RUZAContent->setObjectName("RUZAContent");
    auto* ruza = new QVBoxLayout(RUZAContent);
    ruza->addWidget(BoldLabel("Additional properties for RUZA configuration", RUZAContent, "Label21"));
    ruza->addWidget(PlainLabel("DBS Info file", RUZAContent, "Label22"));
    Button4 = new QPushButton("Load DBS", RUZAContent);
    Button4->setObjectName("Button4");
    ruza->addWidget(Button4);
    connect(Button4, &QPushButton::clicked, this, [this] { LoadDBSClick(); });
    ruzaPage->addWidget(RUZAContent);
    ruzaPage->addStretch(1);

    auto* buttons = new QHBoxLayout;
    Button1 = new QPushButton("Help", this);
    Button1->setObjectName("Button1");
    ButtonOK = new QPushButton("OK", this);
    ButtonOK->setObjectName("ButtonOK");
    ButtonOK->setDefault(true);
    // OK starts disabled; ListNetworkFiles or ShowStationList decide when it is enabled.
    ButtonOK->setEnabled(false);
    ButtonCancel = new QPushButton("Cancel", this);
    ButtonCancel->setObjectName("ButtonCancel");
    buttons->addWidget(Button1);
    buttons->addStretch(1);
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    layout->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // Though the slot is named through QDialog, accept is virtual, so the click reaches the
    // override and its checks.
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, 520);
}

bool TfmSeismogramProperties::ListNetworkFiles(const QStringList& APaths, const QString& ARemembered) {
    // Clearing deletes the rows of an earlier call, so the list shows only APaths.
    ListaPlikowNCF->clear();
    QTreeWidgetItem* remembered = nullptr;
    for (const QString& path : APaths) {
        Tavo::NetFileInfo network;
        // A file that fails to load still gets a row, with only its name filled.
        const bool loaded = network.Load(path.toStdString());
        const QString name = QFileInfo(path).fileName();
        auto* row = new QTreeWidgetItem(ListaPlikowNCF, QStringList{name});
        // The full path is kept in the row's data because the caption is only the file name, which
        // two paths can share.
        row->setData(0, PathRole, path);
        if (loaded) {
            row->setText(1, ToQt(network.Operator));
            row->setText(2, ToQt(network.CreationDate));
            row->setText(3, ToQt(network.Description));
        }
        // Matching is by exact file name, and each later match replaces the earlier, so the last
        // row with that name is chosen.
        if (name == ARemembered) remembered = row;
    }
    ListaPlikowNCF->header()->resizeSections(QHeaderView::ResizeToContents);
    // An empty path list shows Panel3. Any path shows the file list, even when all its files
    // failed to load. The cast gives both branches one type.
    NetworkLists->setCurrentWidget(APaths.isEmpty() ? static_cast<QWidget*>(Panel3) : ListaPlikowNCF);
    // The remembered row is made current and selected explicitly, since ChosenNetworkFile and
    // ChosenNetworkPath read the selection.
    ListaPlikowNCF->clearSelection();
    if (remembered) {
        ListaPlikowNCF->setCurrentItem(remembered);
        remembered->setSelected(true);
    }
    // Without a remembered row, OK waits until the user selects a row.
    ButtonOK->setEnabled(remembered != nullptr);
    return remembered != nullptr;
}

void TfmSeismogramProperties::ShowStationList() {
    Lista->header()->resizeSections(QHeaderView::ResizeToContents);
    NetworkLists->setCurrentWidget(Lista);
    // The station list needs no choice, so OK is enabled at once.
    ButtonOK->setEnabled(true);
}

// True also while Panel3 is shown: anything but Lista counts as the file list.
bool TfmSeismogramProperties::NetworkFileListShown() const { return NetworkLists->currentWidget() != Lista; }

QString TfmSeismogramProperties::ChosenNetworkFile() const {
    const QList<QTreeWidgetItem*> chosen = ListaPlikowNCF->selectedItems();
    // The list allows one selected row, so the first is the only one.
    return chosen.isEmpty() ? QString() : chosen.first()->text(0);
}

QString TfmSeismogramProperties::ChosenNetworkPath() const {
    const QList<QTreeWidgetItem*> chosen = ListaPlikowNCF->selectedItems();
    return chosen.isEmpty() ? QString() : chosen.first()->data(0, PathRole).toString();
}

bool TfmSeismogramProperties::CheckBeforeOK() {
    // Fields are checked in the order X, Y, Z, amplification factor, each trimmed first, so " 12,5
    // " passes with either separator. The first failure switches to the main tab, where all four
    // fields sit, and selects that field's text.
    for (QLineEdit* edit : {X, Y, Z, AmplificationFactor}) {
        double value = 0;
        if (!Tavo::TryStrToFloatAnySeparator(edit->text().trimmed().toStdString(), value)) {
            PageControl1->setCurrentWidget(TabSheet1);
            Tavo::ShowWarning(NotANumberWarning);
            edit->setFocus();
            edit->selectAll();
            return false;
        }
    }
    // Skipped while the station list is shown, and also when no row is chosen, as when Panel3 is
    // shown.
    if (NetworkFileListShown() && !ChosenNetworkPath().isEmpty()) {
        const std::string path = ChosenNetworkPath().toStdString();
        // Existence is tested before Load so that a missing file and an unreadable one get
        // different warnings.
        if (!QFileInfo::exists(ChosenNetworkPath())) {
            Tavo::ShowWarning("Network configuration file " + path + " does not exist.");
            return false;
        }
        Tavo::NetFileInfo network;
        if (!network.Load(path)) {
            Tavo::ShowWarning("Network configuration file " + path + " cannot be read: " + network.ErrorText);
            return false;
        }
    }
    return true;
}

void TfmSeismogramProperties::accept() {
    // A failed check leaves the dialog open with the warning shown.
    if (CheckBeforeOK()) QDialog::accept();
}

void TfmSeismogramProperties::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    // Runs after the base showEvent on every show, so each opening starts on the main tab with the
    // DBS controls hidden.
    FormShow();
}

void TfmSeismogramProperties::FormShow() {
    PageControl1->setCurrentWidget(TabSheet1);
    LoadDBS->hide();
    RUZAContent->hide();
}

void TfmSeismogramProperties::LoadDBSClick() { LoadDBSLocation(this, X, Y, Z); }

void TfmSeismogramProperties::Button1Click() {
    QWidget* page = PageControl1->currentWidget();
    // The help topic follows the page: the special properties page, and any other page, opens
    // "sp04".
    Tavo::OpenManualAt(page == TabSheet1 ? "sp01" : page == TabSheet3 ? "sp03" : "sp04");
}

void TfmSeismogramProperties::ListaPlikowNCFSelectItem() {
    // While the station list is shown, OK stays enabled whatever is selected in the file list.
    if (NetworkFileListShown()) ButtonOK->setEnabled(!ListaPlikowNCF->selectedItems().isEmpty());
}

TfmSeismogramProperties& SeismogramPropertiesDialog() {
    // The QPointer turns null when the dialog is destroyed, for instance with its parent window,
    // and the next call then makes a new one.
    static QPointer<TfmSeismogramProperties> dialog;
    if (!dialog) dialog = new TfmSeismogramProperties(CurrentMainWindow().MainWindow());
    return *dialog;
}

SeismogramPropertiesRunner InstallSeismogramPropertiesRunner(SeismogramPropertiesRunner ARunner) {
    // The old runner is moved out before the new one is assigned and is returned, so a test can
    // restore it.
    SeismogramPropertiesRunner previous = std::move(Runner());
    Runner() = std::move(ARunner);
    return previous;
}

int RunSeismogramProperties(TfmSeismogramProperties& ADialog) {
    // A non-empty runner answers in place of exec.
    if (Runner()) return Runner()(ADialog);
    return ADialog.exec();
}
