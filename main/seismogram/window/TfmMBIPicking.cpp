// Keys, mouse and wheel of the seismogram window, picking, and the window's marker menus and
// dialogs.
//
// The window previews input: it filters the events of itself and of every widget below it (not of
// dialogs it owns), so it sees a key before the focused control does, and consumes every key there
// except in text fields and in the lists of the network and processing pages. ShortcutOverride is accepted for the keys that do something here, so the
// main window's shortcuts and menu mnemonics never take them; plain Left and Right and Shift+Left
// and Shift+Right stay with the main window's time-window actions, which run the same commands.
#include "main/seismogram/window/TfmMBI.h"

#include "main/core/OrvException.h"
#include "main/core/globals/GeneralData.h"
#include "main/core/helpers/UnitTexts.h"
#include "main/core/markers/MarkerBaseClass.h"
#include "main/core/platform/Numbers.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/ui/MainWindowLink.h"
#include "main/core/ui/MenuPainters.h"
#include "main/seismogram/markers/MarkerPairs.h"
#include "main/seismogram/markers/TfmAskSurround.h"
#include "main/seismogram/markers/TfmRemoveMarker.h"
#include "main/seismogram/navigation/KeyCommands.h"
#include "main/seismogram/navigation/TimeWindowSteps.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QChildEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWheelEvent>

#include <algorithm>

using namespace Orvanda;
using namespace Tavo;

namespace {

// Widgets that need the keys themselves (typing, moving the text cursor).
bool IsTextField(const QObject* AObject) {
    if (qobject_cast<const QLineEdit*>(AObject) || qobject_cast<const QAbstractSpinBox*>(AObject) ||
        qobject_cast<const QTextEdit*>(AObject) || qobject_cast<const QPlainTextEdit*>(AObject))
        return true;
    if (const auto* combo = qobject_cast<const QComboBox*>(AObject)) return combo->isEditable();
    return false;
}

// The keys that the main window's time-window actions carry.
bool IsMainWindowTimeKey(int AKey, Qt::KeyboardModifiers AModifiers) {
    const Qt::KeyboardModifiers modifiers = AModifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    return (AKey == Qt::Key_Left || AKey == Qt::Key_Right) &&
           (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier);
}

double Share(const char* AControl) { return CurrentPreferences().Number(AControl) * 0.01; }

unsigned Samples(const char* AControl) { return static_cast<unsigned>(std::max(0, CurrentPreferences().Integer(AControl))); }

// The marker definitions the document consults; OrvEWrongOperation when there are none.
const MarkerBaseClass& Definitions(const SignalFile& ADocument) {
    const MarkerBaseClass* markers = ADocument.MarkerDefinitions();
    if (!markers) throw Orvanda::OrvEWrongOperation("There are no marker definitions.");
    return *markers;
}

QString Q(const std::string& AText) { return QString::fromStdString(AText); }

} // namespace

// ---- input plumbing ---------------------------------------------------------------------------

namespace {

void FilterTree(QObject* AObject, QObject* AFilter) {
    AObject->installEventFilter(AFilter);
    for (QObject* child : AObject->children()) FilterTree(child, AFilter);
}

} // namespace

void TfmMBI::InstallInputHandlers() {
    setFocusPolicy(Qt::StrongFocus);
    for (TOrvGraph* pane : Panes) {
        pane->setFocusPolicy(Qt::ClickFocus);
        pane->SetPopupMenu(MarkerPopupMenu);
        pane->OnMouseUp = [this](TOrvGraph* ASender, const TOrvMouseEvent& AEvent) {
            Guarded([&] {
                // The control reports no click: a left release inside the pane counts as one.
                if (AEvent.Button == Qt::LeftButton && ASender->rect().contains(AEvent.X, AEvent.Y)) Graph1Click();
                GraphMouseUp(ASender, AEvent);
            });
        };
        pane->OnMouseMove = [this](TOrvGraph* ASender, const TOrvMouseEvent& AEvent) {
            Guarded([&] { GraphMouseMove(ASender, AEvent); });
        };
    }
    FilterTree(this, this);
}

