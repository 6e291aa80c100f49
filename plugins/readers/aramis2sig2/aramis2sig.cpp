/*
 * Turns an ARAMIS binary recording into the signal container's fields and table. The constructor
 * checks the 21-byte header and reads the whole channel-interleaved 16-bit sample block at once.
 * It then sets the channel, date and station fields, copies each channel into its own row of the
 * temporary table, and computes the channel maxima. GetRecounter reports the missing magnification
 * factor, and Fill describes the plug-in to the host.
 */
#include "plugins/readers/aramis2sig2/aramis2sig.h"

#include "main/core/binary/LittleEndian.h"
#include "main/core/binary/BinaryFileReader.h"
#include "plugins/readers/common/ReaderSupport.h"

#include <vector>

namespace Orvanda {

using namespace Tavo;

namespace {

constexpr unsigned HeaderSize = 21;

} // namespace

aramis2sig::aramis2sig(const std::string& AFileName, const std::string& ATempFileName, LogList* ALog,
                       const std::string&)
    : signalprocessing(AFileName, ALog) {
    AddLog("Opening file: " + AFileName);
    AddLog("Temporary waveform storage at: " + ATempFileName);

    BinaryFileReader file;
    if (file.Open(AFileName) != 0) Refuse<OrvEIOError>(*this, "ERROR: Cannot open file: " + AFileName);
    unsigned char header[HeaderSize];
    if (!file.Read(header, HeaderSize))
        Refuse<OrvEIOError>(*this, "ERROR: Cannot read header information. Operation aborted.");
    // Byte 3 is read as a signed byte, so a value above 127 comes out negative and is refused
    // below; at most 127 channels pass.
    const int channels = static_cast<std::int8_t>(header[3]);
    // Bytes 4-5 and 6-7 are little-endian signed 16-bit values, so both the interval and the
    // sample count are at most 32767.
    const int interval = LittleEndian::GetI16(header + 4);
    const int samples = LittleEndian::GetI16(header + 6);
    if (channels < 1) Refuse<OrvEOutOfRange>(*this, "ERROR: No channels in file. Operation aborted.");
    if (samples < 1) Refuse<OrvEOutOfRange>(*this, "ERROR: No samples in file. Operation aborted.");
    if (interval < 1) Refuse<OrvEOutOfRange>(*this, "ERROR: Wrong sampling interval. Operation aborted.");

    // One read of the whole sample block; a file cut short is refused, never padded.
    std::vector<std::int16_t> block(static_cast<std::size_t>(channels) * samples);
    // The size is channels × samples × 2 bytes: 3 channels of 1000 samples read 6000 bytes.
    if (!file.Read(block.data(), block.size() * 2))
        Refuse<OrvEIOError>(*this, "ERROR: Waveform data are incomplete. Operation aborted.");
    file.Close();

    ChannelCount = static_cast<unsigned>(channels);
    MinChannel = 0;
    // channels was checked to be at least 1, so this cannot wrap below zero.
    MaxChannel = ChannelCount - 1;
    AddLog("Number of channels: " + Formatted("0", ChannelCount));
    AddLog("Min channel: " + Formatted("0", MinChannel));
    AddLog("Max channel: " + Formatted("0", MaxChannel));

    AddLog("Setting up date and time values...");
    LocationExists = false;
    X = Y = Z = Longitude = Latitude = Depth = 0.0;
    // Bytes 12-13 hold the time of day in minutes: 754 gives hour 12 and minute 34. Byte 14 is the
    // second, 15-16 the millisecond, 17-18 the year, 19 the month and 20 the day.
    const int minutes = LittleEndian::GetI16(header + 12);
    try {
        SetRecordingStart(*this, LittleEndian::GetI16(header + 17), static_cast<std::int8_t>(header[19]),
                          static_cast<std::int8_t>(header[20]), minutes / 60, minutes % 60,
                          static_cast<std::int8_t>(header[14]), LittleEndian::GetI16(header + 15));
    } catch (OrvException&) {
        // Any OrvException from SetRecordingStart ends in this one fixed conversion message.
        Refuse<OrvEConversionError>(*this, "ERROR: Conversion of date/time value failed.");
    }
    AddLog("Date of event: " + DateText(DateTime));
    AddLog("Time of event: " + TimeText(DateTime));
    AddLog("X: " + Formatted("0.000", X));
    AddLog("Y: " + Formatted("0.000", Y));
    AddLog("Z: " + Formatted("0.000", Z));

    AddLog("Setting up channel and station information...");
    StationInfoExists = false;
    RecounterExists = false;
    for (unsigned c = 0; c < ChannelCount; ++c) {
        // Every channel gets the same length and rate from the header: an interval of 4000 gives a
        // rate of 1000000 / 4000 = 250.
        StationInfo[c].ChannelLength = static_cast<std::uint32_t>(samples);
        // 1 / (interval * 1e-6) truncated: exactly the whole-number quotient for these intervals.
        StationInfo[c].SamplingRate = 1000000u / static_cast<unsigned>(interval);
        ChannelExists[c] = true;
    }

    AddLog("Creating temporary storage for waveform data...");
    try {
        Table.Create(ATempFileName, static_cast<int>(ChannelCount), samples, 0.0);
    } catch (OrvException&) {
        Refuse<OrvEOperationAborted>(*this, "ERROR: Failed to create a temporary storage for waveform data.");
    }
    AddLog("Filling temporary storage with waveform data...");
    for (unsigned c = 0; c < ChannelCount; ++c) {
        double* row = Table.GetLine(static_cast<int>(c));
        // Sample s of channel c sits at index s × ChannelCount + c, so with 3 channels, sample 2
        // of channel 1 is block[7]. Each row is fetched once through GetLine and filled in place.
        for (int s = 0; s < samples; ++s) row[s] = block[static_cast<std::size_t>(s) * ChannelCount + c];
    }
    CalcMaxChnlVal();
    FileType = "ARAMIS" + Formatted("0.0", 1.1);
}

double aramis2sig::GetRecounter(unsigned AChannel) {
    // The channel check runs first. The constructor sets RecounterExists to false, so a valid
    // channel then reaches the throw below.
    CheckRecounterChannel(AChannel, "aramis2sig");
    if (!RecounterExists)
        throw OrvEWrongOperation("aramis2sig::GetRecounter(): Magnification factor does not exist.");
    return 1.0;
}

void aramis2sig::Fill(OrvPluginInfo& AInfo) {
    SetPluginInfo(AInfo, "ARAMIS plugin",
                  "ARAMIS analog signal files",
                  1, 4, 0, "*.s25;*.s16", "ARAMIS analog signal files");
}

} // namespace Orvanda
