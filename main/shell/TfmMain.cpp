/*
 * Builds the main window and routes its commands. The constructor lays out a control bar above the
 * work area, creates the actions, menus and tool bars, and then enables or disables commands by
 * what the program folder and the build hold. Each action runs through RunAction, which picks a
 * handler from the action table. Tagged commands are then passed to a group by the thousands digit
 * of their tag. The active sub-window's kind drives UpdateActionStates and the time-window
 * captions. An application-wide event filter lets text fields keep their navigation keys, and it
 * opens the work-area menu on empty space.
 */
#include "main/shell/TfmMain.h"

#include "main/core/BuildInfo.h"
#include "main/core/globals/GeneralData.h"
#include "main/core/manual/ManualOpener.h"
#include "main/core/platform/Folders.h"
#include "main/core/ui/Guarded.h"
#include "main/core/ui/OwnerDrawMenuStyle.h"
#include "main/core/ui/QuitRequests.h"
#include "main/core/ui/WorkArea.h"
#include "main/shell/ActionTable.h"
#include "main/shell/WebAddresses.h"
#include "main/shell/network/TfmNETInfo.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextEdit>
#include <QVBoxLayout>

// Set at the end of the constructor; the destructor clears it only while it still points to this
// window.
TfmMain* fmMain = nullptr;

// An object with no tag property gives 0, because an invalid QVariant converts to 0; a tag of 0
// falls to the default case of ExecuteCommand.
int TagOf(const QObject* AObject) { return AObject ? AObject->property(TagProperty).toInt() : 0; }

