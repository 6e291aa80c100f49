/*
 * Lists the marker definitions held in Tavo::GlobalMarkers as sortable tree rows with an active
 * checkbox, and edits them in a panel that stays hidden until Add or Update opens it. Data goes
 * from GlobalMarkers to the tree through FillMarkerList. Edits go back through AddNewMarkerClick,
 * deletion or XML import, and each of these ends in MarkersChanged so the main window's marker
 * menus follow. FFilling is shared state: while the page rewrites rows itself, it keeps the tree's
 * change signals from being taken as user actions. Which editor fields are visible and enabled
 * depends on type, refraction and Default, and ShowMarkerEditor recomputes this whenever one of
 * them changes while the panel is open.
 */
#include "main/shell/markers/MarkerEditorPage.h"

#include "main/core/OrvException.h"
#include "main/core/globals/GeneralData.h"
#include "main/core/helpers/IntegerRange.h"
#include "main/core/markers/MarkerBaseClass.h"
#include "main/core/messages/MessageBoxes.h"
#include "main/core/platform/Folders.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/ui/ColorConversion.h"
#include "main/core/ui/ColorPickButton.h"
#include "main/core/ui/FileDialogs.h"
#include "main/core/ui/ListFillers.h"
#include "main/core/ui/ListViewPainters.h"
#include "main/core/ui/MainWindowLink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

std::string ToStd(const QString& AText) { return AText.toStdString(); }
QString ToQt(const std::string& AText) { return QString::fromStdString(AText); }

const char* const XmlFilter = "Extended Markup Language (*.xml)|*.xml";

