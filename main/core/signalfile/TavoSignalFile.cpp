/*
 * Reads and writes a signal file: a 16-byte identification whose characters 13 to 15 give the
 * version, a header, one record per channel, then the sample blocks, all little-endian. The
 * version decides which fields exist: picks from 1.1, geographic location and extras from 1.3, and
 * two blocks per channel only for 1.2. Loading runs every read through SectionReader, which turns
 * the first failed read into ErrorText naming the section, the field and the file. Blocks follow
 * the channels in order, block k belonging to channel k modulo the channel count. Saving checks
 * counts and sizes before anything is written through an atomic file writer.
 */
#include "main/core/signalfile/TavoSignalFile.h"

#include "main/core/OrvException.h"
#include "main/core/binary/BinaryFileReader.h"
#include "main/core/binary/LittleEndian.h"
#include "main/core/helpers/MessageValues.h"
#include "main/core/platform/AtomicFile.h"
#include "main/core/platform/Numbers.h"
#include "main/core/platform/TextCodec.h"

#include <cstring>
#include <limits>
#include <system_error>

namespace Orvanda {

namespace LE = Tavo::LittleEndian;

namespace {

// The identification Reset gives; its first 13 characters are the fixed prefix and characters 13
// to 15 are the version text "1.3".
const char* const KMagic13 = "Tavo_Signal-v1.3";
constexpr std::size_t KMagicSize = 16;
constexpr std::size_t KVersionOffset = 13;

// Fixed sizes of a channel record without its strings.
constexpr std::uint64_t KRecordBase = 84;
// Each pick slot is an int32 code and a double time, 12 bytes; the 84 base bytes are the seven
// int32 and seven double fields ReadChannel reads, the three string length prefixes among them.
constexpr std::uint64_t KRecordPicks = QSFMarkerSlots * (4 + 8);
// The three extras doubles of version 1.3 and later.
constexpr std::uint64_t KRecordExtras = 24;

bool HasPicks(double AVersion) { return AVersion >= 1.1; }
bool HasLocation(double AVersion) { return AVersion >= 1.3; }
// Version 1.2 stores two blocks per channel; every other version stores one.
int BlocksPerChannelOf(double AVersion) { return AVersion == 1.2 ? 2 : 1; }

// The version in the magic's characters 13 to 15; a text that is not a number is version 0.
double VersionOfMagic(const std::string& AMagic) {
    double version = 0.0;
    // A magic shorter than 13 characters, or whose version text does not read with '.' as
    // separator, gives 0, which HasPicks and HasLocation treat as the oldest layout.
    if (AMagic.size() < KVersionOffset || !Tavo::TryTextToFloat(AMagic.substr(KVersionOffset, 3), '.', version))
        return 0.0;
    return version;
}

std::uint64_t MinimumRecordSize(double AVersion) {
    // The smallest a record of AVersion can be, with every string empty; the loader uses it to
    // refuse a channel count the remaining bytes cannot hold.
    return KRecordBase + (HasPicks(AVersion) ? KRecordPicks : 0) +
           (HasLocation(AVersion) ? KRecordExtras : 0);
}

[[noreturn]] void ThrowWrongChannel() { throw OrvEOutOfRange("Wrong channel number"); }

// One section of the load: its fault text, the reader, and the file's name for the message.
class SectionReader {
public:
    // Only references are kept, so the reader and file name must outlive this object.
    SectionReader(Tavo::BinaryFileReader& AReader, const std::string& AFileName)
        : FReader(AReader), FFileName(AFileName) {}

    // Each Begin replaces the section text used by every later fault.
    void Begin(const char* ASectionText) { FSection = ASectionText; }

    // The fault text: the section's text and error number, then what was wrong and where.
    std::string Fault(int AErrorNumber, const std::string& AWhat) const {
        // For example, section "S", error 0, what "x" and file "a.qsf" give "S (0): x [a.qsf]".
        std::string text = FSection + " (" + std::to_string(AErrorNumber) + ")";
        if (!AWhat.empty()) text += ": " + AWhat;
        return text + " [" + FFileName + "]";
    }