// Doubles every ampersand so the menu shows it instead of taking it as a mnemonic; "a&b.mbi"
// becomes "a&&b.mbi".
QString WindowListCaption(const QString& APath) {
    QString caption = APath;
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString TfmMain::MainCaption() {
    using namespace Tavo::BuildInfo;
    return QStringLiteral("%1 (%2) %3")
        .arg(QString::fromUtf8(Generator), QString::fromUtf8(CodeName), QString::fromUtf8(BuildMonth));
}

TfmMain::TfmMain(QWidget* AParent) : QMainWindow(AParent) {
    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(MainCaption());
    CommandLineFile.clear();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ControlBar = new QWidget(central);
    ControlBar->setObjectName(QStringLiteral("ControlBar"));
    layout->addWidget(ControlBar);
    FMdiArea = new QMdiArea(central);
    FMdiArea->setObjectName(QStringLiteral("MdiArea"));
    FMdiArea->setContextMenuPolicy(Qt::DefaultContextMenu);
    // Right clicks on the work area's background reach eventFilter through this, which opens the
    // main pop-up there.
    FMdiArea->viewport()->installEventFilter(this);
    layout->addWidget(FMdiArea, 1);
    setCentralWidget(central);
    // The long hints of the commands show in the status line.
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    resize(1024, 768);

    ImageListOn = MainImageList();
    // CreateActions must come before the Action() lookups below, because Action returns nullptr
    // for a name not yet registered and those calls dereference it.
    CreateActions();
    CreateMenus();
    CreateToolBars();

    connect(FMdiArea, &QMdiArea::subWindowActivated, this, &TfmMain::OnSubWindowActivated);
    // A quit asked for inside a dialog (a quit signal, the preferences' restart) closes from the main loop.
    InstallQuitRequests(this);
    // Keys that move inside a focused text field reach it before the commands bound to them.
    qApp->installEventFilter(this);

    FActiveWindowKind = wkNone;
    // FormPaint checks this flag, clears it and does its start-up work only when it is set.
    Tavo::GlobalGeneralData.FirstPaint = true;
    if (!QFileInfo::exists(QString::fromStdString(Tavo::GetDirectory(Tavo::dkProgram, Tavo::ManualFileName))))
        Action(QStringLiteral("mHelp"))->setEnabled(false);
    // Commands whose web address the build left empty stay disabled.
    Action(QStringLiteral("mOrvandaWebSite"))->setEnabled(*TavoWebSiteAddress != 0);
    Action(QStringLiteral("mHomePage"))->setEnabled(*AuthorWebSiteAddress != 0);
    fmMain = this;
    // The link that was installed before this one is kept, so the destructor can put it back.
    FPreviousLink = InstallMainWindowLink(this);
    UpdateActionStates();
}

// Runs in this order: the update check is stopped, the filter is removed, the connections are cut,
// the menu styles are dropped, and then the global links are restored.
TfmMain::~TfmMain() {
    // The update check stops and is waited for before anything it might report to goes.
    UpdateChecker.reset();
    qApp->removeEventFilter(this);
    // Children that go with the window (sub-windows, menus) must not call back into it.
    for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
    // The menus go before the style that paints them.
    for (QMenu* menu : findChildren<QMenu*>()) menu->setStyle(nullptr);
    if (&CurrentMainWindow() == this) InstallMainWindowLink(FPreviousLink);
    if (fmMain == this) fmMain = nullptr;
}

// Returns nullptr for an unknown name; a caller that dereferences the result depends on the name
// being in FActions.
QAction* TfmMain::Action(const QString& AName) { return FActions.value(AName, nullptr); }

void TfmMain::RunAction(QAction* AAction) {
    // The action's object name is its key in the action table; an action with no definition does
    // nothing.
    const ActionDefinition* definition = FindActionDefinition(AAction->objectName().toUtf8().constData());
    if (!definition) return;
    // An exception from any handler is caught here, so one failing command does not end the event
    // loop.
    RunGuarded([&] {
        switch (definition->Handler) {
        case ActionHandler::ExecuteCommand: ExecuteCommand(AAction); break;
        case ActionHandler::OpenMBIFile: mOpenMBIFileExecute(); break;
        case ActionHandler::SaveFile: SaveFile(); break;
        case ActionHandler::Print: mPrintExecute(); break;
        case ActionHandler::Export: Export(); break;
        case ActionHandler::Import: mImportExecute(); break;
        case ActionHandler::SMTStart: mSMTStartL1Execute(AAction); break;
        case ActionHandler::TimeWindow: TimeWindow(AAction); break;
        case ActionHandler::DOnset: mDOnsetExecute(AAction); break;
        case ActionHandler::CreateSelection: mCreateSelectionExecute(AAction); break;
        case ActionHandler::SurroundSelection: mSurroundSelectionExecute(AAction); break;
        case ActionHandler::SolutionSorter: mSolutionSorterExecute(); break;
        case ActionHandler::WindowMBIChild: mWindowMBIChildExecute(AAction); break;
        case ActionHandler::Empty: Empty(); break;
        }
    });
}

void TfmMain::ExecuteCommand(QAction* AAction) {
    const int tag = TagOf(AAction);
    // Each group's commands are in their own file; a command that needs a window of a kind
    // that is not active does nothing there.
    try {
        // The thousands digit picks the group: tag 2001 gives 2001 / 1000 = 2, so it goes to
        // ExecuteViewCommand with the full tag.
        switch (tag / 1000) {
        case 1: ExecuteFileCommand(tag, AAction); break;
        case 2: ExecuteViewCommand(tag, AAction); break;
        case 3: ExecuteSeismogramCommand(tag, AAction); break;
        case 4: ExecuteNetworkCommand(tag, AAction); break;
        case 5: ExecuteProcessingCommand(tag, AAction); break;
        case 6: ExecuteSolutionCommand(tag, AAction); break;
        case 7: ExecuteGraphCommand(tag, AAction); break;
        case 8: ExecuteHelpCommand(tag, AAction); break;
        default: break;
        }
    } catch (...) {
        // Refreshes the command states even when a command throws, then rethrows so RunGuarded
        // still reports the failure.
        UpdateActionStates();
        throw;
    }
    UpdateActionStates();
}

QWidget* TfmMain::ActiveChild() const {
    QMdiSubWindow* window = FMdiArea->activeSubWindow();
    // QMdiArea reports no active sub-window while the main window itself is inactive; the current
    // one stands in then.
    if (!window) window = FMdiArea->currentSubWindow();
    return window ? window->widget() : nullptr;
}

void TfmMain::SetActiveWindowKind(int AKind) {
    // Setting the same kind again does no work, which avoids refreshing every action on each
    // repeated activation.
    if (AKind == FActiveWindowKind) return;
    FActiveWindowKind = AKind;
    UpdateActionStates();
    UpdateTimeWindowCaptions();
}

void TfmMain::OnSubWindowActivated(QMdiSubWindow* AWindow) { SetActiveWindowKind(WindowKindOf(AWindow)); }

QString TfmMain::ToolBarLabel(const QString& AName) {
    auto* label = findChild<QLabel*>(AName);
    return label ? label->text() : QString();
}

void TfmMain::SetToolBarLabel(const QString& AName, const QString& AText) {
    if (auto* label = findChild<QLabel*>(AName)) label->setText(AText);
}

void TfmMain::RemoveOpenFile(const QString& APath) { OpenFileList.removeAll(APath); }

void TfmMain::UpdateMarkerMenus() {
    if (Hooks.UpdateMarkerMenus) Hooks.UpdateMarkerMenus(*this);
}

// These are QPointers, so a permanent window that has been deleted comes back as nullptr.
QWidget* TfmMain::PermanentWindow(int AKind) {
    switch (AKind) {
    case wkNetwork: return NetInfoWindow;
    case wkProcessing: return ThreadsWindow;
    case wkModules: return ModulesWindow;
    case wkDatabase: return DatabaseWindow;
    default: return nullptr;
    }
}

QStringList TfmMain::NetworkFiles() {
    // Empty when the network window does not exist or is not a TfmNETInfo.
    auto* window = qobject_cast<TfmNETInfo*>(NetInfoWindow.data());
    return window ? window->NetFilePaths : QStringList();
}

void TfmMain::mWindowMBIChildExecute(QAction* AItem) {
    if (!AItem) return;
    const QString path = AItem->data().toString();
    if (path.isEmpty()) return;
    // Only the first seismogram window whose document path equals the menu item's data is raised;
    // if nothing matches, nothing happens.
    for (QMdiSubWindow* window : FMdiArea->subWindowList()) {
        const MdiChild* child = MdiChildOf(window);
        if (!child || child->Kind() != wkSeismogram || child->DocumentPath() != path) continue;
        window->showNormal();
        BringToFront(window);
        window->setFocus();
        QApplication::processEvents();
        return;
    }
}

namespace {

// Widgets in which the arrow, Home, End and page keys move the cursor or the current item.
bool TakesNavigationKeys(const QObject* AObject) {
    if (qobject_cast<const QLineEdit*>(AObject) || qobject_cast<const QAbstractSpinBox*>(AObject) ||
        qobject_cast<const QTextEdit*>(AObject) || qobject_cast<const QPlainTextEdit*>(AObject))
        return true;
    if (const auto* combo = qobject_cast<const QComboBox*>(AObject)) return combo->isEditable();
    return false;
}

bool IsNavigationKey(const QKeyEvent* AEvent) {
    // The keypad flag is dropped so keypad arrows count the same as the others. Shift+Home is
    // taken, but Ctrl+Left goes on to its shortcut.
    const Qt::KeyboardModifiers modifiers = AEvent->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier) return false;
    switch (AEvent->key()) {
    case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
    case Qt::Key_Home: case Qt::Key_End: case Qt::Key_PageUp: case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

} // namespace

bool TfmMain::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // Accepting the ShortcutOverride makes Qt give the key to the focused widget instead of firing
    // a command bound to it; returning true ends further filtering.
    if (AEvent->type() == QEvent::ShortcutOverride && TakesNavigationKeys(AWatched) &&
        IsNavigationKey(static_cast<QKeyEvent*>(AEvent))) {
        AEvent->accept();
        return true;
    }
    if (AWatched == FMdiArea->viewport() && AEvent->type() == QEvent::ContextMenu) {
        // A right click that a window below left unanswered climbs up to here; the work area's
        // menu is for its empty part only, never on top of a pane's own pop-up menu.
        const auto* menuEvent = static_cast<QContextMenuEvent*>(AEvent);
        // A child under the point means a sub-window took the click, so the event is swallowed
        // without a menu.
        if (FMdiArea->viewport()->childAt(menuEvent->pos())) return true;
        // The menu is prepared and shown under RunGuarded, so a failure is reported and the event
        // is still marked as handled.
        RunGuarded([&] {
            MainPopupPopup();
            MainPopup->exec(menuEvent->globalPos());
        });
        return true;
    }
    return QMainWindow::eventFilter(AWatched, AEvent);
}
