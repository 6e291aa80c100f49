// What the worker asks of the spectral frame: its option controls as a settings snapshot, the rows of
// the selection list, the three graphs drawn from the worker's plan, and the result lists.
#include "main/spectral/ui/TFrameFFT.h"

#include "main/spectral/SpectralOutputList.h"

#include "graph/OrvAntialiasedLineSeries.h"
#include "graph/OrvGraph.h"

#include <QCheckBox>
#include <QTreeWidget>

namespace Tavo {

namespace {

// Same role as in the commands code; SerialOf reads back what FillRow and AddSelectionRow store
// here.
constexpr int SerialRole = Qt::UserRole;

// Sizes the series for the plan's point count and copies each point with its colour, width,
// opacity and pen style. The layout and pen style are cast from the plan's codes.
Orvanda::TOrvAntialiasedLineSeries* MakeSeries(const SpectralGraphSeries& APlan) {
    auto* series = new Orvanda::TOrvAntialiasedLineSeries(APlan.Name, int(APlan.Points.size()),
                                                          Orvanda::TOrvAntialiaseSeriesType(APlan.Layout));
    for (const SpectralGraphPoint& p : APlan.Points)
        series->AddPoint(p.X, p.Y, p.Color, p.Width, p.Opacity, Orvanda::TPenStyle(p.PenStyle), Orvanda::pmCopy);
    return series;
}

// Hands a planned series to the graph, which owns it from then on (an empty one is not added).
void AddPlanned(Orvanda::TOrvGraph* AGraph, const SpectralGraphSeries& APlan) {
    if (APlan.Points.empty()) return;
    AGraph->AddSeries(MakeSeries(APlan));
}

// An unfixed range leaves the axis alone, which after UpdateGraph's reset means automatic. A fixed
// one turns auto off and applies the limits.
void Fix(Orvanda::TOrvAxis* AAxis, const SpectralAxisRange& ARange) {
    if (!ARange.Fixed) return;
    AAxis->SetAuto(false);
    AAxis->SetAxis(ARange.Min, ARange.Max);
    AAxis->Change();
}

// Updates of the three graphs end however the drawing ends.
class GraphUpdate {
public:
    explicit GraphUpdate(std::initializer_list<Orvanda::TOrvGraph*> AGraphs) : FGraphs(AGraphs) {
        for (auto* g : FGraphs) g->BeginUpdate();
    }
    ~GraphUpdate() {
        for (auto* g : FGraphs) g->EndUpdate();
    }
    // Not copyable, so each BeginUpdate gets exactly one EndUpdate.
    GraphUpdate(const GraphUpdate&) = delete;
    GraphUpdate& operator=(const GraphUpdate&) = delete;

private:
    std::vector<Orvanda::TOrvGraph*> FGraphs;
};

// Writes one column per text with no column limit and stores the serial in column 0.
void FillRow(QTreeWidgetItem* AItem, const OutputRow& ARow) {
    for (int c = 0; c < int(ARow.Texts.size()); ++c) AItem->setText(c, QString::fromStdString(ARow.Texts[std::size_t(c)]));
    AItem->setData(0, SerialRole, ARow.Serial);
}

} // namespace

void TFrameFFT::PullSettings(SpectralSettings& ASnapshot) {
    ASnapshot = ControlSettings();
}

// The fill flag stays raised while the row is built and added, so ticking the new row posts no
// command. Texts beyond the list's column count are dropped, and every new row starts ticked.
void TFrameFFT::AddSelectionRow(const Selection& ASelection, const std::vector<std::string>& ATexts) {
    FFillingSelections = true;
    auto* item = new QTreeWidgetItem;
    for (int c = 0; c < int(ATexts.size()) && c < Selections->columnCount(); ++c)
        item->setText(c, QString::fromStdString(ATexts[std::size_t(c)]));
    item->setData(0, SerialRole, ASelection.Serial);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Checked);
    Selections->addTopLevelItem(item);
    FFillingSelections = false;
    UpdateActions();
}

void TFrameFFT::RemoveSelectionRow(std::int32_t ASerial) {
    // What removing a row fires (selection changes) is not the user's doing.
    const bool closing = Closing;
    Closing = true;
    for (int i = 0; i < Selections->topLevelItemCount(); ++i) {
        if (Selections->topLevelItem(i)->data(0, SerialRole).toInt() != ASerial) continue;
        delete Selections->takeTopLevelItem(i);
        break;
    }
    // Recomputed here whether or not removing the row fired a selection signal.
    FSelectedSerials = SelectedSerials();
    // Restores the earlier value, so a frame already closing stays closing.
    Closing = closing;
    UpdateActions();
}

