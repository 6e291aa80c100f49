// The marker commands of the main window: one action per marker definition, which chooses the
// marker a click in a seismogram pane places (the MarkerType label; empty: ask each time), the
// marker menus, the marker pop-up menu of the active seismogram window with its channel menu,
// and the pair items that put a block pair around the selection or select between a pair.
//
// Every rebuild frees the previous marker actions and pair items; the chosen marker survives it
// in the label.
#include "main/core/OrvException.h"
#include "main/core/globals/GeneralData.h"
#include "main/core/markers/MarkerBaseClass.h"
#include "main/core/messages/MessageBoxes.h"
#include "main/core/ui/Guarded.h"
#include "main/core/ui/MarkerActionList.h"
#include "main/core/ui/MenuPainters.h"
#include "main/core/ui/PlainText.h"
#include "main/seismogram/markers/MarkerPairs.h"
#include "main/seismogram/window/TfmMBI.h"
#include "main/shell/TfmMain.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace {

// Marks the generated pair items: only they carry a pair for the selection commands.
constexpr const char* PairItemProperty = "MarkerPair";
constexpr const char* CategoryProperty = "Category";
// The Tag of "Any marker".
constexpr int AnyMarkerTag = 100;

QString Q(const std::string& AText) { return QString::fromStdString(AText); }

// Removes a menu's items; items and submenus the menu made go with them.
void ClearMenu(QMenu* AMenu) {
    if (!AMenu) return;
    for (QAction* item : AMenu->actions()) {
        AMenu->removeAction(item);
        if (QMenu* submenu = item->menu(); submenu && submenu->parent() == AMenu) submenu->deleteLater();
        if (item->parent() == AMenu) item->deleteLater();
    }
}

// A submenu with the caption and hint of a main-window action.
QMenu* AddActionSubmenu(QMenu* AMenu, const QAction* AAction) {
    QMenu* submenu = AMenu->addMenu(AAction->text());
    submenu->menuAction()->setToolTip(AAction->toolTip());
    submenu->menuAction()->setStatusTip(AAction->statusTip());
    submenu->setToolTipsVisible(true);
    return submenu;
}

} // namespace

void TfmMain::RebuildMarkerMenus() {
    for (const QPointer<QAction>& action : MarkerActionList) delete action.data();
    MarkerActionList.clear();

    const Tavo::MarkerBaseClass* markers = Tavo::GlobalMarkers;
    const QString chosen = MarkerType->text();
    for (int i = 0; markers && i < markers->GetCount(); ++i) {
        const Tavo::MarkerDescription& definition = markers->Get(i);
        auto* action = new QAction(Q(definition.Name), this);
        action->setToolTip(PlainToolTip(action->text()));
        action->setStatusTip(action->text());
        action->setProperty(TagProperty, i);
        action->setProperty(CategoryProperty, QStringLiteral("Markers"));
        action->setProperty(HelpContextProperty, RunTimeItemHelpContext);
        action->setProperty(ImageIndexProperty, -1);
        action->setVisible(definition.Active);
        action->setCheckable(true);
        action->setChecked(action->text() == chosen);
        connect(action, &QAction::triggered, this, [this, action] { RunGuarded([&] { SelectMarkerType(action); }); });
        MarkerActionList.append(action);
    }

    // The active seismogram window's pop-up menu.
    auto* window = dynamic_cast<TfmMBI*>(ActiveChild());
    const bool hasSelection = window && window->Document.HasSelection();
    QMenu* windowSurround = nullptr;
    QMenu* windowCreate = nullptr;
    if (window) {
        QMenu* popup = window->MarkerPopupMenu;
        window->ChannelMenu = nullptr;
        ClearMenu(popup);
        for (const QPointer<QAction>& action : MarkerActionList) popup->addAction(action);
        popup->addSeparator();
        popup->addAction(Action(QStringLiteral("mFreeMarker")));
        popup->addAction(Action(QStringLiteral("mRemoveMarker")));
        popup->addSeparator();
        if (Tavo::GlobalGeneralData.FeatureSpectralAnalysis) popup->addAction(Action(QStringLiteral("mSendSelection")));
        popup->addAction(Action(QStringLiteral("mRemoveSelection")));
        windowSurround = AddActionSubmenu(popup, Action(QStringLiteral("mSurroundSelection")));
        windowSurround->setEnabled(hasSelection);
        windowCreate = AddActionSubmenu(popup, Action(QStringLiteral("mCreateSelection")));
        popup->addSeparator();
        window->ChannelMenu = popup->addMenu(QStringLiteral("Channel"));
        window->BuildChannelMenu();
        HookOwnerDrawMenu(popup);
    }

    ClearMenu(MarkerTypeMenu);
    for (const QPointer<QAction>& action : MarkerActionList) MarkerTypeMenu->addAction(action);
    HookOwnerDrawMenu(MarkerTypeMenu);

    // The pair items, only while a seismogram window is active (else the old ones stay).
    if (!window || !markers) return;
    ClearMenu(SurroundMarkerMenu);
    ClearMenu(CreateMarkerMenu);
    for (const Tavo::BlockMarkerPair& pair : Tavo::ActiveBlockMarkerPairs(*markers)) {
        const QString text = Q(Tavo::MarkerPairText(pair.Begin, pair.End));
        const auto addItem = [&](QMenu* AMenu, bool ASurround) {
            QAction* item = CreateOwnerDrawMenuItem(AMenu);
            item->setText(text);
            item->setToolTip(PlainToolTip(text));
            item->setStatusTip(text);
            item->setProperty(TagProperty, pair.BeginIndex);
            item->setProperty(HelpContextProperty, RunTimeItemHelpContext);
            item->setProperty(PairItemProperty, true);
            item->setEnabled(!ASurround || hasSelection);
            connect(item, &QAction::triggered, this, [this, item, ASurround] {
                RunGuarded([&] { ASurround ? mSurroundSelectionExecute(item) : mCreateSelectionExecute(item); });
            });
            AMenu->addAction(item);
        };
        addItem(windowSurround, true);
        addItem(SurroundMarkerMenu, true);
        addItem(windowCreate, false);
        addItem(CreateMarkerMenu, false);
    }
    HookOwnerDrawMenu(SurroundMarkerMenu);
    HookOwnerDrawMenu(CreateMarkerMenu);
}