bool TfmMBI::PreviewEvent(QObject* AWatched, QEvent* AEvent) {
    const QEvent::Type type = AEvent->type();
    if (type == QEvent::ChildAdded) {
        // Widgets added later (lists filled, menus made) are previewed as well.
        QObject* child = static_cast<QChildEvent*>(AEvent)->child();
        if (child && child->isWidgetType()) FilterTree(child, this);
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::Wheel) return false;
    auto* widget = qobject_cast<QWidget*>(AWatched);
    // Dialogs the window owns are windows of their own: their keys are theirs.
    if (!widget || widget->window() != window()) return false;
    if (type == QEvent::Wheel) {
        if (widget != this && !TabSejsmogramy->isAncestorOf(widget) && widget != TabSejsmogramy) return false;
        auto* wheel = static_cast<QWheelEvent*>(AEvent);
        const QPoint delta = wheel->angleDelta();
        bool handled = true;
        // Qt turns Alt+wheel into a horizontal turn. A failing command still ends the event here,
        // so that it does not run again for every parent.
        Guarded([&] {
            FormMouseWheel(wheel->modifiers(), delta.y() != 0 ? delta.y() : delta.x(),
                           wheel->globalPosition().toPoint(), handled);
        });
        return handled;
    }
    // The lists of the network and processing pages keep their keys (Space ticks a row, the
    // arrows move in the list); so do text fields.
    if (IsTextField(widget) || TabSiec->isAncestorOf(widget) || TabINP->isAncestorOf(widget)) return false;
    auto* key = static_cast<QKeyEvent*>(AEvent);
    if (type == QEvent::ShortcutOverride) {
        if (IsMainWindowTimeKey(key->key(), key->modifiers())) return false;
        const std::vector<PaneCommand> commands =
            KeyCommands(key->key(), key->modifiers(), CurrentPreferences().Checked("UseKeyboardShortcuts"));
        // Alt+letter is always the window's (menu mnemonics never take it); Ctrl+letter and a
        // plain letter only when a marker definition has that shortcut, so Ctrl+S and the other
        // shortcuts of the main window keep working.
        const bool handled = std::any_of(commands.begin(), commands.end(), [this](const PaneCommand& ACommand) {
            if (!IsLetterCommand(ACommand) || ACommand.Kind == PaneCommandKind::PlaceEnd) return true;
            MarkerPairNames pair;
            const MarkerBaseClass* markers = Document.MarkerDefinitions();
            return markers && ShortcutMarkerPair(*markers, static_cast<char>(ACommand.Argument), pair);
        });
        if (handled) AEvent->accept();
        return handled;
    }
    int code = key->key();
    Guarded([&] { KeybDown(code, key->modifiers()); });
    return true;
}

void TfmMBI::KeybDown(int& AKey, Qt::KeyboardModifiers AShift) {
    const int key = AKey;
    // Whatever happens below, the key goes no further.
    AKey = 0;
    const double step = Share("MagnificationFactorY");
    using K = PaneCommandKind;
    for (const PaneCommand& command : KeyCommands(key, AShift, CurrentPreferences().Checked("UseKeyboardShortcuts"))) {
        switch (command.Kind) {
        case K::PlaceBegin: PlaceMarkerAtCursor(static_cast<char>(command.Argument), true); break;
        case K::PlaceEnd: PlaceMarkerAtCursor(static_cast<char>(command.Argument), false); break;
        case K::AutoPick: AutoPick(static_cast<char>(command.Argument)); break;
        case K::PreviousChannel: PreviousChannel(command.Argument); break;
        case K::NextChannel: NextChannel(command.Argument); break;
        case K::FirstChannel: FirstChannel(); break;
        case K::LastChannel: LastChannel(); break;
        case K::NavigateTime: NavigateTime(command.Argument); break;
        case K::ScaleUpper: ScaleAmplitude(Graph1, command.Argument * step); break;
        case K::ScaleLower: ScaleAmplitude(Graph2, command.Argument * step); break;
        case K::ZoomIn: ZoomIn(); break;
        case K::ZoomOut: ZoomOut(); break;
        }
    }
}

