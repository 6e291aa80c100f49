/*
 * Loads a whole waveform file into memory, recognises its variant from the extension and the first
 * 30 bytes, and fills the channel table, station records and recording start from the matching
 * layout. The constructor reads the command-line options first, then Recognise picks a format
 * code, and that code alone chooses one of four readers: codes 1 to 3 the 32-channel MBI layout, 4
 * to 6 MIN32, 8 and 9 the 64-channel layout, 7 and 10 on MBJ. Each reader checks sizes with
 * RequireBytes before reading fields, sets the channel range through CheckChannelCount, and hands
 * the interleaved 16-bit samples to one of two copy loops that fill Table row by row. The file and
 * header buffers are dropped once the table is filled; GetRecounter later turns counts into
 * physical values from VoltageRange, AdcScale and the station calibrations.
 */
#include "plugins/readers/mbi2sig2/mbi2sig.h"

#include "main/core/binary/LittleEndian.h"
#include "main/core/binary/BinaryFileReader.h"
#include "plugins/readers/common/ReaderSupport.h"

#include "main/core/platform/Numbers.h"
#include "main/core/platform/TextCodec.h"

#include <cmath>
#include <cstring>
#include <filesystem>

namespace Orvanda {

using namespace Tavo;

namespace {

// The identifier area at the file's start is 30 bytes; it bounds every comparison in
// CompareHeaders.
constexpr int IdentifierSize = 30;
// Station records lie back to back, so record c starts at its table's base + 90 * c.
constexpr int ChannelRecordSize = 90;
constexpr const char* ReadErrorText = "mbi2sig::IOErrorCheck(): Read error.";

// One known identifier with the format code it gives for each extension. Compared is how many
// leading bytes must match: 23 covers exactly "CONVERT_KRAW_v2.0_RUDNA" and leaves the trailing
// dashes out. MbiName, when set, replaces the FormatNames entry for .mbi.
struct IdentifierRow {
    const char* Identifier;
    int Compared;
    int MbiCode;   // 0: not for this extension
    int MinCode;
    int MbjCode;
    const char* MbiName;
};

// For .mbi and .min the first matching row wins; for .mbj the last matching row wins, because that
// loop does not stop.
const IdentifierRow Identifiers[] = {
    {"CONVERT_KRAW_v2.0_RUDNA-------", 23, 1, 5, 0, nullptr},
    {"CONVERT_KRAW_v2.0_LUBIN-------", 23, 2, 4, 0, nullptr},
    {"CONVERT_KRAW_v2.0_POLKOWICE---", 23, 3, 6, 0, nullptr},
    {"CONVERT_KRAW_v2.6_POLSIER_2---", 27, 9, 8, 0, nullptr},
    {"K.VOLMAR_ELOGOR-C32_v1.0_RUDNA", 30, 1, 0, 0, "ZEZI-MBI32-Rudna(Simplified)"},
    {"K.VOLMAR_ELOGOR-C64_v1.0_RUDNA", 30, 0, 0, 7, nullptr},
    {"K.VOLMAR_ELOGOR-C32_v1.0_POLKO", 30, 0, 0, 10, nullptr},
    {"K.VOLMAR_ELOGOR-C32_v1.2_POLKO", 30, 0, 0, 18, nullptr},
    {"K.VOLMAR_ELOGOR-C64_v1.0_LUBIN", 30, 0, 0, 11, nullptr},
    {"K.VOLMAR_ELOGOR-C64_v1.1_RUDNA", 30, 0, 0, 12, nullptr},
    {"K.VOLMAR_ELOGOR-C64_v1.1_LUBIN", 30, 0, 0, 16, nullptr},
    {"K.VOLMAR_ELOGOR-C64_v1.1_POLKO", 30, 0, 0, 17, nullptr},
    {"K.VOLMAR_ELOGOR-C64_v1.2_LUBIN", 30, 0, 0, 13, nullptr},
    {"K.VOLMAR_ELOGOR-C64_v1.2_RUDNA", 30, 0, 0, 14, nullptr},
    {"K.VOLMAR_ELOGOR-C64_v1.2_POLKO", 30, 0, 0, 15, nullptr},
};

// Indexed by format code, so the order must stay in step with the codes in Identifiers and the
// dispatch in the constructor: 0 is unrecognised and 19 is the forced MBJ reading.
const char* const FormatNames[] = {
    "Unknown",
    "ZEZI-MBI32-Rudna",
    "ZEZI-MBI32-Lubin",
    "ZEZI-MBI32-Polkowice",
    "ZEZI-MIN32-Lubin",
    "ZEZI-MIN32-Rudna",
    "ZEZI-MIN32-Polkowice",
    "ZEZI-MBJ64-Rudna-v1.0",
    "ZEZI-MIN64-Polkowice/Sieroszowice",
    "ZEZI-MBI64-Polkowice/Sieroszowice",
    "ZEZI-MBJ-C32-Polkowice-v1.0",
    "ZEZI-MBJ64-Lubin-v1.0",
    "ZEZI-MBJ64-Rudna-v1.1",
    "ZEZI-MBJ64-Lubin-v1.2",
    "ZEZI-MBJ64-Rudna-v1.2",
    "ZEZI-MBJ64-Polkowice-v1.2",
    "ZEZI-MBJ64-Lubin-v1.1",
    "ZEZI-MBJ64-Polkowice-v1.1",
    "ZEZI-MBJ-C32-Polkowice-v1.2",
    "ZEZI-MBJ-General(Forced)",
};

// The decimal digits of a KEY=value option: blanks and control characters after "=" skipped,
// then the run of digits. Empty when there are none.
std::string OptionDigits(const std::string& AValue) {
    // Only leading bytes at or below a blank are skipped, and the digits stop at the first
    // non-digit, so a value " 2500mV" gives "2500" and "-5" gives an empty result.
    std::size_t i = 0;
    while (i < AValue.size() && static_cast<unsigned char>(AValue[i]) <= ' ') ++i;
    std::size_t end = i;
    while (end < AValue.size() && AValue[end] >= '0' && AValue[end] <= '9') ++end;
    return AValue.substr(i, end - i);
}

// Drops bytes at or below a blank from both ends; all-blank input gives an empty string.
std::string Trimmed(std::string_view AText) {
    std::size_t first = 0, last = AText.size();
    while (first < last && static_cast<unsigned char>(AText[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(AText[last - 1]) <= ' ') --last;
    return std::string(AText.substr(first, last - first));
}

// A fixed text field up to its first zero byte.
std::string_view FieldText(const unsigned char* AField, std::size_t ASize) {
    const char* text = reinterpret_cast<const char*>(AField);
    std::size_t n = 0;
    while (n < ASize && text[n] != '\0') ++n;
    return std::string_view(text, n);
}

} // namespace

// The count is clamped to 0..30 and the bytes are copied into zeroed 32-byte buffers, so both
// copies end in a zero byte even when the inputs do not. strcmp then stops at the first zero byte,
// so bytes after one are ignored, and a count of 0 makes any two identifiers equal.
bool mbi2sig::CompareHeaders(const char* A, const char* B, std::int32_t ACount) {
    if (ACount < 0) ACount = 0;
    if (ACount > IdentifierSize) ACount = IdentifierSize;
    char a[32] = {}, b[32] = {};
    std::memcpy(a, A, static_cast<std::size_t>(ACount));
    std::memcpy(b, B, static_cast<std::size_t>(ACount));
    return std::strcmp(a, b) == 0;
}

int mbi2sig::Recognise(const std::string& AExtension, const char* AIdentifier, bool AForceMbj, std::string& AName) {
    int code = 0;
    AName = FormatNames[0];
    if (AExtension == ".mbj") {
        // Forcing only sets the fallback: a matching identifier in the loop below still replaces
        // code 19.
        if (AForceMbj) {
            code = 19;
            AName = FormatNames[19];
        }
        for (const auto& row : Identifiers)
            if (row.MbjCode && CompareHeaders(row.Identifier, AIdentifier, row.Compared)) {
                code = row.MbjCode;
                AName = FormatNames[code];
            }
    } else if (AExtension == ".mbi" || AExtension == ".min") {
        const bool mbi = AExtension == ".mbi";
        for (const auto& row : Identifiers) {
            const int rowCode = mbi ? row.MbiCode : row.MinCode;
            if (rowCode && CompareHeaders(row.Identifier, AIdentifier, row.Compared)) {
                code = rowCode;
                // The "K.VOLMAR_ELOGOR-C32_v1.0_RUDNA" row read as .mbi gets code 1, and so the
                // MBI32 reader, but keeps its own name instead of FormatNames[1].
                AName = mbi && row.MbiName ? row.MbiName : FormatNames[code];
                break;
            }
        }
    }
    // Any other extension leaves code 0, which the constructor refuses.
    return code;
}

void mbi2sig::ReadOptions(const std::string& ACommandLine) {
    bool found = false;
    OptionText(ACommandLine, "LGCD_DO_NOT_INTERPRET_MARKERS", &found);
    if (found) {
        MarkersOn = false;
        AddLog("LGCD_DO_NOT_INTERPRET_MARKERS found in the command line. Markers will be ignored.");
    }

    // Each default is set before its option is looked up, so a missing or unreadable value leaves
    // marker code 1 and 5 V.
    MarkerCode = 1;
    const std::string marker = OptionDigits(OptionText(ACommandLine, "LGCD_MARKER_OVERWRITE=", &found));
    if (found) {
        int value = 0;
        if (!marker.empty() && TryStrToInt(marker, value)) {
            MarkerCode = value;
            AddLog("LGCD_MARKER_OVERWRITE found in the command line. Assuming Marker=" + marker);
        } else {
            AddLog("WARNING: Cannot interpret marker value.");
            AddLog("WARNING: Marker value set to default=1");
        }
    }

    VoltageRange = 5.0;
    const std::string volts = OptionDigits(OptionText(ACommandLine, "LGCD_VOLTAGE_RANGE=", &found));
    if (found) {
        // Logged before the value is checked, so this line appears even when the warnings below
        // follow it.
        AddLog("LGCD_VOLTAGE_RANGE found in the command line. Assuming V=" + volts + "[mV]");
        int value = 0;
        if (!volts.empty() && TryStrToInt(volts, value)) {
            // The option is given in millivolts and stored in volts: "2500" becomes 2.5.
            VoltageRange = value * 0.001;
        } else {
            AddLog("WARNING: Cannot interpret voltage range.");
            AddLog("WARNING: Default voltage range fixed at 5000[mV]");
        }
    } else {
        AddLog("WARNING: Command LGCD_VOLTAGE_RANGE not found in the command line.");
        AddLog("WARNING: Default voltage range fixed at 5000[mV]");
    }
}

mbi2sig::mbi2sig(const std::string& AFileName, const std::string& ATempFileName, LogList* ALog,
                 const std::string& ACommandLine)
    : signalprocessing(AFileName, ALog), TempFileName(ATempFileName) {
    ReadOptions(ACommandLine);
    AddLog("Loading file: " + AFileName);
    AddLog("Temp filename: " + TempFileName);

    std::error_code error;
    // The error_code overload keeps exists() from throwing; a failed check is treated as a missing
    // file.
    if (!std::filesystem::exists(AFileName, error))
        Refuse<OrvEIOError>(*this, "ERROR: File does not exist.", "File does not exist.");
    BinaryFileReader file;
    if (file.Open(AFileName) != 0) Refuse<OrvEIOError>(*this, "ERROR: Open file error", ReadErrorText);
    FileLength = static_cast<std::int64_t>(file.Size());
    if (FileLength < 1) Refuse<OrvEIOError>(*this, "ERROR: Bad file length.", "Bad file length.");
    // The whole file is held in memory; every header field and sample is read from this buffer,
    // not from the file.
    FileBuffer.resize(static_cast<std::size_t>(FileLength));
    if (!file.Read(FileBuffer.data(), FileBuffer.size()))
        Refuse<OrvEIOError>(*this, "ERROR: Temporary buffer read error", ReadErrorText);
    file.Close();

    char identifier[IdentifierSize];
    // A file shorter than 30 bytes leaves the rest of the identifier as dashes rather than unset
    // bytes.
    std::memset(identifier, '-', sizeof identifier);
    std::memcpy(identifier, FileBuffer.data(), static_cast<std::size_t>(std::min<std::int64_t>(FileLength, IdentifierSize)));

    bool force = false;
    OptionText(ACommandLine, "LGCD_FORCE_READ_MBJ", &force);
    if (FileExt == ".mbj" && force)
        AddLog("Command LGCD_FORCE_READ_MBJ detected. Forced reading of MBJ file enabled.");
    std::string name;
    FormatCode = static_cast<std::uint8_t>(Recognise(FileExt, identifier, force, name));
    // FileType keeps its earlier value when nothing is recognised; that case is refused below
    // anyway.
    if (FormatCode != 0) FileType = name;
    AddLog("Recognized format: " + FileType);
    // Codes 13 and up, the later MBJ versions and the forced reading, still load; only the warning
    // differs.
    if (FormatCode >= 13) {
        AddLog("WARNING: Recognized format may be not fully supported by TAVO.");
        AddLog("WARNING: Errors may appear while reading the signal.");
    }

    // The order of tests matters: 8 and 9 are caught before ">= 4", and 7 before it too, or they
    // would reach ReadMIN32. Code 12 goes to ReadMBJ, 5 to ReadMIN32, 2 to ReadMBI32.
    if (FormatCode == 8 || FormatCode == 9) Read64Channels();
    else if (FormatCode == 7 || FormatCode >= 10) ReadMBJ();
    else if (FormatCode >= 4) ReadMIN32();
    else if (FormatCode >= 1) ReadMBI32();
    else Refuse<OrvEWrongOperation>(*this, "ERROR: Undefined header. Operation aborted.", "Undefined header.");

    // Assigning fresh vectors releases both buffers; Word reads FileBuffer, so it only works while
    // the constructor is still loading.
    FileBuffer = std::vector<unsigned char>();
    Header = std::vector<unsigned char>();
    AddLog("Waveform file loaded successfully.");
    CalcMaxChnlVal();
}

// Written as ASize > FileLength - AOffset so no sum can overflow, and AOffset is checked against
// FileLength first so the subtraction is never negative.
void mbi2sig::RequireBytes(std::int64_t AOffset, std::int64_t ASize, const char* AText) {
    if (AOffset < 0 || ASize < 0 || AOffset > FileLength || ASize > FileLength - AOffset)
        Refuse<OrvEIOError>(*this, std::string("ERROR: ") + AText, ReadErrorText);
}

// Channels are always numbered from 0 here, so MaxChannel is one below the count.
void mbi2sig::CheckChannelCount(int ACount, int ALimit) {
    if (ACount < 1 || ACount > ALimit)
        Refuse<OrvEOutOfRange>(*this, "ERROR: Wrong number of channels (" + std::to_string(ACount) +
                                          "). Operation aborted.");
    ChannelCount = static_cast<unsigned>(ACount);
    MinChannel = 0;
    MaxChannel = ChannelCount - 1;
}

void mbi2sig::SetStart(int AYear, int AMonth, int ADay, int AHour, int AMinute, int ASecond, int AMillisecond) {
    try {
        SetRecordingStart(*this, AYear, AMonth, ADay, AHour, AMinute, ASecond, AMillisecond);
    } catch (OrvException&) {
        Refuse<OrvEConversionError>(*this, "ERROR: Cannot convert date or time value of the header. Operation aborted.");
    }
}

std::uint32_t mbi2sig::HeaderRate(std::size_t AOffset) {
    // A rate below one sample per second has no usable interval: time positions would divide by 0.
    const double rate = std::trunc(LittleEndian::GetF64(Header.data() + AOffset));
    // The negated tests also refuse NaN, and the upper bound keeps the cast to 32 bits in range; a
    // header value of 499.9 gives 499.
    if (!(rate >= 1.0) || !(rate < 4294967296.0))
        Refuse<OrvEOutOfRange>(*this, "ERROR: Wrong sampling rate in header. Operation aborted.");
    return static_cast<std::uint32_t>(rate);
}

std::uint32_t mbi2sig::SamplesPerChannel(std::int64_t AStartByte, std::int64_t AChannels) {
    // Samples are 2 bytes and interleaved across channels, so the count is remaining bytes /
    // channels / 2 with leftover bytes ignored: 66,560 bytes after the header over 32 channels
    // gives 1,040 samples.
    const std::int64_t samples = AChannels > 0 && FileLength > AStartByte ? (FileLength - AStartByte) / AChannels / 2 : 0;
    if (samples < 1) Refuse<OrvEIOError>(*this, "ERROR: No waveform data in file. Operation aborted.");
    // The limit keeps the count within the int that Table.Create receives.
    if (samples > 0x7fffffff) Refuse<OrvEOutOfRange>(*this, "ERROR: Too many samples per channel. Operation aborted.");
    BytesPerChannel = samples * 2;
    return static_cast<std::uint32_t>(samples);
}

// AIndex counts 16-bit words from the buffer start, which is why the readers pass byte offsets
// halved.
std::int16_t mbi2sig::Word(std::int64_t AIndex) const {
    return LittleEndian::GetI16(FileBuffer.data() + static_cast<std::size_t>(AIndex) * 2);
}

// Reads one 90-byte station record of the MIN32 and 64-channel layouts. The component is up to 3
// bytes from offset 1, cut at a zero byte and trimmed, and the name is the formatted number
// followed by it.
void mbi2sig::FillStation(unsigned AChannel, const unsigned char* ARecord, std::uint32_t ARate) {
    ::Tavo::StationInfo& info = StationInfo[AChannel];
    info.Number = ARecord[0];
    info.Active = ARecord[8] != 0;
    info.X = LittleEndian::GetF32(ARecord + 9);
    info.Y = LittleEndian::GetF32(ARecord + 13);
    info.Z = LittleEndian::GetF32(ARecord + 17);
    info.SensorType = ARecord[59] != 0 ? 'a' : 'v';
    info.Component = DecodeFileText(Trimmed(FieldText(ARecord + 1, 3)));
    info.Name = Formatted("00", info.Number) + info.Component;
    info.Calibration1 = LittleEndian::GetF32(ARecord + 21);
    info.Calibration2 = LittleEndian::GetF32(ARecord + 25);
    info.Calibration3 = LittleEndian::GetF32(ARecord + 29);
    info.SamplingRate = ARate;
}

// The 32-channel MBI layout has no station records and no sampling rate is read, so only samples
// and channel lengths are filled. The header's own size at offset 30 says where the samples start;
// it is checked against the file before use.
void mbi2sig::ReadMBI32() {
    AddLog("Reading .mbi file header.");
    RequireBytes(0, 1026, ".mbi header read error");
    Header.assign(FileBuffer.begin(), FileBuffer.begin() + 1026);
    const int headerSize = LittleEndian::GetU16(Header.data() + 30);
    CheckChannelCount(LittleEndian::GetI16(Header.data() + 62), MaxSignalChannels);
    AdcScale = LittleEndian::GetI16(Header.data() + 1024);
    SetStart(LittleEndian::GetU16(Header.data() + 44), Header[47], Header[46], Header[40], Header[41],
             Header[42], 0);
    RequireBytes(0, headerSize, ".mbi header read error");
    const std::uint32_t samples = SamplesPerChannel(headerSize, ChannelCount);
    ReadMBI32StyleChannels(headerSize / 2, samples);
    for (unsigned c = 0; c < ChannelCount; ++c) StationInfo[c].ChannelLength = samples;
}

// After the 1026-byte header, station records start at byte 4096, followed by one 16-bit flag per
// channel; only channels whose flag is 1 have samples. With 32 channels the flags begin at 4096 +
// 32 * 90 = 6976 and the samples at 7040.
void mbi2sig::ReadMIN32() {
    AddLog("Reading .min file header.");
    RequireBytes(0, 1026, "Header read error");
    Header.assign(FileBuffer.begin(), FileBuffer.begin() + 1026);
    const int channels = LittleEndian::GetI16(Header.data() + 62);
    CheckChannelCount(channels, MaxSignalChannels);
    AdcScale = LittleEndian::GetI16(Header.data() + 1024);
    SetStart(LittleEndian::GetU16(Header.data() + 44), Header[47], Header[46], Header[40], Header[41],
             Header[42], 0);
    const std::uint32_t rate = HeaderRate(52);
    AddLog("Reading channel information.");
    RequireBytes(4096, static_cast<std::int64_t>(ChannelRecordSize) * channels, "Channel information read error");
    const std::int64_t flags = 4096 + static_cast<std::int64_t>(ChannelRecordSize) * channels;
    RequireBytes(flags, 2 * channels, "Channel activity read error");
    int recorded = 0;
    for (int c = 0; c < channels; ++c) {
        ChannelExists[c] = LittleEndian::GetI16(FileBuffer.data() + static_cast<std::size_t>(flags + 2 * c)) == 1;
        if (ChannelExists[c]) ++recorded;
    }
    if (recorded == 0) Refuse<OrvEOutOfRange>(*this, "ERROR: No recorded channel in file. Operation aborted.");
    StationInfoExists = RecounterExists = true;
    const std::int64_t start = flags + 2 * channels;
    // Only recorded channels share the data area, so samples per channel are counted over them,
    // not over all channels.
    const std::uint32_t samples = SamplesPerChannel(start, recorded);
    ReadMIN32StyleChannels(start / 2, recorded, samples);
    // Station records are filled for every channel, recorded or not.
    for (int c = 0; c < channels; ++c) {
        FillStation(static_cast<unsigned>(c), FileBuffer.data() + 4096 + ChannelRecordSize * c, rate);
        StationInfo[c].ChannelLength = samples;
    }
}

// The 64-channel header is one byte longer and its count and scale fields sit one byte later (63,
// 1025). Its time fields run from second at 42 up to month at 46, with the year at 47 and
// milliseconds at 40.
void mbi2sig::Read64Channels() {
    AddLog("Reading .mbi/.min file header.");
    RequireBytes(0, 1027, "Błąd odczytania nagłówka pliku .mbi");
    Header.assign(FileBuffer.begin(), FileBuffer.begin() + 1027);
    const int channels = LittleEndian::GetI16(Header.data() + 63);
    CheckChannelCount(channels, 64);
    AdcScale = LittleEndian::GetI16(Header.data() + 1025);
    SetStart(LittleEndian::GetU16(Header.data() + 47), Header[46], Header[45], Header[44], Header[43],
             Header[42], LittleEndian::GetU16(Header.data() + 40));
    const std::uint32_t rate = HeaderRate(53);
    StationInfoExists = RecounterExists = true;
    // Up to 64 records from 1216 end at 1216 + 64 * 90 = 6976, where the fixed offsets below begin
    // whatever the channel count.
    RequireBytes(1216, static_cast<std::int64_t>(ChannelRecordSize) * channels, "Channel information read error");
    for (int c = 0; c < channels; ++c)
        FillStation(static_cast<unsigned>(c), FileBuffer.data() + 1216 + ChannelRecordSize * c, rate);
    std::uint32_t samples = 0;
    // Format 8 has 64 flag slots at 6976, so its samples start at 6976 + 128 = 7104, word 3552;
    // format 9 has no flags and its samples start at 6976, word 3488.
    if (FormatCode == 8) {
        RequireBytes(6976, 2 * channels, "Channel activity read error");
        int recorded = 0;
        for (int c = 0; c < channels; ++c) {
            ChannelExists[c] = LittleEndian::GetI16(FileBuffer.data() + static_cast<std::size_t>(6976 + 2 * c)) == 1;
            if (ChannelExists[c]) ++recorded;
        }
        if (recorded == 0) Refuse<OrvEOutOfRange>(*this, "ERROR: No recorded channel in file. Operation aborted.");
        samples = SamplesPerChannel(7104, recorded);
        ReadMIN32StyleChannels(3552, recorded, samples);
    } else {
        samples = SamplesPerChannel(6976, channels);
        ReadMBI32StyleChannels(3488, samples);
    }
    for (int c = 0; c < channels; ++c) StationInfo[c].ChannelLength = samples;
}

// The 8192-byte MBJ header holds per-channel tables of 64 entries: int32 picks at 60, X, Y and Z
// doubles at 316, 828 and 1340, sensor type bytes at 1852, component letters at 1916, three
// calibration tables at 1980, 2492 and 3004, and 8-byte names at 6076. Each table ends where the
// next begins, e.g. 316 + 64 * 8 = 828.
void mbi2sig::ReadMBJ() {
    AddLog("Reading .mbj file header.");
    RequireBytes(0, 8192, "Błąd odczytania nagłówka pliku .mbj");
    Header.assign(FileBuffer.begin(), FileBuffer.begin() + 8192);
    const unsigned char* h = Header.data();
    StationInfoExists = RecounterExists = true;
    const int channels = h[57];
    CheckChannelCount(channels, 64);
    SetStart(LittleEndian::GetU16(h + 45), h[48], h[47], h[40], h[41], h[42], LittleEndian::GetU16(h + 43));
    X = LittleEndian::GetF64(h + 8124);
    Y = LittleEndian::GetF64(h + 8132);
    Z = LittleEndian::GetF64(h + 8140);
    // The header location counts only when its Z lies strictly between -10000 and 1000.
    LocationExists = -10000.0 < Z && Z < 1000.0;
    AdcScale = LittleEndian::GetU16(h + 58);
    const std::uint32_t rate = HeaderRate(49);
    // As in MBI32, the header's size field says where the samples start.
    const int headerSize = LittleEndian::GetU16(h + 34);
    RequireBytes(0, headerSize, "Błąd odczytania nagłówka pliku .mbj");
    const std::uint32_t samples = SamplesPerChannel(headerSize, channels);
    ReadMBI32StyleChannels(headerSize / 2, samples);

    for (int i = 0; i < channels; ++i) {
        ::Tavo::StationInfo& info = StationInfo[i];
        const std::string index = Formatted("00", i);
        info.SamplingRate = rate;
        // Station numbers count from 1, while the log prefix uses the index from 0.
        info.Number = static_cast<std::int16_t>(i + 1);
        info.Active = true;
        info.X = std::trunc(LittleEndian::GetF64(h + 316 + 8 * i));
        info.Y = std::trunc(LittleEndian::GetF64(h + 828 + 8 * i));
        const double z = std::trunc(LittleEndian::GetF64(h + 1340 + 8 * i));
        // Both X and Y above 5,000,000 select the new system, where Z is kept; otherwise Z is
        // negated, so a stored 350 becomes -350.
        if (info.X > 5000000.0 && info.Y > 5000000.0) {
            AddLog(index + " Assuming new coordinate system.");
            info.Z = z;
        } else {
            AddLog(index + " Assuming old coordinate system.");
            info.Z = -z;
        }
        info.SensorType = static_cast<char>(h[1852 + i]);
        const std::string letter = Trimmed(FieldText(h + 1916 + i, 1));
        // The component is one byte: x, y and z map to NS, EW and ZZ; anything else is used as
        // read, possibly empty.
        if (letter.find('x') != std::string::npos) info.Component = "NS";
        else if (letter.find('y') != std::string::npos) info.Component = "EW";
        else if (letter.find('z') != std::string::npos) info.Component = "ZZ";
        else info.Component = DecodeFileText(letter);
        info.Calibration1 = LittleEndian::GetF64(h + 1980 + 8 * i);
        info.Calibration2 = LittleEndian::GetF64(h + 2492 + 8 * i);
        info.Calibration3 = LittleEndian::GetF64(h + 3004 + 8 * i);
        info.ChannelLength = samples;
        // The sum is zero only when all three coordinates are zero, which the sign change of Z
        // above cannot affect.
        if (std::fabs(info.X) + std::fabs(info.Y) + std::fabs(info.Z) == 0.0) {
            AddLog(index + " X=0 Y=0 Z=0 Station does not exist.");
            info.Active = false;
        }
        info.Name = DecodeFileText(Trimmed(FieldText(h + 6076 + 8 * i, 8)));
        // A blank name falls back to the station number followed by the component letter.
        if (info.Name.empty()) {
            const std::string number = Formatted("00", info.Number);
            info.Name = number + DecodeFileText(letter);
            AddLog(number + " Assuming default station name (" + info.Name + ")");
        }
        // The pick is a sample index and division by the rate turns it into seconds: 2500 at 500
        // samples per second gives a marker at 5.0 s. Picks of 0 or less add nothing.
        const std::int32_t pick = LittleEndian::GetI32(h + 60 + 4 * i);
        if (MarkersOn && pick > 0 && info.SamplingRate != 0)
            info.Markers.push_back({MarkerCode, static_cast<double>(pick) / info.SamplingRate});
    }
}

// Marks every channel present. Samples interleave across all channels: sample s of channel i is
// word AStart + s * ChannelCount + i, so with 3 channels sample 2 of channel 1 is word AStart + 7.
void mbi2sig::ReadMBI32StyleChannels(std::int64_t AStart, std::uint32_t ASamples) {
    AddLog("Reading channel information for .mbi/.mbj files.");
    Table.Create(TempFileName, static_cast<int>(ChannelCount), static_cast<int>(ASamples), 0.0);
    const std::int64_t n = ChannelCount;
    for (unsigned i = 0; i < ChannelCount; ++i) {
        ChannelExists[i] = true;
        double* row = Table.GetLine(static_cast<int>(i));
        for (std::uint32_t s = 0; s < ASamples; ++s) row[s] = Word(AStart + s * n + i);
    }
}

// Only flagged channels are stored, in channel order, so j is the channel's position among the
// recorded ones and the stride is ARecorded; rows of unflagged channels are not written.
void mbi2sig::ReadMIN32StyleChannels(std::int64_t AStart, std::int32_t ARecorded, std::uint32_t ASamples) {
    AddLog("Reading channel information for .min files.");
    Table.Create(TempFileName, static_cast<int>(ChannelCount), static_cast<int>(ASamples), 0.0);
    std::int64_t j = 0;
    for (unsigned i = 0; i < ChannelCount; ++i) {
        if (!ChannelExists[i]) continue;
        double* row = Table.GetLine(static_cast<int>(i));
        for (std::uint32_t s = 0; s < ASamples; ++s) row[s] = Word(AStart + s * static_cast<std::int64_t>(ARecorded) + j);
        ++j;
    }
}

// The channel must lie in the range CheckChannelCount set and inside the station array before its
// calibration is read.
double mbi2sig::GetRecounter(unsigned AChannel) {
    if (AChannel < MinChannel || AChannel > MaxChannel || AChannel >= MaxSignalChannels)
        throw OrvEOutOfRange("mbi2sig::GetRecounter(): Wrong channel number.");
    if (!RecounterExists) return 0.0;
    const ::Tavo::StationInfo& info = StationInfo[AChannel];
    // Computed on each call, so SetVoltageRange changes later results. Range 5 V, calibrations 2
    // and 0.5 and scale 32768 give 5 / 32768 ≈ 0.000153; a zero product gives 0 instead of a
    // division by zero.
    const double x = info.Calibration2 * info.Calibration1 * AdcScale;
    return x == 0.0 ? 0.0 : VoltageRange / x;
}

bool mbi2sig::SetVoltageRange(double AVolts) {
    VoltageRange = AVolts;
    return true;
}

void mbi2sig::Fill(OrvPluginInfo& AInfo) {
    SetPluginInfo(AInfo, "ZEZI signals plugin",
                  "MBI/MIN/MBJ signals from Legnicko-Glogowski Copper District. This plug-in allows to read "
                  "32-channel MBI and MIN files (KRAW v2.0), 64-channel MBJ files from Rudna, Lubin and "
                  "Polkowice-Sieroszowice Copper Mine (v1.0) and MIN/MBI files  from Polkowice-Sieroszowice "
                  "Copper Mine.",
                  1, 10, 1, "*.mbi;*.min;*.mbj", "RUZA signal files");
}

} // namespace Orvanda
