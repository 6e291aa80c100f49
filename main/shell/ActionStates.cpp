// Which commands are enabled: the groups switched together by the kind of the active MDI child.
#include "main/core/globals/GeneralData.h"
#include "main/core/helpers/UnitTexts.h"
#include "main/core/preferences/Preferences.h"
#include "main/shell/TfmMain.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QToolButton>

namespace {

// Enabled only when the active child is a seismogram window, because the wkSeismogram row is the
// only one with Seismogram true.
const char* const SeismogramGroup[] = {
    "mPrevious", "mPreviousFast", "mNext", "mNextFast", "mLastSeismogram", "mFirstSeismogram",
    "mTimeWindowsFastNext", "mTimeWindowsFastPrevious", "mTimeWindowSlowNext", "mTimeWindowSlowPrevious",
    "mTimeWindowsShrink", "mTimeWindowWider", "mShowFirst5Seconds", "mShowFirst10Seconds", "mZoomIn", "mZoomOut",
    "mRemoveNS", "mRemoveEW", "mRemoveZZ", "mReverseAll", "mFreeMarker", "mStretch1", "mStretch2", "mShrink1",
    "mShrink2", "mGraph1", "mGraph2", "mGraphVisibility", "mGraph1On", "mGraph2On", "mMarkerType", "mRemoveMarker",
    "mSeismogramProperties", "mBothGraphs", "mSolutionSorter", "mJacknifeTest", "mDepthTest", "mCreateSelection"};
// Enabled only for wkSolution, the single row with Solution set.
const char* const SolutionGroup[] = {"mShowStations",    "mShowDC",           "mShowAxes",
                                     "mShowCenter",      "mShowStationLabels", "mWulffProjection",
                                     "mSchmidtProjection", "mLowerHemisphere", "mUpperHemisphere"};
// Enabled only for wkGraph, the single row with Graph set.
const char* const GraphGroup[] = {"mGraphProperties", "mGeneralProperties", "mLeftAxisProperties",
                                  "mBottomAxisProperties", "mGenerateTable"};

// The file group by kind: save (-1: the active child's modified flag), export, import, print.
struct FileGroupRow {
    // Compared with FActiveWindowKind. A kind with no row here falls back to OtherKinds.
    int Kind;
    // A nonzero value enables its command. Save may instead be ModifiedFlag, and then the save
    // command follows whether the active child is modified.
    int Save, Export, Import, Print;
    bool Seismogram, Solution, Graph, Plugins;
};
constexpr int ModifiedFlag = -1;
// Searched linearly. The loop does not stop at a match, so if a kind appeared twice the last row
// would win.
const FileGroupRow StateTable[] = {
    {wkSeismogram, ModifiedFlag, 1, 1, 1, true, false, false, true},
    {wkNetwork, ModifiedFlag, 0, 1, 0, false, false, false, false},
    {wkProcessing, 0, 0, 0, 0, false, false, false, false},
    {wkText, 0, 1, 0, 1, false, false, false, false},
    {wkSolution, 1, 1, 0, 1, false, true, false, false},
    {wkGraph, 0, 0, 0, 0, false, false, true, false},
};
// Used for wkNone and any kind without a row: every group and every file command is off.
const FileGroupRow OtherKinds{wkNone, 0, 0, 0, 0, false, false, false, false};

} // namespace

// Catches every exception from ApplyActionStates, so a failure while updating the states never
// leaves this call.
void TfmMain::UpdateActionStates() {
    try {
        ApplyActionStates();
    } catch (...) {
        // The states then stay as they were.
    }
}

