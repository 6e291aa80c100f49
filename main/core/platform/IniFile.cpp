/*
 * Holds an INI document as one text buffer, plus sections whose entries point into that buffer by
 * 32-bit offset and length (Piece). Parse splits the text once into sections and keys. Reads find
 * sections and keys without regard to case through FoldedNameIndex tables, trying first the
 * section last found or the key after the one last found. Writes append new text with Keep and
 * count replaced text with Forget, which compacts the buffer once enough of it is unused. Text
 * renders the document with CRLF line ends, and UpdateFile writes it atomically.
 */
#include "main/core/platform/IniFile.h"

#include "main/core/OrvException.h"
#include "main/core/helpers/MessageValues.h"
#include "main/core/helpers/TextHelpers.h"
#include "main/core/platform/AtomicFile.h"
#include "main/core/platform/Numbers.h"
#include "main/core/platform/TextCodec.h"

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <utility>

namespace Tavo {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// Text writes "[name]" on one line, so a break inside the name would split the header.
void CheckSectionName(std::string_view AName) {
    if (HasLineBreak(AName))
        throw Orvanda::OrvEWrongOperation(
            ("IniFile: '" + ShortenedForMessage(AName) + "' cannot be a section name.").c_str());
}

// Entries keep their places in 32 bits.
void CheckTextSize(std::size_t ASize) {
    // Pieces hold offsets and lengths in 32 bits.
    if (ASize > UINT32_MAX) throw Orvanda::OrvEIOError("IniFile: the text is larger than 4 GiB.");
}

void CheckKeyName(std::string_view AKey) {
    if (!IsStorableKeyName(AKey))
        throw Orvanda::OrvEWrongOperation(
            ("IniFile: '" + ShortenedForMessage(AKey) + "' cannot be a key name.").c_str());
}

enum class LineKind { Nothing, Section, Value };

// What a line of file text holds: nothing (blank, a comment, no '=' or no key), a section header
// (AName the name between the brackets) or a key (AName, blanks around it dropped) and its value.
LineKind ParseLine(std::string_view ALine, std::string_view& AName, std::string_view& AValue) {
    std::size_t first = 0;
    while (first < ALine.size() && IsBlank(ALine[first])) ++first;
    // Blank lines and lines whose first non-blank character is ';' are comments.
    if (first == ALine.size() || ALine[first] == ';') return LineKind::Nothing;
    // A '[' line that does not end in ']' falls through and may still be a key. "[a=1" gives key
    // "[a" and value "1".
    if (ALine[first] == '[') {
        const std::string_view trimmed = TrimBlanks(ALine.substr(first));
        if (trimmed.size() >= 2 && trimmed.back() == ']') {
            AName = trimmed.substr(1, trimmed.size() - 2);
            return LineKind::Section;
        }
    }
    const std::size_t eq = ALine.find('=', first);
    if (eq == std::string_view::npos) return LineKind::Nothing;
    AName = TrimBlanks(ALine.substr(first, eq - first));
    // The value keeps any blanks after '='; only the key is trimmed.
    AValue = ALine.substr(eq + 1);
    return AName.empty() ? LineKind::Nothing : LineKind::Value;
}

// Whitespace controls; any other byte below 0x20 marks a line as odd.
bool IsAllowedControl(unsigned char c) { return c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

} // namespace

// A problem is reported only when odd lines outnumber the lines read as sections or values. With
// 10 lines, 3 values and 4 odd lines, the result is "4 of its 10 lines …". With 2 odd lines and 3
// read, the result is empty.
std::string IniTextProblem(std::string_view AText) {
    std::size_t lines = 0, odd = 0, read = 0, controlled = 0;
    std::string firstControl;
    ForEachTextLine(AText, [&](std::string_view ALine) {
        ++lines;
        const auto control = std::find_if(ALine.begin(), ALine.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20 && !IsAllowedControl(static_cast<unsigned char>(c));
        });
        if (control != ALine.end()) {
            ++odd;
            // Only the first line with a control character is described; controlled counts them
            // all.
            if (controlled++ == 0) {
                char code[8];
                std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned char>(*control));
                firstControl = std::string(code) + " on line " + std::to_string(lines);
            }
            return;
        }
        std::string_view name, value;
        if (ParseLine(ALine, name, value) != LineKind::Nothing) {
            ++read;
            return;
        }
        const std::size_t first = ALine.find_first_not_of(" \t\v\f");
        if (first != std::string_view::npos && ALine[first] != ';') ++odd;
    });
    if (odd <= read) return std::string();
    std::string problem = std::to_string(odd) + " of its " + std::to_string(lines) +
                          " lines are neither a section, a value nor a comment";
    if (controlled > 0)
        problem += " (" + std::to_string(controlled) + " with control characters, the first " + firstControl + ")";
    return problem;
}

