// The main window's actions, menus and tool bars, and the refresh of the menus as they open.
#include "main/core/preferences/Preferences.h"
#include "main/core/ui/Guarded.h"
#include "main/core/ui/OwnerDrawMenuStyle.h"
#include "main/shell/ActionTable.h"
#include "main/shell/FlowLayout.h"
#include "main/shell/TfmMain.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// Tool-bar icons are 22 × 22 pixels; makeBar sets this size on every bar, and MainIconSet supplies
// the icon images.
constexpr int ToolBarIconSize = 22;
// Tool tips of tool-bar buttons stay up for 10000 ms, that is 10 seconds, instead of Qt's own
// timeout.
constexpr int HintDurationMs = 10000;

// Menu contents by action name; "-" is a separator, ">name" a submenu made elsewhere, "=name" a
// separator of that name, above which the processing plug-ins put their items.
const char* const FileMenuItems[] = {"mOpenFile", "mSaveFile", "-", "mExport", "mImport", "-",
                                     "=PluginMenuPlaceFile", "mPrint", "mPrintProperties", "-", "mPreferences",
                                     "-", "mEndProgram"};
// The last entry, ">Sejsmogramy", is the open-window submenu that CreateMenus makes empty and
// FillWindowList refills each time View opens.
const char* const ViewMenuItems[] = {"mArrange", "mTileHorizontal", "mTileVertical", "mCascade", "-",
                                     "mFullScreen", "-", "mPanelNavigation", "mPanelMagnification",
                                     "mPanelMarkers", "mPanelFile", "mPanelOkna", "-", "mWindowNet", "mThreads",
                                     "-", ">Sejsmogramy"};
// Each ">" name here must match a key inserted into the submenus hash in CreateMenus; fill skips a
// name it cannot find, so a typo gives no error and simply no submenu.
const char* const SeismogramsMenuItems[] = {
    "mSeismogramProperties", "-", ">mGraphVisibility", ">mGraph1", ">mGraph2", "-", "mZoomIn", "mZoomOut",
    "mTimeWindowWider", "mTimeWindowsShrink", "mShowFirst5Seconds", "mShowFirst10Seconds", "-",
    "mTimeWindowSlowNext", "mTimeWindowSlowPrevious", "mTimeWindowsFastNext", "mTimeWindowsFastPrevious", "-",
    "mFirstSeismogram", "mPrevious", "mNext", "mLastSeismogram", "-", ">mMarkerType", "mCreateSelection",
    "mSurroundSelection", "mRemoveSelection", "mRemoveMarker", "-", "mReverseAll", "mRemoveNS", "mRemoveEW",
    "mRemoveZZ", "mSolutionSorter", "-", "mSendSelection", "-", "=PluginMenuPlaceSeismogram"};
// Item lists of the submenus hung on the mGraphVisibility, mGraph1 and mGraph2 actions by
// actionMenu, not of top-level menus.
const char* const GraphVisibilityItems[] = {"mGraph1On", "mGraph2On", "mBothGraphs"};
const char* const Graph1Items[] = {"mStretch1", "mShrink1", "mNoStretch1"};
const char* const Graph2Items[] = {"mStretch2", "mShrink2", "mNoStretch2"};
// The three commands of the Network menu, with no separators.
const char* const NetworkMenuItems[] = {"mCopy", "mReloadNCF", "mRemoveNCF"};
const char* const ProcessingMenuItems[] = {"mSMTStartL1", "mSMTStartL2", "-", "mJacknifeTest", "mDepthTest", "-",
                                           "mShowResults", "mShowOUTFile", "mShowCovFile", "-", "mRemoveSelected",
                                           "mRemoveFinished", "mRemoveAllProcesses"};
const char* const SolutionMenuItems[] = {"mShowStations", "mShowStationLabels", "mShowDC", "mShowAxes",
                                         "mShowCenter", "-", "mWulffProjection", "mSchmidtProjection", "-",
                                         "mLowerHemisphere", "mUpperHemisphere"};
const char* const GraphMenuItems[] = {"mGraphProperties", "mGeneralProperties", "mLeftAxisProperties",
                                      "mBottomAxisProperties", "-", "mGenerateTable"};
