#pragma once
// The last step of opening a waveform: the seismogram window on the loaded container and its
// definition, in the MDI area, active, with its properties dialog shown at once.
#include "main/core/platform/IniFile.h"
#include "plugins/readers/common/SignalHandle.h"

#include <QString>

#include <memory>

class TfmMain;

namespace Tavo {

// Makes window number ANumber for the waveform AWaveform, puts its document path on OpenFileList,
// activates it and runs its properties dialog; Cancel there closes it again. A number of the
// definition that cannot be read is refused naming the definition; any other failure is reported
// naming the waveform. Either leaves no window. Nothing is thrown.
void OpenSeismogramWindow(TfmMain& AMain, int ANumber, const QString& AWaveform, std::unique_ptr<IniFile> ADefinition,
                          SignalHandle AContainer);

// The warnings of a window that could not be made.
std::string WindowFailureText(const std::string& AWaveform, const std::string* AMessage);

} // namespace Tavo
