// The spectral frame's handlers: every user action becomes a command for the worker, a control state
// or a call of the worker's exports.
#include "main/spectral/ui/TFrameFFT.h"

#include "main/core/messages/MessageBoxes.h"
#include "main/core/platform/Folders.h"
#include "main/core/platform/Numbers.h"
#include "main/core/ui/ColorConversion.h"
#include "main/core/ui/ColorDialogs.h"
#include "main/core/ui/FileDialogs.h"
#include "main/core/ui/Guarded.h"
#include "main/core/ui/MainWindowLink.h"
#include "main/spectral/SpectralExports.h"
#include "main/spectral/ui/FrameImages.h"

#include "graph/OrvGraph.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>
#include <memory>

namespace Tavo {

namespace {

// Item data role under which column 0 of each list row holds its serial; it must equal the role
// the view code writes rows with.
constexpr int SerialRole = Qt::UserRole;

// Reads the serial back from column 0; a row without one yields 0 from toInt.
std::int32_t SerialOf(const QTreeWidgetItem* AItem) { return AItem->data(0, SerialRole).toInt(); }

} // namespace

// Dialogs are parented to the main window when one is registered, otherwise to the frame itself.
QWidget* TFrameFFT::DialogOwner() {
    QWidget* main = CurrentMainWindow().MainWindow();
    return main ? main : this;
}

// Commands go out only while a worker exists and Closing is false; RemoveSelectionRow raises
// Closing for a moment to silence the handlers its row removal fires.
bool TFrameFFT::CanCommand() const { return !Closing && FWorker; }

// Drops the command when CanCommand is false, so callers need not check first.
void TFrameFFT::Post(int ACode, std::int32_t ASerial, std::int32_t AValue) {
    if (CanCommand()) FWorker->PostCommand(ACode, ASerial, AValue);
}

// Ownership passes to the worker; with no worker the unique_ptr destroys the selection here.
void TFrameFFT::AddSelection(std::unique_ptr<Selection> ASelection) {
    if (FWorker) FWorker->AddSelection(std::move(ASelection));
}

void TFrameFFT::RunCycle() {
    if (!CanCommand()) return;
    RunGuarded([this] { FWorker->RunCycle(); });
}

// Serials of the rows highlighted in the selection list; the set collapses duplicates and keeps
// them ordered.
std::set<std::int32_t> TFrameFFT::SelectedSerials() const {
    std::set<std::int32_t> serials;
    for (const QTreeWidgetItem* item : Selections->selectedItems()) serials.insert(SerialOf(item));
    return serials;
}

// Brings the menu actions in line with the controls. Each toggle action copies its box's state,
// XML export needs at least one row, and the per-selection actions need a highlighted row. Text
// export and solution deletion stay enabled.
void TFrameFFT::UpdateActions() {
    // Same nine boxes in the same order as the Tag table in mDisplacementSpectrumExecute.
    const std::pair<QAction*, const char*> toggles[] = {
        {mLockAnalysis, "cbLockAnalysis"},   {mDisplacementSpectrum, "cbShowDisplacement"},
        {mLinearXScale, "cbXLinearScale"},   {mLinearYScale, "cbYLinearScale"},
        {mMaximizeGraph, "cbMaximizeGraph"}, {mEqualAxes, "cbEqualAxes"},
        {mShowOmegaLines, "cbOmegaLines"},   {mShowCornerFrequency, "cbShowCornerFrequency"},
        {mShowSpectralLevel, "cbShowSpectralLevel"}};
    for (const auto& [action, box] : toggles) action->setChecked(Box(box)->isChecked());
    mExportXML->setEnabled(Selections->topLevelItemCount() > 0);
    const bool selected = !Selections->selectedItems().isEmpty();
    for (QAction* a : {mDeleteSelected, mLock, mUnlock, mSetCurrentChannel}) a->setEnabled(selected);
    mExportAsTXT->setEnabled(true);
    mDeleteSolution->setEnabled(true);
}

// Limit fields are usable only while both axes are logarithmic; ticking either linear box disables
// the label, both Fixed boxes and all four edits.
void TFrameFFT::UpdateAxisLimitControls() {
    const bool log = !Box("cbXLinearScale")->isChecked() && !Box("cbYLinearScale")->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{lbAxisLimits, Box("cbFixedX"), Box("cbFixedY"), edXMin, edXMax,
                                                      edYMin, edYMax})
        w->setEnabled(log);
}