const char* const HelpMenuItems[] = {"mHelp", "mOverview", "-", "mOrvandaWebSite", "mHomePage", "-", "mUpdate", "-",
                                     "=PluginMenuPlaceInfo", "mAbout"};
// Only a named separator, so the Plugins menu is empty until plug-ins add items above it.
const char* const PluginsMenuItems[] = {"=PluginMenuPlacePreferences"};

// Tool-bar contents; "|" is a separator, names without "m" are the main window's own controls.
const char* const FileToolItems[] = {"mOpenFile", "mSaveFile", "mPrint", "|", "mExport", "mImport"};
// "ChannelEdit" is a label, not an action; mPreviousFast and mNextFast appear only on this bar and
// in no menu.
const char* const NavigationToolItems[] = {"ChannelEdit", "mFirstSeismogram", "mPreviousFast", "mPrevious", "mNext",
                                           "mNextFast", "mLastSeismogram", "|", "mTimeWindowsFastPrevious",
                                           "mTimeWindowSlowPrevious", "mTimeWindowSlowNext", "mTimeWindowsFastNext",
                                           "|", "mTimeWindowWider", "mTimeWindowsShrink", "mShowFirst5Seconds",
                                           "mShowFirst10Seconds", "|", "mZoomIn", "mZoomOut"};
// Each gain label is followed by its graph's three stretch commands, the same actions as the
// Graph1 and Graph2 submenus.
const char* const MagnificationToolItems[] = {"Graph1Magnification", "mStretch1", "mShrink1", "mNoStretch1", "|",
                                              "Graph2Magnification", "mStretch2", "mShrink2", "mNoStretch2", "|",
                                              "mGraph1On", "mGraph2On", "mBothGraphs"};
// MarkerPopupButton opens the marker-type menu, and the MarkerType label beside it shows the
// current choice.
const char* const MarkerToolItems[] = {"MarkerPopupButton", "MarkerType", "|", "mCreateSelection",
                                       "mSurroundSelection", "mRemoveSelection", "mRemoveMarker", "|", "mSMTStartL1",
                                       "mSMTStartL2", "mSendSelection"};
// ToolButton39 is the button that opens MainPopup, the list of open windows.
const char* const WindowToolItems[] = {"ToolButton39", "mWindowNet", "mThreads", "|", "mCascade", "mTileHorizontal",
                                       "mTileVertical"};

// Builds a read-only, sunken, centred text field for a tool bar; the minimum width stops the label
// from shrinking below AMinimumWidth when its text is short.
QLabel* MakeToolLabel(QWidget* AParent, const char* AName, const QString& AHint, int AMinimumWidth) {
    auto* label = new QLabel(AParent);
    label->setObjectName(QLatin1String(AName));
    label->setToolTip(AHint);
    label->setTextFormat(Qt::PlainText); // MarkerType shows a marker name from the definitions file
    label->setMinimumWidth(AMinimumWidth);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setContentsMargins(4, 0, 4, 0);
    return label;
}

} // namespace

