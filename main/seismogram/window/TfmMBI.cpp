// The seismogram window's form: tabs, header, panes, status bar, the properties dialog round trip,
// the modified flag and closing.
#include "main/seismogram/window/TfmMBI.h"

#include "main/core/messages/MessageBoxes.h"
#include "main/core/platform/Folders.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/ui/Guarded.h"
#include "main/core/ui/ListFillers.h"
#include "main/core/ui/MainWindowLink.h"
#include "main/core/ui/WorkArea.h"
#include "main/seismogram/document/PathParts.h"
#include "main/seismogram/document/SeismogramProperties.h"
#include "main/seismogram/properties/TfmSeismogramProperties.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Orvanda;
using namespace Tavo;

namespace {

// Converts a standard string to QString, reading its bytes as UTF-8.
QString Q(const std::string& AText) { return QString::fromStdString(AText); }

// Header and status texts are cut with an ellipsis, whole in the tooltip, when the window is narrow.
ElidingLabel* MakeLabel(QWidget* AParent, const char* AName) {
    // The label is parented to AParent, so Qt deletes it with its parent and no one else owns it.
    auto* label = new ElidingLabel(AParent);
    label->setObjectName(AName);
    return label;
}

// Pages appear in the order they are made, so BuildForm's call order fixes the tab order.
QWidget* MakePage(QTabWidget* ATabs, const char* AName, const char* ACaption) {
    auto* page = new QWidget(ATabs);
    page->setObjectName(AName);
    ATabs->addTab(page, ACaption);
    return page;
}

} // namespace

// The base QWidget is built before Document, which takes the container and the definition
// together.
TfmMBI::TfmMBI(QWidget* AOwner, int AWindowNumber, std::unique_ptr<IniFile> ADefinition, SignalHandle AContainer)
    : QWidget(AOwner), Document(std::move(AContainer), std::move(ADefinition)) {
    setObjectName("fmMBI");
    WindowNumber = AWindowNumber;
    FilePath = Q(Document.GetFileName());
    FileName = Q(FileNameOf(Document.GetFileName()));
    // Only the first change after a save or load calls SetModified. The status line and the main
    // window's action states are then refreshed once per change of the flag, not once per edit.
    Document.SetChangeCallback([this] {
        if (!Modified) SetModified(true);
    });
    // PlaceInArea adds the sub-window frame to this minimum, so a placed window never comes out
    // smaller than it.
    setMinimumSize(246, 123);
    setWindowTitle(FileName);
    // The order matters: BuildForm fills Panes, which ApplyPaneColors and the axis loop below
    // need.
    BuildForm();
    BuildNetworkTab();
    BuildProcessingTab();
    InstallInputHandlers();
    ApplyPaneColors();
    const bool dateAxis = CurrentPreferences().Checked("DateAxis");
    // With the date axis, the bottom axis counts from the recording's date plus time; without it,
    // from zero at the channel start.
    const double start = dateAxis ? Document.GetDate() + Document.GetTime() : 0.0;
    for (TOrvGraph* pane : Panes) {
        pane->AxisBottom()->SetDateAxis(dateAxis);
        pane->AxisBottom()->SetStartTime(start);
    }
}

TfmMBI::~TfmMBI() = default;

void TfmMBI::BuildForm() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The tab widget gets stretch 1, so it takes all spare height and the status bar added later
    // keeps only its minimum height.
    PControl = new QTabWidget(this);
    PControl->setObjectName("PControl");
    PControl->setDocumentMode(true);
    layout->addWidget(PControl, 1);
    TabSejsmogramy = MakePage(PControl, "TabSejsmogramy", "Seismograms");
    TabSiec = MakePage(PControl, "TabSiec", "Network");
    TabINP = MakePage(PControl, "TabINP", "Processing");
    TabSourceParameters = MakePage(PControl, "TabSourceParameters", "Source parameters");
    // The source-parameters page is kept but never shown: nothing fills it.
    PControl->setTabVisible(PControl->indexOf(TabSourceParameters), false);
    BuildSeismogramTab();
    BuildStatusBar();
    layout->addWidget(Status);
    MarkerPopupMenu = new QMenu(this);
    MarkerPopupMenu->setObjectName("MarkerPopupMenu");
    // Both panes share one popup menu; MarkerPopupMenuPopup fills it each time it is about to
    // show.
    for (TOrvGraph* pane : Panes) pane->SetPopupMenu(MarkerPopupMenu);
    connect(MarkerPopupMenu, &QMenu::aboutToShow, this, [this] { Guarded([this] { MarkerPopupMenuPopup(); }); });
    // Connected only after every page is added and hidden. addTab on the empty widget already
    // changed the current page, and that must not reach PControlChange before the document is
    // loaded.
    connect(PControl, &QTabWidget::currentChanged, this, [this] { Guarded([this] { PControlChange(); }); });
}

