/*
 * Loads a QSF signal file in two passes: TavoSignalFile parses and checks the layout and returns
 * the header, the channel records and the place of every data block, then the blocks are read in
 * file order and converted to doubles. The constructor only checks the extension and runs Load,
 * logging and rethrowing whatever escapes it. Load fills the recording start, station records,
 * markers and magnification factors, writes each channel's samples and extremes, and reads a
 * second block per channel as an integrated trace when the file has two. GetRecounter returns the
 * stored magnification factor.
 */
#include "plugins/readers/qsf2sig2/qsf.h"

#include "plugins/readers/common/ReaderSupport.h"

#include "main/core/binary/BinaryFileReader.h"
#include "main/core/signalfile/TavoSignalFile.h"

#include <cstdio>
#include <vector>

namespace Orvanda {

using namespace Tavo;

// The command line is not used by this reader.
qsf::qsf(const std::string& AFileName, const std::string& ATempFileName, LogList* ALog, const std::string&)
    : signalprocessing(AFileName, ALog), TempFileName(ATempFileName) {
    AddLog("Loading file: " + AFileName);
    AddLog("Temp filename: " + TempFileName);
    if (FileExt != ".qsf") Refuse<OrvEWrongOperation>(*this, "ERROR: Wrong file extension (must be ''.qsf'').",
                                                      "Wrong file extension (must be ''.qsf'').");
    try {
        Load();
    } catch (...) {
        AddLog("ERROR: Unexpected error occurred. Aborted.");
        throw;
    }
}

void qsf::Load() {
    AddLog("Opening .qsf file.");
    TavoSignalFile file;
    std::vector<QSFBlockPlace> blocks;
    // The layout is checked whole before anything is taken from it: a truncated or inconsistent
    // file is refused, never read as zeros.
    if (!file.LoadLayout(FileName, blocks)) Refuse<OrvEIOError>(*this, "ERROR: " + file.ErrorText);
    const QSFHeader& header = file.GetHeader();
    const std::int32_t channels = header.Channels;
    if (channels < 1) Refuse<OrvEOutOfRange>(*this, "ERROR: No channels in file. Operation aborted.");
    if (channels > static_cast<std::int32_t>(MaxSignalChannels))
        Refuse<OrvEOutOfRange>(*this, "ERROR: Cannot handle more then " + Formatted("0", MaxSignalChannels) +
                                          " channels.", "ERROR: Maximum number of channels reached.");
    ChannelCount = static_cast<unsigned>(channels);
    MinChannel = 0;
    MaxChannel = ChannelCount - 1;
    AddLog("File version detected: " + Formatted("0.0", file.Version));
    AddLog("Number of channels: " + Formatted("0", ChannelCount));

    AddLog("Interpreting header data.");
    X = header.X;
    Y = header.Y;
    Z = header.Z;
    LocationExists = true;
    try {
        SetRecordingStart(*this, header.Year, header.Month, header.Day, header.Hour, header.Minute, header.Second,
                          header.MiliSecond);
    } catch (OrvException&) {
        Refuse<OrvEConversionError>(*this, "ERROR: Cannot convert date or time value. Aborted.");
    }
    // Geographic fields and the per-channel extras exist only from version 1.3; older files leave
    // these values as they were.
    if (file.Version >= 1.3) {
        Longitude = header.Longitude;
        Latitude = header.Latitude;
        Depth = header.Depth;
    }
    StationInfoExists = RecounterExists = true;
    std::int32_t longest = 0;
    // The table is as wide as the longest channel; shorter channels fill only their own length.
    for (std::int32_t i = 0; i < channels; ++i) longest = std::max(longest, file.GetChannel(i).Length);
    if (longest < 1) Refuse<OrvEOutOfRange>(*this, "ERROR: No waveform data in file. Operation aborted.");

    AddLog("Interpreting channel data.");
    for (std::int32_t i = 0; i < channels; ++i) {
        const QSFChannelInfo& record = file.GetChannel(i);
        ::Tavo::StationInfo& info = StationInfo[i];
        ChannelExists[i] = true;
        MagnificationFactors[i] = record.Magnification;
        // Refused before the cast below, which would turn a negative rate into a huge unsigned
        // one.
        if (record.SampleRate < 0)
            Refuse<OrvEOutOfRange>(*this, "ERROR: Wrong sampling rate of channel " + Formatted("0", i) +
                                              ". Operation aborted.");
        info.Name = record.Name;
        info.Component = record.Component;
        // Only the low 16 bits of the number are kept.
        info.Number = static_cast<std::int16_t>(record.Number & 0xFFFF);
        info.Active = record.Active == 1;
        info.X = record.X;
        info.Y = record.Y;
        info.Z = record.Z;
        info.ChannelLength = static_cast<std::uint32_t>(record.Length);
        info.SamplingRate = static_cast<std::uint32_t>(record.SampleRate);
        if (file.Version >= 1.3) {
            info.Extra1 = record.Extra1;
            info.Extra2 = record.Extra2;
            info.Extra3 = record.Extra3;
        }
        // Slots with a code below 1 are empty and skipped.
        for (int slot = 0; slot < QSFMarkerSlots; ++slot)
            if (record.MarkerCodes[slot] >= 1) info.Markers.push_back({record.MarkerCodes[slot], record.MarkerTimes[slot]});
    }

    AddLog("Setting up dynamic waveform table.");
    AddLog("Converting waveform data to <double> format.");
    Table.Create(TempFileName, channels, longest, 0.0);
    BinaryFileReader in;
    if (in.Open(FileName) != 0) Refuse<OrvEIOError>(*this, "ERROR: Cannot open file: " + FileName);
    std::vector<std::uint8_t> raw;
    std::vector<double> values;
    // The blocks follow each other from the first block's offset on, in file order.
    raw.resize(static_cast<std::size_t>(blocks.empty() ? 0 : blocks[0].Offset));
    if (!in.Read(raw.data(), raw.size())) Refuse<OrvEIOError>(*this, "ERROR: Cannot read the signal file.");
    const auto readBlock = [&](std::size_t AIndex, const QSFChannelInfo& ARecord) {
        const QSFBlockPlace& place = blocks[AIndex];
        raw.resize(static_cast<std::size_t>(place.Size));
        values.resize(static_cast<std::size_t>(ARecord.Length));
        // Each block must start exactly where the previous read ended; a gap or overlap in the
        // layout is refused rather than skipped.
        if (in.Position() != place.Offset || !in.Read(raw.data(), raw.size()))
            Refuse<OrvEIOError>(*this, "ERROR: Cannot read the signal file.");
        // Converts Length samples from the raw block according to DataType; an unknown type name
        // fails.
        if (!QSFSamplesToDouble(ARecord.DataType, raw.data(), values.size(), values.data()))
            Refuse<OrvEConversionError>(*this, "ERROR: Data type: <" + ARecord.DataType +
                                                   "> is not recognized by the plugin. Critical error, aborted.");
    };
    for (std::int32_t i = 0; i < channels; ++i) {
        const QSFChannelInfo& record = file.GetChannel(i);
        char number[16];
        std::snprintf(number, sizeof number, "%02d", static_cast<int>(i));
        AddLog(std::string(number) + ": <" + record.DataType + "> => <double> (" + Formatted("0", record.Length) +
               " samples)");
        readBlock(static_cast<std::size_t>(i), record);
        Table.WriteSegment(i, 0, record.Length, values.data());
        // The extremes come from the samples at hand: the table is not read back for them.
        StoreExtremes(static_cast<unsigned>(i), values.data(), static_cast<std::uint32_t>(values.size()));
    }
    // Blocks 0 to channels - 1 hold the traces; with two blocks per channel, block channels + i
    // holds channel i's integrated trace.
    if (file.BlocksPerChannel() == 2) {
        HasIntegratedTraces = true;
        for (std::int32_t i = 0; i < channels; ++i) {
            const QSFChannelInfo& record = file.GetChannel(i);
            readBlock(static_cast<std::size_t>(channels + i), record);
            // At least one element is allocated, so a zero-length channel still gets an array.
            IntegratedTraces[i].reset(new double[values.size() ? values.size() : 1]);
            std::copy(values.begin(), values.end(), IntegratedTraces[i].get());
        }
    }
    FileType = "QSF" + Formatted("0.0", file.Version);
    AddLog("File opened successfully.");
}

double qsf::GetRecounter(unsigned AChannel) {
    CheckRecounterChannel(AChannel, "qsf");
    // Fails instead of returning 0 when no factors were set.
    if (!RecounterExists) throw OrvEWrongOperation("qsf::GetRecounter(): Magnification factor does not exist.");
    return MagnificationFactors[AChannel];
}

void qsf::Fill(OrvPluginInfo& AInfo) {
    SetPluginInfo(AInfo, "QSF plugin",
                  "QSF files plug-in (v1.0-v1.3) (double/float/int32/int16)",
                  1, 12, 1, "*.qsf", "Tavo signal files");
}

} // namespace Orvanda