// ---- picking ----------------------------------------------------------------------------------

namespace {

// A time of the current channel at which a marker can stand: [0, duration).
bool OnChannel(const SignalFile& ADocument, double ATime) { return ATime >= 0 && ATime < ADocument.GetDuration(); }

} // namespace

void TfmMBI::PlaceMarkerAtCursor(char AKey, bool ABegin) {
    const double time = Panes[ActivePane]->MouseXValue;
    if (!OnChannel(Document, time)) return;
    MarkerPairNames pair;
    if (!ShortcutMarkerPair(Definitions(Document), AKey, pair)) return;
    const std::string& name = ABegin ? pair.Begin : pair.End;
    CheckMarkerNames({name});
    Document.WriteMarker(static_cast<unsigned>(CurrentChannel), name, time);
    PropagateMarker(CurrentChannel, name, time);
    DrawMarkers();
    SetModified(true);
}

void TfmMBI::AutoPick(char AKey) {
    const double pointer = Panes[ActivePane]->MouseXValue;
    if (!OnChannel(Document, pointer)) return;
    MarkerPairNames pair;
    if (!ShortcutMarkerPair(Definitions(Document), AKey, pair)) return;
    CheckMarkerNames({pair.Begin, pair.End});
    double onset = 0, pulseEnd = 0;
    if (!Document.AutoPickAt(pointer, Samples("AICBefore"), Samples("AICAfter"), Samples("AICShift"), onset, pulseEnd))
        return;
    const unsigned channel = static_cast<unsigned>(CurrentChannel);
    Document.WriteMarker(channel, pair.Begin, onset);
    Document.WriteMarker(channel, pair.End, pulseEnd);
    PropagateMarker(CurrentChannel, pair.Begin, onset);
    PropagateMarker(CurrentChannel, pair.End, pulseEnd);
    DrawMarkers();
    SetModified(true);
}

void TfmMBI::PropagateMarker(int AChannel, const std::string& AName, double ATime) {
    // A channel the network does not know has no station to share the pick with.
    if (AChannel < 0 || !Document.GetNetwork().ChannelExists(AChannel + 1)) return;
    Document.PropagateMarker(static_cast<unsigned>(AChannel), AName, ATime);
}

bool TfmMBI::AskMarkerPair(double AStart, double AEnd) {
    const MarkerBaseClass& markers = Definitions(Document);
    MarkerPairNames pair;
    if (!ChooseMarkerPair(this, markers, pair)) return false;
    MarkerDescription begin, end;
    if (!markers.GetByName(pair.Begin, &begin) || !markers.GetByName(pair.End, &end)) return false;
    CheckMarkerNames({pair.Begin, pair.End});
    const unsigned channel = static_cast<unsigned>(CurrentChannel);
    Document.WriteMarker(channel, pair.Begin, AStart);
    Document.WriteMarker(channel, pair.End, AEnd);
    PropagateMarker(CurrentChannel, pair.Begin, AStart);
    PropagateMarker(CurrentChannel, pair.End, AEnd);
    DrawMarkers();
    SetModified(true);
    Document.SetSelection(AStart, AEnd, &begin, &end);
    return true;
}

