/*
 * Implements the shared part of the seismogram container: range checks that throw with a
 * "class::operation(): text" message, sample access through the disk table in which row n holds
 * channel n, access to the in-memory integrated traces, and the per-channel extremes. A reader
 * fills the public members and the table, then calls CalcMaxChnlVal. Every sample accessor checks
 * the channel against MinChannel..MaxChannel, then the offset against that channel's
 * ChannelLength, then against the table's row width. Pointers handed out point into the table's
 * single cached row, so they show whatever row is fetched next.
 */
#include "plugins/readers/common/signalprocessing.h"

#include "main/core/OrvException.h"

#include <cctype>

namespace Tavo {

using Orvanda::OrvEOutOfRange;
using Orvanda::OrvEWrongOperation;

namespace {

// Strips bytes up to and including the space from both ends, then keeps the text from the last
// point onward, lower-cased. A slash after the last point means the point is in a folder name, so
// the result is empty: "/data/Event 1.ASC " gives ".asc", "/a.b/file" gives "" and "name." gives
// ".".
std::string TrimmedLowerExtension(const std::string& AFileName) {
    std::size_t first = 0, last = AFileName.size();
    while (first < last && static_cast<unsigned char>(AFileName[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(AFileName[last - 1]) <= ' ') --last;
    const std::string name = AFileName.substr(first, last - first);
    const std::size_t dot = name.find_last_of("./");
    if (dot == std::string::npos || name[dot] != '.') return std::string();
    std::string ext = name.substr(dot);
    // The cast to unsigned char keeps bytes above 127 inside the range std::tolower accepts.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

std::string OperationText(const char* AClass, const char* AOperation, const char* AText) {
    return std::string(AClass) + "::" + AOperation + "(): " + AText;
}

} // namespace

signalprocessing::signalprocessing(const std::string& AFileName, LogList* ALog)
    : FileName(AFileName), FileExt(TrimmedLowerExtension(AFileName)), Log(ALog) {}

signalprocessing::~signalprocessing() {
    // Remove the sample file first; the table then has nothing left to write back.
    Table.Close();
}

void signalprocessing::CheckChannel(unsigned AChannel, const char* AOperation) const {
    // The MaxSignalChannels bound keeps the index inside the fixed arrays even if a reader sets
    // MaxChannel higher. With MinChannel 0 and MaxChannel 2, channel 3 throws.
    if (AChannel < MinChannel || AChannel > MaxChannel || AChannel >= MaxSignalChannels)
        throw OrvEOutOfRange(OperationText("signalprocessing", AOperation, "Wrong channel number.").c_str());
}

void signalprocessing::CheckSample(unsigned AChannel, unsigned AOffset, const char* AOperation) const {
    CheckChannel(AChannel, AOperation);
    // ChannelLength may be shorter than the table's row width, whose extra columns are padding; an
    // offset equal to the length is already refused.
    if (AOffset >= StationInfo[AChannel].ChannelLength)
        throw OrvEOutOfRange(OperationText("signalprocessing", AOperation, "Wrong sample offset.").c_str());
}

void signalprocessing::CheckRecounterChannel(unsigned AChannel, const char* AClass) const {
    if (AChannel < MinChannel || AChannel > MaxChannel || AChannel >= MaxSignalChannels)
        throw OrvEOutOfRange(OperationText(AClass, "GetRecounter", "Channel number is out of range.").c_str());
}

double signalprocessing::GetLongitude() { return Longitude; }
double signalprocessing::GetLatitude() { return Latitude; }
double signalprocessing::GetDepth() { return Depth; }
unsigned signalprocessing::GetChannelCount() { return ChannelCount; }
unsigned signalprocessing::GetMinChannel() { return MinChannel; }
unsigned signalprocessing::GetMaxChannel() { return MaxChannel; }

double signalprocessing::GetMaxChannelValue(unsigned AChannel) {
    CheckChannel(AChannel, "GetMaxChannelValue");
    return MaxChannelValue[AChannel];
}

double signalprocessing::GetMinChannelValue(unsigned AChannel) {
    CheckChannel(AChannel, "GetMinChannelValue");
    return MinChannelValue[AChannel];
}

bool signalprocessing::GetStationInfoExists() { return StationInfoExists; }
bool signalprocessing::GetRecounterExists() { return RecounterExists; }

// ReadLine fetches the row for reading only, so it is not written back when another row is cached.
// The second test guards against a ChannelLength wider than the table. AOffset is never changed.
double signalprocessing::GetSample(unsigned AChannel, unsigned& AOffset) {
    CheckSample(AChannel, AOffset, "GetSample");
    const double* row = Table.ReadLine(static_cast<int>(AChannel));
    if (AOffset >= static_cast<unsigned>(Table.GetColumnSize()))
        throw OrvEOutOfRange("signalprocessing::GetSample(): Wrong sample offset.");
    return row[AOffset];
}

double* signalprocessing::GetSampleBlockAddress(unsigned AChannel, unsigned AOffset) {
    return SampleAddress(AChannel, AOffset, "GetSampleBlockAddress");
}

// GetLine hands out the row for writing: changes through the returned pointer reach the file when
// another row is fetched, and the same pointer then shows that other row.
double* signalprocessing::SampleAddress(unsigned AChannel, unsigned AOffset, const char* AOperation) {
    CheckSample(AChannel, AOffset, AOperation);
    double* row = Table.GetLine(static_cast<int>(AChannel));
    if (AOffset >= static_cast<unsigned>(Table.GetColumnSize()))
        throw OrvEOutOfRange(OperationText("signalprocessing", AOperation, "Wrong sample offset.").c_str());
    return row + AOffset;
}

double signalprocessing::GetSampleInt(unsigned AChannel, unsigned AOffset) {
    return *GetIntegratedAddress(AChannel, AOffset, "GetSampleInt");
}

double* signalprocessing::GetSampleBlockAddressInt(unsigned AChannel, unsigned AOffset) {
    return GetIntegratedAddress(AChannel, AOffset, "GetSampleBlockAddressInt");
}

double* signalprocessing::GetIntegratedAddress(unsigned AChannel, unsigned AOffset, const char* AOperation) {
    CheckSample(AChannel, AOffset, AOperation);
    // The caller asks only when integrated traces exist; refuse rather than follow a null pointer.
    if (!IntegratedTraces[AChannel])
        throw OrvEWrongOperation(OperationText("signalprocessing", AOperation, "No integrated trace.").c_str());
    return IntegratedTraces[AChannel].get() + AOffset;
}

::Tavo::StationInfo* signalprocessing::GetStationInfo(unsigned AChannel) {
    // The flag is tested before the channel, so without station information every channel, valid
    // or not, gets "No information on station.".
    if (!StationInfoExists) throw OrvEWrongOperation("No information on station.");
    CheckChannel(AChannel, "GetStationInfo");
    return &StationInfo[AChannel];
}

bool signalprocessing::GetChannelExists(unsigned AChannel) {
    // Unlike the other accessors, an invalid channel gives false rather than an exception.
    if (AChannel < MinChannel || AChannel > MaxChannel || AChannel >= MaxSignalChannels) return false;
    return ChannelExists[AChannel];
}

bool signalprocessing::GetChannelActive(unsigned AChannel) {
    // Without station information no channel counts as active, whatever its Active field holds.
    if (!StationInfoExists) return false;
    if (AChannel < MinChannel || AChannel > MaxChannel || AChannel >= MaxSignalChannels) return false;
    return StationInfo[AChannel].Active;
}

// Always returns true; an invalid channel or offset throws from SampleAddress instead.
bool signalprocessing::PutSample(unsigned AChannel, unsigned AOffset, double AValue) {
    *SampleAddress(AChannel, AOffset, "PutSample") = AValue;
    return true;
}

// Without a location the coordinates read 0.0 even when X, Y and Z were set.
double signalprocessing::GetX() { return LocationExists ? X : 0.0; }
double signalprocessing::GetY() { return LocationExists ? Y : 0.0; }
double signalprocessing::GetZ() { return LocationExists ? Z : 0.0; }
bool signalprocessing::GetLocationExists() { return LocationExists; }

bool signalprocessing::SetVoltageRange(double) { return false; }

unsigned signalprocessing::GetChannelLength(unsigned AChannel) {
    CheckChannel(AChannel, "GetChannelLength");
    return StationInfo[AChannel].ChannelLength;
}

unsigned signalprocessing::GetSamplingRate(unsigned AChannel) {
    CheckChannel(AChannel, "GetSamplingRate");
    return StationInfo[AChannel].SamplingRate;
}

void signalprocessing::AddLog(const std::string& AText) {
    if (Log) Log->push_back(AText);
}

// Channels beyond the arrays are ignored. With ACount 0 the loop never runs, AValues is not read
// and the seeds remain, so an empty channel reports a maximum below its minimum. For {3, -1, 7}
// the result is max 7, min -1.
void signalprocessing::StoreExtremes(unsigned AChannel, const double* AValues, std::uint32_t ACount) {
    if (AChannel >= MaxSignalChannels) return;
    double max = -1.797693134862316e300;
    double min = 1.797693134862316e300;
    for (std::uint32_t i = 0; i < ACount; ++i) {
        if (AValues[i] > max) max = AValues[i];
        if (AValues[i] < min) min = AValues[i];
    }
    MaxChannelValue[AChannel] = max;
    MinChannelValue[AChannel] = min;
}

void signalprocessing::CalcMaxChnlVal() {
    // Every valid channel number; a reader whose channels do not start at 0 is covered too.
    for (unsigned c = MinChannel; c <= MaxChannel && c < MaxSignalChannels; ++c) {
        const std::uint32_t length = StationInfo[c].ChannelLength;
        // Scans the shorter of the channel's length and the row width, leaving out padding: a
        // 4-sample channel in a 5-column table is scanned over 4 values.
        const std::uint32_t n = length < static_cast<std::uint32_t>(Table.GetColumnSize())
                                    ? length
                                    : static_cast<std::uint32_t>(Table.GetColumnSize());
        // An empty channel passes null so that no row is fetched.
        StoreExtremes(c, n ? Table.ReadLine(static_cast<int>(c)) : nullptr, n);
    }
}

} // namespace Tavo
