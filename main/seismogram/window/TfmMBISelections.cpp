// Sending the marker-pair selections of the recording to the spectral module.
#include "main/seismogram/window/TfmMBI.h"

void TfmMBI::SendSelections() {}
