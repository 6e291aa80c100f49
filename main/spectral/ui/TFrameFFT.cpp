// The spectral frame's construction: its controls, pages, actions and menus, and its lifetime.
#include "main/spectral/ui/TFrameFFT.h"

#include "main/core/OrvException.h"
#include "main/core/dsp/SignalProcessing.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/ui/Guarded.h"
#include "main/core/ui/OwnerDrawMenuStyle.h"
#include "main/spectral/SelectionSink.h"
#include "main/spectral/SpectralOutputList.h"
#include "main/spectral/ui/ExpandablePanel.h"
#include "main/spectral/ui/FrameImages.h"
#include "main/spectral/ui/OutputCellDelegate.h"
#include "main/spectral/ui/RealSpinEdit.h"

#include "graph/OrvGraph.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace Tavo {

namespace {

// Captions of the option check boxes.
const std::map<std::string, const char*>& BoxCaptions() {
    // Built once, on the first call. Any control missing from this map takes its setting key as
    // its caption, as in the constructor.
    static const std::map<std::string, const char*> captions = {
        {"cbSingleComponentCorrection", "(1) Single component correction"},
        {"cbRemoveMean", "(2) Remove mean"},
        {"cbDetrend", "(3) Remove trend"},
        {"cbUseTaper", "(4) Apply taper "},
        {"cbCosineTaper", "(5) Cosine taper"},
        {"cbRemoveMeanDisplacement", "Remove mean"},
        {"cbDetrendDisplacement", "Remove trend"},
        {"cbUseTaperDisplacement", "Apply taper"},
        {"cbCosineTaperDisplacement", "Cosine taper"},
        {"cbDynamicLength", "Dynamic length"},
        {"cbCorrectAttenuation", "Correct for constant attenuation"},
        {"cbUseCutoffFrequency", "Correction cutoff frequency"},
        {"cbUseMadariaga", "Use Madariaga model (2.01 for P and 1.32 for S wave)"},
        {"cbLockAnalysis", "Lock analysis"},
        {"cbShowDisplacement", "Show displacement spectrum"},
        {"cbXLinearScale", "Linear X scale"},
        {"cbYLinearScale", "Linear Y scale"},
        {"cbMaximizeGraph", "Maximize graph"},
        {"cbEqualAxes", "Equal axes"},
        {"cbFixedX", "Fixed frequency scale"},
        {"cbFixedY", "Fixed amplitude scale"},
        {"cbOmegaLines", "Omega^-2 lines"},
        {"cbShowCornerFrequency", "Show corner frequency"},
        {"cbShowSpectralLevel", "Show spectral level"},
        {"cbUseMarkerColours", "Use marker native colour"},
        {"cbCurrentOnly", "Current channel only"},
        {"cbCheckedOnly", "Checked selections only"},
        {"cbLockedOnly", "Locked selections only"},
        {"cbExportRawInputWaveform", "Export raw input velocity waveform"},
        {"cbExportInputWaveform", "Export input velocity waveform"},
        {"cbExportInputIntegratedWaveform", "Export input displacement waveform"},
        {"cbExportVelocitySpectrum", "Export output velocity spectrum"},
        {"cbExportDisplacementSpectrum", "Export output displacement spectrum"},
        {"cbExportSettings", "Export settings"},
        {"cbExportBrisuta", "Export text table"},
    };
    return captions;
}

// The tick-label format of the spectral graph's axes.
const char* const GraphTickFormat = "#.0E+00";
// The tick format for the two waveform graphs on the Selections page.
const char* const WaveformTickFormat = "0.0E+0";

// Turns UTF-8 literals into a QStringList, in order.
QStringList Captions(std::initializer_list<const char*> ATexts) {
    QStringList list;
    for (const char* t : ATexts) list << QString::fromUtf8(t);
    return list;
}

// A flat, read-only list with multi-row selection. The custom context-menu policy lets each caller
// connect customContextMenuRequested to a menu of its own, as the result, statistics and selection
// lists do.
QTreeWidget* ReportList(const QStringList& AColumns, const char* AName, QWidget* AParent) {
    auto* list = new QTreeWidget(AParent);
    list->setObjectName(QLatin1String(AName));
    list->setColumnCount(AColumns.size());
    list->setHeaderLabels(AColumns);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setAllColumnsShowFocus(true);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    return list;
}

// A page of options that scrolls when the window is too small for it.
QWidget* Scrolling(QWidget* APage) {
    // A resizable widget fills the area's width and scrolls once the window is smaller than the
    // page.
    auto* scroll = new QScrollArea;
    scroll->setWidget(APage);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    return scroll;
}

// Fields stay at their size hint instead of stretching across the panel.
QFormLayout* Form(QWidget* AParent) {
    auto* form = new QFormLayout(AParent);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->setLabelAlignment(Qt::AlignLeft);
    form->setContentsMargins(6, 6, 6, 6);
    return form;
}

// Applies the same log flag and tick format to both axes and hides both captions. The waveform
// graphs turn the left caption back on afterwards.
void SetupGraph(Orvanda::TOrvGraph* AGraph, const char* AFormat, bool ALog) {
    AGraph->AxisLeft()->SetLogScale(ALog);
    AGraph->AxisBottom()->SetLogScale(ALog);
    AGraph->AxisLeft()->SetShowCaption(false);
    AGraph->AxisBottom()->SetShowCaption(false);
    AGraph->AxisLeft()->SetFormatString(AFormat);
    AGraph->AxisBottom()->SetFormatString(AFormat);
    AGraph->SetGraphColor(Orvanda::clWhite);
    AGraph->SetColor(Orvanda::clWhite);
}

} // namespace

