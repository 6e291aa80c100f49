/*
 * Shows the result of one moment tensor inversion job in its own window. On the left is a paint
 * box with the focal mechanism; on the right are a jackknife list, four tabbed pages (job info,
 * then the full, trace-null and double-couple solutions) and a depth slider. The window takes its
 * own copy of the job and keeps derived state beside it: the nominal and jackknife keys that pick
 * which solutions and list entries belong to the chosen depth slot, the nominal input saved for
 * slot 0, the hemisphere flag, and the station hint rectangles. View commands flip flags in the
 * job and then repaint and refresh the status bar. A depth slot change resets the keys, refills
 * the list and frames, swaps the input and then repaints.
 */
#include "main/results/output/TfmOutput.h"

#include "main/core/OrvException.h"
#include "main/core/helpers/ExceptionMessage.h"
#include "main/core/messages/MessageBoxes.h"
#include "main/core/platform/DateTime.h"
#include "main/core/platform/Folders.h"
#include "main/core/platform/Numbers.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/ui/FileDialogs.h"
#include "main/core/ui/MainWindowLink.h"
#include "main/core/ui/PlainText.h"
#include "main/core/ui/WorkArea.h"
#include "main/results/output/TResults.h"
#include "cairo/OrvCairoMeca.h"
#include "cairo/qt/OrvCairoQt.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSlider>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

using namespace Tavo;

namespace {

// Widths of the right panel: with the jackknife panel hidden or collapsed to its button, and
// with the panel open wide enough to read a removed station's name and phase. The narrow width
// grows where the font needs more for the four page tabs (RightPanelWidth).
constexpr int RightPanelNarrowWidth = 281;
// Width of the jackknife panel when expanded; RightPanelWidth adds it to the page width.
constexpr int JacknifePanelWidth = 104;
// Width of the collapse button alone. It is also subtracted from the narrow width to get the
// minimum page width.
constexpr int JacknifeButtonWidth = 12;

QString Q(const std::string& AText) { return QString::fromStdString(AText); }

// Lower-cased substring matches are tried in the order normal, thrust, strike-slip, so a text
// holding both "normal" and "strike-slip" gives "Normal". With no match the label's current text
// is kept: "-" at first, otherwise whatever an earlier depth slot left there.
std::string ClassificationText(const std::string& AClassification, const QString& APrevious) {
    const QString lower = Q(AClassification).toLower();
    if (lower.contains("normal")) return "Normal";
    if (lower.contains("thrust")) return "Thrust";
    if (lower.contains("strike-slip")) return "Strike-slip";
    return APrevious.toStdString();
}

} // namespace

// The integer part of AValue goes to DateToStr and the fractional part to TimeToStr. std::trunc
// rounds toward zero, so 12.25 splits into 12 and 0.25, and -1.25 into -1 and -0.25. A conversion
// that throws OrvException gives an empty string.
std::string OutputDateText(double AValue, bool ADate) {
    try {
        return ADate ? DateToStr(std::trunc(AValue)) : TimeToStr(AValue - std::trunc(AValue));
    } catch (const Orvanda::OrvException&) {
        return std::string();
    }
}

// ---------------------------------------------------------------------------------------------
// Paint box and side panel

TOutputImage::TOutputImage(TfmOutput* AOwner) : QWidget(AOwner), FOwner(AOwner) {
    setObjectName("Image");
    setMinimumSize(123, 123);
    setMouseTracking(true);
    // No background erase is needed, because PaintImage fills the whole widget white before
    // drawing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Right clicks emit customContextMenuRequested, which the owner connects to ImagePopup.
    setContextMenuPolicy(Qt::CustomContextMenu);
}

void TOutputImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The widget holds no state of its own. Painting and mouse positions are passed to the owner,
    // which decides what to draw from its current page.
    FOwner->PaintImage(painter);
}

void TOutputImage::mouseMoveEvent(QMouseEvent* AEvent) {
    const QPoint position = AEvent->position().toPoint();
    FOwner->ImageMouseMove(position.x(), position.y());
}

TExpandPanel::TExpandPanel(QWidget* AContent, int AExpandedWidth, QWidget* AParent)
    : QWidget(AParent), FContent(AContent), FExpandedWidth(AExpandedWidth) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FButton = new QToolButton(this);
    FButton->setObjectName("EPanelButton");
    FButton->setAutoRaise(true);
    FButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(FButton);
    layout->addWidget(FContent, 1);
    connect(FButton, &QToolButton::clicked, this, [this] { SetExpanded(!FExpanded); });
    // FExpanded starts false so that SetExpanded(true) gets past its early-return guard and sets
    // visibility, arrow, tooltip and width once. The PanelExpanded it emits here fires before
    // anyone outside has connected to it.
    FExpanded = false;
    SetExpanded(true);
}

