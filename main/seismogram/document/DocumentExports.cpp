// What the document writes besides its definition: the waveform as a signal file of the program's
// own format, text exports of channels and marker windows, network templates and the marker slots
// of a signal file. All of them write the container's raw samples, and every file is replaced only
// when completely written.
#include "main/seismogram/document/SignalFile.h"

#include "main/core/OrvException.h"
#include "main/core/helpers/ExceptionMessage.h"
#include "main/core/markers/MarkerBaseClass.h"
#include "main/core/platform/AtomicFile.h"
#include "main/core/platform/Numbers.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/signalfile/TavoSignalFile.h"

#include <locale>
#include <sstream>

namespace Tavo {

namespace {

// The first signal-file version whose channel records hold marker slots.
constexpr double QSFFirstMarkerVersion = 1.1;

// The standard stream's default form (six significant digits), whatever the process's locale.
class StreamText {
public:
    // Imbuing the classic locale makes the decimal point '.' and drops digit grouping, so exported
    // numbers read the same on every machine.
    StreamText() { FStream.imbue(std::locale::classic()); }
    template <class T>
    StreamText& operator<<(const T& AValue) {
        FStream << AValue;
        return *this;
    }
    std::string Text() const { return FStream.str(); }

private:
    std::ostringstream FStream;
};

// The message of the exception being handled, for a caller that asked for the reason of a failure.
void KeepReason(std::string* AError) {
    if (AError) CurrentExceptionMessage(*AError);
}

// Save's error text reaches the caller only on failure and only when AError is given; on success
// AError is left as it was.
bool SaveSignalFile(const Orvanda::TavoSignalFile& AFile, const std::string& AFileName, std::string* AError) {
    std::string error;
    if (AFile.Save(AFileName, error)) return true;
    if (AError) *AError = error;
    return false;
}

} // namespace

// Builds a new signal file from scratch. The header takes the container's file name and start
// time, and the event point comes from the document's location when it has one, else from [Info]
// X, Y, Z (0 when absent). Any exception, from the container or the save, becomes false with its
// message in AError.
bool SignalFile::ExportQSF(const std::string& AFileName, std::string* AError) {
    try {
        signalprocessing& container = *GetContainer();
        Orvanda::TavoSignalFile file;
        Orvanda::QSFHeader& header = file.GetHeader();
        header.Filename = container.FileName;
        if (GetLocationExists()) {
            header.X = GetX();
            header.Y = GetY();
            header.Z = GetZ();
        } else {
            header.X = ReadFloat("Info", "X", 0);
            header.Y = ReadFloat("Info", "Y", 0);
            header.Z = ReadFloat("Info", "Z", 0);
        }
        file.SetStartTime(container.Year, container.Month, container.Day, container.Hour, container.Minute,
                          container.Second, container.Millisecond);
        // Network idents are channel indices plus one. A channel with no network entry is skipped,
        // so the file may hold fewer records than the container has channels, and header.Channels
        // is set from the records actually added, after the loop.
        const unsigned count = GetChannelCount();
        for (unsigned channel = 0; channel < count; ++channel) {
            const std::int32_t ident = static_cast<std::int32_t>(channel + 1);
            if (!FNetwork.ChannelExists(ident)) continue;
            const NetChannel& station = FNetwork.GetChannel(ident);
            const unsigned n = GetChannelLength(channel);
            Orvanda::QSFChannelInfo record;
            record.Name = station.Name;
            record.Number = ident;
            record.Component = station.Component;
            record.X = station.X;
            record.Y = station.Y;
            record.Z = station.Z;
            record.Magnification = station.Coeff;
            record.Length = static_cast<std::int32_t>(n);
            record.DataType = "double";
            record.Active = 1;
            record.SampleRate = station.SampleRate;
            file.AddChannel(record);
            std::vector<double> samples;
            // An empty channel still adds a zero-length data block, which keeps each added record
            // paired with its block. The copy reads n consecutive doubles from the address of
            // sample 0.
            if (n > 0) {
                const double* block = GetSampleBlockAddress(channel, 0);
                samples.assign(block, block + n);
            }
            file.AddDataBlock(samples.data(), samples.size() * sizeof(double));
        }
        header.Channels = file.ChannelCount();
        return SaveSignalFile(file, AFileName, AError);
    } catch (...) {
        KeepReason(AError);
        return false;
    }
}

// Writes one text line per channel whose start and end markers bound a window. With AHeader, the
// line begins with the ident, the magnification, both marker names with their sample indices, the
// station's X and Y (exchanged under ReverseOrientation) and its Z. The sample count and the
// samples follow, each ending in a tab, and the line ends in CR LF. Example: i0 = 200 and i1 = 204
// give a count of 5 and five samples. Only OrvEIOError becomes false; other exceptions pass to the
// caller.
bool SignalFile::ExportChannelWindows(const std::string& AFileName, const std::vector<unsigned>& AChannels,
                                      bool AHeader, const std::string& AStartName, const std::string& AEndName,
                                      std::string* AError) {
    const bool reverse = CurrentPreferences().Checked("ReverseOrientation");
    std::string text;
    for (const unsigned channel : AChannels) {
        double t0 = -1, t1 = -1;
        GetMarkerPair(channel, AStartName, AEndName, t0, t1);
        const std::int32_t ident = static_cast<std::int32_t>(channel + 1);
        const NetChannel& station = FNetwork.GetChannel(ident);
        double x = 0, y = 0;
        StationXY(station, reverse, x, y);
        // A window needs both times above 0 and the end after the start. A channel failing this is
        // left out of the file rather than written as an empty line.
        if (!(t1 - t0 > 0 && t0 > 0 && t1 > 0)) continue;
        const double rate = GetSamplingRate(channel);
        const long long i0 = SampleIndexOf(t0, rate);
        const long long i1 = SampleIndexOf(t1, rate);
        // A marker beyond the channel's end cannot delimit a window of it.
        if (i0 < 0 || i1 < i0 || i1 >= static_cast<long long>(GetChannelLength(channel))) continue;
        StreamText line;
        if (AHeader)
            line << ident << '\t' << station.Coeff << '\t' << AStartName << '\t' << i0 << '\t' << AEndName << '\t'
                 << i1 << '\t' << x << '\t' << y << '\t' << station.Z << '\t';
        line << (i1 - i0 + 1) << '\t';
        for (long long i = i0; i <= i1; ++i) line << GetSample(channel, static_cast<unsigned>(i)) << '\t';
        text += line.Text() + "\r\n";
    }
    try {
        WriteFileAtomically(AFileName, text);
    } catch (const Orvanda::OrvEIOError&) {
        KeepReason(AError);
        return false;
    }
    return true;
}

// Writes two columns per sample: its time i * dt in the channel's time format (for dt = 0.01 the
// fourth line shows 0.03), the separator, then the value, with CR LF after each line. Nothing is
// caught here, so a failed write throws to the caller.
void SignalFile::ExportChannelText(unsigned AChannel, const std::string& AFileName, const std::string& ASeparator) {
    const std::string format = GetTimeFormat(AChannel);
    const double dt = GetSamplingInterval(AChannel);
    const unsigned n = GetChannelLength(AChannel);
    std::string text;
    for (unsigned i = 0; i < n; ++i)
        text += FormatFloat(format, i * dt) + ASeparator + FloatToStr(GetSample(AChannel, i)) + "\r\n";
    WriteFileAtomically(AFileName, text);
}

// Writes the number of network rows on the first line, then one tab-separated line per row. Each
// row holds the zero-based channel index (ident - 1), its Checked flag as 1 or 0 (1 when unset)
// and its Polarity (0 when unset); LoadNetTemplate reads exactly this layout.
bool SignalFile::SaveNetTemplate(const std::string& AFileName, std::string* AError) {
    std::string text = IntToStr(FNetwork.GetCount()) + "\r\n";
    for (int row = 0; row < FNetwork.GetCount(); ++row) {
        const unsigned channel = static_cast<unsigned>(FNetwork.GetIdentByRow(row) - 1);
        text += IntToStr(static_cast<std::int64_t>(FNetwork.GetIdentByRow(row)) - 1) + "\t" +
                (ReadChannelBool(channel, "Checked", true) ? "1" : "0") + "\t" +
                IntToStr(ReadChannelInt(channel, "Polarity", 0)) + "\r\n";
    }
    try {
        WriteFileAtomically(AFileName, text);
    } catch (const Orvanda::OrvEIOError&) {
        KeepReason(AError);
        return false;
    }
    return true;
}

// Returns false without changing anything when the file cannot be read, a token is not an integer,
// the count is negative, the number of values is not 1 + 3 × count, or a channel index is
// negative. Example: "1 4 1 -1" sets channel 4's Polarity to -1 and its Checked to true.
bool SignalFile::LoadNetTemplate(const std::string& AFileName) {
    std::string text;
    try {
        text = ReadWholeFile(AFileName);
    } catch (const Orvanda::OrvEIOError&) {
        return false;
    }
    // The whole template is read and checked before anything is applied.
    std::vector<int> numbers;
    std::string token;
    // Any byte up to the space character separates tokens; the appended space ends the last token
    // so that it is converted like the others.
    for (const char c : text + " ") {
        if (static_cast<unsigned char>(c) <= ' ') {
            if (token.empty()) continue;
            int value = 0;
            if (!TryStrToInt(token, value)) return false;
            numbers.push_back(value);
            token.clear();
        } else {
            token += c;
        }
    }
    if (numbers.empty() || numbers[0] < 0 || numbers.size() != 1 + 3 * static_cast<std::size_t>(numbers[0]))
        return false;
    for (std::size_t k = 1; k < numbers.size(); k += 3)
        if (numbers[k] < 0) return false;
    for (std::size_t k = 1; k < numbers.size(); k += 3) {
        const unsigned channel = static_cast<unsigned>(numbers[k]);
        const int checked = numbers[k + 1], polarity = numbers[k + 2];
        // Values are written only to channels that already hold them. A template polarity of 0
        // leaves the stored polarity unchanged, and any nonzero Checked number means true.
        if (polarity != 0 && ChannelValueExists(channel, "Polarity")) WriteChannelInt(channel, "Polarity", polarity);
        if (ChannelValueExists(channel, "Checked")) WriteChannelBool(channel, "Checked", checked != 0);
    }
    return true;
}

// Rewrites the marker slots of an existing file in place: the file is loaded, records 0 to
// GetMaxChannel get the document's markers, and the whole file is saved again. A file with no more
// records than GetMaxChannel returns false with AError untouched.
bool SignalFile::WriteMarkersToQSF(const std::string& AFileName, std::string* AError) {
    try {
        Orvanda::TavoSignalFile file;
        if (!file.Load(AFileName)) {
            if (AError) *AError = file.ErrorText;
            return false;
        }
        // Records of a 1.0 file carry no marker slots: nothing could be stored, so say so.
        if (file.Version < QSFFirstMarkerVersion) return false;
        const unsigned last = GetMaxChannel();
        if (static_cast<unsigned>(file.ChannelCount()) <= last) return false;
        const MarkerBaseClass* markers = MarkerDefinitions();
        for (unsigned channel = 0; channel <= last; ++channel) {
            Orvanda::QSFChannelInfo& record = file.GetChannel(static_cast<int>(channel));
            // Slots are emptied first, so a marker removed from the document also disappears from
            // the file. A channel without markers or definitions ends with all slots 0.
            record.MarkerCodes.fill(0);
            record.MarkerTimes.fill(0.0);
            if (!HasMarkerSection(channel) || !markers) continue;
            for (const std::string& name : ReadMarkerNames(channel)) {
                MarkerDescription definition;
                if (!markers->GetByName(name, &definition)) continue;
                const std::int32_t id = definition.ID;
                const double time = ReadMarker(channel, name, -1.0);
                if (id == 0 || time == -1.0) continue;
                // A marker ID already in a slot is cleared before the first free slot takes it, so
                // when two names share an ID the last one read wins. When no slot is free, the
                // marker is not stored and nothing reports it.
                for (int slot = 0; slot < Orvanda::QSFMarkerSlots; ++slot)
                    if (record.MarkerCodes[slot] == id) {
                        record.MarkerCodes[slot] = 0;
                        record.MarkerTimes[slot] = 0.0;
                    }
                for (int slot = 0; slot < Orvanda::QSFMarkerSlots; ++slot)
                    if (record.MarkerCodes[slot] == 0) {
                        record.MarkerCodes[slot] = id;
                        record.MarkerTimes[slot] = time;
                        break;
                    }
            }
        }
        return SaveSignalFile(file, AFileName, AError);
    } catch (...) {
        KeepReason(AError);
        return false;
    }
}

} // namespace Tavo
