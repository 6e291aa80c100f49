#pragma once
// The worker of the spectral analysis module. It owns every selection handed to the module, takes
// them one at a time from its queue, has each analysed (SpectralProcessing.h), keeps the analysed
// ones in processing order, applies the user's commands (check, lock, colour, delete, current
// channel), rebuilds the result lists and asks its view to redraw, and writes the exports.
//
// Threads: none of its own. The module's frame calls RunCycle() from a main-thread timer every
// 500 ms; one pass takes the frame's options (SpectralView::PullSettings), applies the queued
// commands, and analyses at most one queued selection. Everything that touches the window goes
// through the SpectralView, always on the calling thread, so the analysis, the deletions and the
// exports never overlap. Every call belongs to the main thread; the two queues are still locked
// (only to add or take entries), so a document may hand over selections from a worker of its own.
#include "main/core/color/TColor.h"
#include "main/spectral/Selection.h"
#include "main/spectral/SpectralOutputList.h"
#include "main/spectral/SpectralSettings.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Tavo {

// One command posted by the frame: code (1 .. 11, see frameFFTSpectrumThread::PostCommand), the
// selection's serial (the channel for code 9) and a value (the colour for code 11).
struct SpectrumCommand {
    int Code = 0;
    std::int32_t Serial = 0;
    std::int32_t Value = 0;
};

// What the worker asks of its window. Every call comes from RunCycle, the commands or the
// destructor, on the thread that runs them. The default does nothing, which is what a headless
// run needs.
class SpectralView {
public:
    virtual ~SpectralView();
    // Copies the option controls into the snapshot (the worker clamps what it gets).
    virtual void PullSettings(SpectralSettings& ASnapshot);
    // A selection was taken from the queue: add its row to the selection list, checked.
    // ATexts: "File", "Chan", "ID", "Len", "Markers", "Wave type".
    virtual void AddSelectionRow(const Selection& ASelection, const std::vector<std::string>& ATexts);
    // The selection with this serial is about to be destroyed: remove its row.
    virtual void RemoveSelectionRow(std::int32_t ASerial);
    // Redraw the spectral graph and the waveform graphs from the worker's state.
    virtual void UpdateGraph();
    // Show the rebuilt result and statistics lists.
    virtual void UpdateOutputList(const SpectralOutputList& AList);
    // The worker is ending: ignore commands from now on.
    virtual void SetFinished();
};

// A view without a window: its settings are what PullSettings hands over, and it records what
// the worker asked of it.
class HeadlessSpectralView : public SpectralView {
public:
    SpectralSettings Settings;
    std::vector<std::vector<std::string>> SelectionRows; // in the order they were added
    std::vector<std::int32_t> SelectionRowSerials;
    int GraphUpdates = 0;
    int OutputListUpdates = 0;
    bool Finished = false;

    void PullSettings(SpectralSettings& ASnapshot) override;
    void AddSelectionRow(const Selection& ASelection, const std::vector<std::string>& ATexts) override;
    void RemoveSelectionRow(std::int32_t ASerial) override;
    void UpdateGraph() override;
    void UpdateOutputList(const SpectralOutputList& AList) override;
    void SetFinished() override;
};

// How one selection is drawn in the spectral graph.
struct SpectrumStyle {
    std::int32_t Serial = 0;
    TColor Color = 0;
    int PenStyle = 0;        // 0 solid, 1 dash, 2 dot
    double Width = 1.0;      // of the spectrum line
    double Opacity = 1.0;
    bool OnCurrentChannel = false; // its waveforms are drawn too
};

class frameFFTSpectrumThread {
public:
    // AView is not owned; null gives a headless view of the worker's own.
    explicit frameFFTSpectrumThread(SpectralView* AView = nullptr);
    // Tells the view that the worker ends, then frees every selection, queued or analysed.
    ~frameFFTSpectrumThread();
    frameFFTSpectrumThread(const frameFFTSpectrumThread&) = delete;
    frameFFTSpectrumThread& operator=(const frameFFTSpectrumThread&) = delete;