// The order of the steps matters. The image lists exist before the menu style, which keeps their
// addresses. The option controls exist before the pages that place them. The actions and menus
// exist before the pages that use them. Settings are loaded before actions and dependent handlers
// are brought up to date, and the timer starts last.
TFrameFFT::TFrameFFT(QWidget* AOwner) : QWidget(AOwner) {
    setObjectName(QStringLiteral("FrameFFT"));
    ImagesOn = MakeFrameImages();
    // ImagesOff is filled from ImagesOn, so both lists hold the same indexes.
    MakeGrayImageList(ImagesOn, ImagesOff);
    FMenuStyle = std::make_unique<OwnerDrawMenuStyle>(&ImagesOn, &ImagesOff);

    // The option controls first: the pages place them, the settings table reads them.
    for (const SpectralSettingInfo& info : SpectralSettingTable()) {
        // Each entry of the settings table yields exactly one control of a type chosen by its
        // kind.
        QWidget* control = nullptr;
        switch (info.Kind) {
        case SpectralSettingKind::Bool: {
            auto it = BoxCaptions().find(info.Control);
            control = new QCheckBox(QString::fromUtf8(it == BoxCaptions().end() ? info.Key : it->second));
            break;
        }
        case SpectralSettingKind::Index: {
            auto* list = new QComboBox;
            // Only the IntegrateAfter setting lists IntegrateAfterNames. Every other index setting
            // lists the window names, as the two taper type lists do.
            if (std::string(info.Key) == "IntegrateAfter")
                for (const char* name : IntegrateAfterNames) list->addItem(QString::fromUtf8(name));
            else
                for (const char* name : Orvanda::WindowNames) list->addItem(QString::fromUtf8(name));
            control = list;
            break;
        }
        case SpectralSettingKind::Integer: {
            // The range and step come from the table. With keyboard tracking off, a typed number
            // is committed only when editing ends.
            auto* spin = new QSpinBox;
            spin->setRange(int(info.Minimum), int(info.Maximum));
            spin->setSingleStep(int(info.Step));
            spin->setKeyboardTracking(false);
            control = spin;
            break;
        }
        case SpectralSettingKind::Real: {
            // A real setting uses RealSpinEdit, so it shows the general number form and accepts
            // either decimal separator.
            auto* spin = new RealSpinEdit;
            spin->setRange(info.Minimum, info.Maximum);
            spin->setSingleStep(info.Step);
            spin->setMinimumWidth(90);
            control = spin;
            break;
        }
        case SpectralSettingKind::Text: {
            // Text settings get a narrow line edit, as the axis-limit edits do.
            auto* edit = new QLineEdit;
            edit->setMaximumWidth(80);
            control = edit;
            break;
        }
        }
        // The object name is the table's control name. Parenting to the frame makes it the owner
        // until a page layout reparents the control. FOptionControls is the name lookup behind
        // OptionControl and Box.
        control->setObjectName(QLatin1String(info.Control));
        control->setParent(this);
        FOptionControls[info.Control] = control;
    }
    // These casts rely on the table giving the four axis limits the Text kind.
    edXMin = static_cast<QLineEdit*>(OptionControl("edXMin"));
    edXMax = static_cast<QLineEdit*>(OptionControl("edXMax"));
    edYMin = static_cast<QLineEdit*>(OptionControl("edYMin"));
    edYMax = static_cast<QLineEdit*>(OptionControl("edYMax"));

    // The actions come first because the menus list them, and the menus come before the pages
    // because the graph and the first options page use pmGraphPopupMenu and pmSettings.
    CreateActions();
    CreateMenus();

    // With zero margins, the top tabs fill the whole frame.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PageControlTop = new QTabWidget(this);
    PageControlTop->setObjectName(QStringLiteral("PageControlTop"));
    // The pages are built before they are added, each taking the controls made above.
    TabAnalysis = CreateAnalysisPage();
    TabResults = CreateResultsPage();
    tsSelectionList = CreateSelectionsPage();
    PageControlTop->addTab(TabAnalysis, QStringLiteral("Analysis"));
    PageControlTop->addTab(TabResults, QStringLiteral("Results"));
    PageControlTop->addTab(tsSelectionList, QStringLiteral("Selections"));
    layout->addWidget(PageControlTop);

    // Runs once every control has been created and placed.
    ConnectOptionHandlers();

    // The worker, and the timer that runs its passes.
    FWorker = std::make_unique<frameFFTSpectrumThread>(this);
    // The timer is parented to the frame. It runs RunCycle every CycleMilliseconds once started at
    // the end of the constructor.
    FCycleTimer = new QTimer(this);
    FCycleTimer->setInterval(CycleMilliseconds);
    connect(FCycleTimer, &QTimer::timeout, this, &TFrameFFT::RunCycle);

    // Both taper lists start at their first window name before the stored settings are loaded.
    static_cast<QComboBox*>(OptionControl("cbTaperType"))->setCurrentIndex(0);
    static_cast<QComboBox*>(OptionControl("cbTaperTypeDisplacement"))->setCurrentIndex(0);
    // Closing stays false while the frame is alive; the destructor sets it to true before it
    // resets the worker.
    Closing = false;
    LoadSettings();
    // Written straight back. A store that cannot be written (one the user made read-only) has been
    // reported once by the preferences' write-back at start-up; a second box would say no more.
    try {
        // Writes the control state just loaded back to the settings store.
        SaveSpectralSettings(Settings(), ControlSettings());
    } catch (const Orvanda::OrvException&) {
    }
    // The starting sort matches the header's indicator, which is set to column 0 ascending when
    // the results page is built.
    OutputSortColumn = 0;
    OutputSortAscending = true;
    // With zero spread, OutputCellDelegate draws no bars until the column statistics are filled.
    ColumnMean.fill(0);
    ColumnSpread.fill(0);
    // Actions and dependent controls are brought in line with the loaded settings before the first
    // pass runs.
    UpdateActions();
    RunDependentHandlers();
    // Starting the timer last means the first RunCycle sees a fully built frame.
    FCycleTimer->start();
}