namespace {

// The marker chosen for clicks: the actions' check marks and the label follow it.
void ChooseMarkerType(QLabel* ALabel, const QString& AName) {
    for (const QPointer<QAction>& action : MarkerActionList)
        if (action) action->setChecked(action->text() == AName);
    ALabel->setText(AName);
}

} // namespace

void TfmMain::SelectMarkerType(QAction* ASender) {
    if (!ASender) return;
    const int tag = TagOf(ASender);
    QString name;
    if (tag != AnyMarkerTag) {
        // An action left from an older set of definitions chooses nothing.
        if (!Tavo::GlobalMarkers || tag < 0 || tag >= Tavo::GlobalMarkers->GetCount()) return;
        name = Q(Tavo::GlobalMarkers->Get(tag).Name);
    }
    ChooseMarkerType(MarkerType, name);
}

void TfmMain::NewMarker(QAction* ASender) {
    if (ASender) ChooseMarkerType(MarkerType, ASender->text());
}

void TfmMain::mDOnsetExecute(QAction* AAction) { SelectMarkerType(AAction); }

void TfmMain::mSurroundSelectionExecute(QAction* ASender) {
    if (!ASender || !ASender->property(PairItemProperty).toBool()) return;
    const Tavo::MarkerPairNames pair = Tavo::SplitMarkerPair(ASender->toolTip().toStdString());
    auto* window = dynamic_cast<TfmMBI*>(ActiveChild());
    const Tavo::MarkerBaseClass* markers = Tavo::GlobalMarkers;
    if (!window || !markers || !markers->GetByName(pair.Begin, nullptr) || !markers->GetByName(pair.End, nullptr))
        return;
    // Without a selection there are no ends to put the pair on.
    if (!window->Document.HasSelection()) return;
    Tavo::CheckMarkerNames({pair.Begin, pair.End});
    const double start = window->Document.GetSelectionStart(), end = window->Document.GetSelectionEnd();
    const unsigned channel = static_cast<unsigned>(window->CurrentChannel);
    window->Document.WriteMarker(channel, pair.Begin, start);
    window->Document.WriteMarker(channel, pair.End, end);
    window->PropagateMarker(window->CurrentChannel, pair.Begin, start);
    window->PropagateMarker(window->CurrentChannel, pair.End, end);
    window->DrawMarkers();
    window->SetModified(true);
}

void TfmMain::mCreateSelectionExecute(QAction* ASender) {
    if (!ASender || !ASender->property(PairItemProperty).toBool()) return;
    const Tavo::MarkerPairNames pair = Tavo::SplitMarkerPair(ASender->toolTip().toStdString());
    auto* window = dynamic_cast<TfmMBI*>(ActiveChild());
    if (!window) return;
    if (!window->SelectMarkerPair(pair.Begin, pair.End))
        Tavo::ShowWarning("Unable to create selection between markers: " + pair.Begin + " and " + pair.End +
                          ". You must mark them first!");
}
