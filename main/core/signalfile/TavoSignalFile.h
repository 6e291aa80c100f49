#pragma once
// The program's own binary multichannel signal file (.qsf), format versions 1.0 to 1.3.
//
// Layout (all numbers little-endian, no padding): 16-byte magic "Tavo_Signal-v1.3" whose last
// three characters are the version; the header; one record per channel; then the sample blocks
// (first block of every channel in record order; version 1.2 adds each channel's integrated
// trace as a second round of blocks). A string is an int32 byte count and that many bytes.
// Texts are UTF-8 in memory and Windows-1250 in the file (files with UTF-8 texts are read too).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Orvanda {

// The most channels a signal file (and the signal container) may hold.
constexpr std::int32_t QSFMaxChannels = 192;
// Pick slots per channel record.
constexpr int QSFMarkerSlots = 50;

struct QSFHeader {
    std::string Magic;
    std::string Filename;       // full name of the waveform file the signal was taken from
    std::int32_t Channels = 0;  // number of channel records
    double X = 0, Y = 0, Z = 0; // event location in the network's local frame
    std::uint16_t Day = 0, Month = 0, Year = 0, Hour = 0, Minute = 0, Second = 0, MiliSecond = 0;
    double Longitude = 0, Latitude = 0, Depth = 0;  // from version 1.3
};

struct QSFChannelInfo {
    std::string Name;
    std::int32_t Number = 0;  // channel number of the network configuration (1-based)
    std::string Component;
    double X = 0, Y = 0, Z = 0;
    double Magnification = 0;
    std::int32_t Length = 0;  // samples in each block of the channel
    std::string DataType;     // "int16", "int32", "float" or "double"
    std::int32_t Active = 0;  // 1 when the channel is active
    double Gain = 0, Sensitivity = 0, Damping = 0;
    std::int32_t SampleRate = 0;
    std::array<std::int32_t, QSFMarkerSlots> MarkerCodes{};  // 0 = free slot (from version 1.1)
    std::array<double, QSFMarkerSlots> MarkerTimes{};        // seconds from the start
    double Extra1 = 0, Extra2 = 0, Extra3 = 0;               // from version 1.3
};

// Bytes per sample of a data type (exact, case-sensitive); 0 for an unknown type.
int QSFSampleSize(const std::string& ADataType);

// Converts ACount samples of type ADataType from a block into doubles. False for an unknown type.
bool QSFSamplesToDouble(const std::string& ADataType, const std::uint8_t* ABlock, std::size_t ACount,
                        double* AOut);

// Where one data block lies in a signal file.
struct QSFBlockPlace {
    std::uint64_t Offset = 0;
    std::uint64_t Size = 0;
};

class TavoSignalFile {
public:
    // Empty object: version 1.3, no records, no blocks.
    TavoSignalFile();
    // Loads the file; the outcome is left in ErrorText (empty on success).
    explicit TavoSignalFile(const std::string& AFileName);
    ~TavoSignalFile();

    // Version 1.3, its magic, no error text, no records and no blocks; other header values stay.
    void Reset();

    // Sets the format version that Save writes, from its three-character text ("1.0" .. "1.3").
    void SetVersion(const std::string& AVersionText);

    QSFHeader& GetHeader() { return FHeader; }
    const QSFHeader& GetHeader() const { return FHeader; }

    // Appends a copy; returns the new number of records.
    int AddChannel(const QSFChannelInfo& AChannel);
    // Appends a copy of ACount bytes as the next block; returns the new number of blocks.
    int AddDataBlock(const void* AData, std::size_t ACount);

    // Record AIndex; OrvEOutOfRange "Wrong channel number" unless it is below both the header's
    // Channels and the number of records held.
    QSFChannelInfo& GetChannel(int AIndex);

    // Checks each part in the order month, day, hour, minute, second, millisecond after storing
    // the year; the first bad one throws OrvEOutOfRange (the parts before it stay stored).
    void SetStartTime(std::uint16_t AYear, std::uint16_t AMonth, std::uint16_t ADay, std::uint16_t AHour,
                      std::uint16_t AMinute, std::uint16_t ASecond, std::uint16_t AMiliSecond);
    void GetStartTime(std::uint16_t& AYear, std::uint16_t& AMonth, std::uint16_t& ADay, std::uint16_t& AHour,
                      std::uint16_t& AMinute, std::uint16_t& ASecond, std::uint16_t& AMiliSecond) const;

    // AChannel = -1 (all bits set) addresses the header, otherwise record
    // AChannel + ABlock * Channels; OrvEOutOfRange "Wrong channel number" when there is none.
    void SetCoordinates(double AX, double AY, double AZ, unsigned AChannel, unsigned ABlock = 0);
    void GetCoordinates(double& AX, double& AY, double& AZ, unsigned AChannel, unsigned ABlock = 0) const;

    // Bytes of block AChannel + ABlock * Channels (block 1 is the integrated trace of version
    // 1.2); OrvEOutOfRange "Wrong channel number" when there is none.
    const std::uint8_t* GetDataBlock(int AChannel, int ABlock) const;

    int ChannelCount() const { return static_cast<int>(ChannelInfos.size()); }
    int DataBlockCount() const { return static_cast<int>(DataBlocks.size()); }
    // Blocks per channel of the current version: 2 for version 1.2, else 1.
    int BlocksPerChannel() const;

    // Reads the file. False, with ErrorText naming the section, the error number and what is
    // wrong, when it cannot be opened (the object then stays as it was) or is not a complete,
    // consistent signal file (what was read before the fault stays).
    bool Load(const std::string& AFileName);
    // Load without the blocks, for readers that stream large files: the header and the records
    // are read and checked as Load does, every block is checked to lie within the file, and
    // ABlocks gets the blocks' places in file order instead of their bytes.
    bool LoadLayout(const std::string& AFileName, std::vector<QSFBlockPlace>& ABlocks);

    // Writes the file in the object's version. The records and blocks are checked first: a
    // header count that the records or blocks do not match, a block shorter than its record
    // says, or an unknown data type throws OrvEWrongOperation and nothing is written. The file
    // is written under a temporary name in the same folder and renamed over the target only
    // when every write succeeded; false (the old file untouched) when that fails.
    bool Save(const std::string& AFileName) const;
    // Save that also tells why the file could not be written (AError; untouched on success).
    bool Save(const std::string& AFileName, std::string& AError) const;

    double Version = 1.3;
    std::string ErrorText;
    std::vector<QSFChannelInfo> ChannelInfos;
    std::vector<std::vector<std::uint8_t>> DataBlocks;

private:
    bool LoadParts(const std::string& AFileName, std::vector<QSFBlockPlace>* APlaces);

    QSFHeader FHeader;
};

} // namespace Orvanda