bool IsStorableKeyName(std::string_view AKey) {
    // Keys starting with '[' or ';', or with outer blanks, would not read back as the same key, so
    // they are refused.
    return !AKey.empty() && !HasLineBreak(AKey) && AKey.find('=') == std::string_view::npos &&
           TrimBlanks(AKey).size() == AKey.size() && AKey.front() != '[' && AKey.front() != ';';
}

std::size_t IniFile::FindKey(const Section& ASection, std::string_view AKey) const {
    // Names are unique in their section, so a name that matches is the one the index would find.
    const std::size_t next = ASection.Next.Load();
    // Next is the entry after the last one found, so keys read in file order cost one compare
    // each.
    if (next < ASection.Entries.size() && SameText(KeyOf(ASection, next), AKey)) {
        ASection.Next.Store(next + 1);
        return next;
    }
    const std::size_t i = FindKey(ASection, AKey, FoldedHash(AKey));
    if (i != FoldedNameIndex::NotFound) ASection.Next.Store(i + 1);
    return i;
}

std::size_t IniFile::FindKey(const Section& ASection, std::string_view AKey, std::uint64_t AHash) const {
    return ASection.Index.Find(AKey, AHash, [&](std::size_t i) { return KeyOf(ASection, i); });
}

void IniFile::Reindex(Section& ASection) const {
    ASection.Index.Clear();
    // Erasing an entry shifts every later position down by one, so the whole table is rebuilt.
    for (std::size_t i = 0; i < ASection.Entries.size(); ++i) ASection.Index.Add(FoldedHash(KeyOf(ASection, i)), i);
}

IniFile::IniFile() = default;
IniFile::IniFile(const IniFile&) = default;
IniFile& IniFile::operator=(const IniFile&) = default;
IniFile::~IniFile() = default;

IniFile::IniFile(std::string AFileName, IniEncoding AEncoding) : FFileName(std::move(AFileName)), FEncoding(AEncoding) {
    // Without a file name, or when the file is not there, the document starts empty.
    if (FFileName.empty()) return;
    std::optional<std::string> read = ReadWholeFileIfExists(FFileName);
    if (!read) return;
    std::string bytes = std::move(*read);
    // Text of ASCII alone reads the same in either encoding and is kept as it was read.
    if (IsAscii(bytes)) {
        FText = std::move(bytes);
        Parse();
    } else {
        SetText(bytes);
    }
}

const IniFile::Section* IniFile::FindSection(std::string_view AName) const {
    const std::size_t last = FLastSection.Load();
    // A stale FLastSection only misses, because the name is compared before use.
    if (last < FSections.size() && SameText(FSections[last].Name, AName)) return &FSections[last];
    const std::size_t i = FIndex.Find(AName, [this](std::size_t k) -> std::string_view { return FSections[k].Name; });
    if (i == FoldedNameIndex::NotFound) return nullptr;
    FLastSection.Store(i);
    return &FSections[i];
}

IniFile::Section* IniFile::FindSection(std::string_view AName) {
    return const_cast<Section*>(std::as_const(*this).FindSection(AName));
}