void TFrameFFT::SelectionsItemChanged(QTreeWidgetItem* AItem, int AColumn) {
    // Only the user's ticks count; the rows the frame fills change items too.
    if (FFillingSelections || AColumn != 0 || !AItem) return;
    // Posts code 1 for a ticked row and 2 for an unticked one, each with the row's serial.
    Post(AItem->checkState(0) == Qt::Checked ? 1 : 2, SerialOf(AItem));
}

// Compares the new highlight set with the stored one: each newly highlighted serial posts 3 and
// each dropped one posts 4. For example, {2,5} becoming {5,7} posts 3 for 7 and 4 for 2.
void TFrameFFT::SelectionsSelectionChanged() {
    std::set<std::int32_t> now = SelectedSerials();
    if (!Closing && !FFillingSelections) {
        for (std::int32_t s : now)
            if (!FSelectedSerials.count(s)) Post(3, s);
        for (std::int32_t s : FSelectedSerials)
            if (!now.count(s)) Post(4, s);
    }
    // Stored even when nothing was posted, so the next user change is compared with what is really
    // highlighted.
    FSelectedSerials = std::move(now);
    UpdateActions();
}

void TFrameFFT::mRefreshExecute() { Post(6); }

// Sets or clears the lock icon on each highlighted row, then posts 7 to lock or 8 to unlock. The
// fill flag is raised around setIcon because an icon change fires itemChanged, which would
// otherwise post a tick command through SelectionsItemChanged.
void TFrameFFT::mLockExecute(bool ALock) {
    if (!CanCommand()) return;
    for (int i = 0; i < Selections->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = Selections->topLevelItem(i);
        if (!item->isSelected()) continue;
        FFillingSelections = true;
        item->setIcon(0, ALock ? QIcon(QPixmap::fromImage(ImagesOn.at(fiLock))) : QIcon());
        FFillingSelections = false;
        Post(ALock ? 7 : 8, SerialOf(item));
    }
}

// Posts 5 for each highlighted row, then a single 10 after the loop.
void TFrameFFT::mDeleteSelectedExecute() {
    if (!CanCommand()) return;
    for (int i = 0; i < Selections->topLevelItemCount(); ++i)
        if (Selections->topLevelItem(i)->isSelected()) Post(5, SerialOf(Selections->topLevelItem(i)));
    Post(10);
}

// Same sequence as mDeleteSelectedExecute, but taken from the highlighted rows of the output
// parameter list, whose rows carry serials set by FillRow.
void TFrameFFT::ToolButton11Click() {
    if (!CanCommand()) return;
    for (int i = 0; i < lvOutputParams->topLevelItemCount(); ++i)
        if (lvOutputParams->topLevelItem(i)->isSelected()) Post(5, SerialOf(lvOutputParams->topLevelItem(i)));
    Post(10);
}

// Only the first highlighted row counts. Its second column is parsed as a channel number and sent
// as code 9 in the serial argument; a non-numeric cell sends nothing.
void TFrameFFT::mSetCurrentChannelExecute() {
    if (!CanCommand()) return;
    const QList<QTreeWidgetItem*> selected = Selections->selectedItems();
    if (selected.isEmpty()) return;
    int channel = 0;
    if (TryStrToInt(selected.first()->text(1).toStdString(), channel)) Post(9, channel);
}

// A cancelled dialog returns no colour and nothing is posted.
void TFrameFFT::mChangeColourExecute() {
    if (!CanCommand()) return;
    RunGuarded([this] {
        const std::optional<QColor> colour = ExecColorDialog(DialogOwner(), Qt::black);
        // CanCommand is checked again because the frame may have begun closing while the modal
        // dialog was open.
        if (!colour || !CanCommand()) return;
        // The chosen colour is converted to its stored integer form and sent as the value of code
        // 11 for every highlighted row.
        const std::int32_t value = ColorToStored(FromQtColor(*colour));
        for (const QTreeWidgetItem* item : Selections->selectedItems()) Post(11, SerialOf(item), value);
    });
}