// Makes one QAction per MainActions entry and files it in FActions under its object name;
// CreateMenus and CreateToolBars fetch actions by those names, so this runs before them.
void TfmMain::CreateActions() {
    for (const ActionDefinition& definition : MainActions) {
        auto* action = new QAction(this);
        action->setObjectName(QLatin1String(definition.Name));
        // EnterMainMenu switches on tags read back through TagOf; menus get the same property in
        // makeMenu.
        action->setProperty(TagProperty, definition.Tag);
        action->setText(QString::fromUtf8(definition.Caption));
        const QString shortHint = QString::fromUtf8(definition.ShortHint);
        // An empty short hint falls back to the caption, so an entry with caption "Open" and no
        // short hint shows the tool tip "Open".
        action->setToolTip(shortHint.isEmpty() ? action->text() : shortHint);
        // A null LongHint uses the short hint as the status-bar text, which may itself be empty.
        action->setStatusTip(definition.LongHint ? QString::fromUtf8(definition.LongHint) : shortHint);
        // Shortcut is dereferenced, so it must never be null; an empty string means no shortcut.
        if (*definition.Shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(definition.Shortcut)));
        // The shortcut fires while focus is anywhere in the main window, including its MDI
        // children.
        action->setShortcutContext(Qt::WindowShortcut);
        action->setCheckable(definition.Checkable);
        // The stored number is also the index into MainImageList, which is in enum order;
        // MainIcon::None stores -1.
        action->setProperty(ImageIndexProperty, static_cast<int>(definition.Icon));
        action->setProperty(HelpContextProperty, 0);
        if (definition.Icon != MainIcon::None) action->setIcon(MainIconSet(definition.Icon));
        // Icons are for the tool bars; the owner-drawn menus paint their own from the image list.
        action->setIconVisibleInMenu(false);
        // Every action's triggered signal goes to RunAction, which receives the action itself.
        connect(action, &QAction::triggered, this, [this, action] { RunAction(action); });
        // Added to the window so that its shortcut works even when the action sits in no visible
        // menu or bar.
        addAction(action);
        FActions.insert(action->objectName(), action);
    }
    // The tool bars start shown.
    for (const char* name : {"mPanelNavigation", "mPanelMagnification", "mPanelMarkers", "mPanelFile", "mPanelOkna"})
        Action(QLatin1String(name))->setChecked(true);
}