IniFile::Section& IniFile::AddSection(std::string_view AName) {
    if (Section* s = FindSection(AName)) return *s;
    // push_back may move FSections, so pointers from earlier FindSection calls must not be kept
    // across it.
    FSections.push_back(Section{std::string(AName), {}, {}, {}});
    FIndex.Add(FoldedHash(AName), FSections.size() - 1);
    return FSections.back();
}

void IniFile::ReindexSections() {
    FIndex.Clear();
    for (std::size_t i = 0; i < FSections.size(); ++i) FIndex.Add(FoldedHash(FSections[i].Name), i);
}

IniFile::Piece IniFile::Keep(std::string_view AText) {
    // The check runs before anything is appended, so an oversized text throws and changes nothing.
    // The append may move FText and leave earlier views dangling.
    CheckTextSize(FText.size() + AText.size());
    const Piece piece{static_cast<std::uint32_t>(FText.size()), static_cast<std::uint32_t>(AText.size())};
    FText.append(AText);
    return piece;
}

void IniFile::Forget(Piece APiece) {
    FUnused += APiece.Length;
    // A document written over and over (the settings store) would otherwise keep every old value.
    if (FUnused < 4096 || 2 * FUnused < FText.size()) return;
    std::string text;
    text.reserve(FText.size() - FUnused);
    const auto copy = [&](Piece& APart) {
        const std::size_t at = text.size();
        text.append(View(APart));
        APart.At = static_cast<std::uint32_t>(at);
    };
    // Only live keys and values are copied and their offsets rewritten; section names live in
    // their own strings.
    for (Section& s : FSections)
        for (Entry& e : s.Entries) {
            copy(e.Key);
            copy(e.Value);
        }
    FText = std::move(text);
    FUnused = 0;
}

std::string IniFile::ReadString(std::string_view ASection, std::string_view AKey, std::string_view ADefault) const {
    return std::string(ReadView(ASection, AKey, ADefault));
}

std::string_view IniFile::ReadView(std::string_view ASection, std::string_view AKey, std::string_view ADefault) const {
    const Section* s = FindSection(ASection);
    const std::size_t i = s ? FindKey(*s, AKey) : FoldedNameIndex::NotFound;
    // The view points into FText and stays valid only until the next write.
    return i == FoldedNameIndex::NotFound ? ADefault : View(s->Entries[i].Value);
}

int IniFile::ReadInteger(std::string_view ASection, std::string_view AKey, int ADefault) const {
    // A missing key gives empty text, which is passed to StrToIntDef together with ADefault.
    return StrToIntDef(ReadView(ASection, AKey, ""), ADefault);
}

bool IniFile::ReadBool(std::string_view ASection, std::string_view AKey, bool ADefault) const {
    // Any nonzero integer reads as true; the default goes in as 1 or 0.
    return ReadInteger(ASection, AKey, ADefault ? 1 : 0) != 0;
}

double IniFile::ReadFloat(std::string_view ASection, std::string_view AKey, double ADefault) const {
    const std::string_view text = ReadView(ASection, AKey, "");
    double v = 0;
    // An empty value, or one that does not parse, gives ADefault.
    if (text.empty() || !TryStrToFloatAnySeparator(text, v)) return ADefault;
    return v;
}

void IniFile::WriteString(std::string_view ASection, std::string_view AKey, std::string_view AValue) {
    CheckSectionName(ASection);
    CheckKeyName(AKey);
    // Copies first: the texts may be views into this document, which the write moves.
    const std::string key(AKey);
    std::string value(AValue);
    // Line breaks become spaces so the value stays on one line in Text(). "a\r\nb" becomes "a  b".
    for (char& c : value)
        if (c == '\r' || c == '\n') c = ' ';
    const std::size_t section = static_cast<std::size_t>(&AddSection(ASection) - FSections.data());
    // One hash serves both the search and the Add below.
    const std::uint64_t hash = FoldedHash(key);
    const std::size_t i = FindKey(FSections[section], key, hash);
    if (i != FoldedNameIndex::NotFound) {
        const Piece old = FSections[section].Entries[i].Value;
        // The new value is kept before the old one is forgotten. Forget may compact and rewrite
        // every piece, including the new one; the old piece is only counted.
        FSections[section].Entries[i].Value = Keep(value);
        Forget(old);
        return;
    }
    const Piece keyPiece = Keep(key);
    const Piece valuePiece = Keep(value);
    Section& s = FSections[section];
    s.Entries.push_back(Entry{keyPiece, valuePiece});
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
    // Sections come in document order, which Parse takes from their first headers and
    // OrderSections can change.
    for (const Section& s : FSections) out.push_back(s.Name);
    return out;
}

