// The network tab: station list, station map and network templates. What the map shows is worked out
// by the plan (network/NetworkMapPlan.h); this file builds the controls, keeps the list's check boxes
// and polarity cells in step with the definition, and turns the plan into the map's series.
//
// List rows and channels are paired by the row's "ID" (the channel ident), never by position, so a
// sorted list still shows each channel's own state.
#include "main/seismogram/window/TfmMBI.h"

#include "graph/OrvLineSeries.h"
#include "graph/OrvMarkerSeries.h"
#include "main/core/messages/MessageBoxes.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/ui/ListFillers.h"
#include "main/core/ui/ListViewPainters.h"
#include "main/core/ui/MainWindowLink.h"
#include "main/seismogram/network/NetTemplates.h"
#include "main/seismogram/network/NetworkMapPlan.h"
#include "main/seismogram/processing/ListRowOrder.h"
#include "main/seismogram/window/ListSorting.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <filesystem>
#include <functional>

using namespace Orvanda;
using namespace Tavo;

namespace {

// Names of the map's series, removed and made anew by every drawing.
const char* const SeriesStations = "Stacje";
const char* const SeriesEvent = "Tremor";
const char* const SeriesRays = "Linie";
const char* const SeriesCircles = "Okregi";
const char* const SeriesOverlay = "Map";

QString Q(const std::string& AText) { return QString::fromStdString(AText); }

// The row's channel ident from the ID column; text that is not a number gives 0, and the handlers
// below act on a row only when its ident is 1 or more, using ident - 1 as the document's channel.
int RowIdent(const QTreeWidgetItem* ARow) { return ARow->text(StationColumns::Id).toInt(); }

// The Polarity cell: "Norm" on red for "+", "Rev" on blue for "-", grey for an unchecked row.
class PolarityCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The whole cell is painted here, without the base painting. Its colour comes from column 0's
    // check box in the same row, so code that changes a tick must repaint the viewport itself, as
    // the handlers below do.
    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
        // Any text other than "+" counts as reversed, an empty cell included.
        const bool normal = AIndex.data().toString() == QLatin1String("+");
        const bool checked = AIndex.siblingAtColumn(0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
        // Leaves a one-pixel gap at the left, right and bottom, so neighbouring cells do not run
        // together.
        const QRect cell = AOption.rect.adjusted(1, 0, -1, -1);
        // save and restore keep this pen and brush from carrying over into the painting of other
        // cells.
        APainter->save();
        APainter->setPen(Qt::black);
        APainter->setBrush(!checked ? UntickedTextColor() : normal ? QColor(Qt::red) : QColor(Qt::blue));
        APainter->drawRect(cell);
        // The label is drawn in the highlighted-text colour so it stays readable on the filled
        // red, blue or grey.
        APainter->setPen(AOption.palette.color(QPalette::HighlightedText));
        APainter->drawText(cell, Qt::AlignHCenter | Qt::AlignTop, normal ? QStringLiteral("Norm") : QStringLiteral("Rev"));
        APainter->restore();
    }
};

QToolButton* AddButton(QToolBar* ABar, const char* AName, const char* ACaption) {
    auto* button = new QToolButton(ABar);
    button->setObjectName(AName);
    button->setText(ACaption);
    ABar->addWidget(button);
    return button;
}

// Hands the events of the watched objects to a handler of the tab; it never consumes them.
class EventTap : public QObject {
public:
    // Owned by its parent, so it lives exactly as long as the watched widget it is installed on.
    EventTap(std::function<void(QEvent*)> AHandler, QObject* AParent) : QObject(AParent), FHandler(std::move(AHandler)) {}

protected:
    // The handler runs inside TfmMBI::Guarded like every other handler of the tab. The base
    // filter's result is returned, so the watched widget still gets the event.
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
        TfmMBI::Guarded([&] { FHandler(AEvent); });
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    std::function<void(QEvent*)> FHandler;
};

} // namespace

