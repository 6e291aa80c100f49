/*
 * Loads an EMAG binary signal file into the container. The file holds an 86-byte header, then per
 * station a 191-byte record followed by one 131-byte sensor record per component (1 or 3), then
 * all sample values channel by channel. Each component becomes one channel numbered from 0, so a
 * three-component station fills three consecutive channels. Every failed check goes to Refuse with
 * its log lines; once all rows are in the temporary table, CalcMaxChnlVal fills the extremes, and
 * GetRecounter derives the factor from each channel's polarity.
 */
#include "plugins/readers/emag2sig2/emag2sig.h"

#include "main/core/binary/LittleEndian.h"
#include "main/core/binary/BinaryFileReader.h"
#include "plugins/readers/common/ReaderSupport.h"

#include "main/core/platform/TextCodec.h"

#include <cmath>
#include <limits>
#include <vector>

namespace Orvanda {

using namespace Tavo;

namespace {

constexpr unsigned HeaderSize = 86;
constexpr unsigned StationSize = 191;
constexpr unsigned SensorSize = 131;
// Each sensor record holds 10 pick codes of 4 bytes from offset 11 and 10 pick times of 8 bytes
// from offset 51; 51 + 80 = 131 = SensorSize.
constexpr int PickSlots = 10;

std::string Number(double AValue) { return Formatted("0", AValue); }

} // namespace

// The slot is a length byte followed by text; the length is capped at ASlotSize - 1 to stay inside
// the slot: a length byte of 20 in an 11-byte slot reads 10 bytes.
std::string emag2sig::getStr(const unsigned char* ASlot, unsigned ASlotSize) {
    unsigned length = ASlot[0];
    if (length > ASlotSize - 1) length = ASlotSize - 1;
    return DecodeFileText(std::string_view(reinterpret_cast<const char*>(ASlot + 1), length));
}

// Turns a sample interval in milliseconds into a rate rounded to nearest: 4 ms gives 250, 3 ms
// gives 333 (333.33 + 0.5 floored), 2000 ms gives 1. Zero, negative, NaN and infinite intervals,
// and those above 2000 ms whose rate rounds below 1, give 0, which the caller refuses.
std::uint32_t emag2sig::RateOfInterval(double AMilliseconds) {
    if (!(AMilliseconds > 0.0) || !std::isfinite(AMilliseconds)) return 0;
    const double rate = std::floor(1000.0 / AMilliseconds + 0.5);
    if (!(rate >= 1.0) || rate > std::numeric_limits<std::uint32_t>::max()) return 0;
    return static_cast<std::uint32_t>(rate);
}

emag2sig::emag2sig(const std::string& AFileName, const std::string& ATempFileName, LogList* ALog,
                   const std::string&)
    : signalprocessing(AFileName, ALog), TempFileName(ATempFileName) {
    AddLog("Loading file:" + AFileName);
    AddLog("Temp filename:" + TempFileName);

    BinaryFileReader file;
    if (file.Open(AFileName) != 0) Refuse<OrvEIOError>(*this, "ERROR: Cannot open file: " + AFileName);

    AddLog("Loading signal header.");
    unsigned char header[HeaderSize];
    if (!file.Read(header, HeaderSize))
        Refuse<OrvEWrongOperation>(*this, "ERROR: Cannot read header information. Operation aborted.");

    const std::string maxChannelsLine = "ERROR: Cannot handle more then " + Number(MaxSignalChannels) + " channels.";
    // Station count at header offset 74; it serves as channel count until the components are
    // counted.
    const std::uint32_t stations = LittleEndian::GetU32(header + 74);
    MinChannel = 0;
    ChannelCount = stations;
    MaxChannel = stations - 1;
    if (stations > MaxSignalChannels)
        Refuse<OrvEOutOfRange>(*this, maxChannelsLine, "ERROR: Maximum number of channels reached.");
    if (stations == 0) Refuse<OrvEOutOfRange>(*this, "ERROR: No channels in file. Operation aborted.");

    // The type text fills the 38-byte slot at offset 4, ending at 42 where the recording start
    // begins.
    const std::string type = getStr(header + 4, 38);
    if (type != "EMAGSIGNALv1.0")
        Refuse<OrvEWrongOperation>(*this, "ERROR: Undefined EMAG header. Cannot process the file. Operation aborted.",
                                   "Undefined EMAG header.");
    FileType = type;

    HasIntegratedTraces = false;
    StationInfoExists = LocationExists = RecounterExists = true;

    // Any OrvException from converting the recording start is reported as a conversion error
    // instead.
    try {
        SetRecordingStart(*this, LittleEndian::GetF64(header + 42));
    } catch (OrvException&) {
        Refuse<OrvEConversionError>(*this, "ERROR: Cannot convert date or time value. Aborted.",
                                    "Cannot convert date or time value. Aborted.");
    }
    X = LittleEndian::GetF64(header + 50);
    Y = LittleEndian::GetF64(header + 58);
    Z = LittleEndian::GetF64(header + 66);
    Longitude = Latitude = Depth = 0.0;

    AddLog("Header data loaded successfully.");
    AddLog(" File type: " + FileType);
    AddLog(" Date/Time: " + DateTimeText(DateTime));
    AddLog(" Location: " + Formatted("0.000", X) + " " + Formatted("0.000", Y) + " " + Formatted("0.000", Z));

    AddLog("Loading channel data.");
    unsigned c = 0;
    std::int64_t samples = 0;
    std::uint32_t longest = 0;
    for (unsigned s = 0; s < stations; ++s) {
        unsigned char station[StationSize];
        if (!file.Read(station, StationSize))
            Refuse<OrvEWrongOperation>(*this, "ERROR: Cannot read channel information. Operation aborted.");
        const std::int32_t components = LittleEndian::GetI32(station + 43);
        AddLog(" Loading channel: " + Number(s));
        AddLog(" Components: " + Number(components));
        if (components != 1 && components != 3)
            Refuse<OrvEOutOfRange>(*this, " ERROR: Improper component number (should be 1 or 3). Aborted.",
                                   "Improper component number (should be 1 or 3). Aborted.");
        // Checked before the sensor records are read so that channels c to c + components - 1 fit
        // the fixed arrays: with c = 190, three more components would need 193 and are refused.
        if (c + static_cast<unsigned>(components) > MaxSignalChannels)
            Refuse<OrvEOutOfRange>(*this, maxChannelsLine, "ERROR: Maximum number of channels reached.");
        unsigned char sensors[3 * SensorSize];
        if (!file.Read(sensors, static_cast<std::size_t>(components) * SensorSize))
            Refuse<OrvEWrongOperation>(*this, "ERROR: Cannot read sensor information. Operation aborted.");

        const std::string stationName = getStr(station + 8, 11);
        const double sx = LittleEndian::GetF64(station + 19);
        const double sy = LittleEndian::GetF64(station + 27);
        const double sz = LittleEndian::GetF64(station + 35);
        const std::int32_t sensorType = LittleEndian::GetI32(station + 47);
        const std::int32_t recordLength = LittleEndian::GetI32(station + 51);
        const double interval = LittleEndian::GetF64(station + 55);
        const std::string channelNo = Number(s);
        // A negative length is refused; a zero length is only logged, and the channel then holds
        // no samples.
        if (recordLength < 0)
            Refuse<OrvEOutOfRange>(*this, "ERROR: Channel #" + channelNo + ": Negative record length. Operation aborted.");

        for (int k = 0; k < components; ++c, ++k) {
            const unsigned char* sensor = sensors + k * SensorSize;
            ::Tavo::StationInfo& info = StationInfo[c];
            const std::string component = getStr(sensor + 4, 3);
            ChannelExists[c] = true;
            info.Name = stationName + component;
            info.Number = static_cast<std::int16_t>(c);
            info.Component = component;
            info.Active = true;
            info.SamplingRate = RateOfInterval(interval);
            if (info.SamplingRate == 0)
                Refuse<OrvEOutOfRange>(*this, "  ERROR: Channel #" + channelNo + ": Inapropriate sample rate.",
                                       "ERROR: Channel #" + channelNo + ": Inapropriate sample rate.");
            info.ChannelLength = static_cast<std::uint32_t>(recordLength);
            if (recordLength == 0) AddLog("  ERROR: Channel #" + channelNo + ": Inapropriate record length.");
            info.X = sx;
            info.Y = sy;
            info.Z = sz;
            AddLog("  Loaded component: " + Number(k + 1));
            AddLog("  Name: " + info.Name);
            AddLog("  Component: " + info.Component);
            AddLog("  Sampling rate: " + Number(info.SamplingRate));
            AddLog("  Record length: " + Number(info.ChannelLength));
            AddLog("  Location: " + Formatted("0.000", sx) + " " + Formatted("0.000", sy) + " " +
                   Formatted("0.000", sz));
            // Types 1 and 2 pass silently, others get a warning; every channel is stored as 'V'
            // either way.
            if (sensorType != 1 && sensorType != 2)
                AddLog("  WARNING: Channel #" + channelNo +
                       ": Other sensor type then V (geophone/seismometer) is not properly handled. Assuming "
                       "geophone-type sensor.");
            info.SensorType = 'V';
            AddLog("  Type: V");
            const std::int32_t polarization = LittleEndian::GetI32(sensor + 7);
            // Only -1 gives reversed polarity; 1 and every unknown value give 1.0, the unknown
            // ones with a warning.
            Polarity[c] = polarization == -1 ? -1.0 : 1.0;
            if (polarization != 1 && polarization != -1)
                AddLog("  WARNING: Channel #" + channelNo +
                       ": Unknown polarization, assumed positive (normal) polarity of the sensor what may be "
                       "inapropriate.");
            AddLog("  Polarization: " + Formatted("0.0", Polarity[c]));
            for (int p = 0; p < PickSlots; ++p) {
                const std::int32_t code = LittleEndian::GetI32(sensor + 11 + 4 * p);
                // Slots with a code of 0 or less are empty; a kept pick's time is scaled by 0.001
                // to fill Marker::Time, which is in seconds.
                if (code > 0)
                    info.Markers.push_back({code, LittleEndian::GetF64(sensor + 51 + 8 * p) * 0.001});
            }
            // Kept in 64 bits: 192 channels of up to 2^31 - 1 samples exceed 32 bits.
            samples += recordLength;
            if (static_cast<std::uint32_t>(recordLength) > longest) longest = static_cast<std::uint32_t>(recordLength);
        }
    }
    // From here on counts are per component: stations with 3 and 1 components give ChannelCount 4
    // and MaxChannel 3.
    ChannelCount = c;
    MinChannel = 0;
    MaxChannel = c - 1;

    // The waveforms must all be there before a table is sized by what the records claim.
    if (longest == 0) Refuse<OrvEOutOfRange>(*this, "ERROR: No waveform data in file. Operation aborted.");
    // Remaining() is divided by 8 to count 8-byte values: 4 channels of 1000 samples need 32000
    // bytes left.
    if (samples > static_cast<std::int64_t>(file.Remaining() / 8))
        Refuse<OrvEWrongOperation>(*this, "ERROR: Waveform data are incomplete. Operation aborted.");

    AddLog("Loading waveforms.");
    // The row width is the longest channel; shorter channels keep 0.0 past their length, which
    // CalcMaxChnlVal leaves out.
    Table.Create(TempFileName, static_cast<int>(c), static_cast<int>(longest), 0.0);
    for (unsigned ch = 0; ch < c; ++ch) {
        const std::uint32_t length = StationInfo[ch].ChannelLength;
        double* row = Table.GetLine(static_cast<int>(ch));
        // length × 8 bytes are read straight into the row; since the row came from GetLine, it is
        // written to the table file when the next row is fetched.
        if (!file.Read(row, static_cast<std::size_t>(length) * 8))
            Refuse<OrvEWrongOperation>(*this, "ERROR: Waveform data are incomplete. Operation aborted.");
        AddLog("Loaded waveform #" + Number(ch));
    }
    file.Close();
    AddLog("File closed successfully.");
    CalcMaxChnlVal();
}

double emag2sig::GetRecounter(unsigned AChannel) {
    CheckRecounterChannel(AChannel, "emag2sig");
    if (!RecounterExists) throw OrvEWrongOperation("emag2sig::GetRecounter(): Magnification factor does not exist.");
    // The factor is 0.001 signed by polarity: a sensor with polarization -1 gives -0.001.
    return 0.001 * Polarity[AChannel];
}

void emag2sig::Fill(OrvPluginInfo& AInfo) {
    // Fills AInfo with the plug-in's names and the "*.bin" file pattern.
    SetPluginInfo(AInfo, "EMAG plugin",
                  "EMAG signal files plug-in (v2.0)",
                  2, 2, 0, "*.bin", "EMAG signal files");
}

} // namespace Orvanda
