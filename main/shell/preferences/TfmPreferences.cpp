/*
 * Builds the modal preferences window: a white navigation column of checkable buttons, a stack of
 * sixteen scrolling pages, and a strip with Apply, Close and Help. Each setting control is made by
 * MakeSetting from its entry in the preference table, given that entry's control name as
 * objectName and registered in FControls under it; command buttons are kept in FCommands the same
 * way. The name lookups (Control, Edit, Button, Command, Number, Text, Checked) answer the rest of
 * the program, which reaches this window through the preferences and shell services it installs.
 * The constructor must build every page before it sets the defaults and binds the change signals,
 * since both find controls by name. A change enables Apply, which saves through TrySaveSettings.
 */
#include "main/shell/preferences/TfmPreferences.h"

#include "graph/OrvDirectoryDialog.h"
#include "main/core/OrvException.h"
#include "main/core/globals/GeneralData.h"
#include "main/core/lists/NumberList.h"
#include "main/core/manual/ManualOpener.h"
#include "main/core/map/MapBase.h"
#include "main/core/messages/MessageBoxes.h"
#include "main/core/network/NetFileInfo.h"
#include "main/core/platform/Numbers.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/ui/ColorPickButton.h"
#include "main/core/ui/CutCellTexts.h"
#include "main/core/ui/MainWindowLink.h"
#include "main/core/ui/NumberEdit.h"
#include "main/core/ui/QuitRequests.h"
#include "main/engine/VelocityModelBase.h"
#include "main/shell/markers/MarkerEditorPage.h"
#include "main/shell/preferences/ModelPicture.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

// Set by the first window constructed while it is null, and cleared only by the destructor of that
// same window.
TfmPreferences* fmPreferences = nullptr;

using Tavo::PreferenceKind;

namespace {

// The preferences windows alive, each installed as the current preferences over the one before.
std::vector<TfmPreferences*>& LiveWindows() {
    // A function-local static, so the list exists before the first window is constructed; each
    // constructor appends its window and each destructor removes it.
    static std::vector<TfmPreferences*> windows;
    return windows;
}

} // namespace

// Indexed by page tag. The constructor adds the pages to FPages in tag order and BuildNavigation
// stores each button in FNavigation at the same tag, so one index names the entry, the stack page
// and the button. Each entry gives a group heading, a caption, objectNames for the navigation
// button and the page, and a help topic. Tag 15 comes last here but is listed after Markers in the
// navigation.
const TfmPreferences::PageInfo TfmPreferences::Pages[16] = {
    {"Application", "Katalogi", "Default directories", "TabDirectories", "pw01"},
    {"Application", "Interfejs", "User interface", "TabPersonal", "pw02"},
    {"Application", "ModelGeologiczny", "Simple velocity model", "TabGeologicalModel", "pw03"},
    {"Application", "ModelTomograficzny", "Extended velocity model", "TabTomographicModel", "pw04"},
    {"Seismogram window", "OgolneSejsmogramy", "General properties", "TabOgolneSejsmogramy", "pw05"},
    {"Seismogram window", "OknoSejsmogramow", "Seismogram tab", "TabOknoSejsmogramu", "pw06"},
    {"Seismogram window", "Markery", "Markers", "TabMarkery", "pw07"},
    {"Seismogram window", "PrzetwarzanieWstepne", "Signal processing", "TabPrzetwarzanieWstepne", "pw08"},
    {"Seismogram window", "OknoSieci", "Network tab", "TabOknoSieci", "pw09"},
    {"Network window", "SiecOgolne", "General properties", "TabOgolneSiec", "pw10"},
    {"Solution window", "RozwiazanieOgolne", "General properties", "TabRozwiazanieOgolne", "pw11"},
    {"Plugins", "WtyczkiOdczytu", "Signal plugins", "TabWtyczkiOdczytu", "pw12"},
    {"Plugins", "WtyczkiPrzetwarzania", "Processing plugins", "TabWtyczkiPrzetwarzania", "pw13"},
    {"Advanced", "DodatkoweWlasnosci", "Additional properties", "TabDodatkoweWlasnosci", "pw14"},
    {"Solution window", "Rozwiazanie", "Tensor solution", "TabRozwiazanie", "pw15"},
    {"Seismogram window", "MarkerProperties", "Seismogram picking", "TabMarkerProperties", "0"},
};

