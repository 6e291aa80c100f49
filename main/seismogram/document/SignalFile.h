#pragma once
// The open seismogram document: one per opened waveform. It joins the reader's container (samples
// and station records), the signal definition (the .qci INI text with every pick, channel state and
// event parameter the user gives) and the network configuration (channel numbers to stations,
// components, coordinates and gains). On top of these it keeps the working traces of the channel on
// display, one selection, the moment tensor inversion input built from the picks, and the exports.
//
// Channels are the container's 0-based indices; the network names the same channel by ident =
// index + 1; the definition names its sections by the index ("07" for markers, "Chnl007" for state).
// Times are seconds from the start of the recording; a sample index is floor(time x rate + 0.5).
//
// Nothing reaches the .qci file on disk until WriteDefinition. Every write to the definition calls
// the owner's change callback (the window marks itself modified there). Preferences are read from
// CurrentPreferences() at the moment of use, never kept. Main thread only; no locks.
#include "main/core/markers/MarkerDescription.h"
#include "main/core/network/NetFileInfo.h"
#include "main/core/platform/DateTime.h"
#include "main/core/platform/IniFile.h"
#include "main/engine/AddDatas.h"
#include "main/engine/InputLimits.h"
#include "main/engine/SMTInputData.h"
#include "plugins/readers/common/SignalHandle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tavo {

class MarkerBaseClass;
class Preferences;

// The codes by which a trace of the document is asked for (the plug-in service table uses the same
// codes); any code not listed gives the processed trace.
enum TraceKind : int {
    tkTimeAxis = 1,
    tkProcessed = 2,
    tkIntegrated = 4,
    tkSelectionTimeAxis = 8,
    tkSelectionProcessed = 16,
    tkSelectionIntegrated = 32,
};

// One row of the processing list (the inversion input as the window shows it).
struct InputListRow {
    std::string Caption;               // station name
    bool Checked = false;              // the pick pair takes part
    bool Cut = false;                  // the channel does not take part (shown greyed)
    std::vector<std::string> SubItems; // id, component, marker, start, end, duration,
                                       // displacement, incidence, azimuth, take-off, velocity, distance
};

class SignalFile {
public:
    // The most inversion lines one input can hold (radiation table slots 1 .. 191).
    static constexpr int MaxInversionLines = MaxInputLines;

    // Takes both. Imports the reader's markers into the definition (those the definition lacks);
    // a marker time in the definition that is not a number, or a container error, throws.
    // AMarkers: the phase-marker definitions to consult (see SetMarkerDefinitions).
    SignalFile(SignalHandle AContainer, std::unique_ptr<IniFile> ADefinition,
               const MarkerBaseClass* AMarkers = nullptr);
    // Destroys the container, then the definition without writing it.
    ~SignalFile();
    SignalFile(const SignalFile&) = delete;
    SignalFile& operator=(const SignalFile&) = delete;

    // ---- owner hooks ----------------------------------------------------------------------------
    // Called after every change of the definition made through this document (not by the stamps
    // WriteDefinition adds while it saves). The marker import of the constructor runs before any
    // callback can be set.
    void SetChangeCallback(std::function<void()> ACallback) { FOnChange = std::move(ACallback); }
    // Trial values written and put back again (the depth test's depths): between HoldChanges and
    // ReleaseChanges no change is reported; ReleaseChanges reports one when the definition's text
    // then differs from its text at HoldChanges, so a definition that ends as it was stays unmodified.
    // Holds do not nest.
    void HoldChanges();
    void ReleaseChanges();
    // The phase-marker definitions the document consults; null (the default) means GlobalMarkers at
    // the moment of use.
    void SetMarkerDefinitions(const MarkerBaseClass* AMarkers) { FMarkers = AMarkers; }
    const MarkerBaseClass* MarkerDefinitions() const;

