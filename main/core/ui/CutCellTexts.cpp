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

// Shows the tooltips of the list's cells and fits the columns to a new width. It watches the
// viewport and finds the list as the viewport's parent each time: while the list is destroyed its
// viewport still gets events, and then that parent is no list any more.
class CutCellToolTips : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
        const auto type = AEvent->type();
        if (type != QEvent::Resize && type != QEvent::ToolTip) return false;
        auto* list = qobject_cast<QTreeView*>(AWatched->parent());
        if (!list || list->viewport() != AWatched) return false;
        // The list's width sets the widest a column may be.
        if (type == QEvent::Resize) {
            FitColumns(list);
            return false;
        }
        const auto* help = static_cast<QHelpEvent*>(AEvent);
        const QString tip = CutCellToolTip(list, list->indexAt(help->pos()));
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, list->viewport());
        return true;
    }
};

} // namespace

void ShowCutCellTexts(QTreeView* AList) {
    AList->header()->setStretchLastSection(true);
    AList->header()->setTextElideMode(Qt::ElideRight);
    AList->setTextElideMode(Qt::ElideRight);
    AList->viewport()->installEventFilter(new CutCellToolTips(AList->viewport()));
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
    return AList->fontMetrics().horizontalAdvance(text) > room ? PlainToolTip(text) : QString();
}
