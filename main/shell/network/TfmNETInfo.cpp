/*
 * Shows the network configuration window: a list of .ncf files from the network folder on the left
 * and, on the right, either a caption or two tabs with a channel table, a channel editor and
 * header texts. Selecting a file loads it into NetFile and fills the table. Channel edits are
 * written to NetFile and its row at once and set Modified; header texts reach NetFile only when
 * saving. Before switching, reloading, removing or copying, the user is asked whether to save the
 * shown file. FFilling keeps the selection handlers quiet while rows are filled by code, and a
 * small dialog picks the source and target names for a copy.
 */
#include "main/shell/network/TfmNETInfo.h"

#include "main/core/OrvException.h"
#include "main/core/helpers/MessageValues.h"
#include "main/core/manual/ManualOpener.h"
#include "main/core/messages/MessageBoxes.h"
#include "main/core/platform/AtomicFile.h"
#include "main/core/platform/Folders.h"
#include "main/core/platform/Numbers.h"
#include "main/core/platform/TempFolder.h"
#include "main/core/ui/ListFillers.h"
#include "main/core/ui/MainWindowLink.h"
#include "main/core/ui/NumberEdit.h"
#include "main/core/ui/WorkArea.h"
#include "main/shell/MainIcons.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Conversions between Qt strings and the std::string taken by the Tavo helpers.
std::string ToStd(const QString& AText) { return AText.toStdString(); }
QString ToQt(const std::string& AText) { return QString::fromStdString(AText); }

// The most characters the user may type as a station name. A longer name read from a file is shown
// and kept whole until the user edits it; from that edit on the limit holds again.
constexpr int NameTypingLimit = 4;

// The .ncf files of a folder, sorted by their bytes. A folder setting left empty lists nothing;
// a missing folder is reported, created and lists nothing.
QStringList NetworkFileNames(const std::string& AFolder) {
    // No warning and no folder creation here: an empty setting simply lists no files.
    if (AFolder.empty()) return {};
    QDir folder(ToQt(AFolder));
    if (!folder.exists()) {
        // A folder created just now holds no files, so nothing is listed until the next refresh.
        Tavo::ShowWarning("Directory: " + AFolder + " does not exist. Program will create it automatically.");
        Tavo::ForceDirectories(AFolder);
        return {};
    }
    // Hidden files are included; Qt does no sorting because the names are sorted by their bytes
    // below.
    QStringList names =
        folder.entryList(QStringList{QStringLiteral("*.ncf")}, QDir::Files | QDir::Readable | QDir::Hidden, QDir::NoSort);
    // Comparing UTF-8 bytes ignores locale and case: "B.ncf" (0x42) sorts before "a.ncf" (0x61).
    QList<QByteArray> bytes;
    for (const QString& name : names) bytes << name.toUtf8();
    std::sort(bytes.begin(), bytes.end());
    names.clear();
    for (const QByteArray& name : bytes) names << QString::fromUtf8(name);
    return names;
}

// The window and the copy dialog share this setup, so rows cloned from one list fit the other's
// single column.
QTreeWidget* MakeFileList(QWidget* AParent) {
    auto* list = new QTreeWidget(AParent);
    list->setObjectName(QStringLiteral("ListaPlikow"));
    list->setHeaderLabels({QStringLiteral("Name")});
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setIconSize(QSize(16, 16));
    list->setUniformRowHeights(true);
    return list;
}

// A field of the channel editor converted for an update; the message names the field.
double FieldNumber(const QLineEdit* AEdit, const char* AField) {
    // Non-finite results are rejected as well, so a parsed infinity or NaN fails like bad text.
    // The message tells "too large" apart from "not a valid number", e.g. "'abc' is not a valid
    // number (X)." with long text shortened.
    const std::string text = ToStd(AEdit->text());
    double value = 0;
    if (!Tavo::TryStrToFloatAnySeparator(text, value) || !std::isfinite(value))
        throw Orvanda::OrvEConversionError(("'" + Tavo::ShortenedForMessage(text) + "' " +
                                            (Tavo::IsTooLargeNumber(text) ? "is too large" : "is not a valid number") +
                                            " (" + AField + ").")
                                               .c_str());
    return value;
}

