#pragma once
// Writers of small waveform files in each format the readers take, for the tests.
#include "plugins/readers/tests/ReaderTesting.h"

#include <string>
#include <utility>
#include <vector>

namespace Tavo::ReaderTesting {

// EMAG signal file.
struct EmagComponent {
    std::string Name;
    std::int32_t Polarization = 1;
    std::vector<std::pair<std::int32_t, double>> Picks;   // code, milliseconds; up to 10
};
struct EmagStation {
    std::string Name;
    std::vector<EmagComponent> Components;
    std::int32_t SensorType = 1;
    std::int32_t Length = 0;
    double Interval = 1.0;   // milliseconds
    double X = 100.5, Y = 200.25, Z = -300.0;
    // Samples of each component; when empty, generated from the channel number.
    std::vector<std::vector<double>> Samples;
};
struct EmagFile {
    std::string Type = "EMAGSIGNALv1.0";
    double DateTime = 43669.5;   // 2019-07-23 12:00
    double X = 1.0, Y = 2.0, Z = 3.0;
    std::vector<EmagStation> Stations;
    long long StationCountOverride = -2;   // -2: the number of stations
    std::size_t TruncateBy = 0;
    // The samples of the file's channel AChannel (in channel order).
    std::vector<double> ChannelValues(unsigned AChannel) const;
    void Save(const std::string& AFile) const;
};

// ARAMIS analogue file: a 21-byte header and interleaved int16 samples.
struct AramisFile {
    int Channels = 3;
    int Interval = 400;   // microseconds
    int Year = 2008, Month = 3, Day = 14, MinutesOfDay = 754, Second = 31, Millisecond = 250;
    std::vector<std::vector<int>> Values;   // [channel][sample]; generated when empty
    int SamplesPerChannel = 20;
    Bytes Build() const;
};

// MBI/MIN/MBJ files.
Bytes Mbi32File(const std::string& AIdentifier, const std::vector<std::vector<int>>& AValues, int AHeaderSize = 2048);
struct MinChannel {
    int Number = 1;
    std::string Component = "Z";
    bool Active = true;
    float X = 1, Y = 2, Z = 3, Calibration1 = 2, Calibration2 = 0.5, Calibration3 = 0;
    bool Acceleration = false;
    bool Recorded = true;
};
// MIN32 (.min, 32-channel KRAW identifiers) or the 64-channel layout (AWide: code 8 with activity
// flags for .min, code 9 without for .mbi).
Bytes MinFile(const std::string& AIdentifier, const std::vector<MinChannel>& AChannels,
              const std::vector<std::vector<int>>& ARecordedValues, double ARate, bool AWide, bool AWithFlags,
              int AAdcScale = 2048);
struct MbjChannel {
    std::string Name;
    char Letter = 'z';
    double X = 100, Y = 200, Z = 350.7;
    unsigned char SensorType = 'v';
    double Calibration1 = 2, Calibration2 = 0.5, Calibration3 = 0;
    std::int32_t Pick = 0;
};
struct MbjFile {
    std::string Identifier = "K.VOLMAR_ELOGOR-C64_v1.0_RUDNA";
    int Year = 2019, Month = 7, Day = 23, Hour = 14, Minute = 5, Second = 42, Millisecond = 125;
    double Rate = 500;
    int AdcScale = 2048;
    int HeaderSize = 8192;
    double EventX = 10, EventY = 20, EventZ = -500;
    std::vector<MbjChannel> Channels;
    std::vector<std::vector<int>> Values;   // [channel][sample]
    Bytes Build() const;
};

} // namespace Tavo::ReaderTesting