namespace {

// The order of the navigation buttons (by Tag).
constexpr int NavigationOrder[] = {0, 1, 2, 3, 4, 5, 7, 8, 6, 15, 9, 10, 14, 11, 12, 13};

// Settings whose change does not enable Apply (they are in force at once all the same).
constexpr std::string_view SilentSettings[] = {"MaxCircleRadius", "MinCircleRadius", "RadiusStep", "MarginValue",
                                               "PWaveName"};

// Shown by CheckNumberList when DepthData fails its check. The limit of 20 is passed in
// separately, so the text and the number must be kept in step by hand.
const char* const DepthDataWarning =
    "Error in in string. Please separate depths with ''|'' sign. Maximum 20 values is allowed.";
const char* const VelocityDataWarning =
    "Error in in string. Please separate velocities with ''|'' sign. Maximum 20 values is allowed.";
// Shown by DepthsExit, which checks its own limit of 12.
const char* const DepthsWarning =
    "Error in in string. Please separate depths with ''|'' sign. Maximum 12 values is allowed.";

// Conversions between QString and the std::string used by the settings code: Q reads UTF-8 char
// strings and std::string, and S goes the other way.
QString Q(const char* AText) { return QString::fromUtf8(AText); }
QString Q(const std::string& AText) { return QString::fromStdString(AText); }
std::string S(const QString& AText) { return AText.toStdString(); }

// A bold label. It has no owner until a layout places it, unless AParent is given.
QLabel* Heading(const QString& AText, QWidget* AParent = nullptr) {
    auto* label = new QLabel(AText, AParent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QGroupBox* Group(const char* ACaption) { return new QGroupBox(Q(ACaption)); }

QLabel* Unit(const char* AText) { return new QLabel(Q(AText)); }

// A row of a grid: caption, control and an optional unit; the labels are added to ALabels.
void AddRow(QGridLayout* AGrid, const char* ACaption, QWidget* AControl, const char* AUnit = nullptr,
            std::vector<QWidget*>* ALabels = nullptr) {
    // The grid's current row count becomes the new row's index, so each call appends below the
    // rows already there.
    const int row = AGrid->rowCount();
    auto* caption = new QLabel(Q(ACaption));
    // Ties the caption to its control, so focus moves to the control through the caption.
    caption->setBuddy(AControl);
    AGrid->addWidget(caption, row, 0);
    AGrid->addWidget(AControl, row, 1);
    // Collects the caption and the unit label so that the caller can enable, hide or rename them
    // together with the control. FSimpleModelControls and the voltage row both use this.
    if (ALabels) ALabels->push_back(caption);
    if (!AUnit) return;
    QLabel* unit = Unit(AUnit);
    AGrid->addWidget(unit, row, 2);
    if (ALabels) ALabels->push_back(unit);
}

QGridLayout* Grid(QWidget* AParent) {
    auto* grid = new QGridLayout(AParent);
    // Only column 3, after caption, control and unit, takes spare width, so the first three keep
    // their natural sizes and everything sits on the left.
    grid->setColumnStretch(3, 1);
    return grid;
}

// Every lookup by name ends here when the name is missing or has the wrong type, so a misspelled
// control name fails at once with an exception instead of returning null.
[[noreturn]] void UnknownSetting(std::string_view AName) {
    throw Orvanda::OrvEWrongOperation(
        ("Preferences: there is no setting named \"" + std::string(AName) + "\".").c_str());
}

// A linear scan over the five names in SilentSettings.
bool IsSilent(std::string_view AName) {
    for (std::string_view name : SilentSettings)
        if (name == AName) return true;
    return false;
}

} // namespace

// --- Construction ---

TfmPreferences::TfmPreferences(QWidget* AOwner)
    : QDialog(AOwner), FVelocityModel(std::make_unique<Tavo::VelocityModelBase>()),
      FMapOverlay(std::make_unique<Tavo::MapBase>()) {
    setObjectName(QStringLiteral("fmPreferences"));
    setWindowTitle(QStringLiteral("Preferences"));
    setModal(true);
    // A callable member; Button2Click tests it before the call, so it can be replaced or cleared.
    OpenManual = [](const std::string& ATopic) { Tavo::OpenManualAt(ATopic); };
    // Parented to the window, so Qt deletes it along with the window.
    DirDialog = new Orvanda::TOrvDirectoryDialog(this);
    DirDialog->setObjectName(QStringLiteral("DirDialog"));
    DirDialog->Style = Orvanda::DirStyle(Orvanda::odsDirsOnly);

    // Zero margins and spacing let the navigation panel and the bottom strip reach the window's
    // edges.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    outer->addLayout(body, 1);

    // Navigation panel: white, group headings and flat buttons.
    auto* navigation = new QFrame;
    navigation->setObjectName(QStringLiteral("NavigationPanel"));
    // Without autoFillBackground the frame would not paint its palette's Window colour, and the
    // white would not show.
    navigation->setAutoFillBackground(true);
    QPalette white = navigation->palette();
    white.setColor(QPalette::Window, Qt::white);
    navigation->setPalette(white);
    navigation->setFrameShape(QFrame::StyledPanel);
    auto* navigationLayout = new QVBoxLayout(navigation);
    navigationLayout->setContentsMargins(8, 8, 8, 8);
    navigationLayout->setSpacing(1);
    // Fills FNavigation, which KatalogiClick uses later in the constructor.
    BuildNavigation(navigationLayout);
    body->addWidget(navigation);

    FPages = new QStackedWidget;
    FPages->setObjectName(QStringLiteral("PageControl"));
    // Pages are added in tag order, so a stack index equals a page tag; KatalogiClick and
    // ShowControl rely on this.
    for (int tag = 0; tag < 16; ++tag) FPages->addWidget(BuildPage(tag));
    body->addWidget(FPages, 1);

    // Bottom strip.
    auto* strip = new QFrame;
    strip->setFrameShape(QFrame::StyledPanel);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(8, 6, 8, 6);
    stripLayout->addStretch(1);
    // MakeCommand stores these buttons in FCommands under "Apply", "Button1" and "Button2".
    FApply = MakeCommand("Apply", "Apply");
    QPushButton* close = MakeCommand("Button1", "Close");
    QPushButton* help = MakeCommand("Button2", "Help");
    for (QPushButton* b : {FApply, close, help}) {
        b->setMinimumWidth(90);
        stripLayout->addWidget(b);
    }
    outer->addWidget(strip);
    connect(FApply, &QPushButton::clicked, this, &TfmPreferences::ApplyChanges);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(help, &QPushButton::clicked, this, &TfmPreferences::Button2Click);

    // Every setting starts at its default; the store's values arrive with LoadSettings.
    for (const Tavo::PreferenceSetting& setting : Tavo::PreferenceSettings()) SetToDefault(setting);
    // The signals are connected only after every default is in place, so setting the defaults does
    // not enable Apply. Values loaded later do fire these signals, which is why showEvent disables
    // Apply again.
    BindChangeEvents();
    FApply->setEnabled(false);
    // Shows the first page, checks its navigation button and sets its help topic.
    KatalogiClick(0);
    resize(825, 670);

    // Each Install call returns the object it replaces. That object is kept so that the destructor
    // can restore it.
    FPreviousPreferences = Tavo::InstallPreferences(this);
    FPreviousServices = Tavo::InstallShellServices(this);
    LiveWindows().push_back(this);
    // Only the first live window becomes fmPreferences; later windows leave it as it is.
    if (!fmPreferences) fmPreferences = this;
}

TfmPreferences::~TfmPreferences() {
    if (fmPreferences == this) fmPreferences = nullptr;
    // Restores the earlier preferences only while this window is still the installed one; a window
    // installed over this one stays in place.
    if (&Tavo::CurrentPreferences() == this) Tavo::InstallPreferences(FPreviousPreferences);
    if (&Tavo::CurrentShellServices() == this) Tavo::InstallShellServices(FPreviousServices);
    // Windows may go in any order: one installed over this window falls back to what this one
    // replaced, never to this window once it is gone.
    std::vector<TfmPreferences*>& live = LiveWindows();
    // The erase-remove idiom takes this window out of the live list before the others are
    // relinked.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // Example: A is built, then B, so B's FPreviousPreferences is A. If A goes first, B is current
    // and nothing is reinstalled, but B's previous becomes whatever A replaced. When B goes later
    // it restores that object and never the destroyed A.
    for (TfmPreferences* other : live) {
        if (other->FPreviousPreferences == this) other->FPreviousPreferences = FPreviousPreferences;
        if (other->FPreviousServices == this) other->FPreviousServices = FPreviousServices;
    }
}

void TfmPreferences::BuildNavigation(QVBoxLayout* ALayout) {
    // Starts empty. No page has an empty group, so the first page always opens with a heading.
    const char* group = "";
    for (int tag : NavigationOrder) {
        const PageInfo& page = Pages[tag];
        // A heading is added each time the group changes along NavigationOrder. Each group is
        // contiguous in that order, so there are exactly six headings: Application, Seismogram
        // window, Network window, Solution window, Plugins and Advanced.
        if (std::string_view(group) != page.Group) {
            group = page.Group;
            QLabel* heading = Heading(Q(group));
            // Spacing goes before every heading except the first one.
            if (ALayout->count() > 0) ALayout->addSpacing(10);
            ALayout->addWidget(heading);
        }
        auto* button = new QPushButton(Q(page.Caption));
        button->setObjectName(Q(page.Button));
        // Records the page tag that the button shows.
        button->setProperty("Tag", tag);
        button->setFlat(true);
        button->setCheckable(true);
        // Checkable, auto-exclusive buttons that share a parent act as radio buttons, so checking
        // one page's button unchecks the rest.
        button->setAutoExclusive(true);
        // Keeps Enter in a text field from clicking a navigation button as the dialog's default
        // button.
        button->setAutoDefault(false);
        button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 3px 10px 3px 14px; }"
                                             "QPushButton:checked { background: #d6e7ff; }"));
        // The tag is captured by value, so each button opens its own page.
        connect(button, &QPushButton::clicked, this, [this, tag] { KatalogiClick(tag); });
        FNavigation[tag] = button;
        ALayout->addWidget(button);
    }
    ALayout->addStretch(1);
}

QWidget* TfmPreferences::BuildPage(int ATag) {
    const PageInfo& info = Pages[ATag];
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(14, 12, 14, 12);
    // For tag 0 the heading reads "Application | Default directories".
    QLabel* heading = Heading(Q(info.Group) + QStringLiteral(" | ") + Q(info.Caption));
    heading->setObjectName(Q(info.Page) + QStringLiteral("Heading"));
    layout->addWidget(heading);
    layout->addSpacing(6);
    // Each page builder registers its controls as it goes. Tags outside 0-15 give a page holding
    // only the heading.
    switch (ATag) {
    case 0: BuildDirectoriesPage(layout); break;
    case 1: BuildPersonalPage(layout); break;
    case 2: BuildGeologicalModelPage(layout); break;
    case 3: BuildTomographicModelPage(layout); break;
    case 4: BuildGeneralSeismogramPage(layout); break;
    case 5: BuildSeismogramTabPage(layout); break;
    case 6: BuildMarkersPage(layout); break;
    case 7: BuildSignalProcessingPage(layout); break;
    case 8: BuildNetworkTabPage(layout); break;
    case 9: BuildNetworkWindowPage(layout); break;
    case 10: BuildSolutionGeneralPage(layout); break;
    case 11: BuildSignalPluginsPage(layout); break;
    case 12: BuildProcessingPluginsPage(layout); break;
    case 13: BuildAdditionalPage(layout); break;
    case 14: BuildTensorSolutionPage(layout); break;
    case 15: BuildPickingPage(layout); break;
    default: break;
    }
    // Pushes the page's content to the top. The Markers page adds its editor with stretch 100, so
    // the editor takes most of that space.
    layout->addStretch(1);
    // Each page scrolls, so that nothing is cut on a small screen.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(Q(info.Page));
    // Lets the content widget follow the viewport's width, so scrolling happens only vertically
    // while the content fits across.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

QWidget* TfmPreferences::MakeSetting(const char* AName, const char* ACaption) {
    // The table entry decides which kind of widget is made; a control name that is not in the
    // table throws.
    const Tavo::PreferenceSetting* setting = Tavo::FindPreferenceByControl(AName);
    if (!setting) UnknownSetting(AName);
    QWidget* control = nullptr;
    const Tavo::PreferenceRange& range = setting->Range;
    switch (setting->Kind) {
    case PreferenceKind::Bool:
        // The Bool settings named ChannelDefaultStatus… become radio buttons, which
        // BuildAdditionalPage then gathers into one group. Every other Bool setting becomes a
        // check box. A null caption gives an empty text.
        if (std::string_view(AName).starts_with("ChannelDefaultStatus"))
            control = new QRadioButton(Q(ACaption ? ACaption : ""));
        else
            control = new QCheckBox(Q(ACaption ? ACaption : ""));
        break;
    case PreferenceKind::Int: {
        auto* edit = new QLineEdit;
        // Integer fields get tag 1 and the other plain number fields get tag 0. Each tag is set
        // before BindNumberEdit attaches the edit.
        edit->setProperty(NumberEditTagProperty, 1);
        BindNumberEdit(edit);
        edit->setMaximumWidth(110);
        control = edit;
        break;
    }
    case PreferenceKind::Spin:
    case PreferenceKind::Real:
    case PreferenceKind::Position:
        // A number whose range has no spin form gets a plain line edit.
        if (!range.IsSpin()) {
            auto* edit = new QLineEdit;
            edit->setProperty(NumberEditTagProperty, 0);
            BindNumberEdit(edit);
            edit->setMaximumWidth(110);
            control = edit;
        } else if (range.Decimals == 0 && setting->Kind != PreferenceKind::Real) {
            auto* spin = new QSpinBox;
            // The int() casts truncate the bounds and the step; a step of 0.5 would become 0.
            spin->setRange(int(range.Min), int(range.Max));
            spin->setSingleStep(int(range.Step));
            control = spin;
        } else {
            auto* spin = new QDoubleSpinBox;
            spin->setDecimals(range.Decimals);
            spin->setRange(range.Min, range.Max);
            spin->setSingleStep(range.Step);
            // Numbers show with the program's decimal point, whatever the desktop's language.
            spin->setLocale(QLocale::c());
            control = spin;
        }
        // Matches both spin types; line edits skip this block.
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(control)) {
            // Values change only through the arrows (and the arrow keys), in the spin's step.
            if (auto* edit = spin->findChild<QLineEdit*>()) edit->setReadOnly(true);
            spin->setMinimumWidth(110);
            spin->setMaximumWidth(140);
        }
        break;
    case PreferenceKind::Colour: {
        auto* button = new ColorPickButton;
        button->setToolTip(QStringLiteral("Choose colour"));
        control = button;
        break;
    }
    case PreferenceKind::Text:
        control = new QLineEdit;
        break;
    case PreferenceKind::Path: {
        auto* edit = new QLineEdit;
        // Read-only: a path changes only through its Change… button, the copy button or SetFolder.
        edit->setReadOnly(true);
        control = edit;
        break;
    }
    // These kinds have no single widget made here. Index settings are radio groups from
    // MakeRadioGroup, and File settings are kept in the MapFile and VelocityModelFile strings, so
    // asking for them throws.
    case PreferenceKind::Index:
    case PreferenceKind::File:
        UnknownSetting(AName);
    }
    // The objectName equals the table's control name, which is the key FControls and every lookup
    // use.
    control->setObjectName(Q(AName));
    Register(control);
    return control;
}

