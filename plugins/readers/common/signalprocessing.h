#pragma once
// The multichannel seismogram that a reader plug-in builds and hands to the main program.
// A reader class derives from signalprocessing, loads the whole file in its constructor (samples
// into the temporary-file table, one row per channel number) and is returned by GetPlugIn. The
// main program reads it through the virtual operations and the public members, and deletes it
// through the virtual destructor. Plug-ins and the program are built from this one declaration
// and link the same tavosignal library, so the class has one identity on both sides.
#include "plugins/readers/common/disktable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tavo {

// The host's log: readers append progress, "WARNING: " and "ERROR: " lines.
using LogList = std::vector<std::string>;

inline constexpr unsigned MaxSignalChannels = 192;

// One pick stored in a waveform file.
struct Marker {
    std::int32_t Code = 0;   // ID of a phase-marker definition
    double Time = 0.0;       // seconds from the start of the recording
};

// One channel's station record.
struct StationInfo {
    std::int16_t Number = 0;
    bool Active = false;
    std::string Name;
    std::string Component;
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
    char SensorType = 0;     // 'v'/'V' velocity, 'a'/'A' acceleration, ' ' unknown
    std::vector<Marker> Markers;
    double Extra1 = 0.0;
    double Extra2 = 0.0;
    double Extra3 = 0.0;
    std::uint32_t ChannelLength = 0;
    std::uint32_t SamplingRate = 0;   // 0 when the file does not give it
    double Calibration1 = 0.0;
    double Calibration2 = 0.0;
    double Calibration3 = 0.0;
};

class signalprocessing {
public:
    signalprocessing(const std::string& AFileName, LogList* ALog);
    virtual ~signalprocessing();
    signalprocessing(const signalprocessing&) = delete;
    signalprocessing& operator=(const signalprocessing&) = delete;

    virtual double GetLongitude();
    virtual double GetLatitude();
    virtual double GetDepth();
    virtual unsigned GetChannelCount();
    virtual unsigned GetMinChannel();
    virtual unsigned GetMaxChannel();
    virtual double GetMaxChannelValue(unsigned AChannel);
    virtual double GetMinChannelValue(unsigned AChannel);
    virtual bool GetStationInfoExists();
    virtual bool GetRecounterExists();
    virtual double GetSample(unsigned AChannel, unsigned& AOffset);
    virtual double* GetSampleBlockAddress(unsigned AChannel, unsigned AOffset);
    virtual double GetSampleInt(unsigned AChannel, unsigned AOffset);
    virtual double* GetSampleBlockAddressInt(unsigned AChannel, unsigned AOffset);
    virtual ::Tavo::StationInfo* GetStationInfo(unsigned AChannel);
    virtual bool GetChannelExists(unsigned AChannel);
    virtual bool GetChannelActive(unsigned AChannel);
    virtual bool PutSample(unsigned AChannel, unsigned AOffset, double AValue);
    virtual double GetX();
    virtual double GetY();
    virtual double GetZ();
    virtual bool GetLocationExists();
    // The reader's magnification factor of a channel.
    virtual double GetRecounter(unsigned AChannel) = 0;
    // The recorder's full measuring range in volts, for readers whose factor depends on it (the
    // seismogram window passes the value of the signal definition file). True when the reader
    // uses it; the others ignore it.
    virtual bool SetVoltageRange(double AVolts);

    unsigned GetChannelLength(unsigned AChannel);
    unsigned GetSamplingRate(unsigned AChannel);
    LogList* GetLog() { return Log; }
    void AddLog(const std::string& AText);
    // Fills MaxChannelValue and MinChannelValue; every reader calls it once the table is filled.
    void CalcMaxChnlVal();

    double X = 0.0, Y = 0.0, Z = 0.0;
    double Longitude = 0.0, Latitude = 0.0, Depth = 0.0;
    std::uint32_t ChannelCount = 0;
    std::uint32_t MinChannel = 0;
    std::uint32_t MaxChannel = 0;
    double MaxChannelValue[MaxSignalChannels] = {};
    double MinChannelValue[MaxSignalChannels] = {};
    bool StationInfoExists = false;
    bool RecounterExists = false;
    bool LocationExists = false;
    ::Tavo::StationInfo StationInfo[MaxSignalChannels];
    bool ChannelExists[MaxSignalChannels] = {};
    Orvanda::DiskTable<double> Table;
    // Per channel, an in-memory trace of ChannelLength values (signal files that carry one).
    std::unique_ptr<double[]> IntegratedTraces[MaxSignalChannels];
    std::string FileName;
    std::string FileExt;   // lower case, trimmed, with its point: ".asc"
    std::uint16_t Day = 0, Month = 0, Year = 0, Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
    double Date = 0.0;       // whole days since 1899-12-30
    double Time = 0.0;       // fraction of a day
    double DateTime = 0.0;   // Date + Time
    std::string FileType;
    bool HasIntegratedTraces = false;
    LogList* Log = nullptr;

protected:
    // Throws OrvEOutOfRange "signalprocessing::<AOperation>(): Wrong channel number." for a
    // channel outside MinChannel..MaxChannel (or beyond the container's arrays).
    void CheckChannel(unsigned AChannel, const char* AOperation) const;
    // Channel check, then "... Wrong sample offset." for an offset not below the channel's length.
    void CheckSample(unsigned AChannel, unsigned AOffset, const char* AOperation) const;
    // Throws OrvEOutOfRange "<AClass>::GetRecounter(): Channel number is out of range." for a
    // channel outside the range; the readers' GetRecounter share it.
    void CheckRecounterChannel(unsigned AChannel, const char* AClass) const;
    // Stores the extremes of a channel's samples as CalcMaxChnlVal finds them; a reader that has
    // the samples at hand while filling the table uses it instead of reading the table again.
    void StoreExtremes(unsigned AChannel, const double* AValues, std::uint32_t ACount);

private:
    double* SampleAddress(unsigned AChannel, unsigned AOffset, const char* AOperation);
    double* GetIntegratedAddress(unsigned AChannel, unsigned AOffset, const char* AOperation);
};

} // namespace Tavo
