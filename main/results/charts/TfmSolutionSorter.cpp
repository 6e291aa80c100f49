/*
 * Shows and edits the automatic input filters kept in the global GeneralData: a master switch, a
 * channel-number filter with a limit and a sort order, and a source-receiver distance filter with
 * a comparison and two whole-number bounds. The controls are filled from the global data on first
 * show. EnableControls greys out whatever the switches and the chosen comparison leave unused, and
 * it runs again after each switch or comparison change. Update checks both distance edits and
 * writes a changed copy of the global data to the settings store; only after that succeeds does
 * the copy replace the global data.
 */
#include "main/results/charts/TfmSolutionSorter.h"

#include "main/core/OrvException.h"
#include "main/core/globals/GeneralData.h"
#include "main/core/manual/ManualOpener.h"
#include "main/core/messages/MessageBoxes.h"
#include "main/core/platform/Numbers.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/ui/FormBlend.h"
#include "main/core/ui/NumberEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace {

// Indexes of the comparison list.
constexpr int GreaterThen = 0;
// GreaterThen and LowerThen are FDistanceRange's first two items; index 2 is Between, which
// EnableControls does not name.
constexpr int LowerThen = 1;

template <typename T>
T* Named(T* AWidget, const char* AName) {
    AWidget->setObjectName(QString::fromLatin1(AName));
    return AWidget;
}

// A bold label, used as the heading of a filter group.
QLabel* GroupTitle(const char* AName, const QString& ACaption, QWidget* AParent) {
    auto* label = Named(new QLabel(ACaption, AParent), AName);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// A distance edit's whole number; false for a text that is no number.
bool DistanceOf(const QLineEdit* AEdit, std::int32_t& AValue) {
    double value = 0;
    // A number may use either decimal separator; infinity and NaN count as no number.
    if (!Tavo::TryStrToFloatAnySeparator(AEdit->text().toStdString(), value) || !std::isfinite(value)) return false;
    constexpr double low = std::numeric_limits<std::int32_t>::min(), high = std::numeric_limits<std::int32_t>::max();
    // The value is clamped to the int32 range and then truncated toward zero: "12.7" gives 12,
    // "-3.9" gives -3, and "1e12" gives 2147483647.
    AValue = std::int32_t(std::trunc(std::clamp(value, low, high)));
    return true;
}

} // namespace