QButtonGroup* TfmPreferences::MakeRadioGroup(const char* AName, const char* ACaption,
                                             std::initializer_list<const char*> AItems, QWidget** ABox) {
    auto* box = new QGroupBox(Q(ACaption));
    // The box is named AName plus "Box". The group itself carries AName, so the group is what
    // Register stores and what loading and saving use. The radios are named AName plus their id,
    // for example "qf0", "qf1" and "qf2".
    box->setObjectName(Q(AName) + QStringLiteral("Box"));
    auto* layout = new QVBoxLayout(box);
    // A QButtonGroup is not a widget; parenting it to the box means it is deleted along with the
    // box.
    auto* group = new QButtonGroup(box);
    group->setObjectName(Q(AName));
    int id = 0;
    for (const char* item : AItems) {
        auto* radio = new QRadioButton(Q(item));
        radio->setObjectName(Q(AName) + QString::number(id));
        layout->addWidget(radio);
        // Ids count from 0 in item order. StoredText writes checkedId and ApplyStoredText picks
        // button(id), so the stored number is the item's position.
        group->addButton(radio, id++);
    }
    Register(group);
    *ABox = box;
    return group;
}

// Keyed by objectName. A second object with the same name replaces the first in the map.
void TfmPreferences::Register(QObject* AControl) { FControls[S(AControl->objectName())] = AControl; }

QPushButton* TfmPreferences::MakeCommand(const char* AName, const char* ACaption) {
    auto* button = new QPushButton(Q(ACaption));
    button->setObjectName(Q(AName));
    button->setAutoDefault(false);
    // Keyed by name for Command; a repeated name keeps only the last button.
    FCommands[AName] = button;
    return button;
}

QLabel* TfmPreferences::AddFileCommands(QVBoxLayout* ALayout, std::initializer_list<CommandSpec> ACommands,
                                        const char* ALabelName) {
    auto* buttons = new QHBoxLayout;
    for (const CommandSpec& command : ACommands) {
        QPushButton* button = MakeCommand(command.Name, command.Caption);
        // Handler is a member function of this window, connected directly to the click.
        connect(button, &QPushButton::clicked, this, command.Handler);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    ALayout->addLayout(buttons);
    auto* label = new QLabel;
    label->setObjectName(Q(ALabelName));
    // Plain text, so a file name with markup characters is shown as it is.
    label->setTextFormat(Qt::PlainText); // names the loaded file
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ALayout->addWidget(label);
    return label;
}

void TfmPreferences::BindChangeEvents() {
    // Covers every registered control, including the radio groups and the ChannelDefaultStatus
    // radios that sit inside one.
    for (const auto& [name, control] : FControls) {
        // Silent settings get no connection, so changing them leaves Apply as it is.
        if (IsSilent(name)) continue;
        // The two axis boxes get their own handlers, which keep them exclusive and then enable
        // Apply as well.
        if (name == "DateAxis") {
            connect(Button(name), &QAbstractButton::toggled, this, &TfmPreferences::DateAxisClick);
        } else if (name == "SamplesAxis") {
            connect(Button(name), &QAbstractButton::toggled, this, &TfmPreferences::SamplesAxisClick);
        } else if (auto* button = qobject_cast<ColorPickButton*>(control)) {
            connect(button, &ColorPickButton::ColorChosen, this, &TfmPreferences::EnableApplyButton);
        } else if (auto* check = qobject_cast<QAbstractButton*>(control)) {
            connect(check, &QAbstractButton::toggled, this, &TfmPreferences::EnableApplyButton);
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            connect(edit, &QLineEdit::textChanged, this, &TfmPreferences::EnableApplyButton);
        } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
            connect(spin, &QSpinBox::valueChanged, this, &TfmPreferences::EnableApplyButton);
        } else if (auto* real = qobject_cast<QDoubleSpinBox*>(control)) {
            connect(real, &QDoubleSpinBox::valueChanged, this, &TfmPreferences::EnableApplyButton);
        } else if (auto* group = qobject_cast<QButtonGroup*>(control)) {
            // idToggled fires for the button being unchecked and for the one being checked; only
            // the checked one enables Apply.
            connect(group, &QButtonGroup::idToggled, this, [this](int, bool AChecked) {
                if (AChecked) EnableApplyButton();
            });
        }
    }
}

// --- Pages ---

void TfmPreferences::BuildDirectoriesPage(QVBoxLayout* APage) {
    // One directory row: caption, edit control name, Change button name, the tag passed to
    // NewDirectory, and an optional button that copies the input directory.
    struct Row {
        const char* Caption;
        const char* Edit;
        const char* Change;
        int Tag;
        const char* Copy;
    };
    const Row rows[] = {
        {"Default input directory (input waveform files):", "InputDirectory", "Button3", 1, nullptr},
        {"Default output directory (inversion output files):", "OutputDirectory", "Button6", 2, "Button5"},
        {"Default network directory (network configuration files):", "NetworkDirectory", "Button7", 3, nullptr},
        {"Default export directory (exported files):", "ExportDirectory", "Button4", 4, "Button8"},
    };
    for (const Row& row : rows) {
        APage->addWidget(new QLabel(Q(row.Caption)));
        auto* line = new QHBoxLayout;
        line->addWidget(MakeSetting(row.Edit), 1);
        QPushButton* change = MakeCommand(row.Change, "Change...");
        change->setProperty("Tag", row.Tag);
        connect(change, &QPushButton::clicked, this, [this, tag = row.Tag] { NewDirectory(tag); });
        line->addWidget(change);
        APage->addLayout(line);
        // Only the output and export rows get a copy button.
        if (row.Copy) {
            QPushButton* copy = MakeCommand(row.Copy, "Same as default input directory");
            const std::string target = row.Edit;
            connect(copy, &QPushButton::clicked, this, [this, target] {
                // Copies the input directory's text as it stands. Apply is then enabled whether or
                // not the text changed.
                Edit(target)->setText(Edit("InputDirectory")->text());
                FApply->setEnabled(true);
            });
            auto* copyLine = new QHBoxLayout;
            copyLine->addWidget(copy);
            copyLine->addStretch(1);
            APage->addLayout(copyLine);
        }
        APage->addSpacing(8);
    }
    // The PDF viewer is found by the manual opener; its path is kept but not shown.
    auto* pdfLabel = new QLabel(QStringLiteral("Path to PDF reader"));
    pdfLabel->setObjectName(QStringLiteral("PDFPathLabel"));
    // Still made and registered, so the PDF path is loaded and saved like any other setting while
    // it stays hidden.
    QWidget* pdf = MakeSetting("PDFPath");
    pdfLabel->hide();
    pdf->hide();
    APage->addWidget(pdfLabel);
    APage->addWidget(pdf);
}

void TfmPreferences::BuildPersonalPage(QVBoxLayout* APage) {
    auto* top = new QWidget;
    QGridLayout* grid = Grid(top);
    grid->setContentsMargins(0, 0, 0, 0);
    AddRow(grid, "Default user:", MakeSetting("DefaultOperator"));
    APage->addWidget(top);

    QGroupBox* menu = Group("Main menu");
    QGridLayout* colours = Grid(menu);
    AddRow(colours, "Menu selection", MakeSetting("SelectionColor"));
    AddRow(colours, "Menu selection border", MakeSetting("SelectionFrameColor"));
    AddRow(colours, "Menu background", MakeSetting("BackgroundColor"));
    AddRow(colours, "Disabled menu font", MakeSetting("DisabledFontColor"));
    AddRow(colours, "Enabled menu font", MakeSetting("EnabledFontColor"));
    AddRow(colours, "Menu icon background", MakeSetting("IconBackgroundColor"));
    // A check box on the next free row, spanning the caption, control and unit columns.
    colours->addWidget(MakeSetting("OldStyleMenu", "Enable old style menu"), colours->rowCount(), 0, 1, 3);
    APage->addWidget(menu);

    QGroupBox* markers = Group("Seismogram markers");
    QGridLayout* markerGrid = Grid(markers);
    AddRow(markerGrid, "Standard markers", MakeSetting("MarkerColor"));
    // The deviation-bar colours of the spectral module are set by the program only.
    for (const char* hidden : {"VPlusColor", "VMinusColor"}) {
        QWidget* control = MakeSetting(hidden);
        control->hide();
        markerGrid->addWidget(control, markerGrid->rowCount(), 0);
    }
    APage->addWidget(markers);

    QGroupBox* other = Group("Other application properties");
    auto* otherLayout = new QVBoxLayout(other);
    otherLayout->addWidget(MakeSetting("UpdateMessage", "Update notification"));
    otherLayout->addWidget(MakeSetting("FeatureSpectralAnalysis", "Spectral analysis module"));
    auto* note = new QLabel(QStringLiteral("(You need to restart the application)"));
    // Indented so that the note sits under the check boxes' captions.
    note->setIndent(22);
    otherLayout->addWidget(note);
    APage->addWidget(other);
}