    // ---- processing settings: copied from the preferences before every load ----------------------
    bool RemoveMean = false;
    bool RemoveTrend = false;
    bool MovingAverageFilter = false;
    std::uint32_t MovingAverageFilterLength = 5;
    bool HPFilter = false;
    bool HPTwoPass = true;
    double HPCutoff = 2.0; // Hz
    std::int32_t HPOrder = 2;
    bool LPFilter = false;
    bool LPTwoPass = true;
    double LPCutoff = 60.0; // Hz
    std::int32_t LPOrder = 2;
    double DefaultAmplificationFactor = 1.0;
    bool IgnoreQSF12 = false;
    // Set by the last ProcessTrace (any channel, also IntegratePulse's) when a filter was refused
    // (corner at or above half the sampling rate, no rate) or failed.
    bool HPError = false;
    bool LPError = false;
    // Copies the fourteen settings from the preference controls of the same names (MAvFilterLength
    // for the window length, AmplificationFactor for the default amplification factor).
    void ApplyProcessingSettings(const Preferences& APreferences);

    // ---- container forwarders (the container's errors pass through) -----------------------------
    signalprocessing* GetContainer() const; // OrvEWrongOperation "Wrong pointer value" when none
    double GetLongitude() const;
    double GetLatitude() const;
    double GetDepth() const;
    unsigned GetChannelCount() const;
    unsigned GetMinChannel() const;
    unsigned GetMaxChannel() const;
    double GetMaxChannelValue(unsigned AChannel) const;
    double GetMinChannelValue(unsigned AChannel) const;
    bool GetStationInfoExists() const; // false when the container throws
    double GetSample(unsigned AChannel, unsigned AIndex) const;
    double* GetSampleBlockAddress(unsigned AChannel, unsigned AIndex) const;
    StationInfo* GetStationInfo(unsigned AChannel) const;
    bool GetChannelExists(unsigned AChannel) const;
    bool GetChannelActive(unsigned AChannel) const;
    double GetX() const;
    double GetY() const;
    double GetZ() const;
    bool GetLocationExists() const;
    double GetRecounter(unsigned AChannel) const;
    unsigned GetChannelLength(unsigned AChannel) const;
    std::string GetFileName() const; // full path
    std::string GetFileType() const;
    TDateTime GetDate() const;       // start date
    TDateTime GetTime() const;       // start time of day

    // ---- network and sampling -------------------------------------------------------------------
    NetFileInfo& GetNetwork() { return FNetwork; }
    const NetFileInfo& GetNetwork() const { return FNetwork; }
    // Rebuilds the network from the container (one channel per container channel).
    bool CreateNetworkFromSignal(bool AExistsOnly, bool AActiveOnly);
    // The container's rate when it has station records, else the network's (0 when it lacks the channel).
    double GetSamplingRate(unsigned AChannel) const;
    // 1 / rate; 0 for a rate of 0.
    double GetSamplingInterval(unsigned AChannel) const;
    // "0." and k zeros, k = ceil(log10(rate)) for a positive rate, else 1 ("0." alone for k <= 0).
    std::string GetTimeFormat(unsigned AChannel) const;
    // The value formatted with the channel's time format and read back.
    double RoundToTimeFormat(unsigned AChannel, double ASeconds) const;
    // min(50, samples) x interval of the current channel, rounded to its time format.
    double GetMinWindow() const;
    // Samples x interval of the current channel / of a channel, rounded to its time format.
    double GetDuration() const;
    double GetChannelDuration(unsigned AChannel) const;
    unsigned GetCurrentChannel() const { return FCurrentChannel; }

