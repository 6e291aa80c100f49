/*
 * Builds the modal send-selection dialog: one sortable tree row per pair, Select all and Deselect
 * all buttons, a module list, an opacity slider, and Send, Cancel and Help buttons. The caller
 * adds rows with AddPair, runs the dialog and then reads SelectedRows. Every change of the tree's
 * selection passes through SelectionListSelectItem, which keeps Send enabled exactly while some
 * row is selected. A header click goes to SelectionListColumnClick, which updates SortColumn and
 * SortAscending and re-sorts the rows through PairItem's comparison. It then hands the new column
 * to the delegate that shades the sort column.
 */
#include "main/seismogram/sendselection/TfmSendSelection.h"

#include "main/core/manual/ManualOpener.h"
#include "main/core/ui/FormBlend.h"
#include "main/core/ui/ListViewPainters.h"
#include "main/seismogram/document/SendablePairs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Tavo {

namespace {

// A row that sorts by the dialog's order of its sort column.
class PairItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Qt's sortItems calls this for each comparison. The tree's current sort column is passed to
    // SendablePairTextLess with both rows' texts in that column, so each column chooses its own
    // order; the test expects "2" before "10" in the channel column.
    bool operator<(const QTreeWidgetItem& AOther) const override {
        // A row not yet added to a tree has no sort column to read, so it compares by column 0.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return SendablePairTextLess(column, text(column).toStdString(), AOther.text(column).toStdString());
    }
};

