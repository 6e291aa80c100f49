/*
 * Turns an observatory phase file into markers. ReadPhaseFile yields decoded lines, and
 * ParsePhaseLines checks every line, throwing before anything is written. WritePhaseMarkers then
 * writes one marker per network channel that matches an onset's station, at the offset
 * PhaseOnsetOffset computes. LineColumns maps 1-based character columns onto byte offsets of UTF-8
 * text so that fixed-column fields can be cut. Blank station, hour and minute fields take their
 * values from the previous onset, kept in ParsePhaseLines.
 */
#include "main/shell/exchange/PhaseFile.h"

#include "main/core/OrvException.h"
#include "main/core/helpers/MessageValues.h"
#include "main/core/helpers/TextHelpers.h"
#include "main/core/network/NetFileInfo.h"
#include "main/core/platform/AtomicFile.h"
#include "main/core/platform/Numbers.h"
#include "main/core/platform/TextCodec.h"
#include "main/seismogram/document/SignalFile.h"

#include <cmath>
#include <cstdint>
#include <string_view>

namespace {

constexpr int MinOnsetLength = 11;   // characters; shorter lines are no onsets
constexpr int LastColumn = 27;       // the last column read
constexpr long long DayMs = 24LL * 3600 * 1000;

// Byte offsets of the first characters of a UTF-8 line (up to ALimit + 1 of them, plus the end),
// so that columns count characters, not bytes.
struct LineColumns {
    // At most LastColumn + 1 character starts are recorded. That is enough for LongerThan to stay
    // true for longer lines, and no field needs more. Continuation bytes (10xxxxxx) are skipped,
    // so each start is a lead byte. The final push adds the end offset, so Starts[Length] closes
    // the last field; "ab" gives Starts {0, 1, 2} with Length 2.
    explicit LineColumns(std::string_view ALine) : Text(ALine) {
        std::size_t at = 0;
        while (at < ALine.size() && Starts.size() <= LastColumn) {
            Starts.push_back(at);
            ++at;
            while (at < ALine.size() && (static_cast<unsigned char>(ALine[at]) & 0xC0) == 0x80) ++at;
        }
        Length = Starts.size();
        Starts.push_back(at);
    }
    // More than ACount characters.
    bool LongerThan(std::size_t ACount) const { return Length > ACount; }
    // Columns AFirst..ALast (1-based, inclusive), as far as the line reaches, trimmed of blanks.
    std::string Field(std::size_t AFirst, std::size_t ALast) const {
        // Columns past the end give an empty field, and a field that runs past the end is cut
        // there: Field(23, 27) on a 24-character line reads columns 23 and 24.
        if (AFirst > Length) return {};
        const std::size_t last = std::min(ALast, Length);
        std::string_view field = Text.substr(Starts[AFirst - 1], Starts[last] - Starts[AFirst - 1]);
        while (!field.empty() && static_cast<unsigned char>(field.front()) <= ' ') field.remove_prefix(1);
        while (!field.empty() && static_cast<unsigned char>(field.back()) <= ' ') field.remove_suffix(1);
        return std::string(field);
    }
    std::string_view Text;
    std::vector<std::size_t> Starts;
    std::size_t Length = 0;
};

[[noreturn]] void BadLine(int ALine, const std::string& AWhat) {
    throw Orvanda::OrvEConversionError(
        ("Line " + std::to_string(ALine) + " of the phase file: " + AWhat + " The file was not imported.").c_str());
}

// Either decimal separator is accepted. Infinity and NaN are refused like text that does not
// convert, and every refusal throws through BadLine.
double Number(int ALine, const char* AWhat, const std::string& AText) {
    double value = 0;
    if (!Tavo::TryStrToFloatAnySeparator(AText, value) || !std::isfinite(value))
        BadLine(ALine, std::string("the ") + AWhat + " \"" + Tavo::ShortenedForMessage(AText) + "\" " +
                           Tavo::NumberRefusal(AText) + ".");
    return value;
}

// A whole number of a clock field within 0..ALimit.
int ClockField(int ALine, const char* AWhat, const std::string& AText, int ALimit) {
    // The value is truncated before the range check, so "23.9" is hour 23 and "-0.5" becomes 0.
    const double value = std::trunc(Number(ALine, AWhat, AText));
    if (value < 0 || value > ALimit)
        BadLine(ALine, std::string("the ") + AWhat + " \"" + Tavo::ShortenedForMessage(AText) + "\" is out of range.");
    return static_cast<int>(value);
}

// A phase name that a marker can carry: it becomes a key of the signal definition.
bool CanNameMarker(const std::string& AName) {
    // Only called with a non-empty name, so front() is valid.
    return AName.find('=') == std::string::npos && AName.front() != '[' && AName.front() != ';';
}

long long MillisecondsOfDay(int AHour, int AMinute, int ASecond, int AMilliSecond) {
    // Example: 01:02:03.004 gives ((60 + 2) * 60 + 3) * 1000 + 4 = 3723004.
    return ((AHour * 60LL + AMinute) * 60 + ASecond) * 1000 + AMilliSecond;
}

} // namespace

