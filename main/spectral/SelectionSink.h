#pragma once
// How a seismogram document's selection reaches the spectral module: the document builds a
// Selection of its own (copies of the window's traces and its bounding marker definitions) and
// hands it to the sink that the program installs once, the module's frame. The document never sees
// the frame, and the frame never touches the document's buffers. Main thread only.
//
// The process-wide selection counter numbers the selections that the documents send: it starts
// at 1 and counts every selection handed over, whoever receives it.
#include "main/spectral/Selection.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Tavo {

// The name under which the send-selection dialog lists the module.
inline constexpr const char* SpectralModuleName = "Spectral analysis module";

using SelectionSink = std::function<void(std::unique_ptr<Selection>)>;

// Installs the sink (the spectral module's frame); an empty one drops what is sent. Returns the
// previous sink.
SelectionSink SetSelectionSink(SelectionSink ASink);
// Hands a selection to the installed sink, which owns it from then on; without a sink it is freed.
void SendToSpectralModule(std::unique_ptr<Selection> ASelection);

// The serial the next selection gets.
std::int32_t NextSelectionSerial();
// The serial of a selection being sent: the counter's value, after which the counter increases.
std::int32_t TakeSelectionSerial();

} // namespace Tavo
