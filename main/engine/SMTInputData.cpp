/*
 * Keeps the inversion's input lines together with cached statistics and rupture time. Lines get a
 * running key on AddLine, are read or deleted by checked index and found by key. CalcStatistics
 * and CalcRuptureTime compute the cached figures from the current lines; adding or deleting lines
 * does not refresh them, only Clear and those two calls change them. WriteXML writes the set and
 * each line under the exporter's current node.
 */
#include "main/engine/SMTInputData.h"

#include "main/core/OrvException.h"
#include "main/core/dsp/SignalProcessing.h"
#include "main/core/xml/XMLExporter.h"

#include <algorithm>

namespace Tavo {

SMTInputData::SMTInputData(const SMTInputData& ASource)
    : MeanDuration(ASource.MeanDuration), StdDuration(ASource.StdDuration),
      MeanDisplacement(ASource.MeanDisplacement), StdDisplacement(ASource.StdDisplacement),
      RuptureTime(ASource.RuptureTime), InputData(ASource.InputData) {}

SMTInputData& SMTInputData::Assign(const SMTInputData& ASource) {
    if (this == &ASource) return *this;
    RuptureTime = ASource.RuptureTime;
    MeanDuration = ASource.MeanDuration;
    StdDuration = ASource.StdDuration;
    MeanDisplacement = ASource.MeanDisplacement;
    StdDisplacement = ASource.StdDisplacement;
    InputData = ASource.InputData;
    return *this;
}

void SMTInputData::Clear() {
    InputData.clear();
    RuptureTime = 0;
    MeanDuration = StdDuration = MeanDisplacement = StdDisplacement = 0;
}

int SMTInputData::AddLine(SMTInputLine& ALine) {
    // The counter only grows, and Clear keeps it, so keys stay unique within this object: the
    // first three lines get 0, 1, 2, and after deleting key 1 the next line gets 3.
    ALine.key = KeyCounter++;
    // The key is also written into the caller's line, which is passed by reference.
    InputData.push_back(ALine);
    return GetCount();
}

void SMTInputData::CheckIndex(int AIndex) const {
    // Casting to unsigned turns a negative index into a huge one, so one comparison rejects both
    // ends: -1 fails just like size().
    if (unsigned(AIndex) >= InputData.size())
        throw Orvanda::OrvEOutOfRange(
            "Index out of range for Tavo::SMTInputData class member: std::vector<SMTInputLine> InputData");
}

void SMTInputData::GetLine(int AIndex, SMTInputLine& ALine) const {
    CheckIndex(AIndex);
    ALine = InputData[AIndex];
}

SMTInputLine SMTInputData::GetLine(int AIndex) const {
    SMTInputLine line;
    GetLine(AIndex, line);
    return line;
}

// Linear search; the first match wins, and AIndex is left untouched when nothing matches.
bool SMTInputData::FindLine(std::int32_t AKey, int& AIndex) const {
    for (size_t i = 0; i < InputData.size(); ++i)
        if (InputData[i].key == AKey) {
            AIndex = int(i);
            return true;
        }
    return false;
}

void SMTInputData::DeleteLine(int AIndex) {
    CheckIndex(AIndex);
    InputData.erase(InputData.begin() + AIndex);
}

bool SMTInputData::CalcStatistics() {
    // Zeroing here keeps the figures of an earlier, non-empty set from staying behind.
    if (InputData.empty()) {
        MeanDuration = StdDuration = MeanDisplacement = StdDisplacement = 0;
        return false;
    }
    std::vector<double> durations, displacements;
    for (const auto& line : InputData) {
        durations.push_back(line.duration);
        displacements.push_back(line.displacement);
    }
    const unsigned n = unsigned(InputData.size());
    MeanDuration = Orvanda::mean(durations.data(), n);
    StdDuration = Orvanda::std(durations.data(), n);
    MeanDisplacement = Orvanda::mean(displacements.data(), n);
    StdDisplacement = Orvanda::std(displacements.data(), n);
    return true;
}

double SMTInputData::CalcRuptureTime(bool& AOk) {
    AOk = false;
    RuptureTime = 0;
    // Six lines in all are needed before the usable ones are counted, and again six usable ones
    // after.
    if (InputData.size() < 6) return 0;
    std::vector<TimeDist> pairs;
    for (const auto& line : InputData)
        if (line.pickactive && line.channelactive) pairs.emplace_back(line.duration, line.distance);
    if (pairs.size() < 6) return 0;
    AOk = true;
    // The sort is by distance only and is not stable, so lines at equal distances may come in any
    // order. For durations by distance 0.10, 0.12, 0.15, 0.18 the result is (0.12+0.15+0.18)/3 =
    // 0.15.
    std::sort(pairs.begin(), pairs.end());
    // The nearest station is left out: its pulse is the least representative of the rupture.
    RuptureTime = (pairs[1].duration + pairs[2].duration + pairs[3].duration) / 3.0;
    return RuptureTime;
}

pugi::xml_node SMTInputData::WriteXML(XMLExporter& ADoc) const {
    const XMLNode saved = ADoc.CurrentNode;
    const XMLNode element = XMLAddChild(ADoc, "smt_input_data");
    XMLAddAttribute(ADoc, "version", "1.0");
    XMLAddAttribute(ADoc, "count", std::to_string(InputData.size()));
    XMLAddFloatParam(ADoc, "rupture_time", RuptureTime);
    for (const SMTInputLine& line : InputData) {
        // The cursor is put back on the new element before each line, so every "smtinput" lands as
        // its child.
        ADoc.CurrentNode = element;
        WriteLineXML(line, ADoc);
    }
    ADoc.CurrentNode = saved;
    return element;
}

pugi::xml_node SMTInputData::WriteLineXML(const SMTInputLine& ALine, XMLExporter& ADoc) {
    const XMLNode saved = ADoc.CurrentNode;
    const XMLNode element = XMLAddChild(ADoc, "smtinput");
    XMLAddAttribute(ADoc, "version", "1.0");
    XMLAddAttribute(ADoc, "name", ALine.name);
    XMLAddAttribute(ADoc, "id", std::to_string(ALine.id));
    XMLAddAttribute(ADoc, "marker", ALine.marker);
    XMLAddTextParam(ADoc, "name", ALine.name);
    XMLAddIntegerParam(ADoc, "id", ALine.id);
    XMLAddTextParam(ADoc, "component", ALine.component);
    XMLAddTextParam(ADoc, "marker", ALine.marker);
    // The numeric fields are written as float parameters, in this order.
    const std::pair<const char*, double> numbers[] = {
        {"start", ALine.start},         {"end", ALine.end},           {"duration", ALine.duration},
        {"displacement", ALine.displacement}, {"incidence", ALine.incidence}, {"azimuth", ALine.azimuth},
        {"takeoff", ALine.takeoff},     {"distance", ALine.distance}, {"density", ALine.density},
        {"velocity", ALine.velocity}};
    for (const auto& [name, value] : numbers) XMLAddFloatParam(ADoc, name, value);
    XMLAddBoolParam(ADoc, "pickactive", ALine.pickactive);
    XMLAddBoolParam(ADoc, "channelactive", ALine.channelactive);
    ADoc.CurrentNode = saved;
    return element;
}

} // namespace Tavo
