#pragma once
// The ".net" station file of the older moment tensor program Brennik, as the ARAMIS conversion
// reads it: 8-bit text, one record per line (CR LF, LF or CR), fields in fixed columns counted in
// bytes from 1, both ends inclusive, each trimmed of blanks before it is converted.
//
// Line 1 holds seven integers (columns 1-3, 4-8, 9-13, 14-17, 18-22, 23-27, 28-29), all required.
// Every later line of more than 56 bytes is a station (shorter lines are passed over; bytes after
// column 57 are ignored): name 1-4, number 5-8, component 9, X 10-16, Y 17-24, Z 25-32, density
// 33-39, velocity 40-46, calibration 47-57. Integers must be whole numbers; numbers take "." or
// "," as the decimal separator and a blank field is 0.
#include "main/core/helpers/TextHelpers.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Orvanda {

struct StationStruct {
    std::string Name;
    std::int32_t Number = 0;
    std::string Component;
    double X = 0, Y = 0, Z = 0;
    std::int32_t Density = 0;
    std::int32_t Velocity = 0;
    double Calibration = 0;  // magnification of the channel
};

struct NetDataStruct {
    std::int32_t Stations = 0;
    std::int32_t SampleRate = 0;
    std::int32_t MinSamples = 0;
    std::int32_t Attenuation = 0;
    std::int32_t BufferLength = 0;
    std::int32_t Param1 = 0;
    std::int32_t FileType = 0;
    std::vector<StationStruct> StationList;  // in file order
};

// The bytes of ALine from column AFirst to column ALast (1-based, inclusive; as many as exist),
// trimmed of blanks.
std::string GetTrimmedPart(std::string_view ALine, std::size_t AFirst, std::size_t ALast);

// The lines of a text: split at CR LF, LF or CR; a final line break ends the last line.
using Tavo::SplitTextLines;

// The outcome of parsing a station file.
struct NetFileParse {
    bool Ok = false;
    // Why it failed: empty for a file without lines, else the message to show.
    std::string Message;
};

// Parses the lines of the file APath into AData (emptied first). The first faulty line ends the
// parse: AData then holds the header numbers and the stations read before it.
NetFileParse ParseNetFile(const std::vector<std::string>& ALines, const std::string& APath, NetDataStruct& AData);

// Texts of the failures.
inline constexpr const char* NetHeaderProblem =
    "Problem z odczytem podstawowych danych o konfiguracji sieci sejsmometrycznej, linia 1 pliku ";
inline constexpr const char* NetStationProblem = "Problem z odczytem danych o konfiguracji stanowiska, linia ";

} // namespace Orvanda