// Copies the label's own font and sets it bold, so the heading keeps the dialog's font family and
// size.
QLabel* Heading(const QString& AText, QWidget* AParent) {
    auto* label = new QLabel(AText, AParent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// With auto-default off, a focused button does not take over the Enter key. Enter then goes only
// to the button marked default, which is Send.
QPushButton* Button(const QString& ACaption, const char* AName, QWidget* AParent) {
    auto* button = new QPushButton(ACaption, AParent);
    button->setObjectName(QLatin1String(AName));
    button->setAutoDefault(false);
    return button;
}

} // namespace

// Builds the widgets top to bottom and lays them out. Send starts disabled; a row added as
// selected enables it through the selection signal.
TfmSendSelection::TfmSendSelection(QWidget* AOwner) : QDialog(AOwner) {
    setObjectName(QLatin1String(FormName));
    setWindowTitle(QStringLiteral("Send selection"));
    setWindowFlag(Qt::Tool);
    setSizeGripEnabled(true);
    setModal(true);

    SelectionList = new QTreeWidget(this);
    SelectionList->setObjectName(QStringLiteral("SelectionList"));
    SelectionList->setHeaderLabels({QStringLiteral("Channel"), QStringLiteral("Start name"), QStringLiteral("End name"),
                                    QStringLiteral("Type"), QStringLiteral("Begin time"), QStringLiteral("End time"),
                                    QStringLiteral("Duration")});
    SelectionList->setRootIsDecorated(false);
    SelectionList->setUniformRowHeights(true);
    SelectionList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    SelectionList->setSelectionBehavior(QAbstractItemView::SelectRows);
    SelectionList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SelectionList->setAllColumnsShowFocus(true);
    SelectionList->header()->setSectionsClickable(true);
    SelectionList->header()->setSortIndicatorShown(true);
    // Only the indicator is set here. The tree's own sorting is never switched on, so rows stay in
    // the order they were added until the first header click.
    SelectionList->header()->setSortIndicator(SortColumn, Qt::AscendingOrder);
    SelectionList->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // One width per column, in the order of the seven header labels above.
    const int widths[] = {70, 110, 110, 90, 100, 100, 90};
    for (int c = 0; c < 7; ++c) SelectionList->header()->resizeSection(c, widths[c]);
    // The returned delegate is kept so a later column click can move the shaded band.
    // SetGreyUnticked(false) draws rows that have no check box in the normal text colour, which
    // the first test checks by counting dark pixels.
    FSortPainting = InstallSortColumnPainting(SelectionList, SortColumn, false);
    FSortPainting->SetGreyUnticked(false);
    connect(SelectionList, &QTreeWidget::itemSelectionChanged, this, &TfmSendSelection::SelectionListSelectItem);
    connect(SelectionList->header(), &QHeaderView::sectionClicked, this, &TfmSendSelection::SelectionListColumnClick);

    Button1 = Button(QStringLiteral("Select all"), "Button1", this);
    Button2 = Button(QStringLiteral("Deselect all"), "Button2", this);
    connect(Button1, &QPushButton::clicked, this, [this] { SetAllSelected(true); });
    connect(Button2, &QPushButton::clicked, this, [this] { SetAllSelected(false); });

    Modules = new QListWidget(this);
    Modules->setObjectName(QStringLiteral("Modules"));
    // Qt keeps the module names in alphabetical order as they are added, and at most one module
    // can be chosen.
    Modules->setSortingEnabled(true);
    Modules->setSelectionMode(QAbstractItemView::SingleSelection);
    Modules->setFixedHeight(72);

    OpacityMeter = new QSlider(Qt::Horizontal, this);
    OpacityMeter->setObjectName(QStringLiteral("OpacityMeter"));
    OpacityMeter->setToolTip(QStringLiteral("Opacity"));
    // The test shows slider value 128 giving a window opacity of about 128/255 ≈ 0.50, and a new
    // dialog opening at 128 again.
    OpacityMeter->setRange(32, 255);
    OpacityMeter->setPageStep(8);
    OpacityMeter->setTickInterval(32);
    OpacityMeter->setTickPosition(QSlider::TicksBelow);
    OpacityMeter->setMaximumWidth(160);
    BindOpacityMeter(this, OpacityMeter);

    buSend = Button(QStringLiteral("Send"), "buSend", this);
    // Send is the default button, so Enter sends, but only once a selection has enabled it.
    buSend->setDefault(true);
    buSend->setEnabled(false);
    buCancel = Button(QStringLiteral("Cancel"), "buCancel", this);
    buttonHelp = Button(QStringLiteral("Help"), "buttonHelp", this);
    connect(buSend, &QPushButton::clicked, this, &QDialog::accept);
    connect(buCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The lambda captures nothing because HelpTopic is a static constant.
    connect(buttonHelp, &QPushButton::clicked, this, [] { OpenManualAt(HelpTopic); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Heading(QStringLiteral("Available selections"), this));
    // Stretch factor 1 gives the selection list all the spare height when the dialog is resized.
    layout->addWidget(SelectionList, 1);
    auto* selecting = new QHBoxLayout;
    selecting->addWidget(Button1);
    selecting->addWidget(Button2);
    selecting->addStretch(1);
    layout->addLayout(selecting);
    layout->addWidget(Heading(QStringLiteral("Available modules"), this));
    layout->addWidget(Modules);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(OpacityMeter);
    bottom->addStretch(1);
    bottom->addWidget(buSend);
    bottom->addWidget(buCancel);
    bottom->addWidget(buttonHelp);
    layout->addLayout(bottom);
    resize(DesignSize);
}

// Each string in APair.Texts becomes one column text, in order, so Texts must follow the header's
// column order. The row is appended at the end without re-sorting. Selecting it after insertion
// emits itemSelectionChanged, which enables Send. The tree owns the returned item.
QTreeWidgetItem* TfmSendSelection::AddPair(const SendablePair& APair, bool ASelected) {
    QStringList texts;
    for (const std::string& t : APair.Texts) texts << QString::fromStdString(t);
    auto* item = new PairItem(texts);
    SelectionList->addTopLevelItem(item);
    item->setSelected(ASelected);
    return item;
}

// Both selectAll and clearSelection emit itemSelectionChanged, so Send is enabled or disabled
// along with them.
void TfmSendSelection::SetAllSelected(bool ASelected) {
    if (ASelected)
        SelectionList->selectAll();
    else
        SelectionList->clearSelection();
}

// Walks the top-level rows from top to bottom, so after a header click the result follows the
// sorted order. An empty or fully deselected list gives an empty vector.
std::vector<QTreeWidgetItem*> TfmSendSelection::SelectedRows() const {
    std::vector<QTreeWidgetItem*> rows;
    for (int i = 0; i < SelectionList->topLevelItemCount(); ++i)
        if (SelectionList->topLevelItem(i)->isSelected()) rows.push_back(SelectionList->topLevelItem(i));
    return rows;
}

void TfmSendSelection::SelectionListSelectItem() { buSend->setEnabled(!SelectionList->selectedItems().isEmpty()); }

// A click on the current sort column flips the direction; a click on another column makes it the
// sort column, ascending. For example, starting at column 0 ascending, clicking column 0 gives
// descending, and then clicking column 6 gives column 6 ascending.
void TfmSendSelection::SelectionListColumnClick(int AColumn) {
    if (AColumn == SortColumn) {
        SortAscending = !SortAscending;
    } else {
        SortColumn = AColumn;
        SortAscending = true;
    }
    const Qt::SortOrder order = SortAscending ? Qt::AscendingOrder : Qt::DescendingOrder;
    SelectionList->header()->setSortIndicator(SortColumn, order);
    // The selection stays with its rows through the sort. The test also expects rows that compare
    // equal to keep their relative order.
    SelectionList->sortItems(SortColumn, order);
    FSortPainting->SetSortColumn(SortColumn);
    // Repainting the viewport makes the shaded band move to the new column straight away.
    SelectionList->viewport()->update();
}

} // namespace Tavo
