#pragma once
// The record of one moment tensor inversion job, made from an open seismogram document: its
// usable picks as the nominal input, one input per trial depth of the depth test, the event data
// of the document and of its properties dialog, and the options of the preferences.
//
// The caller brings the document's inversion input up to date first (the seismogram window
// filters and rebuilds its processing list); the record then takes the usable lines of that input.
// Main thread; the preferences are read at the moment of use. Boxes go through the reporter.
#include "main/engine/SMTThreadStruct.h"

#include <memory>
#include <string>

namespace Tavo {

class Preferences;
class SignalFile;
struct SeismogramPropertiesValues;

// A job needs at least this many usable pick lines.
inline constexpr int MinimumUsablePicks = 6;
// The busy box of the depth test counts its steps against this number, whatever the depths.
inline constexpr int DepthTestSteps = 6;

// What the job takes from outside the document: the command's norm, the check marks of the main
// window's test commands and the window's job label.
struct InversionJobOptions {
    bool L2 = true;
    bool DepthTest = false;
    bool JacknifeTest = false;
    std::string ThreadID;
};

// Fills the fields that come from the document, its properties and the preferences: names and
// texts, event location and time, focal-sphere options, quality factor type, the network copy and
// the description lines. Inputs, norm, label and test flags are left alone. X, Y and Z are read
// from the properties' texts with either decimal separator (OrvEConversionError for other texts).
void FillJobRecord(SMTThreadStruct& AJob, const SignalFile& ADocument, const SeismogramPropertiesValues& AProperties,
                   const Preferences& APreferences);

// The whole job from the document's current inversion input. Answers null when fewer than
// MinimumUsablePicks lines are usable (after the warning "Insufficient number of markers...").
// A depth list that cannot be read is shown as an error and the job goes on without the depth
// test; more than SMTThreadStruct::MaxDepthVariants depths keep the first ones, with a warning.
// The depth test writes each trial depth as [Info] Z of the definition and restores the earlier
// text afterwards, also when building an input throws; exceptions then pass to the caller with
// the busy box hidden, and no record is left.
std::unique_ptr<SMTThreadStruct> PrepareSMTJobRecord(SignalFile& ADocument,
                                                     const SeismogramPropertiesValues& AProperties,
                                                     const InversionJobOptions& AOptions);

// The warnings and errors of the job preparation, as the user reads them.
inline constexpr const char* InsufficientMarkersText =
    "Insufficient number of markers. Please mark more first arrivals.";
inline constexpr const char* DepthListErrorText =
    "Problem with interpretation of depth data. Check your settings in ''Preferences > Signal Window | Signal "
    "processing''";
// The busy box's text at depth step n (1-based).
std::string DepthTestBusyText(int AStep);
// The warning for a depth list longer than the record holds.
std::string TooManyDepthsText(std::size_t ACount);

} // namespace Tavo
