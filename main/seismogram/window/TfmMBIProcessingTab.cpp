// The processing tab: the inversion input list built from the picks, its automatic filters, the
// rupture time, and the window's job numbers. The filters and the row orders are plain code
// (processing/); this file fills the list from the document and writes the check boxes back as the
// pick pairs' keys of the definition.
#include "main/seismogram/window/TfmMBI.h"

#include "main/core/globals/GeneralData.h"
#include "main/core/helpers/UnitTexts.h"
#include "main/core/platform/AtomicFile.h"
#include "main/core/ui/ListFillers.h"
#include "main/core/ui/ListViewPainters.h"
#include "main/core/ui/MainWindowLink.h"
#include "main/seismogram/processing/AutoFilters.h"
#include "main/seismogram/processing/ListRowOrder.h"
#include "main/seismogram/window/ListSorting.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Tavo;

namespace {

// Wraps QString::fromStdString, which reads the bytes as UTF-8, for the document's texts.
QString Q(const std::string& AText) { return QString::fromStdString(AText); }


// The ID column holds a 1-based channel number, so ID "3" gives channel 2; a text that is not a
// number reads as 0 and gives -1, which INPListClick skips.
int RowChannel(const QTreeWidgetItem* ARow) { return ARow->text(InputColumns::Id).toInt() - 1; }

// The pair key comes from the Wave column's text alone, so two rows with the same wave on one
// channel write to the same key.
std::string RowPairKey(const QTreeWidgetItem* ARow) { return PairKeyOf(ARow->text(InputColumns::Wave).toStdString()); }

} // namespace

void TfmMBI::BuildProcessingTab() {
    auto* layout = new QVBoxLayout(TabINP);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBar2 = new QToolBar(TabINP);
    ToolBar2->setObjectName("ToolBar2");
    RuptureTimeLabel = new QLabel("Rupture time:", ToolBar2);
    RuptureTimeLabel->setObjectName("RuptureTimeLabel");
    BreakingTime = new QLabel("N/A", ToolBar2);
    BreakingTime->setObjectName("BreakingTime");
    // Sized for the widest expected time text plus two spaces, so the toolbar does not shift as
    // the shown time changes length.
    BreakingTime->setMinimumWidth(BreakingTime->fontMetrics().horizontalAdvance("0000.000s  "));
    ToolBar2->addWidget(RuptureTimeLabel);
    ToolBar2->addWidget(BreakingTime);
    // The sorter is the main window's own action; without one the toolbar holds only the rupture
    // time.
    if (QAction* sorter = CurrentMainWindow().Action("mSolutionSorter")) {
        ToolBar2->addSeparator();
        ToolBar2->addAction(sorter);
    }
    layout->addWidget(ToolBar2);

    INPList = new QTreeWidget(TabINP);
    INPList->setObjectName("INPList");
    INPList->setHeaderLabels({"Channel", "ID", "Type", "Wave", "Start", "End", "Duration", "Omega",
                              "Angle of incidence", "Azimuth", "Takeoff angle", "Velocity", "Distance"});
    INPList->setRootIsDecorated(false);
    INPList->setUniformRowHeights(true);
    INPList->setSelectionBehavior(QAbstractItemView::SelectRows);
    INPList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    INPList->header()->setSectionsClickable(true);
    InstallSortColumnPainting(INPList, InpSortColumn, true);
    // itemChanged fires for any column, but only column 0 carries the check box; fills block the
    // signal, so only user clicks reach INPListClick.
    connect(INPList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int AColumn) {
        if (AColumn == 0) Guarded([this] { INPListClick(); });
    });
    connect(INPList->header(), &QHeaderView::sectionClicked, this,
            [this](int AColumn) { Guarded([this, AColumn] { INPListColumnClick(AColumn); }); });
    layout->addWidget(INPList, 1);
}

// The list is rebuilt only while a network is loaded; otherwise it keeps its rows and is disabled.
// It is enabled only when both the input build and the fill succeed.
void TfmMBI::UpdateProcessingTab() {
    bool usable = false;
    if (NetworkLoaded) {
        const bool built = Document.UpdateSMTInput();
        std::vector<InputListRow> rows;
        const bool filled = Document.FillInputList(rows);
        {
            // Without the blocker each setCheckState below would run INPListClick, writing every
            // row back and marking the document modified during a plain refresh.
            const QSignalBlocker blocker(INPList);
            INPList->clear();
            for (const InputListRow& row : rows) {
                auto* item = new QTreeWidgetItem(INPList);
                item->setText(0, Q(row.Caption));
                for (std::size_t k = 0; k < row.SubItems.size(); ++k)
                    item->setText(static_cast<int>(k) + 1, Q(row.SubItems[k]));
                item->setCheckState(0, row.Checked ? Qt::Checked : Qt::Unchecked);
                item->setData(0, ListItemCutRole, row.Cut);
            }
        }
        FitColumnsOnce(INPList);
        UpdateRuptureTime();
        usable = built && filled;
    }
    INPList->setEnabled(usable);
    RuptureTimeLabel->setEnabled(usable);
    BreakingTime->setEnabled(usable);
    // Runs after every refill, so the column and direction the user chose survive the document's
    // own row order.
    SortInputList();
}