TfmSolutionSorter::TfmSolutionSorter(QWidget* AOwner) : QDialog(AOwner) {
    setObjectName(QString::fromLatin1(FormName));
    setWindowTitle(QStringLiteral("Input data auto sorter"));
    // A modal tool window with a size grip; BindOpacityMeter below ties its opacity to the slider.
    setWindowFlag(Qt::Tool);
    setModal(true);
    setSizeGripEnabled(true);

    FUseFilters = Named(new QCheckBox(QStringLiteral("Enable filters"), this), "UseFilters");
    FLabel4 = GroupTitle("Label4", QStringLiteral("Channel number filter"), this);
    FStationLimitEnabled = Named(new QCheckBox(QStringLiteral("Use channel number filter"), this), "StationLimitEnabled");
    FLabel1 = Named(new QLabel(QStringLiteral("Maximum channel number:"), this), "Label1");
    FStationLimit = Named(new QSpinBox(this), "StationLimit");
    // QSpinBox keeps every value within MinimumStationLimit..MaximumStationLimit, including stored
    // values that lie outside.
    FStationLimit->setRange(MinimumStationLimit, MaximumStationLimit);
    FLabel2 = Named(new QLabel(QStringLiteral("Sort type:"), this), "Label2");
    FSortDistance = Named(new QComboBox(this), "SortDistance");
    FSortDistance->addItems({QStringLiteral("Closest channels"), QStringLiteral("Farest channels")});
    FLabel3 = GroupTitle("Label3", QStringLiteral("Source-receiver distance filter"), this);
    FDistanceLimiter = Named(new QCheckBox(QStringLiteral("Accept channel only if source-receiver distance is"), this),
                             "DistanceLimiter");
    FDistanceRange = Named(new QComboBox(this), "DistanceRange");
    FDistanceRange->addItems({QStringLiteral("Greater then"), QStringLiteral("Lower then"), QStringLiteral("Between")});
    FDistanceStart = Named(new QLineEdit(this), "DistanceStart");
    FDistanceEnd = Named(new QLineEdit(this), "DistanceEnd");
    for (QLineEdit* edit : {FDistanceStart, FDistanceEnd}) {
        // Whole numbers: the exit check drops a fraction.
        edit->setProperty(NumberEditTagProperty, 1);
        BindNumberEdit(edit);
    }

    FOpacityMeter = new QSlider(Qt::Horizontal, this);
    FOpacityMeter->setObjectName(QStringLiteral("OpacityMeter"));
    // The opacity runs from 32 to 255, so the dialog never becomes fully transparent.
    FOpacityMeter->setRange(32, 255);
    FOpacityMeter->setToolTip(QStringLiteral("Opacity"));
    BindOpacityMeter(this, FOpacityMeter);
    FUpdateButton = Named(new QPushButton(QStringLiteral("Update..."), this), "UpdateButton");
    FCloseButton = Named(new QPushButton(QStringLiteral("Close"), this), "CloseButton");
    FHelpButton = Named(new QPushButton(QStringLiteral("Help"), this), "buttonHelp");
    // None of the buttons becomes the default, so pressing Enter in an edit presses none of them.
    for (QPushButton* button : {FUpdateButton, FCloseButton, FHelpButton}) button->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(FUseFilters, 0, 0, 1, 3);
    grid->addWidget(FLabel4, 1, 0, 1, 3);
    grid->addWidget(FStationLimitEnabled, 2, 0, 1, 3);
    grid->addWidget(FLabel1, 3, 0);
    grid->addWidget(FStationLimit, 3, 1);
    grid->addWidget(FLabel2, 4, 0);
    grid->addWidget(FSortDistance, 4, 1);
    grid->addWidget(FLabel3, 5, 0, 1, 3);
    grid->addWidget(FDistanceLimiter, 6, 0, 1, 3);
    grid->addWidget(FDistanceRange, 7, 0);
    grid->addWidget(FDistanceStart, 7, 1);
    grid->addWidget(FDistanceEnd, 7, 2);
    // Rows 1 and 5 hold the group titles; the minimum height sets them apart from the rows above.
    grid->setRowMinimumHeight(1, 28);
    grid->setRowMinimumHeight(5, 28);
    auto* bar = new QHBoxLayout;
    bar->addWidget(FOpacityMeter, 1);
    bar->addStretch(1);
    bar->addWidget(FUpdateButton);
    bar->addWidget(FCloseButton);
    bar->addWidget(FHelpButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(bar);

    // The switches and the comparison both mark a change and re-run EnableControls, because they
    // decide which other controls are usable.
    for (QCheckBox* check : {FUseFilters, FStationLimitEnabled, FDistanceLimiter})
        connect(check, &QCheckBox::toggled, this, [this] {
            StateChange();
            EnableControls();
        });
    connect(FDistanceRange, &QComboBox::currentIndexChanged, this, [this] {
        StateChange();
        EnableControls();
    });
    connect(FSortDistance, &QComboBox::currentIndexChanged, this, &TfmSolutionSorter::StateChange);
    connect(FStationLimit, &QSpinBox::valueChanged, this, &TfmSolutionSorter::StateChange);
    // textEdited fires only on user edits, not on the setText calls in ReadGeneralData, so filling
    // the distances does not enable Update. The check boxes, combo boxes and spin box do fire when
    // they are filled.
    for (QLineEdit* edit : {FDistanceStart, FDistanceEnd})
        connect(edit, &QLineEdit::textEdited, this, &TfmSolutionSorter::StateChange);
    connect(FUpdateButton, &QPushButton::clicked, this, &TfmSolutionSorter::UpdateButtonClick);
    // Close drops unsaved choices, because only Update writes the global data.
    connect(FCloseButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(FHelpButton, &QPushButton::clicked, this, [] { Tavo::OpenManualAt("sw01"); });
}

void TfmSolutionSorter::StateChange() { FUpdateButton->setEnabled(true); }

void TfmSolutionSorter::ReadGeneralData() {
    const Tavo::GeneralData& d = Tavo::GlobalGeneralData;
    FUseFilters->setChecked(d.UseFilters);
    FStationLimitEnabled->setChecked(d.StationLimitEnabled);
    FDistanceLimiter->setChecked(d.DistanceLimiter);
    // Stored values out of range are shown within the controls' ranges.
    FStationLimit->setValue(d.StationLimit);
    FDistanceRange->setCurrentIndex(std::clamp(d.DistanceRange, 0, FDistanceRange->count() - 1));
    FSortDistance->setCurrentIndex(std::clamp(d.SortDistance, 0, FSortDistance->count() - 1));
    FDistanceStart->setText(QString::number(d.DistanceStart));
    FDistanceEnd->setText(QString::number(d.DistanceEnd));
}

void TfmSolutionSorter::EnableControls() {
    // The master switch gates both filter switches. A group's controls are enabled only when the
    // master switch and the group's own switch are both on.
    const bool use = FUseFilters->isChecked();
    FStationLimitEnabled->setEnabled(use);
    FDistanceLimiter->setEnabled(use);
    const bool count = use && FStationLimitEnabled->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{FLabel1, FStationLimit, FLabel2, FSortDistance}) w->setEnabled(count);
    const bool distance = use && FDistanceLimiter->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{FDistanceRange, FDistanceStart, FDistanceEnd}) w->setEnabled(distance);
    // Only the bound that the chosen comparison uses stays editable.
    if (FDistanceRange->currentIndex() == LowerThen) FDistanceEnd->setEnabled(false);
    if (FDistanceRange->currentIndex() == GreaterThen) FDistanceStart->setEnabled(false);
}