void TFrameFFT::mExportXMLExecute() {
    if (!CanCommand()) return;
    RunGuarded([this] {
        const bool any = Selections->topLevelItemCount() > 0;
        // With rows, the offered name derives from the first row's first column; with none, an
        // empty text and false are passed.
        const std::string offered =
            OfferedResultFileName(any ? Selections->topLevelItem(0)->text(0).toStdString() : std::string(), any);
        // The unique_ptr deletes the dialog when the lambda leaves, also on a throw.
        std::unique_ptr<QFileDialog> dialog(CreateSaveDialog(
            DialogOwner(), QStringLiteral("Save spectral analysis results"),
            QString::fromStdString(GetDirectory(dkOutput)), QStringLiteral("Extended Markup Language (*.xml)|*.xml"),
            QStringLiteral("xml"), 1, QString::fromStdString(offered)));
        const QStringList files = ExecFileDialog(*dialog);
        // A cancelled dialog, or a frame that closed meanwhile, ends without exporting.
        if (files.isEmpty() || !CanCommand()) return;
        const std::string file = files.first().toStdString();
        if (!FWorker->ExportXML(file)) ShowWarning("Failed to export file: " + file);
    });
}

// Same flow as the XML export, but the offered name is always result.txt and the worker's text
// export writes the file.
void TFrameFFT::mExportAsTXTExecute() {
    if (!CanCommand()) return;
    RunGuarded([this] {
        std::unique_ptr<QFileDialog> dialog(CreateSaveDialog(
            DialogOwner(), QStringLiteral("Save spectral analysis results"),
            QString::fromStdString(GetDirectory(dkOutput)), QStringLiteral("Plain text file (*.txt)|*.txt"),
            QStringLiteral("txt"), 1, QStringLiteral("result.txt")));
        const QStringList files = ExecFileDialog(*dialog);
        if (files.isEmpty() || !CanCommand()) return;
        const std::string file = files.first().toStdString();
        if (!FWorker->ExportTXT(file)) ShowWarning("Failed to export file: " + file);
    });
}

void TFrameFFT::mDisplacementSpectrumExecute(QAction* AAction) {
    static const char* const boxes[] = {"cbLockAnalysis", "cbShowDisplacement", "cbXLinearScale",
                                        "cbYLinearScale", "cbMaximizeGraph",    "cbEqualAxes",
                                        "cbOmegaLines",   "cbShowCornerFrequency", "cbShowSpectralLevel"};
    // Menu items carry a Tag from 1 to 9 that picks the box to click; for example, Tag 3 clicks
    // cbXLinearScale and so reaches cbLinearScaleClick. Other tags click nothing but still refresh
    // the actions.
    const int tag = AAction->property("Tag").toInt();
    if (tag >= 1 && tag <= 9) Box(boxes[tag - 1])->click(); // runs the box's own handler
    UpdateActions();
    mDeleteSelected->setEnabled(!Selections->selectedItems().isEmpty());
}

void TFrameFFT::cbLinearScaleClick() {
    // Each axis is logarithmic exactly when its linear box is unticked.
    Graph->AxisBottom()->SetLogScale(!Box("cbXLinearScale")->isChecked());
    Graph->AxisLeft()->SetLogScale(!Box("cbYLinearScale")->isChecked());
    UpdateAxisLimitControls();
    // The ranges planned for the other scale no longer fit.
    Post(6);
}

// A maximised graph uses the graph's default number format; otherwise both axes label in
// scientific form.
void TFrameFFT::cbMaximizeGraphClick() {
    const std::string format = Box("cbMaximizeGraph")->isChecked() ? "" : "#.0E+00";
    Graph->AxisBottom()->SetFormatString(format);
    Graph->AxisLeft()->SetFormatString(format);
}

void TFrameFFT::cbFixedClick() {
    UpdateAxisLimitControls();
    Post(6);
}