void TfmMain::CreateMenus() {
    // The owner-drawn look, for the menus hooked to it (HookOwnerDrawMenu).
    FMenuStyle = std::make_unique<OwnerDrawMenuStyle>(&ImageListOn, &ImageListOff);

    // Makes a top-level menu whose tag EnterMainMenu uses to choose what to refresh.
    auto makeMenu = [this](const char* AName, const char* ACaption, int ATag) {
        auto* menu = new QMenu(QString::fromUtf8(ACaption), this);
        menu->setObjectName(QLatin1String(AName));
        menu->setProperty(TagProperty, ATag);
        menu->setToolTipsVisible(true);
        return menu;
    };
    // Reads one item table: "=PluginMenuPlaceFile" becomes a separator named PluginMenuPlaceFile
    // (item + 1 skips the prefix), and ">mGraph1" adds the menu stored under "mGraph1".
    auto fill = [this](QMenu* AMenu, auto& AItems, const QHash<QString, QMenu*>& ASubmenus) {
        for (const char* item : AItems) {
            if (item[0] == '-') {
                AMenu->addSeparator();
            } else if (item[0] == '=') {
                AMenu->addSeparator()->setObjectName(QLatin1String(item + 1));
            } else if (item[0] == '>') {
                QMenu* submenu = ASubmenus.value(QLatin1String(item + 1));
                // An unknown submenu name adds nothing.
                if (submenu) AMenu->addMenu(submenu);
            } else {
                AMenu->addAction(Action(QLatin1String(item)));
            }
        }
    };

    // All top-level menus exist before any is filled.
    FileMenu = makeMenu("FileMenu", "File", FileMenuTag);
    ViewMenu = makeMenu("ViewMenu", "View", ViewMenuTag);
    SeismogramsMenu = makeMenu("SeismogramsMenu", "Seismograms", SeismogramsMenuTag);
    PluginsMenu = makeMenu("PluginsMenu", "Plugins", PluginsMenuTag);
    NetworkMenu = makeMenu("NetworkMenu", "Network", NetworkMenuTag);
    ProcessingMenu = makeMenu("ProcessingMenu", "Processing", ProcessingMenuTag);
    SolutionMenu = makeMenu("SolutionMenu", "Solution", SolutionMenuTag);
    GraphMenu = makeMenu("GraphMenu", "Graph", GraphMenuTag);
    HelpMenu = makeMenu("HelpMenu", "Help", HelpMenuTag);

    // Submenus carried by actions: their caption and enabled state are the action's.
    auto actionMenu = [this](const char* AAction, auto& AItems) {
        // Creates a submenu titled with the owner action's caption and named after it, so
        // "mGraph1" gives "mGraph1Menu"; setMenu makes the action open it.
        QAction* owner = Action(QLatin1String(AAction));
        auto* menu = new QMenu(owner->text(), this);
        menu->setObjectName(QLatin1String(AAction) + QStringLiteral("Menu"));
        menu->setToolTipsVisible(true);
        for (const char* item : AItems) menu->addAction(Action(QLatin1String(item)));
        owner->setMenu(menu);
        return menu;
    };
    QHash<QString, QMenu*> submenus;
    // A plain menu, not tied to an action; FillWindowList fills it each time the View menu opens.
    Sejsmogramy = new QMenu(QStringLiteral("Sejsmogramy"), this);
    Sejsmogramy->setObjectName(QStringLiteral("Sejsmogramy"));
    submenus.insert(QStringLiteral("Sejsmogramy"), Sejsmogramy);
    submenus.insert(QStringLiteral("mGraphVisibility"), actionMenu("mGraphVisibility", GraphVisibilityItems));
    submenus.insert(QStringLiteral("mGraph1"), actionMenu("mGraph1", Graph1Items));
    submenus.insert(QStringLiteral("mGraph2"), actionMenu("mGraph2", Graph2Items));
    // The marker-type menu starts with mFreeMarker as its only item.
    static const char* const NoItems[] = {"mFreeMarker"};
    MarkerTypeMenu = actionMenu("mMarkerType", NoItems);
    submenus.insert(QStringLiteral("mMarkerType"), MarkerTypeMenu);
    // The pair menus of the selection commands; the marker commands fill them.
    auto pairMenu = [this](const char* AAction) {
        // Like actionMenu but left empty.
        QAction* owner = Action(QLatin1String(AAction));
        auto* menu = new QMenu(owner->text(), this);
        menu->setObjectName(QLatin1String(AAction) + QStringLiteral("Menu"));
        menu->setToolTipsVisible(true);
        owner->setMenu(menu);
        return menu;
    };
    // Both selection menus start empty.
    SurroundMarkerMenu = pairMenu("mSurroundSelection");
    CreateMarkerMenu = pairMenu("mCreateSelection");

    // Filling comes after every submenu is in the hash, because fill looks submenus up there.
    fill(FileMenu, FileMenuItems, submenus);
    fill(ViewMenu, ViewMenuItems, submenus);
    fill(SeismogramsMenu, SeismogramsMenuItems, submenus);
    fill(PluginsMenu, PluginsMenuItems, submenus);
    fill(NetworkMenu, NetworkMenuItems, submenus);
    fill(ProcessingMenu, ProcessingMenuItems, submenus);
    fill(SolutionMenu, SolutionMenuItems, submenus);
    fill(GraphMenu, GraphMenuItems, submenus);
    fill(HelpMenu, HelpMenuItems, submenus);
    // The menu item of the send-selection command, hidden with the spectral analysis feature.
    for (QAction* item : SeismogramsMenu->actions())
        if (item == Action(QStringLiteral("mSendSelection"))) mSendSelectionMenuItem = item;

    // The list order is the order of the menus on the menu bar.
    FMainMenus = {FileMenu, ViewMenu, SeismogramsMenu, PluginsMenu, NetworkMenu,
                  ProcessingMenu, SolutionMenu, GraphMenu, HelpMenu};
    for (QMenu* menu : FMainMenus) {
        menuBar()->addMenu(menu);
        // Each top-level menu refreshes its items through EnterMainMenu, run under RunGuarded,
        // just before it shows.
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { RunGuarded([&] { EnterMainMenu(menu); }); });
    }

    // The window-list popup that ToolButton39 opens; MainPopupPopup rebuilds it each time it
    // shows.
    MainPopup = new QMenu(this);
    MainPopup->setObjectName(QStringLiteral("MainPopup"));
    connect(MainPopup, &QMenu::aboutToShow, this, [this] { RunGuarded([&] { MainPopupPopup(); }); });
}

