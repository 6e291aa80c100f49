/*
 * Builds the solution database window and runs its two actions. The constructor lays out a button
 * panel, the list and a status bar. It gives the list its captions, whole-row extended selection,
 * no editing, and a delegate for alignment and Date hints, then wires Refresh and item activation.
 * Refresh catalogues the output folder's .qcf files through RefreshSolutionCatalogue and refills
 * the list only when the catalogue was listed. Opening a row checks the name in its first column
 * and joins it to the output folder. Both actions run inside RunGuarded.
 */
#include "main/results/database/ui/TfmDatabase.h"

#include "main/core/OrvException.h"
#include "main/core/messages/MessageBoxes.h"
#include "main/core/platform/DateTime.h"
#include "main/core/platform/DirectoryFiles.h"
#include "main/core/platform/Folders.h"
#include "main/core/platform/Numbers.h"
#include "main/core/platform/TempFolder.h"
#include "main/core/ui/Guarded.h"
#include "main/results/database/SolutionCatalogue.h"
#include "main/results/database/ui/OrvSQLListView.h"
#include "main/results/output/OpenSolutionFile.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Tavo {

namespace {

// Index of "Date" in DatabaseListCaptions; the delegate shows its hint only for this column.
constexpr int DateColumn = 1;

// The name column reads from the left, the figures and flags are centred under their captions.
// The Date column shows the stored day number; its hint shows it as a calendar date and time.
class DatabaseColumnsDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Replaces the tooltip only for a Date cell whose text reads as a number; any other event,
    // column or text falls back to the default hint handling.
    bool helpEvent(QHelpEvent* AEvent, QAbstractItemView* AView, const QStyleOptionViewItem& AOption,
                   const QModelIndex& AIndex) override {
        if (AEvent->type() == QEvent::ToolTip && AIndex.column() == DateColumn) {
            const std::string date = DateText(AIndex.data().toString().toStdString());
            if (!date.empty()) {
                QToolTip::showText(AEvent->globalPos(), QString::fromStdString(date), AView);
                return true;
            }
        }
        return QStyledItemDelegate::helpEvent(AEvent, AView, AOption, AIndex);
    }

    // "yyyy-mm-dd hh:nn:ss.zzz" of a stored date-time number; empty for a text that is none.
    static std::string DateText(const std::string& ACell) {
        double value = 0;
        // The decimal separator is passed as '.', the form the stored cells use; an empty or
        // non-numeric cell gives no hint.
        if (ACell.empty() || !TryTextToFloat(ACell, '.', value)) return {};
        // A value FormatDateTime rejects with OrvException gives an empty text, so the hint falls
        // back to the default instead of the exception leaving the event handler.
        try {
            return FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", value);
        } catch (const Orvanda::OrvException&) {
            return {};
        }
    }

protected:
    void initStyleOption(QStyleOptionViewItem* AOption, const QModelIndex& AIndex) const override {
        QStyledItemDelegate::initStyleOption(AOption, AIndex);
        // Column 0 (Name) is left-aligned and every later column is centred; all cells are centred
        // vertically.
        AOption->displayAlignment = (AIndex.column() == 0 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter;
    }
};

// Keeps the wait cursor up while a refresh runs, however it ends.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

TfmDatabase::TfmDatabase(QWidget* AOwner) : QWidget(AOwner) {
    setObjectName(QStringLiteral("fmDatabase"));
    setWindowTitle(QStringLiteral("Moment tensor solutions database"));

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Button1 = new QPushButton(QStringLiteral("Refresh"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    auto* top = new QHBoxLayout(Panel1);
    top->setContentsMargins(6, 6, 6, 6);
    top->addWidget(Button1);
    top->addStretch(1);

    Table = new QTreeWidget(this);
    Table->setObjectName(QStringLiteral("Table"));
    Table->setColumnCount(static_cast<int>(DatabaseListCaptions.size()));
    QStringList captions;
    for (const char* caption : DatabaseListCaptions) captions << QString::fromLatin1(caption);
    Table->setHeaderLabels(captions);
    Table->setRootIsDecorated(false);
    Table->setUniformRowHeights(true);
    Table->setAllColumnsShowFocus(true);
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setItemDelegate(new DatabaseColumnsDelegate(Table));
    // Header captions from Date on are centred to match their cells; Name keeps the default
    // alignment.
    for (int column = 1; column < Table->columnCount(); ++column)
        Table->headerItem()->setTextAlignment(column, Qt::AlignHCenter | Qt::AlignVCenter);
    Table->header()->setStretchLastSection(false);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(Table, 1);
    layout->addWidget(StatusBar);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Table, &QTreeWidget::itemActivated, this, [this] { TableDblClick(); });
    // The list is still empty here, so the widths follow the captions; RefreshDatabase widens them
    // again after each fill.
    for (int column = 0; column < Table->columnCount(); ++column) Table->resizeColumnToContents(column);
    // sizeHint gives 900 by 420, room for all nine columns.
    resize(sizeHint());
}

void TfmDatabase::Button1Click() { RunGuarded([this] { RefreshDatabase(); }); }

void TfmDatabase::RefreshDatabase() {
    // Held until the method returns, so the override cursor is restored also when the catalogue
    // refresh throws.
    const WaitCursor wait;
    const std::string folder = GetDirectory(dkOutput);
    const std::vector<std::string> names = ListDirectoryFiles(folder, "*.qcf");
    const CatalogueRefresh refresh =
        RefreshSolutionCatalogue(folder, names, SolutionDatabaseFile(), SolutionDatabaseLogFile());
    // When the catalogue could not be listed, the list keeps its previous rows and the warning
    // below explains why.
    if (refresh.Listed) {
        // Rows are matched by the catalogue's id column, so a file already listed keeps its item
        // and position, and only new rows are appended, each with an unticked check box.
        Orvanda::FillListView(refresh.Rows, Table, "id", true);
        // The widths are recomputed after each fill because new or rewritten texts may be wider.
        for (int column = 0; column < Table->columnCount(); ++column) Table->resizeColumnToContents(column);
    }
    if (!refresh.Warning.empty()) ShowWarning(refresh.Warning);
}

void TfmDatabase::TableDblClick() {
    RunGuarded([this] {
        QTreeWidgetItem* item = Table->currentItem();
        // Activation with no current item, or on a current item that is not selected, opens
        // nothing.
        if (!item || !item->isSelected()) return;
        // Column 0 holds the catalogue's file name, as mapped to the "Name" caption.
        const std::string name = item->text(0).toStdString();
        // The catalogue may have been edited elsewhere: open nothing outside the output folder.
        if (!IsPlainFileName(name)) {
            ShowWarning("The solution file name '" + name + "' is not a file name of the output folder.");
            return;
        }
        // The name is joined to the output folder; an empty result is reported as the folder not
        // being set.
        const std::string path = GetDirectory(dkOutput, name);
        if (path.empty()) {
            ShowWarning("The output folder is not set; " + name + " cannot be opened.");
            return;
        }
        // A file that is gone or cannot be read opens nothing, silently, as everywhere.
        OpenSolutionFile(QString::fromStdString(path));
    });
}

} // namespace Tavo