std::int32_t FieldInteger(const QLineEdit* AEdit, const char* AField) {
    // Any text TryStrToInt refuses throws, naming the field, and UpdateButtonClick shows the
    // message as a warning.
    int value = 0;
    if (!Tavo::TryStrToInt(ToStd(AEdit->text()), value))
        throw Orvanda::OrvEConversionError(
            ("'" + Tavo::ShortenedForMessage(ToStd(AEdit->text())) + "' is not a valid integer (" + AField + ").")
                .c_str());
    return value;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The copy dialog
// ---------------------------------------------------------------------------------------------

TfmCopyNetFile::TfmCopyNetFile(QWidget* AOwner) : QDialog(AOwner) {
    // OK calls accept, which goes through the done override, so an OK with bad names leaves the
    // dialog open. Cancel rejects without any check.
    setObjectName(QStringLiteral("fmCopyNetFile"));
    setWindowTitle(QStringLiteral("Copy network configuration"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Available files")), 0, 0);
    ListaPlikow = MakeFileList(this);
    layout->addWidget(ListaPlikow, 1, 0, 5, 1);
    layout->addWidget(new QLabel(QStringLiteral("Source file:")), 1, 1);
    Source = new QLineEdit(this);
    Source->setObjectName(QStringLiteral("Source"));
    // Source is disabled so it can only be filled by picking a row in the list.
    Source->setEnabled(false);
    layout->addWidget(Source, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("Target file:")), 3, 1);
    Filename = new QLineEdit(this);
    Filename->setObjectName(QStringLiteral("Filename"));
    layout->addWidget(Filename, 4, 1);
    layout->setRowStretch(5, 1);
    auto* buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3 = new QPushButton(QStringLiteral("Help"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    layout->addLayout(buttons, 6, 0, 1, 2);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    // Each selection change copies the picked file name into Source.
    connect(ListaPlikow, &QTreeWidget::itemSelectionChanged, this, [this] { NetTreeClick(); });
    setFixedSize(520, 320);
}

void TfmCopyNetFile::CopyRowsFrom(const QTreeWidget* AList) {
    // Clones give the dialog its own items, so closing it never touches the window's rows; icons
    // come along with the clones.
    ListaPlikow->clear();
    for (int i = 0; i < AList->topLevelItemCount(); ++i) ListaPlikow->addTopLevelItem(AList->topLevelItem(i)->clone());
}

void TfmCopyNetFile::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    // FormShow runs every time the dialog is shown, after the base class has shown it.
    FormShow();
}

void TfmCopyNetFile::FormShow() {
    Filename->clear();
    Source->clear();
    // The dialog is centred on the main window's frame; with no main window it stays where Qt
    // placed it.
    if (QWidget* owner = CurrentMainWindow().MainWindow()) move(owner->frameGeometry().center() - rect().center());
}

void TfmCopyNetFile::NetTreeClick() {
    const QList<QTreeWidgetItem*> selected = ListaPlikow->selectedItems();
    // An empty selection clears Source.
    Source->setText(selected.isEmpty() ? QString() : selected.first()->text(0));
}

bool TfmCopyNetFile::FormCloseQuery() {
    // The copy goes into the network folder: the typed name must not lead elsewhere.
    const std::string target = ToStd(Filename->text());
    // The blank check uses the trimmed text, while IsPlainFileName gets the text exactly as typed.
    if (!Source->text().isEmpty() && !Filename->text().trimmed().isEmpty() && Tavo::IsPlainFileName(target))
        return true;
    // Focus and selection go back to the target name so the user can type it again at once.
    Tavo::ShowWarning(InvalidNamesWarning);
    Filename->setFocus();
    Filename->selectAll();
    return false;
}

void TfmCopyNetFile::done(int AResult) {
    // Only an accept is checked; a reject closes the dialog with no checks at all.
    if (AResult == QDialog::Accepted && !FormCloseQuery()) return;
    QDialog::done(AResult);
}

// Help opens the manual at this dialog's topic key.
void TfmCopyNetFile::Button3Click() { Tavo::OpenManualAt("nc01"); }

// ---------------------------------------------------------------------------------------------
// The network window
// ---------------------------------------------------------------------------------------------

TfmNETInfo::TfmNETInfo(QWidget* AOwner) : QWidget(AOwner) {
    setObjectName(QStringLiteral("fmNETInfo"));
    setWindowTitle(QStringLiteral("Network"));
    setWindowIcon(MainIconSet(MainIcon::NetworkWindow));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The file list has stretch 0, so resizing the window grows only the right panel; the starting
    // split is 150 to 600 pixels.
    Spliter = new QSplitter(Qt::Horizontal, this);
    Spliter->setObjectName(QStringLiteral("Spliter"));
    outer->addWidget(Spliter, 1);

    ListaPlikow = MakeFileList(Spliter);
    Spliter->addWidget(ListaPlikow);

    // The panel's caption shows while the page control is hidden.
    RightPanel = new QStackedWidget(Spliter);
    RightPanel->setObjectName(QStringLiteral("RightPanel"));
    RightPanelCaption =
        new QLabel(QStringLiteral("Choose a network configuration file from the list in the lest panel"), RightPanel);
    RightPanelCaption->setObjectName(QStringLiteral("RightPanelCaption"));
    RightPanelCaption->setAlignment(Qt::AlignCenter);
    RightPanelCaption->setWordWrap(true);
    // The caption is page 0 and the tab control page 1 of the stack; ShowPageControl switches
    // between them.
    RightPanel->addWidget(RightPanelCaption);
    PageControl = new QTabWidget(RightPanel);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    RightPanel->addWidget(PageControl);
    Spliter->addWidget(RightPanel);
    Spliter->setStretchFactor(0, 0);
    Spliter->setStretchFactor(1, 1);
    Spliter->setSizes({150, 600});

    // File properties: the channel table and the channel editor.
    TabNetData = new QWidget;
    TabNetData->setObjectName(QStringLiteral("TabNetData"));
    auto* data = new QVBoxLayout(TabNetData);
    Lista = new QTreeWidget(TabNetData);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setHeaderLabels({QStringLiteral("Channel name"), QStringLiteral("ID"), QStringLiteral("Type"),
                            QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z"),
                            QStringLiteral("Magnification"), QStringLiteral("Status"), QStringLiteral("Polarity"),
                            QStringLiteral("Sample rate")});
    Lista->setRootIsDecorated(false);
    Lista->setSelectionMode(QAbstractItemView::SingleSelection);
    Lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lista->setUniformRowHeights(true);
    // Column 8 is hidden but still written: UpdateButtonClick puts "+" in it.
    Lista->setColumnHidden(8, true);
    // Each column as wide as its caption, coordinates room for seven digits.
    const int minimum[] = {0, 0, 0, 6, 6, 5, 7, 0, 0, 0};
    const QFontMetrics metrics(Lista->font());
    for (int column = 0; column < 10; ++column) {
        const int caption = metrics.horizontalAdvance(Lista->headerItem()->text(column)) + 16;
        Lista->setColumnWidth(column, std::max(caption, metrics.horizontalAdvance(QLatin1Char('0')) * minimum[column] + 12));
    }
    data->addWidget(Lista, 1);

    auto* editor = new QGridLayout;
    // Each label made here is added to FChannelLabels, so SetChannelEditsEnabled greys them
    // together with the editor fields.
    auto label = [this](const char* AName, const char* ACaption) {
        auto* l = new QLabel(QLatin1String(ACaption), TabNetData);
        l->setObjectName(QLatin1String(AName));
        FChannelLabels << l;
        return l;
    };
    // Integer fields get the tag property before BindNumberEdit is called on them.
    auto edit = [this](const char* AName, bool AInteger) {
        auto* e = new QLineEdit(TabNetData);
        e->setObjectName(QLatin1String(AName));
        if (AInteger) e->setProperty(NumberEditTagProperty, 1);
        BindNumberEdit(e);
        return e;
    };
    Name = new QLineEdit(TabNetData);
    Name->setObjectName(QStringLiteral("Name"));
    // ListaSelectItem widens maxLength to fit a longer stored name. The first user edit brings the
    // limit back, and setMaxLength then cuts the text: a stored "ABCDEF" is reduced to "ABCD" on
    // the first edit.
    Name->setMaxLength(NameTypingLimit);
    connect(Name, &QLineEdit::textEdited, this, [this] {
        if (Name->maxLength() > NameTypingLimit) Name->setMaxLength(NameTypingLimit);
    });
    Ident = edit("Ident", true);
    Component = new QComboBox(TabNetData);
    Component->setObjectName(QStringLiteral("Component"));
    // The combo is editable and NoInsert, so typed components are used as they are but never added
    // to the three presets; currentText returns the typed text.
    Component->setEditable(true);
    Component->addItems({QStringLiteral("ZZ"), QStringLiteral("NS"), QStringLiteral("EW")});
    Component->setInsertPolicy(QComboBox::NoInsert);
    X = edit("X", false);
    Y = edit("Y", false);
    Z = edit("Z", false);
    Magnification = edit("Magnification", false);
    SamplingFrequency = edit("SamplingFrequency", true);
    ChannelActive = new QCheckBox(QStringLiteral("Active"), TabNetData);
    ChannelActive->setObjectName(QStringLiteral("ChannelActive"));
    editor->addWidget(label("L1", "Station name:"), 0, 0);
    editor->addWidget(Name, 0, 1);
    editor->addWidget(label("L2", "Station number:"), 1, 0);
    editor->addWidget(Ident, 1, 1);
    editor->addWidget(label("L3", "Component:"), 2, 0);
    editor->addWidget(Component, 2, 1);
    editor->addWidget(label("L4", "X:"), 0, 2);
    editor->addWidget(X, 0, 3);
    editor->addWidget(label("L5", "Y:"), 1, 2);
    editor->addWidget(Y, 1, 3);
    editor->addWidget(label("L6", "Z:"), 2, 2);
    editor->addWidget(Z, 2, 3);
    editor->addWidget(label("L7", "Magnification:"), 0, 4);
    editor->addWidget(Magnification, 0, 5);
    editor->addWidget(label("Label3", "Sampling frequency:"), 1, 4);
    editor->addWidget(SamplingFrequency, 1, 5);
    editor->addWidget(ChannelActive, 2, 5);
    editor->setColumnStretch(1, 1);
    editor->setColumnStretch(3, 1);
    editor->setColumnStretch(5, 1);
    data->addLayout(editor);
    auto* buttons = new QHBoxLayout;
    AddButton = new QPushButton(QStringLiteral("Add line"), TabNetData);
    AddButton->setObjectName(QStringLiteral("AddButton"));
    UpdateButton = new QPushButton(QStringLiteral("Update line"), TabNetData);
    UpdateButton->setObjectName(QStringLiteral("UpdateButton"));
    RemoveButton = new QPushButton(QStringLiteral("Remove selected"), TabNetData);
    RemoveButton->setObjectName(QStringLiteral("RemoveButton"));
    buttons->addStretch(1);
    buttons->addWidget(AddButton);
    buttons->addWidget(UpdateButton);
    buttons->addWidget(RemoveButton);
    data->addLayout(buttons);
    PageControl->addTab(TabNetData, QStringLiteral("File properties"));

    // Additional parameters: the header texts.
    TabAdditionalData = new QWidget;
    TabAdditionalData->setObjectName(QStringLiteral("TabAdditionalData"));
    auto* header = new QFormLayout(TabAdditionalData);
    Author = new QLineEdit(TabAdditionalData);
    Author->setObjectName(QStringLiteral("Author"));
    CreationDate = new QLineEdit(TabAdditionalData);
    CreationDate->setObjectName(QStringLiteral("CreationDate"));
    Description = new QLineEdit(TabAdditionalData);
    Description->setObjectName(QStringLiteral("Description"));
    header->addRow(QStringLiteral("Author:"), Author);
    header->addRow(QStringLiteral("Creation date:"), CreationDate);
    header->addRow(QStringLiteral("Description"), Description);
    PageControl->addTab(TabAdditionalData, QStringLiteral("Additional parameters:"));

    StatusLine = new QStatusBar(this);
    StatusLine->setObjectName(QStringLiteral("StatusLine"));
    StatusLine->setSizeGripEnabled(false);
    StatusText = new QLabel(StatusLine);
    StatusText->setObjectName(QStringLiteral("StatusText"));
    StatusText->setTextFormat(Qt::PlainText); // a path: text, never markup
    // The shown path can be selected and copied with the mouse.
    StatusText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    StatusLine->addWidget(StatusText, 1);
    outer->addWidget(StatusLine);

    // Clears and fills done by code do not load anything; RefreshNetFileList calls
    // ListaPlikowClick itself once the list is rebuilt.
    connect(ListaPlikow, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!FFilling) ListaPlikowClick();
    });
    // A click on a row that is already selected changes no selection, yet the action states are
    // still refreshed.
    connect(ListaPlikow, &QTreeWidget::itemClicked, this, [this] { UpdateNetworkActions(); });
    connect(Lista, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!FFilling) ListaSelectItem();
    });
    connect(AddButton, &QPushButton::clicked, this, &TfmNETInfo::AddButtonClick);
    connect(UpdateButton, &QPushButton::clicked, this, &TfmNETInfo::UpdateButtonClick);
    connect(RemoveButton, &QPushButton::clicked, this, &TfmNETInfo::RemoveButtonClick);
    // textEdited fires only for user edits, so the setText calls in LoadNetFile do not mark the
    // file modified.
    for (QLineEdit* edit : {Author, CreationDate, Description})
        connect(edit, &QLineEdit::textEdited, this, [this] { HeaderEdited(); });

    // The window starts with the caption showing and the channel editor disabled, then scans the
    // folder.
    ShowPageControl(false);
    SetChannelEditsEnabled(false);
    resize(750, 550);
    RefreshNetFileList();
}

