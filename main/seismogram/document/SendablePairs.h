#pragma once
// The marker pairs of a document that can be sent to the spectral module: on any channel, every
// window between a block's start marker and its related end marker where both definitions are
// active, the start is not one of the moment tensor inversion's picks, and both markers are set
// at positive times with the end after the start. The send-selection dialog lists them, one row
// each, and sorts its rows by the order below. No Qt; main thread only.
#include <string>
#include <vector>

namespace Tavo {

class MarkerBaseClass;
class SignalFile;

struct SendablePair {
    unsigned Channel = 0; // container index
    std::string StartName;
    std::string EndName;
    std::string WaveTypeText; // of the start marker's definition
    double Start = 0;         // s
    double End = 0;           // s
    // The dialog's row: the channel ident (index + 1), the two names, the wave type, and start,
    // end and duration written with the channel's time format.
    std::vector<std::string> Texts;
};

// Every usable pair of every channel, channel by channel, in the order of the channel's marker
// names. Uses the document's marker definitions; none gives nothing.
std::vector<SendablePair> ListSendablePairs(const SignalFile& ADocument);

// The pairs of the marker definitions that can make such a window, "start - end" in the order of
// the definitions; none for no definitions.
std::vector<std::string> SendableMarkerPairs(const MarkerBaseClass* AMarkers);
// The warning when a recording has no pair to send: which marker pairs a selection needs.
std::string NoSendablePairWarning(const MarkerBaseClass* AMarkers);

// The order of the dialog's rows by one column's texts: the channel (0) and the three times (4 to
// 6) by their numbers (a text that is no number counts as 0), the names and the type (1 to 3) by
// their case-folded texts. A strict order: equal texts are equal, so a stable sort keeps their order.
bool SendablePairTextLess(int AColumn, const std::string& A, const std::string& B);

} // namespace Tavo
