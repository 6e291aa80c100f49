/*
 * Builds the processing window and turns the user's commands into requests for the job supervisor.
 * The constructor gathers the six actions (the main window's, or the window's own when there is
 * none), the job model, the list with its State delegate, the pop-up menu, the two tool bars and
 * the status bar with its hidden opacity slider. A command reaches Processing, which maps its Tag
 * to a method. Each method picks rows, turns them into job ids and passes them with a requested
 * state to RequestJobState; the supervisor acts on them in a later pass. UpdateProcessActions
 * reruns on activation, clicks, pop-up, selection, row changes and job removal.
 */
#include "main/results/jobs/TfmThreads.h"

#include "main/core/manual/ManualOpener.h"
#include "main/core/ui/MainWindowLink.h"
#include "main/results/jobs/JobRows.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QSlider>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <cmath>

namespace Tavo {

using namespace Jobs;

namespace {

constexpr int StateColumnWidth = 123;
constexpr int ColumnMinimumWidth = 50;

QToolBar* CommandLine(QWidget* AOwner, const QString& AName, std::initializer_list<QAction*> AActions) {
    auto* bar = new QToolBar(AOwner);
    bar->setObjectName(AName);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->setMovable(false);
    bar->setFloatable(false);
    for (QAction* action : AActions) bar->addAction(action);
    return bar;
}

} // namespace

void StateColumnDelegate::paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
                                const QModelIndex& AIndex) const {
    // Every column but State keeps the standard drawing.
    if (AIndex.column() != ColumnState) {
        QStyledItemDelegate::paint(APainter, AOption, AIndex);
        return;
    }
    QStyleOptionViewItem option(AOption);
    initStyleOption(&option, AIndex);
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    const QColor frame = palette.color(QPalette::Active, QPalette::WindowText);
    APainter->save();
    QRect cell = option.rect;
    APainter->fillRect(cell, selected ? palette.color(QPalette::Active, QPalette::Highlight)
                                      : palette.color(QPalette::Base));
    // Shrinks the cell by one pixel at the bottom so the frame leaves a gap to the next row; the
    // text rectangle below takes the same shrink.
    cell.setBottom(cell.bottom() - 1);
    APainter->setPen(frame);
    APainter->setBrush(Qt::NoBrush);
    APainter->drawRect(cell.adjusted(0, 0, -1, -1));

    const double percent = ClampedPercent(AIndex.data(PercentRole).toDouble());
    // The bar fills the inside width in proportion, truncated. With a cell 123 pixels wide (121
    // inside), 50 per cent gives 60 pixels and 0.5 per cent gives 0, so no bar is drawn.
    const int barWidth = static_cast<int>((cell.width() - 2) * percent * 0.01);
    const QRect bar(cell.left() + 1, cell.top() + 1, barWidth, cell.height() - 2);
    if (barWidth > 0) {
        APainter->setPen(frame);
        APainter->setBrush(selected ? QColor(Qt::yellow) : QColor(Qt::red));
        APainter->drawRect(bar.adjusted(0, 0, -1, -1));
    }

    const QString text = AIndex.data(Qt::DisplayRole).toString();
    const QRect textRect = option.rect.adjusted(0, 0, 0, -1);
    APainter->setFont(option.font);
    APainter->setPen(selected ? palette.color(QPalette::Active, QPalette::HighlightedText)
                              : palette.color(QPalette::Text));
    APainter->drawText(textRect, Qt::AlignCenter, text);
    // Over the bar the text is black: the highlight text colour (white) would vanish on yellow.
    if (barWidth > 0) {
        // The clip repaints only the part of the text that lies on the bar; restore below lifts it
        // along with the rest of the painter state.
        APainter->setClipRect(bar);
        APainter->setPen(Qt::black);
        APainter->drawText(textRect, Qt::AlignCenter, text);
    }
    APainter->restore();
}

