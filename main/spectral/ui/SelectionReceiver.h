#pragma once
// How selections of the seismogram documents reach the spectral frame: the document hands each
// selected window to the receiver that the program installs (SelectionTransfer.h); this one turns it
// into a Selection of the spectral module and gives it to the frame, which owns it from then on.
#include "main/seismogram/document/SelectionTransfer.h"
#include "main/spectral/Selection.h"

#include <memory>

namespace Tavo {

class TFrameFFT;

// The module's record of a selected window (its traces moved, not copied).
std::unique_ptr<Selection> SelectionFromWindow(SelectedWindow&& AWindow);

// Makes AFrame the receiver of every document's selections; selections sent after the frame is gone
// are dropped. Null drops them from now on.
void ConnectSelectionReceiver(TFrameFFT* AFrame);

} // namespace Tavo