void TfmSolutionSorter::UpdateButtonClick() {
    // The changes are made on a copy, so a rejected distance or a failed save leaves the global
    // data untouched.
    Tavo::GeneralData d = Tavo::GlobalGeneralData;
    // Both distances are checked even when their edits are disabled. The first bad one takes the
    // focus with its text selected, and nothing is stored.
    for (QLineEdit* edit : {FDistanceStart, FDistanceEnd}) {
        std::int32_t value = 0;
        if (!DistanceOf(edit, value)) {
            Tavo::ShowWarning(NotANumberWarning);
            edit->setFocus();
            edit->selectAll();
            return;
        }
        (edit == FDistanceStart ? d.DistanceStart : d.DistanceEnd) = value;
    }
    d.UseFilters = FUseFilters->isChecked();
    d.StationLimitEnabled = FStationLimitEnabled->isChecked();
    d.DistanceLimiter = FDistanceLimiter->isChecked();
    d.StationLimit = FStationLimit->value();
    d.DistanceRange = FDistanceRange->currentIndex();
    d.SortDistance = FSortDistance->currentIndex();
    // Saving comes before the assignment to the global data. If SaveAutoFilters throws, the
    // warning shows the reason and Update stays enabled.
    try {
        Tavo::SaveAutoFilters(Tavo::Settings(), d);
    } catch (const std::exception& e) {
        Tavo::ShowWarning(std::string("The input filters could not be stored: ") + e.what());
        return;
    }
    Tavo::GlobalGeneralData = d;
    // Update stays disabled until the next change, so an enabled Update marks choices that are not
    // yet saved.
    FUpdateButton->setEnabled(false);
    EnableControls();
}

void TfmSolutionSorter::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    // Only the first show reads the global data, so showing the dialog again keeps choices that
    // were not yet saved.
    if (FShown) return;
    FShown = true;
    ReadGeneralData();
    // Filling the controls fired their change signals; disabling Update afterwards makes it start
    // off until the user changes something.
    FUpdateButton->setEnabled(false);
    EnableControls();
}