// The timer is stopped first so that no RunCycle can run while the frame is being torn down.
TFrameFFT::~TFrameFFT() {
    FCycleTimer->stop();
    // Set before the worker is reset, so the shutdown that follows sees the frame as closing.
    Closing = true;
    // The worker tells the view it ends and frees every selection, queued or analysed.
    FWorker.reset();
}

QString TFrameFFT::GetModuleName() { return QString::fromLatin1(SpectralModuleName); }

// The name must be one of the control names in the settings table.
QWidget* TFrameFFT::OptionControl(const char* AName) { return FOptionControls.at(AName); }

// The cast is unchecked, so the name must belong to a Bool setting.
QCheckBox* TFrameFFT::Box(const char* AName) const {
    return static_cast<QCheckBox*>(FOptionControls.at(AName));
}

void TFrameFFT::CreateActions() {
    // The hint serves as both tooltip and status tip.
    auto make = [this](QAction*& AAction, const char* AName, const char* ACaption, const char* AHint, int AImage) {
        AAction = new QAction(QString::fromUtf8(ACaption), this);
        AAction->setObjectName(QLatin1String(AName));
        AAction->setToolTip(QString::fromUtf8(AHint));
        AAction->setStatusTip(QString::fromUtf8(AHint));
        // An image index of -1 gives no icon. Otherwise the icon comes from ImagesOn and the index
        // is recorded under ImageIndexProperty, alongside the lists that the menu style holds.
        if (AImage >= 0) {
            AAction->setIcon(QIcon(QPixmap::fromImage(ImagesOn.at(AImage))));
            AAction->setProperty(ImageIndexProperty, AImage);
        }
    };
    // The picture indexes come from FrameImageIndex. Some pictures are shared: Lock analysis uses
    // the lock, and Delete solution uses the same cross as Delete.
    make(mDeleteSelected, "mDeleteSelected", "Delete", "Delete selected waveform selections", fiDelete);
    make(mRefresh, "mRefresh", "Refresh", "Refresh graph", fiRefresh);
    make(mLock, "mLock", "Lock", "Lock waveform selection", fiLock);
    make(mUnlock, "mUnlock", "Unlock", "Unlock waveform selection", fiUnlock);
    make(mSetCurrentChannel, "mSetCurrentChannel", "Set as current channel", "Set current channel", fiChannel);
    make(mExportXML, "mExportXML", "Export as XML", "Exports spectral analysis output data as XML file", fiExportXml);
    make(mLockAnalysis, "mLockAnalysis", "Lock analysis", "Locks Fourier analysis", fiLock);
    make(mDisplacementSpectrum, "mDisplacementSpectrum", "Displacement spectrum", "Shows displacement spectrum", fiSpectrum);
    make(mLinearXScale, "mLinearXScale", "Linear horizontal scale", "Makes horizontal scale linear", -1);
    make(mLinearYScale, "mLinearYScale", "Linear vertical scale", "Makes vertical scale linear", -1);
    make(mMaximizeGraph, "mMaximizeGraph", "Maximize graph", "Maximizes graph area", -1);
    make(mEqualAxes, "mEqualAxes", "Equal axes", "Adjusts axes", -1);
    make(mShowOmegaLines, "mShowOmegaLines", "Omega^-2 lines", "Shows spectral falloff lines ~ Frequency^(-2)", -1);
    make(mShowCornerFrequency, "mShowCornerFrequency", "Corner frequency", "Shows corner frequency vertical line", -1);
    make(mShowSpectralLevel, "mShowSpectralLevel", "Spectral level", "Shows spectral level horizontal lines", -1);
    make(mLoadSettings, "mLoadSettings", "Load settings", "Reads processing settings", fiLoadSettings);
    make(mSaveSettings, "mSaveSettings", "Save settings", "Saves processing settings", fiSaveSettings);
    make(mExportAsXML, "mExportAsXML", "Export settings...", "Exports spectral analysis settings as XML file",
         fiExportSettings);
    make(mImportFromXML, "mImportFromXML", "Import settings...", "Imports spectral analysis settings from XML file",
         fiImportSettings);
    make(mChangeColour, "mChangeColour", "Change colour...", "Change colour of spectrum", fiColour);
    make(mDeleteSolution, "mDeleteSolution", "Delete solution", "Delete selected solutions", fiDelete);
    make(mExportAsTXT, "mExportAsTXT", "Export as TXT", "Exports the result lists as a text file", fiExportTxt);

    // Each toggle receives Tag 1 to 9 by its place in this array, so reordering the array changes
    // the tag an action carries.
    QAction* toggles[] = {mLockAnalysis, mDisplacementSpectrum, mLinearXScale, mLinearYScale, mMaximizeGraph,
                          mEqualAxes, mShowOmegaLines, mShowCornerFrequency, mShowSpectralLevel};
    // All nine toggles call the same handler and pass the action itself, so the handler can tell
    // them apart by their Tag.
    for (int tag = 1; tag <= 9; ++tag) {
        QAction* action = toggles[tag - 1];
        action->setCheckable(true);
        action->setProperty("Tag", tag);
        // The box's own state decides; the action only mirrors it (UpdateActions).
        connect(action, &QAction::triggered, this, [this, action] { mDisplacementSpectrumExecute(action); });
    }
    connect(mDeleteSelected, &QAction::triggered, this, &TFrameFFT::mDeleteSelectedExecute);
    connect(mRefresh, &QAction::triggered, this, &TFrameFFT::mRefreshExecute);
    connect(mLock, &QAction::triggered, this, [this] { mLockExecute(true); });
    connect(mUnlock, &QAction::triggered, this, [this] { mLockExecute(false); });
    connect(mSetCurrentChannel, &QAction::triggered, this, &TFrameFFT::mSetCurrentChannelExecute);
    connect(mExportXML, &QAction::triggered, this, &TFrameFFT::mExportXMLExecute);
    connect(mLoadSettings, &QAction::triggered, this, &TFrameFFT::mLoadSettingsExecute);
    connect(mSaveSettings, &QAction::triggered, this, &TFrameFFT::mSaveSettingsExecute);
    connect(mExportAsXML, &QAction::triggered, this, &TFrameFFT::mExportAsXMLExecute);
    connect(mImportFromXML, &QAction::triggered, this, &TFrameFFT::mImportFromXMLExecute);
    connect(mChangeColour, &QAction::triggered, this, &TFrameFFT::mChangeColourExecute);
    // Delete solution runs ToolButton11Click.
    connect(mDeleteSolution, &QAction::triggered, this, &TFrameFFT::ToolButton11Click);
    connect(mExportAsTXT, &QAction::triggered, this, &TFrameFFT::mExportAsTXTExecute);
}

