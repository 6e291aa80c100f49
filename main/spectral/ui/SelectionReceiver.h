#pragma once
// The spectral frame as the receiver of every document's selections: the main window connects the
// frame of its modules window once (main/spectral/SelectionSink.h), and each selection a document
// sends goes to TFrameFFT::AddSelection, which owns it from then on.
namespace Tavo {

class TFrameFFT;

// Makes AFrame the receiver of every document's selections; selections sent after the frame is gone
// are freed. Null drops them from now on.
void ConnectSelectionReceiver(TFrameFFT* AFrame);

} // namespace Tavo
