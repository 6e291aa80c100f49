#pragma once
// Onsets of an observatory phase file (NOA) as markers of a seismogram document. No Qt.
//
// The file is text in fixed columns: the first 8 lines are a header; every later line longer than
// 10 characters is one onset (1-based character columns, each field trimmed of blanks):
//   6-9 station code (blank: the station of the previous onset line),
//   11-14 phase name (the marker's name),
//   17-18 hour and 20-21 minute (blank: those of the previous onset line, 0 before the first),
//   23-27 seconds with fraction (blank: 0), split into whole seconds and milliseconds.
// Numbers take either decimal separator.
//
// The whole file is read and checked before any marker is written: a number that does not convert,
// a time no clock shows, or a phase name that cannot name a marker refuses the import
// (OrvEConversionError naming the line) and nothing is written.
//
// Each onset becomes a marker named after its phase, at the signed difference of its time of day
// and the recording's start time of day in seconds (a difference below -12 h is taken as past
// midnight and gets 24 h), on every channel of the document's network whose name contains the
// station code; the channel is the one whose index is the network channel's ident - 1. Left out:
// onsets without a station code (an empty code would be in every name), onsets without a phase
// name, onsets before the start, and network channels the recording lacks.
#include "main/core/platform/DateTime.h"

#include <string>
#include <vector>

namespace Tavo {
class SignalFile;
}

struct PhaseOnset {
    int Line = 0; // 1-based line of the file
    std::string Station;
    std::string Phase;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int MilliSecond = 0;
};

// Lines of the file before the first onset line.
inline constexpr int PhaseHeaderLines = 8;

// The file's lines: read whole, decoded (UTF-8, else Windows-1250), split at LF, CR LF or CR.
// OrvEIOError when it cannot be read.
std::vector<std::string> ReadPhaseFile(const std::string& AFileName);
// The onsets of the lines; throws as the header says.
std::vector<PhaseOnset> ParsePhaseLines(const std::vector<std::string>& ALines);
// Seconds from the start time of day (a date-time number) to the onset, as the header says.
double PhaseOnsetOffset(const PhaseOnset& AOnset, Tavo::TDateTime AStartTime);
// Writes the onsets' markers into the document; answers the number of markers written.
int WritePhaseMarkers(Tavo::SignalFile& ADocument, const std::vector<PhaseOnset>& AOnsets);
