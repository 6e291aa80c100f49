#pragma once
// How a document's selection reaches the spectral module: a record of its own (copies of the
// window's traces and its bounding marker definitions) handed to the receiver that the program
// installs once. The document never sees the spectral module itself, and the module never touches
// the document's buffers. Main thread only.
#include "main/core/markers/MarkerDescription.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Tavo {

struct SelectedWindow {
    std::string FileName;       // the waveform's file name without folder
    std::int32_t Channel = 0;   // network ident (channel index + 1)
    std::uint32_t Length = 0;   // samples
    std::int32_t SampleRate = 0;
    double Distance = 0;        // m, station to event point; 0 when the network lacks the channel
    double PathVelocity = 0;    // set by the spectral module
    double Density = 0;         // set by the spectral module
    MarkerDescription StartMarker;
    double StartTime = 0;
    MarkerDescription EndMarker;
    double EndTime = 0;
    std::int32_t Serial = 0;
    std::string Name;           // "Selection05:02": channel ident, the counter after this selection
    std::string SerialText;
    std::vector<double> TimeAxis;
    std::vector<double> RawVelocity;
};

using SelectionReceiver = std::function<void(SelectedWindow&&)>;

// Installs the receiver (the spectral module frame); an empty one drops selections. Returns the
// previous receiver.
SelectionReceiver SetSelectionReceiver(SelectionReceiver AReceiver);

// The process-wide selection counter: the serial the next selection gets (1 at start).
std::int32_t NextSelectionSerial();

} // namespace Tavo