void TfmPreferences::BuildGeologicalModelPage(QVBoxLayout* APage) {
    APage->addWidget(Heading(QStringLiteral("Simplified geological model")));
    auto* picture = new ModelPicture;
    picture->setObjectName(QStringLiteral("ModelImage"));
    APage->addWidget(picture, 0, Qt::AlignLeft);

    auto* layers = new QWidget;
    QGridLayout* grid = Grid(layers);
    grid->setContentsMargins(0, 4, 0, 4);
    // The plunge and trend rows give their labels to FSimpleModelControls, so they dim with the
    // simple model. Density's labels are left out and stay enabled.
    AddRow(grid, "Plunge:", MakeSetting("dp"), "[ deg ]", &FSimpleModelControls);
    AddRow(grid, "Trend:", MakeSetting("dd"), "[ deg ]", &FSimpleModelControls);
    AddRow(grid, "Density:", MakeSetting("Density"), "[ kg/m³ ]");
    APage->addWidget(layers);

    // One tinted row per wave: velocity, attenuation, its correction switch, and the take-off
    // angle and additional path of the refracted waves (set by the configuration tool only).
    auto* waves = new QWidget;
    auto* table = new QGridLayout(waves);
    table->setContentsMargins(0, 0, 0, 0);
    table->setHorizontalSpacing(8);
    const char* headings[] = {"P-wave velocities:", "P-wave attenuation:", "", "Takeoff angle:",
                              "Additional distance:"};
    // Column headings sit in row 0, columns 1-5. The last two head controls that are hidden, so
    // they are hidden too; all five dim with the simple model.
    for (int c = 0; c < 5; ++c) {
        auto* label = new QLabel(Q(headings[c]));
        if (c >= 3) label->hide();
        FSimpleModelControls.push_back(label);
        table->addWidget(label, 0, c + 1);
    }
    // One wave row: caption, velocity, attenuation, correction switch, and the take-off and
    // distance controls, which only the refracted waves have, plus the row's tint.
    struct Wave {
        const char* Caption;
        const char* V;
        const char* Q;
        const char* UseQ;
        const char* Takeoff;
        const char* Distance;
        QColor Tint;
    };
    const Wave rows[] = {
        {"Direct wave:", "V", "Q", "UseQ", nullptr, nullptr, QColor(0xC9, 0xFF, 0xC9)},
        {"Refracted wave (top):", "Va", "Qa", "UseQa", "aa", "AdditionalVADistance", QColor(0xAD, 0xAB, 0xFF)},
        {"Refracted wave (bottom):", "Vb", "Qb", "UseQb", "bb", "AdditionalVBDistance", QColor(0xFF, 0xBF, 0xBF)},
    };
    // Row 0 holds the headings, so the waves start at row 1.
    int row = 1;
    for (const Wave& wave : rows) {
        auto* tint = new QFrame;
        tint->setAutoFillBackground(true);
        QPalette palette = tint->palette();
        palette.setColor(QPalette::Window, wave.Tint);
        tint->setPalette(palette);
        // A filled frame spanning columns 0-3 tints the row behind its caption and controls.
        table->addWidget(tint, row, 0, 1, 4);
        auto* label = new QLabel(Q(wave.Caption));
        label->setContentsMargins(6, 0, 6, 0);
        FSimpleModelControls.push_back(label);
        table->addWidget(label, row, 0);
        QWidget* v = MakeSetting(wave.V);
        auto* vLine = new QHBoxLayout;
        vLine->setSpacing(6);
        vLine->addWidget(v);
        QLabel* unit = Unit("[ m/s ]");
        FSimpleModelControls.push_back(unit);
        vLine->addWidget(unit);
        table->addLayout(vLine, row, 1);
        QWidget* q = MakeSetting(wave.Q);
        table->addWidget(q, row, 2);
        QWidget* useQ = MakeSetting(wave.UseQ, "Use correction");
        table->addWidget(useQ, row, 3);
        FSimpleModelControls.insert(FSimpleModelControls.end(), {v, q, useQ});
        // Only the refracted waves carry take-off and distance settings. They are placed in
        // columns 4 and 5, under the hidden headings; comparing the pointer name with wave.Takeoff
        // works because name takes the same pointers.
        if (wave.Takeoff) {
            for (const char* name : {wave.Takeoff, wave.Distance}) {
                QWidget* hidden = MakeSetting(name);
                hidden->hide();
                FSimpleModelControls.push_back(hidden);
                table->addWidget(hidden, row, name == wave.Takeoff ? 4 : 5);
            }
        }
        ++row;
    }
    table->setColumnStretch(6, 1);
    APage->addWidget(waves);
    // Edit throws unless these two controls are line edits, which holds only while their ranges
    // give no spin form. AddRow has collected only the labels, so the controls themselves are
    // added here.
    FSimpleModelControls.push_back(Edit("dp"));
    FSimpleModelControls.push_back(Edit("dd"));
}

void TfmPreferences::BuildTomographicModelPage(QVBoxLayout* APage) {
    APage->addWidget(MakeSetting("FeatureTomography",
                                 "Use extended tomography models (application needs to be restarted)"));
    APage->addSpacing(6);
    APage->addWidget(MakeSetting("UseModel", "Use precalculated 1D velocity model"));
    // The returned label is kept, so UpdateVelocityModelControls can show which model file is
    // loaded.
    FModelFileLabel = AddFileCommands(APage,
                                      {{"TomoModel", "Load model", &TfmPreferences::TomoModelClick},
                                       {"ExportTomoModel", "Export as XML", &TfmPreferences::ExportTomoXML},
                                       {"DeleteTomoModel", "Remove model", &TfmPreferences::DeleteTomoModelClick}},
                                      "TomoModelFile");

    FTomoTable = new QTreeWidget;
    FTomoTable->setObjectName(QStringLiteral("TomoTable"));
    FTomoTable->setRootIsDecorated(false);
    FTomoTable->setUniformRowHeights(true);
    // The table only shows the model, so rows cannot be selected.
    FTomoTable->setSelectionMode(QAbstractItemView::NoSelection);
    FTomoTable->setHeaderLabels({QStringLiteral("Distance [km]"), QStringLiteral("Depth [km]"),
                                 QStringLiteral("Takeoff angle [deg]"), QStringLiteral("Angle of incidence [deg]"),
                                 QStringLiteral("Ray length [km]"),
                                 QStringLiteral("Average velocity along ray [km/s]")});
    FTomoTable->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    FTomoTable->setMinimumHeight(200);
    APage->addWidget(FTomoTable, 1);

    APage->addSpacing(6);
    QWidget* use1D = MakeSetting("UseModel1D", "Use 1D (layered cake) velocity model");
    APage->addWidget(use1D);
    auto* layers = new QWidget;
    QGridLayout* grid = Grid(layers);
    grid->setContentsMargins(0, 0, 0, 0);
    // UseModel1D, the layer labels and then the two edits all go into FLayerControls, which is
    // disabled while UseModel is checked.
    FLayerControls.push_back(use1D);
    AddRow(grid, "Layer tops [km] (separated with | )", MakeSetting("DepthData"), nullptr, &FLayerControls);
    AddRow(grid, "Layer P-wave velocities [km/s] (separated with | )", MakeSetting("VelocityData"), nullptr,
           &FLayerControls);
    grid->setColumnStretch(1, 1);
    // Undoes the stretch that Grid put on column 3, so the edit column takes the spare width.
    grid->setColumnStretch(3, 0);
    APage->addWidget(layers);
    FLayerControls.push_back(Edit("DepthData"));
    FLayerControls.push_back(Edit("VelocityData"));
    // Each list is checked when editing ends: at most 20 numbers, at least one, separated by "|".
    connect(Edit("DepthData"), &QLineEdit::editingFinished, this,
            [this] { CheckNumberList(Edit("DepthData"), 20, DepthDataWarning); });
    connect(Edit("VelocityData"), &QLineEdit::editingFinished, this,
            [this] { CheckNumberList(Edit("VelocityData"), 20, VelocityDataWarning); });
}

