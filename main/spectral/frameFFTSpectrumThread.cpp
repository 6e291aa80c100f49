/*
 * Runs the spectral-analysis cycle for selections that arrive from elsewhere, reporting every
 * visible change through a SpectralView. Without a view supplied, a HeadlessSpectralView is used,
 * which only records what it is told. Producers queue selections with AddSelection and commands
 * with PostCommand, each guarded by its own mutex. Each RunCycle then takes a settings snapshot
 * from the view, applies every pending command, analyses one queued selection, and refreshes the
 * graph and the output list. Processed selections stay owned in FProcessed, where commands find
 * them by serial to check, lock, recolour or delete them, and which GraphStyles and the output
 * list are built from.
 */
#include "main/spectral/frameFFTSpectrumThread.h"

#include "main/core/helpers/UnitTexts.h"
#include "main/core/messages/MessageBoxes.h"
#include "main/core/platform/Numbers.h"
#include "main/spectral/SpectralProcessing.h"

#include <algorithm>

namespace Tavo {

// The base view's hooks do nothing, so a view only needs to override the calls it cares about.
// PullSettings left unoverridden keeps the previous snapshot.
SpectralView::~SpectralView() = default;
void SpectralView::PullSettings(SpectralSettings&) {}
void SpectralView::AddSelectionRow(const Selection&, const std::vector<std::string>&) {}
void SpectralView::RemoveSelectionRow(std::int32_t) {}
void SpectralView::UpdateGraph() {}
void SpectralView::UpdateOutputList(const SpectralOutputList&) {}
void SpectralView::SetFinished() {}

void HeadlessSpectralView::PullSettings(SpectralSettings& ASnapshot) { ASnapshot = Settings; }

void HeadlessSpectralView::AddSelectionRow(const Selection& ASelection, const std::vector<std::string>& ATexts) {
    SelectionRows.push_back(ATexts);
    SelectionRowSerials.push_back(ASelection.Serial);
}

// SelectionRows and SelectionRowSerials are parallel vectors, so the row is erased at the same
// offset as its serial. An unknown serial is ignored, and only the first match is removed.
void HeadlessSpectralView::RemoveSelectionRow(std::int32_t ASerial) {
    auto it = std::find(SelectionRowSerials.begin(), SelectionRowSerials.end(), ASerial);
    if (it == SelectionRowSerials.end()) return;
    SelectionRows.erase(SelectionRows.begin() + (it - SelectionRowSerials.begin()));
    SelectionRowSerials.erase(it);
}

void HeadlessSpectralView::UpdateGraph() { ++GraphUpdates; }
void HeadlessSpectralView::UpdateOutputList(const SpectralOutputList&) { ++OutputListUpdates; }
void HeadlessSpectralView::SetFinished() { Finished = true; }

// After construction FView is never null. Without a caller's view, the thread owns a headless one,
// and that view lives exactly as long as the thread.
frameFFTSpectrumThread::frameFFTSpectrumThread(SpectralView* AView) : FView(AView) {
    if (!FView) {
        FOwnView = std::make_unique<HeadlessSpectralView>();
        FView = FOwnView.get();
    }
}

// Exceptions from the view are swallowed so that destruction never throws.
frameFFTSpectrumThread::~frameFFTSpectrumThread() {
    try {
        FView->SetFinished();
    } catch (...) {
    }
}

void frameFFTSpectrumThread::AddSelection(std::unique_ptr<Selection> ASelection) {
    // The drop applies while the last pulled snapshot had LockAnalysis set. Null selections are
    // dropped too, so the queue only ever holds real selections.
    if (!ASelection || FLockAnalysis) return;
    std::lock_guard<std::mutex> guard(FIncomingLock);
    FIncoming.push_back(std::move(ASelection));
}

void frameFFTSpectrumThread::PostCommand(int ACode, std::int32_t ASerial, std::int32_t AValue) {
    std::lock_guard<std::mutex> guard(FCommandLock);
    FCommands.push_back({ACode, ASerial, AValue});
}

std::size_t frameFFTSpectrumThread::QueuedSelections() const {
    std::lock_guard<std::mutex> guard(FIncomingLock);
    return FIncoming.size();
}

// The Running guard sets FRunning for the whole cycle and clears it on every exit, including
// exceptions. A call made while a cycle is still running, for example from a view callback,
// returns false at once. Commands are applied even when no selection is queued.
bool frameFFTSpectrumThread::RunCycle() {
    if (FRunning) return false;
    struct Running {
        bool& Flag;
        explicit Running(bool& AFlag) : Flag(AFlag) { Flag = true; }
        ~Running() { Flag = false; }
    } running(FRunning);
    PullSettings();
    ProcessCommands();
    std::unique_ptr<Selection> current;
    {
        std::lock_guard<std::mutex> guard(FIncomingLock);
        // This takes the oldest queued selection, handling one per cycle, and stops at the first
        // non-null entry.
        while (!FIncoming.empty() && !current) {
            current = std::move(FIncoming.front());
            FIncoming.erase(FIncoming.begin());
        }
    }
    if (!current) return false;
    TaskProcessSelection(std::move(current));
    TaskUpdateGraph();
    TaskUpdateOutputList();
    return true;
}

// The view fills a copy, which is clamped before being stored. A throw anywhere before the
// assignment leaves FSettings and FLockAnalysis from the last good pull.
void frameFFTSpectrumThread::PullSettings() {
    try {
        SpectralSettings snapshot = FSettings;
        FView->PullSettings(snapshot);
        snapshot.Clamp();
        FSettings = snapshot;
        FLockAnalysis = snapshot.LockAnalysis;
    } catch (...) {
        // A view that cannot be read leaves the last snapshot in force.
    }
    // The axis-limit edits may hold a half-typed text: keep the last value that was a number.
    const std::pair<const std::string*, double*> limits[] = {{&FSettings.XMin, &FLimits.XMin},
                                                             {&FSettings.XMax, &FLimits.XMax},
                                                             {&FSettings.YMin, &FLimits.YMin},
                                                             {&FSettings.YMax, &FLimits.YMax}};
    for (const auto& [text, value] : limits) {
        double v = 0;
        // Each limit keeps its previous number unless its text parses. For example, a half-typed
        // "1e-" leaves FLimits.YMin unchanged.
        if (TryStrToFloatAnySeparator(*text, v)) *value = v;
    }
}

// The queue is swapped out under the lock, so the view is never called while FCommandLock is held.
// Commands posted meanwhile wait for the next cycle.
void frameFFTSpectrumThread::ProcessCommands() {
    std::vector<SpectrumCommand> commands;
    {
        std::lock_guard<std::mutex> guard(FCommandLock);
        commands.swap(FCommands);
    }
    bool redraw = false;
    for (const SpectrumCommand& c : commands) {
        // Codes 1/2 check or uncheck and 7/8 lock or unlock. Code 5 deletes, 9 sets the current
        // channel, and 11 recolours. Codes 3, 4 and 6 only request a redraw. Code 10 rebuilds the
        // list without a redraw, and unknown codes are ignored.
        switch (c.Code) {
        case 1:
        case 2: SetChecked(c.Serial, c.Code == 1); break;
        case 3:
        case 4:
        case 6: break;
        case 5: DeleteSelection(c.Serial); break;
        case 7:
        case 8: SetLocked(c.Serial, c.Code == 7); break;
        case 9: FCurrentChannel = c.Serial; break;
        case 10: TaskUpdateOutputList(); continue;
        case 11: SetSelectionColour(c.Serial, ColorFromStored(c.Value)); break;
        default: continue;
        }
        redraw = true;
    }
    // However many commands arrive, the graph is redrawn at most once per batch.
    if (redraw) TaskUpdateGraph();
}

void frameFFTSpectrumThread::TaskProcessSelection(std::unique_ptr<Selection> ACurrent) {
    // The reference stays valid after the move below, because moving the unique_ptr does not move
    // the Selection it points to.
    Selection& s = *ACurrent;
    // The new selection's channel becomes the current one, which changes what GraphStyles draws
    // and what the CurrentOnly filter keeps.
    FCurrentChannel = s.Channel;
    try {
        FView->AddSelectionRow(s, SelectionRowTexts(s));
    } catch (...) {
        ShowError("Error in TaskProcessSelection(.) routine.");
    }
    // The selection is kept even if adding its row or analysing it fails; each failure is only
    // reported.
    FProcessed.push_back(std::move(ACurrent));
    try {
        AnalyseSelection(FSettings, s);
    } catch (...) {
        ShowError("Error in CalcSourceParameters(.) routine.");
    }
}

void frameFFTSpectrumThread::TaskUpdateGraph() {
    try {
        FView->UpdateGraph();
    } catch (...) {
        ShowError("Error in TaskUpdateGraph(.) routine.");
    }
}

// The list is rebuilt from every processed selection, using the filter flags of the current
// snapshot and the current channel.
void frameFFTSpectrumThread::TaskUpdateOutputList() {
    OutputFilter filter;
    filter.CheckedOnly = FSettings.CheckedOnly;
    filter.CurrentOnly = FSettings.CurrentOnly;
    filter.LockedOnly = FSettings.LockedOnly;
    filter.CurrentChannel = FCurrentChannel;
    FOutput.Rebuild(FProcessed, filter);
    try {
        FView->UpdateOutputList(FOutput);
    } catch (...) {
        ShowError("Error in TaskUpdateOutputList(.) routine.");
    }
}

// This re-sorts the existing output without rebuilding it, then shows the result.
void frameFFTSpectrumThread::SortOutput(int AColumn, bool AAscending) {
    FOutput.Sort(AColumn, AAscending);
    try {
        FView->UpdateOutputList(FOutput);
    } catch (...) {
        ShowError("Error in TaskUpdateOutputList(.) routine.");
    }
}

Selection* frameFFTSpectrumThread::FindMutable(std::int32_t ASerial) {
    for (auto& s : FProcessed)
        if (s->Serial == ASerial) return s.get();
    return nullptr;
}

const Selection* frameFFTSpectrumThread::Find(std::int32_t ASerial) const {
    for (const auto& s : FProcessed)
        if (s->Serial == ASerial) return s.get();
    return nullptr;
}

// Returns whether a selection with that serial exists; only the first match is changed.
bool frameFFTSpectrumThread::SetChecked(std::int32_t ASerial, bool AChecked) {
    Selection* s = FindMutable(ASerial);
    if (s) s->Checked = AChecked;
    return s != nullptr;
}

bool frameFFTSpectrumThread::SetLocked(std::int32_t ASerial, bool ALocked) {
    Selection* s = FindMutable(ASerial);
    if (s) s->Locked = ALocked;
    return s != nullptr;
}

// Unlike SetChecked, this recolours every selection with that serial, setting both of its markers.
void frameFFTSpectrumThread::SetSelectionColour(std::int32_t ASerial, TColor AColour) {
    for (auto& s : FProcessed)
        if (s->Serial == ASerial) s->StartMarker.Color = s->EndMarker.Color = AColour;
}

// Locked selections cannot be deleted. The view row is removed before the selection is erased, and
// a view error does not stop the erase.
void frameFFTSpectrumThread::DeleteSelection(std::int32_t ASerial) {
    auto it = std::find_if(FProcessed.begin(), FProcessed.end(),
                           [ASerial](const auto& s) { return s->Serial == ASerial && !s->Locked; });
    if (it == FProcessed.end()) return;
    try {
        FView->RemoveSelectionRow(ASerial);
    } catch (...) {
        ShowError("Error in TaskRemoveSelectionRow(.) routine.");
    }
    FProcessed.erase(it);
}

// Draws checked selections that are on the current channel or locked, in processing order.
std::vector<SpectrumStyle> frameFFTSpectrumThread::GraphStyles(const std::set<std::int32_t>& ASelectedSerials) const {
    std::vector<const Selection*> drawn;
    for (const auto& s : FProcessed)
        if (s->Checked && (s->Channel == FCurrentChannel || s->Locked)) drawn.push_back(s.get());
    const std::size_t n = drawn.size();
    std::vector<SpectrumStyle> styles;
    styles.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Selection& s = *drawn[i];
        SpectrumStyle style;
        style.Serial = s.Serial;
        style.OnCurrentChannel = s.Channel == FCurrentChannel;
        // The last drawn is opaque; the one k places before it has opacity 0.5 / k.
        const std::size_t k = n - 1 - i;
        // For example, with three drawn the opacities are 0.25, 0.5 and 1.0.
        style.Opacity = k == 0 ? 1.0 : 0.5 / double(k);
        style.Color = FSettings.UseMarkerColours ? s.StartMarker.Color : 0;
        // Locked selections get pen style 1 and a fixed opacity of 0.3, in place of the fading
        // above.
        if (s.Locked) {
            style.PenStyle = 1;
            style.Opacity = 0.3;
            if (!FSettings.UseMarkerColours) style.Color = 0x008000;
        }
        // Selection highlighting comes after the locked branch, so its colour and width win over a
        // locked selection's colour while the locked opacity stays.
        if (ASelectedSerials.count(s.Serial)) {
            style.Color = FSettings.UseMarkerColours ? 0 : 0x0000FF;
            style.Width = FSettings.UseMarkerColours ? 2.0 : 1.5;
        }
        styles.push_back(style);
    }
    return styles;
}

