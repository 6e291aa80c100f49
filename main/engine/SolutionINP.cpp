// The INP text of a job record: the nominal input as fixed-width lines.
#include "main/engine/SMTThreadStruct.h"

#include "main/core/BuildInfo.h"
#include "main/core/helpers/TextHelpers.h"
#include "main/core/platform/Numbers.h"

namespace Tavo {
namespace {

// Formats with the pattern, turns a decimal comma into a point and left-pads to AWidth. For
// example, Field("0.0", 12.34, 6) gives "  12.3" with a point.
std::string Field(const char* APattern, double AValue, int AWidth)
{
    return PadLeft(CommaToPoint(FormatFloat(APattern, AValue)), AWidth);
}

} // namespace

void SMTThreadStruct::BuildINP()
{
    // One fixed-width line is built per nominal input line. The head line is inserted at the front
    // afterwards, so its count covers only these lines.
    INPFile.clear();
    const int count = NominalInput.GetCount();
    for (int n = 0; n < count; ++n) {
        SMTInputLine line;
        NominalInput.GetLine(n, line);
        // The index appears twice, at widths 3 and 4, so n = 5 starts "  5   5ZZ  ". Density goes
        // through FloatToStr without comma replacement.
        INPFile.push_back(PadLeft(IntToStr(n), 3) + PadLeft(IntToStr(n), 4) + "ZZ" + "  " +
                          Field("0.000E+00", line.displacement, 10) + Field("0.0", line.incidence, 6) +
                          Field("0.0", line.azimuth, 6) + Field("0.0", line.takeoff, 6) +
                          PadLeft(FloatToStr(line.density), 5) + Field("0", line.velocity, 5) +
                          Field("0", line.distance, 7) + " 1");
    }
    const std::string generator = BuildInfo::Generator;
    INPFile.insert(INPFile.begin(),
                   PadLeft(FormatFloat("0", static_cast<double>(INPFile.size())), 3) +
                       CommaToPoint(PadLeft(FormatFloat(".000E+00", NominalInput.GetRuptureTime()), 10)) +
                       PadRight(generator, static_cast<int>(generator.size()) + 1));
}

} // namespace Tavo