void TfmMain::CreateToolBars() {
    // The tool bars go into a flow layout on ControlBar, so they wrap onto further rows when the
    // window is narrow.
    auto* flow = new FlowLayout(ControlBar, 2, 2, 0);
    ControlBar->setLayout(flow);

    ChannelEdit = MakeToolLabel(ControlBar, "ChannelEdit", QStringLiteral("Current channel"), 110);
    Graph1Magnification = MakeToolLabel(ControlBar, "Graph1Magnification", QStringLiteral("Velocity seismogram gain"), 48);
    Graph2Magnification =
        MakeToolLabel(ControlBar, "Graph2Magnification", QStringLiteral("Displacement seismogram gain"), 48);
    MarkerType = MakeToolLabel(ControlBar, "MarkerType", QStringLiteral("Marker placed by a click"), 64);

    // The button takes the mMarkerType action, whose menu CreateMenus set, so CreateMenus must run
    // first; InstantPopup opens that menu on a plain click.
    MarkerPopupButton = new QToolButton(ControlBar);
    MarkerPopupButton->setObjectName(QStringLiteral("MarkerPopupButton"));
    MarkerPopupButton->setDefaultAction(Action(QStringLiteral("mMarkerType")));
    MarkerPopupButton->setPopupMode(QToolButton::InstantPopup);

    // Shows MainPopup, which CreateMenus creates, so this also depends on CreateMenus running
    // first.
    ToolButton39 = new QToolButton(ControlBar);
    ToolButton39->setObjectName(QStringLiteral("ToolButton39"));
    ToolButton39->setToolTip(QStringLiteral("Available signal windows"));
    ToolButton39->setIcon(MainIconSet(MainIcon::WindowList));
    ToolButton39->setMenu(MainPopup);
    ToolButton39->setPopupMode(QToolButton::InstantPopup);

    // Names in the tool-item tables that match a key here become these widgets instead of actions.
    const QHash<QString, QWidget*> controls{
        {QStringLiteral("ChannelEdit"), ChannelEdit},
        {QStringLiteral("Graph1Magnification"), Graph1Magnification},
        {QStringLiteral("Graph2Magnification"), Graph2Magnification},
        {QStringLiteral("MarkerType"), MarkerType},
        {QStringLiteral("MarkerPopupButton"), MarkerPopupButton},
        {QStringLiteral("ToolButton39"), ToolButton39},
    };
    // Builds one fixed bar from an item table, where "|" is a separator, a control name adds its
    // widget, and any other name adds its action.
    auto makeBar = [&](const char* AName, const char* ACaption, auto& AItems) {
        auto* bar = new QToolBar(QString::fromUtf8(ACaption), ControlBar);
        bar->setObjectName(QLatin1String(AName));
        bar->setIconSize(QSize(ToolBarIconSize, ToolBarIconSize));
        bar->setMovable(false);
        bar->setFloatable(false);
        for (const char* item : AItems) {
            if (item[0] == '|') {
                bar->addSeparator();
            } else if (QWidget* control = controls.value(QLatin1String(item))) {
                bar->addWidget(control);
            } else {
                bar->addAction(Action(QLatin1String(item)));
            }
        }
        // Runs after all items are added, because the buttons exist only then; it also reaches
        // MarkerPopupButton and ToolButton39, which addWidget made children of the bar.
        for (QToolButton* button : bar->findChildren<QToolButton*>()) button->setToolTipDuration(HintDurationMs);
        flow->addWidget(bar);
        return bar;
    };
    // The flow layout places the bars in creation order: File, Windows, Navigation, Zoom, Markers.
    ToolBarFile = makeBar("ToolBarFile", "File toolbar", FileToolItems);
    ToolBarOkna = makeBar("ToolBarOkna", "Windows toolbar", WindowToolItems);
    ToolBarNavigation = makeBar("ToolBarNavigation", "Navigation toolbar", NavigationToolItems);
    ToolBarMagnification = makeBar("ToolBarMagnification", "Zoom toolbar", MagnificationToolItems);
    ToolBarMarkers = makeBar("ToolBarMarkers", "Markers toolbar", MarkerToolItems);
    // The tool button of the send-selection command; it hides with its action.
    tbSendSelection = qobject_cast<QToolButton*>(ToolBarMarkers->widgetForAction(Action(QStringLiteral("mSendSelection"))));
    // widgetForAction returns null if the action is not on the bar, and then the name is not set.
    if (tbSendSelection) tbSendSelection->setObjectName(QStringLiteral("tbSendSelection"));
}

