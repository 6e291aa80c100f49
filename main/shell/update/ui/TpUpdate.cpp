/*
 * Builds the update dialog's pages and wires its buttons to handlers that drive an UpdateClient
 * through connect, scan, download and disconnect. A check (Button1Click) makes a fresh client from
 * CurrentUpdateSettings, fills PluginList with file rows under three group rows, and ends on Tab2,
 * TabEnd, TabError or back on Tab1. Button3Click then downloads the ticked rows into UpdateList
 * over the same client session. FBusy is held by BusyScope for each handler's FTP work, because
 * the client's idle callback pumps events and a second click could otherwise re-enter. Log and
 * RemoveLastLogLine make the window the client's log, writing to Memo1 and the status bar.
 */
#include "main/shell/update/ui/TpUpdate.h"

#include "main/core/globals/GeneralData.h"
#include "main/core/manual/ManualOpener.h"
#include "main/core/platform/Folders.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/ui/Guarded.h"
#include "main/core/ui/PlainText.h"
#include "main/shell/MainIcons.h"
#include "main/shell/plugins/PluginRecords.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTreeWidget>
#include <QVBoxLayout>

// Only the constructor sets this, and only while it is null. Only the destructor of that same
// window clears it, so a second window never takes it over.
TpUpdate* pUpdate = nullptr;

namespace {

QString Q(const std::string& AText) { return QString::fromStdString(AText); }

const char* const WindowCaption = "Program update";
const char* const DownloadingText = "Downloading file(s)...";
// The status of a row the client gave none (a download refused before any transfer); a file or
// companion that did not arrive is named by the client with the reason.
const char* const DownloadFailedText = "Download failed";
const char* const ConnectionErrorText = "An error occured while connecting to FTP server.";

// Where the server is set, for a check that has no usable server setting (no window sets it).
std::string ServerSettingPlace() {
    // Button1Click puts this on a new line after the client's HostProblem text, so TabError names
    // both what is wrong and where to set it.
    return "Set the update server as Host in the section [Update] of " + Tavo::SettingsStore::DefaultFileName() +
           " (with User, Password and Folder beside it).";
}

// The group rows: caption and icon by kind.
struct GroupRowText {
    // Stored on the group row under Qt::UserRole + 1 and matched by GroupRow. An offered file
    // whose Kind is not 1, 2 or 3 finds no group and is dropped by AddFileRow.
    int Kind;
    const char* Caption;
    MainIcon Icon;
};
// The array order is the order of the top-level rows, so DownloadSelected downloads processing
// plugins first, then signal plugins, then other files.
const GroupRowText GroupRows[] = {{1, "Processing plugins", MainIcon::ProcessingWindow},
                                  {2, "Signal plugins", MainIcon::Velocity},
                                  {3, "Other files", MainIcon::Open}};

QPushButton* MakeButton(QWidget* AParent, const char* AName, const char* ACaption) {
    // Given a parent, so Qt owns and deletes the button with its page.
    auto* button = new QPushButton(QString::fromUtf8(ACaption), AParent);
    button->setObjectName(QLatin1String(AName));
    return button;
}

QLabel* MakeLabel(QWidget* AParent, const char* AName, const char* AText) {
    auto* label = new QLabel(QString::fromUtf8(AText), AParent);
    label->setObjectName(QLatin1String(AName));
    // Some are filled from the server (the description): text, never markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QWidget* MakePage(QTabWidget* APages, const char* AName) {
    auto* page = new QWidget(APages);
    page->setObjectName(QLatin1String(AName));
    // The tab text is only the object name, because the tab bar is hidden and handlers pick pages
    // with setCurrentWidget.
    APages->addTab(page, QLatin1String(AName));
    return page;
}

// A row of buttons aligned to the right (the first ones given may go left of a stretch).
QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> ALeft, std::initializer_list<QPushButton*> ARight) {
    auto* row = new QHBoxLayout;
    for (QPushButton* button : ALeft) row->addWidget(button);
    // The stretch takes the spare width, so ALeft buttons sit at the left edge and ARight ones at
    // the right. With an empty ALeft, every button sits right.
    row->addStretch(1);
    for (QPushButton* button : ARight) row->addWidget(button);
    return row;
}

