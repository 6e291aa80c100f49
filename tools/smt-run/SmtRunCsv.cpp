/*
 * Parses CSV text into an inversion input and its radiation parameters. SplitLines cuts the text
 * into non-empty lines, and SplitFields cuts each line at commas and trims the blanks.
 * ReadInputCsv maps the header's names to column indices, turns each later line into an
 * SMTInputLine added to AInput, and fills the same row of AParams. Any bad text ends the read
 * through Fail with an OrvEConversionError.
 */
#include "tools/smt-run/SmtRunCsv.h"

#include "main/core/OrvException.h"
#include "main/core/platform/Numbers.h"

#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace Tavo::SmtRun {
namespace {

// CR and LF both end a line and empty lines are dropped, so CRLF endings and blank lines give no
// entries; a last line without a newline is still kept.
std::vector<std::string> SplitLines(const std::string& AText)
{
    std::vector<std::string> lines;
    std::string line;
    for (const char c : AText) {
        if (c == '\n' || c == '\r') {
            if (!line.empty())
                lines.push_back(line);
            line.clear();
        } else
            line += c;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

std::vector<std::string> SplitFields(const std::string& ALine)
{
    // Starts with one field, so a line without commas gives one field, while "a,,b," gives four:
    // "a", "", "b", "". There is no quoting, so a value can never hold a comma.
    std::vector<std::string> fields(1);
    for (const char c : ALine) {
        if (c == ',')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    for (std::string& f : fields) {
        const std::size_t first = f.find_first_not_of(" \t");
        f = first == std::string::npos ? std::string() : f.substr(first, f.find_last_not_of(" \t") - first + 1);
    }
    return fields;
}

[[noreturn]] void Fail(std::size_t ALine, const std::string& AWhat)
{
    throw Orvanda::OrvEConversionError(("Input line " + std::to_string(ALine) + ": " + AWhat).c_str());
}

} // namespace

void ReadInputCsv(const std::string& AText, SMTInputData& AInput, AddDatas& AParams)
{
    static const std::array<const char*, 12> required = {"name", "id", "component", "start", "end",
                                                         "displacement", "incidence", "azimuth",
                                                         "takeoff", "distance", "density", "velocity"};
    const std::vector<std::string> lines = SplitLines(AText);
    if (lines.empty())
        Fail(1, "the header is missing.");
    // A name given twice maps to its last column; extra columns are allowed but count toward the
    // number of fields every line must have.
    std::map<std::string, std::size_t> column;
    const std::vector<std::string> header = SplitFields(lines[0]);
    for (std::size_t k = 0; k < header.size(); ++k)
        column[header[k]] = k;
    for (const char* name : required)
        if (!column.count(name))
            Fail(1, std::string("the header lacks the column ") + name + ".");
    // The header is not counted here; the line number reported is that of the last line,
    // lines.size().
    if (lines.size() - 1 > static_cast<std::size_t>(MaxInputLines))
        Fail(lines.size(), "more lines than the " + std::to_string(MaxInputLines) + " an input may hold.");

    // Both outputs are emptied before the first row; a Fail on a later line leaves them holding
    // the rows read before it.
    AInput.Clear();
    AParams = AddDatas();
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const std::vector<std::string> fields = SplitFields(lines[n]);
        // Line numbers count the non-empty lines, with the header as 1, so they equal file lines
        // only when the text has no blank lines.
        if (fields.size() != header.size())
            Fail(n + 1, "expected " + std::to_string(header.size()) + " fields.");
        auto text = [&](const char* AName) { return fields[column.at(AName)]; };
        auto number = [&](const char* AName) {
            double value = 0;
            if (!TryTextToFloat(text(AName), '.', value))
                Fail(n + 1, std::string("the ") + AName + " " + NumberRefusal(text(AName)) + ".");
            return value;
        };
        SMTInputLine line;
        line.name = text("name");
        int id = 0;
        if (!TryStrToInt(text("id"), id))
            Fail(n + 1, "the id is not an integer.");
        line.id = id;
        line.component = text("component");
        line.marker = column.count("marker") ? text("marker") : std::string();
        line.start = number("start");
        line.end = number("end");
        line.duration = line.end - line.start;
        line.displacement = number("displacement");
        line.incidence = number("incidence");
        line.azimuth = number("azimuth");
        line.takeoff = number("takeoff");
        line.distance = number("distance");
        line.density = number("density");
        line.velocity = number("velocity");
        line.pickactive = true;
        line.channelactive = true;
        AInput.AddLine(line);

        // Radiation parameters as the seismogram document makes them.
        const int s = AInput.GetCount();
        const double deg = 3.14159265358979323846 / 180.0;
        // A takeoff of exactly 90 degrees is taken as 89.75, which keeps cos(takeoff), the third
        // GA component, at about 0.00436 instead of zero.
        const double takeoff = (line.takeoff == 90.0 ? 89.75 : line.takeoff) * deg;
        // GA[s] is the unit vector (sin t cos a, sin t sin a, cos t). s is the count after
        // AddLine, so the first data line fills row 1, and Count ends as the number of lines.
        AParams.GA[s][1] = std::sin(takeoff) * std::cos(line.azimuth * deg);
        AParams.GA[s][2] = std::sin(takeoff) * std::sin(line.azimuth * deg);
        AParams.GA[s][3] = std::cos(takeoff);
        AParams.U[s] = line.displacement;
        AParams.Names[s] = line.name;
        AParams.Count = s;
    }
    bool ok = false;
    AInput.CalcRuptureTime(ok);
}

} // namespace Tavo::SmtRun
