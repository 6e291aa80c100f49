#pragma once
// The service table handed to a processing plug-in (SeismogramData, ProcessingPlugin.h) and the
// context of one plug-in call.
//
// Every slot checks its arguments before anything else and reports a failure by throwing an
// exception of the Orvanda family, which reaches the plug-in: null texts and buffers throw
// OrvENullPointer (or OrvEEmptyString for a settings name), an output text that does not fit its
// buffer throws OrvEOutOfRange "Output buffer is too small." and leaves the buffer as it was.
// Window slots look for the active seismogram window again at each call. The settings slots work
// on the running plug-in's own section "PluginData\<module file>" of the settings store, and only
// during a call: outside one the readers throw OrvEWrongOperation and the writers answer false.
//
// Main thread only.
#include "plugins/processing/ProcessingPlugin.h"

#include <string>

class TfmMBI;

namespace Tavo {

// The active seismogram window of the main window, or null (also while a closed one awaits its
// deletion).
TfmMBI* ActiveSeismogramWindow();

// Fills all 256 slots afresh: the window slots only when a seismogram window is active now.
void InitSeismogramData(SeismogramData& ATable);

// The call of one plug-in: sets the settings section for the settings slots while it lives. On
// its end a progress box the plug-in left shown is hidden. Calls may nest (the innermost wins).
class PluginCallScope {
public:
    explicit PluginCallScope(const std::string& AModuleFileName);
    ~PluginCallScope();
    PluginCallScope(const PluginCallScope&) = delete;
    PluginCallScope& operator=(const PluginCallScope&) = delete;

private:
    std::string FPreviousSection;
    bool FPreviousActive;
    bool FPreviousProgress;
};

// The settings key of the running plug-in ("PluginData\qpl_x.so"); empty outside a call.
std::string PluginDataKey();

// Messages of the slots.
inline constexpr const char* NoSeismogramWindowText = "Seismogram window handle is not available.";
inline constexpr const char* ChannelOutOfRangeText = "Channel number if out of range.";
inline constexpr const char* BufferTooSmallText = "Output buffer is too small.";
inline constexpr const char* NullInputText = "Input pointer is NULL.";
inline constexpr const char* NoSettingsOutsideCallText = "Plugin settings are available only while the plugin runs.";

} // namespace Tavo