TfmThreads::TfmThreads(QWidget* AOwner, SupervisorOptions AOptions) : QWidget(AOwner), FOptions(std::move(AOptions)) {
    setObjectName(QStringLiteral("fmThreads"));
    setWindowTitle(QStringLiteral("Processing"));

    // The main window's commands when there is a main window, else the window's own.
    for (std::size_t k = 0; k < ProcessCommands.size(); ++k) {
        // FCommands[k] and ProcessCommands[k] describe the same command, so the indexes below and
        // Command(tag) can rely on that order.
        const ProcessCommand& command = ProcessCommands[k];
        // A null answer (no main window, or no action of that name) makes the window build the
        // command itself.
        QAction* action = CurrentMainWindow().Action(QString::fromLatin1(command.Name));
        if (!action) {
            action = new QAction(QString::fromLatin1(command.Caption), this);
            action->setObjectName(QString::fromLatin1(command.Name));
            action->setProperty(ActionTagProperty, command.Tag);
            action->setToolTip(QString::fromLatin1(command.Hint));
            action->setStatusTip(QString::fromLatin1(command.Hint));
            // The action is passed as the sender, so the window's own action goes through the same
            // Tag switch in Processing as a main window action.
            connect(action, &QAction::triggered, this, [this, action] { Processing(action); });
        }
        FCommands[k] = action;
    }
    QAction* removeSelected = FCommands[0];
    QAction* removeAll = FCommands[1];
    QAction* removeFinished = FCommands[2];
    QAction* showResults = FCommands[3];
    QAction* showText = FCommands[4];
    QAction* showCovariance = FCommands[5];

    // Starts with no rows: the supervisor appends a row only when it starts a job and removes it
    // when the job is removed.
    Jobs = new QStandardItemModel(0, JobColumnCount, this);
    Jobs->setObjectName(QStringLiteral("Jobs"));
    Jobs->setHorizontalHeaderLabels(JobColumnCaptions());

    ThreadsList = new QTreeView(this);
    ThreadsList->setObjectName(QStringLiteral("ThreadsList"));
    ThreadsList->setModel(Jobs);
    ThreadsList->setRootIsDecorated(false);
    ThreadsList->setUniformRowHeights(true);
    ThreadsList->setItemsExpandable(false);
    // Extended selection of whole rows lets one command act on several jobs at once.
    ThreadsList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ThreadsList->setSelectionBehavior(QAbstractItemView::SelectRows);
    ThreadsList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ThreadsList->setAllColumnsShowFocus(true);
    ThreadsList->setItemDelegate(new StateColumnDelegate(ThreadsList));
    ThreadsList->setContextMenuPolicy(Qt::CustomContextMenu);
    // The selection stays as visible when the list loses the focus.
    QPalette palette = ThreadsList->palette();
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    ThreadsList->setPalette(palette);
    QHeaderView* header = ThreadsList->header();
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(ColumnMinimumWidth);
    header->setDefaultAlignment(Qt::AlignCenter);
    // Only the State column can be resized by the user, starting at 123 pixels; the others follow
    // their contents, none narrower than 50.
    for (int column = 0; column < JobColumnCount; ++column)
        header->setSectionResizeMode(column, column == ColumnState ? QHeaderView::Interactive
                                                                   : QHeaderView::ResizeToContents);
    header->resizeSection(ColumnState, StateColumnWidth);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(removeFinished);
    PopupMenu1->addAction(removeSelected);
    PopupMenu1->addAction(removeAll);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(showResults);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(showText);
    PopupMenu1->addAction(showCovariance);
    CurrentMainWindow().HookOwnerDrawMenu(PopupMenu1);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TfmThreads::UpdateProcessActions);
    connect(ThreadsList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& APoint) { PopupMenu1->popup(ThreadsList->viewport()->mapToGlobal(APoint)); });

    OpacityMeter = new QSlider(Qt::Horizontal, this);
    OpacityMeter->setObjectName(QStringLiteral("OpacityMeter"));
    // The range stops at 32, about an eighth of full opacity, so the window can never become fully
    // transparent; the slider starts opaque, hidden and disabled.
    OpacityMeter->setRange(32, 255);
    OpacityMeter->setValue(255);
    OpacityMeter->setEnabled(false);
    OpacityMeter->setVisible(false);
    connect(OpacityMeter, &QSlider::valueChanged, this, &TfmThreads::OpacityMeterChange);
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    StatusBar->addPermanentWidget(OpacityMeter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The tool bars carry the same action objects as the pop-up, so enabling or disabling an
    // action changes every place that shows it.
    layout->addWidget(CommandLine(this, QStringLiteral("ToolBar1"), {removeFinished, removeSelected, removeAll}));
    layout->addWidget(CommandLine(this, QStringLiteral("ToolBar2"), {showResults, showText, showCovariance}));
    layout->addWidget(ThreadsList, 1);
    layout->addWidget(StatusBar);

    // Besides the Part's occasions (activation, click, pop-up), the commands follow the rows and the
    // selection as they change, so the tool bar is never stale.
    connect(ThreadsList, &QAbstractItemView::clicked, this, &TfmThreads::UpdateProcessActions);
    connect(ThreadsList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfmThreads::UpdateProcessActions);
    connect(Jobs, &QAbstractItemModel::rowsInserted, this, &TfmThreads::UpdateProcessActions);
    connect(Jobs, &QAbstractItemModel::rowsRemoved, this, &TfmThreads::UpdateProcessActions);

    resize(600, 500);
    // With no rows yet, this leaves all six commands disabled.
    UpdateProcessActions();
}

// data() is null when no supervisor was made or it is already gone, and deleting null does
// nothing.
TfmThreads::~TfmThreads() {
    // The supervisor waits for a running worker and frees the jobs while the list still exists.
    delete FSupervisor.data();
}