void TfmPreferences::BuildGeneralSeismogramPage(QVBoxLayout* APage) {
    QGroupBox* reading = Group("File reading");
    auto* readingLayout = new QVBoxLayout(reading);
    readingLayout->addWidget(MakeSetting("ShowVersionInfo", "Show file version warning dialog"));
    readingLayout->addWidget(MakeSetting("ShowReport", "Always show report window"));
    APage->addWidget(reading);

    QGroupBox* qsf = Group("QSF file handling");
    auto* qsfLayout = new QVBoxLayout(qsf);
    qsfLayout->addWidget(
        MakeSetting("IgnoreQSF12", "Ignore additional data while reading QSF files version 1.2 (obsolete)"));
    qsfLayout->addWidget(MakeSetting("AutosaveMarkers", "Always try to save markers back to QSF file"));
    qsfLayout->addWidget(
        MakeSetting("ForceReadLoc", "Force read location data from QSF file and overwrite existing ones"));
    APage->addWidget(qsf);

    QGroupBox* command = Group("Command line for signal plugin:");
    auto* commandLayout = new QVBoxLayout(command);
    // KeepCommandLineTerminated keeps this field ending with ";" while it is typed in.
    commandLayout->addWidget(MakeSetting("CommandLine"));
    APage->addWidget(command);
}

void TfmPreferences::BuildSeismogramTabPage(QVBoxLayout* APage) {
    QGroupBox* colours = Group("Seismogram window colours");
    QGridLayout* colourGrid = Grid(colours);
    AddRow(colourGrid, "Graph background:", MakeSetting("GraphColor"));
    AddRow(colourGrid, "Waveform:", MakeSetting("PlotColor"));
    AddRow(colourGrid, "Zoom marker:", MakeSetting("ZoomColor"));
    AddRow(colourGrid, "Axes/markers description:", MakeSetting("AxesColor"));
    APage->addWidget(colours);

    QGroupBox* navigation = Group("Navigation in seismogram window");
    QGridLayout* grid = Grid(navigation);
    AddRow(grid, "Time window zoom percent", MakeSetting("TimeWindowZoom"), "[ % ]");
    AddRow(grid, "Time window move percent (fast)", MakeSetting("TimeWindowForwardFast"), "[ % ]");
    AddRow(grid, "Time window move percent (slow)", MakeSetting("TimeWindowForwardSlow"), "[ % ]");
    AddRow(grid, "Horizontal zoom percent:", MakeSetting("MagnificationFactorX"), "[ % ]");
    AddRow(grid, "Vertical zoom percent:", MakeSetting("MagnificationFactorY"), "[ % ]");
    APage->addWidget(navigation);

    // DateAxisClick and SamplesAxisClick let at most one of these two be checked; both may be off.
    APage->addWidget(MakeSetting("DateAxis", "Absolute time value for time axis"));
    APage->addWidget(MakeSetting("SamplesAxis", "Sample number for time axis"));
    APage->addWidget(MakeSetting("DoNotSelect", "Do not use selection mode"));
    APage->addWidget(MakeSetting("Antialiasing", "Seismogram antialiasing (decreases perfomance)"));
    APage->addWidget(MakeSetting("MultipleChannelPicking", "Set marker on all components (experimental)"));
}

void TfmPreferences::BuildMarkersPage(QVBoxLayout* APage) {
    // The page takes the height the other pages leave to their closing stretch.
    MarkerEditor = new MarkerEditorPage;
    // Filled on each show by showEvent.
    APage->addWidget(MarkerEditor, 100);
}

void TfmPreferences::BuildSignalProcessingPage(QVBoxLayout* APage) {
    QGroupBox* processing = Group("Signal processing");
    auto* grid = new QGridLayout(processing);
    // Column 6 takes the spare width, so columns 0-3 stay compact.
    grid->setColumnStretch(6, 1);
    int row = 0;
    grid->addWidget(MakeSetting("RemoveMean", "Remove mean"), row++, 0, 1, 6);
    grid->addWidget(MakeSetting("RemoveTrend", "Remove linear trend"), row++, 0, 1, 6);
    grid->addWidget(MakeSetting("MovingAverageFilter", "Moving average filter"), row, 0);
    grid->addWidget(new QLabel(QStringLiteral("Filter length:")), row, 1, Qt::AlignRight);
    grid->addWidget(MakeSetting("MAvFilterLength"), row, 2);
    grid->addWidget(Unit("[ samples ]"), row++, 3);
    // Each filter takes two rows: the on switch and its order, then the two-pass switch, the
    // cutoff and "Hz". Tracing row: mean 0, trend 1, moving average 2, low-pass 3-4, high-pass
    // 5-6, amplification 7.
    const struct {
        const char* Use;
        const char* Caption;
        const char* Order;
        const char* Cutoff;
        const char* TwoPass;
    } filters[] = {
        {"LPFilter", "Use low-pass filter (Butterworth)", "LPOrder", "LPCutoff", "LPTwoPass"},
        {"HPFilter", "Use high-pass filter (Butterworth)", "HPOrder", "HPCutoff", "HPTwoPass"},
    };
    for (const auto& filter : filters) {
        grid->addWidget(MakeSetting(filter.Use, filter.Caption), row, 0);
        grid->addWidget(new QLabel(QStringLiteral("Order:")), row, 1, Qt::AlignRight);
        grid->addWidget(MakeSetting(filter.Order), row++, 2);
        grid->addWidget(MakeSetting(filter.TwoPass, "Minimize phase shift"), row, 0);
        grid->addWidget(new QLabel(QStringLiteral("-3dB:")), row, 1, Qt::AlignRight);
        grid->addWidget(MakeSetting(filter.Cutoff), row, 2);
        grid->addWidget(Unit("[ Hz ]"), row++, 3);
    }
    grid->addWidget(new QLabel(QStringLiteral("Default amplification factor:")), row, 0, 1, 2);
    grid->addWidget(MakeSetting("AmplificationFactor"), row++, 2);
    APage->addWidget(processing);

    QGroupBox* inversion = Group("Preparation for the seismic moment tensor inversion");
    auto* layout = new QVBoxLayout(inversion);
    layout->addWidget(MakeSetting("JacknifeTest", "Station Jacknife test"));
    layout->addWidget(MakeSetting("DepthTest", "Depth test"));
    auto* depths = new QGridLayout;
    depths->setContentsMargins(22, 0, 0, 0);
    depths->addWidget(new QLabel(QStringLiteral("Depths relative to the event [m] (separated with | ):")), 0, 0);
    depths->addWidget(MakeSetting("Depths"), 1, 0);
    layout->addLayout(depths);
    layout->addWidget(MakeSetting("IgnoreAOI", "Ignore angle of incidence (I=0[deg])"));
    layout->addWidget(MakeSetting("SuppressHighAOI", "Suppress influence of high incidence angles"));
    layout->addWidget(MakeSetting("TreatAsL", "Treat seismogram as L component (experimental)"));
    APage->addWidget(inversion);
    // Checked by DepthsExit when editing ends.
    connect(Edit("Depths"), &QLineEdit::editingFinished, this, &TfmPreferences::DepthsExit);
}

void TfmPreferences::BuildNetworkTabPage(QVBoxLayout* APage) {
    QGroupBox* overlay = Group("Network map overlay");
    // The layout is created on the group box, so the buttons and the file label land inside it.
    FMapFileLabel = AddFileCommands(new QVBoxLayout(overlay),
                                    {{"LoadMap", "Load map", &TfmPreferences::LoadMapClick},
                                     {"DeleteMap", "Remove map", &TfmPreferences::DeleteMapClick},
                                     {"ExportMapButton", "Export as XML", &TfmPreferences::ExportMapButtonClick}},
                                    "MapFileName");
    APage->addWidget(overlay);
    SetMapButtons(false);

    QGroupBox* map = Group("Network map");
    auto* columns = new QHBoxLayout(map);
    auto* checks = new QVBoxLayout;
    checks->addWidget(MakeSetting("ShowStationsName", "Show station names"));
    checks->addWidget(MakeSetting("ShowDistance", "Show distance circles"));
    checks->addWidget(MakeSetting("ShowCheckedStationsOnly", "Show selected stations only"));
    checks->addWidget(MakeSetting("ShowRays", "Show source-receiver rays"));
    checks->addWidget(MakeSetting("ReverseOrientation", "Reverse orientation of XY axis"));
    checks->addWidget(MakeSetting("ReverseX", "Reverse horizontal axis direction"));
    checks->addWidget(MakeSetting("ReverseY", "Reverse vertical axis direction"));
    checks->addStretch(1);
    columns->addLayout(checks);
    QWidget* fittingBox = nullptr;
    // Ids 0 and 1 follow the item order and are what gets stored.
    MakeRadioGroup("BorderFitting", "Map border fitting", {"According to network", "According to overlay boundaries"},
                   &fittingBox);
    auto* right = new QVBoxLayout;
    right->addWidget(fittingBox);
    right->addStretch(1);
    columns->addLayout(right);
    APage->addWidget(map);

    QGroupBox* sizes = Group("Map drawing");
    QGridLayout* grid = Grid(sizes);
    AddRow(grid, "Map quality (1-best):", MakeSetting("MapExactness"));
    // Maximum and minimum radius, radius step and margin are silent settings: changing them does
    // not enable Apply.
    AddRow(grid, "Maximum value of circle radius:", MakeSetting("MaxCircleRadius"), "[ m ]");
    AddRow(grid, "Minimum value of circle radius:", MakeSetting("MinCircleRadius"), "[ m ]");
    AddRow(grid, "Radius step:", MakeSetting("RadiusStep"), "[ m ]");
    AddRow(grid, "Map margin:", MakeSetting("MarginValue"), "[ % ]");
    APage->addWidget(sizes);
}