void TFrameFFT::CreateMenus() {
    // A nullptr entry in the list becomes a separator.
    auto menu = [this](const char* AName, std::initializer_list<QAction*> AItems) {
        auto* m = new QMenu(this);
        m->setObjectName(QLatin1String(AName));
        for (QAction* a : AItems) {
            if (a)
                m->addAction(a);
            else
                m->addSeparator();
        }
        return m;
    };
    // Lock analysis and Refresh appear in both the graph menu and the selections menu through the
    // same action objects.
    pmGraphPopupMenu = menu("pmGraphPopupMenu", {mLockAnalysis, mDisplacementSpectrum, nullptr, mLinearXScale,
                                                 mLinearYScale, mMaximizeGraph, mEqualAxes, nullptr, mShowOmegaLines,
                                                 mShowCornerFrequency, mShowSpectralLevel, nullptr, mRefresh});
    pmSelections = menu("pmSelections", {mLockAnalysis, nullptr, mLock, mUnlock, mChangeColour, nullptr,
                                         mDeleteSelected, nullptr, mSetCurrentChannel, nullptr, mRefresh});
    pmSettings = menu("pmSettings", {mLoadSettings, mSaveSettings, nullptr, mImportFromXML, mExportAsXML});
    pmResults = menu("pmResults", {mDeleteSolution, nullptr, mExportAsTXT, mExportXML});
    // The first three are drawn by the program's menu painters (unless the user chose plain menus).
    if (!CurrentPreferences().Checked("OldStyleMenu"))
        for (QMenu* m : {pmGraphPopupMenu, pmSelections, pmSettings}) ApplyOwnerDrawStyle(m, FMenuStyle.get());
    // Refreshing the actions just before these two menus open shows current checked and enabled
    // states. The settings and results menus are not refreshed this way.
    for (QMenu* m : {pmGraphPopupMenu, pmSelections})
        connect(m, &QMenu::aboutToShow, this, &TFrameFFT::UpdateActions);
}