std::vector<std::string> ReadPhaseFile(const std::string& AFileName) {
    return Tavo::SplitTextLines(Tavo::DecodeFileText(Tavo::ReadWholeFile(AFileName)));
}

std::vector<PhaseOnset> ParsePhaseLines(const std::vector<std::string>& ALines) {
    std::vector<PhaseOnset> onsets;
    // Before the first onset line, previous holds an empty station and a zero time.
    PhaseOnset previous;
    // Counting starts after the header, and i + 1 is the 1-based line of the file.
    for (std::size_t i = PhaseHeaderLines; i < ALines.size(); ++i) {
        const LineColumns line(ALines[i]);
        // Lines of up to 10 characters are skipped and do not change the values that later lines
        // inherit.
        if (!line.LongerThan(MinOnsetLength - 1)) continue;
        PhaseOnset onset;
        onset.Line = static_cast<int>(i + 1);
        onset.Station = line.Field(6, 9);
        if (onset.Station.empty()) onset.Station = previous.Station;
        onset.Phase = line.Field(11, 14);
        if (!onset.Phase.empty() && !CanNameMarker(onset.Phase))
            BadLine(onset.Line, "the phase \"" + Tavo::ShortenedForMessage(onset.Phase) + "\" cannot name a marker.");
        const std::string hour = line.Field(17, 18);
        const std::string minute = line.Field(20, 21);
        const std::string seconds = line.Field(23, LastColumn);
        onset.Hour = hour.empty() ? previous.Hour : ClockField(onset.Line, "hour", hour, 23);
        onset.Minute = minute.empty() ? previous.Minute : ClockField(onset.Line, "minute", minute, 59);
        // Blank seconds leave Second and MilliSecond at 0; they are never inherited.
        if (!seconds.empty()) {
            const double value = Number(onset.Line, "seconds", seconds);
            if (value < 0 || value >= 60)
                BadLine(onset.Line, "the seconds \"" + Tavo::ShortenedForMessage(seconds) + "\" are out of range.");
            // Milliseconds truncated; the tolerance keeps 12.345 from becoming 12.344 by rounding.
            const long long ms = static_cast<long long>(std::floor(value * 1000.0 + 1e-6));
            // Example: "12.345" gives floor(12345.000001) = 12345 ms, so Second is 12 and
            // MilliSecond 345. The clamp to 59999 catches values just below 60 that the tolerance
            // lifts to 60000.
            onset.Second = static_cast<int>(std::min(59999LL, ms) / 1000);
            onset.MilliSecond = static_cast<int>(std::min(59999LL, ms) % 1000);
        }
        onsets.push_back(onset);
        // The accepted onset, with its inherited values filled in, supplies the blanks of the next
        // line.
        previous = onset;
    }
    return onsets;
}

double PhaseOnsetOffset(const PhaseOnset& AOnset, Tavo::TDateTime AStartTime) {
    int hour = 0, minute = 0, second = 0, ms = 0;
    // Only the start's time of day counts; its date is ignored.
    Tavo::DecodeTime(AStartTime, hour, minute, second, ms);
    long long difference = MillisecondsOfDay(AOnset.Hour, AOnset.Minute, AOnset.Second, AOnset.MilliSecond) -
                           MillisecondsOfDay(hour, minute, second, ms);
    // An onset more than half a day before the start follows midnight.
    if (difference < -DayMs / 2) difference += DayMs;
    // Example: an onset at 00:10:00 with a start at 23:50:00 gives -85200 s, which is below -43200
    // s, so 86400 is added and the result is 1200 s.
    return static_cast<double>(difference) / 1000.0;
}

int WritePhaseMarkers(Tavo::SignalFile& ADocument, const std::vector<PhaseOnset>& AOnsets) {
    const Tavo::TDateTime start = ADocument.GetTime();
    const unsigned channels = ADocument.GetChannelCount();
    const Tavo::NetFileInfo& network = ADocument.GetNetwork();
    int written = 0;
    for (const PhaseOnset& onset : AOnsets) {
        if (onset.Station.empty() || onset.Phase.empty()) continue;
        const double offset = PhaseOnsetOffset(onset, start);
        if (offset < 0) continue;
        for (const Tavo::NetChannel& channel : network.Channels) {
            // This is a substring match, so one station code can match several channels, and each
            // one gets its own marker and count.
            if (channel.Name.find(onset.Station) == std::string::npos) continue;
            // Idents are 1-based. Zero, negative idents and those beyond the recording's channel
            // count are skipped before the unsigned index is formed.
            if (channel.Ident < 1 || static_cast<unsigned>(channel.Ident - 1) >= channels) continue;
            ADocument.WriteMarker(static_cast<unsigned>(channel.Ident - 1), onset.Phase, offset);
            ++written;
        }
    }
    return written;
}