std::vector<std::string> IniFile::ReadSection(std::string_view ASection) const {
    std::vector<std::string> out;
    if (const Section* s = FindSection(ASection))
        for (const Entry& e : s->Entries) out.emplace_back(View(e.Key));
    return out;
}

std::vector<std::string> IniFile::ReadSectionValues(std::string_view ASection) const {
    std::vector<std::string> out;
    if (const Section* s = FindSection(ASection)) {
        out.reserve(s->Entries.size());
        for (const Entry& e : s->Entries) {
            std::string line;
            line.reserve(e.Key.Length + 1 + e.Value.Length);
            line.append(View(e.Key)).append(1, '=').append(View(e.Value));
            out.push_back(std::move(line));
        }
    }
    return out;
}

bool IniFile::SectionExists(std::string_view ASection) const { return FindSection(ASection) != nullptr; }

bool IniFile::ValueExists(std::string_view ASection, std::string_view AKey) const {
    const Section* s = FindSection(ASection);
    return s && FindKey(*s, AKey) != FoldedNameIndex::NotFound;
}

void IniFile::EraseSection(std::string_view ASection) {
    const Section* s = FindSection(ASection);
    if (!s) return;
    std::size_t unused = 0;
    // The erased entries' bytes become unused. Forget with an empty piece adds nothing and only
    // checks whether to compact.
    for (const Entry& e : s->Entries) unused += e.Key.Length + e.Value.Length;
    FSections.erase(FSections.begin() + (s - FSections.data()));
    // Later sections shift down by one, so the section index is rebuilt.
    ReindexSections();
    FUnused += unused;
    Forget(Piece{});
}

void IniFile::DeleteKey(std::string_view ASection, std::string_view AKey) {
    Section* s = FindSection(ASection);
    if (!s) return;
    const std::size_t i = FindKey(*s, AKey);
    if (i == FoldedNameIndex::NotFound) return;
    // Copied before the erase, which would otherwise leave the reference pointing at the next
    // entry.
    const Entry gone = s->Entries[i];
    s->Entries.erase(s->Entries.begin() + static_cast<std::ptrdiff_t>(i));
    Reindex(*s);
    FUnused += gone.Key.Length;
    Forget(gone.Value);
}

void IniFile::OrderSections(const std::vector<std::string>& ANames) {
    std::vector<std::size_t> order;
    order.reserve(ANames.size());
    std::vector<bool> taken(FSections.size(), false);
    for (const std::string& name : ANames) {
        const Section* s = FindSection(name);
        const std::size_t i = s ? static_cast<std::size_t>(s - FSections.data()) : FSections.size();
        // An unknown name, or one naming a section already placed, throws before anything is
        // moved.
        if (i == FSections.size() || taken[i])
            throw Orvanda::OrvEWrongOperation(("IniFile: the section '" + name + "' cannot be placed.").c_str());
        taken[i] = true;
        order.push_back(i);
    }
    // For sections A, B and C, the names {"c", "a"} pass the loop but fail here.
    if (order.size() != FSections.size()) throw Orvanda::OrvEWrongOperation("IniFile: an order must name every section.");
    std::vector<Section> sections;
    sections.reserve(FSections.size());
    for (const std::size_t i : order) sections.push_back(std::move(FSections[i]));
    FSections = std::move(sections);
    ReindexSections();
    // Section 0 is a valid position for the cache; the name check guards its use.
    FLastSection.Store(0);
}