// The graph on the left takes all the spare width, and the fixed-width options panel sits on the
// right.
QWidget* TFrameFFT::CreateAnalysisPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabAnalysis"));
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);

    // An auto-filled white window colour gives the graph area a white background.
    paGraph = new QWidget(page);
    paGraph->setObjectName(QStringLiteral("paGraph"));
    paGraph->setAutoFillBackground(true);
    QPalette white = paGraph->palette();
    white.setColor(QPalette::Window, Qt::white);
    paGraph->setPalette(white);
    paGraph->setMinimumSize(200, 200);
    // The frame's eventFilter receives this panel's events.
    paGraph->installEventFilter(this);
    // Graph is a child of paGraph but not in a layout.
    Graph = new Orvanda::TOrvGraph(paGraph);
    Graph->setObjectName(QStringLiteral("Graph"));
    SetupGraph(Graph, GraphTickFormat, true);
    Graph->SetMarginLeft(0);
    Graph->SetMarginRight(1);
    Graph->SetMarginTop(1);
    Graph->SetMarginBottom(0);
    Graph->SetPopupMenu(pmGraphPopupMenu);
    // The handler ignores the event arguments; GraphMouseMove reads what it needs itself.
    Graph->OnMouseMove = [this](Orvanda::TOrvGraph*, const Orvanda::TOrvMouseEvent&) { GraphMouseMove(); };
    // The read-out sits over the graph's top-left corner.
    lbReadOut = new QLabel(paGraph);
    lbReadOut->setObjectName(QStringLiteral("lbReadOut"));
    lbReadOut->move(4, 4);
    // Mouse events pass through the label, so the graph still gets mouse moves beneath it.
    lbReadOut->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(paGraph, 1);

    paBottom = new QWidget(page);
    paBottom->setObjectName(QStringLiteral("paBottom"));
    // This width is only a starting value. It is widened below once the tab bar has been measured.
    paBottom->setFixedWidth(OptionsPanelWidth);
    auto* right = new QVBoxLayout(paBottom);
    right->setContentsMargins(0, 0, 0, 0);
    PageControl = new QTabWidget(paBottom);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setUsesScrollButtons(true);
    // With scroll buttons on and tabs not expanding, the tabs keep their natural width.
    PageControl->tabBar()->setExpanding(false);
    struct Page {
        const char* Name;
        const char* Caption;
        QWidget* Content;
    };
    // The five pages are built in this order, which is also their tab order, and each is wrapped
    // in a scroll area.
    const Page pages[] = {{"tsGraph", "Graph", CreateGraphOptions()},
                          {"tsPreprocessing", "Preprocessing", CreatePreprocessingOptions()},
                          {"tsFFT", "FFT", CreateFFTOptions()},
                          {"tsPostprocessing", "Postprocessing", CreatePostprocessingOptions()},
                          {"tsSourceParameters", "Source parameters", CreateSourceOptions()}};
    for (const Page& p : pages) {
        QWidget* tab = Scrolling(p.Content);
        tab->setObjectName(QLatin1String(p.Name));
        PageControl->addTab(tab, QString::fromUtf8(p.Caption));
    }
    // The panel is as wide as the five page names side by side (at least its design width), so
    // every page stays one click away.
    PageControl->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 6px; }"));
    // Polishing applies the style sheet's padding first, so the size hint measured next includes
    // it.
    PageControl->tabBar()->ensurePolished();
    // The panel takes the larger of OptionsPanelWidth and the tab bar's width plus 6 pixels.
    paBottom->setFixedWidth(std::max(OptionsPanelWidth, PageControl->tabBar()->sizeHint().width() + 6));
    connect(PageControl, &QTabWidget::currentChanged, this, &TFrameFFT::UpdateActions);
    // widget(0) is the scroll area holding the Graph options. A right-click there opens the
    // settings menu at the clicked point.
    PageControl->widget(0)->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(PageControl->widget(0), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& APoint) { pmSettings->exec(PageControl->widget(0)->mapToGlobal(APoint)); });
    right->addWidget(PageControl, 1);

    // The settings commands in two rows.
    ToolBar1 = new QToolBar(paBottom);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->hide(); // holds the actions; the buttons below show them
    auto* buttons = new QWidget(paBottom);
    buttons->setObjectName(QStringLiteral("ToolBar1Buttons"));
    auto* grid = new QGridLayout(buttons);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(2);
    // With row i / 2 and column i % 2, the grid reads Load settings and Export settings in the
    // first row, then Save settings and Import settings in the second.
    QAction* settingsActions[] = {mLoadSettings, mExportAsXML, mSaveSettings, mImportFromXML};
    for (int i = 0; i < 4; ++i) {
        ToolBar1->addAction(settingsActions[i]);
        auto* button = new QToolButton(buttons);
        button->setDefaultAction(settingsActions[i]);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Expanding buttons split each row evenly between its two columns.
        grid->addWidget(button, i / 2, i % 2);
    }
    right->addWidget(buttons);
    layout->addWidget(paBottom);
    return page;
}