void TfmMain::ApplyActionStates() {
    // Enabled only with more than two MDI sub-windows, that is, three or more.
    Sejsmogramy->setEnabled(FMdiArea->subWindowList().size() > 2);

    const FileGroupRow* row = &OtherKinds;
    for (const FileGroupRow& candidate : StateTable)
        if (candidate.Kind == FActiveWindowKind) row = &candidate;

    // auto& binds to the whole array, so the range-for knows its length and each name is enabled
    // or disabled in turn.
    auto setGroup = [this](auto& ANames, bool AEnabled) {
        for (const char* name : ANames) Action(QLatin1String(name))->setEnabled(AEnabled);
    };
    setGroup(SeismogramGroup, row->Seismogram);
    // These tool-bar controls follow the seismogram group.
    for (QWidget* control : {static_cast<QWidget*>(MarkerPopupButton), static_cast<QWidget*>(Graph1Magnification),
                             static_cast<QWidget*>(Graph2Magnification), static_cast<QWidget*>(MarkerType),
                             static_cast<QWidget*>(ChannelEdit)})
        control->setEnabled(row->Seismogram);
    // Needs both a seismogram child and the spectral analysis feature; either one missing turns it
    // off.
    Action(QStringLiteral("mSendSelection"))
        ->setEnabled(row->Seismogram && Tavo::GlobalGeneralData.FeatureSpectralAnalysis);
    setGroup(SolutionGroup, row->Solution);
    setGroup(GraphGroup, row->Graph);

    // The seismogram state group comes from the active child whatever the kind.
    const SeismogramWindowState seismogram = ActiveSeismogramState();
    // Each reset is offered only while its gain is not at unit. With UpperGainIsUnit true,
    // mNoStretch1 is off even in a seismogram window.
    Action(QStringLiteral("mNoStretch1"))->setEnabled(seismogram.Active && !seismogram.UpperGainIsUnit);
    Action(QStringLiteral("mNoStretch2"))->setEnabled(seismogram.Active && !seismogram.LowerGainIsUnit);
    Action(QStringLiteral("mSMTStartL1"))->setEnabled(seismogram.Active && seismogram.HasNetwork);
    Action(QStringLiteral("mSMTStartL2"))->setEnabled(seismogram.Active && seismogram.HasNetwork);
    // Both selection commands need an existing selection in an active seismogram.
    Action(QStringLiteral("mRemoveSelection"))->setEnabled(seismogram.Active && seismogram.HasSelection);
    Action(QStringLiteral("mSurroundSelection"))->setEnabled(seismogram.Active && seismogram.HasSelection);

    // Found only for ModifiedFlag rows, which are wkSeismogram and wkNetwork; for every other kind
    // it stays false.
    bool modified = false;
    if (row->Save == ModifiedFlag) {
        // The network child is reached through NetInfoWindow rather than the MDI area. A null
        // window, or one that is not an MdiChild, counts as unmodified.
        if (FActiveWindowKind == wkNetwork) {
            const auto* network = dynamic_cast<const MdiChild*>(NetInfoWindow.data());
            modified = network && network->IsModified();
        } else if (QMdiSubWindow* active = FMdiArea->activeSubWindow() ? FMdiArea->activeSubWindow()
                                                                       : FMdiArea->currentSubWindow()) {
            const MdiChild* child = MdiChildOf(active);
            modified = child && child->IsModified();
        }
    }
    // For example, wkSolution has Save 1, so saving is always on there, while wkSeismogram enables
    // it only while its child reports IsModified.
    Action(QStringLiteral("mSaveFile"))->setEnabled(row->Save == ModifiedFlag ? modified : row->Save != 0);
    Action(QStringLiteral("mExport"))->setEnabled(row->Export != 0);
    Action(QStringLiteral("mImport"))->setEnabled(row->Import != 0);
    Action(QStringLiteral("mPrint"))->setEnabled(row->Print != 0);

    // The hook may be empty. Plug-in menus are enabled only for the seismogram row.
    if (Hooks.EnablePluginMenus) Hooks.EnablePluginMenus(*this, row->Plugins);
}

// Both step texts read 0.0s unless the active child is a seismogram window.
void TfmMain::UpdateTimeWindowCaptions() {
    std::string fast = "0.0s";
    std::string slow = "0.0s";
    if (FActiveWindowKind == wkSeismogram) {
        const Tavo::Preferences& preferences = Tavo::CurrentPreferences();
        // The preferences hold percentages: a value of 25 becomes 0.25 before ActiveWindowFraction
        // turns it into the step that is shown.
        const double fastStep = ActiveWindowFraction(preferences.Number("TimeWindowForwardFast") * 0.01);
        const double slowStep = ActiveWindowFraction(preferences.Number("TimeWindowForwardSlow") * 0.01);
        fast = Tavo::FormatSecondsScaled(fastStep, fastStep);
        slow = Tavo::FormatSecondsScaled(slowStep, slowStep);
    }
    // Next and previous of one speed show the same step text and differ only in the prefix.
    const QString forward = QStringLiteral("Do przodu +");
    const QString backward = QStringLiteral("Do tyłu -");
    Action(QStringLiteral("mTimeWindowsFastNext"))->setText(forward + QString::fromStdString(fast));
    Action(QStringLiteral("mTimeWindowsFastPrevious"))->setText(backward + QString::fromStdString(fast));
    Action(QStringLiteral("mTimeWindowSlowNext"))->setText(forward + QString::fromStdString(slow));
    Action(QStringLiteral("mTimeWindowSlowPrevious"))->setText(backward + QString::fromStdString(slow));
}