bool TfmMBI::SelectMarkerPair(const std::string& AStartName, const std::string& AEndName) {
    double start = -1, end = -1;
    Document.GetMarkerPair(static_cast<unsigned>(CurrentChannel), AStartName, AEndName, start, end);
    if (start == -1 || end == -1 || start == end) return false;
    // An end marker placed before its start marker still bounds the window between them.
    if (start > end) std::swap(start, end);
    MarkerDescription begin, finish;
    const MarkerBaseClass* markers = Document.MarkerDefinitions();
    const bool defined = markers && markers->GetByName(AStartName, &begin) && markers->GetByName(AEndName, &finish);
    ClearSelection();
    if (!Document.SetSelection(start, end, defined ? &begin : nullptr, defined ? &finish : nullptr)) return false;
    SelectionActive = true;
    SelectionStart = start;
    SelectionEnd = end;
    for (TOrvGraph* pane : Panes) pane->Select(start, end);
    DrawSelectionMarkers();
    UpdateChannelInfo();
    return true;
}

// ---- mouse and wheel --------------------------------------------------------------------------

void TfmMBI::GraphMouseUp(TOrvGraph* ASender, const TOrvMouseEvent& /*AEvent*/) {
    if (!ClickArmed) return;
    ClickArmed = false;
    const int pane = GetPaneIndex(ASender);
    if (pane > 1) return;
    if (!ASender->Selected()) {
        const double time = ASender->MouseXValue;
        if (OnChannel(Document, time)) {
            std::string name = CurrentMainWindow().ToolBarLabel(QStringLiteral("MarkerType")).toStdString();
            if (name.empty()) {
                QWidget* owner = CurrentMainWindow().MainWindow();
                TfmRemoveMarker dialog(owner ? owner : this, TfmRemoveMarker::InsertPage, &Document, CurrentChannel);
                if (dialog.exec() == QDialog::Accepted) name = dialog.ChosenMarker.toStdString();
            }
            if (!name.empty()) {
                CheckMarkerNames({name});
                Document.WriteMarker(static_cast<unsigned>(CurrentChannel), name, time);
                PropagateMarker(CurrentChannel, name, time);
                SetModified(true);
            }
        }
        DrawMarkers();
        ClearSelection();
        return;
    }
    if (CurrentPreferences().Checked("DoNotSelect")) {
        ClearSelection();
        UpdateChannelInfo();
        return;
    }
    const double start = std::min(ASender->MarkerStart(), ASender->MarkerEnd());
    const double end = std::max(ASender->MarkerStart(), ASender->MarkerEnd());
    const bool paired = CurrentPreferences().Checked("AskSurroundSelection") && AskMarkerPair(start, end);
    SelectionActive = true;
    SelectionStart = start;
    SelectionEnd = end;
    if (!paired) Document.SetSelection(start, end);
    Panes[1 - pane]->Select(start, end);
    DrawSelectionMarkers();
    UpdateChannelInfo();
}

void TfmMBI::GraphMouseMove(TOrvGraph* ASender, const TOrvMouseEvent& /*AEvent*/) {
    const int pane = GetPaneIndex(ASender);
    if (pane > 1) return;
    ActivePane = pane;
    const double time = ASender->MouseXValue;
    std::string text = "Time: " + FormatSecondsScaled(time, WindowLength) + " (" +
                       FormatFloat("0.00E+00", Document.GetValueAt(time, pane == 1)) + ") ";
    if (TOrvGraphSeries* markers = ASender->FindSeries("Markers")) {
        double distance = 0;
        const int closest = markers->FindClosestPointX(time, distance);
        if (closest >= 0 && distance < 4 * Document.GetSamplingInterval(static_cast<unsigned>(CurrentChannel))) {
            const TOrvPoint& point = markers->Points[static_cast<std::size_t>(closest)];
            text += " Marker: " + point.Label + " (Time: " + FormatSecondsScaled(point.X, WindowLength) + ")";
        }
    }
    if (Document.HasSelection())
        text += " Selection: " + FormatSecondsScaled(Document.GetSelectionStart(), WindowLength) + ":" +
                FormatSecondsScaled(Document.GetSelectionEnd(), WindowLength) + " (" +
                IntToStr(Document.GetSelectionLength()) + ")";
    StatusPanels[4]->setText(Q(text));
}

