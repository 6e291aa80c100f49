#include "main/core/ui/CutCellTexts.h"

#include "main/core/ui/PlainText.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>
#include <QTreeView>

namespace {

void FitColumns(QTreeView* AList) {
    const QAbstractItemModel* model = AList->model();
    if (!model) return;
    const int columns = model->columnCount();
    const int most = qMax(AList->viewport()->width() / 3, 40);
    for (int column = 0; column + 1 < columns; ++column) {
        AList->resizeColumnToContents(column);
        if (AList->columnWidth(column) > most) AList->setColumnWidth(column, most);
    }
}

// Shows the tooltips of the list's cells and fits the columns to a new width; a child of the list.
class CutCellToolTips : public QObject {
public:
    explicit CutCellToolTips(QTreeView* AList) : QObject(AList), FList(AList), FViewport(AList->viewport()) {}

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
        // The viewport kept from the start: while the list is destroyed it is a list no longer.
        if (AWatched != FViewport) return false;
        // The list's width sets the widest a column may be.
        if (AEvent->type() == QEvent::Resize) FitColumns(FList);
        if (AEvent->type() != QEvent::ToolTip) return false;
        const auto* help = static_cast<QHelpEvent*>(AEvent);
        const QString tip = CutCellToolTip(FList, FList->indexAt(help->pos()));
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), PlainToolTip(tip), FViewport); // cell texts come from files
        return true;
    }

private:
    QTreeView* FList;
    QWidget* FViewport;
};

} // namespace

void ShowCutCellTexts(QTreeView* AList) {
    AList->header()->setStretchLastSection(true);
    AList->header()->setTextElideMode(Qt::ElideRight);
    AList->setTextElideMode(Qt::ElideRight);
    AList->viewport()->installEventFilter(new CutCellToolTips(AList));
    QAbstractItemModel* model = AList->model();
    if (!model) return;
    const auto fit = [AList] { FitColumns(AList); };
    // Not on a reset or removal: a list's model empties itself that way while the list is destroyed.
    QObject::connect(model, &QAbstractItemModel::rowsInserted, AList, fit);
    QObject::connect(model, &QAbstractItemModel::dataChanged, AList, fit);
}

QString CutCellToolTip(const QTreeView* AList, const QModelIndex& AIndex) {
    if (!AIndex.isValid()) return {};
    const QString own = AIndex.data(Qt::ToolTipRole).toString();
    if (!own.isEmpty()) return own;
    const QString text = AIndex.data(Qt::DisplayRole).toString();
    if (text.isEmpty()) return {};
    // The room a cell leaves its text: its width less the frame margins on both sides, and the
    // icon when it has one.
    const int margin = AList->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, AList) + 1;
    int room = AList->columnWidth(AIndex.column()) - 2 * margin;
    if (!AIndex.data(Qt::DecorationRole).isNull()) room -= AList->iconSize().width() + 2 * margin;
    if (AIndex.column() == 0 && AList->rootIsDecorated()) room -= AList->indentation();
    return AList->fontMetrics().horizontalAdvance(text) > room ? text : QString();
}