// Builds the page: a coloured header grid with the four labels above the two panes.
void TfmMBI::BuildSeismogramTab() {
    auto* pageLayout = new QVBoxLayout(TabSejsmogramy);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    RightPanel = new QWidget(TabSejsmogramy);
    RightPanel->setObjectName("RightPanel");
    RightPanel->setAutoFillBackground(true);
    pageLayout->addWidget(RightPanel);
    auto* panel = new QVBoxLayout(RightPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setSpacing(0);
    TopPanel = new QWidget(RightPanel);
    TopPanel->setObjectName("TopPanel");
    TopPanel->setAutoFillBackground(true);
    auto* topLayout = new QVBoxLayout(TopPanel);
    topLayout->setContentsMargins(4, 2, 4, 2);
    GridPanel1 = new QWidget(TopPanel);
    GridPanel1->setObjectName("GridPanel1");
    GridPanel1->setAutoFillBackground(true);
    topLayout->addWidget(GridPanel1);
    auto* grid = new QGridLayout(GridPanel1);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(1);
    ChannelNumber = MakeLabel(GridPanel1, "ChannelNumber");
    // A copy of the label's font is made bold, so the other labels keep the normal weight.
    QFont bold = ChannelNumber->font();
    bold.setBold(true);
    ChannelNumber->setFont(bold);
    ActiveStatus = MakeLabel(GridPanel1, "ActiveStatus");
    ActiveStatus->setStyleSheet("color: red");
    ActiveStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ProcessingStatus = MakeLabel(GridPanel1, "ProcessingStatus");
    ProcessingStatus->setStyleSheet("color: blue");
    VModel = MakeLabel(GridPanel1, "VModel");
    VModel->setStyleSheet("color: green");
    VModel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // In a 2×2 grid, the left column holds the channel and processing texts and the right column
    // the right-aligned active and model texts.
    grid->addWidget(ChannelNumber, 0, 0);
    grid->addWidget(ActiveStatus, 0, 1);
    grid->addWidget(ProcessingStatus, 1, 0);
    grid->addWidget(VModel, 1, 1);
    panel->addWidget(TopPanel);
    Graph1 = new TOrvGraph(RightPanel);
    Graph1->setObjectName("Graph1");
    Graph2 = new TOrvGraph(RightPanel);
    Graph2->setObjectName("Graph2");
    // Equal stretch makes the panes split the height evenly. When ShowPanes hides one, the other
    // takes the whole height.
    panel->addWidget(Graph1, 1);
    panel->addWidget(Graph2, 1);
    // Indices 0 and 1 of Panes match the per-pane arrays PaneMax, PaneMin and PaneScale.
    Panes[0] = Graph1;
    Panes[1] = Graph2;
    for (TOrvGraph* pane : Panes) {
        // Labels are asked for while the pane paints: a failure keeps the axis' own label rather
        // than raising a box in the middle of a paint.
        pane->OnAxisBottomLabel = [this](TOrvGraph* ASender, double AValue, std::string& ALabel) {
            // The label is formatted into a copy, so an exception midway leaves ALabel exactly as
            // the axis gave it.
            std::string label = ALabel;
            try {
                Graph1AxisBottomLabel(ASender, AValue, label);
                ALabel = label;
            } catch (...) {
            }
        };
        pane->OnAxisLeftLabel = [this](TOrvGraph* ASender, double AValue, std::string& ALabel) {
            std::string label = ALabel;
            try {
                PaneAmplitudeLabel(ASender, AValue, label);
                ALabel = label;
            } catch (...) {
            }
        };
        // The widest label the amplitude axis writes, so that its strip is wide enough.
        pane->AxisLeft()->SetFormatString("-0.00E+00");
    }
}

void TfmMBI::BuildStatusBar() {
    Status = new QStatusBar(this);
    Status->setObjectName("Status");
    Status->setSizeGripEnabled(false);
    // The panels are placed by hand (StatusResize) so that their widths are the fixed shares.
    for (int i = 0; i < 5; ++i) {
        StatusPanels[i] = MakeLabel(Status, qPrintable(QString("StatusPanel%1").arg(i)));
        StatusPanels[i]->setFrameShape(QFrame::StyledPanel);
    }
    // One text line plus 6 pixels leaves room for the panel frames.
    Status->setMinimumHeight(StatusPanels[0]->fontMetrics().height() + 6);
    // The filter lets eventFilter see the status bar's resizes and lay out the panels again.
    Status->installEventFilter(this);
}

QString TfmMBI::StatusText(int APanel) const {
    // Any index outside 0..4 gives an empty string, e.g. StatusText(5) returns "".
    return APanel >= 0 && APanel < 5 ? StatusPanels[APanel]->text() : QString();
}

// It is static, so lambdas can use it without a window. Callers test the result to treat a failed
// step as a refusal.
bool TfmMBI::Guarded(const std::function<void()>& AWork) {
    try {
        AWork();
        return true;
    } catch (...) {
        ShowWarning(CurrentExceptionText());
        return false;
    }
}

bool TfmMBI::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // The resize is only used here to place the panels. It is not consumed, so it still goes
    // through PreviewEvent and the base filter.
    if (AWatched == Status && AEvent->type() == QEvent::Resize) StatusResize();
    bool consumed = false;
    // If PreviewEvent throws, consumed stays false and the event goes on to the base filter after
    // the warning.
    Guarded([&] { consumed = PreviewEvent(AWatched, AEvent); });
    return consumed || QWidget::eventFilter(AWatched, AEvent);
}