void TfmMBI::UpdateRuptureTime() {
    bool ok = false;
    // CalcRuptureTime reports success through ok; on failure the label shows "N/A" rather than a
    // stale or meaningless time.
    const double t = Document.SMTInput.CalcRuptureTime(ok);
    BreakingTime->setText(ok ? Q(FormatSeconds(t)) : QStringLiteral("N/A"));
}

void TfmMBI::ApplyAutoFilters() {
    // The list as the picks stand now: a list last shown before newer picks would let them escape.
    UpdateProcessingTab();
    std::vector<ListRowTexts> rows;
    // The texts are taken in the list's displayed, sorted order, and the checks come back in that
    // same order.
    for (int r = 0; r < INPList->topLevelItemCount(); ++r) rows.push_back(ListRowTextsOf(INPList->topLevelItem(r), InputColumns::Count));
    const std::optional<std::vector<bool>> checks = AutoFilterChecks(rows, GlobalGeneralData);
    // No result from the filters leaves every row and the document as they were.
    if (!checks) return;
    {
        const QSignalBlocker blocker(INPList);
        for (int r = 0; r < INPList->topLevelItemCount(); ++r) {
            QTreeWidgetItem* row = INPList->topLevelItem(r);
            // Row r takes check r, so the filter must return one value for each row it was given.
            const bool accepted = (*checks)[static_cast<std::size_t>(r)];
            Document.WriteChannelBool(static_cast<unsigned>(RowChannel(row)), RowPairKey(row), accepted);
            row->setCheckState(0, accepted ? Qt::Checked : Qt::Unchecked);
        }
    }
    // The document's input takes the new states.
    UpdateProcessingTab();
}

void TfmMBI::INPListClick() {
    for (int r = 0; r < INPList->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* row = INPList->topLevelItem(r);
        const int channel = RowChannel(row);
        if (channel >= 0)
            Document.WriteChannelBool(static_cast<unsigned>(channel), RowPairKey(row), row->checkState(0) == Qt::Checked);
    }
    // Each click rewrites every row's key, not only the changed one; the rupture time is then
    // recomputed from the new choices.
    UpdateRuptureTime();
    UpdateStatusLine();
    SetModified(true);
}

void TfmMBI::INPListColumnClick(int AColumn) {
    // ClickSortColumn updates the stored column and direction before the rows are resorted by
    // them.
    ClickSortColumn(AColumn, true, InpSortColumn, InpSortAscending);
    SortInputList();
}

void TfmMBI::SortInputList() { SortListRows(INPList, InputColumns::Count, {InpSortColumn, InpSortAscending}, InputRowLess); }

void TfmMBI::SaveProcessingList(const std::string& AFileName, const std::string& ASeparator) {
    // An empty list writes no file at all, not even an empty one.
    if (INPList->topLevelItemCount() == 0) return;
    std::string text;
    for (int r = 0; r < INPList->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* row = INPList->topLevelItem(r);
        std::string line = row->text(0).toStdString();
        for (int c = 1; c < InputColumns::Count; ++c) line += ASeparator + row->text(c).toStdString();
        // Rows are written in their displayed order, with CRLF line ends and all
        // InputColumns::Count columns joined by ASeparator.
        text += line + "\r\n";
    }
    WriteFileAtomically(AFileName, text);
}

void TfmMBI::IncProcessCounter() { ++ProcessCounter; }

QString TfmMBI::GetProcessID() const {
    // Both numbers are padded with zeros to at least four digits: window 3 and counter 12 give
    // "0003:0012"; values above 9999 widen rather than being cut.
    return QString("%1:%2").arg(WindowNumber, 4, 10, QChar('0')).arg(ProcessCounter, 4, 10, QChar('0'));
}

Tavo::NetFileInfo* TfmMBI::GetNetwork() { return &Document.GetNetwork(); }