TfmNETInfo::~TfmNETInfo() = default;

// Marks the rows of files that loaded during the scan.
QIcon TfmNETInfo::LoadedFileIcon() { return MainIconSet(MainIcon::NetworkWindow); }

bool TfmNETInfo::event(QEvent* AEvent) {
    // The base class runs first; activation changes then refresh the actions, since they depend on
    // IsActiveWindow.
    const bool handled = QWidget::event(AEvent);
    if (AEvent->type() == QEvent::WindowActivate || AEvent->type() == QEvent::WindowDeactivate)
        UpdateNetworkActions();
    return handled;
}

void TfmNETInfo::showEvent(QShowEvent* AEvent) {
    QWidget::showEvent(AEvent);
    UpdateNetworkActions();
}

QString TfmNETInfo::NetworkFolderPath(const QString& AName) const {
    // An empty result means the name could not be joined to the network folder; every caller
    // checks for that before using the path.
    return ToQt(Tavo::GetDirectory(Tavo::dkNetwork, ToStd(AName)));
}

// The status text is set only in ListaPlikowClick, even when loading failed, and is not cleared
// when the selection empties. SaveModifiedNetFile writes to this path.
QString TfmNETInfo::ShownPath() const { return StatusText->text(); }

QTreeWidgetItem* TfmNETInfo::SelectedFileRow() const {
    const QList<QTreeWidgetItem*> selected = ListaPlikow->selectedItems();
    // Single selection, so there is at most one row to return.
    return selected.isEmpty() ? nullptr : selected.first();
}