// The graph's check boxes, then the two fixed-scale boxes, each followed by its own indented row
// of limits.
QWidget* TFrameFFT::CreateGraphOptions() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(6, 6, 6, 6);
    // These check boxes appear in this order, one per line.
    for (const char* name : {"cbLockAnalysis", "cbShowDisplacement", "cbXLinearScale", "cbYLinearScale",
                             "cbMaximizeGraph", "cbEqualAxes", "cbOmegaLines", "cbShowCornerFrequency",
                             "cbShowSpectralLevel", "cbUseMarkerColours"})
        v->addWidget(OptionControl(name));
    v->addSpacing(8);
    lbAxisLimits = new QLabel(QStringLiteral("Manual axis limits"), page);
    lbAxisLimits->setObjectName(QStringLiteral("lbAxisLimits"));
    QFont bold = lbAxisLimits->font();
    bold.setBold(true);
    lbAxisLimits->setFont(bold);
    v->addWidget(lbAxisLimits);
    // The lambda captures the page layout by reference. It adds the scale box, then a row indented
    // 20 pixels: from, minimum, to, maximum, unit.
    auto limits = [&](const char* ABox, QLineEdit* AMin, QLineEdit* AMax, const char* AUnit) {
        v->addWidget(OptionControl(ABox));
        auto* row = new QHBoxLayout;
        row->setContentsMargins(20, 0, 0, 0);
        row->addWidget(new QLabel(QStringLiteral("from")));
        row->addWidget(AMin);
        row->addWidget(new QLabel(QStringLiteral("to")));
        row->addWidget(AMax);
        row->addWidget(new QLabel(QString::fromUtf8(AUnit)));
        row->addStretch(1);
        v->addLayout(row);
    };
    limits("cbFixedX", edXMin, edXMax, "Hz");
    // The amplitude limits carry no unit, so their unit label is empty.
    limits("cbFixedY", edYMin, edYMax, "");
    v->addStretch(1);
    return page;
}

QWidget* TFrameFFT::CreatePreprocessingOptions() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(4, 4, 4, 4);
    auto* velocity = new QGroupBox(QStringLiteral("Velocity waveform"), page);
    auto* f = Form(velocity);
    // addRow with a single widget spans both columns; addRow with a label puts the caption on the
    // left.
    f->addRow(OptionControl("cbSingleComponentCorrection"));
    f->addRow(QStringLiteral("Integrate:"), OptionControl("cbIntegrateAfter"));
    f->addRow(OptionControl("cbRemoveMean"));
    f->addRow(OptionControl("cbDetrend"));
    f->addRow(OptionControl("cbUseTaper"));
    f->addRow(QStringLiteral("Taper type:"), OptionControl("cbTaperType"));
    f->addRow(QStringLiteral("Affected part (%):"), OptionControl("sePercentage"));
    f->addRow(OptionControl("cbCosineTaper"));
    f->addRow(QStringLiteral("Length:"), OptionControl("seCosineTaperLength"));
    v->addWidget(velocity);
    auto* displacement = new QGroupBox(QStringLiteral("Displacement waveform"), page);
    f = Form(displacement);
    f->addRow(OptionControl("cbRemoveMeanDisplacement"));
    f->addRow(OptionControl("cbDetrendDisplacement"));
    f->addRow(OptionControl("cbUseTaperDisplacement"));
    f->addRow(QStringLiteral("Taper type:"), OptionControl("cbTaperTypeDisplacement"));
    f->addRow(QStringLiteral("Affected part (%):"), OptionControl("sePercentageDisplacement"));
    f->addRow(OptionControl("cbCosineTaperDisplacement"));
    f->addRow(QStringLiteral("Length:"), OptionControl("seCosineTaperLengthDisplacement"));
    v->addWidget(displacement);
    v->addStretch(1);
    return page;
}

QWidget* TFrameFFT::CreateFFTOptions() {
    auto* page = new QWidget;
    auto* f = Form(page);
    f->addRow(OptionControl("cbDynamicLength"));
    f->addRow(QStringLiteral("Exponent:"), OptionControl("seFFTLengthExponent"));
    // Label32 starts out as Length = 0 and sits below the exponent.
    Label32 = new QLabel(QStringLiteral("Length = 0"), page);
    Label32->setObjectName(QStringLiteral("Label32"));
    f->addRow(Label32);
    return page;
}

QWidget* TFrameFFT::CreatePostprocessingOptions() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(4, 4, 4, 4);
    v->addWidget(OptionControl("cbCorrectAttenuation"));
    auto* q = new QGroupBox(QStringLiteral("Quality factor"), page);
    auto* f = Form(q);
    f->addRow(QStringLiteral("Default Q:"), OptionControl("seQualityFactor"));
    f->addRow(QStringLiteral("P-wave:"), OptionControl("seQualityFactorP"));
    f->addRow(QStringLiteral("S-wave:"), OptionControl("seQualityFactorS"));
    v->addWidget(q);
    auto* vel = new QGroupBox(QStringLiteral("Path velocity (m/s)"), page);
    f = Form(vel);
    f->addRow(QStringLiteral("Default V:"), OptionControl("seVelocity"));
    f->addRow(QStringLiteral("P-wave:"), OptionControl("seVelocityP"));
    f->addRow(QStringLiteral("S-wave:"), OptionControl("seVelocityS"));
    v->addWidget(vel);
    auto* cutoff = new QHBoxLayout;
    cutoff->addWidget(OptionControl("cbUseCutoffFrequency"));
    cutoff->addWidget(OptionControl("seCutoffFrequency"));
    cutoff->addWidget(new QLabel(QStringLiteral("Hz")));
    cutoff->addStretch(1);
    v->addLayout(cutoff);
    v->addStretch(1);
    return page;
}