void TfmPreferences::BuildNetworkWindowPage(QVBoxLayout* APage) {
    QGroupBox* defaults = Group("Default parameters for network file");
    QGridLayout* grid = Grid(defaults);
    AddRow(grid, "Number of stations:", MakeSetting("ChCount"));
    AddRow(grid, "Sample rate:", MakeSetting("FRate"), "[ Hz ]");
    // The recorder's voltage range is kept but no longer shown.
    std::vector<QWidget*> voltage;
    // AddRow puts the caption first and the unit second in voltage. They are renamed Label7 and
    // Label8 because showEvent finds and hides them by these names, together with ZakresPomiarowy.
    AddRow(grid, "Voltage:", MakeSetting("ZakresPomiarowy"), "[ mV ]", &voltage);
    voltage[0]->setObjectName(QStringLiteral("Label7"));
    voltage[1]->setObjectName(QStringLiteral("Label8"));
    APage->addWidget(defaults);
}

void TfmPreferences::BuildSolutionGeneralPage(QVBoxLayout* APage) {
    APage->addWidget(MakeSetting("AutoViewResult", "Automatically show solution window"));
    APage->addWidget(
        MakeSetting("SMTHints", "Show channel hint window on the seismic moment tensor solution graph"));
    APage->addWidget(MakeSetting("AdditionalStats", "Show additional statistics"));
    QWidget* box = nullptr;
    // Ids 0-2 in item order are stored for qf.
    MakeRadioGroup("qf", "Quality factor",
                   {"Number of channels", "Number of channels and network configuration",
                    "Scaled number number of channels and network configuration"},
                   &box);
    APage->addWidget(box);
}

namespace {

// A plug-in page: the list of loaded plug-ins and the details of the selected one (label captions
// and objectNames in pairs).
QTreeWidget* AddPluginList(QVBoxLayout* APage, const char* AName, const QStringList& AColumns,
                           std::initializer_list<std::pair<const char*, const char*>> ADetails) {
    APage->addWidget(Heading(QStringLiteral("Active plugins")));
    auto* list = new QTreeWidget;
    list->setObjectName(Q(AName));
    list->setRootIsDecorated(false);
    list->setHeaderLabels(AColumns);
    ShowCutCellTexts(list);
    APage->addWidget(list, 1);
    QGroupBox* details = Group("Details");
    QGridLayout* grid = Grid(details);
    // Each pair is a caption and an objectName. The value labels start empty and wrap long text.
    for (const auto& [caption, name] : ADetails) {
        auto* value = new QLabel;
        value->setObjectName(Q(name));
        value->setWordWrap(true);
        AddRow(grid, caption, value);
    }
    // The value column takes the spare width, so long details wrap inside it.
    grid->setColumnStretch(1, 1);
    APage->addWidget(details);
    return list;
}

} // namespace

void TfmPreferences::BuildSignalPluginsPage(QVBoxLayout* APage) {
    // Filled by the reader plug-in host.
    QTreeWidget* list = AddPluginList(APage, "SignalPlugins",
                                      {QStringLiteral("Name"), QStringLiteral("Format"), QStringLiteral("Version"),
                                       QStringLiteral("Description")},
                                      {{"Plugin name:", "PluginName"},
                                       {"Plugin author:", "PluginAuthor"},
                                       {"Plugin version:", "PluginVersion"},
                                       {"Plugin description:", "PluginDescription"},
                                       {"Formats:", "PluginFormats"}});
    // The callbacks are optional members; when one is empty, the signal does nothing.
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (OnSignalPluginsClick) OnSignalPluginsClick();
    });
    // Registered in FCommands, so it can be found with Command.
    QPushButton* reload = MakeCommand("ReloadSignalPluginsButton", "Reload");
    connect(reload, &QPushButton::clicked, this, [this] {
        if (OnReloadPlugins) OnReloadPlugins();
    });
    APage->addWidget(reload, 0, Qt::AlignLeft);
}

void TfmPreferences::BuildProcessingPluginsPage(QVBoxLayout* APage) {
    // Filled by the processing plug-in host.
    QTreeWidget* list = AddPluginList(APage, "ProcessingPluginsList",
                                      {QStringLiteral("Name"), QStringLiteral("Author"), QStringLiteral("Version"),
                                       QStringLiteral("Menu caption"), QStringLiteral("Description")},
                                      {{"Plugin name:", "PName"},
                                       {"Plugin author:", "PAuthor"},
                                       {"Plugin version:", "PVersion"},
                                       {"Plugin menu name:", "PMenuName"},
                                       {"Plugin description:", "PDescription"}});
    // Several plug-ins can be selected at once for Remove.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* buttons = new QHBoxLayout;
    QPushButton* remove = MakeCommand("RemoveProcessingPluginsButton", "Remove");
    remove->setEnabled(false);
    QPushButton* reload = MakeCommand("ReloadProcessingPluginsButton", "Reload");
    buttons->addWidget(remove);
    buttons->addWidget(reload);
    buttons->addStretch(1);
    APage->addLayout(buttons);
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this, list, remove] {
        // Remove is enabled only while something is selected, and it starts disabled.
        remove->setEnabled(!list->selectedItems().isEmpty());
        if (OnProcessingPluginsListClick) OnProcessingPluginsListClick();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (OnRemoveProcessingPlugins) OnRemoveProcessingPlugins();
    });
    connect(reload, &QPushButton::clicked, this, [this] {
        if (OnReloadPlugins) OnReloadPlugins();
    });
}

void TfmPreferences::BuildAdditionalPage(QVBoxLayout* APage) {
    auto* warning = new QLabel(QStringLiteral(
        "The parameters gathered in this tab are available only in development version of application. "
        "Notice, that any change in these parameters can cause instability of the program or even the crash "
        "of application."));
    warning->setWordWrap(true);
    warning->setObjectName(QStringLiteral("AdvancedWarning"));
    APage->addWidget(warning);

    auto* channel = Group("Channel activity flag");
    auto* channelLayout = new QVBoxLayout(channel);
    // Parented to the box, so the group is deleted along with it.
    auto* statuses = new QButtonGroup(channel);
    statuses->setObjectName(QStringLiteral("UpdateChannelStatus"));
    const char* captions[] = {"Depends on seismogram existence", "Depends on station status",
                              "Depends on seismogram existence and station status"};
    // The radios are named ChannelDefaultStatus1-3 and get group ids 0-2. GetChannelDefaultStatus
    // and SetChannelDefaultStatus map them the same way, and StoredText saves UpdateChannelStatus
    // through GetChannelDefaultStatus, not through checkedId.
    for (int i = 0; i < 3; ++i) {
        const std::string name = "ChannelDefaultStatus" + std::to_string(i + 1);
        QWidget* radio = MakeSetting(name.c_str(), captions[i]);
        channelLayout->addWidget(radio);
        // The cast holds because MakeSetting makes radio buttons for every name starting with
        // ChannelDefaultStatus.
        statuses->addButton(static_cast<QAbstractButton*>(radio), i);
    }
    // The group is registered after its radios under UpdateChannelStatus, so it is loaded as an
    // Index setting.
    Register(statuses);
    APage->addWidget(channel);

    auto* advanced = Group("Advanced parameters");
    auto* advancedLayout = new QVBoxLayout(advanced);
    advancedLayout->addWidget(MakeSetting("LoadDlls", "Load plugins into memory"));
    advancedLayout->addWidget(MakeSetting("AskSurroundSelection", "Ask about marker surrounding after selection"));
    APage->addWidget(advanced);

    auto* printing = Group("Solution printing properties");
    QGridLayout* grid = Grid(printing);
    AddRow(grid, "Default printer font:", MakeSetting("DefaultFontName"));
    QWidget* scale = MakeSetting("InMemoryScale");
    // findChild searches only children. If scale is a spin box, its inner editor is renamed Edit2;
    // if scale is itself a line edit, nothing is renamed.
    if (auto* buddy = scale->findChild<QLineEdit*>()) buddy->setObjectName(QStringLiteral("Edit2"));
    AddRow(grid, "DC solution scaling compression value", scale);
    AddRow(grid, "Print margin (inches):", MakeSetting("DefaultMargin"));
    // Spans the caption, control and unit columns on the next free row.
    grid->addWidget(MakeSetting("Force8Bit", "Force 8-bit print mode"), grid->rowCount(), 0, 1, 3);
    APage->addWidget(printing);

    auto* maintenance = Group("Program maintenance");
    auto* buttons = new QHBoxLayout(maintenance);
    QPushButton* creator = MakeCommand("buttonRunCreator", "Run configuration tool");
    QPushButton* repair = MakeCommand("buttonRepair", "Repair file associations");
    buttons->addWidget(creator);
    buttons->addWidget(repair);
    buttons->addStretch(1);
    APage->addWidget(maintenance);
    connect(creator, &QPushButton::clicked, this, [this] {
        if (OnRunCreator) OnRunCreator();
    });
    connect(repair, &QPushButton::clicked, this, &TfmPreferences::buttonRepairClick);
}

