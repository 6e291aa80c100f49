// The slots of the service table that work on the active seismogram window: its channels, working
// traces, selection and markers, and the network configuration behind it.
//
// Each slot looks for the window again at each call (a plug-in may have closed it meanwhile) and
// then checks its channel, before anything else. A channel number is the recording's; the network
// knows the same channel as number + 1.
#include "main/core/OrvException.h"
#include "main/core/network/NetFileInfo.h"
#include "main/core/ui/MainWindowLink.h"
#include "main/seismogram/window/TfmMBI.h"
#include "main/shell/plugins/PluginServices.h"
#include "main/shell/plugins/PluginServicesInternal.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <cctype>
#include <cmath>
#include <string>
#include <utility>

namespace Tavo {

using Orvanda::OrvEOutOfRange;
using Orvanda::OrvEWrongOperation;

namespace {

// The window of each call; throws when none is active any more.
TfmMBI& CheckSeismogramWindow() {
    TfmMBI* window = ActiveSeismogramWindow();
    if (!window) throw OrvEWrongOperation(NoSeismogramWindowText);
    return *window;
}

// The window and the channel a slot names (TAVO_SHOWN_CHANNEL: the shown one).
struct WindowChannel {
    TfmMBI& Window;
    unsigned Channel;
    std::int32_t NetworkIdent() const { return static_cast<std::int32_t>(Channel) + 1; }
    NetFileInfo& Network() const { return Window.Document.GetNetwork(); }
};

WindowChannel CheckChannelNumber(std::int32_t AChannel) {
    TfmMBI& window = CheckSeismogramWindow();
    const SignalFile& document = window.Document;
    if (AChannel == TAVO_SHOWN_CHANNEL) return {window, document.GetCurrentChannel()};
    if (AChannel < 0 || static_cast<unsigned>(AChannel) < document.GetMinChannel() ||
        static_cast<unsigned>(AChannel) > document.GetMaxChannel())
        throw OrvEOutOfRange(ChannelOutOfRangeText);
    return {window, static_cast<unsigned>(AChannel)};
}

// A value truncated toward zero, as the integer slots answer; one no integer can hold is refused.
std::int32_t Truncated(double AValue) {
    if (!(AValue > -2147483649.0 && AValue < 2147483648.0))
        throw OrvEOutOfRange("The value does not fit an integer.");
    return static_cast<std::int32_t>(AValue);
}

// The event's position from [Info] of the signal definition.
void EventPosition(const SignalFile& ADocument, double& AX, double& AY, double& AZ) {
    AX = ADocument.ReadFloat("Info", "X", 0);
    AY = ADocument.ReadFloat("Info", "Y", 0);
    AZ = ADocument.ReadFloat("Info", "Z", 0);
}

// --- Slots ---

void SelectFirstChannel() { CheckSeismogramWindow().FirstChannel(); }
void SelectLastChannel() { CheckSeismogramWindow().LastChannel(); }
void SelectNextChannel() { CheckSeismogramWindow().NextChannel(1); }
void SelectPreviousChannel() { CheckSeismogramWindow().PreviousChannel(1); }

double* GetChannelBuffer(std::int32_t ATraceCode) { return CheckSeismogramWindow().Document.GetTrace(ATraceCode); }

std::int32_t GetSignalLength() {
    return static_cast<std::int32_t>(CheckSeismogramWindow().Document.GetBufferLength());
}

std::int32_t GetCurrentChannel() {
    return static_cast<std::int32_t>(CheckSeismogramWindow().Document.GetCurrentChannel());
}

std::uint8_t IsSelectionAvailable() { return CheckSeismogramWindow().Document.HasSelection() ? 1 : 0; }

std::int32_t GetSelectionLength() {
    return static_cast<std::int32_t>(CheckSeismogramWindow().Document.GetSelectionLength());
}

void SetMarker(const char* AName, double ATime, std::int32_t AChannel) {
    const WindowChannel target = CheckChannelNumber(AChannel);
    CheckPointer(AName);
    // A time that is no number would make the definition unreadable when it is opened again.
    if (!std::isfinite(ATime)) throw OrvEOutOfRange("'ATime' parameter is out of range.");
    target.Window.Document.WriteMarker(target.Channel, AName, ATime);
    // The document keeps no changed state of its own: without this the marker is lost on closing.
    target.Window.SetModified(true);
    target.Window.DrawMarkers();
}

std::uint8_t CopySelection(std::int32_t ATraceCodes) {
    return CheckSeismogramWindow().Document.WriteBackSelection(ATraceCodes) ? 1 : 0;
}

void GoToChannel(std::int32_t AChannel) {
    const WindowChannel target = CheckChannelNumber(AChannel);
    target.Window.GoToChannel(static_cast<int>(target.Channel));
}

std::int32_t GetStationX(std::int32_t AChannel) {
    const WindowChannel target = CheckChannelNumber(AChannel);
    return Truncated(target.Network().GetChannelX(target.NetworkIdent()));
}

std::int32_t GetStationY(std::int32_t AChannel) {
    const WindowChannel target = CheckChannelNumber(AChannel);
    return Truncated(target.Network().GetChannelY(target.NetworkIdent()));
}

std::int32_t GetStationZ(std::int32_t AChannel) {
    const WindowChannel target = CheckChannelNumber(AChannel);
    return Truncated(target.Network().GetChannelZ(target.NetworkIdent()));
}

void GetStationXYZ(std::int32_t* OX, std::int32_t* OY, std::int32_t* OZ, std::int32_t AChannel) {
    const WindowChannel target = CheckChannelNumber(AChannel);
    for (const std::int32_t* pointer : {OX, OY, OZ}) CheckPointer(pointer);
    const NetFileInfo& network = target.Network();
    const std::int32_t x = Truncated(network.GetChannelX(target.NetworkIdent()));
    const std::int32_t y = Truncated(network.GetChannelY(target.NetworkIdent()));
    const std::int32_t z = Truncated(network.GetChannelZ(target.NetworkIdent()));
    *OX = x;
    *OY = y;
    *OZ = z;
}

std::uint8_t GetChannelComponentCode(std::int32_t AChannel) {
    const WindowChannel target = CheckChannelNumber(AChannel);
    return ComponentCode(target.Network().GetChannelComponent(target.NetworkIdent()));
}

void GetChannelName(char* OName, std::int32_t ACapacity, std::int32_t AChannel) {
    const WindowChannel target = CheckChannelNumber(AChannel);
    CheckPointer(OName, "Function GetChannelName(): Null pointer for OName parameter.");
    CopyOut(target.Network().GetChannelName(target.NetworkIdent()), OName, ACapacity);
}

std::int32_t GetChannelSamplingRate(std::int32_t AChannel) {
    const WindowChannel target = CheckChannelNumber(AChannel);
    return Truncated(target.Window.Document.GetSamplingRate(target.Channel));
}

std::int32_t GetChannelDistance(std::int32_t AChannel) {
    const WindowChannel target = CheckChannelNumber(AChannel);
    double x = 0, y = 0, z = 0, distance = 0;
    EventPosition(target.Window.Document, x, y, z);
    if (!target.Network().GetDistance(target.NetworkIdent(), x, y, z, distance, false)) return 0;
    return Truncated(distance);
}

double GetChannelAzimuth(std::int32_t AChannel) {
    const WindowChannel target = CheckChannelNumber(AChannel);
    double x = 0, y = 0, z = 0;
    EventPosition(target.Window.Document, x, y, z);
    const NetFileInfo& network = target.Network();
    return Azimuth(x, y, network.GetChannelX(target.NetworkIdent()), network.GetChannelY(target.NetworkIdent()),
                   ReverseOrientation);
}

std::int32_t GetLastChannel() { return static_cast<std::int32_t>(CheckSeismogramWindow().Document.GetMaxChannel()); }

std::int32_t GetFirstChannel() {
    return static_cast<std::int32_t>(CheckSeismogramWindow().Document.GetMinChannel());
}

} // namespace

TfmMBI* ActiveSeismogramWindow() {
    QMdiArea* area = CurrentMainWindow().MdiArea();
    if (!area) return nullptr;
    QMdiSubWindow* frame = area->activeSubWindow();
    if (!frame) frame = area->currentSubWindow();
    // A closed window may wait for its deletion; it is no longer there for the plug-in.
    if (!frame || frame->isHidden()) return nullptr;
    return qobject_cast<TfmMBI*>(frame->widget());
}

std::uint8_t ComponentCode(const std::string& AComponent) {
    std::string text = AComponent;
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto has = [&](const char* APart) { return text.find(APart) != std::string::npos; };
    if (has("HH")) return TAVO_COMPONENT_HORIZONTAL;
    if (has("NS") || has("SN")) return TAVO_COMPONENT_NS;
    if (has("EW") || has("WE")) return TAVO_COMPONENT_EW;
    if (has("RR")) return TAVO_COMPONENT_RADIAL;
    if (has("TT")) return TAVO_COMPONENT_TRANSVERSE;
    if (has("SV")) return TAVO_COMPONENT_SV;
    if (has("SH")) return TAVO_COMPONENT_SH;
    if (has("ZZ") || has("VV")) return TAVO_COMPONENT_VERTICAL;
    return TAVO_COMPONENT_NONE;
}

double Azimuth(double AEventX, double AEventY, double AStationX, double AStationY, bool AReverseOrientation) {
    // The network's coordinates come already exchanged; the event's are exchanged here alike.
    if (AReverseOrientation) std::swap(AEventX, AEventY);
    const double north = AStationY - AEventY;
    const double east = AStationX - AEventX;
    if (north == 0 && east == 0) throw OrvEOutOfRange("Azimuth cannot be calculated.");
    double azimuth = std::atan2(east, north) * 57.29577951308232;
    if (azimuth < 0) azimuth += 360;
    return azimuth;
}

void SetWindowSlots(SeismogramData& ATable) {
    if (!ActiveSeismogramWindow()) return;
    ATable.SelectFirstChannel = SelectFirstChannel;
    ATable.SelectLastChannel = SelectLastChannel;
    ATable.SelectNextChannel = SelectNextChannel;
    ATable.SelectPreviousChannel = SelectPreviousChannel;
    ATable.GetChannelBuffer = GetChannelBuffer;
    ATable.GetSignalLength = GetSignalLength;
    ATable.GetCurrentChannel = GetCurrentChannel;
    ATable.IsSelectionAvailable = IsSelectionAvailable;
    ATable.GetSelectionLength = GetSelectionLength;
    ATable.SetMarker = SetMarker;
    ATable.CopySelection = CopySelection;
    ATable.GoToChannel = GoToChannel;
    ATable.GetStationX = GetStationX;
    ATable.GetStationY = GetStationY;
    ATable.GetStationZ = GetStationZ;
    ATable.GetStationXYZ = GetStationXYZ;
    ATable.GetChannelComponentCode = GetChannelComponentCode;
    ATable.GetChannelName = GetChannelName;
    ATable.GetChannelSamplingRate = GetChannelSamplingRate;
    ATable.GetChannelDistance = GetChannelDistance;
    ATable.GetChannelAzimuth = GetChannelAzimuth;
    ATable.GetLastChannel = GetLastChannel;
    ATable.GetFirstChannel = GetFirstChannel;
}

} // namespace Tavo