ThreadControl& TfmThreads::EnsureSupervisor() {
    // Made once, on the first show or the first queued job; it is a child of this window, but the
    // destructor deletes it before the other children.
    if (!FSupervisor) {
        FSupervisor = new ThreadControl(Jobs, FOptions, this);
        // JobRemoved also reports a job whose row had already gone, when no rowsRemoved signal
        // comes.
        connect(FSupervisor, &ThreadControl::JobRemoved, this, &TfmThreads::UpdateProcessActions);
    }
    return *FSupervisor;
}

void TfmThreads::showEvent(QShowEvent* AEvent) {
    QWidget::showEvent(AEvent);
    EnsureSupervisor();
    // In the MDI area the window's activation is its sub-window's.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()); frame && frame != FFrame) {
        FFrame = frame;
        connect(frame, &QMdiSubWindow::aboutToActivate, this, &TfmThreads::UpdateProcessActions);
    }
}

bool TfmThreads::event(QEvent* AEvent) {
    if (AEvent->type() == QEvent::WindowActivate) UpdateProcessActions();
    return QWidget::event(AEvent);
}

int TfmThreads::QueueSMTJob(std::unique_ptr<SMTThreadStruct> AJob) {
    // Queueing before the first show makes the supervisor now, so the job is held rather than
    // dropped.
    return EnsureSupervisor().AddJob(std::move(AJob));
}

QAction* TfmThreads::Command(int ATag) const {
    for (std::size_t k = 0; k < ProcessCommands.size(); ++k)
        if (ProcessCommands[k].Tag == ATag) return FCommands[k];
    return nullptr;
}

void TfmThreads::Processing(QObject* ASender) {
    if (ASender) {
        switch (ASender->property(ActionTagProperty).toInt()) {
        case 5001: RemoveSelectedJobs(); break;
        case 5002: RemoveAllJobs(); break;
        case 5003: RemoveFinishedJobs(); break;
        case 5004: ShowResults(); break;
        case 5005: ShowSolutionText(); break;
        case 5006: ShowCovariance(); break;
        default: break;
        }
    }
    UpdateProcessActions();
}

QList<int> TfmThreads::SelectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : ThreadsList->selectionModel()->selectedRows(ColumnProcess)) rows.append(index.row());
    return rows;
}

QList<int> TfmThreads::AllRows() const {
    QList<int> rows;
    for (int row = 0; row < Jobs->rowCount(); ++row) rows.append(row);
    return rows;
}

void TfmThreads::RequestRows(const QList<int>& ARows, std::int8_t AState) {
    if (!FSupervisor) return;
    // Rows become job ids at once: the request is applied only at the end of the supervisor's next
    // pass, when the row may have moved but the id still finds its job.
    for (const int row : ARows) FSupervisor->RequestJobState(JobIdOfRow(Jobs->index(row, ColumnProcess)), AState);
}

void TfmThreads::RemoveSelectedJobs() { RequestRows(SelectedRows(), JobRemove); }

void TfmThreads::RemoveAllJobs() { RequestRows(AllRows(), JobRemove); }

void TfmThreads::RemoveFinishedJobs() {
    QList<int> rows;
    for (int row = 0; row < Jobs->rowCount(); ++row) {
        const QString state = Jobs->index(row, ColumnState).data().toString();
        // Only the exact final texts match: a running row reads "Active" or "Active: n%", so it is
        // never picked, while finished and failed rows both are.
        if (state == StateFinished || state == StateError) rows.append(row);
    }
    RequestRows(rows, JobRemove);
}

void TfmThreads::ShowResults() { RequestRows(SelectedRows(), JobShowResult); }

void TfmThreads::ShowSolutionText() { RequestRows(SelectedRows(), JobShowText); }

void TfmThreads::ShowCovariance() { RequestRows(SelectedRows(), JobShowCovariance); }

void TfmThreads::UpdateProcessActions() {
    const bool rows = Jobs->rowCount() > 0;
    const bool selected = rows && ThreadsList->selectionModel()->hasSelection();
    bool anyL2 = false;
    for (int row = 0; row < Jobs->rowCount() && !anyL2; ++row)
        anyL2 = Jobs->index(row, ColumnNorm).data().toString() == QLatin1String("L2");
    Command(5001)->setEnabled(selected);
    Command(5002)->setEnabled(rows);
    Command(5003)->setEnabled(rows);
    Command(5004)->setEnabled(selected);
    Command(5005)->setEnabled(selected);
    // Covariance is enabled when any row, not necessarily a selected one, has the L2 norm; the
    // supervisor ignores the request for an L1 job.
    Command(5006)->setEnabled(selected && anyL2);
}

void TfmThreads::HelpClick() { OpenManualAt("tw01"); }

void TfmThreads::OpacityMeterChange(int APosition) {
    // Maps the slider to an opacity fraction: 128 gives about 0.50, 32 about 0.13, and 255 exactly
    // 1.0.
    setWindowOpacity(APosition < 255 ? APosition / 255.0 : 1.0);
}

} // namespace Tavo