// Builds the tab into TabSiec: a toolbar over a splitter holding the station list and the map. The
// list cannot be edited, so ticks arrive through itemChanged and polarity changes through a
// mouse-press tap on the viewport.
void TfmMBI::BuildNetworkTab() {
    auto* layout = new QVBoxLayout(TabSiec);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = new QToolBar(TabSiec);
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setIconSize(QSize(16, 16));
    // A name the main window has no action for is skipped, so the bar may hold fewer than four
    // actions.
    for (const char* name : {"mReverseAll", "mRemoveZZ", "mRemoveNS", "mRemoveEW"})
        if (QAction* action = CurrentMainWindow().Action(name)) ToolBar1->addAction(action);
    ToolBar1->addSeparator();
    Label1 = new QLabel("Template", ToolBar1);
    Label1->setObjectName("Label1");
    ToolBar1->addWidget(Label1);
    TemplateList = new QComboBox(ToolBar1);
    TemplateList->setObjectName("TemplateList");
    // The name can be typed or picked. NoInsert keeps typed names out of the drop-down, which only
    // RefreshTemplateList fills.
    TemplateList->setEditable(true);
    TemplateList->setInsertPolicy(QComboBox::NoInsert);
    TemplateList->setMinimumContentsLength(16);
    ToolBar1->addWidget(TemplateList);
    ReadNetTemplateButton = AddButton(ToolBar1, "ReadNetTemplateButton", "Read");
    WriteNetTemplateButton = AddButton(ToolBar1, "WriteNetTemplateButton", "Write");
    RemoveNetTemplateBuffer = AddButton(ToolBar1, "RemoveNetTemplateBuffer", "Remove");
    connect(ReadNetTemplateButton, &QToolButton::clicked, this, [this] { Guarded([this] { ReadNetTemplateButtonClick(); }); });
    connect(WriteNetTemplateButton, &QToolButton::clicked, this, [this] { Guarded([this] { WriteNetTemplateButtonClick(); }); });
    connect(RemoveNetTemplateBuffer, &QToolButton::clicked, this,
            [this] { Guarded([this] { RemoveNetTemplateBufferClick(); }); });
    layout->addWidget(ToolBar1);

    Splitter1 = new QSplitter(Qt::Horizontal, TabSiec);
    Splitter1->setObjectName("Splitter1");
    layout->addWidget(Splitter1, 1);
    NetList = new QTreeWidget(Splitter1);
    NetList->setObjectName("NetList");
    // The delegate and the handlers find columns through StationColumns (Id, Type, Polarity), so
    // this order must agree with those indices.
    NetList->setHeaderLabels({"Channel", "ID", "Type", "X", "Y", "Z", "Magnification", "Active", "Polarity"});
    NetList->setRootIsDecorated(false);
    NetList->setUniformRowHeights(true);
    NetList->setSelectionBehavior(QAbstractItemView::SelectRows);
    NetList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    NetList->header()->setSectionsClickable(true);
    NetList->header()->setSortIndicatorShown(false);
    InstallSortColumnPainting(NetList, NetSortColumn, false);
    NetList->setItemDelegateForColumn(StationColumns::Polarity, new PolarityCellDelegate(NetList));
    // The tap goes on the viewport because mouse presses on the rows are delivered there, not to
    // the tree widget.
    NetList->viewport()->installEventFilter(new EventTap(
        [this](QEvent* AEvent) {
            if (AEvent->type() == QEvent::MouseButtonPress)
                NetListMouseDown(static_cast<QMouseEvent*>(AEvent)->position().toPoint());
        },
        NetList));
    // itemChanged fires for a change in any column; only column 0, the check box, leads to
    // NetListClick. Code that sets ticks itself blocks the list's signals first, so this handler
    // sees only the user's ticks.
    connect(NetList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int AColumn) {
        if (AColumn == 0) Guarded([this] { NetListClick(); });
    });
    connect(NetList->header(), &QHeaderView::sectionClicked, this,
            [this](int AColumn) { Guarded([this, AColumn] { NetListColumnClick(AColumn); }); });

    Map = new TOrvGraph(Splitter1);
    Map->setObjectName("Map");
    Map->SetTitle("");
    // Whole metres; the pattern is as wide as the widest label ("-100000"), which sizes the strip.
    Map->AxisLeft()->SetFormatString("######0");
    Map->AxisBottom()->SetFormatString("######0");
    Splitter1->addWidget(NetList);
    Splitter1->addWidget(Map);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    // Show as well as Resize, so the map is squared when the tab first appears and not only after
    // a later resize.
    Splitter1->installEventFilter(new EventTap(
        [this](QEvent* AEvent) {
            if (AEvent->type() == QEvent::Resize || AEvent->type() == QEvent::Show) TabSiecResize();
        },
        Splitter1));
}

