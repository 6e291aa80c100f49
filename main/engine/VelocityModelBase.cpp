/*
 * Holds a ray table of VelocityChunk rows read from a file of white-space separated numbers, plus
 * two pairs of bounds taken from its header. LoadFromFile parses through NumberStream into a local
 * vector and replaces Chunks and the bounds only after every number has parsed; any parse failure
 * clears the table. The index getters go through Row for the range check. FindNearestChunk narrows
 * the rows by depth, then optionally by the seventh value, then by epicentral distance. ExportXML
 * writes the rows as an XML document.
 */
#include "main/engine/VelocityModelBase.h"

#include "main/core/OrvException.h"
#include "main/core/platform/Numbers.h"
#include "main/core/xml/XMLExporter.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string_view>

namespace Tavo {
namespace {

// Starting value for the nearest-distance searches, and the open bounds that Clear restores.
constexpr double Unbounded = 1.797693134862316e300;
// A seventh-value target equal to this skips that narrowing step; the comparison is exact.
constexpr double NoExtra = -10000.0;

// Splits the file's text into white-space separated numbers, one at a time.
class NumberStream {
public:
    // Only a reference is kept, so the text has to outlive the stream; LoadFromFile keeps both in
    // one scope.
    explicit NumberStream(const std::string& AText) : FText(AText) {}

    // Skips blanks, then returns the next run of non-blank bytes as a view into the text. Returns
    // false once only blanks remain.
    bool Next(std::string_view& AToken)
    {
        while (FPos < FText.size() && IsBlank(FText[FPos]))
            ++FPos;
        if (FPos >= FText.size())
            return false;
        const std::size_t start = FPos;
        while (FPos < FText.size() && !IsBlank(FText[FPos]))
            ++FPos;
        AToken = std::string_view(FText).substr(start, FPos - start);
        return true;
    }

    // Returns false both at the end of the text and when TryTextToFloat, with '.' as separator,
    // rejects the token.
    bool NextFloat(double& AValue)
    {
        std::string_view token;
        return Next(token) && TryTextToFloat(token, '.', AValue);
    }

