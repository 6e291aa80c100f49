#pragma once
// INI text held in memory: sections and keys in first-write order, case-insensitive look-up,
// the first '=' splits a line, values kept exactly (no blanks trimmed), CR LF written, CR LF, LF
// or CR read. UpdateFile writes the whole file atomically. Not thread-safe.
#include "main/core/platform/FoldedNameIndex.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tavo {

// How a kind of file is read and written.
// Either kind reads UTF-16 after its byte-order mark (what an editor saves as "Unicode").
enum class IniEncoding {
    // Files the program writes in UTF-8 (solution files, the settings store): read as UTF-8 (a
    // byte-order mark dropped), a line that is no valid UTF-8 alone as Windows-1250, a file that is
    // mostly no UTF-8 as Windows-1250 (DecodeUtf8FileText); written in UTF-8.
    Utf8,
    // Files of the Windows-1250 kinds (signal definitions, network configurations): read as
    // Windows-1250 unless they start with a byte-order mark; written in Windows-1250 when the code
    // page holds every character, else as UTF-8 after the byte-order mark (EncodeFileText).
    Windows1250
};

// True for a text that can be stored as a key name: not empty, no line break, no '=', no blank at
// either end, not starting with '[' or ';' (which would read back as a section or a comment).
bool IsStorableKeyName(std::string_view AKey);

// Why decoded file text cannot be taken as INI text, or an empty text when it can. Reading such a
// text would find next to nothing in it, and writing the document back would lose the file. The
// test is narrow, so that a file edited by hand with an odd line or a stray byte still reads: the
// text does not parse when its odd lines outnumber the sections and values it holds. A line is
// odd when it is neither blank, a comment, a section header nor name=value, or when it holds a
// control character other than tab, line feed, carriage return, vertical tab and form feed
// (binary data, UTF-16 without its mark).
std::string IniTextProblem(std::string_view AText);

class IniFile {
public:
    // An empty document without a file.
    IniFile();
    // Loads AFileName (a missing file reads empty); throws OrvEIOError when an existing file cannot be read.
    explicit IniFile(std::string AFileName, IniEncoding AEncoding = IniEncoding::Utf8);
    IniFile(const IniFile&);
    IniFile& operator=(const IniFile&);
    ~IniFile();

    // The file that UpdateFile writes.
    const std::string& FileName() const { return FFileName; }
    // Changes the file that UpdateFile writes (the contents stay).
    void SetFileName(std::string AFileName) { FFileName = std::move(AFileName); }
    // Encoding used by SetText and UpdateFile from now on.
    void SetEncoding(IniEncoding AEncoding) { FEncoding = AEncoding; }

    // The value of a key, or ADefault when the section or the key is missing.
    std::string ReadString(std::string_view ASection, std::string_view AKey, std::string_view ADefault) const;
    // ReadString without a copy: the view lasts until the document or ADefault changes.
    std::string_view ReadView(std::string_view ASection, std::string_view AKey, std::string_view ADefault) const;
    // Decimal integer; ADefault when missing, empty or not a number.
    int ReadInteger(std::string_view ASection, std::string_view AKey, int ADefault) const;
    // Integer read that counts as true when not 0; ADefault when missing or not a number.
    bool ReadBool(std::string_view ASection, std::string_view AKey, bool ADefault) const;
    // Number with either decimal separator; ADefault when missing, empty or not a number.
    double ReadFloat(std::string_view ASection, std::string_view AKey, double ADefault) const;

    // Sets a value (section and key are added at the end when new). A line break in the value
    // becomes a blank; a section or key name that cannot be stored throws OrvEWrongOperation.
    void WriteString(std::string_view ASection, std::string_view AKey, std::string_view AValue);
    // Writes the integer in decimal.
    void WriteInteger(std::string_view ASection, std::string_view AKey, long long AValue);
    // Writes "1" or "0".
    void WriteBool(std::string_view ASection, std::string_view AKey, bool AValue);
    // Writes the general 15-digit number text with the current decimal separator.
    void WriteFloat(std::string_view ASection, std::string_view AKey, double AValue);