QTreeWidget* MakeList(QWidget* AParent, const char* AName, const QStringList& AHeaders) {
    auto* list = new QTreeWidget(AParent);
    list->setObjectName(QLatin1String(AName));
    list->setHeaderLabels(AHeaders);
    // Flat lists by default; PluginList turns the decoration back on so its group rows show as
    // parents.
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

// True while a handler's FTP work runs; a second click meanwhile does nothing.
class BusyScope {
public:
    // The destructor clears the flag on every way out of the handler, including the early returns
    // through the failed lambda and an exception unwinding out.
    explicit BusyScope(bool& AFlag) : FFlag(AFlag) { FFlag = true; }
    ~BusyScope() { FFlag = false; }

private:
    bool& FFlag;
};

} // namespace

// Reads the global settings and the plug-in records on each call, so a check sees changes made
// since the window opened. A record named "Filter.dll" gives the base name "Filter"; a name with
// no "." is kept whole, since find returns npos.
UpdateSettings CurrentUpdateSettings() {
    const Tavo::GeneralData& data = Tavo::GlobalGeneralData;
    UpdateSettings settings;
    settings.Server = {data.UpdateHost, data.UpdateUser, data.UpdatePassword, data.UpdateFolder, data.SecondUpdateFolder};
    // The record's name up to its first "." is the base name update files carry.
    for (const Tavo::PluginRecord& record : Tavo::ReadPluginRecords())
        settings.Installed.push_back({record.FileName.substr(0, record.FileName.find('.')), record.MajorVersion,
                                      record.MinorVersion, record.Release});
    settings.Language = data.Language;
    settings.DownloadFolder = Tavo::GetDirectory(Tavo::dkUpdates);
    return settings;
}