    bool Int32(std::int32_t& AValue, const char* AField) { return Check(FReader.ReadI32(AValue), AField); }
    bool Double(double& AValue, const char* AField) { return Check(FReader.ReadF64(AValue), AField); }

    // Stops at the first failed read, leaving the later values as they were.
    bool Doubles(std::initializer_list<double*> AValues, const char* AField) {
        for (double* v : AValues)
            if (!Double(*v, AField)) return false;
        return true;
    }

    bool Bytes(void* ABuffer, std::size_t ACount, const char* AField) {
        return Check(FReader.Read(ABuffer, ACount), AField);
    }

    // A string field: count bounded by the bytes left; the text ends at its first NUL.
    bool String(std::string& AValue, const char* AField) {
        std::int32_t count = 0;
        if (!Int32(count, AField)) return false;
        // Checking the count against the bytes left before allocating keeps a corrupt length from
        // asking for a huge buffer.
        if (count < 0 || static_cast<std::uint64_t>(count) > FReader.Remaining()) {
            FError = Fault(0, std::string(AField) + " has a length of " + std::to_string(count) +
                                  " bytes but " + std::to_string(FReader.Remaining()) + " are left");
            return false;
        }
        std::string bytes(static_cast<std::size_t>(count), '\0');
        if (!Bytes(bytes.data(), bytes.size(), AField)) return false;
        // Bytes after the first NUL are dropped, so a NUL-padded field reads as its text.
        bytes.resize(std::strlen(bytes.c_str()));
        AValue = Tavo::DecodeFileText(bytes);
        return true;
    }

    bool Fail(const std::string& AWhat) {
        FError = Fault(0, AWhat);
        return false;
    }

    std::uint64_t Remaining() const { return FReader.Remaining(); }
    const std::string& Error() const { return FError; }

private:
    // A failed read with error number 0 is taken as the end of the file; otherwise the system
    // message for the number is used.
    bool Check(bool AOk, const char* AField) {
        if (AOk) return true;
        const int error = FReader.LastError();
        FError = Fault(error, error != 0 ? std::string(AField) + ": " + std::system_category().message(error)
                                         : std::string("the file ends inside ") + AField);
        return false;
    }