    // Section names in file order.
    std::vector<std::string> ReadSections() const;
    // Key names of a section in order (empty for a missing section).
    std::vector<std::string> ReadSection(std::string_view ASection) const;
    // The section's lines as "key=value" in order (empty for a missing section).
    std::vector<std::string> ReadSectionValues(std::string_view ASection) const;
    // True when the section exists.
    bool SectionExists(std::string_view ASection) const;
    // True when the key exists in the section.
    bool ValueExists(std::string_view ASection, std::string_view AKey) const;
    // Removes a section with all its keys (nothing when missing).
    void EraseSection(std::string_view ASection);
    // Removes one key (nothing when missing).
    void DeleteKey(std::string_view ASection, std::string_view AKey);
    // Removes everything.
    void Clear();
    // Puts the sections in the order of ANames, which names every section once (in any case);
    // throws OrvEWrongOperation (and changes nothing) for any other list.
    void OrderSections(const std::vector<std::string>& ANames);

    // Replaces the contents with parsed file text (bytes read as the encoding says).
    void SetText(std::string_view ABytes);
    // The document as file text in UTF-8 with CR LF line ends.
    std::string Text() const;
    // Writes the whole document to FileName() atomically; throws OrvEIOError (old file unchanged).
    void UpdateFile() const;

private:
    // Where the next look-up probably lands: readers mostly ask for the keys of a section in the
    // order they were written, so the entry after the last one found is tried before the index.
    // Only a guess, checked by comparing the name; relaxed atomics keep concurrent reads sound.
    struct LookupHint {
        mutable std::atomic<std::size_t> Position{0};
        LookupHint() = default;
        LookupHint(const LookupHint& AOther) : Position(AOther.Load()) {}
        LookupHint& operator=(const LookupHint& AOther) {
            Store(AOther.Load());
            return *this;
        }
        std::size_t Load() const { return Position.load(std::memory_order_relaxed); }
        void Store(std::size_t APosition) const { Position.store(APosition, std::memory_order_relaxed); }
    };
    // Every key and value lies in one text (FText): a file's text is kept as it was read and the
    // entries point into it, so loading allocates nothing per line. A write appends its text.
    struct Piece {
        std::uint32_t At = 0, Length = 0; // a text is at most 4 GiB (checked)
    };
    struct Entry {
        Piece Key, Value;
    };
    struct Section {
        std::string Name;
        std::vector<Entry> Entries;
        FoldedNameIndex Index; // keys -> entries
        LookupHint Next;       // the entry after the last one looked up
    };
    std::string_view View(Piece APiece) const { return {FText.data() + APiece.At, APiece.Length}; }
    std::string_view KeyOf(const Section& ASection, std::size_t AEntry) const { return View(ASection.Entries[AEntry].Key); }
    // A look-up by a reader (tries the hint first), and by the index alone.
    std::size_t FindKey(const Section& ASection, std::string_view AKey) const;
    std::size_t FindKey(const Section& ASection, std::string_view AKey, std::uint64_t AHash) const;
    const Section* FindSection(std::string_view AName) const;
    Section* FindSection(std::string_view AName);
    Section& AddSection(std::string_view AName);
    void ReindexSections();
    void Reindex(Section& ASection) const;
    // Appends a text to FText; AText must not lie in FText.
    Piece Keep(std::string_view AText);
    // Counts text no entry refers to any more, and rewrites FText once that is most of it.
    void Forget(Piece APiece);
    // Splits FText into sections and entries (the document is empty before).
    void Parse();

    std::string FFileName;
    IniEncoding FEncoding = IniEncoding::Utf8;
    std::vector<Section> FSections;
    FoldedNameIndex FIndex; // section names -> sections
    LookupHint FLastSection;
    std::string FText;
    std::size_t FUnused = 0; // bytes of FText that no entry refers to
};

} // namespace Tavo
