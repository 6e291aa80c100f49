/*
 * Parses SOS, ARAMIS and ARAMIS ME text seismograms in two passes over the file. The first pass
 * counts the data lines after the header. The header then fixes the channels, ReadStart takes the
 * recording start from the file name, and SetUpChannels fills ChannelList and the station data.
 * The second pass reopens the file, skips the header and streams each line's values through
 * FillTable into the table rows named by ChannelList.
 */
#include "plugins/readers/asc2sig2/asc2sig.h"

#include "plugins/readers/asc2sig2/AsciiNetwork.h"
#include "plugins/readers/asc2sig2/TextLineReader.h"
#include "plugins/readers/common/ReaderSupport.h"

#include "main/core/platform/Numbers.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

namespace Orvanda {

using namespace Tavo;

namespace {

// Values per refill of the table: the fill streams through a buffer of this many doubles.
constexpr std::size_t ChunkValues = 1 << 18;

// Every byte at or below the blank, tabs and control characters included, counts as blank; an
// all-blank text gives an empty string.
std::string Trimmed(const std::string& AText) {
    std::size_t first = 0, last = AText.size();
    while (first < last && static_cast<unsigned char>(AText[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(AText[last - 1]) <= ' ') --last;
    return AText.substr(first, last - first);
}

// The fields of a normalised line: runs of characters between blanks.
std::vector<std::string> Fields(const std::string& ALine) {
    // Only the blank separates fields, so this relies on Normalised having turned tabs and
    // semicolons into blanks first; empty fields never appear.
    std::vector<std::string> fields;
    std::size_t i = 0;
    while (i < ALine.size()) {
        while (i < ALine.size() && ALine[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < ALine.size() && ALine[i] != ' ') ++i;
        if (i > start) fields.push_back(ALine.substr(start, i - start));
    }
    return fields;
}

std::string Normalised(const std::string& ALine) {
    // Trimming runs before the replacements, so a trailing ';' becomes a blank that Fields then
    // skips.
    std::string text = Trimmed(ALine);
    asc2sig::CheckWildChars(text);
    return text;
}

} // namespace

void asc2sig::CheckWildChars(std::string& AText) {
    const char separator = DecimalSeparator();
    for (char& c : AText) {
        // With '.' as the separator, "1,5;2.5" becomes "1.5 2.5".
        if (c == '.' || c == ',') c = separator;
        else if (c == ';' || c == '\t') c = ' ';
    }
}

std::vector<double> asc2sig::GetNumLine(const std::string& ALine, signalprocessing* AContainer) {
    const std::string text = Normalised(ALine);
    const char separator = DecimalSeparator();
    std::vector<double> values;
    for (const std::string& field : Fields(text)) {
        double value = 0.0;
        // Infinite and NaN results are refused just like text that is no number; an empty line
        // yields no values and no error.
        if (!TryTextToFloat(field, separator, value) || !std::isfinite(value)) {
            const std::string message = "ERROR: Cannot convert line: " + text;
            if (AContainer) AContainer->AddLog(message);
            throw OrvEConversionError(message.c_str());
        }
        values.push_back(value);
    }
    return values;
}

std::vector<std::string> asc2sig::GetStrLine(const std::string& ALine) { return Fields(Normalised(ALine)); }

int asc2sig::GetValue(const std::string& AText, int APosition, int ALength) {
    int value = 0;
    // The range check runs before substr, which would otherwise throw. Position 0, negative
    // lengths and spans past the end are refused like a bad number. For example,
    // GetValue("2021-03-04", 6, 2) reads "03" and returns 3.
    const bool inside = APosition >= 1 && ALength >= 0 &&
                        static_cast<std::size_t>(APosition - 1) + static_cast<std::size_t>(ALength) <= AText.size();
    if (!inside || !TryStrToInt(Trimmed(AText.substr(static_cast<std::size_t>(APosition - 1),
                                                     static_cast<std::size_t>(ALength))),
                                value))
        Refuse<OrvEConversionError>(*this, "ERROR: Cannot extract date or time from file name.");
    return value;
}

asc2sig::asc2sig(const std::string& AFileName, const std::string& ATempFileName, LogList* ALog,
                 const std::string& ACommandLine)
    : signalprocessing(AFileName, ALog), Extension(FileExt), TempFileName(ATempFileName) {
    // Extensions are compared exactly with these strings; any extension other than .asc and .s
    // takes the station-name path, like .me.
    const bool sos = Extension == ".asc";
    const bool aramis = Extension == ".s";
    // Only the last path component is kept; ReadStart reads the date from it.
    const std::string name = std::filesystem::path(Trimmed(AFileName)).filename().string();

    std::string networkFile;
    if (Extension == ".me") {
        bool found = false;
        const std::string option = OptionText(ACommandLine, "ARAMISMEASCII_EARLYBIND=", &found);
        if (found) {
            const std::string value = Trimmed(option.substr(0, 10000));
            // The option text up to the first ';' is the network file name. Without a ';' the name
            // is empty, and the check below refuses it.
            const std::size_t end = value.find(';');
            networkFile = end == std::string::npos ? std::string() : value.substr(0, end);
            std::error_code error;
            // The error_code overload does not throw; an error counts as no regular file.
            if (!std::filesystem::is_regular_file(networkFile, error))
                Refuse<OrvEWrongOperation>(*this, "ERROR: Network file does not exist. Operation aborted.");
        }
    }
    AddLog("Loading file: " + AFileName);
    AddLog("Temp filename: " + TempFileName);
    if (Extension == ".me") AddLog("Network filename: " + networkFile);

    std::error_code error;
    if (!std::filesystem::is_regular_file(AFileName, error))
        Refuse<OrvEWrongOperation>(*this, "ERROR: Input file does not exist. Operation aborted.");

    // First pass: the header and the number of data lines.
    TextLineReader lines;
    std::string header, line;
    std::uint64_t dataLines = 0;
    try {
        if (lines.Open(AFileName) != 0) throw OrvEIOError("ERROR: Cannot read the input file. Operation aborted.");
        // The header is not counted, so dataLines is the number of sample rows.
        if (lines.Next(header))
            while (lines.Next(line)) ++dataLines;
    } catch (OrvException& e) {
        // A failed open and a read error inside TextLineReader both end here with their own
        // message.
        Refuse<OrvEIOError>(*this, e.Message());
    }
    if (dataLines < 1) Refuse<OrvEWrongOperation>(*this, "ERROR: Cannot read header information. Operation aborted.");

    std::vector<double> numbers;
    std::vector<std::string> names;
    if (sos || aramis) {
        numbers = GetNumLine(header, this);
        if (numbers.empty()) Refuse<OrvEOutOfRange>(*this, "ERROR: No channels in file. Operation aborted.");
        // Channel h goes to row h - 1: only whole numbers 1..192, each once, fit the container.
        std::vector<bool> seen(MaxSignalChannels + 1, false);
        for (double h : numbers) {
            if (!(h >= 1.0 && h <= MaxSignalChannels) || h != std::floor(h) || seen[static_cast<unsigned>(h)])
                Refuse<OrvEOutOfRange>(*this, "ERROR: Wrong channel number in header: " + FloatToStr(h) +
                                                  ". Operation aborted.");
            seen[static_cast<unsigned>(h)] = true;
        }
        // With the header "3 5 4": lo 3, hi 5, ChannelCount 3, MinChannel 2, MaxChannel 4. Gaps
        // still count, so "1 5" gives ChannelCount 5 for two columns.
        const double lo = *std::min_element(numbers.begin(), numbers.end());
        const double hi = *std::max_element(numbers.begin(), numbers.end());
        ChannelCount = static_cast<unsigned>(hi - lo + 1);
        MaxChannel = static_cast<unsigned>(hi - 1);
        MinChannel = static_cast<unsigned>(lo - 1);
    } else {
        names = GetStrLine(header);
        if (names.empty()) Refuse<OrvEOutOfRange>(*this, "ERROR: No channels in file. Operation aborted.");
        // Station names are not checked for duplicates; each name takes the row of its column.
        if (names.size() > MaxSignalChannels)
            Refuse<OrvEOutOfRange>(*this, "ERROR: Cannot handle more then " + Formatted("0", MaxSignalChannels) +
                                              " channels. Operation aborted.");
        MinChannel = 0;
        MaxChannel = static_cast<unsigned>(names.size() - 1);
        ChannelCount = static_cast<unsigned>(names.size());
    }
    AddLog("Number of channels: " + Formatted("0", ChannelCount));
    AddLog("Min channel: " + Formatted("0", MinChannel));
    AddLog("Max channel: " + Formatted("0", MaxChannel));

    AddLog("Setting up date and time values...");
    LocationExists = false;
    X = Y = Z = Longitude = Latitude = Depth = 0.0;
    ReadStart(name);
    AddLog("Date of event: " + DateText(DateTime));
    AddLog("Time of event: " + TimeText(DateTime));

    // Station data exist only on the name path, and a factor exists for every kind except .s,
    // which GetRecounter relies on.
    StationInfoExists = !sos && !aramis;
    RecounterExists = !aramis;
    AddLog("Setting up channel and station information...");
    if (dataLines < 10)
        Refuse<OrvEOutOfRange>(
            *this, "ERROR: Waveform data are too short (less than 10 samples) and cannot be processed in Tavo.");
    // Table.Create and WriteSegment take int counts, so the sample count must fit in an int.
    if (dataLines > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        Refuse<OrvEOutOfRange>(*this, "ERROR: Waveform data are too long to be processed in Tavo.");
    const auto samples = static_cast<std::uint32_t>(dataLines);
    SetUpChannels(numbers, names, networkFile, samples);

    AddLog("Creating temporary storage for waveform data...");
    try {
        // Rows run up to MaxChannel, so rows below MinChannel are created for numbered headers but
        // never written, and they keep 0.0.
        Table.Create(TempFileName, static_cast<int>(MaxChannel + 1), static_cast<int>(samples), 0.0);
    } catch (OrvException&) {
        Refuse<OrvEOperationAborted>(*this, "ERROR: Failed to create a temporary storage.");
    }
    AddLog("Filling temporary storage with waveform data...");
    TextLineReader data;
    // A fresh reader starts the second pass; its first line is the header and is discarded.
    if (data.Open(AFileName) != 0 || !data.Next(line))
        Refuse<OrvEIOError>(*this, "ERROR: Cannot read the input file. Operation aborted.");
    // .asc lines hold only channel values; other lines carry one leading column that FillTable
    // skips.
    FillTable(data, ChannelList.size(), sos ? 0 : 1, samples);
    AddLog("Rehashing waveform data...");

    FileType = sos ? "SOS_ASCII (v" + Formatted("0.0", 1.1) + ")"
               : aramis ? "ARAMIS_ASCII (v" + Formatted("0.0", 1.0) + ")"
                        : "ARAMISME_ASCII (v" + Formatted("0.0", 1.0) + ")";
    AddLog("Setting up file type: " + FileType);
    CalcMaxChnlVal();
}

void asc2sig::ReadStart(const std::string& AName) {
    const bool sos = Extension == ".asc";
    try {
        int year, month, day, hour, minute, second, millisecond;
        // SOS names are read at the fixed 1-based positions 1, 6, 9, 12, 15, 18 and 21.
        if (sos) {
            year = GetValue(AName, 1, 4);
            month = GetValue(AName, 6, 2);
            day = GetValue(AName, 9, 2);
            hour = GetValue(AName, 12, 2);
            minute = GetValue(AName, 15, 2);
            second = GetValue(AName, 18, 2);
            millisecond = GetValue(AName, 21, 3);
        } else {
            const std::size_t underscore = AName.find('_');
            // p is the 0-based index just after the first underscore, or 0 without one, and
            // GetValue counts from 1. For "X_210304_050607089.s" p is 2: year "21" becomes 2021,
            // then month 03 and day 04; the second underscore is skipped, then hour 05, minute 06,
            // second 07 and millisecond 089.
            const int p = underscore == std::string::npos ? 0 : static_cast<int>(underscore) + 1;
            year = 2000 + GetValue(AName, p + 1, 2);
            month = GetValue(AName, p + 3, 2);
            day = GetValue(AName, p + 5, 2);
            hour = GetValue(AName, p + 8, 2);
            minute = GetValue(AName, p + 10, 2);
            second = GetValue(AName, p + 12, 2);
            millisecond = GetValue(AName, p + 14, 3);
        }
        SetRecordingStart(*this, year, month, day, hour, minute, second, millisecond);
    } catch (OrvException&) {
        Refuse<OrvEConversionError>(
            *this, sos ? "ERROR: Date or time conversion error. Please check if your file name follows the naming "
                         "convention: 'yyyy-mm-dd hr-mi-se mse*.asc'."
                       : "ERROR: Date or time conversion error. Please check if your file name follows the "
                         "convention: '*_RRMMDD_HHMMSSMMM*.S");
    }
}

void asc2sig::SetUpChannels(const std::vector<double>& ANumbers, const std::vector<std::string>& ANames,
                            const std::string& ANetworkFile, std::uint32_t ASamples) {
    std::string active;
    if (!ANames.empty()) {
        AddLog("Loading network file.");
        std::vector<MeStation> stations;
        std::string why;
        if (ANetworkFile.empty())
            AddLog("WARNING: No network file given (ARAMISMEASCII_EARLYBIND=); the channels have no station data.");
        else if (LoadMeNetwork(ANetworkFile, stations, why))
            AddLog("Network file successfully loaded.");
        else
            AddLog("WARNING: Cannot load network file: " + why);
        for (unsigned i = 0; i < ANames.size(); ++i) {
            ChannelList.push_back(i);
            ::Tavo::StationInfo& info = StationInfo[i];
            info.ChannelLength = ASamples;
            // The first station with exactly the same name wins; case counts.
            const auto match = std::find_if(stations.begin(), stations.end(),
                                            [&](const MeStation& s) { return s.Name == ANames[i]; });
            // An unmatched name, including every name when no network file is given, keeps its row
            // and length but is not marked as existing.
            if (match == stations.end()) continue;
            ChannelExists[i] = true;
            // A non-positive rate from the network file is stored as 0.
            info.SamplingRate = match->SampleRate > 0 ? static_cast<std::uint32_t>(match->SampleRate) : 0;
            // Number is 1-based: the third name gets 3.
            info.Number = static_cast<std::int16_t>(i + 1);
            info.Active = true;
            info.X = match->X;
            info.Y = match->Y;
            info.Z = match->Z;
            info.SensorType = 'v';
            info.Component = match->Component;
            info.Name = ANames[i];
            active += ANames[i] + " ";
        }
    } else {
        for (double h : ANumbers) {
            // Header channel 3 fills row 2, and ChannelList keeps the column order, so the k-th
            // value of a line goes to row ChannelList[k].
            const auto c = static_cast<unsigned>(h - 1);
            ChannelList.push_back(c);
            StationInfo[c].ChannelLength = ASamples;
            ChannelExists[c] = true;
            active += Formatted("000", h) + " ";
        }
    }
    AddLog("Active channels: ");
    AddLog(active);
}

void asc2sig::FillTable(TextLineReader& ALines, std::size_t AFields, int ALeading, std::uint32_t ASamples) {
    // Samples of all columns gather in a buffer, column by column, and go to the table's rows in
    // segments: the cached row never switches per value and the file is never held whole.
    const std::size_t block = std::min<std::size_t>(ASamples, std::max<std::size_t>(1, ChunkValues / AFields));
    std::vector<double> chunk(block * AFields);
    std::string line;
    std::uint32_t first = 0;
    for (std::uint32_t j = 0; j < ASamples; ++j) {
        if (!ALines.Next(line)) Refuse<OrvEIOError>(*this, "ERROR: The input file changed while being read. Operation aborted.");
        const std::vector<double> values = GetNumLine(line, this);
        if (values.size() != AFields + static_cast<std::size_t>(ALeading))
            Refuse<OrvEWrongOperation>(*this, "ERROR: Number of samples in line " + Formatted("0", j + 2.0) +
                                                  " does not match the number of channels (" +
                                                  Formatted("0", ChannelCount) + ").");
        const std::size_t at = j - first;
        // Column k's values lie together from chunk[k × block], so each row's segment goes out in
        // one WriteSegment call.
        for (std::size_t k = 0; k < AFields; ++k) chunk[k * block + at] = values[k + static_cast<std::size_t>(ALeading)];
        if (at + 1 == block || j + 1 == ASamples) {
            for (std::size_t k = 0; k < AFields; ++k)
                Table.WriteSegment(static_cast<int>(ChannelList[k]), static_cast<int>(first), static_cast<int>(at + 1),
                                   chunk.data() + k * block);
            // The next segment starts at column j + 1 of every row.
            first = j + 1;
        }
    }
}

double asc2sig::GetRecounter(unsigned AChannel) {
    // The channel check runs before the existence check; .s files fail the latter because
    // RecounterExists is false for them.
    CheckRecounterChannel(AChannel, "asc2sig");
    if (!RecounterExists) throw OrvEWrongOperation("asc2sig::GetRecounter(): Magnification factor does not exist.");
    if (Extension == ".asc") return 1.0;
    if (Extension == ".me") return 0.001;
    return 0.0;
}

void asc2sig::Fill(OrvPluginInfo& AInfo) {
    SetPluginInfo(AInfo, "ASCII plugin",
                  "Handling of SOS/ARAMIS/ARAMIS ME ASCII signal files",
                  1, 6, 1, "*.asc;*.s;*.me", "ASCII files from SOS/ARAMIS/ARAMIS_ME systems");
}

} // namespace Orvanda
