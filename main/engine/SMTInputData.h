#pragma once
// The inversion input: one line per channel and pick pair with the signed P-pulse amplitude that
// the moment tensor inversion fits, and the set of lines with its cached statistics.
#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Tavo {

class XMLExporter;

struct SMTInputLine {
    std::int32_t key = 0;
    std::string name;
    std::int32_t id = 0;
    std::string component;
    std::string marker;  // onset marker name, "/", end marker name
    double start = 0;
    double end = 0;
    double duration = 0;
    double displacement = 0;  // the datum that is inverted
    double incidence = 0;     // degrees
    double azimuth = 0;       // degrees
    double takeoff = 0;       // degrees
    double distance = 0;      // metres
    double density = 0;
    double velocity = 0;      // m/s
    bool pickactive = false;
    bool channelactive = false;
};

// Duration and distance of one line; ordered by distance only.
class TimeDist {
public:
    TimeDist(double ADuration, double ADistance) : duration(ADuration), distance(ADistance) {}
    bool operator<(const TimeDist& AOther) const { return distance < AOther.distance; }
    double duration;
    double distance;
};

class SMTInputData {
public:
    SMTInputData() = default;
    // The copy's key counter starts at 0.
    SMTInputData(const SMTInputData& ASource);
    // Copies lines, statistics and rupture time; the target keeps its key counter.
    SMTInputData& operator=(const SMTInputData& ASource) { return Assign(ASource); }
    SMTInputData& Assign(const SMTInputData& ASource);
    ~SMTInputData() { Clear(); }

    // Empties the lines and zeroes statistics and rupture time; the key counter stays.
    void Clear();
    int GetCount() const { return int(InputData.size()); }
    // Gives the line the next key and appends a copy; returns the new number of lines.
    int AddLine(SMTInputLine& ALine);
    // Throws OrvEOutOfRange for an index outside 0..count-1.
    void GetLine(int AIndex, SMTInputLine& ALine) const;
    SMTInputLine GetLine(int AIndex) const;
    bool FindLine(std::int32_t AKey, int& AIndex) const;
    void DeleteLine(int AIndex);
    double GetRuptureTime() const { return RuptureTime; }
    // Mean and sample standard deviation of durations and displacements of all lines.
    bool CalcStatistics();
    // Mean duration of the 2nd to 4th nearest picked, active lines; 0 and AOk false with fewer than 6.
    double CalcRuptureTime(bool& AOk);
    // Element "smt_input_data" with one "smtinput" per line under the document's cursor; the
    // cursor is restored.
    pugi::xml_node WriteXML(XMLExporter& ADoc) const;
    static pugi::xml_node WriteLineXML(const SMTInputLine& ALine, XMLExporter& ADoc);

    std::int32_t KeyCounter = 0;
    double MeanDuration = 0;
    double StdDuration = 0;
    double MeanDisplacement = 0;
    double StdDisplacement = 0;
    double RuptureTime = 0;
    std::vector<SMTInputLine> InputData;

private:
    void CheckIndex(int AIndex) const;
};

} // namespace Tavo