QWidget* TFrameFFT::CreateSourceOptions() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(4, 4, 4, 4);
    auto* moment = new QGroupBox(QStringLiteral("Seismic moment"), page);
    auto* f = Form(moment);
    f->addRow(new QLabel(QStringLiteral("Velocity in source area:")));
    f->addRow(QStringLiteral("Default:"), OptionControl("seVelocityInSource"));
    f->addRow(QStringLiteral("P-wave:"), OptionControl("seVelocityInSourceP"));
    f->addRow(QStringLiteral("S-wave:"), OptionControl("seVelocityInSourceS"));
    f->addRow(new QLabel(QStringLiteral("Radiation correction:")));
    f->addRow(QStringLiteral("Default:"), OptionControl("seFc"));
    f->addRow(QStringLiteral("P-wave:"), OptionControl("seFcP"));
    f->addRow(QStringLiteral("S-wave:"), OptionControl("seFcS"));
    f->addRow(QStringLiteral("Free-surface:"), OptionControl("seRc"));
    f->addRow(QStringLiteral("Site correction:"), OptionControl("seSc"));
    f->addRow(QStringLiteral("Density:"), OptionControl("seDensity"));
    v->addWidget(moment);
    auto* radius = new QGroupBox(QStringLiteral("Source radius"), page);
    f = Form(radius);
    auto* madariaga = Box("cbUseMadariaga");
    // Replaces the map's one-line caption with a two-line one, so the check box fits the panel's
    // width.
    madariaga->setText(QStringLiteral("Use Madariaga model\n(2.01 for P and 1.32 for S wave)"));
    f->addRow(madariaga);
    f->addRow(QStringLiteral("Default:"), OptionControl("seRadiusDefault"));
    f->addRow(QStringLiteral("P-wave:"), OptionControl("seRadiusP"));
    f->addRow(QStringLiteral("S-wave:"), OptionControl("seRadiusS"));
    v->addWidget(radius);
    v->addStretch(1);
    return page;
}

// Lays out the six XML export boxes in three rows of two. The columns read raw input and velocity
// spectrum, input and displacement spectrum, then displacement waveform and settings.
QWidget* TFrameFFT::CreateExportOptions() {
    auto* body = new QWidget;
    auto* h = new QHBoxLayout(body);
    h->setContentsMargins(0, 0, 0, 0);
    auto* xml = new QGroupBox(QStringLiteral("XML output"), body);
    auto* grid = new QGridLayout(xml);
    grid->setVerticalSpacing(2);
    const char* const names[] = {"cbExportRawInputWaveform",        "cbExportVelocitySpectrum",
                                 "cbExportInputWaveform",           "cbExportDisplacementSpectrum",
                                 "cbExportInputIntegratedWaveform", "cbExportSettings"};
    // Row i / 2 and column i % 2, in the order of names.
    for (int i = 0; i < 6; ++i) grid->addWidget(OptionControl(names[i]), i / 2, i % 2);
    auto* other = new QGroupBox(QStringLiteral("Other types"), body);
    auto* o = new QVBoxLayout(other);
    o->addWidget(OptionControl("cbExportBrisuta"));
    o->addStretch(1);
    h->addWidget(xml);
    h->addWidget(other);
    h->addStretch(1);
    return body;
}

QWidget* TFrameFFT::CreateFilterOptions() {
    // The group box has no parent until the results page adds it to the panel body.
    auto* body = new QGroupBox(QStringLiteral("Selection filter properties"));
    auto* v = new QHBoxLayout(body);
    for (const char* name : {"cbCurrentOnly", "cbCheckedOnly", "cbLockedOnly"}) v->addWidget(OptionControl(name));
    v->addStretch(1);
    return body;
}