// The displacement level falls as 1/(1+(f/fc)^2), and velocity multiplies it by 2πf. For example,
// f = fc = 10 with level 1e-6 gives 5e-7 for displacement and about 3.14e-5 for velocity. A zero
// corner frequency returns 0 rather than dividing by it.
double frameFFTSpectrumThread::ModelSpectrum(double AFrequency, double ALevel, double ACornerFrequency,
                                             bool ADisplacement) {
    if (ACornerFrequency == 0) return 0;
    const double r = AFrequency / ACornerFrequency;
    const double displacement = ALevel / (1.0 + r * r);
    return ADisplacement ? displacement : 2.0 * 3.14159265358979323846 * AFrequency * displacement;
}

std::vector<std::string> frameFFTSpectrumThread::SelectionRowTexts(const Selection& ASelection) {
    const Selection& s = ASelection;
    // Duration is samples over sample rate, so 4000 samples at 200 give 20 s; a zero rate shows 0.
    const double seconds = s.SampleRate ? double(s.Length) / double(s.SampleRate) : 0.0;
    return {s.FileName,
            FormatFloat("0", s.Channel),
            FormatFloat("0", s.Serial),
            FormatFloat("0", s.Length) + " [" + FormatSeconds(seconds) + "]",
            s.StartMarker.Name + "/" + s.EndMarker.Name,
            GetWaveTypeText(s.StartMarker)};
}

} // namespace Tavo