void TfmPreferences::BuildTensorSolutionPage(QVBoxLayout* APage) {
    QGroupBox* stations = Group("Station marker properties");
    auto* stationLayout = new QGridLayout(stations);
    QWidget* plusBox = nullptr;
    QWidget* minusBox = nullptr;
    // The radio ids follow the item order, 0-3 for each symbol group.
    MakeRadioGroup("PlusSymbol", "Compressional arrival (up)", {"Circles", "Squares", "Plus", "Filled circle"},
                   &plusBox);
    MakeRadioGroup("MinusSymbol", "Dilatational arrival (down)", {"Circles", "Squares", "Minus", "Empty circle"},
                   &minusBox);
    stationLayout->addWidget(plusBox, 0, 0);
    stationLayout->addWidget(minusBox, 0, 1);
    stationLayout->addWidget(MakeSetting("st", "Show stations"), 1, 0);
    stationLayout->addWidget(MakeSetting("ShowStationNames", "Show station names"), 1, 1);
    stationLayout->setColumnStretch(2, 1);
    APage->addWidget(stations);

    QGroupBox* ball = Group("Beach ball elements and projection type");
    auto* ballLayout = new QHBoxLayout(ball);
    auto* elements = new QVBoxLayout;
    elements->addWidget(MakeSetting("ax", "Show P/T axes"));
    elements->addWidget(MakeSetting("dc", "Show best double-couple lines"));
    elements->addWidget(MakeSetting("ShowCenter", "Show center cross"));
    elements->addStretch(1);
    ballLayout->addLayout(elements);
    QWidget* projection = nullptr;
    // Ids 0 and 1 in item order are stored for wu.
    MakeRadioGroup("wu", "Projection type", {"Equal area (Schmidt)", "Equal angle (Wulff)"}, &projection);
    ballLayout->addWidget(projection);
    ballLayout->addStretch(1);
    APage->addWidget(ball);

    QGroupBox* shading = Group("Shading");
    QGridLayout* grid = Grid(shading);
    AddRow(grid, "Compressional arrivals:", MakeSetting("PlusColor"));
    AddRow(grid, "Dilatational arrivals:", MakeSetting("MinusColor"));
    AddRow(grid, "Shade colour (form):", MakeSetting("SolutionColor"));
    AddRow(grid, "Shade colour (printer):", MakeSetting("SolutionColorPrinter"));
    APage->addWidget(shading);

    APage->addWidget(MakeSetting(
        "UseCairo", "Use new drawing library (experimental, display may not work entirely correct)"));
}

void TfmPreferences::BuildPickingPage(QVBoxLayout* APage) {
    APage->addWidget(MakeSetting("UseKeyboardShortcuts", "Use keyboard shortcuts for picking"));
    auto* aic = new QWidget;
    QGridLayout* grid = Grid(aic);
    grid->setContentsMargins(0, 6, 0, 6);
    AddRow(grid, "Number of sample before P onset expected:", MakeSetting("AICBefore"), "[ samples ]");
    AddRow(grid, "Number of sample after P onset expected:", MakeSetting("AICAfter"), "[ samples ]");
    AddRow(grid, "Shift after P onset expected:", MakeSetting("AICShift"), "[ samples ]");
    APage->addWidget(aic);

    QGroupBox* wave = Group("Plot overlay marker of expected S-wave arrival");
    QGridLayout* waveGrid = Grid(wave);
    // PWaveName is a silent setting: editing it does not enable Apply.
    AddRow(waveGrid, "P marker name", MakeSetting("PWaveName"));
    AddRow(waveGrid, "P wave velocity", MakeSetting("PWaveVelocity"), "[ m/s ]");
    AddRow(waveGrid, "P/S velocity ratio", MakeSetting("PSRatio"));
    APage->addWidget(wave);
}

// --- Live answers ---

QObject* TfmPreferences::Control(std::string_view AName) const {
    // Returns null for an unknown name; Edit, Button and Command throw instead.
    auto it = FControls.find(AName);
    return it == FControls.end() ? nullptr : it->second;
}

QLineEdit* TfmPreferences::Edit(std::string_view AName) const {
    // qobject_cast of a null pointer gives null, so both a missing name and a wrong type throw.
    auto* edit = qobject_cast<QLineEdit*>(Control(AName));
    if (!edit) UnknownSetting(AName);
    return edit;
}

QPushButton* TfmPreferences::Command(std::string_view AName) const {
    auto it = FCommands.find(AName);
    if (it == FCommands.end()) UnknownSetting(AName);
    // Command throws for a name that MakeCommand never registered.
    return it->second;
}

QAbstractButton* TfmPreferences::Button(std::string_view AName) const {
    auto* button = qobject_cast<QAbstractButton*>(Control(AName));
    if (!button) UnknownSetting(AName);
    return button;
}

bool TfmPreferences::Checked(std::string_view AControl) const {
    // The precalculated model is in use only while one is loaded.
    if (AControl == "UseModel") return Button(AControl)->isChecked() && VelocityModel() != nullptr;
    // Checkable buttons answer with their state. Anything else counts as true when its Number is
    // non-zero; a line edit holding "0.5" gives 0.5, so it is true.
    if (auto* button = qobject_cast<QAbstractButton*>(Control(AControl)); button && button->isCheckable())
        return button->isChecked();
    return Number(AControl) != 0;
}

double TfmPreferences::Number(std::string_view AControl) const {
    QObject* control = Control(AControl);
    // An unregistered name goes through Text, which answers only for VelocityModelFile and MapFile
    // and throws for any other; a file name that does not parse as a number gives 0.
    if (!control) {
        double value = 0;
        return Tavo::TryStrToFloatAnySeparator(Text(AControl), value) ? value : 0;
    }
    // A colour is returned as its numeric value.
    if (auto* button = qobject_cast<ColorPickButton*>(control)) return button->Color();
    if (qobject_cast<QAbstractButton*>(control)) return Checked(AControl) ? 1 : 0;
    if (auto* spin = qobject_cast<QSpinBox*>(control)) return spin->value();
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(control)) return spin->value();
    // checkedId is -1 when no button in the group is checked.
    if (auto* group = qobject_cast<QButtonGroup*>(control)) return group->checkedId();
    double value = 0;
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return Tavo::TryStrToFloatAnySeparator(S(edit->text()), value) ? value : 0;
    return 0;
}

std::string TfmPreferences::Text(std::string_view AControl) const {
    QObject* control = Control(AControl);
    // The two file settings have no control and are answered from their strings.
    if (!control) {
        if (AControl == "VelocityModelFile") return VelocityModelFile;
        if (AControl == "MapFile") return MapFile;
        UnknownSetting(AControl);
    }
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return S(edit->text());
    // A real spin box is formatted with FloatToStr, so its text matches what StoredText saves.
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(control)) return Tavo::FloatToStr(spin->value());
    // Integer-valued controls go through Number and are truncated to a whole number before
    // formatting.
    if (qobject_cast<ColorPickButton*>(control) || qobject_cast<QSpinBox*>(control) ||
        qobject_cast<QButtonGroup*>(control))
        return Tavo::IntToStr(static_cast<std::int64_t>(Number(AControl)));
    // What remains is a button, stored as "1" or "0".
    return Checked(AControl) ? "1" : "0";
}

const Tavo::VelocityModelBase* TfmPreferences::VelocityModel() const {
    // The model object always exists; FModelLoaded decides whether callers see it.
    return FModelLoaded ? FVelocityModel.get() : nullptr;
}

const Tavo::MapBase* TfmPreferences::MapOverlay() const { return FMapLoaded ? FMapOverlay.get() : nullptr; }

// Each directory is read straight from its edit, and Edit throws if the control is missing.
std::string TfmPreferences::OutputDirectory() const { return S(Edit("OutputDirectory")->text()); }
std::string TfmPreferences::InputDirectory() const { return S(Edit("InputDirectory")->text()); }
std::string TfmPreferences::NetworkDirectory() const { return S(Edit("NetworkDirectory")->text()); }
std::string TfmPreferences::ExportDirectory() const { return S(Edit("ExportDirectory")->text()); }
std::string TfmPreferences::PDFPath() const { return S(Edit("PDFPath")->text()); }
void TfmPreferences::SetPDFPath(const std::string& APath) { Edit("PDFPath")->setText(Q(APath)); }

bool TfmPreferences::OpenWithDesktop(const std::string& ATarget) {
    // An empty target is refused without calling the desktop.
    if (ATarget.empty()) return false;
    const QString target = Q(ATarget);
    // A leading "/" marks a local path that becomes a file URL, so "/data/report.pdf" opens as a
    // file. Anything else must parse as a strict URL.
    const QUrl url = target.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(target) : QUrl(target, QUrl::StrictMode);
    // False when the URL is invalid or the desktop cannot open it.
    return url.isValid() && QDesktopServices::openUrl(url);
}

Tavo::MenuColours TfmPreferences::MenuColoursInUse() const {
    // Number returns a double, so each colour is narrowed to 32 bits.
    auto colour = [this](const char* AName) { return static_cast<std::uint32_t>(Number(AName)); };
    Tavo::MenuColours colours;
    colours.Selection = colour("SelectionColor");
    colours.SelectionFrame = colour("SelectionFrameColor");
    colours.Background = colour("BackgroundColor");
    colours.DisabledFont = colour("DisabledFontColor");
    colours.EnabledFont = colour("EnabledFontColor");
    colours.IconBackground = colour("IconBackgroundColor");
    return colours;
}

void TfmPreferences::SetFolder(std::string_view AControl, const std::string& AFolder) {
    const Tavo::PreferenceSetting* setting = Tavo::FindPreferenceByControl(AControl);
    // Only Path settings can be set this way; any other name throws.
    if (!setting || setting->Kind != PreferenceKind::Path) UnknownSetting(AControl);
    Edit(AControl)->setText(Q(AFolder));
}