// The file name and encoding are kept.
void IniFile::Clear() {
    FSections.clear();
    FIndex.Clear();
    FText.clear();
    FUnused = 0;
}

void IniFile::SetText(std::string_view ABytes) {
    // Decoded into a text of our own first: ABytes may be this document's own text.
    std::string text;
    // UTF-8 mode decodes as UTF-8, including UTF-16 after its mark. Otherwise UTF-16 is tried
    // first, then DecodeFileText.
    if (IsAscii(ABytes))
        text.assign(ABytes);
    else if (FEncoding == IniEncoding::Utf8)
        text = DecodeUtf8FileText(ABytes); // UTF-16 after its mark included
    else if (!DecodeUtf16(ABytes, text))
        text = DecodeFileText(ABytes);
    Clear();
    FText = std::move(text);
    Parse();
}

void IniFile::Parse() {
    // The lines are split once into their sections; the entries are placed after counting them, so
    // that no list grows on the way.
    CheckTextSize(FText.size());
    struct KeyLine {
        std::uint32_t Section;
        IniFile::Entry Place;
    };
    std::vector<KeyLine> lines;
    lines.reserve(FText.size() / 16); // about a line's length in the program's files
    std::vector<std::size_t> counts;
    // Key lines before the first section header have no section and are dropped.
    std::size_t current = FoldedNameIndex::NotFound;
    const char* const base = FText.data();
    const auto pieceOf = [base](std::string_view APart) {
        return Piece{static_cast<std::uint32_t>(APart.data() - base), static_cast<std::uint32_t>(APart.size())};
    };
    ForEachTextLine(FText, [&](std::string_view line) {
        std::string_view name, value;
        const LineKind kind = ParseLine(line, name, value);
        if (kind == LineKind::Section) {
            // Sections met twice are merged; the first value of a key wins.
            current = static_cast<std::size_t>(&AddSection(name) - FSections.data());
            // Only a newly added section grows counts, starting it at zero.
            if (counts.size() < FSections.size()) counts.resize(FSections.size());
        } else if (kind == LineKind::Value && current != FoldedNameIndex::NotFound) {
            lines.push_back(KeyLine{static_cast<std::uint32_t>(current), {pieceOf(name), pieceOf(value)}});
            ++counts[current];
        }
    });
    for (std::size_t i = 0; i < counts.size(); ++i) {
        FSections[i].Entries.reserve(counts[i]);
        FSections[i].Index.Reserve(counts[i]);
    }
    for (const KeyLine& line : lines) {
        Section& section = FSections[line.Section];
        const std::string_view key = View(line.Place.Key);
        if (section.Index.AddIfNew(key, FoldedHash(key), section.Entries.size(),
                                   [&](std::size_t i) { return KeyOf(section, i); }) != FoldedNameIndex::NotFound) {
            // A repeated key's bytes stay in FText but are counted as unused, so Forget can
            // reclaim them later.
            FUnused += line.Place.Key.Length + line.Place.Value.Length;
            continue;
        }
        section.Entries.push_back(line.Place);
    }
}

// Comments and unread lines are not kept, and each section ends with a blank line, so the output
// can differ from the text that was read.
std::string IniFile::Text() const {
    std::string out;
    for (const Section& s : FSections) {
        out += '[';
        out += s.Name;
        out += "]\r\n";
        for (const Entry& e : s.Entries) {
            out += View(e.Key);
            out += '=';
            out += View(e.Value);
            out += "\r\n";
        }
        out += "\r\n";
    }
    return out;
}

void IniFile::UpdateFile() const {
    if (FFileName.empty()) throw Orvanda::OrvEIOError("IniFile: no file name to write to.");
    const std::string text = Text();
    // Encoded as Windows-1250 when that encoding was chosen; otherwise the text is written as it
    // is.
    WriteFileAtomically(FFileName, FEncoding == IniEncoding::Windows1250 ? EncodeFileText(text) : text);
}

} // namespace Tavo
