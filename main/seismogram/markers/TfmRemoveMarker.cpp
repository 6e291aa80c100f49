/*
 * Builds the two-page marker editor and drives it. The remove page pairs a channel list with the
 * markers on the chosen channels; the insert page lists the marker definitions for ChosenMarker.
 * The first show picks the page by Mode and fills both lists and the NewMarker names. After that,
 * each change of the channel choice refills the markers, and each header click re-sorts. Edits run
 * through ForEachMarkerRow, which copies the rows and hands each channel and name to the document.
 * It then rebuilds both remove-page lists so they match the document again.
 */
#include "main/seismogram/markers/TfmRemoveMarker.h"

#include "main/core/manual/ManualOpener.h"
#include "main/core/markers/MarkerBaseClass.h"
#include "main/core/ui/BoxForms.h"
#include "main/core/ui/FormBlend.h"
#include "main/core/ui/Guarded.h"
#include "main/core/ui/ListFillers.h"
#include "main/core/ui/ListViewPainters.h"
#include "main/seismogram/document/SignalFile.h"
#include "main/seismogram/markers/MarkerPairs.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <set>

namespace {

// The data role of a row's channel (0-based) in both lists.
constexpr int ChannelRole = Qt::UserRole + 1;
// The colour column of the insert page's list.
constexpr int AddColourColumn = 3;

QString Text(const std::string& AText) { return QString::fromStdString(AText); }

// Sets the object name and returns the widget, so creation, naming and assignment fit one
// expression.
template <typename T>
T* Named(T* AWidget, const char* AName) {
    AWidget->setObjectName(QLatin1String(AName));
    return AWidget;
}

// autoDefault is off so Return does not press whichever of these buttons last had focus.
QPushButton* MakeButton(QWidget* AParent, const char* AName, const QString& ACaption) {
    auto* button = Named(new QPushButton(ACaption, AParent), AName);
    button->setAutoDefault(false);
    return button;
}

} // namespace

// PageControl holds the remove page first and the insert page second; showEvent picks between them
// by Mode.
TfmRemoveMarker::TfmRemoveMarker(QWidget* AOwner, int AMode, Tavo::SignalFile* ADocument, int AChannel)
    : QDialog(AOwner), Mode(AMode), Channel(AChannel), Document(ADocument) {
    setObjectName(QStringLiteral("TfmRemoveMarker"));
    setWindowTitle(QStringLiteral("Add/remove markers"));
    setWindowFlag(Qt::Tool);

    PageControl = Named(new QStackedWidget(this), "PageControl");
    BuildRemovePage();
    BuildInsertPage();

    OpacityMeter = Named(new QSlider(Qt::Horizontal, this), "OpacityMeter");
    OpacityMeter->setRange(32, 255);
    OpacityMeter->setToolTip(QStringLiteral("Opacity"));
    OpacityMeter->setMaximumWidth(160);
    BindOpacityMeter(this, OpacityMeter);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(OpacityMeter);
    bottom->addStretch(1);
    layout->addLayout(bottom);
    resize(620, 420);
}