// Keeps the map square. Example: a 600 x 400 splitter gives min(400, 600 - 120) = 400, while a 300
// x 400 splitter gives min(400, 180) = 180. When the width is already fixed at that side,
// setFixedWidth is skipped, so a resize caused by the layout does not set it again.
void TfmMBI::TabSiecResize() {
    if (!Map || !Splitter1) return;
    // The map stays square: as wide as the splitter is high, leaving the list at least a column.
    const int side = std::min(Splitter1->height(), std::max(0, Splitter1->width() - 120));
    if (Map->minimumWidth() == side && Map->maximumWidth() == side) return;
    Map->setFixedWidth(side);
}

// Every series is removed first, so repeated drawings never pile up on the map. Axis reversal
// follows the preferences even when no network is loaded, and in that case the map and the list
// are only disabled and left empty.
void TfmMBI::DrawNetworkMap() {
    for (const char* name : {SeriesStations, SeriesEvent, SeriesRays, SeriesCircles, SeriesOverlay})
        Map->RemoveSeries(name);
    const Preferences& preferences = CurrentPreferences();
    Map->AxisLeft()->SetReverse(preferences.Checked("ReverseY"));
    Map->AxisBottom()->SetReverse(preferences.Checked("ReverseX"));
    if (!NetworkLoaded) {
        Map->setEnabled(false);
        NetList->setEnabled(false);
        Map->Change();
        return;
    }
    // One plan holds the captions, the ticks and polarities for the list, the marks and the axis
    // limits, so the list and the map show the same state.
    const NetworkMapPlan plan = PlanNetworkMap(Document, preferences, preferences.MapOverlay());
    Map->AxisLeft()->SetCaption(plan.LeftCaption);
    Map->AxisBottom()->SetCaption(plan.BottomCaption);
    ShowChannelUse(plan.Channels);

    // BeginUpdate comes after the early return, so every BeginUpdate here is matched by the
    // EndUpdate at the end.
    Map->BeginUpdate();
    Map->AxisLeft()->SetAuto(true);
    Map->AxisBottom()->SetAuto(true);
    auto* stations = new TOrvShapeSeries(SeriesStations, ossCircle, static_cast<int>(plan.Stations.size()));
    auto* event = new TOrvShapeSeries(SeriesEvent, ossCircle, 1);
    // Two points per station, the station and then the event, added only when plan.Rays is set.
    auto* rays = new TOrvFreeLineSeries(SeriesRays, static_cast<int>(2 * plan.Stations.size()));
    // The event point is always added, so this series is never empty and is always handed to the
    // map.
    event->AddPoint("", MapEventColor, plan.EventX, plan.EventY, MapEventHalfSize);
    for (const MapStationMark& s : plan.Stations) {
        stations->AddPoint(s.Label, s.Color, s.X, s.Y, MapStationHalfSize);
        if (plan.Rays) {
            rays->AddPoint("", MapRayColor, s.X, s.Y, 0);
            rays->AddPoint("", MapRayColor, plan.EventX, plan.EventY, 0);
        }
    }
    if (!plan.Circles.empty()) {
        auto* circles = new TOrvShapeSeries(SeriesCircles, ossCircle, static_cast<int>(plan.Circles.size()));
        for (const MapCircle& c : plan.Circles) circles->AddPoint("", c.Color, plan.EventX, plan.EventY, c.Radius);
        // Radius counts in map units, so each circle keeps its distance around the event whatever
        // the zoom.
        circles->SizeInDataUnits = true;
        Map->AddSeries(circles);
    }
    if (!plan.Overlay.empty()) {
        auto* overlay = new TOrvSemiFastLineSeries(SeriesOverlay, static_cast<int>(plan.Overlay.size()));
        for (const MapOverlayMark& p : plan.Overlay) overlay->AddPoint(p.Label, MapOverlayColor, p.X, p.Y, 0);
        Map->AddSeries(overlay);
    }
    // Added last, drawn over the circles and the overlay. An empty series is refused by the map and
    // stays ours.
    for (TOrvGraphSeries* series : std::initializer_list<TOrvGraphSeries*>{rays, event, stations}) {
        // rays is empty when plan.Rays is off or there are no stations; stations is empty when the
        // plan has none.
        if (series->GetN() > 0)
            Map->AddSeries(series);
        else
            delete series;
    }
    // Auto scaling is turned off and the axes are fixed to the plan's limits, not to the extent of
    // the series just added.
    Map->AxisLeft()->SetAuto(false);
    Map->AxisBottom()->SetAuto(false);
    Map->AxisBottom()->SetAxis(plan.XMin, plan.XMax);
    Map->AxisLeft()->SetAxis(plan.YMin, plan.YMax);
    Map->setEnabled(true);
    NetList->setEnabled(true);
    Map->EndUpdate();
}