// The characters of a name that a marker name cannot hold, each after a blank.
std::string ForbiddenCharacters(const QString& AName) {
    QString out;
    for (QChar c : AName) {
        const bool allowed = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                             (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                             (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QLatin1Char('*');
        if (!allowed) out += QLatin1Char(' ') + c;
    }
    return ToStd(out);
}

// A spin box changed only through its arrows.
template <class TSpin>
TSpin* MakeSpin(const char* AName, double AMinimum, double AMaximum, double AStep, double AValue) {
    auto* spin = new TSpin;
    spin->setObjectName(QLatin1String(AName));
    spin->setRange(AMinimum, AMaximum);
    spin->setSingleStep(AStep);
    spin->setValue(AValue);
    // The template keyword is needed because findChild is called on a dependent type. The
    // read-only edit means typed input never reaches the value, so it stays inside the range and
    // on the step grid.
    if (auto* edit = spin->template findChild<QLineEdit*>()) edit->setReadOnly(true);
    return spin;
}

} // namespace

MarkerEditorPage::MarkerEditorPage(QWidget* AParent) : QWidget(AParent) {
    setObjectName(QStringLiteral("MarkerEditorPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    MarkerList = new QTreeWidget(this);
    MarkerList->setObjectName(QStringLiteral("MarkerList"));
    MarkerList->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("ID"), QStringLiteral("Type"),
                                 QStringLiteral("Colour"), QStringLiteral("Related"), QStringLiteral("Wave type")});
    MarkerList->setRootIsDecorated(false);
    MarkerList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    MarkerList->setSelectionBehavior(QAbstractItemView::SelectRows);
    MarkerList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MarkerList->setUniformRowHeights(true);
    MarkerList->header()->setSectionsClickable(true);
    MarkerList->header()->setSortIndicatorShown(true);
    const QFontMetrics metrics(MarkerList->font());
    // Widths are counted in 'M' advances: with a 10-pixel 'M', Name gets 120 px and ID 60 px. The
    // loop sets only the first five columns, so "Wave type" keeps its default width.
    const int widths[] = {12, 6, 11, 8, 11, 0};
    for (int column = 0; column < 5; ++column)
        MarkerList->setColumnWidth(column, metrics.horizontalAdvance(QLatin1Char('M')) * widths[column]);
    FRowPainter = InstallSortColumnPainting(MarkerList, MarkerSortColumn, false);
    FColourPainter = new MarkerColourDelegate(MarkerList);
    FColourPainter->SetSortColumn(MarkerSortColumn);
    MarkerList->setItemDelegateForColumn(ColourColumn, FColourPainter);
    // Room for eight rows at least, also while the editor is open.
    MarkerList->setMinimumHeight(MarkerList->header()->sizeHint().height() + 8 * (metrics.height() + 4) + 4);
    layout->addWidget(MarkerList, 1);

    auto* buttons = new QHBoxLayout;
    // Auto-default is turned off on each button so that, inside a dialog, none of them takes the
    // Enter key from the editor's fields.
    auto button = [this, buttons](QPushButton*& AButton, const char* AName, const char* ACaption) {
        AButton = new QPushButton(QLatin1String(ACaption), this);
        AButton->setObjectName(QLatin1String(AName));
        AButton->setAutoDefault(false);
        buttons->addWidget(AButton);
    };
    button(ButtonAdd, "ButtonAdd", "Add");
    button(ButtonUpdateMarker, "ButtonUpdateMarker", "Update");
    button(ButtonDelete, "ButtonDelete", "Delete");
    buttons->addStretch(1);
    button(ExportXMLButton, "ExportXMLButton", "Export to XML");
    button(ImportXMLButton, "ImportXMLButton", "Import from XML");
    // Update and Delete need a selection, and nothing is selected yet.
    ButtonUpdateMarker->setEnabled(false);
    ButtonDelete->setEnabled(false);
    layout->addLayout(buttons);

    BuildEditorPanel();
    layout->addWidget(PanelAddNewMarker);

    connect(MarkerList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int AColumn) {
        // itemChanged also fires when FillMarkerList sets check states. The FFilling test keeps
        // that from writing half-filled rows back into GlobalMarkers. Only column 0 carries the
        // active checkbox.
        if (!FFilling && AColumn == 0) MarkerListClick();
    });
    connect(MarkerList, &QTreeWidget::itemDoubleClicked, this, [this] { MarkerListDblClick(); });
    connect(MarkerList, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!FFilling) MarkerListSelectItem();
    });
    connect(MarkerList->header(), &QHeaderView::sectionClicked, this, &MarkerEditorPage::MarkerListColumnClick);
    connect(ButtonAdd, &QPushButton::clicked, this, &MarkerEditorPage::ButtonAddNew);
    connect(ButtonUpdateMarker, &QPushButton::clicked, this, &MarkerEditorPage::ButtonUpdate);
    connect(ButtonDelete, &QPushButton::clicked, this, &MarkerEditorPage::ButtonDeleteSelected);
    connect(ExportXMLButton, &QPushButton::clicked, this, &MarkerEditorPage::ExportXMLButtonClick);
    connect(ImportXMLButton, &QPushButton::clicked, this, &MarkerEditorPage::ImportXMLButtonClick);
    connect(AddNewMarker, &QPushButton::clicked, this, &MarkerEditorPage::AddNewMarkerClick);
    connect(CancelAdd, &QPushButton::clicked, this, &MarkerEditorPage::CancelAddNewMArker);
    // Type, refraction and Default each change which fields apply, so any change to them re-runs
    // the layout of the open panel.
    connect(NewMarkerType, &QComboBox::currentIndexChanged, this, [this] { EditorChoiceChanged(); });
    connect(NewMarkerRefraction, &QCheckBox::toggled, this, [this] { EditorChoiceChanged(); });
    connect(NewMarkerDefault, &QCheckBox::toggled, this, [this] { EditorChoiceChanged(); });

    FillMarkerList(true);
}