// Called after a panel action toggles, so the bar's visibility follows the new check state.
void TfmMain::SetToolBarVisible(QToolBar* AToolBar, QAction* AAction) {
    // The check mark is the panel's visibility; the action's own toggle already moved it.
    AToolBar->setVisible(AAction->isChecked());
}

// A null menu is ignored, and the OldStyleMenu preference keeps the stock Qt menu look.
void TfmMain::HookOwnerDrawMenu(QMenu* AMenu) {
    if (!AMenu) return;
    if (Tavo::CurrentPreferences().Checked("OldStyleMenu")) return;
    ApplyOwnerDrawStyle(AMenu, FMenuStyle.get());
}

void TfmMain::EnterMainMenu(QMenu* AMenu) {
    switch (TagOf(AMenu)) {
    case ViewMenuTag:
        Action(QStringLiteral("mFullScreen"))->setChecked(isFullScreen());
        // With two or fewer MDI subwindows the open-window submenu is disabled, and the early
        // return skips both the list refill and UpdateActionStates.
        if (FMdiArea->subWindowList().size() <= 2) {
            Sejsmogramy->setEnabled(false);
            return;
        }
        Sejsmogramy->setEnabled(true);
        FillWindowList();
        UpdateActionStates();
        return;
    // Marker menus are refreshed before the general action states.
    case SeismogramsMenuTag:
        UpdateMarkerMenus();
        UpdateActionStates();
        return;
    case NetworkMenuTag:
        // The network window keeps its three commands' states itself (ExecuteNetworkCommand's file).
        UpdateNetworkActions();
        return;
    // Only the process commands are refreshed here; UpdateActionStates is not called for this
    // menu.
    case ProcessingMenuTag:
        UpdateProcessActions();
        return;
    case SolutionMenuTag:
        UpdateSolutionActions();
        UpdateActionStates();
        return;
    // File, Plugins, Graph and Help only need the general action states.
    default:
        UpdateActionStates();
        return;
    }
}

// Clears the old items, whose deletion waits for the event loop, then adds one item per open file;
// each item carries its path as data, which mWindowMBIChildExecute receives through the item.
void TfmMain::FillWindowList() {
    for (QAction* item : Sejsmogramy->actions()) {
        Sejsmogramy->removeAction(item);
        item->deleteLater();
    }
    // Items follow the order of OpenFileList.
    for (const QString& path : OpenFileList) {
        QAction* item = CreateOwnerDrawMenuItem(Sejsmogramy);
        item->setText(WindowListCaption(path));
        item->setData(path);
        item->setProperty(HelpContextProperty, RunTimeItemHelpContext);
        connect(item, &QAction::triggered, this, [this, item] { RunGuarded([&] { mWindowMBIChildExecute(item); }); });
        Sejsmogramy->addAction(item);
    }
}

// Only items owned by the popup are deleted: its per-file items and separators. Shared actions
// such as mWindowNet are just removed, because they belong to the window.
void TfmMain::MainPopupPopup() {
    for (QAction* item : MainPopup->actions()) {
        MainPopup->removeAction(item);
        if (item->parent() == MainPopup) item->deleteLater();
    }
    MainPopup->addAction(Action(QStringLiteral("mWindowNet")));
    MainPopup->addAction(Action(QStringLiteral("mThreads")));
    MainPopup->addSeparator();
    // One item per open file, with its path as data, between the two separators.
    for (const QString& path : OpenFileList) {
        auto* item = new QAction(WindowListCaption(path), MainPopup);
        item->setData(path);
        connect(item, &QAction::triggered, this, [this, item] { RunGuarded([&] { mWindowMBIChildExecute(item); }); });
        MainPopup->addAction(item);
    }
    MainPopup->addSeparator();
    // The window-arrangement commands close the popup.
    for (const char* name : {"mArrange", "mCascade", "mTileHorizontal", "mTileVertical"})
        MainPopup->addAction(Action(QLatin1String(name)));
}
