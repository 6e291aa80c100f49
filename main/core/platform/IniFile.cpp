#include "main/core/platform/IniFile.h"

#include "main/core/OrvException.h"
#include "main/core/platform/AtomicFile.h"
#include "main/core/platform/Numbers.h"
#include "main/core/platform/TextCodec.h"

#include <cerrno>
#include <sys/stat.h>

namespace Tavo {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

void CheckSectionName(std::string_view AName) {
    if (HasLineBreak(AName))
        throw Orvanda::OrvEWrongOperation(("IniFile: '" + std::string(AName) + "' cannot be a section name.").c_str());
}

void CheckKeyName(std::string_view AKey) {
    if (!IsStorableKeyName(AKey))
        throw Orvanda::OrvEWrongOperation(("IniFile: '" + std::string(AKey) + "' cannot be a key name.").c_str());
}

} // namespace

bool IsStorableKeyName(std::string_view AKey) {
    return !AKey.empty() && !HasLineBreak(AKey) && AKey.find('=') == std::string_view::npos &&
           TrimBlanks(AKey).size() == AKey.size() && AKey.front() != '[' && AKey.front() != ';';
}

void IniFile::Section::Reindex() {
    Index.clear();
    for (std::size_t i = 0; i < Entries.size(); ++i) Index.emplace(FoldCase(Entries[i].Key), i);
}

IniFile::IniFile() = default;
IniFile::IniFile(const IniFile&) = default;
IniFile& IniFile::operator=(const IniFile&) = default;
IniFile::~IniFile() = default;

IniFile::IniFile(std::string AFileName, IniEncoding AEncoding) : FFileName(std::move(AFileName)), FEncoding(AEncoding) {
    struct stat st {};
    if (FFileName.empty() || (::stat(FFileName.c_str(), &st) != 0 && errno == ENOENT)) return;
    SetText(ReadWholeFile(FFileName));
}

const IniFile::Section* IniFile::FindSection(std::string_view AName) const {
    auto it = FIndex.find(FoldCase(AName));
    return it == FIndex.end() ? nullptr : &FSections[it->second];
}

IniFile::Section* IniFile::FindSection(std::string_view AName) {
    auto it = FIndex.find(FoldCase(AName));
    return it == FIndex.end() ? nullptr : &FSections[it->second];
}

IniFile::Section& IniFile::AddSection(std::string_view AName) {
    if (Section* s = FindSection(AName)) return *s;
    FSections.push_back(Section{std::string(AName), {}, {}});
    FIndex.emplace(FoldCase(AName), FSections.size() - 1);
    return FSections.back();
}

void IniFile::ReindexSections() {
    FIndex.clear();
    for (std::size_t i = 0; i < FSections.size(); ++i) FIndex.emplace(FoldCase(FSections[i].Name), i);
}

std::string IniFile::ReadString(std::string_view ASection, std::string_view AKey, std::string_view ADefault) const {
    const Section* s = FindSection(ASection);
    if (!s) return std::string(ADefault);
    auto it = s->Index.find(FoldCase(AKey));
    return it == s->Index.end() ? std::string(ADefault) : s->Entries[it->second].Value;
}

int IniFile::ReadInteger(std::string_view ASection, std::string_view AKey, int ADefault) const {
    return StrToIntDef(ReadString(ASection, AKey, ""), ADefault);
}

bool IniFile::ReadBool(std::string_view ASection, std::string_view AKey, bool ADefault) const {
    return ReadInteger(ASection, AKey, ADefault ? 1 : 0) != 0;
}

double IniFile::ReadFloat(std::string_view ASection, std::string_view AKey, double ADefault) const {
    std::string text = ReadString(ASection, AKey, "");
    double v = 0;
    if (text.empty() || !TryStrToFloatAnySeparator(text, v)) return ADefault;
    return v;
}

void IniFile::WriteString(std::string_view ASection, std::string_view AKey, std::string_view AValue) {
    CheckSectionName(ASection);
    CheckKeyName(AKey);
    std::string value(AValue);
    for (char& c : value)
        if (c == '\r' || c == '\n') c = ' ';
    Section& s = AddSection(ASection);
    std::string folded = FoldCase(AKey);
    auto it = s.Index.find(folded);
    if (it != s.Index.end()) {
        s.Entries[it->second].Value = std::move(value);
        return;
    }
    s.Entries.push_back(Entry{std::string(AKey), std::move(value)});
    s.Index.emplace(std::move(folded), s.Entries.size() - 1);
}