    // ---- signal definition ----------------------------------------------------------------------
    const IniFile& Definition() const { return *FDefinition; }
    std::string GetDefinitionFileName() const { return FDefinition->FileName(); }
    std::string ReadString(const std::string& ASection, const std::string& AKey, const std::string& ADefault) const;
    int ReadInteger(const std::string& ASection, const std::string& AKey, int ADefault) const;
    bool ReadBool(const std::string& ASection, const std::string& AKey, bool ADefault) const;
    // A missing key gives the default; any other text that is not a finite number throws
    // OrvEConversionError naming the section and the key (an empty text is 0).
    double ReadFloat(const std::string& ASection, const std::string& AKey, double ADefault) const;
    // Writes refuse (OrvEWrongOperation) names that cannot be stored as a section or key.
    void WriteString(const std::string& ASection, const std::string& AKey, const std::string& AValue);
    void WriteInteger(const std::string& ASection, const std::string& AKey, long long AValue);
    void WriteBool(const std::string& ASection, const std::string& AKey, bool AValue);
    void WriteFloat(const std::string& ASection, const std::string& AKey, double AValue);
    bool SectionExists(const std::string& ASection) const;
    // Erases the section and writes line i under the key i; false for an empty section name.
    bool WriteSectionList(const std::vector<std::string>& ALines, const std::string& ASection);
    // The section's values (text after the first "=") in key order; false, list untouched, when
    // the section does not exist.
    bool ReadSectionList(std::vector<std::string>& ALines, const std::string& ASection) const;
    // The same without the existence test (a missing section gives an empty list).
    void ReadSectionValues(const std::string& ASection, std::vector<std::string>& ALines) const;

    // Section names of a channel: markers "00", "07", "123"; state "Chnl000", "Chnl007", "Chnl123".
    static std::string MarkerSection(unsigned AChannel);
    static std::string ChannelSection(unsigned AChannel);
    bool HasMarkerSection(unsigned AChannel) const;
    // The default when the channel has no marker section or no such key; a time that is not a
    // number throws as ReadFloat does.
    double ReadMarker(unsigned AChannel, const std::string& AName, double ADefault) const;
    void WriteMarker(unsigned AChannel, const std::string& AName, double ATime);
    // The channel's marker names in order (nothing when it has no marker section).
    void ReadMarkerNames(unsigned AChannel, std::vector<std::string>& ANames) const;
    std::vector<std::string> ReadMarkerNames(unsigned AChannel) const;
    bool DeleteMarker(unsigned AChannel, const std::string& AName);
    // Both times (-1 when a marker is not set); returns end - start.
    double GetMarkerPair(unsigned AChannel, const std::string& AStartName, const std::string& AEndName,
                         double& AStart, double& AEnd) const;
    bool ReadChannelBool(unsigned AChannel, const std::string& AKey, bool ADefault) const;
    int ReadChannelInt(unsigned AChannel, const std::string& AKey, int ADefault) const;
    void WriteChannelBool(unsigned AChannel, const std::string& AKey, bool AValue);
    void WriteChannelInt(unsigned AChannel, const std::string& AKey, int AValue);
    bool ChannelValueExists(unsigned AChannel, const std::string& AKey) const;

    // Stamps [FileInfo], [SourceFile] and [Processing], then writes the definition to its file
    // atomically (OrvEIOError when it cannot; the old file then stays).
    void WriteDefinition();

    // ---- traces ---------------------------------------------------------------------------------
    // Fills the processed trace, the integrated trace and the time axis of the channel and makes it
    // current. A signal file that carries an integrated trace loads it unchanged unless IgnoreQSF12.
    void LoadChannel(unsigned AChannel);
    // Appends n processed samples (gain, mean and trend removal, moving average, filters) to AOut
    // and sets the error flags.
    void ProcessTrace(unsigned AChannel, const double* ARaw, unsigned ACount, double AGain, std::vector<double>& AOut);
    // Network coefficient x (-1 when ReversePolarization) x channel Polarity (0 when missing) x
    // [Additional] AmplificationFactor (ADefault when missing).
    double GetChannelGain(unsigned AChannel, double ADefault) const;
    // n zeros, then the running trapezoid integral of AProcessed over ATime.
    static void IntegrateTrace(const std::vector<double>& AProcessed, std::vector<double>& AIntegrated,
                               const std::vector<double>& ATime, unsigned ACount);
    // The area of the channel's processed trace between two samples (private traces; the document's
    // working traces stay). OrvEOutOfRange for an index outside the channel.
    double IntegratePulse(unsigned AChannel, unsigned AStart, unsigned AEnd);
    // The first element of the trace of a TraceKind code (null for an empty trace).
    double* GetTrace(int AKind);
    const std::vector<double>& TraceOf(int AKind) const;
    // The value at the sample nearest the time; 0 outside the trace (and for a time that is not finite).
    double GetValueAt(double ATime, bool AIntegrated) const;
    // The common length of the three working traces; OrvEOutOfRange when they differ.
    unsigned GetBufferLength() const;