    // Counts the bytes not yet consumed, leading blanks included; it bounds the declared row
    // count.
    std::size_t BytesLeft() const { return FText.size() - FPos; }

private:
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
    const std::string& FText;
    std::size_t FPos = 0;
};

} // namespace

VelocityModelBase::VelocityModelBase() { Clear(); }

VelocityModelBase::~VelocityModelBase() { Clear(); }

// shrink_to_fit releases the storage as well as the rows.
void VelocityModelBase::Clear()
{
    Chunks.clear();
    Chunks.shrink_to_fit();
    Low1 = Low2 = -Unbounded;
    High1 = High2 = Unbounded;
}

// Single range check shared by every row getter.
const VelocityChunk& VelocityModelBase::Row(std::uint32_t AIndex) const
{
    if (AIndex >= Chunks.size())
        throw Orvanda::OrvEOutOfRange("Index is out of range.");
    return Chunks[AIndex];
}

void VelocityModelBase::GetChunk(std::uint32_t AIndex, VelocityChunk& AChunk) const { AChunk = Row(AIndex); }
double VelocityModelBase::GetVelocity(std::uint32_t AIndex) const { return Row(AIndex).velocity; }
double VelocityModelBase::GetDistance(std::uint32_t AIndex) const { return Row(AIndex).distance; }
double VelocityModelBase::GetIncidence(std::uint32_t AIndex) const { return Row(AIndex).incidence; }
double VelocityModelBase::GetTakeoff(std::uint32_t AIndex) const { return Row(AIndex).takeoff; }

std::int32_t VelocityModelBase::FindNearestChunk(double ADepth, double AEDistance, double AExtra) const
{
    // Every candidate whose key lies least far from the target, exact ties kept, in index order.
    auto nearest = [this](const std::vector<std::uint32_t>& AFrom, double VelocityChunk::*AKey,
                          double ATarget) {
        std::vector<std::uint32_t> result;
        double best = Unbounded;
        for (const std::uint32_t i : AFrom) {
            // A NaN key neither equals nor beats best, so such rows drop out. Starting best at
            // Unbounded lets the first finite distance in.
            const double d = std::fabs(Chunks[i].*AKey - ATarget);
            if (d == best)
                result.push_back(i);
            else if (d < best) {
                result.assign(1, i);
                best = d;
            }
        }
        return result;
    };
    std::vector<std::uint32_t> all(Chunks.size());
    for (std::uint32_t i = 0; i < all.size(); ++i)
        all[i] = i;
    // Example: depths 5, 10, 10 with target 9 keep rows 1 and 2. With edistances 20 and 30 and
    // target 25, both lie 5 away, and the <= below returns row 2.
    std::vector<std::uint32_t> candidates = nearest(all, &VelocityChunk::depth, ADepth);
    if (Extended && AExtra != NoExtra)
        candidates = nearest(candidates, &VelocityChunk::extra, AExtra);
    // result stays -1 when there are no candidates, as with an empty table.
    double best = Unbounded;
    std::int32_t result = -1;
    for (const std::uint32_t i : candidates) {
        const double d = std::fabs(Chunks[i].edistance - AEDistance);
        if (d <= best) {
            best = d;
            result = static_cast<std::int32_t>(i);
        }
    }
    return result;
}

bool VelocityModelBase::LoadFromFile(const std::string& AFileName, bool AExtended)
{
    // Extended is set before the file is opened, so it changes even when the load fails.
    Extended = AExtended;
    FLoadError.clear();
    std::ifstream file(AFileName, std::ios::binary);
    if (!file) {
        FLoadError = "Cannot open the velocity model file " + AFileName + ".";
        return false;
    }
    std::ostringstream buffer;
    buffer << file.rdbuf();
    if (file.bad()) {
        FLoadError = "Cannot read the velocity model file " + AFileName + ".";
        Clear();
        return false;
    }
    const std::string text = buffer.str();
    NumberStream numbers(text);
    const int columns = AExtended ? 7 : 6;

    auto fail = [&](const std::string& AWhy) {
        FLoadError = "The velocity model file " + AFileName + " " + AWhy;
        Clear();
        return false;
    };

    std::string_view token;
    std::int64_t count = 0;
    if (!numbers.Next(token) || !TryStrToInt64(token, count))
        return fail("does not start with a row count.");
    // Each row needs at least two bytes per number (a digit and a separator).
    const std::uint64_t maxFit = numbers.BytesLeft() / (2 * static_cast<std::uint64_t>(columns)) + 1;
    if (count < 0 || static_cast<std::uint64_t>(count) > MaxRows || static_cast<std::uint64_t>(count) > maxFit)
        return fail("declares a row count that is out of range.");

    // The header is three rows of `columns` numbers, and the count is the first number of the
    // first row. High1 and High2 open the second row, Low1 and Low2 open the third, and all other
    // header numbers are skipped.
    double ignored = 0, high1 = 0, high2 = 0, low1 = 0, low2 = 0;
    bool ok = true;
    for (int k = 0; k < columns - 1 && ok; ++k)
        ok = numbers.NextFloat(ignored);
    ok = ok && numbers.NextFloat(high1) && numbers.NextFloat(high2);
    for (int k = 0; k < columns - 2 && ok; ++k)
        ok = numbers.NextFloat(ignored);
    ok = ok && numbers.NextFloat(low1) && numbers.NextFloat(low2);
    for (int k = 0; k < columns - 2 && ok; ++k)
        ok = numbers.NextFloat(ignored);
    if (!ok)
        return fail("has a missing or malformed header number.");

    // In the file each row reads edistance, depth, velocity, distance, takeoff, incidence and then
    // extra. Without AExtended, extra stays 0, and text after the last row is never read.
    std::vector<VelocityChunk> rows(static_cast<std::size_t>(count));
    for (VelocityChunk& c : rows) {
        ok = numbers.NextFloat(c.edistance) && numbers.NextFloat(c.depth) &&
             numbers.NextFloat(c.velocity) && numbers.NextFloat(c.distance) &&
             numbers.NextFloat(c.takeoff) && numbers.NextFloat(c.incidence) &&
             (!AExtended || numbers.NextFloat(c.extra));
        if (!ok)
            return fail("has a missing or malformed row number.");
    }
    Chunks = std::move(rows);
    High1 = high1;
    High2 = high2;
    Low1 = low1;
    Low2 = low2;
    return true;
}

// The seventh value is not written, so an extended table's extra column does not reach the XML.
// The count attribute is the number of rows.
void VelocityModelBase::ExportXML(const std::string& AFileName) const
{
    XMLExporter doc;
    XMLWriteHeader(doc, "velocity_model");
    doc.AddSection("data");
    const XMLNode model = XMLAddChild(doc, "velocity_model");
    XMLAddAttribute(doc, "count", IntToStr(Chunks.size()));
    XMLAddAttribute(doc, "version", "1.0");
    for (const VelocityChunk& c : Chunks) {
        XMLAddChild(doc, "vmchunk", model);
        XMLAddAttribute(doc, "depth", FloatToStr(c.depth));
        XMLAddAttribute(doc, "edistance", FloatToStr(c.edistance));
        XMLAddAttribute(doc, "velocity", FloatToStr(c.velocity));
        XMLAddAttribute(doc, "takeoff", FloatToStr(c.takeoff));
        XMLAddAttribute(doc, "incidence", FloatToStr(c.incidence));
        XMLAddAttribute(doc, "distance", FloatToStr(c.distance));
    }
    doc.SaveOrThrow(AFileName);
}

} // namespace Tavo
