// The signal definition (.qci) as the document reads and writes it.
#include "main/seismogram/document/SignalFile.h"
#include "main/seismogram/document/PathParts.h"

#include "main/core/OrvException.h"
#include "main/core/helpers/MessageValues.h"
#include "main/core/helpers/Versions.h"
#include "main/core/platform/Numbers.h"

#include <cmath>

namespace Tavo {

namespace {

// Left-pads the decimal digits with zeros up to the width and never cuts them: Padded(7, 2) is
// "07", while Padded(123, 2) stays "123".
std::string Padded(unsigned AValue, std::size_t AWidth) {
    const std::string digits = IntToStr(AValue);
    return digits.size() < AWidth ? std::string(AWidth - digits.size(), '0') + digits : digits;
}



} // namespace

std::string SignalFile::MarkerSection(unsigned AChannel) { return Padded(AChannel, 2); }

// Channel 7 gives "Chnl007", while its markers live in section "07".
std::string SignalFile::ChannelSection(unsigned AChannel) { return "Chnl" + Padded(AChannel, 3); }

std::string SignalFile::ReadString(const std::string& ASection, const std::string& AKey,
                                   const std::string& ADefault) const {
    return FDefinition->ReadString(ASection, AKey, ADefault);
}

int SignalFile::ReadInteger(const std::string& ASection, const std::string& AKey, int ADefault) const {
    return FDefinition->ReadInteger(ASection, AKey, ADefault);
}

bool SignalFile::ReadBool(const std::string& ASection, const std::string& AKey, bool ADefault) const {
    return FDefinition->ReadBool(ASection, AKey, ADefault);
}

// The existence test comes first, so a missing key gives the default without any parsing. A
// present key must parse with either decimal separator and be finite: an infinite or NaN result
// throws too, and the message carries the file name, the shortened text and key, and the section.
double SignalFile::ReadFloat(const std::string& ASection, const std::string& AKey, double ADefault) const {
    if (!FDefinition->ValueExists(ASection, AKey)) return ADefault;
    const std::string text = FDefinition->ReadString(ASection, AKey, "");
    double value = 0;
    if (!TryStrToFloatAnySeparator(text, value) || !std::isfinite(value))
        throw Orvanda::OrvEConversionError(("Signal definition " + FDefinition->FileName() + ": the value '" +
                                            ShortenedForMessage(text) + "' of key " + ShortenedForMessage(AKey) +
                                            " in section [" + ASection + "] " + NumberRefusal(text) + ".")
                                               .c_str());
    return value;
}

// Each write changes the in-memory definition first and reports the change afterwards, so a write
// that throws reports nothing.
void SignalFile::WriteString(const std::string& ASection, const std::string& AKey, const std::string& AValue) {
    FDefinition->WriteString(ASection, AKey, AValue);
    Changed();
}

void SignalFile::WriteInteger(const std::string& ASection, const std::string& AKey, long long AValue) {
    FDefinition->WriteInteger(ASection, AKey, AValue);
    Changed();
}

void SignalFile::WriteBool(const std::string& ASection, const std::string& AKey, bool AValue) {
    FDefinition->WriteBool(ASection, AKey, AValue);
    Changed();
}

void SignalFile::WriteFloat(const std::string& ASection, const std::string& AKey, double AValue) {
    FDefinition->WriteFloat(ASection, AKey, AValue);
    Changed();
}

bool SignalFile::SectionExists(const std::string& ASection) const { return FDefinition->SectionExists(ASection); }

// Erasing first drops the extra keys of an older, longer list. Lines are keyed "0", "1", "2" and
// so on. The change is reported once, even for an empty list, which leaves the section erased.
bool SignalFile::WriteSectionList(const std::vector<std::string>& ALines, const std::string& ASection) {
    if (ASection.empty()) return false;
    FDefinition->EraseSection(ASection);
    for (std::size_t i = 0; i < ALines.size(); ++i) FDefinition->WriteString(ASection, IntToStr(i), ALines[i]);
    Changed();
    return true;
}

bool SignalFile::ReadSectionList(std::vector<std::string>& ALines, const std::string& ASection) const {
    if (!FDefinition->SectionExists(ASection)) return false;
    ReadSectionValues(ASection, ALines);
    return true;
}

// Each entry is cut after its first "=", so "0=a=b" yields "a=b"; an entry without "=" is kept
// whole.
void SignalFile::ReadSectionValues(const std::string& ASection, std::vector<std::string>& ALines) const {
    ALines.clear();
    for (const std::string& line : FDefinition->ReadSectionValues(ASection)) {
        const std::size_t equals = line.find('=');
        ALines.push_back(equals == std::string::npos ? line : line.substr(equals + 1));
    }
}

bool SignalFile::HasMarkerSection(unsigned AChannel) const {
    return FDefinition->SectionExists(MarkerSection(AChannel));
}

// Without the section the default returns at once. With it, ReadFloat gives the default for a
// missing key and throws for a time that is no number.
double SignalFile::ReadMarker(unsigned AChannel, const std::string& AName, double ADefault) const {
    if (!HasMarkerSection(AChannel)) return ADefault;
    return ReadFloat(MarkerSection(AChannel), AName, ADefault);
}

// Goes through WriteFloat, so the change callback fires.
void SignalFile::WriteMarker(unsigned AChannel, const std::string& AName, double ATime) {
    WriteFloat(MarkerSection(AChannel), AName, ATime);
}

// ANames is left as it was when the channel has no marker section; the overload below starts from
// an empty vector, so it then gives an empty list.
void SignalFile::ReadMarkerNames(unsigned AChannel, std::vector<std::string>& ANames) const {
    if (!HasMarkerSection(AChannel)) return;
    ANames = FDefinition->ReadSection(MarkerSection(AChannel));
}

std::vector<std::string> SignalFile::ReadMarkerNames(unsigned AChannel) const {
    std::vector<std::string> names;
    ReadMarkerNames(AChannel, names);
    return names;
}

// Returns false, and reports no change, when the key is absent.
bool SignalFile::DeleteMarker(unsigned AChannel, const std::string& AName) {
    const std::string section = MarkerSection(AChannel);
    if (!FDefinition->ValueExists(section, AName)) return false;
    FDefinition->DeleteKey(section, AName);
    Changed();
    return true;
}

// Unset markers read as -1 and the return is end - start regardless: an unset start with the end
// at 2.0 returns 3.0, so callers test both times themselves.
double SignalFile::GetMarkerPair(unsigned AChannel, const std::string& AStartName, const std::string& AEndName,
                                 double& AStart, double& AEnd) const {
    AStart = ReadMarker(AChannel, AStartName, -1);
    AEnd = ReadMarker(AChannel, AEndName, -1);
    return AEnd - AStart;
}

// Channel reads go straight to the definition; the channel writes below go through WriteBool and
// WriteInteger, so only they report a change.
bool SignalFile::ReadChannelBool(unsigned AChannel, const std::string& AKey, bool ADefault) const {
    return FDefinition->ReadBool(ChannelSection(AChannel), AKey, ADefault);
}

int SignalFile::ReadChannelInt(unsigned AChannel, const std::string& AKey, int ADefault) const {
    return FDefinition->ReadInteger(ChannelSection(AChannel), AKey, ADefault);
}

void SignalFile::WriteChannelBool(unsigned AChannel, const std::string& AKey, bool AValue) {
    WriteBool(ChannelSection(AChannel), AKey, AValue);
}

void SignalFile::WriteChannelInt(unsigned AChannel, const std::string& AKey, int AValue) {
    WriteInteger(ChannelSection(AChannel), AKey, AValue);
}

bool SignalFile::ChannelValueExists(unsigned AChannel, const std::string& AKey) const {
    return FDefinition->ValueExists(ChannelSection(AChannel), AKey);
}

// Writes through the IniFile directly rather than through the Write methods, so these stamps
// report no change; the encoding is set before any value is written.
void SignalFile::WriteDefinition() {
    IniFile& ini = *FDefinition;
    ini.SetEncoding(IniEncoding::Windows1250);
    WriteFileInfo(ini);
    ini.WriteString("FileInfo", "QCIVersion", "1.1");

    const signalprocessing& container = *GetContainer();
    const std::string waveform = container.FileName;
    const std::string folder = FolderOf(waveform);
    // The source is stored as a bare file name when the definition sits in the waveform's folder,
    // and as the full path otherwise; Directory always holds the folder.
    ini.WriteString("SourceFile", "Filename", FolderOf(ini.FileName()) == folder ? FileNameOf(waveform) : waveform);
    ini.WriteString("SourceFile", "Directory", folder);
    ini.WriteString("SourceFile", "FileShort", FileNameOf(waveform));
    // Date and time are stored both as text and as floats.
    ini.WriteString("SourceFile", "Date", DateToStr(container.Date));
    ini.WriteString("SourceFile", "Time", TimeToStr(container.Time));
    ini.WriteFloat("SourceFile", "DateFloat", container.Date);
    ini.WriteFloat("SourceFile", "TimeFloat", container.Time);
    ini.WriteFloat("SourceFile", "DateTimeFloat", container.DateTime);

    ini.WriteBool("Processing", "RemoveMean", RemoveMean);
    ini.WriteBool("Processing", "RemoveTrend", RemoveTrend);
    ini.WriteBool("Processing", "MovingAverageFilter", MovingAverageFilter);
    ini.WriteInteger("Processing", "MovingAverageFilterLength", MovingAverageFilterLength);
    ini.WriteBool("Processing", "HPFilter", HPFilter);
    ini.WriteBool("Processing", "HPTwoPass", HPTwoPass);
    ini.WriteFloat("Processing", "HPCutoff", HPCutoff);
    ini.WriteInteger("Processing", "HPOrder", HPOrder);
    ini.WriteBool("Processing", "LPFilter", LPFilter);
    ini.WriteBool("Processing", "LPTwoPass", LPTwoPass);
    ini.WriteFloat("Processing", "LPCutoff", LPCutoff);
    ini.WriteInteger("Processing", "LPOrder", LPOrder);
    ini.WriteFloat("Processing", "DefaultAmplificationFactor", DefaultAmplificationFactor);

    // Only this call puts the definition on disk; every step before it changes the text in memory.
    ini.UpdateFile();
}

} // namespace Tavo
