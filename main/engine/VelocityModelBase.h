#pragma once
// A precalculated 1-D velocity (tomography) model held as a ray table: each row gives, for one
// source depth and one epicentral distance, the ray's take-off and incidence angles, its length and
// the average velocity along it. Loaded from a `.qtm` text file; exported as XML.
#include <cstdint>
#include <string>
#include <vector>

namespace Tavo {

struct VelocityChunk {
    double depth = 0;     // km, source depth below the station
    double edistance = 0; // km, epicentral distance
    double velocity = 0;  // km/s, average along the ray
    double takeoff = 0;   // degrees
    double incidence = 0; // degrees
    double distance = 0;  // km, ray length
    double extra = 0;     // seventh column of extended tables
};

class VelocityModelBase {
public:
    // Most rows a `.qtm` file may declare.
    static constexpr std::uint32_t MaxRows = 10000000;

    VelocityModelBase();
    ~VelocityModelBase();

    bool Extended = false;
    double Low1, High1, Low2, High2;

    std::uint32_t GetCount() const { return static_cast<std::uint32_t>(Chunks.size()); }
    // Copies row AIndex; OrvEOutOfRange "Index is out of range." outside the table.
    void GetChunk(std::uint32_t AIndex, VelocityChunk& AChunk) const;
    // Row values; OrvEOutOfRange "Index is out of range." outside the table.
    double GetVelocity(std::uint32_t AIndex) const;
    double GetDistance(std::uint32_t AIndex) const;
    double GetIncidence(std::uint32_t AIndex) const;
    double GetTakeoff(std::uint32_t AIndex) const;

    // The row nearest in depth (all exact ties kept), then, for an extended table and a seventh
    // value other than -10000, nearest in that value, then nearest in epicentral distance with ties
    // going to the later row. -1 for an empty table.
    std::int32_t FindNearestChunk(double ADepth, double AEDistance, double AExtra) const;

    // Reads a `.qtm` file: 6 numbers a row, 7 when AExtended. False when the file cannot be opened
    // (the table is kept) or cannot be read (the table is emptied); LoadError() then tells why.
    // Never throws.
    bool LoadFromFile(const std::string& AFileName, bool AExtended);
    const std::string& LoadError() const { return FLoadError; }

    // Writes the table as a new XML document; OrvEIOError when the file cannot be written.
    void ExportXML(const std::string& AFileName) const;

    // Empties the table and resets the four bounds.
    void Clear();

private:
    std::vector<VelocityChunk> Chunks;
    std::string FLoadError;

    const VelocityChunk& Row(std::uint32_t AIndex) const;
};

} // namespace Tavo