    // Takes a selection sent by a document. With "Lock analysis" in the last snapshot it is freed
    // at once; otherwise it is queued for a later pass.
    void AddSelection(std::unique_ptr<Selection> ASelection);
    // Queues a command: 1/2 check/uncheck, 3/4 row selected/deselected, 5 delete (locked ones stay),
    // 6 redraw, 7/8 lock/unlock, 9 current channel := serial, 10 rebuild the result lists at once,
    // 11 colour := value. Other codes are ignored. 1..9 and 11 ask for one redraw after the queue.
    void PostCommand(int ACode, std::int32_t ASerial = 0, std::int32_t AValue = 0);

    // One pass: pull the settings, apply the queued commands, analyse the next queued selection
    // (then redraw and rebuild the lists). True when a selection was analysed. A call made while a
    // pass is running (a timer firing inside a message box of that pass) returns false at once.
    bool RunCycle();

    // The result lists as a ";"-separated text file; false (and any old file intact) when it cannot
    // be written.
    bool ExportTXT(const std::string& AFileName) const;
    // Every analysed selection as an XML document of the program, grouped by file and channel,
    // with the module settings and the text table beside it when the export options ask for them.
    // False when either file cannot be written.
    bool ExportXML(const std::string& AFileName) const;
    // The text table's file for an XML export: the name up to its first ".xml", then "-spekt.txt"
    // (the whole name, then "-spekt.txt", when it holds no ".xml").
    static std::string TableFileName(const std::string& AXmlFileName);

    // Commands applied directly; the first two answer whether a selection had that serial.
    bool SetChecked(std::int32_t ASerial, bool AChecked);
    bool SetLocked(std::int32_t ASerial, bool ALocked);
    void SetSelectionColour(std::int32_t ASerial, TColor AColour);
    void DeleteSelection(std::int32_t ASerial);

    // Sorts the result list (the frame's column click) and shows it again.
    void SortOutput(int AColumn, bool AAscending);

    // Axis limits of the graph as numbers: the last texts of the snapshot that converted.
    struct AxisLimits {
        double XMin = 1, XMax = 1000, YMin = 1e-9, YMax = 1e-6;
    };

    const SpectralSettings& Settings() const { return FSettings; }
    const AxisLimits& Limits() const { return FLimits; }
    std::int32_t CurrentChannel() const { return FCurrentChannel; }
    const std::vector<std::unique_ptr<Selection>>& Processed() const { return FProcessed; }
    const Selection* Find(std::int32_t ASerial) const;
    std::size_t QueuedSelections() const;
    const SpectralOutputList& OutputList() const { return FOutput; }

    // The selections the graph draws (checked, and on the current channel or locked), in
    // processing order, with their styles; ASelectedSerials are the rows selected in the frame's list.
    std::vector<SpectrumStyle> GraphStyles(const std::set<std::int32_t>& ASelectedSerials) const;
    // The omega-square model curve: 0 for fc 0; the displacement form level / (1 + (f/fc)^2),
    // else 2 pi f times it.
    static double ModelSpectrum(double AFrequency, double ALevel, double ACornerFrequency, bool ADisplacement);
    // The selection list's texts of a selection: file, channel, serial, length [duration], markers,
    // wave type.
    static std::vector<std::string> SelectionRowTexts(const Selection& ASelection);

private:
    void PullSettings();
    void ProcessCommands();
    void TaskProcessSelection(std::unique_ptr<Selection> ACurrent);
    void TaskUpdateGraph();
    void TaskUpdateOutputList();
    Selection* FindMutable(std::int32_t ASerial);

    bool FRunning = false;
    std::atomic<bool> FLockAnalysis{false}; // LockAnalysis of the last snapshot, for AddSelection
    std::unique_ptr<SpectralView> FOwnView;
    SpectralView* FView;
    SpectralSettings FSettings;
    AxisLimits FLimits;
    std::int32_t FCurrentChannel = 0;
    std::vector<std::unique_ptr<Selection>> FProcessed;
    SpectralOutputList FOutput;

    mutable std::mutex FIncomingLock;
    std::vector<std::unique_ptr<Selection>> FIncoming;
    std::mutex FCommandLock;
    std::vector<SpectrumCommand> FCommands;
};

} // namespace Tavo