void TfmMBI::showEvent(QShowEvent* AEvent) {
    QWidget::showEvent(AEvent);
    // Later shows, such as restoring a minimized sub-window, must not place, load and connect
    // again.
    if (FShown) return;
    FShown = true;
    // The sub-window is looked up at the first show rather than in the constructor, so the one the
    // form has since been put into is found.
    if (auto* window = qobject_cast<QMdiSubWindow*>(parentWidget()))
        connect(window, &QMdiSubWindow::aboutToActivate, this, [this] { Guarded([this] { FormActivate(); }); });
    Guarded([this] { FormShow(); });
}

void TfmMBI::resizeEvent(QResizeEvent* AEvent) {
    QWidget::resizeEvent(AEvent);
    Guarded([this] { FormResize(); });
}

bool TfmMBI::CloseQuery() {
    bool canClose = true;
    // A throw in the question counts as "keep open", so a failed save question never discards
    // changes.
    if (!Guarded([&] { canClose = FormCloseQuery(); })) canClose = false;
    return canClose;
}

void TfmMBI::closeEvent(QCloseEvent* AEvent) {
    if (!CloseQuery()) {
        AEvent->ignore();
        return;
    }
    // The close is accepted even when FormClose throws, so the window still goes once the user
    // agreed to close.
    Guarded([this] { FormClose(); });
    AEvent->accept();
}

void TfmMBI::PlaceInArea() {
    auto* window = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* area = window ? window->mdiArea() : nullptr;
    if (!area) return;
    const QSize room = area->viewport()->size();
    // The window takes 80% of the viewport, at least the minimum plus the frame, and at most the
    // viewport. For example, a 1000×700 room gives 800×560 at (100, 70). A 200×100 room gives
    // 160×80, which grows to 262×163 and is then cut to 200×100 at (0, 0).
    const QSize size = (QSizeF(room) * 0.8).toSize().expandedTo(minimumSize() + QSize(16, 40)).boundedTo(room);
    window->setGeometry((room.width() - size.width()) / 2, (room.height() - size.height()) / 2, size.width(),
                        size.height());
}

