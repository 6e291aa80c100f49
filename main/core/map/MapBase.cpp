/*
 * Reads the map overlay's text file into a vector of points and writes it out as XML. Load reads
 * the whole file, walks it word by word with Words, checks the announced count against the length
 * of the text before reserving, and clears the overlay on any failure so that a half-read map
 * never remains. ExportXML groups the points into "line" elements, starting a new one at each
 * flagged point and writing its "count" when the next line begins or after the last point.
 */
#include "main/core/map/MapBase.h"

#include "main/core/OrvException.h"
#include "main/core/platform/AtomicFile.h"
#include "main/core/platform/Numbers.h"
#include "main/core/xml/XMLExporter.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <string_view>

namespace Tavo {

namespace {

// The white-space separated words of a text, read one after the other.
class Words {
public:
    explicit Words(std::string_view AText) : FText(AText) {}

    // Blanks are the six C white-space characters; any other byte, a comma too, belongs to a word.
    bool Next(std::string_view& AWord) {
        while (FPos < FText.size() && IsBlank(FText[FPos])) ++FPos;
        if (FPos >= FText.size()) return false;
        const std::size_t start = FPos;
        while (FPos < FText.size() && !IsBlank(FText[FPos])) ++FPos;
        AWord = FText.substr(start, FPos - start);
        return true;
    }
    // An upper bound of the words left: each needs one character and one separator.
    std::size_t MostLeft() const { return (FText.size() - FPos + 1) / 2; }

private:
    static bool IsBlank(char AChar) {
        return AChar == ' ' || AChar == '\t' || AChar == '\n' || AChar == '\r' || AChar == '\v' || AChar == '\f';
    }
    std::string_view FText;
    std::size_t FPos = 0;
};

// A coordinate as the file gives it: read as a single-precision number, truncated toward zero.
bool Coordinate(std::string_view AWord, std::int32_t& AValue) {
    double value = 0;
    if (!TryTextToFloat(AWord, '.', value)) return false;
    // The value is first rounded to single precision, then truncated toward zero, so "2.7" gives 2
    // and "-2.7" gives -2.
    const double single = std::trunc(static_cast<double>(static_cast<float>(value)));
    // The test is written negated so that NaN, which fails both comparisons, is refused as well.
    if (!(single >= double(std::numeric_limits<std::int32_t>::min()) &&
          single <= double(std::numeric_limits<std::int32_t>::max())))
        return false;
    AValue = static_cast<std::int32_t>(single);
    return true;
}

[[noreturn]] void OutOfRange(const char* AAccessor) {
    throw Orvanda::OrvEOutOfRange(
        (std::string("MapBase::") + AAccessor + "(.): Index value is out of range.").c_str());
}

} // namespace

// shrink_to_fit also releases the memory that a large previous map reserved.
void MapBase::Clear() {
    FPoints.clear();
    FPoints.shrink_to_fit();
}

bool MapBase::Load(const std::string& AFileName) {
    Clear();
    FLastError.clear();
    std::error_code error;
    if (!std::filesystem::is_regular_file(AFileName, error)) {
        FLastError = "The map file " + AFileName + " does not exist.";
        return false;
    }
    std::string text;
    try {
        text = ReadWholeFile(AFileName);
    } catch (const Orvanda::OrvException& e) {
        // A read error keeps the exception's own message, without the "The map file" prefix that
        // the other failures get.
        FLastError = e.Message();
        return false;
    }

    auto fail = [&](const std::string& AWhy) {
        Clear();
        FLastError = "The map file " + AFileName + " " + AWhy;
        return false;
    };
    Words words(text);
    std::string_view word;
    std::int64_t count = 0;
    if (!words.Next(word)) return fail("is empty.");
    // The count must fit std::uint32_t, the type GetCount answers.
    if (!TryStrToInt64(word, count) || count < 0 || count > std::numeric_limits<std::uint32_t>::max())
        return fail("does not start with a number of points (" + std::string(word) + ").");
    // Three numbers per point: a count the file cannot hold is refused before anything is allocated.
    if (std::uint64_t(count) * 3 > words.MostLeft())
        return fail("announces " + IntToStr(count) + " points but is too short to hold them.");
    // The check above bounds this: a rest of 10 characters gives MostLeft 5, so a count of 2,
    // needing 6 words, is refused.
    FPoints.reserve(std::size_t(count));
    for (std::int64_t i = 0; i < count; ++i) {
        MapPoint point;
        std::string_view x, y, flag;
        if (!words.Next(x) || !words.Next(y) || !words.Next(flag))
            return fail("announces " + IntToStr(count) + " points but ends after " + IntToStr(i) + ".");
        int flagValue = 0;
        if (!Coordinate(x, point.X) || !Coordinate(y, point.Y) || !TryStrToInt(flag, flagValue))
            return fail("holds a point that is not a pair of coordinates and a flag (point " + IntToStr(i + 1) +
                        ": " + std::string(x) + " " + std::string(y) + " " + std::string(flag) + ").");
        // Any flag other than 0, a negative one too, becomes 'N'; the file's value itself is not
        // kept.
        point.Flag = flagValue != 0 ? 'N' : 0;
        FPoints.push_back(point);
    }
    return true;
}

std::int32_t MapBase::GetX(std::uint32_t AIndex) const {
    // OutOfRange throws with a message that names the accessor.
    if (AIndex >= FPoints.size()) OutOfRange("GetX");
    return FPoints[AIndex].X;
}

std::int32_t MapBase::GetY(std::uint32_t AIndex) const {
    if (AIndex >= FPoints.size()) OutOfRange("GetY");
    return FPoints[AIndex].Y;
}

char MapBase::GetFlag(std::uint32_t AIndex) const {
    if (AIndex >= FPoints.size()) OutOfRange("GetFlag");
    return FPoints[AIndex].Flag;
}

bool MapBase::ExportXML(const std::string& AFileName, std::string* AError) const {
    XMLExporter doc;
    XMLWriteHeader(doc, "map");
    doc.AddSection("data");
    const XMLNode map = XMLAddChild(doc, "map");
    XMLAddAttribute(doc, "version", "1.0");
    XMLNode line;
    std::int64_t counter = 0;
    // startLine first closes the current line by writing its count, so counter always belongs to
    // the line it is written to.
    auto startLine = [&] {
        if (line) XMLAddAttribute(doc, "count", IntToStr(counter), line);
        line = XMLAddChild(doc, "line", map);
        XMLAddAttribute(doc, "type", "coastline");
        counter = 0;
    };
    for (const MapPoint& point : FPoints) {
        // Points before the first flagged one get a line of their own rather than no parent.
        if (point.Flag == 'N' || !line) startLine();
        const XMLNode element = XMLAddChild(doc, "point", line);
        XMLAddAttribute(doc, "x", IntToStr(point.X), element);
        XMLAddAttribute(doc, "y", IntToStr(point.Y), element);
        ++counter;
    }
    // Closes the last line; with no points no line exists and the map element stays empty.
    if (line) XMLAddAttribute(doc, "count", IntToStr(counter), line);
    return doc.Save(AFileName, AError);
}

} // namespace Tavo