TpUpdate::TpUpdate(QWidget* AOwner) : QDialog(AOwner) {
    setObjectName(QStringLiteral("pUpdate"));
    setWindowTitle(QLatin1String(WindowCaption));
    setModal(true);
    resize(860, 580);

    PControl = new QTabWidget(this);
    PControl->setObjectName(QStringLiteral("PControl"));
    // With the tab bar hidden, the user can only move between pages through the handlers.
    PControl->tabBar()->hide();
    PControl->setDocumentMode(true);

    Tab1 = MakePage(PControl, "Tab1");
    Label3 = MakeLabel(Tab1, "Label3", "TAVO web update update client");
    QFont title = Label3->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.3);
    Label3->setFont(title);
    Label5 = MakeLabel(Tab1, "Label5",
                       "This module will connect to the Tavo FTP site and check it for the available updates.");
    Button1 = MakeButton(Tab1, "Button1", "Check for updates");
    Button2 = MakeButton(Tab1, "Button2", "Finish work");
    HelpButton = MakeButton(Tab1, "HelpButton", "Help");
    auto* tab1 = new QVBoxLayout(Tab1);
    tab1->addWidget(Label3);
    tab1->addSpacing(8);
    tab1->addWidget(Label5);
    tab1->addStretch(1);
    tab1->addLayout(ButtonRow({HelpButton}, {Button1, Button2}));

    Tab2 = MakePage(PControl, "Tab2");
    Label2 = MakeLabel(Tab2, "Label2", "List of files to be update");
    PluginList = MakeList(Tab2, "PluginList", {QStringLiteral("Category"), QStringLiteral("Name"),
                                               QStringLiteral("Version"), QStringLiteral("Size"),
                                               QStringLiteral("Remote path")});
    PluginList->setRootIsDecorated(true);
    // Groups cannot be collapsed, so a ticked file row is never hidden from the user.
    PluginList->setItemsExpandable(false);
    PluginList->setIndentation(16);
    PluginList->header()->resizeSection(pcCategory, 190);
    PluginList->header()->resizeSection(pcName, 220);
    PluginList->header()->resizeSection(pcVersion, 70);
    PluginList->header()->resizeSection(pcSize, 70);
    Label1 = MakeLabel(Tab2, "Label1", "Description:");
    Description = MakeLabel(Tab2, "Description", "");
    // Keeps two lines of room while the label is empty, so the list does not jump when a
    // description fills it.
    Description->setMinimumHeight(Description->fontMetrics().height() * 2);
    Description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Button3 = MakeButton(Tab2, "Button3", "Install updates >>");
    CancelButton = MakeButton(Tab2, "CancelButton", "Cancel");
    // Enabled only while Button1Click talks to the server; CancelButtonClick does nothing outside
    // a busy handler anyway.
    CancelButton->setEnabled(false);
    auto* tab2 = new QVBoxLayout(Tab2);
    tab2->addWidget(Label2);
    tab2->addWidget(PluginList, 1);
    tab2->addWidget(Label1);
    tab2->addWidget(Description);
    tab2->addLayout(ButtonRow({}, {CancelButton, Button3}));

    Tab3 = MakePage(PControl, "Tab3");
    Label4 = MakeLabel(Tab3, "Label4", "Installed updates");
    UpdateList = MakeList(Tab3, "UpdateList", {QStringLiteral("Name"), QStringLiteral("Version"),
                                               QStringLiteral("File MD5 Hash"), QStringLiteral("MD5 Hash"),
                                               QStringLiteral("Status")});
    UpdateList->header()->resizeSection(ucName, 200);
    UpdateList->header()->resizeSection(ucVersion, 60);
    UpdateList->header()->resizeSection(ucFileMD5, 150);
    UpdateList->header()->resizeSection(ucMD5, 150);
    Button4 = MakeButton(Tab3, "Button4", "Zakończ");
    auto* tab3 = new QVBoxLayout(Tab3);
    tab3->addWidget(Label4);
    tab3->addWidget(UpdateList, 1);
    tab3->addLayout(ButtonRow({}, {Button4}));

    TabEnd = MakePage(PControl, "TabEnd");
    Label9 = MakeLabel(TabEnd, "Label9", "There are no new updates available.");
    Button5 = MakeButton(TabEnd, "Button5", "Finish work");
    auto* tabEnd = new QVBoxLayout(TabEnd);
    tabEnd->addWidget(Label9);
    tabEnd->addStretch(1);
    tabEnd->addLayout(ButtonRow({}, {Button5}));

    TabError = MakePage(PControl, "TabError");
    Label11 = MakeLabel(TabError, "Label11", ConnectionErrorText);
    Button6 = MakeButton(TabError, "Button6", "Finish");
    auto* tabError = new QVBoxLayout(TabError);
    tabError->addWidget(Label11);
    tabError->addStretch(1);
    tabError->addLayout(ButtonRow({}, {Button6}));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Beyond 5000 lines the oldest are dropped, which bounds the memory of a long session.
    Memo1->setMaximumBlockCount(5000);
    // Eight lines of text plus a margin for the frame.
    Memo1->setFixedHeight(Memo1->fontMetrics().lineSpacing() * 8 + 12);
    Status = new QStatusBar(this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PControl, 1);
    layout->addWidget(Memo1);
    layout->addWidget(Status);

    // Handlers that reach the server or open the manual run inside RunGuarded. Button6 shares
    // Button4's finish handler.
    connect(Button1, &QPushButton::clicked, this, [this] { RunGuarded([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { ExitForm(); });
    connect(Button5, &QPushButton::clicked, this, [this] { ExitForm(); });
    connect(Button3, &QPushButton::clicked, this, [this] { RunGuarded([this] { Button3Click(); }); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(Button6, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(HelpButton, &QPushButton::clicked, this, [this] { RunGuarded([this] { HelpButtonClick(); }); });
    connect(PluginList, &QTreeWidget::itemSelectionChanged, this, [this] { PluginListSelectItem(); });

    // FormShow repeats this on each show. Here it only makes the list complete before the first
    // show.
    AddGroupRows();
    PControl->setCurrentWidget(Tab1);
    if (!pUpdate) pUpdate = this;
}

TpUpdate::~TpUpdate() {
    if (pUpdate == this) pUpdate = nullptr;
}

// Replaces any previous client, so nothing of one check carries into the next, and Limits is read
// anew each time. The idle callback pumps this thread's events during FTP waits. That is how
// Cancel, closing and repaints reach the window while a handler is still inside the client.
bool TpUpdate::ConfigureConnection() {
    FSettings = CurrentUpdateSettings();
    FClient = std::make_unique<Tavo::UpdateClient>();
    FClient->SetLog(this);
    FClient->SetIdle([] { QCoreApplication::processEvents(); });
    FClient->SetTransferLimits(Limits);
    return FClient->ConfigureConnection(FSettings.Server, FSettings.Installed, FSettings.Language,
                                        FSettings.DownloadFolder);
}

// Clearing removes the file rows of an earlier check along with the old group rows.
void TpUpdate::AddGroupRows() {
    PluginList->clear();
    Description->clear();
    for (const GroupRowText& group : GroupRows) {
        auto* row = new QTreeWidgetItem(PluginList);
        row->setText(pcCategory, QString::fromUtf8(group.Caption));
        row->setIcon(pcCategory, MainIconSet(group.Icon));
        // File rows keep FileRowMarker under Qt::UserRole instead. A group row has nothing there,
        // so it reads 0 and is never taken for a file row.
        row->setData(pcCategory, Qt::UserRole + 1, group.Kind);
        QFont font = row->font(pcCategory);
        font.setBold(true);
        row->setFont(pcCategory, font);
        // Group rows get no ItemIsUserCheckable, so they show no tick box and DownloadSelected
        // never meets a ticked group.
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        row->setFirstColumnSpanned(true);
        row->setExpanded(true);
    }
}

// A linear scan of the top-level rows; returns null for a kind that has no group row.
QTreeWidgetItem* TpUpdate::GroupRow(int AKind) const {
    for (int i = 0; i < PluginList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = PluginList->topLevelItem(i);
        if (row->data(pcCategory, Qt::UserRole + 1).toInt() == AKind) return row;
    }
    return nullptr;
}

// Rows go in at index 0, so files A then B of one kind end with B above A.
void TpUpdate::AddFileRow(const Tavo::OfferedFile& AFile) {
    QTreeWidgetItem* group = GroupRow(AFile.Kind);
    if (!group) return;
    auto* row = new QTreeWidgetItem;
    row->setText(pcCategory, Q(AFile.BaseName));
    row->setText(pcName, Q(AFile.FileName));
    row->setText(pcVersion, Q(AFile.VersionText));
    row->setText(pcSize, Q(Tavo::SizeText(AFile.Size)));
    row->setText(pcRemotePath, Q(AFile.RemotePath));
    row->setData(pcCategory, Qt::UserRole, FileRowMarker);
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // Setting a check state makes the tick box appear; rows start unticked, so nothing downloads
    // until the user chooses.
    row->setCheckState(pcCategory, Qt::Unchecked);
    if (AFile.Kind == 1) row->setIcon(pcName, MainIconSet(MainIcon::ProcessingWindow));
    // Directly below its group row: within a group the file found last stands first.
    group->insertChild(0, row);
    group->setExpanded(true);
}

void TpUpdate::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    FormShow();
}

void TpUpdate::FormShow() {
    // A show while a handler runs, for example one delivered by processEvents, must not wipe the
    // lists that handler is filling.
    if (FBusy) return;
    AddGroupRows();
    UpdateList->clear();
    // Button3 stays off until a check finds something newer.
    Button3->setEnabled(false);
    PControl->setCurrentWidget(Tab1);
}

void TpUpdate::Button1Click() {
    if (FBusy) return;
    BusyScope busy(FBusy);
    // Re-enabled on each ending of the check: in failed and after a full scan.
    Button1->setEnabled(false);
    // A missing or unusable server setting is no connection that failed: the page says so and
    // where the setting is.
    const bool configured = ConfigureConnection();
    // The error text is set before connecting, so whichever step fails, TabError already holds the
    // matching text.
    Label11->setText(configured ? QString::fromLatin1(ConnectionErrorText)
                                : Q(FClient->HostProblem() + "\n" + ServerSettingPlace()));
    AddGroupRows();
    FDescriptions.clear();
    PControl->setCurrentWidget(Tab2);
    Button3->setEnabled(false);
    CancelButton->setEnabled(true);
    // Shared ending for a failed connect or scan. A user's cancel returns to Tab1, any other
    // failure shows TabError, and the session is closed either way.
    const auto failed = [this] {
        CancelButton->setEnabled(false);
        // A check the user cancelled goes back to its start, where it can be run again.
        const bool cancelled = FClient->StopRequested();
        if (cancelled) Log("Check cancelled.", false);
        PControl->setCurrentWidget(cancelled ? Tab1 : TabError);
        Button3->setEnabled(false);
        Button1->setEnabled(true);
        Disconnect();
    };
    if (!FClient->Connect()) return failed();
    // A missing or unreadable descriptions file only leaves the descriptions empty.
    FDescriptions = FClient->LoadDescriptions();
    if (!FClient->EntryFolder().empty()) Log(FClient->EntryFolder(), false);
    // count runs across both scans; it, not the size of found, decides below whether anything is
    // offered.
    int count = 0;
    std::vector<Tavo::OfferedFile> found;
    // The second folder is scanned only if the first scan succeeds, because the || stops at the
    // first failure.
    if (!FClient->ScanDirectory(FSettings.Server.Folder, count, found) ||
        !FClient->ScanDirectory(FSettings.Server.SeriesFolder, count, found))
        return failed();
    CancelButton->setEnabled(false);
    // Rows are added only after both scans succeed, so a failed check never leaves a partial list.
    for (const Tavo::OfferedFile& file : found) AddFileRow(file);
    Button1->setEnabled(true);
    // With files offered, the session stays open for Button3Click, which downloads over the same
    // client. With none, it ends here.
    if (count > 0) {
        Button3->setEnabled(true);
    } else {
        Button3->setEnabled(false);
        Disconnect();
        PControl->setCurrentWidget(TabEnd);
    }
}

void TpUpdate::Button3Click() {
    // Nothing to download without a client, which only a check creates.
    if (FBusy || !FClient) return;
    BusyScope busy(FBusy);
    PControl->setCurrentWidget(Tab3);
    UpdateList->clear();
    // Finish stays off during the downloads. Closing the window still requests a stop through
    // closeEvent.
    Button4->setEnabled(false);
    DownloadSelected();
    Disconnect();
    Button4->setEnabled(true);
}

void TpUpdate::CancelButtonClick() {
    // Cancel acts only while a handler holds the client. The stop request is what failed reads
    // back through StopRequested to return to Tab1.
    if (!FBusy || !FClient) return;
    CancelButton->setEnabled(false);
    FClient->RequestStop();
}

void TpUpdate::DownloadSelected() {
    for (int g = 0; g < PluginList->topLevelItemCount(); ++g) {
        const QTreeWidgetItem* group = PluginList->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i) {
            const QTreeWidgetItem* file = group->child(i);
            // Skips group rows (no marker) and unticked file rows.
            if (file->data(pcCategory, Qt::UserRole).toInt() != FileRowMarker ||
                file->checkState(pcCategory) != Qt::Checked)
                continue;
            const QString name = file->text(pcName);
            const QString version = file->text(pcVersion);
            // Digest columns show "-" until the client reports that it took the digests.
            auto* row = new QTreeWidgetItem(UpdateList, {name, version, QStringLiteral("-"), QStringLiteral("-"),
                                                         QLatin1String(DownloadingText)});
            UpdateList->scrollToItem(row);
            // Lets the new row paint before the download holds this thread.
            QCoreApplication::processEvents();
            const Tavo::DownloadResult result = FClient->DownloadAndVerify(
                name.toStdString(), file->text(pcRemotePath).toStdString(), version.toStdString());
            if (result.DigestsTaken) {
                row->setText(ucFileMD5, Q(result.ComputedMD5));
                // The expected digest comes from the server's companion file, so it passes through
                // PrintableText before display.
                row->setText(ucMD5, Q(Tavo::PrintableText(result.ExpectedMD5)));
                // The digest columns are narrow so that the status shows; the whole digest is a hint.
                row->setToolTip(ucFileMD5, PlainToolTip(row->text(ucFileMD5)));
                row->setToolTip(ucMD5, PlainToolTip(row->text(ucMD5)));
            }
            // An empty status means the client refused before any transfer; the row then gets the
            // generic failure text.
            row->setText(ucStatus, result.Status.empty() ? QLatin1String(DownloadFailedText) : Q(result.Status));
            // A reason longer than the window is narrow reads whole where the pointer rests.
            row->setToolTip(ucStatus, PlainToolTip(row->text(ucStatus)));
            // The digest columns keep their fixed width; only the name, version and status columns
            // follow their content.
            for (int column : {ucName, ucVersion, ucStatus}) UpdateList->resizeColumnToContents(column);
            QCoreApplication::processEvents();
        }
    }
}

// Does nothing before the first check, when there is no client yet.
void TpUpdate::Disconnect() {
    if (!FClient) return;
    FClient->Disconnect();
}

// Shared by Button4, Button6 and ExitForm. close() passes through closeEvent as well.
void TpUpdate::Button4Click() {
    if (FClient) FClient->RequestStop();
    Disconnect();
    close();
}

void TpUpdate::ExitForm() { Button4Click(); }

void TpUpdate::HelpButtonClick() { Tavo::OpenManualAt("dw01"); }

void TpUpdate::closeEvent(QCloseEvent* AEvent) {
    // A transfer still running ends at once; the handler that runs it then finishes.
    if (FClient) FClient->RequestStop();
    // While busy, the running handler still uses the client and disconnects it itself when the
    // stopped transfer returns.
    if (!FBusy) Disconnect();
    QDialog::closeEvent(AEvent);
}

// Escape and other rejects reach here rather than closeEvent, so the same stop rule is repeated.
void TpUpdate::reject() {
    if (FClient) FClient->RequestStop();
    if (!FBusy) Disconnect();
    QDialog::reject();
}

void TpUpdate::PluginListSelectItem() {
    const QList<QTreeWidgetItem*> selected = PluginList->selectedItems();
    if (selected.isEmpty()) return;
    QTreeWidgetItem* row = selected.front();
    // Selecting a group row undoes the selection. clearSelection fires this handler again with
    // nothing selected, and that call returns at once.
    if (row->data(pcCategory, Qt::UserRole).toInt() != FileRowMarker) {
        PluginList->clearSelection();
        Description->clear();
        return;
    }
    // With no descriptions loaded, the label keeps its text; the key is the base name in the
    // category column.
    if (FDescriptions.empty()) return;
    Description->setText(Q(Tavo::DescriptionFor(FDescriptions, row->text(pcCategory).toStdString())));
}

void TpUpdate::Log(const std::string& AText, bool AReplaceLast) {
    const QString text = Q(AText);
    // Replacing selects from the start of the last line to the end and types over it, so progress
    // can rewrite one line. On an empty memo it simply appends.
    if (AReplaceLast && !Memo1->document()->isEmpty()) {
        QTextCursor cursor(Memo1->document());
        cursor.movePosition(QTextCursor::End);
        cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(text);
    } else {
        Memo1->appendPlainText(text);
    }
    Status->showMessage(text);
}

void TpUpdate::RemoveLastLogLine() {
    QTextDocument* document = Memo1->document();
    if (document->isEmpty()) return;
    // A single line has no newline before it to remove, so the whole memo is cleared.
    if (document->blockCount() <= 1) {
        Memo1->clear();
        return;
    }
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    // Extends the selection back over the newline before the last line, so "a\nb" becomes "a"
    // rather than "a" plus an empty line.
    cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}
