#pragma once
// Reader of the RUZA copper district's waveform files: MBI32, MIN32, the 64-channel MBI/MIN of
// Polkowice-Sieroszowice and MBJ. The variant is recognised from the extension and a 30-byte
// identifier; samples are raw 16-bit counts, converted to physical units by GetRecounter.
#include "plugins/readers/common/ReaderPlugin.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvanda {

class mbi2sig : public Tavo::signalprocessing {
public:
    mbi2sig(const std::string& AFileName, const std::string& ATempFileName, Tavo::LogList* ALog,
            const std::string& ACommandLine);

    // VoltageRange / (Calibration2 * Calibration1 * AdcScale) of the channel; 0 without channel data.
    double GetRecounter(unsigned AChannel) override;
    // The seismogram window passes the measuring range of the signal definition file.
    bool SetVoltageRange(double AVolts) override;
    double GetVoltageRange() const { return VoltageRange; }
    int GetFormatCode() const { return FormatCode; }

    // Compares the first ACount (at most 30) bytes of two identifiers as zero-terminated texts.
    static bool CompareHeaders(const char* A, const char* B, std::int32_t ACount);
    // The format code and name of an identifier area (30 bytes) for a lower-case extension, with
    // the forced reading of MBJ files; code 0 when nothing matches.
    static int Recognise(const std::string& AExtension, const char* AIdentifier, bool AForceMbj, std::string& AName);

    static void Fill(Tavo::OrvPluginInfo& AInfo);

    double AdcScale = 0.0;
    double VoltageRange = 5.0;

private:
    void ReadOptions(const std::string& ACommandLine);
    void ReadMBI32();
    void ReadMIN32();
    void Read64Channels();
    void ReadMBJ();
    void ReadMBI32StyleChannels(std::int64_t AStart, std::uint32_t ASamples);
    void ReadMIN32StyleChannels(std::int64_t AStart, std::int32_t ARecorded, std::uint32_t ASamples);
    // "ERROR: " + AText in the log and the read error, unless the file holds ASize bytes at AOffset.
    void RequireBytes(std::int64_t AOffset, std::int64_t ASize, const char* AText);
    void CheckChannelCount(int ACount, int ALimit);
    void SetStart(int AYear, int AMonth, int ADay, int AHour, int AMinute, int ASecond, int AMillisecond);
    std::uint32_t HeaderRate(std::size_t AOffset);
    void FillStation(unsigned AChannel, const unsigned char* ARecord, std::uint32_t ARate);
    std::uint32_t SamplesPerChannel(std::int64_t AStartByte, std::int64_t AChannels);
    std::int16_t Word(std::int64_t AIndex) const;

    std::int64_t FileLength = -1;
    std::int64_t BytesPerChannel = 0;
    std::vector<unsigned char> FileBuffer;
    std::uint8_t FormatCode = 0;
    std::string TempFileName;
    bool MarkersOn = true;
    std::int32_t MarkerCode = 1;
    std::vector<unsigned char> Header;
};

} // namespace Orvanda