void TExpandPanel::SetExpanded(bool AExpanded) {
    if (AExpanded == FExpanded) return;
    FExpanded = AExpanded;
    FContent->setVisible(AExpanded);
    FButton->setArrowType(AExpanded ? Qt::LeftArrow : Qt::RightArrow);
    FButton->setToolTip(AExpanded ? "Hide the jackknife list" : "Show the jackknife list");
    // When collapsed the content is hidden and the fixed width shrinks to just the button.
    setFixedWidth(AExpanded ? FExpandedWidth : JacknifeButtonWidth);
    if (AExpanded)
        emit PanelExpanded();
    else
        emit PanelCollapsed();
}

MarkupCanvas::~MarkupCanvas() = default;

// ---------------------------------------------------------------------------------------------
// Construction

const std::vector<TfmOutput::ViewCommand>& TfmOutput::ViewCommands() {
    // The tags match UpdateOutput's switch, and the order matches the checked array in
    // UpdateMainActions index for index. A new command needs all three, plus a caption in
    // ViewAction.
    static const std::vector<ViewCommand> commands = {
        {6001, "mShowStations"},     {6002, "mShowDC"},         {6003, "mShowAxes"},
        {6004, "mShowCenter"},       {6005, "mWulffProjection"}, {6006, "mSchmidtProjection"},
        {6007, "mLowerHemisphere"},  {6008, "mUpperHemisphere"}, {6009, "mShowStationLabels"},
    };
    return commands;
}