void MarkerEditorPage::BuildEditorPanel() {
    PanelAddNewMarker = new QFrame(this);
    PanelAddNewMarker->setObjectName(QStringLiteral("PanelAddNewMarker"));
    PanelAddNewMarker->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(PanelAddNewMarker);
    auto label = [this](QWidget* AControl, const char* ACaption) {
        auto* l = new QLabel(QLatin1String(ACaption), PanelAddNewMarker);
        l->setObjectName(AControl->objectName() + QStringLiteral("Label"));
        l->setBuddy(AControl);
        return l;
    };
    auto check = [this](const char* AName, const char* ACaption, bool AChecked) {
        auto* box = new QCheckBox(QLatin1String(ACaption), PanelAddNewMarker);
        box->setObjectName(QLatin1String(AName));
        box->setChecked(AChecked);
        return box;
    };
    auto bevel = [this](const char* AName) {
        auto* line = new QFrame(PanelAddNewMarker);
        line->setObjectName(QLatin1String(AName));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    };

    NewMarkerName = new QLineEdit(PanelAddNewMarker);
    NewMarkerName->setObjectName(QStringLiteral("NewMarkerName"));
    NewMarkerColor = new ColorPickButton(PanelAddNewMarker);
    NewMarkerColor->setObjectName(QStringLiteral("NewMarkerColor"));
    // The first colour shown before any Add. ButtonAddNew later replaces it with the preference
    // value.
    NewMarkerColor->SetColor(Tavo::MakeColor(128, 128, 0));
    NewMarkerType = new QComboBox(PanelAddNewMarker);
    NewMarkerType->setObjectName(QStringLiteral("NewMarkerType"));
    NewMarkerType->addItems({QStringLiteral("Undefined"), QStringLiteral("Block begin"), QStringLiteral("Block end"),
                             QStringLiteral("Single")});
    NewMarkerRelated = new QComboBox(PanelAddNewMarker);
    NewMarkerRelated->setObjectName(QStringLiteral("NewMarkerRelated"));
    NewMarkerDescription = new QLineEdit(PanelAddNewMarker);
    NewMarkerDescription->setObjectName(QStringLiteral("NewMarkerDescription"));
    NewMarkerActive = check("NewMarkerActive", "Marker active", true);
    NewMarkerWaveType = new QComboBox(PanelAddNewMarker);
    NewMarkerWaveType->setObjectName(QStringLiteral("NewMarkerWaveType"));
    NewMarkerWaveType->addItems({QStringLiteral("Undefined"), QStringLiteral("Primary"), QStringLiteral("Secondary"),
                                 QStringLiteral("Surface"), QStringLiteral("Tertiary")});
    // The spin boxes' values persist between openings. ButtonAddNew does not reset ID, wave type,
    // velocity, distance or takeoff, so a new marker starts from the last ones shown.
    NewMarkerID = MakeSpin<QSpinBox>("NewMarkerID", 0, 100000, 1, 0);
    NewMarkerVelocity =
        MakeSpin<QSpinBox>("NewMarkerVelocity", Tavo::MarkerVelocityMin, Tavo::MarkerVelocityMax, 100, 5000);
    NewMarkerDefault = check("NewMarkerDefault", "Default", false);
    NewMarkerUseSMT = check("NewMarkerUseSMT", "Use in SMT inversion", false);
    NewMarkerRefraction = check("NewMarkerRefraction", "Refracted wave", true);
    NewMarkerRefractionTop = check("NewMarkerRefractionTop", "Refracted from top", true);
    NewMarkerAdditionalDistance = MakeSpin<QDoubleSpinBox>(
        "NewMarkerAdditionalDistance", Tavo::MarkerAdditionalDistanceMin, Tavo::MarkerAdditionalDistanceMax, 10, 200);
    NewMarkerAdditionalDistance->setDecimals(3);
    NewMarkerTakeoff =
        MakeSpin<QDoubleSpinBox>("NewMarkerTakeoff", Tavo::MarkerTakeoffMin, Tavo::MarkerTakeoffMax, 1, 70);
    NewMarkerTakeoff->setDecimals(1);
    NewMarkerShortcut = new QComboBox(PanelAddNewMarker);
    NewMarkerShortcut->setObjectName(QStringLiteral("NewMarkerShortcut"));
    NewMarkerShortcut->addItem(QString());
    // Index 0 is the blank "no shortcut" entry, so letter 'A' sits at index 1 and 'Z' at index 26.
    // ButtonUpdate and AddNewMarkerClick both rely on this offset.
    for (char c = 'A'; c <= 'Z'; ++c) NewMarkerShortcut->addItem(QString(QLatin1Char(c)));
    NewMarkerShortcut->setCurrentIndex(0);
    NewMarkerShortcut->setEnabled(false);
    for (QWidget* control : {static_cast<QWidget*>(NewMarkerName), static_cast<QWidget*>(NewMarkerColor),
                             static_cast<QWidget*>(NewMarkerType), static_cast<QWidget*>(NewMarkerRelated),
                             static_cast<QWidget*>(NewMarkerDescription), static_cast<QWidget*>(NewMarkerWaveType),
                             static_cast<QWidget*>(NewMarkerID), static_cast<QWidget*>(NewMarkerVelocity),
                             static_cast<QWidget*>(NewMarkerAdditionalDistance),
                             static_cast<QWidget*>(NewMarkerTakeoff)})
        control->setMinimumWidth(110);

    int row = 0;
    grid->addWidget(label(NewMarkerName, "Name:"), row, 0);
    grid->addWidget(NewMarkerName, row, 1);
    grid->addWidget(label(NewMarkerColor, "Colour:"), row, 2);
    grid->addWidget(NewMarkerColor, row++, 3);
    grid->addWidget(label(NewMarkerType, "Marker type:"), row, 0);
    grid->addWidget(NewMarkerType, row, 1);
    grid->addWidget(label(NewMarkerRelated, "Related:"), row, 2);
    grid->addWidget(NewMarkerRelated, row++, 3);
    grid->addWidget(label(NewMarkerDescription, "Description:"), row, 0);
    grid->addWidget(NewMarkerDescription, row, 1);
    grid->addWidget(label(NewMarkerID, "ID:"), row, 2);
    grid->addWidget(NewMarkerID, row++, 3);
    grid->addWidget(NewMarkerActive, row, 1);
    grid->addWidget(NewMarkerShortcut, row++, 3);
    // The names "Bevel1" and "Bevel2" are looked up again by ShowMarkerEditor, so they must not
    // change.
    grid->addWidget(bevel("Bevel1"), row++, 0, 1, 4);
    grid->addWidget(label(NewMarkerWaveType, "Wave type:"), row, 0);
    grid->addWidget(NewMarkerWaveType, row, 1);
    grid->addWidget(label(NewMarkerVelocity, "Velocity [m/s]:"), row, 2);
    grid->addWidget(NewMarkerVelocity, row++, 3);
    grid->addWidget(NewMarkerUseSMT, row, 1);
    grid->addWidget(NewMarkerDefault, row++, 3);
    grid->addWidget(bevel("Bevel2"), row++, 0, 1, 4);
    grid->addWidget(NewMarkerRefraction, row, 1);
    grid->addWidget(NewMarkerRefractionTop, row++, 3);
    grid->addWidget(label(NewMarkerAdditionalDistance, "Additional distance [m]:"), row, 0);
    grid->addWidget(NewMarkerAdditionalDistance, row, 1);
    grid->addWidget(label(NewMarkerTakeoff, "Takeoff angle [deg]:"), row, 2);
    grid->addWidget(NewMarkerTakeoff, row++, 3);
    auto* buttons = new QHBoxLayout;
    AddNewMarker = new QPushButton(QStringLiteral("Add/update marker"), PanelAddNewMarker);
    AddNewMarker->setObjectName(QStringLiteral("AddNewMarker"));
    CancelAdd = new QPushButton(QStringLiteral("Cancel"), PanelAddNewMarker);
    CancelAdd->setObjectName(QStringLiteral("CancelAdd"));
    for (QPushButton* b : {AddNewMarker, CancelAdd}) b->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(AddNewMarker);
    buttons->addWidget(CancelAdd);
    grid->addLayout(buttons, row, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    PanelAddNewMarker->hide();
}

QWidget* MarkerEditorPage::Labelled(QWidget* AControl) const {
    // Finds the caption made by BuildEditorPanel's label lambda, which is named after the control
    // plus "Label". Checkboxes and the shortcut combo have no such label, so callers get null for
    // them.
    return PanelAddNewMarker->findChild<QLabel*>(AControl->objectName() + QStringLiteral("Label"));
}

void MarkerEditorPage::FillMarkerList(bool ASort) {
    FFilling = true;
    // FFilling stays set across clear and refill, so none of the itemChanged or
    // itemSelectionChanged signals fired here reach the handlers.
    MarkerList->clear();
    FillMarkerTypeList(Tavo::GlobalMarkers, MarkerList, false);
    FFilling = false;
    if (ASort) SortMarkerList();
}

void MarkerEditorPage::SortMarkerList() {
    const int column = MarkerSortColumn;
    const bool ascending = MarkerSortAscending;
    // The fourth argument is true only for the ID column (1) and the colour column, and false for
    // the text columns.
    SortRowsByColumn(MarkerList, column, ascending, column == 1 || column == ColourColumn);
    // Both painters are told the sort column so that they draw that column's cells differently.
    // The viewport update then repaints with the new column.
    FRowPainter->SetSortColumn(column);
    FColourPainter->SetSortColumn(column);
    MarkerList->header()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    MarkerList->viewport()->update();
}

void MarkerEditorPage::MarkerListColumnClick(int AColumn) {
    // Clicking the current column flips the direction; clicking another column sorts it ascending.
    // For example, Name then Name again gives ascending, then descending.
    if (AColumn == MarkerSortColumn) {
        MarkerSortAscending = !MarkerSortAscending;
    } else {
        MarkerSortColumn = AColumn;
        MarkerSortAscending = true;
    }
    SortMarkerList();
}

void MarkerEditorPage::MarkersChanged() { CurrentMainWindow().UpdateMarkerMenus(); }

// Copies each row's checkbox into GlobalMarkers, touching only definitions whose Active flag
// differs. Rows whose name is not found are skipped, and the menus are refreshed once at the end,
// only if something changed.
void MarkerEditorPage::MarkerListClick() {
    if (!Tavo::GlobalMarkers) return;
    bool changed = false;
    for (int i = 0; i < MarkerList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = MarkerList->topLevelItem(i);
        const std::string name = ToStd(row->text(0));
        const bool active = row->checkState(0) == Qt::Checked;
        const Tavo::MarkerDescription* definition = Tavo::GlobalMarkers->Find(name);
        if (!definition || definition->Active == active) continue;
        Tavo::GlobalMarkers->SetActive(name, active);
        changed = true;
    }
    if (changed) MarkersChanged();
}

void MarkerEditorPage::MarkerListDblClick() {
    // A double click may also have toggled the checkbox, so that state is stored before the editor
    // reloads the definition from GlobalMarkers.
    MarkerListClick();
    ButtonUpdate();
}

void MarkerEditorPage::MarkerListSelectItem() {
    // A new selection closes the editor, dropping any unsaved edits in it.
    PanelAddNewMarker->hide();
    const bool chosen = !MarkerList->selectedItems().isEmpty();
    ButtonDelete->setEnabled(chosen);
    ButtonUpdateMarker->setEnabled(chosen);
}

void MarkerEditorPage::FillRelatedNames() {
    NewMarkerRelated->clear();
    std::vector<std::string> names;
    if (Tavo::GlobalMarkers) Tavo::GlobalMarkers->FillStrings(&names);
    for (const std::string& name : names) NewMarkerRelated->addItem(ToQt(name));
    // Leaves no related marker chosen, so currentText is empty. AddNewMarkerClick refuses that for
    // every type but Single.
    NewMarkerRelated->setCurrentIndex(-1);
}

void MarkerEditorPage::ButtonAddNew() {
    NewMarkerName->clear();
    NewMarkerColor->SetColor(static_cast<Tavo::TColor>(Tavo::CurrentPreferences().Integer("MarkerColor")));
    // Index 3 is "Single", the one type that needs no related marker, so a fresh entry can be
    // added without choosing one.
    NewMarkerType->setCurrentIndex(3);
    FillRelatedNames();
    NewMarkerActive->setChecked(true);
    NewMarkerDescription->clear();
    // Default starts checked, which makes ShowMarkerEditor disable the velocity field.
    NewMarkerDefault->setChecked(true);
    NewMarkerUseSMT->setChecked(false);
    ShowMarkerEditor(true);
    NewMarkerName->setFocus();
}

void MarkerEditorPage::ButtonUpdate() {
    const QList<QTreeWidgetItem*> selected = MarkerList->selectedItems();
    Tavo::MarkerDescription definition;
    if (!selected.isEmpty() && Tavo::GlobalMarkers &&
        Tavo::GlobalMarkers->GetByName(ToStd(selected.first()->text(0)), &definition)) {
        NewMarkerName->setText(ToQt(definition.Name));
        NewMarkerColor->SetColor(definition.Color);
        // The related list must be refilled before its index is set, because FillRelatedNames
        // clears it and resets the index to -1.
        FillRelatedNames();
        // The combo indices are compared with the Tavo mt constants, so the item order must match
        // them. An out-of-range type gives index -1 and empty text, and AddNewMarkerClick then
        // rejects it as an empty type.
        NewMarkerType->setCurrentIndex(definition.MarkerType <= Tavo::mtSingle ? definition.MarkerType : -1);
        NewMarkerRelated->setCurrentIndex(NewMarkerRelated->findText(ToQt(definition.RelatedName), Qt::MatchExactly));
        NewMarkerActive->setChecked(definition.Active);
        NewMarkerDescription->setText(ToQt(definition.Description));
        // An unknown wave type shows as no choice. AddNewMarkerClick's max(0, …) stores that as 0.
        NewMarkerWaveType->setCurrentIndex(definition.WaveType <= Tavo::wtTertiary ? definition.WaveType : -1);
        NewMarkerID->setValue(definition.ID);
        NewMarkerRefraction->setChecked(definition.Refraction);
        NewMarkerRefractionTop->setChecked(definition.RefractionTop);
        NewMarkerVelocity->setValue(
            Tavo::TruncateToRange(definition.Velocity, NewMarkerVelocity->minimum(), NewMarkerVelocity->maximum()));
        NewMarkerAdditionalDistance->setValue(definition.AdditionalDistance);
        NewMarkerTakeoff->setValue(definition.Takeoff);
        NewMarkerDefault->setChecked(definition.Default);
        NewMarkerUseSMT->setChecked(definition.SMTInversion);
        // 'A' is 65, so subtracting 64 lands on the combo's letters: 'C' (67) gives index 3. Any
        // other value selects the blank entry 0.
        const int shortcut = definition.Shortcut >= 'A' && definition.Shortcut <= 'Z' ? definition.Shortcut - 64 : 0;
        NewMarkerShortcut->setCurrentIndex(shortcut);
        NewMarkerName->setFocus();
    } else {
        // With nothing selected, or a name no longer in GlobalMarkers, the panel still opens,
        // showing whatever the fields last held.
        ButtonUpdateMarker->setEnabled(false);
    }
    ShowMarkerEditor(true);
}

void MarkerEditorPage::ButtonDeleteSelected() {
    if (!Tavo::GlobalMarkers) return;
    // Rows are removed while FFilling is set, so the selection and item signals from the removal
    // are ignored. The button state is then recomputed once by MarkerListSelectItem.
    FFilling = true;
    try {
        DeleteSelectedMarkerTypes(Tavo::GlobalMarkers, MarkerList);
    } catch (const Orvanda::OrvException& e) {
        // A failed delete is only reported. The steps below still run, so the buttons and menus
        // follow whatever GlobalMarkers now holds.
        Tavo::ShowWarning(e.Message());
    }
    FFilling = false;
    MarkerListSelectItem();
    MarkersChanged();
}

void MarkerEditorPage::CancelAddNewMArker() { ShowMarkerEditor(false); }

void MarkerEditorPage::EditorChoiceChanged() {
    // Signals from filling the fields while the panel is hidden leave it hidden.
    if (!PanelAddNewMarker->isHidden()) ShowMarkerEditor(true);
}

void MarkerEditorPage::ShowMarkerEditor(bool AShow) {
    PanelAddNewMarker->setVisible(AShow);
    // While the panel is open, Update and Delete are disabled, so the list cannot be changed under
    // an open edit.
    ButtonUpdateMarker->setEnabled(!AShow);
    ButtonDelete->setEnabled(!AShow);
    if (!AShow) return;
    const bool blockEnd = NewMarkerType->currentIndex() == Tavo::mtBlockEnd;
    const bool refraction = NewMarkerRefraction->isChecked();
    for (QWidget* control :
         {static_cast<QWidget*>(NewMarkerWaveType), static_cast<QWidget*>(NewMarkerVelocity),
          static_cast<QWidget*>(NewMarkerDefault), static_cast<QWidget*>(NewMarkerUseSMT),
          static_cast<QWidget*>(NewMarkerRefraction), static_cast<QWidget*>(NewMarkerRefractionTop),
          static_cast<QWidget*>(NewMarkerAdditionalDistance), static_cast<QWidget*>(NewMarkerTakeoff)}) {
        // A block end carries only the fields above the first bevel. Its physics fields, their
        // labels and both bevels are hidden, not just disabled.
        control->setVisible(!blockEnd);
        if (QWidget* label = Labelled(control)) label->setVisible(!blockEnd);
    }
    for (const char* bevel : {"Bevel1", "Bevel2"})
        PanelAddNewMarker->findChild<QFrame*>(QLatin1String(bevel))->setVisible(!blockEnd);
    auto enable = [this](QWidget* AControl, bool AEnabled) {
        AControl->setEnabled(AEnabled);
        if (QWidget* label = Labelled(AControl)) label->setEnabled(AEnabled);
    };
    enable(NewMarkerWaveType, !blockEnd);
    enable(NewMarkerDefault, !blockEnd);
    // With Default checked, the velocity is not taken from this field, so it is greyed out.
    enable(NewMarkerVelocity, !blockEnd && !NewMarkerDefault->isChecked());
    enable(NewMarkerRefraction, !blockEnd);
    enable(NewMarkerRefractionTop, !blockEnd && refraction);
    enable(NewMarkerAdditionalDistance, !blockEnd && refraction);
    enable(NewMarkerTakeoff, !blockEnd && refraction);
    // SMT inversion applies only to a block begin of a primary wave. This check does not depend on
    // blockEnd, so it is evaluated on its own.
    enable(NewMarkerUseSMT, NewMarkerType->currentIndex() == Tavo::mtBlockBegin &&
                                NewMarkerWaveType->currentIndex() == Tavo::wtPrimary);
}

void MarkerEditorPage::AddNewMarkerClick() {
    // The name is trimmed first, so blanks at either end neither fail the character check nor get
    // stored. Blanks inside the name still do fail it.
    const QString name = NewMarkerName->text().trimmed();
    if (name.isEmpty()) {
        Tavo::ShowWarning("Marker name cannot be empty");
        return;
    }
    const std::string forbidden = ForbiddenCharacters(name);
    if (!forbidden.empty()) {
        // For example, the name "P.1" gives " .", and the warning names that one character.
        Tavo::ShowWarningWith("Marker cannot contain following character(s): %s%", forbidden);
        return;
    }
    if (NewMarkerType->currentText().trimmed().isEmpty()) {
        Tavo::ShowWarning("Marker type cannot be empty");
        return;
    }
    // Only the Single type (index 3) may be saved without a related marker.
    if (NewMarkerRelated->currentText().trimmed().isEmpty() && NewMarkerType->currentIndex() != Tavo::mtSingle) {
        Tavo::ShowWarning("Related marker field cannot be empty");
        return;
    }
    if (!Tavo::GlobalMarkers) return;
    // The name is stored as it was checked: without surrounding blanks.
    Tavo::MarkerDescription definition;
    definition.Name = ToStd(name);
    definition.Color = NewMarkerColor->Color();
    definition.MarkerType = static_cast<std::uint8_t>(NewMarkerType->currentIndex());
    definition.RelatedName = ToStd(NewMarkerRelated->currentText());
    definition.ID = NewMarkerID->value();
    definition.Description = ToStd(NewMarkerDescription->text());
    definition.Active = NewMarkerActive->isChecked();
    definition.WaveType = static_cast<std::uint8_t>(std::max(0, NewMarkerWaveType->currentIndex()));
    definition.Refraction = NewMarkerRefraction->isChecked();
    definition.RefractionTop = NewMarkerRefractionTop->isChecked();
    definition.Velocity = NewMarkerVelocity->value();
    definition.AdditionalDistance = NewMarkerAdditionalDistance->value();
    definition.Takeoff = NewMarkerTakeoff->value();
    definition.Default = NewMarkerDefault->isChecked();
    definition.SMTInversion = NewMarkerUseSMT->isChecked();
    // Index 0 is the blank entry and stores char(0). Any other index stores its letter, for
    // example index 2 stores 'B'.
    definition.Shortcut =
        NewMarkerShortcut->currentIndex() > 0 ? NewMarkerShortcut->currentText().at(0).toLatin1() : char(0);
    try {
        // A definition with the same name is deleted before the new one is added, so saving under
        // an existing name replaces it instead of adding a duplicate.
        if (Tavo::GlobalMarkers->GetByName(definition.Name, nullptr)) Tavo::GlobalMarkers->Delete(definition.Name);
        Tavo::GlobalMarkers->Add(definition);
    } catch (const Orvanda::OrvException& e) {
        Tavo::ShowWarning(e.Message());
    }
    PanelAddNewMarker->hide();
    // The list is refilled without re-sorting, so rows keep the order FillMarkerTypeList gives
    // them until the next header click.
    FillMarkerList(false);
    ShowMarkerEditor(false);
    MarkersChanged();
}

void MarkerEditorPage::ExportXMLButtonClick() {
    if (!Tavo::GlobalMarkers) return;
    std::unique_ptr<QFileDialog> dialog(CreateSaveDialog(this, QStringLiteral("Export file"),
                                                         ToQt(Tavo::GetDirectory(Tavo::dkOutput)),
                                                         QLatin1String(XmlFilter), QStringLiteral("xml"), 1,
                                                         QStringLiteral("markers.xml")));
    const QStringList files = ExecFileDialog(*dialog);
    if (files.isEmpty()) return;
    const std::string file = ToStd(files.first());
    bool saved = false;
    std::string reason;
    // Either SaveXML's own false result with its reason, or an OrvException's message, ends in the
    // same warning naming the file.
    try {
        saved = Tavo::GlobalMarkers->SaveXML(file, &reason);
    } catch (const Orvanda::OrvException& e) {
        saved = false;
        reason = e.Message();
    }
    if (!saved) Tavo::ShowWarningBecause("The marker definitions could not be exported to " + file + ".", reason);
}

void MarkerEditorPage::ImportMarkerSettings(const QString& AFileName, bool AQuiet) {
    if (!Tavo::GlobalMarkers) return;
    // A failed load always warns. AQuiet only suppresses the success message.
    if (!Tavo::GlobalMarkers->LoadXML(ToStd(AFileName)))
        Tavo::ShowWarning(ImportFailedWarning);
    else if (!AQuiet)
        Tavo::ShowInfo(ImportSucceededInfo);
}

void MarkerEditorPage::ImportMarkerFile(const QString& AFileName, bool AQuiet) {
    // Exceptions from the import are turned into warnings here, with the two specific kinds caught
    // first so that each gets its own prefix. Any other exception gets a bare message.
    try {
        ImportMarkerSettings(AFileName, AQuiet);
    } catch (const Orvanda::OrvEWrongOperation& e) {
        Tavo::ShowWarning(std::string("Import procedure failed. Missing key: ") + e.Message());
    } catch (const Orvanda::OrvEConversionError& e) {
        Tavo::ShowWarning(std::string("Import procedure failed. Conversion problem: ") + e.Message());
    } catch (const Orvanda::OrvException& e) {
        Tavo::ShowWarning(std::string("Import procedure failed. ") + e.Message());
    } catch (...) {
        Tavo::ShowWarning("Import procedure failed.");
    }
    // Runs whether or not the import succeeded, so the list and menus show whatever GlobalMarkers
    // holds after a partial load.
    FillMarkerList(false);
    MarkersChanged();
}

void MarkerEditorPage::ImportXMLButtonClick() {
    std::unique_ptr<QFileDialog> dialog(CreateOpenDialog(this, QStringLiteral("Import marker settings"),
                                                         ToQt(Tavo::GetDirectory(Tavo::dkRepository)),
                                                         QLatin1String(XmlFilter), QStringLiteral("xml"), 1,
                                                         QString()));
    const QStringList files = ExecFileDialog(*dialog);
    // A cancelled dialog still refills the list and refreshes the menus, the same as after an
    // import.
    if (files.isEmpty()) {
        FillMarkerList(false);
        MarkersChanged();
        return;
    }
    ImportMarkerFile(files.first(), false);
}
