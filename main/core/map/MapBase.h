#pragma once
// The map overlay: polylines ("coastlines") in the network's local coordinates, drawn under the
// stations on the network map. Read from a small text file (.qmp) and written as XML.
//
// The text file is a sequence of numbers separated by white space: the number of points, then for
// each point x, y (with a point as decimal separator) and a flag; a flag other than 0 starts a new
// polyline. Nothing after the last point is read.
#include <cstdint>
#include <string>
#include <vector>

namespace Tavo {

struct MapPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    char Flag = 0; // 'N' when the point starts a new polyline, 0 when it continues one
};

class MapBase {
public:
    MapBase() = default;

    // Empties the overlay.
    void Clear();
    // Empties the overlay and reads the file. False (overlay empty, LastError() saying why) when
    // the file is missing or unreadable, announces more points than it holds, or holds a value
    // that is no number or no whole-number coordinate in range.
    bool Load(const std::string& AFileName);
    // Why the last Load failed; empty after a successful one.
    const std::string& LastError() const { return FLastError; }

    std::uint32_t GetCount() const { return static_cast<std::uint32_t>(FPoints.size()); }
    bool IsLoaded() const { return !FPoints.empty(); }
    // Throw OrvEOutOfRange for an index not below the count.
    std::int32_t GetX(std::uint32_t AIndex) const;
    std::int32_t GetY(std::uint32_t AIndex) const;
    char GetFlag(std::uint32_t AIndex) const;

    // Writes the overlay as an XML document: one "line" element per polyline with its "point"s.
    // Points before the first flagged one start a line of their own. False when the file could not
    // be written (an existing file then stays as it was), with the reason in AError when given.
    bool ExportXML(const std::string& AFileName, std::string* AError = nullptr) const;

private:
    std::vector<MapPoint> FPoints;
    std::string FLastError;
};

} // namespace Tavo