    // ---- selection and onset picking ------------------------------------------------------------
    // Stores a window of the current channel (bounds ordered and clamped to its trace) with copies
    // of the three traces over it, and hands it to the spectral module when that is switched on.
    // Both definitions given: they bound the selection; otherwise "sel_start" and "sel_end".
    // False, nothing changed, for a window wholly outside the trace, a time that is not finite, or
    // no loaded trace.
    bool SetSelection(double AStart, double AEnd, const MarkerDescription* AStartMarker = nullptr,
                      const MarkerDescription* AEndMarker = nullptr);
    // Sends the stored selection to the spectral module as a Selection of its own, numbered by the
    // selection counter (main/spectral/SelectionSink.h); nothing while the module is switched off.
    // A selection of 32 samples or fewer is refused with a warning and stays stored.
    void SendSelection();
    // Copies the selection copies of the flagged kinds (8, 16, 32) back into the working traces,
    // within their length; false without a selection.
    bool WriteBackSelection(int AFlags);
    void ClearSelection();
    bool HasSelection() const;
    // SelectionLength when the three copies have one length, else 0.
    unsigned GetSelectionLength() const;
    double GetSelectionStart() const { return FSelectionStart; }
    double GetSelectionEnd() const { return FSelectionEnd; }
    int GetSelectionStartIndex() const { return FSelectionStartIndex; }
    int GetSelectionEndIndex() const { return FSelectionEndIndex; }
    const MarkerDescription& SelectionStartMarker() const { return FSelectionStartMarker; }
    const MarkerDescription& SelectionEndMarker() const { return FSelectionEndMarker; }

    // Variance of the n + 1 values v[0..n] with divisor n.
    static double Variance(const double* AValues, unsigned ACount);
    // log10 of the variance of v[a..b]; 0 for a variance of 0.
    static double LogVariance(const double* AValues, unsigned AFirst, unsigned ALast);
    // The onset within x by the Akaike information criterion (the first smallest value; an index
    // 1 is reported as 0). AWork holds at least n values. Fewer than 4 samples: -1 (no pick).
    static int AICPick(const double* AValues, unsigned ACount, double* AWork);

    // The automatic pick around a time of the current channel: the onset by AICPick over the
    // processed trace from ABefore samples before the time to AAfter samples after it (clamped to
    // the channel), and the pulse end at the end of the monotone run of the integrated trace that
    // starts AShift samples after the onset (its first extremum). False, outputs untouched, for a
    // time outside the channel or a window too short to pick in.
    bool AutoPickAt(double ATime, unsigned ABefore, unsigned AAfter, unsigned AShift, double& AOnset,
                    double& APulseEnd) const;
    // Writes the pick on every other channel of the same station (equal trimmed network names)
    // when the preference MultipleChannelPicking is on and the container has station records;
    // the number of channels written.
    int PropagateMarker(unsigned AChannel, const std::string& AName, double ATime);

    // ---- inversion input --------------------------------------------------------------------------
    SMTInputData SMTInput;                // the input built from the picks
    std::vector<double> ModelVelocities;  // km/s, the 1-D layered model, read at each input build
    std::vector<double> ModelDepths;      // km, layer tops
    // Picks the last build left out (past the channel's end), one readable line each.
    std::vector<std::string> InputProblems;

