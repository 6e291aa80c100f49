#include "plugins/aramis/BrennikNetFile.h"

#include "main/core/OrvException.h"
#include "main/core/platform/Numbers.h"
#include "main/core/platform/TextCodec.h"

namespace Orvanda {

namespace {

// A line that long or shorter carries no station.
constexpr std::size_t ShortestStationLine = 57;

// Only spaces and tabs are trimmed; any other character stays part of the field.
bool IsBlank(char C) { return C == ' ' || C == '\t'; }

// A field that must hold a whole number.
bool ReadInteger(std::string_view ALine, std::size_t AFirst, std::size_t ALast, std::int32_t& AValue) {
    // Unlike ReadNumber, a blank field is refused here.
    const std::string text = GetTrimmedPart(ALine, AFirst, ALast);
    int value = 0;
    if (text.empty() || !Tavo::TryStrToInt(text, value)) return false;
    AValue = value;
    return true;
}

// A field that holds a number with either separator; blank is 0.
bool ReadNumber(std::string_view ALine, std::size_t AFirst, std::size_t ALast, double& AValue) {
    return Tavo::TryStrToFloatAnySeparator(GetTrimmedPart(ALine, AFirst, ALast), AValue);
}

// A text field, decoded from the file's 8-bit text.
std::string ReadText(std::string_view ALine, std::size_t AFirst, std::size_t ALast) {
    return Tavo::DecodeFileText(GetTrimmedPart(ALine, AFirst, ALast));
}

bool ParseStation(std::string_view ALine, StationStruct& AStation) {
    // Name and component cannot fail, so they are set even when a numeric field below stops the
    // parse.
    AStation.Name = ReadText(ALine, 1, 4);
    AStation.Component = ReadText(ALine, 9, 9);
    // Evaluation short-circuits: the first bad field ends it, and the fields after it keep their
    // defaults.
    return ReadInteger(ALine, 5, 8, AStation.Number) && ReadNumber(ALine, 10, 16, AStation.X) &&
           ReadNumber(ALine, 17, 24, AStation.Y) && ReadNumber(ALine, 25, 32, AStation.Z) &&
           ReadInteger(ALine, 33, 39, AStation.Density) && ReadInteger(ALine, 40, 46, AStation.Velocity) &&
           ReadNumber(ALine, 47, 57, AStation.Calibration);
}

} // namespace

std::string GetTrimmedPart(std::string_view ALine, std::size_t AFirst, std::size_t ALast) {
    // A first column past the end of the line gives an empty field, while substr shortens a last
    // column that runs past the end. For example, "AB" with columns 1-4 gives "AB".
    if (AFirst < 1 || AFirst > ALine.size() || ALast < AFirst) return {};
    std::string_view part = ALine.substr(AFirst - 1, ALast - AFirst + 1);
    while (!part.empty() && IsBlank(part.front())) part.remove_prefix(1);
    while (!part.empty() && IsBlank(part.back())) part.remove_suffix(1);
    return std::string(part);
}

NetFileParse ParseNetFile(const std::vector<std::string>& ALines, const std::string& APath, NetDataStruct& AData) {
    // Reset first, so nothing from an earlier parse survives a failure.
    AData = NetDataStruct();
    // No lines gives Ok false with an empty message.
    if (ALines.empty()) return {};
    const std::string& head = ALines.front();
    const bool header = ReadInteger(head, 1, 3, AData.Stations) && ReadInteger(head, 4, 8, AData.SampleRate) &&
                        ReadInteger(head, 9, 13, AData.MinSamples) && ReadInteger(head, 14, 17, AData.Attenuation) &&
                        ReadInteger(head, 18, 22, AData.BufferLength) && ReadInteger(head, 23, 27, AData.Param1) &&
                        ReadInteger(head, 28, 29, AData.FileType);
    if (!header) return {false, NetHeaderProblem + APath + "."};
    for (std::size_t n = 1; n < ALines.size(); ++n) {
        // Lines shorter than 57 bytes, blank ones included, are passed over without an error.
        if (ALines[n].size() < ShortestStationLine) continue;
        StationStruct station;
        if (!ParseStation(ALines[n], station))
            return {false, NetStationProblem + std::to_string(n + 1) + " pliku " + APath + "."};
        AData.StationList.push_back(std::move(station));
    }
    return {true, {}};
}

} // namespace Orvanda
