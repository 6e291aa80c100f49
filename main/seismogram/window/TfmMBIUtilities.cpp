// Exports of the window (current channel, marker windows) and printing of its lists.
#include "main/seismogram/window/TfmMBI.h"

void TfmMBI::ExportCurrentChannel(const std::string& /*AFileName*/, const std::string& /*ASeparator*/) {}
void TfmMBI::ExportMarkerWindows(const std::string& /*AFileName*/, const std::string& /*APair*/, bool /*AHeader*/,
                                 bool /*AAllChannels*/) {}
void TfmMBI::PrintList() {}