    // Clears AOut and fills it from the picks; the rupture-time flag (false below six lines).
    bool BuildSMTInput(SMTInputData& AOut);
    // BuildSMTInput into SMTInput.
    bool UpdateSMTInput();
    // One pick pair of a channel; false (line untouched) for a pick past the channel's end.
    bool FillInputLine(SMTInputLine& ALine, unsigned AChannel, double AStart, double AEnd,
                       const MarkerDescription& AStartMarker);
    // Ray geometry from the event to the channel's station; angles in radians. Throws for a
    // preference number that is not a number and for an empty ray-tracing table.
    bool CalcRayGeometry(unsigned AChannel, double& AAzimuth, double& ADistance, double& AEpicentral,
                         double& AVelocity, double& ATakeoff, double& AIncidence, double& ASign,
                         const MarkerDescription& AMarker, double& ACorrection);
    // At most 89 degrees, at least 0 (radians in and out).
    static void ClampAngle(double& AAngle);
    // Appends the usable lines of ASource (both flags, a vertical or radial component) to AOut and
    // fills the table from slot 1; at most MaxInversionLines, more are left out with a warning.
    int FillAddDatas(SMTInputData& AOut, AddDatas& ATable, const SMTInputData& ASource);
    // FillAddDatas from SMTInput.
    int PrepareInversionInput(SMTInputData& AOut, AddDatas& ATable);
    // The rows of the processing list, one per line of SMTInput.
    bool FillInputList(std::vector<InputListRow>& ARows) const;

    // ---- exports ------------------------------------------------------------------------------
    // The waveform (raw samples of the channels the network knows) as a signal file of the
    // program's own format; false on any failure (no exception leaves it), with the reason in
    // AError when given.
    bool ExportQSF(const std::string& AFileName, std::string* AError = nullptr);
    // The raw samples between two markers of each listed channel, one line each (channels without
    // a valid pair inside the channel get none). False when the file cannot be written (the reason
    // in AError when given); a channel the network lacks throws and leaves the old file.
    bool ExportChannelWindows(const std::string& AFileName, const std::vector<unsigned>& AChannels, bool AHeader,
                              const std::string& AStartName, const std::string& AEndName,
                              std::string* AError = nullptr);
    // Time and raw sample of every sample of a channel; OrvEIOError when it cannot be written.
    void ExportChannelText(unsigned AChannel, const std::string& AFileName, const std::string& ASeparator);
    // The network's Checked and Polarity states; false when the file cannot be written (the reason
    // in AError when given).
    bool SaveNetTemplate(const std::string& AFileName, std::string* AError = nullptr);
    // Applies a template to the keys that exist; false when the file cannot be read or is not a
    // complete template (then nothing is applied).
    bool LoadNetTemplate(const std::string& AFileName);
    // Copies the definition's markers into the 50 marker slots of each channel of the signal file
    // at the path and saves it; false on any failure, with the reason of a failed read or write in
    // AError when given.
    bool WriteMarkersToQSF(const std::string& AFileName, std::string* AError = nullptr);

private:
    void Changed();
    const std::vector<double>& Traces(int AKind) const;
    // Time axis, processed and integrated trace of a channel, as LoadChannel makes them.
    void BuildTraces(unsigned AChannel, std::vector<double>& ATime, std::vector<double>& AProcessed,
                     std::vector<double>& AIntegrated);
    void ImportReaderMarkers();
    void LoadLayeredModel();
    // The station's X and Y as the network gives them under the ReverseOrientation preference.
    void StationXY(const NetChannel& AChannel, bool AReverse, double& AX, double& AY) const;

    SignalHandle FContainer;
    std::unique_ptr<IniFile> FDefinition;
    NetFileInfo FNetwork;
    const MarkerBaseClass* FMarkers = nullptr;
    std::function<void()> FOnChange;
    bool FChangesHeld = false;
    std::string FHeldText; // the definition's text when the hold began

    std::vector<double> FTrace;
    std::vector<double> FIntegratedTrace;
    std::vector<double> FTimeAxis;
    unsigned FCurrentChannel = 0;

    std::vector<double> FSelectionTrace;
    std::vector<double> FSelectionIntegratedTrace;
    std::vector<double> FSelectionTimeAxis;
    double FSelectionStart = 0;
    double FSelectionEnd = 0;
    unsigned FSelectionLength = 0;
    int FSelectionStartIndex = 0;
    int FSelectionEndIndex = 0;
    MarkerDescription FSelectionStartMarker;
    MarkerDescription FSelectionEndMarker;
};

// The sample index of a time: floor(time x rate + 0.5) truncated toward zero; a result that does
// not fit (or a time that is not finite) is clamped, so callers compare it with the trace length.
long long SampleIndexOf(double ATime, double ARate);

} // namespace Tavo