    Tavo::BinaryFileReader& FReader;
    const std::string& FFileName;
    std::string FSection;
    std::string FError;
};

bool ReadHeader(SectionReader& AIn, QSFHeader& AHeader, double& AVersion) {
    AIn.Begin("Error occured during reading of header information");
    // The extra zeroed byte ends the 16 identification bytes as a C string, so a NUL inside them
    // shortens Magic.
    char magic[KMagicSize + 1] = {};
    if (!AIn.Bytes(magic, KMagicSize, "the identification")) return false;
    AHeader.Magic = magic;
    std::int32_t date[7] = {};
    if (!AIn.String(AHeader.Filename, "the source file name") ||
        !AIn.Int32(AHeader.Channels, "the channel count") ||
        !AIn.Doubles({&AHeader.X, &AHeader.Y, &AHeader.Z}, "the event location"))
        return false;
    for (std::int32_t& part : date)
        if (!AIn.Int32(part, "the start time")) return false;
    std::uint16_t* const parts[7] = {&AHeader.Day, &AHeader.Month, &AHeader.Year, &AHeader.Hour,
                                     &AHeader.Minute, &AHeader.Second, &AHeader.MiliSecond};
    // Only the low 16 bits of each stored part are kept, so 70000 becomes 4464; the file order is
    // day, month, year, hour, minute, second, millisecond.
    for (int i = 0; i < 7; ++i) *parts[i] = static_cast<std::uint16_t>(date[i] & 0xFFFF);
    if (AHeader.Magic.size() < KVersionOffset)
        return AIn.Fail("the identification \"" + AHeader.Magic + "\" carries no version");
    AVersion = VersionOfMagic(AHeader.Magic);
    // The geographic location follows the start time only from version 1.3.
    if (HasLocation(AVersion) &&
        !AIn.Doubles({&AHeader.Longitude, &AHeader.Latitude, &AHeader.Depth}, "the geographic location"))
        return false;
    // The channel count is checked only after the whole header has been read, so the header fails
    // with this text once every field was present.
    if (AHeader.Channels < 0 || AHeader.Channels > QSFMaxChannels)
        return AIn.Fail(std::to_string(AHeader.Channels) + " channels declared, at most " +
                        std::to_string(QSFMaxChannels) + " are possible");
    return true;
}

bool ReadChannel(SectionReader& AIn, double AVersion, QSFChannelInfo& AInfo) {
    // Fields are read in file order; the first failure stops the record and leaves its text in
    // SectionReader's error.
    if (!AIn.String(AInfo.Name, "the station name") || !AIn.Int32(AInfo.Number, "the channel number") ||
        !AIn.String(AInfo.Component, "the component") ||
        !AIn.Doubles({&AInfo.X, &AInfo.Y, &AInfo.Z, &AInfo.Magnification}, "the station values") ||
        !AIn.Int32(AInfo.Length, "the sample count") || !AIn.String(AInfo.DataType, "the data type") ||
        !AIn.Int32(AInfo.Active, "the active flag") ||
        !AIn.Doubles({&AInfo.Gain, &AInfo.Sensitivity, &AInfo.Damping}, "the instrument values") ||
        !AIn.Int32(AInfo.SampleRate, "the sampling rate"))
        return false;
    if (HasPicks(AVersion)) {
        for (std::int32_t& code : AInfo.MarkerCodes)
            if (!AIn.Int32(code, "the pick codes")) return false;
        for (double& time : AInfo.MarkerTimes)
            if (!AIn.Double(time, "the pick times")) return false;
    }
    if (HasLocation(AVersion) && !AIn.Doubles({&AInfo.Extra1, &AInfo.Extra2, &AInfo.Extra3}, "the extras"))
        return false;
    return true;
}

// Bytes of a channel's block, or false when its type or length cannot make one.
bool BlockSize(const QSFChannelInfo& AInfo, std::uint64_t& ASize) {
    // An unknown data type has sample size 0 and so no block; a Length of 0 gives an empty block.
    const int size = QSFSampleSize(AInfo.DataType);
    if (size == 0 || AInfo.Length < 0) return false;
    // Both factors are widened to 64 bits first, so an int32 count times at most 8 bytes cannot
    // overflow.
    ASize = static_cast<std::uint64_t>(AInfo.Length) * static_cast<std::uint64_t>(size);
    return true;
}

void AppendString(std::vector<std::uint8_t>& AOut, const std::string& AText) {
    const std::string bytes = Tavo::EncodeFileText(AText);
    // The stored length is an int32, so encoded text above its maximum cannot be written.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw OrvEWrongOperation("Text too long for a signal file");
    LE::AppendI32(AOut, static_cast<std::int32_t>(bytes.size()));
    AOut.insert(AOut.end(), bytes.begin(), bytes.end());
}

// Writes the fields in the order ReadChannel reads them, with the same version-dependent picks and
// extras.
void AppendRecord(std::vector<std::uint8_t>& AOut, const QSFChannelInfo& AInfo, double AVersion) {
    AppendString(AOut, AInfo.Name);
    LE::AppendI32(AOut, AInfo.Number);
    AppendString(AOut, AInfo.Component);
    for (double v : {AInfo.X, AInfo.Y, AInfo.Z, AInfo.Magnification}) LE::AppendF64(AOut, v);
    LE::AppendI32(AOut, AInfo.Length);
    AppendString(AOut, AInfo.DataType);
    LE::AppendI32(AOut, AInfo.Active);
    for (double v : {AInfo.Gain, AInfo.Sensitivity, AInfo.Damping}) LE::AppendF64(AOut, v);
    LE::AppendI32(AOut, AInfo.SampleRate);
    if (HasPicks(AVersion)) {
        for (std::int32_t code : AInfo.MarkerCodes) LE::AppendI32(AOut, code);
        for (double time : AInfo.MarkerTimes) LE::AppendF64(AOut, time);
    }
    if (HasLocation(AVersion))
        for (double v : {AInfo.Extra1, AInfo.Extra2, AInfo.Extra3}) LE::AppendF64(AOut, v);
}

} // namespace

// Bytes per sample of a data type name; 0 for any other name, which both load and save refuse.
int QSFSampleSize(const std::string& ADataType) {
    if (ADataType == "int16") return 2;
    if (ADataType == "int32" || ADataType == "float") return 4;
    if (ADataType == "double") return 8;
    return 0;
}

bool QSFSamplesToDouble(const std::string& ADataType, const std::uint8_t* ABlock, std::size_t ACount,
                        double* AOut) {
    // The type is decided once per block: a recording's blocks run to millions of samples.
    const auto convert = [&](auto AGet, std::size_t ASize) {
        // ABlock must hold ACount samples of the type and AOut room for ACount values; neither is
        // checked here.
        for (std::size_t i = 0; i < ACount; ++i) AOut[i] = AGet(ABlock + i * ASize);
        return true;
    };
    if (ADataType == "int16") return convert(LE::GetI16, 2);
    if (ADataType == "int32") return convert(LE::GetI32, 4);
    if (ADataType == "float") return convert(LE::GetF32, 4);
    if (ADataType == "double") return convert(LE::GetF64, 8);
    // An unknown type returns false without writing to AOut.
    return false;
}

TavoSignalFile::TavoSignalFile() { Reset(); }

TavoSignalFile::TavoSignalFile(const std::string& AFileName) {
    Reset();
    // The load's result is dropped here; a caller learns of a failed load from ErrorText.
    Load(AFileName);
}

TavoSignalFile::~TavoSignalFile() = default;

void TavoSignalFile::Reset() {
    // A new or reset object is version 1.3 with that identification; the other header fields are
    // left as they were.
    Version = 1.3;
    FHeader.Magic = KMagic13;
    ErrorText.clear();
    ChannelInfos.clear();
    DataBlocks.clear();
}

void TavoSignalFile::SetVersion(const std::string& AVersionText) {
    // The fixed 13-character prefix plus AVersionText: "1.1" gives "Tavo_Signal-v1.1" and version
    // 1.1, and a text that is not a number gives version 0. Save keeps only the first 16
    // characters.
    FHeader.Magic = std::string(KMagic13).substr(0, KVersionOffset) + AVersionText;
    Version = VersionOfMagic(FHeader.Magic);
}

int TavoSignalFile::BlocksPerChannel() const { return BlocksPerChannelOf(Version); }

int TavoSignalFile::AddChannel(const QSFChannelInfo& AChannel) {
    // FHeader.Channels is not changed here, so the new record is reachable through GetChannel only
    // once the declared count covers it.
    ChannelInfos.push_back(AChannel);
    return ChannelCount();
}

int TavoSignalFile::AddDataBlock(const void* AData, std::size_t ACount) {
    const auto* bytes = static_cast<const std::uint8_t*>(AData);
    // The ACount bytes are copied into a new block at the end.
    DataBlocks.emplace_back(bytes, bytes + ACount);
    return DataBlockCount();
}

QSFChannelInfo& TavoSignalFile::GetChannel(int AIndex) {
    // The index must be below both the declared channel count and the number of records held.
    if (AIndex < 0 || AIndex >= FHeader.Channels || AIndex >= ChannelCount()) ThrowWrongChannel();
    return ChannelInfos[static_cast<std::size_t>(AIndex)];
}

void TavoSignalFile::SetStartTime(std::uint16_t AYear, std::uint16_t AMonth, std::uint16_t ADay,
                                  std::uint16_t AHour, std::uint16_t AMinute, std::uint16_t ASecond,
                                  std::uint16_t AMiliSecond) {
    struct Part { std::uint16_t value; std::uint16_t low, high; std::uint16_t* target; const char* text; };
    const Part parts[] = {
        {AMonth, 1, 12, &FHeader.Month, "Wrong month value"},
        {ADay, 1, 31, &FHeader.Day, "Wrong day value"},
        {AHour, 0, 23, &FHeader.Hour, "Wrong hour value"},
        {AMinute, 0, 59, &FHeader.Minute, "Wrong minute value"},
        {ASecond, 0, 59, &FHeader.Second, "Wrong second value"},
        {AMiliSecond, 0, 999, &FHeader.MiliSecond, "Wrong milisecond value"},
    };
    // The year is taken as given; the other parts are checked in the listed order, and a throw
    // leaves the year and every part before the failing one already stored. Day accepts 1 to 31
    // for every month.
    FHeader.Year = AYear;
    for (const Part& p : parts) {
        if (p.value < p.low || p.value > p.high) throw OrvEOutOfRange(p.text);
        *p.target = p.value;
    }
}

void TavoSignalFile::GetStartTime(std::uint16_t& AYear, std::uint16_t& AMonth, std::uint16_t& ADay,
                                  std::uint16_t& AHour, std::uint16_t& AMinute, std::uint16_t& ASecond,
                                  std::uint16_t& AMiliSecond) const {
    AYear = FHeader.Year;
    AMonth = FHeader.Month;
    ADay = FHeader.Day;
    AHour = FHeader.Hour;
    AMinute = FHeader.Minute;
    ASecond = FHeader.Second;
    AMiliSecond = FHeader.MiliSecond;
}

namespace {

// Index of record AChannel + ABlock * Channels, computed without overflow; -1 when out of range.
std::int64_t RecordAddress(std::int64_t AChannel, std::int64_t ABlock, std::int32_t AChannels,
                           std::size_t AHeld) {
    // With 3 channels, channel 1 of block 1 is record 1 + 1 * 3 = 4.
    const std::int64_t address = AChannel + ABlock * static_cast<std::int64_t>(AChannels);
    // A negative address, or one at or past AHeld, gives -1, which every caller turns into the
    // wrong-channel exception.
    return address >= 0 && static_cast<std::uint64_t>(address) < AHeld ? address : -1;
}

} // namespace

void TavoSignalFile::SetCoordinates(double AX, double AY, double AZ, unsigned AChannel, unsigned ABlock) {
    // A channel of unsigned -1 addresses the header's event location instead of a channel record.
    if (AChannel == static_cast<unsigned>(-1)) {
        FHeader.X = AX;
        FHeader.Y = AY;
        FHeader.Z = AZ;
        return;
    }
    // For ABlock above 0 the address lies past the first Channels records, so it is found only
    // when ChannelInfos holds that many records.
    const std::int64_t at = RecordAddress(AChannel, ABlock, FHeader.Channels, ChannelInfos.size());
    if (at < 0) ThrowWrongChannel();
    QSFChannelInfo& info = ChannelInfos[static_cast<std::size_t>(at)];
    info.X = AX;
    info.Y = AY;
    info.Z = AZ;
}

void TavoSignalFile::GetCoordinates(double& AX, double& AY, double& AZ, unsigned AChannel,
                                    unsigned ABlock) const {
    if (AChannel == static_cast<unsigned>(-1)) {
        AX = FHeader.X;
        AY = FHeader.Y;
        AZ = FHeader.Z;
        return;
    }
    const std::int64_t at = RecordAddress(AChannel, ABlock, FHeader.Channels, ChannelInfos.size());
    if (at < 0) ThrowWrongChannel();
    const QSFChannelInfo& info = ChannelInfos[static_cast<std::size_t>(at)];
    AX = info.X;
    AY = info.Y;
    AZ = info.Z;
}

const std::uint8_t* TavoSignalFile::GetDataBlock(int AChannel, int ABlock) const {
    // The channel is first checked against the declared count, which the coordinate accessors do
    // not do.
    if (AChannel < 0 || AChannel >= FHeader.Channels) ThrowWrongChannel();
    const std::int64_t at = RecordAddress(AChannel, ABlock, FHeader.Channels, DataBlocks.size());
    if (at < 0) ThrowWrongChannel();
    // The pointer is valid only while the block exists; Reset and every load clear DataBlocks.
    return DataBlocks[static_cast<std::size_t>(at)].data();
}

bool TavoSignalFile::Load(const std::string& AFileName) { return LoadParts(AFileName, nullptr); }

bool TavoSignalFile::LoadLayout(const std::string& AFileName, std::vector<QSFBlockPlace>& ABlocks) {
    // The list is cleared first, so it holds only this file's places.
    ABlocks.clear();
    return LoadParts(AFileName, &ABlocks);
}

// With APlaces the sample blocks are not read: each block's offset and size are listed instead and
// DataBlocks stays empty.
bool TavoSignalFile::LoadParts(const std::string& AFileName, std::vector<QSFBlockPlace>* APlaces) {
    Tavo::BinaryFileReader file;
    // An open failure returns before anything is reset, so the object keeps its earlier contents
    // and only ErrorText changes.
    if (const int error = file.Open(AFileName); error != 0) {
        ErrorText = "Error occured during opening of file (" + std::to_string(error) +
                    "): " + std::system_category().message(error) + " [" + AFileName + "]";
        return false;
    }
    FHeader = QSFHeader();
    // Reset brings back the version 1.3 identification, which ReadHeader then replaces with the
    // file's own.
    Reset();
    SectionReader in(file, AFileName);
    if (!ReadHeader(in, FHeader, Version)) {
        ErrorText = in.Error();
        return false;
    }

    in.Begin("Error occured during reading of channel information");
    // Every record takes at least MinimumRecordSize bytes, so ten version 1.0 channels need 840
    // bytes; a count the file cannot hold fails before any record is read.
    const std::uint64_t needed = static_cast<std::uint64_t>(FHeader.Channels) * MinimumRecordSize(Version);
    if (needed > in.Remaining()) {
        in.Fail(std::to_string(FHeader.Channels) + " channel records need at least " + std::to_string(needed) +
                " bytes but " + std::to_string(in.Remaining()) + " are left");
        ErrorText = in.Error();
        return false;
    }
    for (std::int32_t j = 0; j < FHeader.Channels; ++j) {
        QSFChannelInfo info;
        if (!ReadChannel(in, Version, info)) {
            ErrorText = in.Error() + " (channel record " + std::to_string(j) + ")";
            return false;
        }
        ChannelInfos.push_back(std::move(info));
    }

    in.Begin("Error occured during reading of waveform information");
    // For version 1.2 this is twice the channel count; with 0 channels the loop never runs, so the
    // modulo below is never taken by 0.
    const std::int32_t blocks = BlocksPerChannel() * FHeader.Channels;
    // The blocks follow each other to the end of the file.
    std::uint64_t at = file.Position();
    std::uint64_t left = file.Remaining();
    for (std::int32_t k = 0; k < blocks; ++k) {
        // Block k takes its data type and length from channel k modulo the count, the layout
        // RecordAddress expects.
        const QSFChannelInfo& info = ChannelInfos[static_cast<std::size_t>(k % FHeader.Channels)];
        std::uint64_t size = 0;
        if (!BlockSize(info, size)) {
            in.Fail(QSFSampleSize(info.DataType) == 0
                        ? "Unrecognized data type of seismogram \"" + Tavo::ShortenedForMessage(info.DataType) + "\""
                        : "negative sample count " + std::to_string(info.Length));
            ErrorText = in.Error() + " (block " + std::to_string(k) + ")";
            return false;
        }
        // Comparing with the bytes left refuses a block the file cannot hold before its buffer is
        // allocated.
        if (size > left) {
            in.Fail("block " + std::to_string(k) + " needs " + std::to_string(size) + " bytes but " +
                    std::to_string(left) + " are left");
            ErrorText = in.Error();
            return false;
        }
        at += size;
        left -= size;
        if (APlaces) {
            // at has already moved past the block, so at - size is its start offset in the file.
            APlaces->push_back({at - size, size});
            continue;
        }
        std::vector<std::uint8_t> block(static_cast<std::size_t>(size));
        if (!in.Bytes(block.data(), block.size(), "a sample block")) {
            ErrorText = in.Error() + " (block " + std::to_string(k) + ")";
            return false;
        }
        DataBlocks.push_back(std::move(block));
    }
    return true;
}

bool TavoSignalFile::Save(const std::string& AFileName) const {
    // The error text is dropped; a caller that needs it uses the two-argument form.
    std::string error;
    return Save(AFileName, error);
}

bool TavoSignalFile::Save(const std::string& AFileName, std::string& AError) const {
    const std::int32_t channels = FHeader.Channels;
    if (channels < 0 || channels > QSFMaxChannels)
        throw OrvEWrongOperation(("Signal file cannot hold " + std::to_string(channels) + " channels").c_str());
    // Records beyond the declared count are allowed but not written.
    if (ChannelInfos.size() < static_cast<std::size_t>(channels))
        throw OrvEWrongOperation(("Signal file has " + std::to_string(ChannelInfos.size()) +
                                  " channel records for " + std::to_string(channels) + " channels").c_str());
    const std::int32_t blocks = BlocksPerChannel() * channels;
    if (DataBlocks.size() < static_cast<std::size_t>(blocks))
        throw OrvEWrongOperation(("Signal file has " + std::to_string(DataBlocks.size()) +
                                  " data blocks, " + std::to_string(blocks) + " are needed").c_str());
    // sizes[k] is the byte count written for block k; a block longer than its channel's samples is
    // written only up to that size.
    std::vector<std::uint64_t> sizes(static_cast<std::size_t>(blocks));
    for (std::int32_t k = 0; k < blocks; ++k) {
        const QSFChannelInfo& info = ChannelInfos[static_cast<std::size_t>(k % channels)];
        if (QSFSampleSize(info.DataType) == 0) throw OrvEWrongOperation("Unrecognized data type of seismogram");
        if (!BlockSize(info, sizes[k]) || sizes[k] > DataBlocks[static_cast<std::size_t>(k)].size())
            throw OrvEWrongOperation(("Data block " + std::to_string(k) + " is shorter than its channel's " +
                                      std::to_string(info.Length) + " samples").c_str());
    }

    std::vector<std::uint8_t> head;
    // The identification is cut or NUL-padded to exactly 16 bytes.
    std::string magic = FHeader.Magic.substr(0, KMagicSize);
    magic.resize(KMagicSize, '\0');
    head.insert(head.end(), magic.begin(), magic.end());
    AppendString(head, FHeader.Filename);
    LE::AppendI32(head, channels);
    for (double v : {FHeader.X, FHeader.Y, FHeader.Z}) LE::AppendF64(head, v);
    // Same order as ReadHeader reads, day first, each part widened to an int32.
    for (std::uint16_t v : {FHeader.Day, FHeader.Month, FHeader.Year, FHeader.Hour, FHeader.Minute,
                            FHeader.Second, FHeader.MiliSecond})
        LE::AppendI32(head, v);
    if (HasLocation(Version))
        for (double v : {FHeader.Longitude, FHeader.Latitude, FHeader.Depth}) LE::AppendF64(head, v);
    // Only the declared number of records is written, each with the fields of the object's
    // Version.
    for (std::int32_t i = 0; i < channels; ++i) AppendRecord(head, ChannelInfos[static_cast<std::size_t>(i)], Version);

    try {
        Tavo::AtomicFileWriter out(AFileName);
        out.Write(head.data(), head.size());
        for (std::int32_t k = 0; k < blocks; ++k)
            out.Write(DataBlocks[static_cast<std::size_t>(k)].data(), static_cast<std::size_t>(sizes[k]));
        // Commit comes after every write, so a write that throws leaves nothing committed.
        out.Commit();
        return true;
    } catch (const OrvEIOError& e) {
        AError = e.Message();
        return false;
    }
}

} // namespace Orvanda
