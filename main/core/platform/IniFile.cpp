#include "main/core/platform/IniFile.h"

#include "main/core/OrvException.h"
#include "main/core/helpers/TextHelpers.h"
#include "main/core/platform/AtomicFile.h"
#include "main/core/platform/Numbers.h"
#include "main/core/platform/TextCodec.h"

#include <cerrno>
#include <utility>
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

enum class LineKind { Nothing, Section, Value };

// What a line of file text holds: nothing (blank, a comment, no '=' or no key), a section header
// (AName the name between the brackets) or a key (AName, blanks around it dropped) and its value.
LineKind ParseLine(std::string_view ALine, std::string_view& AName, std::string_view& AValue) {
    const std::string_view trimmed = TrimBlanks(ALine);
    if (trimmed.empty() || trimmed.front() == ';') return LineKind::Nothing;
    if (trimmed.front() == '[' && trimmed.back() == ']' && trimmed.size() >= 2) {
        AName = trimmed.substr(1, trimmed.size() - 2);
        return LineKind::Section;
    }
    const std::size_t eq = ALine.find('=');
    if (eq == std::string_view::npos) return LineKind::Nothing;
    AName = TrimBlanks(ALine.substr(0, eq));
    AValue = ALine.substr(eq + 1);
    return AName.empty() ? LineKind::Nothing : LineKind::Value;
}

} // namespace

bool IsStorableKeyName(std::string_view AKey) {
    return !AKey.empty() && !HasLineBreak(AKey) && AKey.find('=') == std::string_view::npos &&
           TrimBlanks(AKey).size() == AKey.size() && AKey.front() != '[' && AKey.front() != ';';
}

std::size_t IniFile::Section::Find(std::string_view AKey) const { return Find(AKey, FoldedHash(AKey)); }

std::size_t IniFile::Section::Find(std::string_view AKey, std::uint64_t AHash) const {
    return Index.Find(AKey, AHash, [this](std::size_t i) -> std::string_view { return Entries[i].Key; });
}

void IniFile::Section::Reindex() {
    Index.Clear();
    for (std::size_t i = 0; i < Entries.size(); ++i) Index.Add(FoldedHash(Entries[i].Key), i);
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
    const std::size_t i = FIndex.Find(AName, [this](std::size_t k) -> std::string_view { return FSections[k].Name; });
    return i == FoldedNameIndex::NotFound ? nullptr : &FSections[i];
}

IniFile::Section* IniFile::FindSection(std::string_view AName) {
    return const_cast<Section*>(std::as_const(*this).FindSection(AName));
}

IniFile::Section& IniFile::AddSection(std::string_view AName) {
    if (Section* s = FindSection(AName)) return *s;
    FSections.push_back(Section{std::string(AName), {}, {}});
    FIndex.Add(FoldedHash(AName), FSections.size() - 1);
    return FSections.back();
}

void IniFile::ReindexSections() {
    FIndex.Clear();
    for (std::size_t i = 0; i < FSections.size(); ++i) FIndex.Add(FoldedHash(FSections[i].Name), i);
}

std::string IniFile::ReadString(std::string_view ASection, std::string_view AKey, std::string_view ADefault) const {
    return std::string(ReadView(ASection, AKey, ADefault));
}

std::string_view IniFile::ReadView(std::string_view ASection, std::string_view AKey, std::string_view ADefault) const {
    const Section* s = FindSection(ASection);
    const std::size_t i = s ? s->Find(AKey) : FoldedNameIndex::NotFound;
    return i == FoldedNameIndex::NotFound ? ADefault : std::string_view(s->Entries[i].Value);
}

int IniFile::ReadInteger(std::string_view ASection, std::string_view AKey, int ADefault) const {
    return StrToIntDef(ReadView(ASection, AKey, ""), ADefault);
}

bool IniFile::ReadBool(std::string_view ASection, std::string_view AKey, bool ADefault) const {
    return ReadInteger(ASection, AKey, ADefault ? 1 : 0) != 0;
}

double IniFile::ReadFloat(std::string_view ASection, std::string_view AKey, double ADefault) const {
    const std::string_view text = ReadView(ASection, AKey, "");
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
    const std::uint64_t hash = FoldedHash(AKey);
    const std::size_t i = s.Find(AKey, hash);
    if (i != FoldedNameIndex::NotFound) {
        s.Entries[i].Value = std::move(value);
        return;
    }
    s.Entries.push_back(Entry{std::string(AKey), std::move(value)});
    s.Index.Add(hash, s.Entries.size() - 1);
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
    return s && s->Find(AKey) != FoldedNameIndex::NotFound;
}

void IniFile::EraseSection(std::string_view ASection) {
    const Section* s = FindSection(ASection);
    if (!s) return;
    FSections.erase(FSections.begin() + (s - FSections.data()));
    ReindexSections();
}

void IniFile::DeleteKey(std::string_view ASection, std::string_view AKey) {
    Section* s = FindSection(ASection);
    if (!s) return;
    const std::size_t i = s->Find(AKey);
    if (i == FoldedNameIndex::NotFound) return;
    s->Entries.erase(s->Entries.begin() + static_cast<std::ptrdiff_t>(i));
    s->Reindex();
}

void IniFile::Clear() {
    FSections.clear();
    FIndex.Clear();
}

void IniFile::SetText(std::string_view ABytes) {
    Clear();
    // Text of ASCII alone reads the same in either encoding and is parsed where it lies.
    std::string decoded;
    std::string_view text = ABytes;
    if (!IsAscii(ABytes)) {
        decoded = FEncoding == IniEncoding::Windows1250 ? DecodeFileText(ABytes) : DecodeText(ABytes);
        text = decoded;
    }
    // Two passes: the first makes the sections and counts their key lines, so that the second
    // places every entry once, without moving the ones before it.
    std::vector<std::size_t> headers; // the section of each header line, in file order
    std::vector<std::size_t> counts;
    std::size_t current = FoldedNameIndex::NotFound;
    ForEachTextLine(text, [&](std::string_view line) {
        std::string_view name, value;
        const LineKind kind = ParseLine(line, name, value);
        if (kind == LineKind::Section) {
            // Sections met twice are merged; the first value of a key wins.
            current = static_cast<std::size_t>(&AddSection(name) - FSections.data());
            headers.push_back(current);
            if (counts.size() < FSections.size()) counts.resize(FSections.size());
        } else if (kind == LineKind::Value && current != FoldedNameIndex::NotFound) {
            ++counts[current];
        }
    });
    for (std::size_t i = 0; i < counts.size(); ++i) {
        FSections[i].Entries.reserve(counts[i]);
        FSections[i].Index.Reserve(counts[i]);
    }
    std::size_t header = 0;
    Section* section = nullptr;
    ForEachTextLine(text, [&](std::string_view line) {
        std::string_view key, value;
        const LineKind kind = ParseLine(line, key, value);
        if (kind == LineKind::Section) {
            section = &FSections[headers[header++]];
        } else if (kind == LineKind::Value && section) {
            const std::uint64_t hash = FoldedHash(key);
            if (section->Find(key, hash) != FoldedNameIndex::NotFound) return;
            section->Entries.push_back(Entry{std::string(key), std::string(value)});
            section->Index.Add(hash, section->Entries.size() - 1);
        }
    });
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
    WriteFileAtomically(FFileName, FEncoding == IniEncoding::Windows1250 ? EncodeFileText(text) : text);
}

} // namespace Tavo