TfmOutput::TfmOutput(const SMTThreadStruct& AJob, QWidget* AParent)
    : QWidget(AParent), Job(std::make_unique<SMTThreadStruct>()) {
    setObjectName("fmOutput");
    setAttribute(Qt::WA_DeleteOnClose);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    outer->addLayout(body, 1);

    // Left: the paint box with the depth-slot text in its corner.
    LeftPanel = new QWidget(this);
    LeftPanel->setObjectName("LeftPanel");
    auto* leftLayout = new QVBoxLayout(LeftPanel);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    Image = new TOutputImage(this);
    Image->setParent(LeftPanel);
    leftLayout->addWidget(Image);
    // As a child of Image, the label floats over the painted ball at (20,20) instead of taking
    // layout space. It stays hidden while slot 0 is shown.
    Description = new QLabel(Image);
    Description->setObjectName("Description");
    Description->move(20, 20);
    Description->setAutoFillBackground(true);
    QPalette white = Description->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    Description->setPalette(white);
    QFont bold = Description->font();
    bold.setBold(true);
    bold.setPixelSize(13);
    Description->setFont(bold);
    Description->hide();
    body->addWidget(LeftPanel, 1);

    // Right: jackknife list, pages, depth track.
    RightPanel = new QWidget(this);
    RightPanel->setObjectName("RightPanel");
    auto* rightLayout = new QVBoxLayout(RightPanel);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    auto* rightTop = new QHBoxLayout;
    rightTop->setSpacing(0);
    JacknifeList = new QListWidget;
    JacknifeList->setObjectName("JacknifeList");
    JacknifeList->setFrameShape(QFrame::NoFrame);
    // MultiSelection toggles one item per click without clearing the others, so several removed
    // stations can be selected at once.
    JacknifeList->setSelectionMode(QAbstractItemView::MultiSelection);
    JacknifeList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    EPanel = new TExpandPanel(JacknifeList, JacknifePanelWidth, RightPanel);
    EPanel->setObjectName("EPanel");
    rightTop->addWidget(EPanel);

    PageControl = new QTabWidget(RightPanel);
    PageControl->setObjectName("PageControl");
    // All four tabs stand whole side by side; the panel is made wide enough for them.
    PageControl->setUsesScrollButtons(false);
    PageControl->setElideMode(Qt::ElideNone);
    TabAllSolutions = new QWidget;
    TabAllSolutions->setObjectName("TabAllSolutions");
    auto* allLayout = new QVBoxLayout(TabAllSolutions);
    allLayout->setContentsMargins(4, 4, 4, 4);
    Label7 = new QLabel(TabAllSolutions);
    Label7->setObjectName("Label7");
    QFont headerFont = Label7->font();
    headerFont.setBold(true);
    Label7->setFont(headerFont);
    allLayout->addWidget(Label7);
    Lista = new QTreeWidget(TabAllSolutions);
    Lista->setObjectName("Lista");
    Lista->setColumnCount(2);
    Lista->setHeaderHidden(true);
    Lista->setRootIsDecorated(false);
    Lista->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    allLayout->addWidget(Lista);
    PageControl->addTab(TabAllSolutions, "");

    // Each solution tab holds a TResults frame inside a resizable scroll area. The tabs are added
    // in order, so Full, Trace-null and Double-couple get indexes 1, 2 and 3, the same numbers
    // GetSolutionList, ResultsFrame and PaintImage use as solution kinds.
    auto makeFramePage = [&](QWidget*& APage, const char* APageName, TResults*& AFrame, const char* AFrameName) {
        APage = new QWidget;
        APage->setObjectName(APageName);
        auto* layout = new QVBoxLayout(APage);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* scroll = new QScrollArea(APage);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        AFrame = new TResults;
        AFrame->setObjectName(AFrameName);
        scroll->setWidget(AFrame);
        layout->addWidget(scroll);
        PageControl->addTab(APage, "");
    };
    makeFramePage(TabFullSolution, "TabFullSolution", FullSolution, "FullSolution");
    makeFramePage(TabTraceNullSolution, "TabTraceNullSolution", TraceNullSolution, "TraceNullSolution");
    makeFramePage(TabDoubleCoupleSolution, "TabDoubleCoupleSolution", DoubleCoupleSolution, "DoubleCoupleSolution");
    rightTop->addWidget(PageControl, 1);
    rightLayout->addLayout(rightTop, 1);

    PanelBottom = new QWidget(RightPanel);
    PanelBottom->setObjectName("PanelBottom");
    PanelBottom->setFixedHeight(50);
    auto* bottomLayout = new QVBoxLayout(PanelBottom);
    bottomLayout->setContentsMargins(8, 4, 8, 4);
    DepthTrack = new QSlider(Qt::Horizontal, PanelBottom);
    DepthTrack->setObjectName("DepthTrack");
    // This 0..6 range is provisional; it is replaced by the slot count when the job ran a depth
    // test.
    DepthTrack->setRange(0, 6);
    DepthTrack->setPageStep(1);
    DepthTrack->setSingleStep(1);
    DepthTrack->setTickPosition(QSlider::TicksAbove);
    DepthTrack->setTickInterval(1);
    DepthTrack->setToolTip("Depth test: nominal solution at the left, then one solution per depth offset");
    bottomLayout->addWidget(DepthTrack);
    rightLayout->addWidget(PanelBottom);
    body->addWidget(RightPanel);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName("StatusBar");
    StatusBar->setSizeGripEnabled(false);
    // Five 30-pixel flag panels, then two 150-pixel panels for projection and hemisphere, in the
    // order UpdateStatusBar writes its texts.
    const int widths[7] = {30, 30, 30, 30, 30, 150, 150};
    for (int i = 0; i < 7; ++i) {
        auto* panel = new QLabel(StatusBar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setAlignment(Qt::AlignCenter);
        panel->setFixedWidth(widths[i]);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        StatusBar->addWidget(panel);
        FStatusPanels.push_back(panel);
    }
    outer->addWidget(StatusBar);

    // The pop-up menu offers the main window's view commands.
    SolutionPopup = new QMenu(this);
    SolutionPopup->setObjectName("SolutionPopup");
    for (const char* name : {"mShowStations", "mShowDC", "mShowCenter", "mShowAxes", "mShowStationLabels", "",
                             "mLowerHemisphere", "mUpperHemisphere", "", "mSchmidtProjection", "mWulffProjection"}) {
        // Empty names become separators. A name for which ViewAction finds or builds no action is
        // skipped.
        if (*name == '\0')
            SolutionPopup->addSeparator();
        else if (QAction* action = ViewAction(name))
            SolutionPopup->addAction(action);
    }
    // Check marks are refreshed just before the menu shows, so they match the job even when the
    // same actions were toggled elsewhere.
    connect(SolutionPopup, &QMenu::aboutToShow, this, &TfmOutput::UpdateMainActions);
    connect(Image, &QWidget::customContextMenuRequested, this, &TfmOutput::ImagePopup);

    // English captions.
    PageControl->setTabText(0, "All");
    Lista->setHeaderLabels({"", "Value"});
    Label7->setText("Output file info");
    PageControl->setTabText(1, "Full");
    PageControl->setTabText(2, "Trace-null");
    PageControl->setTabText(3, "Double-couple");
    for (TResults* frame : {FullSolution, TraceNullSolution, DoubleCoupleSolution}) TranslateResultsFrame(frame);
    FullSolution->Name->setText("Full solution");
    TraceNullSolution->Name->setText("Trace-null solution");
    DoubleCoupleSolution->Name->setText("Double couple solution");

    // The tab texts set just above feed the tab bar's size hint, so the width must be computed
    // after them. FillJacknifeList may narrow it again right away.
    RightPanel->setFixedWidth(RightPanelWidth(true));
    Job->Assign(AJob);
    NominalKey = "N";
    JacknifeKey = "J";
    // The keys are set first because both the list and the frames pick their entries by them.
    FillJacknifeList();
    for (int kind = 1; kind <= 3; ++kind) FillResults(kind);
    // Snapshot of the nominal input and extra parameters. SelectDepthSlot restores it when the
    // slider returns to slot 0 after a depth slot has replaced them.
    SavedInput = Job->NominalInput;
    SavedAddDatas = Job->AddParams;

    if (Job->DepthTest) {
        // Position 0 is the nominal solution and position k picks depth variant k-1.
        DepthTrack->setRange(0, DepthSlotCount());
        DepthTrack->setValue(0);
    } else {
        DepthTrack->hide();
        PanelBottom->hide();
    }
    // Connected only after setValue(0), so construction never triggers a slot change.
    connect(DepthTrack, &QSlider::valueChanged, this, &TfmOutput::DepthTrackChange);
    connect(JacknifeList, &QListWidget::itemSelectionChanged, this, &TfmOutput::RedrawActivePage);
    connect(PageControl, &QTabWidget::currentChanged, this, &TfmOutput::PageControlChange);
    connect(EPanel, &TExpandPanel::PanelExpanded, this, &TfmOutput::EPanelExpanded);
    connect(EPanel, &TExpandPanel::PanelCollapsed, this, &TfmOutput::EPanelCollapsed);

    resize(1000, 600);
    PageControl->setCurrentWidget(TabDoubleCoupleSolution);
    LowerHemisphere = true;
    CurrentMainWindow().HookOwnerDrawMenu(SolutionPopup);
    // HasInput gates the station lookup in ImageMouseMove.
    HasInput = Job->NominalInput.GetCount() > 0;
    FillPage(PageControl->currentIndex());
    UpdateStatusBar();
}

TfmOutput::~TfmOutput() {
    try {
        Job.reset();
    } catch (...) {
    }
}

// Inside the main window's MDI area, the window goes into a sub-window that is deleted on close
// along with it. Without an area it is shown as a top-level window.
TfmOutput* TfmOutput::ShowResultWindow(const SMTThreadStruct& AJob, const QString& ACaption) {
    auto* window = new TfmOutput(AJob);
    window->setWindowTitle(ACaption);
    if (QMdiArea* area = CurrentMainWindow().MdiArea()) {
        QMdiSubWindow* sub = area->addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->resize(1000, 600);
        sub->show();
        PlaceInFreeArea(sub);
        PlaceWhenRestored(sub);
    } else {
        window->show();
    }
    return window;
}

void TfmOutput::showEvent(QShowEvent* AEvent) {
    QWidget::showEvent(AEvent);
    // The current page and status bar are refilled on every show, not only at construction.
    FillPage(PageControl->currentIndex());
    UpdateStatusBar();
}

QAction* TfmOutput::ViewAction(const char* AName) {
    // Lookup order: the main window's action, then an action this window built earlier, then a new
    // checkable action for a known command name. Keeping built actions in FOwnActions stops
    // UpdateMainActions, which runs on every menu show, from creating a fresh action each time.
    if (QAction* action = CurrentMainWindow().Action(AName)) return action;
    for (QAction* own : FOwnActions)
        if (own->objectName() == AName) return own;
    // Without a main window (a window shown on its own) the window carries the commands itself.
    for (const ViewCommand& command : ViewCommands()) {
        if (std::string(command.ActionName) != AName) continue;
        auto* action = new QAction(this);
        action->setObjectName(AName);
        action->setCheckable(true);
        static const std::map<std::string, const char*> captions = {
            {"mShowStations", "Show seismometers"},  {"mShowDC", "Show nodal planes"},
            {"mShowAxes", "Show cardinal axes"},     {"mShowCenter", "Show center cross"},
            {"mWulffProjection", "Wulff projection"}, {"mSchmidtProjection", "Schmidt projection"},
            {"mLowerHemisphere", "Lower hemisphere"}, {"mUpperHemisphere", "Upper hemisphere"},
            {"mShowStationLabels", "Pokaż nazwy stacji"}};
        action->setText(QString::fromUtf8(captions.at(AName)));
        const int tag = command.Tag;
        // The tag is captured by value, so each action passes its own command to UpdateOutput.
        connect(action, &QAction::triggered, this, [this, tag] { UpdateOutput(tag); });
        FOwnActions.push_back(action);
        return action;
    }
    // Null for any name not in ViewCommands.
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Solutions

const std::vector<FaultSolution>* TfmOutput::GetSolutionList(int AKind) const {
    switch (AKind) {
    case 1: return &Job->FullSolutions;
    case 2: return &Job->TraceNullSolutions;
    case 3: return &Job->DoubleCoupleSolutions;
    default: return nullptr;
    }
}

const FaultSolution* TfmOutput::GetShownSolution(int AKind) const {
    const std::vector<FaultSolution>* list = GetSolutionList(AKind);
    if (!list || list->empty()) return nullptr;
    // A list with a single entry shows it whatever its type.
    if (list->size() < 2) return &list->front();
    // Lists of a damaged or foreign record may differ in length: walk only where both hold entries.
    const std::size_t n = std::min(list->size(), Job->SolutionTypes.size());
    // Example: types {"N","J","J","N1","J1"} with NominalKey "N1" give entry 3. With no match, the
    // first entry is shown.
    for (std::size_t i = 0; i < n; ++i)
        if (Job->SolutionTypes[i] == NominalKey) return &(*list)[i];
    return &list->front();
}

bool TfmOutput::IsRemovedStationSelected(const std::string& ADescription, const std::string& AType) const {
    // Only entries of the current slot's nominal or jackknife type can count. They count only when
    // a list item with exactly that description text is selected.
    if (AType != NominalKey && AType != JacknifeKey) return false;
    const QString description = Q(ADescription);
    for (int i = 0; i < JacknifeList->count(); ++i) {
        const QListWidgetItem* item = JacknifeList->item(i);
        if (item->text() == description && item->isSelected()) return true;
    }
    return false;
}

TResults* TfmOutput::ResultsFrame(int AKind) const {
    switch (AKind) {
    case 1: return FullSolution;
    case 2: return TraceNullSolution;
    case 3: return DoubleCoupleSolution;
    default: return nullptr;
    }
}

void TfmOutput::TranslateResultsFrame(TResults* AFrame) {
    AFrame->Label7->setText("Maximum error:");
    AFrame->Label8->setText("Quality factor:");
    AFrame->Label9->setText("Fault type:");
    AFrame->Label29->setText("B trend/plunge");
    AFrame->Label28->setText("T trend/plunge");
    AFrame->Label27->setText("P trend/plunge");
    AFrame->Label51->setText("Norm:");
    AFrame->Norm->setText("Norm:");
}

void TfmOutput::FillResults(int AKind) {
    TResults* frame = ResultsFrame(AKind);
    const FaultSolution* s = GetShownSolution(AKind);
    if (!frame || !s) return;
    auto set = [frame](const char* AName, const char* APattern, double AValue) {
        frame->SetValue(AName, Q(FormatFloat(APattern, AValue)));
    };
    // Label T<i><j> receives M[j][i]. Together with the grid placement in TResults, M[r][c]
    // appears at displayed row r, column c; T12, for example, shows M[2][1] in the second row,
    // first column.
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            frame->SetValue(QStringLiteral("T%1%2").arg(i).arg(j), Q(FormatFloat("0.00E+00", s->M[j][i])));
    set("M0", "0.00E+00", s->SeismicMoment);
    set("MT", "0.00E+00", s->TotalMoment);
    set("ERR", "0.00E+00", s->Error);
    set("T0", "0.0000", s->RuptureTime);
    set("MAGN", "0.0", s->MomentMagnitude);
    set("EXPL", "0.0", s->EXPL);
    set("CLVD", "0.0", s->CLVD);
    set("DBCP", "0.0", s->DBCP);
    set("A", "0.0", s->StrikeA);
    set("dA", "0.0", s->DipA);
    set("rA", "0.0", s->RakeA);
    set("B", "0.0", s->StrikeB);
    set("dB", "0.0", s->DipB);
    set("rB", "0.0", s->RakeB);
    set("PTREND", "0", s->PAxisTrend);
    set("PPLUNGE", "0", s->PAxisPlunge);
    set("TTREND", "0", s->TAxisTrend);
    set("TPLUNGE", "0", s->TAxisPlunge);
    set("BTREND", "0", s->BAxisTrend);
    set("BPLUNGE", "0", s->BAxisPlunge);
    set("QI", "0", s->QualityFactor);
    // The label's current text is passed in, so an unrecognised classification leaves the shown
    // fault type unchanged.
    frame->SetValue("CLASSIFICATION", Q(ClassificationText(s->Classification, frame->ValueText("CLASSIFICATION"))));
}

// ---------------------------------------------------------------------------------------------
// Pages

void TfmOutput::FillPage(int AIndex) {
    // NormType 0 shows as L1 and any other value as L2.
    const QString norm = Job->NormType == 0 ? "L1" : "L2";
    if (AIndex == 0) {
        // Repainting is suspended while the tree is cleared and refilled, so it is not redrawn
        // once per row.
        Lista->setUpdatesEnabled(false);
        Lista->clear();
        const std::pair<const char*, std::string> rows[] = {
            {"Filename", Job->MBIFilename},
            {"Date", OutputDateText(Job->Data, true)},
            {"Time", OutputDateText(Job->Czas, false)},
            {"Process ID", Job->ThreadID},
            {"Norm", norm.toStdString()},
            {"Operator", Job->Operator},
            {"Date", Job->Date},
            {"X", FloatToStr(Job->X)},
            {"Y", FloatToStr(Job->Y)},
            {"Z", FloatToStr(Job->Z)},
            {"Global polarity", Job->ReversePolarization ? "Rev" : "Norm"},
        };
        for (const auto& [caption, value] : rows) {
            auto* item = new QTreeWidgetItem(Lista);
            item->setText(0, caption);
            item->setText(1, Q(value));
            item->setToolTip(1, PlainToolTip(Q(value)));
        }
        Lista->setUpdatesEnabled(true);
    } else {
        // On the solution pages only each frame's norm label changes here. The figures come from
        // FillResults.
        for (TResults* frame : {FullSolution, TraceNullSolution, DoubleCoupleSolution}) frame->Norm->setText(norm);
    }
    // The image is repainted on every call, because what it draws depends on the current page.
    Image->update();
}

TfmOutput::AllPageLayout TfmOutput::LayOutAllPage(int AWidth, int AHeight, int ACaptionHeight) {
    AllPageLayout layout;
    // A negative caption height is treated as zero.
    const int caption = std::max(0, ACaptionHeight);
    // Each ball's square: a third of the width, or the height left under the captions.
    const int s = std::min(AWidth / 3, AHeight - caption);
    // When there is no room, the layout is returned with BallSize 0, which PaintImage checks
    // before drawing.
    if (s <= 0) return layout;
    layout.BallSize = s;
    // Example with width 900, height 400 and caption 20: s = min(300, 380) = 300, x = 0 and y =
    // (400-20-300)/2+20 = 60. The balls start at x 0, 300 and 600, with captions from y 40 to 60.
    // At width 600 and height 200, s = 180 and x = 10, so the balls sit at 10, 190 and 370, packed
    // at stride s.
    const int x = (AWidth / 3 - s) / 2;
    const int y = (AHeight - caption - s) / 2 + caption;
    for (int k = 0; k < 3; ++k) {
        layout.Balls[k] = QRect(x + k * s, y, s, s);
        layout.Captions[k] = QRect(x + k * s, y - caption, s, caption);
    }
    return layout;
}

QString TfmOutput::AllPageCaption(int AKind) const {
    const TResults* frame = ResultsFrame(AKind);
    return frame ? frame->Name->text() : QString();
}

void TfmOutput::RedrawActivePage() { FillPage(PageControl->currentIndex()); }

void TfmOutput::PageControlChange(int AIndex) { FillPage(AIndex); }

void TfmOutput::PaintImage(QPainter& APainter) {
    const int width = Image->width();
    const int height = Image->height();
    APainter.fillRect(0, 0, width, height, Qt::white);
    // Page index 0 is the overview; indexes 1 to 3 are used directly as solution kinds.
    const int page = PageControl->currentIndex();
    if (page == 0) {
        // Three balls side by side under their names; hints over the left one (stations stand
        // alike in all three).
        APainter.setFont(Image->font());
        const AllPageLayout layout = LayOutAllPage(width, height, APainter.fontMetrics().height());
        if (layout.BallSize <= 0) return;
        const QFontMetrics metrics = APainter.fontMetrics();
        APainter.setPen(Qt::black);
        for (int kind = 1; kind <= 3; ++kind) {
            const QRect& place = layout.Balls[kind - 1];
            // All three balls are given Balls[0]'s top-left corner as their origin, not their own.
            const QImage ball = CreateMechanismBitmap(kind, layout.BallSize, false, layout.Balls[0].left(),
                                                      layout.Balls[0].top());
            APainter.drawImage(place.topLeft(), ball);
            const QRect& caption = layout.Captions[kind - 1];
            APainter.drawText(caption, Qt::AlignCenter,
                              metrics.elidedText(AllPageCaption(kind), Qt::ElideRight, caption.width()));
        }
        return;
    }
    // Solution pages get the largest centred square. For example, 800 by 500 gives s = 500 at x =
    // 150, y = 0.
    const int s = std::min(width, height);
    if (s <= 0) return;
    const int x = (width - s) / 2;
    const int y = (height - s) / 2;
    // With the UseCairo preference, an s by s Cairo plotter draws the mechanism and is then copied
    // to the painter at (x, y). Otherwise a bitmap of the same size is drawn.
    if (CurrentPreferences().Checked("UseCairo")) {
        // A plotter that cannot be made or fails leaves the page white rather than ending the paint.
        try {
            Orvanda::OrvCairo_Meca plotter{unsigned(s), unsigned(s), Orvanda::ctWin32, ""};
            DrawMechanism(plotter, page, x, y);
            Orvanda::OrvCairoDrawCanvas(plotter, APainter, x, y);
        } catch (...) {
        }
    } else {
        APainter.drawImage(x, y, CreateMechanismBitmap(page, s, false, x, y));
    }
}

// ---------------------------------------------------------------------------------------------
// Jackknife list and depth slots

void TfmOutput::FillJacknifeList() {
    // The blocker keeps the clear and refill from emitting itemSelectionChanged, which would
    // redraw the page on each change. It is released when the method returns.
    const QSignalBlocker blocker(JacknifeList);
    JacknifeList->clear();
    // The list is shown only when the job ran a jackknife test with a NormType other than 0.
    // Otherwise the panel is hidden and the right panel drops to its narrow width.
    if (!(Job->JacknifeTest && Job->NormType != 0)) {
        EPanel->hide();
        RightPanel->setFixedWidth(RightPanelWidth(false));
        return;
    }
    // Walks only the indexes both lists hold and keeps entries of the current slot's two keys.
    // Switching slots therefore replaces the list and drops any selection.
    const std::size_t n = std::min(Job->SolutionTypes.size(), Job->SolutionDescriptions.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& type = Job->SolutionTypes[i];
        if (type != NominalKey && type != JacknifeKey) continue;
        auto* item = new QListWidgetItem(Q(Job->SolutionDescriptions[i]), JacknifeList);
        item->setToolTip(PlainToolTip(item->text()));
    }
}

int TfmOutput::DepthSlotCount() const {
    // Capped at MaxDepthVariants, however many offsets the job holds.
    return int(std::min<std::size_t>(Job->DepthOffsets.size(), SMTThreadStruct::MaxDepthVariants));
}

void TfmOutput::SelectDepthSlot(int ASlot) {
    if (!Job->DepthTest) return;
    // Out-of-range slots are clamped; 9 with four slots becomes 4, and -1 becomes 0.
    const int slot = std::clamp(ASlot, 0, DepthSlotCount());
    if (slot == 0) {
        NominalKey = "N";
        JacknifeKey = "J";
        FillJacknifeList();
        for (int kind = 1; kind <= 3; ++kind) FillResults(kind);
        Job->NominalInput = SavedInput;
        Job->AddParams = SavedAddDatas;
        Description->clear();
        Description->hide();
    } else {
        // The worker runs depth slot i on variant i - 1 and labels its solutions "N" + i.
        const std::string number = FormatFloat("0", slot);
        NominalKey = "N" + number;
        JacknifeKey = "J" + number;
        FillJacknifeList();
        for (int kind = 1; kind <= 3; ++kind) FillResults(kind);
        // Slot k reads index k-1 of DepthInputs and DepthAddDatas into the job's nominal fields.
        // The station hints use these from then on, until slot 0 restores the snapshot.
        Job->NominalInput = Job->DepthInputs[slot - 1];
        Job->AddParams = Job->DepthAddDatas[slot - 1];
        const double offset = Job->DepthOffsets[slot - 1];
        // A "+" is prefixed only for positive offsets. The depth in brackets is the offset added
        // to the job's Z.
        Description->setText(Q("dZ=" + std::string(offset > 0 ? "+" : "") + FormatFloat("0", offset) + "m (Z=" +
                               FormatFloat("0", offset + Job->Z) + ")"));
        // The label sits in no layout, so adjustSize is what fits it to the new text.
        Description->adjustSize();
        Description->show();
    }
    RedrawActivePage();
}

void TfmOutput::DepthTrackChange(int APosition) {
    if (Job->DepthTest) SelectDepthSlot(APosition);
}

void TfmOutput::EPanelCollapsed() { RightPanel->setFixedWidth(RightPanelWidth(false)); }

void TfmOutput::EPanelExpanded() { RightPanel->setFixedWidth(RightPanelWidth(true)); }

int TfmOutput::RightPanelWidth(bool AJacknifeOpen) const {
    // The page control beside the collapsed panel's button, at least as wide as its tab bar.
    const int pages = std::max(RightPanelNarrowWidth - JacknifeButtonWidth, PageControl->tabBar()->sizeHint().width() + 2);
    return pages + (AJacknifeOpen ? JacknifePanelWidth : JacknifeButtonWidth);
}

// ---------------------------------------------------------------------------------------------
// View commands and status bar

void TfmOutput::UpdateOutput(int ATag) {
    switch (ATag) {
    // abs(x - 1) turns 1 into 0 and 0 into 1. Projection and hemisphere commands set fixed values,
    // so choosing the current one again changes nothing.
    case 6001: Job->st = std::abs(Job->st - 1); break;
    case 6002: Job->dc = std::abs(Job->dc - 1); break;
    case 6003: Job->ax = std::abs(Job->ax - 1); break;
    case 6004: Job->ShowCenter = std::abs(Job->ShowCenter - 1); break;
    case 6005: Job->wu = 1; break;
    case 6006: Job->wu = 0; break;
    case 6007: LowerHemisphere = true; break;
    case 6008: LowerHemisphere = false; break;
    case 6009: Job->ShowStationNames = !Job->ShowStationNames; break;
    // Unknown tags return at once, with no redraw or status update.
    default: return;
    }
    RedrawActivePage();
    UpdateStatusBar();
}

void TfmOutput::UpdateMainActions() {
    if (!Job) return;
    // Entries follow the order of ViewCommands. Wulff and Schmidt are complements of wu, just as
    // Lower and Upper are of LowerHemisphere.
    const bool checked[9] = {Job->st != 0,        Job->dc != 0, Job->ax != 0,    Job->ShowCenter != 0,
                             Job->wu != 0,        Job->wu == 0, LowerHemisphere, !LowerHemisphere,
                             Job->ShowStationNames};
    const std::vector<ViewCommand>& commands = ViewCommands();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (QAction* action = ViewAction(commands[i].ActionName)) {
            action->setCheckable(true);
            action->setChecked(checked[i]);
        }
    }
}

void TfmOutput::UpdateStatusBar() {
    const QString texts[7] = {
        Job->st == 1 ? "ST" : "--",
        Job->dc == 1 ? "DC" : "--",
        Job->ax == 1 ? "AX" : "--",
        Job->ShowCenter != 0 ? "CE" : "--",
        Job->ShowStationNames ? "SN" : "--",
        Job->wu == 1 ? "Wullf" : "Schmidt",
        LowerHemisphere ? "Lower hemisphere" : "Upper hemisphere",
    };
    // One text per panel, in the order the panels were created.
    for (int i = 0; i < 7; ++i) FStatusPanels[i]->setText(texts[i]);
}

QString TfmOutput::StatusPanelText(int APanel) const {
    // Out-of-range panel indexes give an empty string.
    return APanel >= 0 && APanel < int(FStatusPanels.size()) ? FStatusPanels[APanel]->text() : QString();
}

// ---------------------------------------------------------------------------------------------
// Station hints

void TfmOutput::ClearHints() {
    HintLeft.clear();
    HintRight.clear();
    HintTop.clear();
    HintBottom.clear();
    HintStation.clear();
}

// Registers a square of side 2*AHalfSize centred on (AX, AY). The five vectors stay parallel and
// are read at the same index.
void TfmOutput::AddHintArea(int AX, int AY, int AHalfSize, int AStation) {
    HintLeft.push_back(AX - AHalfSize);
    HintRight.push_back(AX + AHalfSize);
    HintTop.push_back(AY - AHalfSize);
    HintBottom.push_back(AY + AHalfSize);
    HintStation.push_back(AStation);
}

void TfmOutput::ImageMouseMove(int AX, int AY) {
    // With the SMTHints preference off, the existing tooltip is left untouched.
    if (!CurrentPreferences().Checked("SMTHints")) return;
    FImageHint.clear();
    Image->setToolTip(QString());
    const std::size_t n = HintLeft.size();
    // If the bound vectors differ in length, no hint is shown.
    if (HintRight.size() != n || HintTop.size() != n || HintBottom.size() != n) return;
    QString text;
    bool first = true;
    for (std::size_t p = 0; p < n; ++p) {
        // Bounds are exclusive: an area at (100,100) with half size 5 matches x from 96 to 104
        // only.
        if (!(HintLeft[p] < AX && AX < HintRight[p] && HintTop[p] < AY && AY < HintBottom[p])) continue;
        QString line;
        int index = 0;
        // Every area under the cursor adds one line. An area whose station is not found in the
        // nominal input adds a blank line.
        if (HasInput && p < HintStation.size() && Job->NominalInput.FindLine(HintStation[p], index)) {
            const SMTInputLine& input = Job->NominalInput.InputData[std::size_t(index)];
            // Each line reads name, then "+" for a displacement of zero or more and "-" otherwise,
            // then the marker.
            line = Q(input.name) + " (" + (input.displacement >= 0 ? "+" : "-") + "): " + Q(input.marker);
        }
        if (!first) text += "\r\n";
        text += line;
        first = false;
    }
    // When every line is blank, any visible tooltip is hidden and FImageHint stays empty.
    if (text.trimmed().isEmpty()) {
        QToolTip::hideText();
        return;
    }
    FImageHint = text;
    Image->setToolTip(PlainToolTip(text));
    QToolTip::showText(Image->mapToGlobal(QPoint(AX, AY)), Image->toolTip(), Image);
}

void TfmOutput::ImagePopup(const QPoint& APos) { SolutionPopup->popup(Image->mapToGlobal(APos)); }

// ---------------------------------------------------------------------------------------------
// Saving

bool TfmOutput::SaveResults() {
    // Back to the nominal slot, so the nominal input is written.
    if (Job->DepthTest) DepthTrack->setValue(0);
    // The suggested name uses the lower-cased base name plus the norm: "Event01.mbi" with NormType
    // 0 gives "event01-L1". completeBaseName keeps inner dots, so "a.b.mbi" gives "a.b".
    const std::string base = QFileInfo(Q(Job->MBIFilename)).completeBaseName().toLower().toStdString();
    const std::string fileName = base + "-" + (Job->NormType == 0 ? "L1" : "L2");
    QWidget* owner = CurrentMainWindow().MdiArea() ? CurrentMainWindow().MdiArea()->window() : this;
    std::unique_ptr<QFileDialog> dialog(CreateSaveDialog(owner, "Save inversion results", Q(GetDirectory(dkOutput)),
                                                         "Moment tensor solution file (*.qcf)|*.qcf", "qcf", 1,
                                                         Q(fileName)));
    const QStringList chosen = ExecFileDialog(*dialog);
    // A cancelled dialog returns false without writing anything.
    if (chosen.isEmpty()) return false;
    const std::string path = chosen.front().toStdString();
    ShowProcessing(path, "Zapis pliku wynikowego przetwarzania");
    try {
        Job->SaveToFile(path);
    } catch (...) {
        // The writer replaces the file only when complete: the old one stays.
        std::string message;
        // The current exception's own message is used when one can be read; otherwise a generic
        // one naming the path.
        if (!CurrentExceptionMessage(message)) message = "The solution file " + path + " could not be written.";
        HideProcessing();
        ShowWarning(message);
        return false;
    }
    HideProcessing();
    return true;
}