// Each row takes the ChannelUse whose Ident matches its ID; a row with no match keeps its state.
// Signals are blocked because setCheckState would otherwise reach NetListClick, which calls
// DrawNetworkMap, which calls this again. Only a Polarity of 1 shows "+"; any other value shows
// "-".
void TfmMBI::ShowChannelUse(const std::vector<ChannelUse>& AChannels) {
    const QSignalBlocker blocker(NetList);
    for (int r = 0; r < NetList->topLevelItemCount(); ++r) {
        QTreeWidgetItem* row = NetList->topLevelItem(r);
        const int ident = RowIdent(row);
        for (const ChannelUse& use : AChannels) {
            if (use.Ident != ident) continue;
            row->setCheckState(0, use.Checked ? Qt::Checked : Qt::Unchecked);
            row->setText(StationColumns::Polarity, use.Polarity == 1 ? "+" : "-");
            break;
        }
    }
    FitColumnsOnce(NetList);
    NetList->viewport()->update();
}

// Writes every row's tick into the document as "Checked". The Seismogram and INP pages stay
// visible only while at least one row is ticked.
void TfmMBI::NetListClick() {
    if (NetList->topLevelItemCount() == 0) return;
    bool anyChecked = false;
    for (int r = 0; r < NetList->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* row = NetList->topLevelItem(r);
        const int ident = RowIdent(row);
        const bool checked = row->checkState(0) == Qt::Checked;
        anyChecked = anyChecked || checked;
        if (ident >= 1) Document.WriteChannelBool(static_cast<unsigned>(ident - 1), "Checked", checked);
    }
    PControl->setTabVisible(PControl->indexOf(TabSejsmogramy), anyChecked);
    PControl->setTabVisible(PControl->indexOf(TabINP), anyChecked);
    SetModified(true);
    DrawNetworkMap();
}

// Acts only on a press inside the Polarity column of a row. A "+" cell becomes "-" and writes -1;
// a "-" cell becomes "+" and writes 1. The document changes only while a network is loaded and the
// row's ident is 1 or more.
void TfmMBI::NetListMouseDown(const QPoint& APosition) {
    QTreeWidgetItem* row = NetList->itemAt(APosition);
    if (!row || NetList->columnAt(APosition.x()) != StationColumns::Polarity) return;
    const bool normal = row->text(StationColumns::Polarity) == QLatin1String("+");
    {
        const QSignalBlocker blocker(NetList);
        row->setText(StationColumns::Polarity, normal ? "-" : "+");
    }
    const int ident = RowIdent(row);
    if (NetworkLoaded && ident >= 1) {
        Document.WriteChannelInt(static_cast<unsigned>(ident - 1), "Polarity", normal ? -1 : 1);
        CurrentMainWindow().UpdateActionStates();
    }
    NetList->viewport()->update();
}

void TfmMBI::NetListColumnClick(int AColumn) {
    ClickSortColumn(AColumn, false, NetSortColumn, NetSortAscending);
    SortNetList();
}

void TfmMBI::SortNetList() { SortListRows(NetList, StationColumns::Count, {NetSortColumn, NetSortAscending}, StationRowLess); }