// Shows the transform length 2^exponent, which ldexp computes exactly; exponent 10 gives "Length =
// 1024".
void TFrameFFT::seFFTLengthExponentChange() {
    const int exponent = static_cast<QSpinBox*>(OptionControl("seFFTLengthExponent"))->value();
    Label32->setText(QStringLiteral("Length = ") + QString::fromStdString(FormatFloat("0", std::ldexp(1.0, exponent))));
}

// The fixed length exponent is editable only while dynamic length is off.
void TFrameFFT::cbDynamicLengthClick() {
    OptionControl("seFFTLengthExponent")->setEnabled(!Box("cbDynamicLength")->isChecked());
}

// The P and S radius controls are enabled only while cbUseMadariaga is unticked.
void TFrameFFT::cbUseMadariagaClick() {
    const bool own = !Box("cbUseMadariaga")->isChecked();
    OptionControl("seRadiusP")->setEnabled(own);
    OptionControl("seRadiusS")->setEnabled(own);
}

void TFrameFFT::cbUseCutoffFrequencyClick() {
    OptionControl("seCutoffFrequency")->setEnabled(Box("cbUseCutoffFrequency")->isChecked());
}

// Clicking the current sort column flips the direction, and a new column starts ascending. For
// example, column 2 ascending, then 2 again gives descending, then 4 gives 4 ascending. The header
// indicator changes even when no worker can sort.
void TFrameFFT::lvOutputParamsColumnClick(int AColumn) {
    if (AColumn == OutputSortColumn) {
        OutputSortAscending = !OutputSortAscending;
    } else {
        OutputSortColumn = AColumn;
        OutputSortAscending = true;
    }
    lvOutputParams->header()->setSortIndicator(OutputSortColumn,
                                               OutputSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    if (CanCommand()) RunGuarded([this] { FWorker->SortOutput(OutputSortColumn, OutputSortAscending); });
}

// Keeps the graph square and centred in its panel: for 800×500, a is 500 and the graph sits at
// (150,0) with size 500×500.
void TFrameFFT::paGraphResize() {
    const int w = paGraph->width(), h = paGraph->height();
    const int a = std::min(w, h);
    Graph->setGeometry((w - a) / 2, (h - a) / 2, a, a);
}

// On a log axis the mouse value is an exponent and is raised to a power of ten, so 2.5 on the
// frequency axis reads as 3.16e+02.
void TFrameFFT::GraphMouseMove() {
    double x = Graph->MouseXValue, y = Graph->MouseYValue;
    if (Graph->AxisBottom()->LogScale()) x = std::pow(10.0, x);
    if (Graph->AxisLeft()->LogScale()) y = std::pow(10.0, y);
    FReadOut = QStringLiteral("Frequency: ") + QString::fromStdString(FormatFloat("0.00e+00", x)) +
               QStringLiteral("\nLevel: ") + QString::fromStdString(FormatFloat("0.00e+00", y));
    // The same text serves as the frame's tooltip and as the label, which is resized to fit it.
    setToolTip(FReadOut);
    lbReadOut->setText(FReadOut);
    lbReadOut->adjustSize();
}

QString TFrameFFT::ReadOut() const { return FReadOut; }

// Checks an edited limit against its partner on the same axis. An accepted value posts 6 and
// returns true. A rejected one warns, selects the text, puts focus back and returns false. Widgets
// other than the four limit edits pass unchanged.
bool TFrameFFT::AxisLimitExit(QLineEdit* AEdit) {
    const std::pair<QLineEdit*, QLineEdit*> partners[] = {
        {edXMin, edXMax}, {edXMax, edXMin}, {edYMin, edYMax}, {edYMax, edYMin}};
    for (const auto& [edit, partner] : partners) {
        if (edit != AEdit) continue;
        const bool minimum = edit == edXMin || edit == edYMin;
        if (AxisLimitAccepted(edit->text().toStdString(), partner->text().toStdString(), minimum)) {
            Post(6);
            return true;
        }
        ShowWarning("The number you have entered is invalid.");
        edit->selectAll();
        edit->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

bool TFrameFFT::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // Resizes of paGraph re-centre the square graph.
    if (AWatched == paGraph && AEvent->type() == QEvent::Resize) paGraphResize();
    if (AEvent->type() == QEvent::FocusOut) {
        auto* edit = qobject_cast<QLineEdit*>(AWatched);
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(AEvent)->reason();
        // Leaving the window or opening a menu is no leaving of the field.
        if (edit && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // Validation is queued to the next event loop pass, so it runs once the focus change
            // has finished. The QPointer skips it if the edit was destroyed in between.
            QTimer::singleShot(0, this, [this, edit = QPointer<QLineEdit>(edit)] {
                if (edit) RunGuarded([&] { AxisLimitExit(edit); });
            });
        }
    }
    // Events are always passed on, never consumed here.
    return QWidget::eventFilter(AWatched, AEvent);
}

// Wires the option controls to their handlers. clicked is emitted by user clicks and click(), not
// by setChecked, so programmatic changes rely on RunDependentHandlers.
void TFrameFFT::ConnectOptionHandlers() {
    for (const char* name : {"cbShowSpectralLevel", "cbShowCornerFrequency", "cbOmegaLines", "cbEqualAxes",
                             "cbShowDisplacement", "cbUseMarkerColours"})
        connect(Box(name), &QCheckBox::clicked, this, [this] { Post(6); });
    for (const char* name : {"cbXLinearScale", "cbYLinearScale"})
        connect(Box(name), &QCheckBox::clicked, this, &TFrameFFT::cbLinearScaleClick);
    for (const char* name : {"cbMaximizeGraph", "cbLockAnalysis"})
        connect(Box(name), &QCheckBox::clicked, this, &TFrameFFT::cbMaximizeGraphClick);
    for (const char* name : {"cbFixedX", "cbFixedY"})
        connect(Box(name), &QCheckBox::clicked, this, &TFrameFFT::cbFixedClick);
    for (const char* name : {"cbCurrentOnly", "cbCheckedOnly", "cbLockedOnly"})
        connect(Box(name), &QCheckBox::clicked, this, [this] { Post(10); });
    // The limit edits report focus loss through eventFilter.
    for (QLineEdit* edit : {edXMin, edXMax, edYMin, edYMax}) edit->installEventFilter(this);
    connect(static_cast<QSpinBox*>(OptionControl("seFFTLengthExponent")), &QSpinBox::valueChanged, this,
            &TFrameFFT::seFFTLengthExponentChange);
    connect(Box("cbDynamicLength"), &QCheckBox::clicked, this, &TFrameFFT::cbDynamicLengthClick);
    connect(Box("cbUseMadariaga"), &QCheckBox::clicked, this, &TFrameFFT::cbUseMadariagaClick);
    connect(Box("cbUseCutoffFrequency"), &QCheckBox::clicked, this, &TFrameFFT::cbUseCutoffFrequencyClick);
    // The toggle actions mirror their boxes whatever changed them.
    for (const char* name : {"cbLockAnalysis", "cbShowDisplacement", "cbXLinearScale", "cbYLinearScale",
                             "cbMaximizeGraph", "cbEqualAxes", "cbOmegaLines", "cbShowCornerFrequency",
                             "cbShowSpectralLevel"})
        connect(Box(name), &QCheckBox::toggled, this, &TFrameFFT::UpdateActions);
}

// Repeats what user clicks would have done after the controls were set by code: axis scales,
// number format, length label, enabled states and actions.
void TFrameFFT::RunDependentHandlers() {
    Graph->AxisBottom()->SetLogScale(!Box("cbXLinearScale")->isChecked());
    Graph->AxisLeft()->SetLogScale(!Box("cbYLinearScale")->isChecked());
    cbMaximizeGraphClick();
    seFFTLengthExponentChange();
    cbDynamicLengthClick();
    cbUseMadariagaClick();
    cbUseCutoffFrequencyClick();
    UpdateAxisLimitControls();
    UpdateActions();
    // The graph and the result lists follow the new options at the next pass.
    Post(6);
    Post(10);
}

} // namespace Tavo
