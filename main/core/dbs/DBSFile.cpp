/*
 * Picks one of three fixed record layouts by the exact file size, reads the whole record into
 * Buffer and takes each field from a fixed byte offset. Text fields are trimmed and converted from
 * Windows-1250, numbers are read as little-endian doubles, and the event type is a single byte.
 * Pairs are appended in one fixed order, and X, Y, Z are set only after every pair has been added.
 */
#include "main/core/dbs/DBSFile.h"

#include "main/core/binary/BinaryFileReader.h"
#include "main/core/binary/LittleEndian.h"
#include "main/core/helpers/IntegerRange.h"
#include "main/core/platform/Numbers.h"
#include "main/core/platform/TextCodec.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace Tavo {

namespace {

// A text field's byte offset in the record and its length in bytes.
struct TextField {
    std::uint32_t Offset;
    std::uint32_t Size;
};

// Where one layout keeps its fields. A type offset of 0 means the layout has no event type;
// an empty T0 pattern means the general number form.
struct Layout {
    std::uint32_t FileSize;
    TextField Date, Time, Division;
    std::uint32_t Type;
    std::uint32_t X, Y, Z, T0;
    const char* T0Pattern;
    std::uint32_t Energy;
    TextField Notes, Region;
};

// One row per known size. LayoutOfSize matches rows by exact FileSize, so the three sizes must
// stay distinct. Only the long layout formats T0 with a fixed pattern.
constexpr Layout Layouts[] = {
    {DBSFile::ShortSize, {44, 8}, {53, 8}, {62, 6}, 69, 70, 78, 86, 94, "", 670, {2374, 15}, {2415, 4}},
    {DBSFile::ShortSizeNoType, {45, 8}, {54, 8}, {67, 6}, 0, 74, 82, 90, 98, "", 674, {2378, 15}, {2419, 5}},
    {DBSFile::LongSize, {44, 8}, {53, 8}, {62, 6}, 69, 70, 78, 86, 94, "0.000", 1214, {4614, 15}, {4655, 4}},
};

const char* const EnergyPattern = "0.00e+00";

const Layout* LayoutOfSize(std::uint64_t ASize) {
    for (const Layout& layout : Layouts)
        if (layout.FileSize == ASize) return &layout;
    return nullptr;
}

// The field's bytes without characters of code 32 or below at either end, decoded from Windows-1250.
std::string FieldText(const std::uint8_t* ABuffer, TextField AField) {
    // Bytes of code 32 or below (spaces, NULs, control bytes) are cut from both ends before
    // decoding, so a field of all padding gives an empty string. For example, "  ab " gives "ab".
    const auto* begin = ABuffer + AField.Offset;
    const auto* end = begin + AField.Size;
    while (begin < end && *begin <= 32) ++begin;
    while (end > begin && end[-1] <= 32) --end;
    return Cp1250ToUtf8(std::string(reinterpret_cast<const char*>(begin), end - begin));
}

double FieldDouble(const std::uint8_t* ABuffer, std::uint32_t AOffset) {
    return LittleEndian::GetF64(ABuffer + AOffset);
}

} // namespace

void DBSFile::AddPair(const std::string& AKey, const std::string& AValue) {
    Keys.push_back(AKey);
    Values.push_back(AValue);
}

bool DBSFile::Load(const std::string& AFileName) {
    // Clearing first leaves the bytes beyond a shorter record at zero, as the Buffer field
    // promises.
    Buffer.fill(0);
    FLastError.clear();
    BinaryFileReader reader;
    if (const int error = reader.Open(AFileName); error != 0) {
        FLastError = "Cannot open the event-record file " + AFileName + ": " + std::strerror(error) + ".";
        return false;
    }
    const Layout* layout = LayoutOfSize(reader.Size());
    if (!layout) {
        FLastError = "The event-record file " + AFileName + " has " + IntToStr(std::int64_t(reader.Size())) +
                     " bytes; only records of 3446, 3450 and 6712 bytes are known.";
        return false;
    }
    // Buffer holds LongSize bytes, the largest layout, so every layout's FileSize fits.
    if (!reader.Read(Buffer.data(), layout->FileSize)) {
        FLastError = "The event-record file " + AFileName + " could not be read whole" +
                     (reader.LastError() ? std::string(": ") + std::strerror(reader.LastError()) : std::string()) + ".";
        // A partial read leaves no stale bytes behind. No pair has been added yet, so the lists
        // stay as they were.
        Buffer.fill(0);
        return false;
    }

    const std::uint8_t* b = Buffer.data();
    const double x = FieldDouble(b, layout->X);
    const double y = FieldDouble(b, layout->Y);
    const double z = FieldDouble(b, layout->Z);
    const double t0 = FieldDouble(b, layout->T0);
    AddPair("Data", FieldText(b, layout->Date));
    AddPair("Czas", FieldText(b, layout->Time));
    AddPair("Oddział", FieldText(b, layout->Division));
    // The layout without an event type has Type 0 and gets no such pair.
    if (layout->Type != 0) AddPair("Typ zjawiska", IntToStr(b[layout->Type]));
    AddPair("X", FloatToStr(x));
    AddPair("Y", FloatToStr(y));
    AddPair("Z", FloatToStr(z));
    AddPair("Energia", FormatFloat(EnergyPattern, FieldDouble(b, layout->Energy)));
    AddPair("T0", *layout->T0Pattern ? FormatFloat(layout->T0Pattern, t0) : FloatToStr(t0));
    AddPair("Notatki", FieldText(b, layout->Notes));
    AddPair("Rejon", FieldText(b, layout->Region));
    X = TruncateToInt(x);
    Y = TruncateToInt(y);
    Z = TruncateToInt(z);
    return true;
}

} // namespace Tavo