void TfmMBI::FormShow() {
    // Placement comes first, so the loading and scaling below run with the window at its size in
    // the area.
    PlaceInArea();
    ReloadSeismogram();
    SetTimeWindow(WindowStart, WindowStart + WindowLength);
    ScaleAmplitude(Graph1, 0);
    ScaleAmplitude(Graph2, 0);
    FirstChannel();
    FormResize();
    RefreshTemplateList();
}

void TfmMBI::FormResize() {}

// Each activation refreshes the header, since another window may have changed shared settings.
void TfmMBI::FormActivate() { UpdateChannelInfo(); }

void TfmMBI::ShowPanes(int AMode) {
    // For example, mode 1 shows only Graph1 (1 != 2 is true, 1 != 1 is false) and mode 3 shows
    // both.
    if (AMode < 1 || AMode > 3) return;
    Graph1->setVisible(AMode != 2);
    Graph2->setVisible(AMode != 1);
    FormResize();
    UpdateChannelInfo();
}

void TfmMBI::PControlChange() {
    QWidget* page = PControl->currentWidget();
    // The hidden source-parameters page and any other page refresh nothing.
    if (page == TabSejsmogramy) RedrawSeismograms();
    else if (page == TabSiec) DrawNetworkMap();
    else if (page == TabINP) UpdateProcessingTab();
}

void TfmMBI::SetModified(bool AValue) {
    // The flag is stored before UpdateStatusLine so that the status line reads the new value.
    Modified = AValue;
    UpdateStatusLine();
    CurrentMainWindow().UpdateActionStates();
}

bool TfmMBI::EditProperties(bool AShow) {
    FillPropertiesDialog();
    // When AShow is false, the filled values are taken as if OK had been pressed.
    const int result = AShow ? RunSeismogramProperties(SeismogramPropertiesDialog()) : int(QDialog::Accepted);
    if (result != QDialog::Accepted) {
        // Nothing of the dialog reached the document: the new window goes without a question.
        Modified = false;
        CloseWindow();
        return false;
    }
    // Set before applying, so the document's change callback, which acts only when Modified is
    // false, stays quiet during the apply.
    SetModified(true);
    ApplyPropertiesDialog();
    FillStationList(Document.GetNetwork(), NetList);
    ReloadSeismogram();
    FirstChannel();
    PControlChange();
    return true;
}

void TfmMBI::FillPropertiesDialog() {
    TfmSeismogramProperties& dialog = SeismogramPropertiesDialog();
    const SeismogramPropertiesValues values = FillSeismogramProperties(Document);
    // The dialog is shared, so this page is made visible again on every fill.
    dialog.PageControl1->setTabVisible(dialog.PageControl1->indexOf(dialog.RUZASpecyficTable), true);
    dialog.setWindowTitle(Q(values.Caption));
    dialog.Date->setText(Q(values.DateText));
    dialog.Time->setText(Q(values.TimeText));
    for (auto [edit, text] : {std::pair{dialog.X, &values.X}, std::pair{dialog.Y, &values.Y},
                              std::pair{dialog.Z, &values.Z}}) {
        edit->setText(Q(*text));
        // Coordinates that come from the container are shown but cannot be edited.
        edit->setEnabled(!values.LocationFromContainer);
    }
    dialog.Polarization->setChecked(values.ReversePolarization);
    dialog.ModyficationDate->setText(Q(values.ModificationDate));
    dialog.Operator->setText(Q(values.Operator));
    dialog.MBIFile->setText(FileName);
    dialog.MBIPath->setText(Q(FolderOf(FilePath.toStdString())));
    dialog.AmplificationFactor->setText(Q(values.AmplificationFactor));
    QStringList lines;
    for (const std::string& line : values.Description) lines << Q(line);
    // ApplyPropertiesDialog splits this text on '\n' again to get the lines back.
    dialog.Description->setPlainText(lines.join('\n'));
    // Cleared first, so it ends true only if one branch below actually finds a network.
    NetworkLoaded = false;
    if (values.NetworkFromContainer) {
        FillStationList(Document.GetNetwork(), dialog.Lista);
        NetworkLoaded = true;
        dialog.ShowStationList();
    } else {
        NetworkLoaded = dialog.ListNetworkFiles(CurrentMainWindow().NetworkFiles(), Q(values.NCFFile));
    }
}