void IniFile::WriteInteger(std::string_view ASection, std::string_view AKey, long long AValue) {
    WriteString(ASection, AKey, IntToStr(AValue));
}

void IniFile::WriteBool(std::string_view ASection, std::string_view AKey, bool AValue) {
    WriteString(ASection, AKey, AValue ? "1" : "0");
}

void IniFile::WriteFloat(std::string_view ASection, std::string_view AKey, double AValue) {
    WriteString(ASection, AKey, FloatToStr(AValue));
}

std::vector<std::string> IniFile::ReadSections() const {
    std::vector<std::string> out;
    out.reserve(FSections.size());
    for (const Section& s : FSections) out.push_back(s.Name);
    return out;
}

std::vector<std::string> IniFile::ReadSection(std::string_view ASection) const {
    std::vector<std::string> out;
    if (const Section* s = FindSection(ASection))
        for (const Entry& e : s->Entries) out.push_back(e.Key);
    return out;
}

std::vector<std::string> IniFile::ReadSectionValues(std::string_view ASection) const {
    std::vector<std::string> out;
    if (const Section* s = FindSection(ASection))
        for (const Entry& e : s->Entries) out.push_back(e.Key + "=" + e.Value);
    return out;
}

bool IniFile::SectionExists(std::string_view ASection) const { return FindSection(ASection) != nullptr; }

bool IniFile::ValueExists(std::string_view ASection, std::string_view AKey) const {
    const Section* s = FindSection(ASection);
    return s && s->Index.count(FoldCase(AKey)) != 0;
}

void IniFile::EraseSection(std::string_view ASection) {
    auto it = FIndex.find(FoldCase(ASection));
    if (it == FIndex.end()) return;
    FSections.erase(FSections.begin() + static_cast<std::ptrdiff_t>(it->second));
    ReindexSections();
}

void IniFile::DeleteKey(std::string_view ASection, std::string_view AKey) {
    Section* s = FindSection(ASection);
    if (!s) return;
    auto it = s->Index.find(FoldCase(AKey));
    if (it == s->Index.end()) return;
    s->Entries.erase(s->Entries.begin() + static_cast<std::ptrdiff_t>(it->second));
    s->Reindex();
}

void IniFile::Clear() {
    FSections.clear();
    FIndex.clear();
}

void IniFile::SetText(std::string_view ABytes) {
    Clear();
    const std::string text = DecodeText(ABytes);
    Section* current = nullptr;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::string_view trimmed = TrimBlanks(line);
        if (trimmed.empty() || trimmed.front() == ';') continue;
        if (trimmed.front() == '[' && trimmed.back() == ']' && trimmed.size() >= 2) {
            // Sections met twice are merged; the first value of a key wins.
            current = &AddSection(trimmed.substr(1, trimmed.size() - 2));
            continue;
        }
        std::size_t eq = line.find('=');
        if (!current || eq == std::string_view::npos) continue;
        std::string_view key = TrimBlanks(line.substr(0, eq));
        if (key.empty()) continue;
        std::string folded = FoldCase(key);
        if (current->Index.count(folded)) continue;
        current->Entries.push_back(Entry{std::string(key), std::string(line.substr(eq + 1))});
        current->Index.emplace(std::move(folded), current->Entries.size() - 1);
    }
}

std::string IniFile::Text() const {
    std::string out;
    for (const Section& s : FSections) {
        out += '[';
        out += s.Name;
        out += "]\r\n";
        for (const Entry& e : s.Entries) {
            out += e.Key;
            out += '=';
            out += e.Value;
            out += "\r\n";
        }
        out += "\r\n";
    }
    return out;
}

void IniFile::UpdateFile() const {
    if (FFileName.empty()) throw Orvanda::OrvEIOError("IniFile: no file name to write to.");
    const std::string text = Text();
    WriteFileAtomically(FFileName, FEncoding == IniEncoding::Windows1250 ? Utf8ToCp1250(text) : text);
}

} // namespace Tavo