QTreeWidgetItem* TfmNETInfo::SelectedChannelRow() const {
    const QList<QTreeWidgetItem*> selected = Lista->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void TfmNETInfo::ShowPageControl(bool AShow) {
    // The cast gives both branches of the conditional the same type.
    RightPanel->setCurrentWidget(AShow ? static_cast<QWidget*>(PageControl) : RightPanelCaption);
}

void TfmNETInfo::RefreshNetFileList() {
    // The three lists are rebuilt in step with the rows, one entry per listed name.
    NetFileCount = 0;
    NetFilePaths.clear();
    NetFileLoaded.clear();
    {
        // The outer value is restored rather than cleared, so a guard set by a caller is kept.
        const bool wasFilling = FFilling;
        FFilling = true;
        ListaPlikow->setUpdatesEnabled(false);
        ListaPlikow->clear();
        for (const QString& name : NetworkFileNames(Tavo::GetDirectory(Tavo::dkNetwork))) {
            const QString path = NetworkFolderPath(name);
            // A name that cannot be joined to the folder is listed but never read.
            const bool loaded = !path.isEmpty() && LoadNetFile(path, false);
            NetFilePaths << path;
            NetFileLoaded << loaded;
            ++NetFileCount;
            // Only the file-name part is shown in the row.
            auto* row = new QTreeWidgetItem(ListaPlikow, QStringList{QFileInfo(name).fileName()});
            if (loaded) row->setIcon(0, LoadedFileIcon());
        }
        ListaPlikow->setUpdatesEnabled(true);
        FFilling = wasFilling;
    }
    // clear() left nothing selected, so this shows the caption and refreshes the actions. Modified
    // was already reset by the loads, so no save question is asked.
    ListaPlikowClick();
    Modified = false;
}

bool TfmNETInfo::LoadNetFile(const QString& APath, bool AShow) {
    bool loaded = false;
    try {
        // A file that is not there would load as an empty network.
        loaded = QFileInfo(APath).isFile() && NetFile.Load(ToStd(APath));
    } catch (...) {
        loaded = false;
    }
    // Modified is cleared even when loading failed.
    Modified = false;
    if (AShow) {
        Author->setText(ToQt(NetFile.Operator));
        CreationDate->setText(ToQt(NetFile.CreationDate));
        Description->setText(ToQt(NetFile.Description));
        // Filling the table would otherwise start ListaSelectItem part way through; rows are then
        // sorted by ident.
        const bool wasFilling = FFilling;
        FFilling = true;
        FillStationList(NetFile, Lista);
        SortLista();
        FFilling = wasFilling;
    }
    return loaded;
}

void TfmNETInfo::ListaPlikowClick() {
    // The save question comes first, while the status text still holds the old file's path; the
    // new path is only set further down.
    if (Modified) SaveModifiedNetFile();
    if (QTreeWidgetItem* row = SelectedFileRow()) {
        ShowPageControl(true);
        const QString path = NetworkFolderPath(row->text(0));
        const bool loaded = !path.isEmpty() && LoadNetFile(path, true);
        // The channel editor stays disabled until a channel row is picked.
        SetChannelEditsEnabled(false);
        if (!loaded) ShowPageControl(false);
        StatusText->setText(path);
    } else {
        ShowPageControl(false);
    }
    Modified = false;
    CurrentMainWindow().UpdateActionStates();
    UpdateNetworkActions();
}

void TfmNETInfo::SaveModifiedNetFile() {
    const QString path = ShownPath();
    // Nothing happens when no path is shown or nothing changed.
    if (path.trimmed().isEmpty() || !Modified) return;
    // The window is raised so the user can see which file the question is about.
    BringWindowOfToFront(this);
    // Answering no leaves Modified set; the callers that switch files clear it afterwards.
    if (!Tavo::AskYesNo("Save file: " + ToStd(path) + "?")) return;
    // Channel edits are already in NetFile, so only the header texts are copied over before
    // writing.
    NetFile.Operator = ToStd(Author->text());
    NetFile.CreationDate = ToStd(CreationDate->text());
    NetFile.Description = ToStd(Description->text());
    try {
        NetFile.Save(ToStd(path));
        Modified = false;
    } catch (const Orvanda::OrvException& e) {
        Tavo::ShowError(e.Message());
    } catch (const std::exception& e) {
        Tavo::ShowError(e.what());
    }
    CurrentMainWindow().UpdateActionStates();
}

void TfmNETInfo::HeaderEdited() {
    Modified = true;
    CurrentMainWindow().UpdateActionStates();
}

void TfmNETInfo::ListaSelectItem() {
    QTreeWidgetItem* row = SelectedChannelRow();
    if (!row) {
        SetChannelEditsEnabled(false);
        return;
    }
    // The row is found again in NetFile by the ident in its text; a row with no matching channel
    // leaves the editor disabled.
    const std::int32_t ident = row->text(IdentColumn).toInt();
    if (!NetFile.ChannelExists(ident)) {
        SetChannelEditsEnabled(false);
        return;
    }
    // The stored X and Y, whatever the exchange of the network records' getters.
    const Tavo::NetChannel& channel = NetFile.GetChannel(ident);
    const QString name = ToQt(channel.Name);
    // The limit is raised to fit the stored name, so a longer name is shown whole.
    Name->setMaxLength(std::max<int>(NameTypingLimit, static_cast<int>(name.size())));
    Name->setText(name);
    Ident->setText(QString::number(channel.Ident));
    Component->setEditText(ToQt(channel.Component));
    Magnification->setText(ToQt(Tavo::FloatToStr(channel.Coeff)));
    SamplingFrequency->setText(QString::number(static_cast<unsigned>(channel.SampleRate)));
    X->setText(ToQt(Tavo::FloatToStr(channel.X)));
    Y->setText(ToQt(Tavo::FloatToStr(channel.Y)));
    Z->setText(ToQt(Tavo::FloatToStr(channel.Z)));
    ChannelActive->setChecked(channel.Active);
    // The editor is enabled only after every field has been filled.
    SetChannelEditsEnabled(true);
}

void TfmNETInfo::SetChannelEditsEnabled(bool AEnabled) {
    // AddButton is not in this list, so adding a channel stays possible while the editor is
    // disabled.
    for (QLabel* label : FChannelLabels) label->setEnabled(AEnabled);
    for (QWidget* control : std::initializer_list<QWidget*>{Name, Component, Magnification, Ident, X, Y, Z,
                                                            SamplingFrequency, ChannelActive, RemoveButton,
                                                            UpdateButton})
        control->setEnabled(AEnabled);
}

void TfmNETInfo::SortLista() {
    // Rows in the ascending order of their idents as numbers.
    SortTopLevelRows(Lista, [](const QTreeWidgetItem* A, const QTreeWidgetItem* B) {
        return A->text(IdentColumn).toInt() < B->text(IdentColumn).toInt();
    });
}

void TfmNETInfo::AddButtonClick() {
    // The row and the channel are made with the same free ident and the same default values.
    const std::int32_t ident = NetFile.GetFreeIdent();
    // A new channel starts inactive, and its row says so.
    auto* row = new QTreeWidgetItem(QStringList{QString(), QString::number(ident), QStringLiteral("ZZ"), QStringLiteral("0"),
                                                QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                                QStringLiteral("Nie"), QStringLiteral("0"), QStringLiteral("0")});
    NetFile.AddChannel("", ident, "ZZ", 0, 0, 0, 0, false, 0);
    // Adding the row is guarded, but the selection below is not. ListaSelectItem therefore runs,
    // loads the new channel into the editor and enables it.
    FFilling = true;
    Lista->addTopLevelItem(row);
    FFilling = false;
    SortLista();
    Lista->clearSelection();
    Lista->setCurrentItem(row);
    row->setSelected(true);
    Modified = true;
    CurrentMainWindow().UpdateActionStates();
}

void TfmNETInfo::RemoveButtonClick() {
    if (QTreeWidgetItem* row = SelectedChannelRow()) {
        // The position is taken before the delete. The row that followed then moves into it and
        // gets selected; when the last row was removed, topLevelItem returns null and nothing is
        // selected.
        const int position = Lista->indexOfTopLevelItem(row);
        NetFile.DeleteChannel(row->text(IdentColumn).toInt());
        delete row;
        if (QTreeWidgetItem* next = Lista->topLevelItem(position)) {
            Lista->clearSelection();
            Lista->setCurrentItem(next);
            next->setSelected(true);
        }
        Modified = true;
    }
    CurrentMainWindow().UpdateActionStates();
}

void TfmNETInfo::UpdateButtonClick() {
    QTreeWidgetItem* row = SelectedChannelRow();
    if (row) {
        try {
            // Every field is converted before any is written: all or nothing.
            const std::int32_t oldIdent = row->text(IdentColumn).toInt();
            const std::int32_t ident = FieldInteger(Ident, "Station number");
            const double coeff = FieldNumber(Magnification, "Magnification");
            const double x = FieldNumber(X, "X");
            const double y = FieldNumber(Y, "Y");
            const double z = FieldNumber(Z, "Z");
            // The fraction is dropped: "100.7" becomes 100, and a result outside the int32 range
            // is refused.
            const double rate = std::trunc(FieldNumber(SamplingFrequency, "Sampling frequency"));
            if (rate < std::numeric_limits<std::int32_t>::min() || rate > std::numeric_limits<std::int32_t>::max())
                throw Orvanda::OrvEConversionError(
                    ("'" + Tavo::ShortenedForMessage(ToStd(SamplingFrequency->text())) +
                     "' is out of range (Sampling frequency).")
                        .c_str());
            // Another row with the new ident blocks the update. Changing 5 to 3 while another row
            // holds 3 only shows the warning, and nothing is written.
            int sameIdent = 0;
            for (int i = 0; i < Lista->topLevelItemCount(); ++i) {
                QTreeWidgetItem* other = Lista->topLevelItem(i);
                if (other != row && other->text(IdentColumn).toInt() == ident) ++sameIdent;
            }
            if (sameIdent > 0) {
                Tavo::ShowWarning(DuplicateIdentWarning);
            } else {
                Tavo::NetChannel& channel = NetFile.GetChannel(oldIdent);
                channel.Name = ToStd(Name->text());
                channel.Component = ToStd(Component->currentText());
                channel.Coeff = coeff;
                channel.X = x;
                channel.Y = y;
                channel.Z = z;
                channel.Active = ChannelActive->isChecked();
                channel.Ident = ident;
                channel.SampleRate = static_cast<std::int32_t>(rate);
                FFilling = true;
                // Rows show the fields' text as typed, not the converted values.
                row->setText(0, Name->text());
                row->setText(IdentColumn, QString::number(ident));
                row->setText(2, Component->currentText());
                row->setText(3, X->text());
                row->setText(4, Y->text());
                row->setText(5, Z->text());
                row->setText(6, Magnification->text());
                row->setText(7, ChannelActive->isChecked() ? QStringLiteral("Tak") : QStringLiteral("Nie"));
                row->setText(8, QStringLiteral("+"));
                row->setText(9, SamplingFrequency->text());
                SortLista();
                FFilling = false;
                Modified = true;
            }
        } catch (const Orvanda::OrvException& e) {
            FFilling = false;
            Tavo::ShowWarning(e.Message());
        }
    }
    CurrentMainWindow().UpdateActionStates();
}

bool TfmNETInfo::IsActiveWindow() const {
    MainWindowLink& link = CurrentMainWindow();
    // With an MDI area, the window counts as active only when the active subwindow wraps this
    // widget; without one, the main window's active kind decides.
    if (QMdiArea* area = link.MdiArea()) {
        const QMdiSubWindow* active = area->activeSubWindow();
        return active && active->widget() == this;
    }
    return link.ActiveWindowKind() == wkNetwork;
}

void TfmNETInfo::UpdateNetworkActions() {
    MainWindowLink& link = CurrentMainWindow();
    const bool active = IsActiveWindow();
    // Remove and copy need an active window and a selected file; reload only needs an active
    // window. Actions not found by name are skipped.
    const bool chosen = active && SelectedFileRow() != nullptr;
    if (QAction* action = link.Action(QStringLiteral("mRemoveNCF"))) action->setEnabled(chosen);
    if (QAction* action = link.Action(QStringLiteral("mCopy"))) action->setEnabled(chosen);
    if (QAction* action = link.Action(QStringLiteral("mReloadNCF"))) action->setEnabled(active);
}

void TfmNETInfo::mReloadNETDataExecute() {
    // Reload needs at least one listed file; the shown file is offered for saving before the list
    // is rebuilt.
    if (ListaPlikow->topLevelItemCount() == 0) {
        Tavo::ShowWarning(NoFilesWarning);
        return;
    }
    SaveModifiedNetFile();
    RefreshNetFileList();
}

void TfmNETInfo::mRemoveNCFFileExecute() {
    QTreeWidgetItem* row = SelectedFileRow();
    if (!row) {
        Tavo::ShowInfo("Choose network configuration file to delete.");
        return;
    }
    // The save question comes before the removal, while the shown file is still current.
    SaveModifiedNetFile();
    const QString path = NetworkFolderPath(row->text(0));
    // A "no" returns without rebuilding the list.
    if (!Tavo::AskYesNo("Remove file " + ToStd(path) + "?")) return;
    // A failed or impossible delete is reported, and the list is rebuilt either way.
    if (path.isEmpty() || !QFile::remove(path)) Tavo::ShowInfo(ToStd(path) + " could not be deleted.");
    RefreshNetFileList();
}

void TfmNETInfo::mCopyNetFileExecute() {
    if (ListaPlikow->topLevelItemCount() == 0) {
        Tavo::ShowWarning(NoFilesWarning);
        return;
    }
    SaveModifiedNetFile();
    TfmCopyNetFile dialog(this);
    // The dialog lists the window's rows as they are now.
    dialog.CopyRowsFrom(ListaPlikow);
    if (dialog.exec() != QDialog::Accepted) return;
    const QString source = NetworkFolderPath(dialog.Source->text());
    QString name = dialog.Filename->text();
    // ".ncf" is added only when the name has it nowhere: "net" becomes "net.ncf", while
    // "a.ncf.bak" stays as typed.
    if (!name.contains(QLatin1String(".ncf"))) name += QLatin1String(".ncf");
    const QString target = NetworkFolderPath(name);
    std::string reason;
    // The reason stays empty when a path could not be formed or the names were the same, so the
    // warning then shows no cause.
    if (!source.isEmpty() && !target.isEmpty() && CopyNetFile(source, target, &reason)) {
        Tavo::ShowInfo(ToStd(source) + " has been succesfully copied to: " + ToStd(target));
        RefreshNetFileList();
    } else {
        Tavo::ShowWarningBecause("File has not been copied.", reason);
    }
}

bool TfmNETInfo::CopyNetFile(const QString& ASource, const QString& ATarget, std::string* AError) {
    // Exact string comparison: two paths that differ only in spelling are not caught here.
    if (ASource == ATarget) {
        Tavo::ShowWarning("Source and destination filename are the same. Please specify a different name.");
        return false;
    }
    try {
        // The source is read whole and the target written atomically; only OrvException failures
        // are caught, and their message is returned as the reason.
        Tavo::WriteFileAtomically(ToStd(ATarget), Tavo::ReadWholeFile(ToStd(ASource)));
        return true;
    } catch (const Orvanda::OrvException& e) {
        if (AError) *AError = e.Message();
        return false;
    }
}