QWidget* TFrameFFT::CreateResultsPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabResults"));
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(2, 2, 2, 2);
    ToolBar2 = new QToolBar(page);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToolBar2->addAction(mDeleteSolution);
    ToolBar2->addSeparator();
    ToolBar2->addAction(mExportXML);
    ToolBar2->addAction(mExportAsTXT);
    v->addWidget(ToolBar2);

    QStringList columns;
    for (const char* c : OutputColumnCaptions) columns << QLatin1String(c);
    lvOutputParams = ReportList(columns, "lvOutputParams", page);
    // The delegate is parented to the list, so it is deleted with it. It reads ColumnMean and
    // ColumnSpread through this frame.
    lvOutputParams->setItemDelegate(new OutputCellDelegate(this, lvOutputParams));
    lvOutputParams->header()->setSectionsClickable(true);
    lvOutputParams->header()->setSortIndicatorShown(true);
    lvOutputParams->header()->setSortIndicator(0, Qt::AscendingOrder);
    lvOutputParams->header()->setDefaultAlignment(Qt::AlignCenter);
    // No built-in sorting is enabled, so header clicks reach the frame's own sort handler.
    connect(lvOutputParams->header(), &QHeaderView::sectionClicked, this, &TFrameFFT::lvOutputParamsColumnClick);
    connect(lvOutputParams, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& APoint) { pmResults->exec(lvOutputParams->viewport()->mapToGlobal(APoint)); });
    v->addWidget(lvOutputParams, 1);

    // The statistics list uses the same columns but no custom delegate, so it draws no bars. Its
    // fixed height is 86 pixels and it cannot be selected.
    lvOutputStat = ReportList(columns, "lvOutputStat", page);
    lvOutputStat->setFixedHeight(86);
    lvOutputStat->header()->setDefaultAlignment(Qt::AlignCenter);
    lvOutputStat->setSelectionMode(QAbstractItemView::NoSelection);
    connect(lvOutputStat, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& APoint) { pmResults->exec(lvOutputStat->viewport()->mapToGlobal(APoint)); });
    v->addWidget(lvOutputStat);
    // The statistics list scrolls along with the result list.
    connect(lvOutputParams->header(), &QHeaderView::sectionResized, this,
            [this](int AIndex, int, int ASize) { lvOutputStat->header()->resizeSection(AIndex, ASize); });
    // Column 0 is 64 pixels, column 1 is 44, and every value column is 84, on both lists. After
    // that, only resizes of the result list are copied to the statistics list; resizes in the
    // other direction are not.
    for (int c = 0; c < OutputColumnCount; ++c) {
        const int width = c == 0 ? 64 : c == 1 ? 44 : 84;
        lvOutputParams->header()->resizeSection(c, width);
        lvOutputStat->header()->resizeSection(c, width);
    }

    // Both panels sit below the lists: one holds the export check boxes, the other holds the
    // selection filter.
    epExportProperties = new ExpandablePanel(QStringLiteral("Export properties"), page);
    epExportProperties->setObjectName(QStringLiteral("epExportProperties"));
    auto* exportLayout = new QVBoxLayout(epExportProperties->Body());
    exportLayout->setContentsMargins(4, 0, 4, 0);
    exportLayout->addWidget(CreateExportOptions());
    v->addWidget(epExportProperties);
    epPanelOutputParameters = new ExpandablePanel(QStringLiteral("Output list"), page);
    epPanelOutputParameters->setObjectName(QStringLiteral("epPanelOutputParameters"));
    auto* filterLayout = new QVBoxLayout(epPanelOutputParameters->Body());
    filterLayout->setContentsMargins(4, 0, 4, 0);
    filterLayout->addWidget(CreateFilterOptions());
    v->addWidget(epPanelOutputParameters);
    return page;
}

QWidget* TFrameFFT::CreateSelectionsPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsSelectionList"));
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(2, 2, 2, 2);
    paToolBar = new QToolBar(page);
    paToolBar->setObjectName(QStringLiteral("paToolBar"));
    paToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    paToolBar->addAction(mDeleteSelected);
    paToolBar->addSeparator();
    paToolBar->addAction(mRefresh);
    paToolBar->addAction(mLock);
    paToolBar->addAction(mUnlock);
    v->addWidget(paToolBar);

    // Six columns, with widths set just below in the same order.
    Selections = ReportList(Captions({"File", "Chan", "ID", "Len", "Markers", "Wave type"}), "Selections", page);
    const int widths[] = {160, 50, 50, 130, 120, 80};
    for (int c = 0; c < 6; ++c) Selections->header()->resizeSection(c, widths[c]);
    // Changes to items, such as check states, and changes of selection go to their own handlers. A
    // click also refreshes the actions.
    connect(Selections, &QTreeWidget::itemChanged, this, &TFrameFFT::SelectionsItemChanged);
    connect(Selections, &QTreeWidget::itemSelectionChanged, this, &TFrameFFT::SelectionsSelectionChanged);
    connect(Selections, &QTreeWidget::itemClicked, this, &TFrameFFT::UpdateActions);
    connect(Selections, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& APoint) { pmSelections->exec(Selections->viewport()->mapToGlobal(APoint)); });
    v->addWidget(Selections, 1);

    exPanelWaveforms = new ExpandablePanel(QStringLiteral("Waveforms of the current channel"), page);
    exPanelWaveforms->setObjectName(QStringLiteral("exPanelWaveforms"));
    auto* h = new QHBoxLayout(exPanelWaveforms->Body());
    h->setContentsMargins(0, 0, 0, 0);
    Waveforms = new Orvanda::TOrvGraph(exPanelWaveforms->Body());
    Waveforms->setObjectName(QStringLiteral("Waveforms"));
    WaveformsIntegrated = new Orvanda::TOrvGraph(exPanelWaveforms->Body());
    WaveformsIntegrated->setObjectName(QStringLiteral("WaveformsIntegrated"));
    // Both waveform graphs use linear axes and the waveform tick format, and take equal shares of
    // the panel's width.
    for (Orvanda::TOrvGraph* g : {Waveforms, WaveformsIntegrated}) {
        SetupGraph(g, WaveformTickFormat, false);
        // The quantity stands along the left axis; its offset leaves room for the sign of
        // negative tick labels.
        g->AxisLeft()->SetShowCaption(true);
        g->AxisLeft()->SetCaptionOffset(8);
        g->setMinimumHeight(160);
        h->addWidget(g, 1);
    }
    // Each graph's left caption names its quantity and unit.
    Waveforms->AxisLeft()->SetCaption("Velocity [m/s]");
    WaveformsIntegrated->AxisLeft()->SetCaption("Displacement [m]");
    v->addWidget(exPanelWaveforms, 1);
    return page;
}

} // namespace Tavo