void TfmRemoveMarker::BuildRemovePage() {
    TabRemoveMarker = Named(new QWidget(PageControl), "TabRemoveMarker");
    PageControl->addWidget(TabRemoveMarker);

    MarkerList = Named(new QTreeWidget(TabRemoveMarker), "MarkerList");
    MarkerList->setHeaderLabels({QStringLiteral("Marker"), QStringLiteral("Channel")});
    MarkerList->setRootIsDecorated(false);
    MarkerList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    MarkerList->setSelectionBehavior(QAbstractItemView::SelectRows);
    MarkerList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MarkerList->header()->setSectionsClickable(true);
    MarkerList->setColumnWidth(0, 140);
    FMarkerPainter = InstallSortColumnPainting(MarkerList, MarkerSortColumn, false);
    FMarkerPainter->SetGreyUnticked(false);

    ChannelList = Named(new QListWidget(TabRemoveMarker), "ChannelList");
    ChannelList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Label2 = Named(new QLabel(QStringLiteral("Channel list"), TabRemoveMarker), "Label2");
    CurrentChannel = MakeButton(TabRemoveMarker, "CurrentChannel", QStringLiteral("Current channel"));
    AllChannels = MakeButton(TabRemoveMarker, "AllChannels", QStringLiteral("All channels"));
    SelectAllButton = MakeButton(TabRemoveMarker, "SelectAllButton", QStringLiteral("<< Select all"));
    DeselectAllButton = MakeButton(TabRemoveMarker, "DeselectAllButton", QStringLiteral("<< Deselect all"));
    RemoveButton = MakeButton(TabRemoveMarker, "RemoveButton", QStringLiteral("<< Remove selected"));
    RemoveAllButton = MakeButton(TabRemoveMarker, "RemoveAllButton", QStringLiteral("<< Remove all"));
    RenameButton = MakeButton(TabRemoveMarker, "RenameButton", QStringLiteral("<< Zamień na ...     "));
    DuplicateButton = MakeButton(TabRemoveMarker, "DuplicateButton", QStringLiteral("<< Duplikuj do ...   "));
    Label4 = Named(new QLabel(QStringLiteral("Nowy marker"), TabRemoveMarker), "Label4");
    NewMarker = Named(new QComboBox(TabRemoveMarker), "NewMarker");
    HelpButton = MakeButton(TabRemoveMarker, "HelpButton", QStringLiteral("Help"));
    FinishButton = MakeButton(TabRemoveMarker, "FinishButton", QStringLiteral("Finish"));

    auto* actions = new QVBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(SelectAllButton), static_cast<QWidget*>(DeselectAllButton),
                       static_cast<QWidget*>(RemoveButton), static_cast<QWidget*>(RemoveAllButton)})
        actions->addWidget(w);
    actions->addSpacing(12);
    for (QWidget* w : {static_cast<QWidget*>(RenameButton), static_cast<QWidget*>(DuplicateButton),
                       static_cast<QWidget*>(Label4), static_cast<QWidget*>(NewMarker)})
        actions->addWidget(w);
    actions->addStretch(1);
    auto* channels = new QVBoxLayout;
    channels->addWidget(Label2);
    channels->addWidget(ChannelList, 1);
    channels->addWidget(CurrentChannel);
    channels->addWidget(AllChannels);
    auto* lists = new QHBoxLayout;
    lists->addWidget(MarkerList, 3);
    lists->addLayout(actions);
    lists->addLayout(channels, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(HelpButton);
    bottom->addWidget(FinishButton);
    auto* page = new QVBoxLayout(TabRemoveMarker);
    page->setContentsMargins(0, 0, 0, 0);
    page->addLayout(lists, 1);
    page->addLayout(bottom);

    connect(CurrentChannel, &QPushButton::clicked, this, [this] { CurrentChannelClick(); });
    connect(AllChannels, &QPushButton::clicked, this, [this] { AllChannelsClick(); });
    // Each selection change of the channel list refills the markers. Code that selects channels
    // itself blocks this signal and refills once.
    connect(ChannelList, &QListWidget::itemSelectionChanged, this, [this] { ChannelListClick(); });
    connect(MarkerList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(MarkerList->header(), &QHeaderView::sectionClicked, this, [this](int c) { MarkerListColumnClick(c); });
    connect(SelectAllButton, &QPushButton::clicked, this, [this] { SelectAllButtonClick(); });
    connect(DeselectAllButton, &QPushButton::clicked, this, [this] { DeselectAllButtonClick(); });
    // The four edit buttons run inside RunGuarded; Rename and Duplicate can throw from
    // CheckMarkerNames.
    connect(RemoveButton, &QPushButton::clicked, this, [this] { RunGuarded([this] { RemoveButtonClick(); }); });
    connect(RemoveAllButton, &QPushButton::clicked, this, [this] { RunGuarded([this] { RemoveAllButtonClick(); }); });
    connect(RenameButton, &QPushButton::clicked, this, [this] { RunGuarded([this] { RenameButtonClick(); }); });
    connect(DuplicateButton, &QPushButton::clicked, this, [this] { RunGuarded([this] { DuplicateButtonClick(); }); });
    connect(NewMarker, &QComboBox::currentTextChanged, this, [this] { UpdateButtons(); });
    connect(HelpButton, &QPushButton::clicked, this, [] { RunGuarded([] { Tavo::OpenManualAt("rm01"); }); });
    // Finish only accepts: every edit is already written to the document by then.
    connect(FinishButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TfmRemoveMarker::BuildInsertPage() {
    TabAddMarker = Named(new QWidget(PageControl), "TabAddMarker");
    PageControl->addWidget(TabAddMarker);

    Label1 = Named(new QLabel(QStringLiteral("Insert standard marker"), TabAddMarker), "Label1");
    MarkerAddList = Named(new QTreeWidget(TabAddMarker), "MarkerAddList");
    MarkerAddList->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("ID"), QStringLiteral("Type"),
                                    QStringLiteral("Color"), QStringLiteral("Related ID")});
    MarkerAddList->setRootIsDecorated(false);
    MarkerAddList->setSelectionMode(QAbstractItemView::SingleSelection);
    MarkerAddList->setSelectionBehavior(QAbstractItemView::SelectRows);
    MarkerAddList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MarkerAddList->header()->setSectionsClickable(true);
    FAddPainter = InstallSortColumnPainting(MarkerAddList, AddSortColumn, false);
    FAddPainter->SetGreyUnticked(false);
    FAddColourPainter = new MarkerColourDelegate(MarkerAddList);
    FAddColourPainter->SetGreyUnticked(false);
    MarkerAddList->setItemDelegateForColumn(AddColourColumn, FAddColourPainter);
    // Mouse events in the list area reach the viewport, not the tree, so the filter sits there;
    // see eventFilter.
    MarkerAddList->viewport()->installEventFilter(this);
    InsertStandard = MakeButton(TabAddMarker, "InsertStandard", QStringLiteral("Insert"));
    // Insert stays off until MarkerAddListSelectItem sees a chosen row.
    InsertStandard->setEnabled(false);
    CancelButton2 = MakeButton(TabAddMarker, "CancelButton2", QStringLiteral("Finish"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(InsertStandard);
    buttons->addWidget(CancelButton2);
    auto* page = new QVBoxLayout(TabAddMarker);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(Label1);
    page->addWidget(MarkerAddList, 1);
    page->addLayout(buttons);

    connect(MarkerAddList, &QTreeWidget::itemSelectionChanged, this, [this] { MarkerAddListSelectItem(); });
    connect(MarkerAddList->header(), &QHeaderView::sectionClicked, this,
            [this](int c) { MarkerAddListColumnClick(c); });
    // Insert records the choice in ChosenMarker and then accepts. CancelButton2, though captioned
    // Finish, rejects and leaves ChosenMarker as it was.
    connect(InsertStandard, &QPushButton::clicked, this, [this] {
        InsertStandardClick();
        accept();
    });
    connect(CancelButton2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfmRemoveMarker::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    // Only the first show fills the dialog; later shows keep the lists as the user left them.
    if (!FFirstShow) return;
    FFirstShow = false;
    CentreOnOwner(this);
    RunGuarded([this] {
        PageControl->setCurrentWidget(Mode == RemovePage ? TabRemoveMarker : TabAddMarker);
        // RebuildChannelList lists the channels with none chosen yet; CurrentChannelClick then
        // chooses Channel and refills. If Channel has no marker section, the choice and the marker
        // list stay empty.
        RebuildChannelList();
        CurrentChannelClick();
        FillMarkerAddList();
        NewMarker->clear();
        std::vector<std::string> names;
        // Without a document NewMarker stays empty, so UpdateButtons keeps Rename and Duplicate
        // off.
        if (const Tavo::MarkerBaseClass* markers = Document ? Document->MarkerDefinitions() : nullptr)
            markers->FillStrings(&names);
        for (const std::string& name : names) NewMarker->addItem(Text(name));
        // Index 0 shows the first definition name; with no names, -1 leaves the combo blank.
        NewMarker->setCurrentIndex(NewMarker->count() > 0 ? 0 : -1);
        UpdateButtons();
    });
}

bool TfmRemoveMarker::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // A double click anywhere in the list, on a row or not, closes the dialog with the row chosen
    // (or none).
    if (AWatched == MarkerAddList->viewport() && AEvent->type() == QEvent::MouseButtonDblClick) {
        MarkerAddListDblClick();
        // Returning true keeps the viewport from also handling the double click.
        return true;
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

// Reads the 0-based channel stored under ChannelRole in column 1, not the shown text, which is
// channel + 1.
int TfmRemoveMarker::ChannelOf(const QTreeWidgetItem* AMarkerRow) { return AMarkerRow->data(1, ChannelRole).toInt(); }

void TfmRemoveMarker::RebuildChannelList() {
    if (!Document) return;
    // The choice is saved as channel numbers rather than rows, because the rows are rebuilt and a
    // channel may move or drop out.
    std::set<int> chosen;
    for (const QListWidgetItem* entry : ChannelList->selectedItems()) chosen.insert(entry->data(ChannelRole).toInt());
    {
        // Blocking stops clearing and reselecting from refilling the marker list once per change;
        // the single RefillMarkerList after the block does it.
        const QSignalBlocker blocker(ChannelList);
        MarkerList->clear();
        ChannelList->clear();
        const Tavo::NetFileInfo& network = Document->GetNetwork();
        for (int row = 0; row < network.GetCount(); ++row) {
            const Tavo::NetChannel& station = network.GetChannelByRow(row);
            // An ident below 1 would give a negative channel. For example, ident 3 is shown as 3
            // and acts on channel 2.
            if (station.Ident < 1) continue;
            const int channel = station.Ident - 1;
            // Only channels for which HasMarkerSection is true are offered.
            if (!Document->HasMarkerSection(static_cast<unsigned>(channel))) continue;
            auto* entry = new QListWidgetItem(QString::number(station.Ident) + QLatin1Char(' ') + Text(station.Name) +
                                                  QLatin1Char(' ') + Text(station.Component),
                                              ChannelList);
            entry->setData(ChannelRole, channel);
            // A channel chosen before the rebuild stays chosen if it is still listed.
            entry->setSelected(chosen.count(channel) > 0);
        }
    }
    RefillMarkerList();
}

void TfmRemoveMarker::RefillMarkerList() {
    if (!Document) return;
    MarkerList->clear();
    // Rows follow the channel list's order and, within a channel, the order ReadMarkerNames
    // returns.
    for (int i = 0; i < ChannelList->count(); ++i) {
        const QListWidgetItem* entry = ChannelList->item(i);
        if (!entry->isSelected()) continue;
        const int channel = entry->data(ChannelRole).toInt();
        for (const std::string& name : Document->ReadMarkerNames(static_cast<unsigned>(channel))) {
            auto* row = new QTreeWidgetItem(MarkerList, QStringList{Text(name), QString::number(channel + 1)});
            // Column 1 shows channel + 1, while ChannelRole keeps the 0-based channel that
            // ChannelOf and the edits use.
            row->setData(1, ChannelRole, channel);
        }
    }
    // Once a header has been clicked, new rows get that sort; before that, they keep the read
    // order.
    if (FMarkerListSorted) SortMarkerList();
    UpdateButtons();
}

void TfmRemoveMarker::FillMarkerAddList() {
    MarkerAddList->clear();
    FillMarkerTypeList(Document ? Document->MarkerDefinitions() : nullptr, MarkerAddList, true);
    // The list shows the definitions without their tick boxes.
    for (int i = 0; i < MarkerAddList->topLevelItemCount(); ++i)
        MarkerAddList->topLevelItem(i)->setData(0, Qt::CheckStateRole, QVariant());
    // Nothing is selected after the clear, so this turns Insert off.
    MarkerAddListSelectItem();
}

void TfmRemoveMarker::UpdateButtons() {
    // With no rows, only Remove all and Select all are switched off; Remove selected and Deselect
    // all keep their last state.
    if (MarkerList->topLevelItemCount() > 0) {
        RemoveAllButton->setEnabled(true);
        SelectAllButton->setEnabled(true);
        const bool chosen = !MarkerList->selectedItems().isEmpty();
        RemoveButton->setEnabled(chosen);
        DeselectAllButton->setEnabled(chosen);
    } else {
        RemoveAllButton->setEnabled(false);
        SelectAllButton->setEnabled(false);
    }
    // Without a new name there is nothing to rename or duplicate to.
    const bool hasNewName = !NewMarker->currentText().isEmpty();
    RenameButton->setEnabled(hasNewName);
    DuplicateButton->setEnabled(hasNewName);
}

void TfmRemoveMarker::CurrentChannelClick() {
    {
        const QSignalBlocker blocker(ChannelList);
        for (int i = 0; i < ChannelList->count(); ++i)
            ChannelList->item(i)->setSelected(ChannelList->item(i)->data(ChannelRole).toInt() == Channel);
    }
    RefillMarkerList();
}

void TfmRemoveMarker::AllChannelsClick() {
    {
        const QSignalBlocker blocker(ChannelList);
        // Channels without a marker section are not listed, so "all" covers only those that are.
        for (int i = 0; i < ChannelList->count(); ++i) ChannelList->item(i)->setSelected(true);
    }
    RefillMarkerList();
}

// Runs on each selection change of the channel list, inside RunGuarded.
void TfmRemoveMarker::ChannelListClick() { RunGuarded([this] { RefillMarkerList(); }); }

void TfmRemoveMarker::SelectAllButtonClick() {
    MarkerList->selectAll();
    UpdateButtons();
}

void TfmRemoveMarker::DeselectAllButtonClick() {
    MarkerList->clearSelection();
    UpdateButtons();
}

void TfmRemoveMarker::ForEachMarkerRow(bool AChosenOnly,
                                       const std::function<void(int AChannel, const std::string& AName)>& AWork) {
    // The rows are read first: the work changes the definition, not the list, but the rebuild
    // after it must run whatever happened.
    std::vector<std::pair<int, std::string>> rows;
    for (int i = 0; i < MarkerList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = MarkerList->topLevelItem(i);
        if (!AChosenOnly || row->isSelected()) rows.emplace_back(ChannelOf(row), row->text(0).toStdString());
    }
    // Because the rebuild sits in a destructor, it also runs when AWork throws partway, e.g. after
    // two of five deletions. The lists then show the document as it was left.
    struct Rebuild {
        TfmRemoveMarker* Dialog;
        ~Rebuild() { Dialog->RebuildChannelList(); }
    } rebuild{this};
    for (const auto& [channel, name] : rows) AWork(channel, name);
}

// Every row of the list, that is the markers of the chosen channels only, not of every channel.
void TfmRemoveMarker::RemoveAllButtonClick() {
    ForEachMarkerRow(false, [this](int AChannel, const std::string& AName) {
        Document->DeleteMarker(static_cast<unsigned>(AChannel), AName);
    });
}

// With no row chosen the loop is empty, and only the rebuild runs.
void TfmRemoveMarker::RemoveButtonClick() {
    ForEachMarkerRow(true, [this](int AChannel, const std::string& AName) {
        Document->DeleteMarker(static_cast<unsigned>(AChannel), AName);
    });
}

void TfmRemoveMarker::DuplicateButtonClick() {
    const std::string target = NewMarker->currentText().toStdString();
    // The name is checked before ForEachMarkerRow, so a refused name throws before any write and
    // before any rebuild.
    Tavo::CheckMarkerNames({target});
    ForEachMarkerRow(true, [this, &target](int AChannel, const std::string& AName) {
        const unsigned channel = static_cast<unsigned>(AChannel);
        // Each chosen marker's time is written under the target name on the same channel; the
        // source marker stays.
        Document->WriteMarker(channel, target, Document->ReadMarker(channel, AName, -1));
    });
}

void TfmRemoveMarker::RenameButtonClick() {
    const std::string target = NewMarker->currentText().toStdString();
    Tavo::CheckMarkerNames({target});
    ForEachMarkerRow(true, [this, &target](int AChannel, const std::string& AName) {
        const unsigned channel = static_cast<unsigned>(AChannel);
        // The time is read before the old marker is deleted, then written under the target name on
        // the same channel.
        const double time = Document->ReadMarker(channel, AName, -1);
        Document->DeleteMarker(channel, AName);
        Document->WriteMarker(channel, target, time);
    });
}

void TfmRemoveMarker::SortMarkerList() {
    // The last argument is true only for column 1, whose texts are channel numbers.
    SortRowsByColumn(MarkerList, MarkerSortColumn, MarkerSortAscending, MarkerSortColumn == 1);
    // The painter and the header indicator both get the column and direction, so the list shows
    // how it is sorted.
    FMarkerPainter->SetSortColumn(MarkerSortColumn);
    MarkerList->header()->setSortIndicatorShown(true);
    MarkerList->header()->setSortIndicator(MarkerSortColumn,
                                           MarkerSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    MarkerList->viewport()->update();
}

void TfmRemoveMarker::SortMarkerAddList() {
    // Here the flag is true for column 1 (ID) and column 3 (Color), going by the header labels.
    SortRowsByColumn(MarkerAddList, AddSortColumn, AddSortAscending, AddSortColumn == 1 || AddSortColumn == 3);
    FAddPainter->SetSortColumn(AddSortColumn);
    // The colour column has its own delegate, so it is told the sort column as well.
    FAddColourPainter->SetSortColumn(AddSortColumn);
    MarkerAddList->header()->setSortIndicatorShown(true);
    MarkerAddList->header()->setSortIndicator(AddSortColumn, AddSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    MarkerAddList->viewport()->update();
}

namespace {
// A click on the sorted column flips the direction; on another column it sorts that one ascending.
void ClickSortColumn(int AColumn, int& ASortColumn, bool& AAscending) {
    // E.g. when column 0 is sorted ascending, a click on 0 makes it descending, and a click on 2
    // sorts column 2 ascending.
    AAscending = AColumn == ASortColumn ? !AAscending : true;
    ASortColumn = AColumn;
}
} // namespace

void TfmRemoveMarker::MarkerListColumnClick(int AColumn) {
    ClickSortColumn(AColumn, MarkerSortColumn, MarkerSortAscending);
    // The flag makes later refills keep this order.
    FMarkerListSorted = true;
    SortMarkerList();
}

void TfmRemoveMarker::MarkerAddListColumnClick(int AColumn) {
    ClickSortColumn(AColumn, AddSortColumn, AddSortAscending);
    // No flag is needed: the insert list is filled only on the first show, before any click.
    SortMarkerAddList();
}

void TfmRemoveMarker::MarkerAddListSelectItem() { InsertStandard->setEnabled(!MarkerAddList->selectedItems().isEmpty()); }

void TfmRemoveMarker::InsertStandardClick() {
    const QList<QTreeWidgetItem*> chosen = MarkerAddList->selectedItems();
    // The list allows a single selection, so the first chosen row is the only one. Its column 0
    // name becomes ChosenMarker, or an empty string with none chosen.
    ChosenMarker = chosen.isEmpty() ? QString() : chosen.first()->text(0);
}

// Reached from eventFilter on any double click in the list, so ChosenMarker may be empty when this
// accepts.
void TfmRemoveMarker::MarkerAddListDblClick() {
    InsertStandardClick();
    accept();
}
