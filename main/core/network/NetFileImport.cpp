// Import of the network file of the older moment tensor program (.net): whitespace-separated
// tokens, seven header integers, then eight tokens per station.
#include "main/core/OrvException.h"
#include "main/core/helpers/MessageValues.h"
#include "main/core/helpers/Versions.h"
#include "main/core/network/NetFileInfo.h"
#include "main/core/platform/AtomicFile.h"
#include "main/core/platform/DateTime.h"
#include "main/core/platform/IniFile.h"
#include "main/core/platform/Numbers.h"
#include "main/core/platform/TextCodec.h"

#include <string>
#include <string_view>

namespace Tavo {

namespace {

// The longest token the older program's reader could hold.
constexpr std::size_t KMaxToken = 255;

// Walks the decoded file text with one cursor, so tokens must be requested in the file's order;
// each call consumes the next run of non-blank characters, and any problem ends the import with a
// conversion error.
class TokenReader {
public:
    explicit TokenReader(std::string AText) : FText(std::move(AText)) {}

    std::string Next(const char* AWhat) {
        while (FAt < FText.size() && IsBlank(FText[FAt])) ++FAt;
        const std::size_t start = FAt;
        while (FAt < FText.size() && !IsBlank(FText[FAt])) ++FAt;
        // An empty run means only blanks were left, so the file stopped before the expected token.
        if (FAt == start) Fail(std::string("the file ends before ") + AWhat);
        // A token of exactly 255 characters still passes; 256 fails.
        if (FAt - start > KMaxToken) Fail(std::string(AWhat) + " is longer than 255 characters");
        return FText.substr(start, FAt - start);
    }

    int Integer(const char* AWhat) {
        const std::string token = Next(AWhat);
        return IntegerOf(token, AWhat);
    }

    // ConvertNetFile catches this only in its catch-all, so the text built here does not reach the
    // caller's AError.
    [[noreturn]] static void Fail(const std::string& AWhat) {
        throw Orvanda::OrvEConversionError(AWhat.c_str());
    }

    // Static so that ConvertNetFile can also parse part of a token, such as the digits of a
    // channel number.
    static int IntegerOf(const std::string& AToken, const char* AWhat) {
        int value = 0;
        if (!TryStrToInt(AToken, value))
            Fail(std::string(AWhat) + " \"" + ShortenedForMessage(AToken) + "\" is not a whole number");
        return value;
    }

private:
    static bool IsBlank(char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n' || C == '\f' || C == '\v'; }

    std::string FText;
    std::size_t FAt = 0;
};

// Maps the letter that ends a channel token: Z to "ZZ", E or Y to "EW", N or X to "NS"; any other
// letter is kept as a one-character component, e.g. 'R' gives "R".
std::string ComponentOf(char ALetter) {
    switch (ALetter) {
    case 'Z': return "ZZ";
    case 'E':
    case 'Y': return "EW";
    case 'N':
    case 'X': return "NS";
    default: return std::string(1, ALetter);
    }
}

} // namespace

bool ConvertNetFile(const std::string& ASource, const std::string& ADestination, const std::string& AOperator,
                    std::string* AError) {
    try {
        TokenReader in(DecodeFileText(ReadWholeFile(ASource)));
        IniFile ini(ADestination, IniEncoding::Windows1250);
        const char* const header[] = {"Stations", "SampleRate", "MinSamples", "Attenuation",
                                      "BufferLength", "Param1", "FileType"};
        int stations = 0;
        for (const char* key : header) {
            const int value = in.Integer(key);
            // Compares pointers, which is enough to pick out Stations because key walks this same
            // array.
            if (key == header[0]) stations = value;
            ini.WriteInteger("Info", key, value);
        }
        // The count is checked before any station is read, and UpdateFile is the last step, so an
        // exception here skips it.
        if (stations < 0 || stations > NetMaxStations)
            TokenReader::Fail("the file declares " + std::to_string(stations) + " stations");
        bool byId = true;
        for (int j = 0; j < stations; ++j) {
            // Keys follow the .ncf layout, e.g. the eighth station (j = 7) gets CH007Name,
            // CH007Ident and so on.
            const std::string p = "CH" + FormatFloat("000", j);
            ini.WriteString("NetData", p + "Name", in.Next("a station name"));
            const std::string numbered = in.Next("a channel number");
            // The token is the channel number followed by one component letter, e.g. "12Z"; a
            // single character leaves no digits.
            if (numbered.size() < 2)
                TokenReader::Fail("channel \"" + ShortenedForMessage(numbered) + "\" has no number");
            // "12Z" gives the ident 12 here and the component "ZZ" below.
            int ident = TokenReader::IntegerOf(numbered.substr(0, numbered.size() - 1), "the channel number");
            // A channel number of 0 is replaced by the row counted from 1, and the whole file is
            // then marked as not numbered by ident (ById false).
            if (ident == 0) {
                ident = j + 1;
                byId = false;
            }
            ini.WriteInteger("NetData", p + "Ident", ident);
            ini.WriteString("NetData", p + "Sklad", ComponentOf(numbered.back()));
            // Coordinates must be whole numbers in this format and are stored as integers.
            for (const char* key : {"X", "Y", "Z"}) ini.WriteInteger("NetData", p + key, in.Integer(key));
            const int density = in.Integer("Density");
            ini.WriteInteger("NetData", p + "Density", density);
            // Density doubles as the active flag: a density of 0 or below gives an inactive
            // channel.
            ini.WriteBool("NetData", p + "Active", density > 0);
            // The .ncf reader treats an inactive channel with a nonzero Coefficient as active, so
            // a leftover key could undo the flag just written.
            ini.DeleteKey("NetData", p + "Coefficient");
            ini.WriteInteger("NetData", p + "Vp", in.Integer("Vp"));
            // A Coeff that cannot be parsed throws and ends the import through one of the handlers
            // below.
            ini.WriteFloat("NetData", p + "Coeff", StrToFloatAnySeparator(in.Next("Coeff")));
        }
        const TDateTime now = Now();
        ini.WriteString("Info", "Operator", AOperator);
        ini.WriteString("Info", "Description", "Imported from " + ASource);
        ini.WriteString("Info", "CreationDate", DateToStr(now) + " " + TimeToStr(now));
        WriteFileInfo(ini);
        ini.WriteString("Info", "NCFVersion", "1.1");
        ini.WriteBool("Info", "ById", byId);
        ini.UpdateFile();
        return true;
    } catch (const Orvanda::OrvEIOError& e) {
        // The file system's reason (a read-only destination, a missing folder) helps the user; a
        // parser's does not.
        if (AError) *AError = e.Message();
        return false;
    } catch (...) {
        // Parse errors, a bad station count and any other failure answer false with AError left
        // untouched.
        return false;
    }
}

} // namespace Tavo