namespace {

// The pane under a screen point (the upper one first); null over neither.
TOrvGraph* PaneAt(TOrvGraph* const (&APanes)[2], const QPoint& AScreen) {
    for (TOrvGraph* pane : APanes)
        if (pane->isVisible() && pane->rect().contains(pane->mapFromGlobal(AScreen))) return pane;
    return nullptr;
}

} // namespace

void TfmMBI::FormMouseWheel(Qt::KeyboardModifiers AShift, int AWheelDelta, const QPoint& AMousePos, bool& AHandled) {
    AHandled = true;
    // A turn without a direction (the end of a touch-pad scroll) does nothing.
    if (AWheelDelta == 0) return;
    const bool ctrl = AShift.testFlag(Qt::ControlModifier), shift = AShift.testFlag(Qt::ShiftModifier);
    const bool alt = AShift.testFlag(Qt::AltModifier);
    const bool forward = AWheelDelta > 0;
    const double duration = Document.GetChannelDuration(static_cast<unsigned>(CurrentChannel));
    TimeWindow window{WindowStart, WindowLength};
    if (ctrl && shift) {
        TOrvGraph* pane = PaneAt(Panes, AMousePos);
        if (!pane) return;
        if (!ZoomTimeWindowAbout(window, pane->MouseXValue, Share("TimeWindowZoom"), duration,
                                 Document.GetMinWindow(), forward))
            return;
    } else if (alt) {
        if (forward) NextChannel(1);
        else PreviousChannel(1);
        return;
    } else if (ctrl) {
        if (TOrvGraph* pane = PaneAt(Panes, AMousePos))
            ScaleAmplitude(pane, (forward ? -1 : 1) * Share("MagnificationFactorY"));
        return;
    } else {
        const double step = GetWindowFraction(Share(shift ? "TimeWindowForwardFast" : "TimeWindowForwardSlow"));
        ShiftTimeWindow(window, step, duration, forward);
    }
    WindowStart = window.Start;
    WindowLength = window.Length;
    SetTimeWindow(WindowStart, WindowStart + WindowLength);
}

// ---- marker dialogs and menus -----------------------------------------------------------------

void TfmMBI::ShowMarkerEditor() {
    QWidget* owner = CurrentMainWindow().MainWindow();
    TfmRemoveMarker dialog(owner ? owner : this, TfmRemoveMarker::RemovePage, &Document, CurrentChannel);
    dialog.exec();
    DrawMarkers();
    SetModified(true);
}

void TfmMBI::MarkerPopupMenuPopup() {
    CurrentMainWindow().UpdateMarkerMenus();
    CurrentMainWindow().UpdateActionStates();
}

void TfmMBI::BuildChannelMenu() {
    if (!ChannelMenu) return;
    for (QAction* item : ChannelMenu->actions()) {
        ChannelMenu->removeAction(item);
        if (item->parent() == ChannelMenu) item->deleteLater();
    }
    const NetFileInfo& network = Document.GetNetwork();
    for (int row = 0; row < network.GetCount(); ++row) {
        const int ident = network.GetIdentByRow(row);
        QAction* item = CreateOwnerDrawMenuItem(ChannelMenu);
        item->setText(Q(network.GetNameByRow(row)));
        item->setEnabled(ident >= 1 && Document.ReadChannelBool(static_cast<unsigned>(ident - 1), "Checked", false));
        item->setProperty("Tag", ident + 100);
        item->setProperty(HelpContextProperty, RunTimeItemHelpContext);
        connect(item, &QAction::triggered, this, [this, item] { Guarded([&] { ChannelMenuClick(item); }); });
        ChannelMenu->addAction(item);
    }
}

void TfmMBI::ChannelMenuClick(QAction* ASender) {
    const int tag = ASender ? ASender->property("Tag").toInt() : 0;
    if (tag > 100) GoToChannel(tag - 101);
}