void TfmMBI::ApplyPropertiesDialog() {
    TfmSeismogramProperties& dialog = SeismogramPropertiesDialog();
    SeismogramPropertiesValues values;
    values.Operator = dialog.Operator->text().toStdString();
    values.ModificationDate = dialog.ModyficationDate->text().toStdString();
    // The coordinates and the factor are trimmed of surrounding spaces; the operator and the date
    // are taken as typed.
    values.X = dialog.X->text().trimmed().toStdString();
    values.Y = dialog.Y->text().trimmed().toStdString();
    values.Z = dialog.Z->text().trimmed().toStdString();
    values.ReversePolarization = dialog.Polarization->isChecked();
    const QString description = dialog.Description->toPlainText();
    // An empty box gives no lines at all. Splitting "" would give one empty line.
    if (!description.isEmpty())
        for (const QString& line : description.split('\n')) values.Description.push_back(line.toStdString());
    values.AmplificationFactor = dialog.AmplificationFactor->text().trimmed().toStdString();
    // A recording without station records takes the chosen file; none chosen leaves the network.
    if (!Document.GetStationInfoExists()) values.NCFFile = dialog.ChosenNetworkFile().toStdString();
    const bool network = ApplySeismogramProperties(Document, values, GetDirectory(dkNetwork));
    // The dialog's station list is refilled when a network file was chosen for a recording without
    // station records.
    if (!Document.GetStationInfoExists() && !values.NCFFile.empty()) {
        FillStationList(Document.GetNetwork(), dialog.Lista);
        NetworkLoaded = true;
    } else if (network) {
        NetworkLoaded = true;
    }
}

int TfmMBI::QuerySaveDefinition() {
    if (!Modified) return IDNO;
    // Brought to the front so the user sees which window asks.
    BringWindowOfToFront(this);
    const Choice answer = AskYesNoCancel("Update waveform file " + FileNameOf(Document.GetDefinitionFileName()) + "?",
                                         "Update waveform file");
    if (answer == Choice::Cancel) return IDCANCEL;
    if (answer == Choice::No) return IDNO;
    try {
        // Only Yes reaches the write; a failure returns IDCANCEL with the flag still set.
        Document.WriteDefinition();
    } catch (...) {
        // The changes stay in the window, marked, so that the user can save them elsewhere or retry.
        ShowWarning(CurrentExceptionText());
        return IDCANCEL;
    }
    // The definition counts as saved before the marker export runs. A failed export only warns,
    // and IDYES is still returned.
    SetModified(false);
    std::string reason;
    // The markers are exported only when the preference is on and the file type names QSF. The
    // reason text goes into the warning.
    if (CurrentPreferences().Checked("AutosaveMarkers") && Document.GetFileType().find("QSF") != std::string::npos &&
        !WriteMarkersToQSF(FilePath.toStdString(), &reason))
        ShowWarningBecause("Unable export marker data to " + FilePath.toStdString() + ".", reason);
    return IDYES;
}

bool TfmMBI::WriteMarkersToQSF(const std::string& APath, std::string* AError) {
    // Thin forwarder, so the main window can export through the form.
    return Document.WriteMarkersToQSF(APath, AError);
}

bool TfmMBI::FormCloseQuery() {
    if (!Modified) return true;
    // After No the flag is still set; it is cleared below so that closing does not ask again.
    if (QuerySaveDefinition() == IDCANCEL) return false;
    SetModified(false);
    return true;
}

// FilePath is the key the file was opened under, so the main window's open-file list drops this
// entry.
void TfmMBI::FormClose() { CurrentMainWindow().RemoveOpenFile(FilePath); }

void TfmMBI::CloseWindow() {
    // A form that has no MDI sub-window closes itself.
    if (auto* window = qobject_cast<QMdiSubWindow*>(parentWidget())) window->close();
    else close();
}