void TfmPreferences::SetSettingText(std::string_view AControl, const std::string& AText) {
    const Tavo::PreferenceSetting* setting = Tavo::FindPreferenceByControl(AControl);
    if (!setting) UnknownSetting(AControl);
    // Goes through ApplyStoredText, so text that does not convert gives the default, just as when
    // loading.
    ApplyStoredText(*setting, AText);
}

int TfmPreferences::GetChannelDefaultStatus() const {
    // The first checked radio wins. When none of the first two is checked, including when no radio
    // is checked at all, the answer is 2.
    if (Button("ChannelDefaultStatus1")->isChecked()) return 0;
    if (Button("ChannelDefaultStatus2")->isChecked()) return 1;
    return 2;
}

void TfmPreferences::SetChannelDefaultStatus(int AStatus) {
    // Values outside 0-2 are ignored and leave the radios as they are.
    if (AStatus < 0 || AStatus > 2) return;
    Button("ChannelDefaultStatus" + std::to_string(AStatus + 1))->setChecked(true);
}

int TfmPreferences::CurrentPage() const { return FPages->currentIndex(); }

// --- Handlers ---

void TfmPreferences::showEvent(QShowEvent* AEvent) {
    // Apply is disabled on every show, dropping the enablement that loading values caused.
    FApply->setEnabled(false);
    MarkerEditor->FillMarkerList(true);
    if (OnSignalPluginsClick) OnSignalPluginsClick();
    if (OnProcessingPluginsListClick) OnProcessingPluginsListClick();
    KatalogiClick(0);
    // Looked up by objectName on every show; Label7 and Label8 are the names
    // BuildNetworkWindowPage gave the voltage labels.
    for (const char* hidden : {"Label7", "Label8", "ZakresPomiarowy"})
        if (auto* widget = findChild<QWidget*>(QString::fromUtf8(hidden))) widget->hide();
    // The tomography controls follow the flag in GlobalGeneralData, not the check box on the page,
    // whose change needs a restart.
    const bool tomography = Tavo::GlobalGeneralData.FeatureTomography;
    for (QWidget* widget : {static_cast<QWidget*>(Command("TomoModel")), static_cast<QWidget*>(Button("UseModel")),
                            static_cast<QWidget*>(FTomoTable), static_cast<QWidget*>(Command("ExportTomoModel")),
                            static_cast<QWidget*>(Command("DeleteTomoModel"))})
        widget->setEnabled(tomography);
    // Runs after the loop, so the Delete and Export buttons end up following whether the table has
    // rows, not the tomography flag.
    UpdateVelocityModelControls();
    QDialog::showEvent(AEvent);
}

void TfmPreferences::KatalogiClick(int ATag) {
    // Tags outside 0-15 are ignored.
    if (ATag < 0 || ATag >= 16) return;
    FPages->setCurrentIndex(ATag);
    HelpTopic = Pages[ATag].Topic;
    // Checking an auto-exclusive button unchecks the others, so the navigation always marks one
    // page.
    if (QAbstractButton* button = FNavigation[ATag]) button->setChecked(true);
}

void TfmPreferences::Button2Click() {
    // Opens the manual at the topic of the page last shown through KatalogiClick.
    if (OpenManual) OpenManual(HelpTopic);
}

void TfmPreferences::ApplyChanges() {
    // true makes the save wait for the store's lock. If the save fails, Apply stays enabled so
    // that it can be tried again.
    if (!TrySaveSettings(true)) return;
    FApply->setEnabled(false);
    // Applied only after a successful save.
    CurrentMainWindow().UpdateMarkerMenus();
}

void TfmPreferences::NewDirectory(int ATag) {
    // Tags 1-4 index these tables at tag minus 1; tag 3 names "net configuration files" and
    // NetworkDirectory.
    static const char* const kinds[] = {"input files", "output files", "net configuration files", "exported files"};
    static const char* const edits[] = {"InputDirectory", "OutputDirectory", "NetworkDirectory", "ExportDirectory"};
    if (ATag < 1 || ATag > 4) return;
    DirDialog->Title = std::string("Choose default directory for ") + kinds[ATag - 1];
    // A cancelled dialog leaves the field and Apply as they were.
    if (DirDialog->Execute() != Orvanda::TOrvDirectoryDialog::ResultOk) return;
    Edit(edits[ATag - 1])->setText(Q(DirDialog->Directory()));
    FApply->setEnabled(true);
}

void TfmPreferences::DateAxisClick(bool AChecked) {
    // Example: checking DateAxis while SamplesAxis is on unchecks SamplesAxis. Its toggled(false)
    // runs SamplesAxisClick, which only enables Apply.
    if (AChecked && Button("SamplesAxis")->isChecked()) Button("SamplesAxis")->setChecked(false);
    EnableApplyButton();
}

void TfmPreferences::SamplesAxisClick(bool AChecked) {
    if (AChecked && Button("DateAxis")->isChecked()) Button("DateAxis")->setChecked(false);
    EnableApplyButton();
}

void TfmPreferences::DepthsExit() {
    QLineEdit* edit = Edit("Depths");
    bool ok = false;
    const std::vector<double> values = Tavo::ParseNumberList(S(edit->text()), ok);
    // Accepts 1-12 numbers that parse. Empty text gives no values and is refused.
    if (ok && !values.empty() && values.size() <= 12) return;
    Tavo::ShowWarning(DepthsWarning);
    ShowControl(edit);
}

void TfmPreferences::CheckNumberList(QLineEdit* AEdit, int AMaximum, const char* AWarning) {
    bool ok = false;
    const std::vector<double> values = Tavo::ParseNumberList(S(AEdit->text()), ok);
    // Accepts 1 to AMaximum numbers. Apply is enabled whether or not the warning was shown.
    if (!ok || values.empty() || values.size() > static_cast<std::size_t>(AMaximum)) {
        Tavo::ShowWarning(AWarning);
        ShowControl(AEdit);
    }
    FApply->setEnabled(true);
}

void TfmPreferences::ShowControl(QWidget* AControl) {
    // Climbs the parents until one is a page of FPages, which is a scroll area holding the
    // content, and then switches to that page.
    for (QWidget* w = AControl; w; w = w->parentWidget()) {
        const int page = FPages->indexOf(w);
        if (page >= 0) {
            KatalogiClick(page);
            break;
        }
    }
    AControl->setFocus();
    // Selecting the whole text lets the user retype a bad entry at once.
    if (auto* edit = qobject_cast<QLineEdit*>(AControl)) edit->selectAll();
}

void TfmPreferences::EnableApplyButton() {
    FApply->setEnabled(true);
    // The global orientation follows the box on every change, before Apply saves anything.
    Tavo::ReverseOrientation = Button("ReverseOrientation")->isChecked();
    UpdateVelocityModelControls();
    KeepCommandLineTerminated();
}

void TfmPreferences::KeepCommandLineTerminated() {
    // The reader options are entries each ended by ";". The ";" is added as the user types, without
    // moving the cursor, so typing goes on in front of it; an empty list stays empty.
    QLineEdit* edit = Edit("CommandLine");
    const QString text = edit->text();
    // setText below emits textChanged, which runs EnableApplyButton and comes back here;
    // FKeepingCommandLine stops that second pass.
    if (FKeepingCommandLine || text.isEmpty() || text.endsWith(QLatin1Char(';'))) return;
    FKeepingCommandLine = true;
    const int cursor = edit->cursorPosition();
    edit->setText(text + QLatin1Char(';'));
    // Example: typing "a" into an empty field gives "a;" with the cursor at 1. Typing "b" then
    // gives "ab;", which already ends with ";", so nothing is added.
    edit->setCursorPosition(cursor);
    FKeepingCommandLine = false;
}

void TfmPreferences::UpdateVelocityModelControls() {
    const bool useModel = Button("UseModel")->isChecked();
    // The simple model controls are enabled only when neither UseModel nor UseModel1D is checked.
    // Example: UseModel off and UseModel1D on disables the simple controls and leaves the layer
    // controls enabled.
    const bool simple = !useModel && !Button("UseModel1D")->isChecked();
    for (QWidget* control : FSimpleModelControls) control->setEnabled(simple);
    const bool rows = FTomoTable->topLevelItemCount() > 0;
    Command("DeleteTomoModel")->setEnabled(rows);
    Command("ExportTomoModel")->setEnabled(rows);
    // The layer controls, UseModel1D among them, are disabled while UseModel is checked.
    for (QWidget* control : FLayerControls) control->setEnabled(!useModel);
    FModelFileLabel->setText(VelocityModelFile.empty() ? QStringLiteral("No model loaded.")
                                                       : QStringLiteral("Model file: ") + Q(VelocityModelFile));
}

void TfmPreferences::AskRestart() {
    if (!Tavo::AskYesNo("The application should be closed to apply the new configuration. Do you want to close it "
                        "right now?"))
        return;
    // The window is closed before the quit request, so the main window is not left waiting on an
    // open modal dialog.
    close();
    // Asked from inside this modal window: the main window goes once the program is back in its main loop.
    if (QWidget* owner = parentWidget()) RequestQuit(owner->window());
}

void TfmPreferences::buttonRepairClick() {
    // Files are opened by the desktop's own associations; there is nothing to repair.
    if (!Tavo::AskYesNo("Do you want to repair file accociations?")) return;
    AskRestart();
}