// Clears all three graphs and resets their axes to automatic, then draws inside one update
// bracket. With equal axes, both ranges are computed from the bottom limits and the left maximum
// the spectra produced.
void TFrameFFT::UpdateGraph() {
    const SpectralGraphPlan plan = PlanSpectralGraph(*FWorker, SelectedSerials());
    Graph->RemoveAllSeries();
    Waveforms->RemoveAllSeries();
    WaveformsIntegrated->RemoveAllSeries();
    for (Orvanda::TOrvGraph* g : {Graph, Waveforms, WaveformsIntegrated}) {
        g->AxisBottom()->SetAuto(true);
        g->AxisLeft()->SetAuto(true);
    }
    {
        GraphUpdate update({Graph, Waveforms, WaveformsIntegrated});
        for (const SpectralGraphSeries& s : plan.Spectra) AddPlanned(Graph, s);
        Fix(Graph->AxisBottom(), plan.Bottom);
        Fix(Graph->AxisLeft(), plan.Left);
        if (plan.EqualAxes) {
            SpectralAxisRange bottom, left;
            EqualAxesRanges(Graph->AxisBottom()->MinValue(), Graph->AxisBottom()->MaxValue(),
                            Graph->AxisLeft()->MaxValue(), bottom, left);
            Fix(Graph->AxisBottom(), bottom);
            Fix(Graph->AxisLeft(), left);
        }
        for (const SpectralGraphSeries& s : plan.Velocity) AddPlanned(Waveforms, s);
        for (const SpectralGraphSeries& s : plan.Displacement) AddPlanned(WaveformsIntegrated, s);
    }
    // Omega lines are added only when spectra were drawn. The left axis is first pinned at its
    // current limits so the added lines leave the vertical range as the spectra set it.
    if (plan.OmegaLines && Graph->SeriesCount() > 0) {
        GraphUpdate update({Graph});
        Orvanda::TOrvAxis* left = Graph->AxisLeft();
        Fix(left, {true, left->MinValue(), left->MaxValue()});
        AddPlanned(Graph, OmegaLinesSeries(Graph->AxisBottom()->MinValue(), Graph->AxisBottom()->MaxValue(),
                                           left->MinValue(), left->MaxValue()));
    }
}

// Keeps the column statistics, then rebuilds both lists with painting off and adds their rows in
// one batch each. Statistics rows are centred in every column.
void TFrameFFT::UpdateOutputList(const SpectralOutputList& AList) {
    ColumnMean = AList.ColumnMean;
    ColumnSpread = AList.ColumnSpread;
    lvOutputParams->setUpdatesEnabled(false);
    lvOutputParams->clear();
    QList<QTreeWidgetItem*> rows;
    for (const OutputRow& row : AList.Rows) {
        auto* item = new QTreeWidgetItem;
        FillRow(item, row);
        rows << item;
    }
    lvOutputParams->addTopLevelItems(rows);
    lvOutputParams->setUpdatesEnabled(true);

    lvOutputStat->setUpdatesEnabled(false);
    lvOutputStat->clear();
    QList<QTreeWidgetItem*> statistics;
    for (const OutputRow& row : AList.Statistics) {
        auto* item = new QTreeWidgetItem;
        FillRow(item, row);
        for (int c = 0; c < item->columnCount(); ++c) item->setTextAlignment(c, Qt::AlignCenter);
        statistics << item;
    }
    lvOutputStat->addTopLevelItems(statistics);
    lvOutputStat->setUpdatesEnabled(true);
    lvOutputParams->viewport()->update();
    // A row awaited by RevealSelection is picked up once it arrives here.
    RevealAwaitedRow();
}

// Switches to the results tab and remembers the serial, so a row not yet listed is revealed by a
// later UpdateOutputList.
void TFrameFFT::RevealSelection(std::int32_t ASerial) {
    PageControlTop->setCurrentWidget(TabResults);
    FAwaitedSerial = ASerial;
    RevealAwaitedRow();
}

void TFrameFFT::RevealAwaitedRow() {
    // Serial 0 means nothing is awaited; the serial is cleared only once its row is found and
    // shown.
    if (FAwaitedSerial == 0) return;
    for (int i = 0; i < lvOutputParams->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lvOutputParams->topLevelItem(i);
        if (item->data(0, SerialRole).toInt() != FAwaitedSerial) continue;
        lvOutputParams->setCurrentItem(item);
        lvOutputParams->scrollToItem(item);
        FAwaitedSerial = 0;
        return;
    }
}

// From here on CanCommand refuses every command and the selection handlers stop posting.
void TFrameFFT::SetFinished() { Closing = true; }

} // namespace Tavo