// Negates each listed channel's stored polarity; a channel with none stored reads as -1 and so
// becomes 1. DrawNetworkMap then brings the cells in line through the plan.
void TfmMBI::InvertPolarities() {
    for (int r = 0; r < NetList->topLevelItemCount(); ++r) {
        const int ident = RowIdent(NetList->topLevelItem(r));
        if (ident < 1) continue;
        const auto channel = static_cast<unsigned>(ident - 1);
        Document.WriteChannelInt(channel, "Polarity", -Document.ReadChannelInt(channel, "Polarity", -1));
    }
    SetModified(true);
    DrawNetworkMap();
}

// Flips each row whose Type contains AText on its own, so rows that were mixed stay mixed, just
// inverted; an empty AText matches every row. With signals blocked NetListClick does not run, so
// tab visibility and the map are not updated here.
void TfmMBI::ToggleChannels(const std::string& AText) {
    const QString text = Q(AText);
    const QSignalBlocker blocker(NetList);
    for (int r = 0; r < NetList->topLevelItemCount(); ++r) {
        QTreeWidgetItem* row = NetList->topLevelItem(r);
        if (!row->text(StationColumns::Type).contains(text)) continue;
        const bool checked = row->checkState(0) != Qt::Checked;
        row->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
        const int ident = RowIdent(row);
        if (ident >= 1) Document.WriteChannelBool(static_cast<unsigned>(ident - 1), "Checked", checked);
        SetModified(true);
    }
    NetList->viewport()->update();
}

// The list is refreshed whether or not the write succeeded; a failure shows the document's reason
// alongside the warning.
void TfmMBI::SaveTemplate(const std::string& APath) {
    std::string reason;
    if (!Document.SaveNetTemplate(APath, &reason))
        ShowWarningBecause("The template " + APath + " could not be written.", reason);
    RefreshTemplateList();
}

// Only a template that loads marks the document modified and redraws the map.
void TfmMBI::ApplyTemplate(const std::string& APath) {
    if (Document.LoadNetTemplate(APath)) {
        SetModified(true);
        DrawNetworkMap();
    }
    RefreshTemplateList();
}

// The edit text is saved before clear() and put back afterwards, so a name being typed survives
// the refresh. Read is enabled only when at least one template exists.
void TfmMBI::RefreshTemplateList() {
    const QString text = TemplateList->currentText();
    const std::vector<std::string> names = ListNetTemplates();
    const QSignalBlocker blocker(TemplateList);
    TemplateList->clear();
    for (const std::string& name : names) TemplateList->addItem(Q(name));
    TemplateList->setEditText(text);
    ReadNetTemplateButton->setEnabled(!names.empty());
}

// The template named in the list's edit, or empty after the warning the user needs.
std::string TfmMBI::ChosenTemplatePath(const char* AEmptyWarning) {
    const std::string name = TemplateList->currentText().toStdString();
    if (name.empty()) {
        ShowWarning(AEmptyWarning);
        return {};
    }
    // An empty path from NetTemplatePath means the name was refused; the warning is shown here and
    // the empty path tells callers to stop.
    const std::string path = NetTemplatePath(name);
    if (path.empty()) ShowWarning(BadTemplateNameText(name));
    return path;
}

void TfmMBI::ReadNetTemplateButtonClick() {
    const std::string path = ChosenTemplatePath(NoTemplateNameText);
    if (path.empty()) return;
    if (std::filesystem::exists(path))
        ApplyTemplate(path);
    else
        ShowWarning(NoSuchTemplateText);
}

void TfmMBI::WriteNetTemplateButtonClick() {
    const std::string path = ChosenTemplatePath(NoTemplateNameText);
    if (path.empty()) return;
    // Overwriting an existing template needs the user's yes; a new name is written without asking.
    if (std::filesystem::exists(path) && !AskYesNo(TemplateExistsText)) return;
    SaveTemplate(path);
}

void TfmMBI::RemoveNetTemplateBufferClick() {
    const std::string path = ChosenTemplatePath(NoTemplateNameToRemoveText);
    if (path.empty()) return;
    if (!std::filesystem::exists(path)) {
        ShowWarning(NoSuchTemplateText);
        return;
    }
    if (!AskYesNo(RemoveTemplateQuestion(path))) return;
    std::remove(path.c_str());
    // Refreshed so the list matches what ListNetTemplates finds after the removal.
    RefreshTemplateList();
}
