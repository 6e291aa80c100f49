#pragma once
// What the two halves of the service table share: the argument checks and the window slots.
#include "plugins/processing/ProcessingPlugin.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Tavo {

// OrvEEmptyString with AMessage (or "Input const char pointer is NULL.") for a null or empty
// text; else its length.
std::size_t CheckText(const char* AText, const char* AMessage = nullptr);
// OrvENullPointer with AMessage (or "Input pointer is NULL.") for a null pointer.
void CheckPointer(const void* APointer, const char* AMessage = nullptr);
// Copies the text with its terminating zero into a buffer of ACapacity bytes; OrvEOutOfRange
// "Output buffer is too small." (the buffer untouched) when it does not fit.
void CopyOut(const std::string& AText, char* OBuffer, std::int32_t ACapacity);

// Sets the window slots when a seismogram window is active.
void SetWindowSlots(SeismogramData& ATable);
// The component code of a network component text (TAVO_COMPONENT_*): in upper case, the first of
// "HH", "NS"/"SN", "EW"/"WE", "RR", "TT", "SV", "SH" it contains, else vertical for "ZZ"/"VV".
std::uint8_t ComponentCode(const std::string& AComponent);
// Degrees clockwise from north (+Y) of the station seen from the event, in [0, 360); the event's X
// and Y exchanged when the network's are. OrvEOutOfRange "Azimuth cannot be calculated." for a
// station at the event.
double Azimuth(double AEventX, double AEventY, double AStationX, double AStationY, bool AReverseOrientation);

} // namespace Tavo
