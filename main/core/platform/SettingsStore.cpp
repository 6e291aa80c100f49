#include "main/core/platform/SettingsStore.h"

#include "main/core/OrvException.h"
#include "main/core/helpers/TextHelpers.h"
#include "main/core/platform/AtomicFile.h"
#include "main/core/platform/FileLock.h"
#include "main/core/platform/Folders.h"
#include "main/core/platform/Numbers.h"
#include "main/core/platform/TextCodec.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Tavo {

namespace {

constexpr const char* KRootSection = "\\";

// The non-empty parts of a path of keys.
std::vector<std::string_view> SplitPath(std::string_view AKey) {
    std::vector<std::string_view> parts;
    std::size_t pos = 0;
    while (pos <= AKey.size()) {
        std::size_t next = AKey.find('\\', pos);
        if (next == std::string_view::npos) next = AKey.size();
        if (next > pos) parts.push_back(AKey.substr(pos, next - pos));
        pos = next + 1;
    }
    return parts;
}

// The section of a key given by its parts (names as the caller knows them, unescaped); a leading
// "Software\Orvanda\Tavo" is the program's key itself.
template <typename Text>
std::string SectionOfParts(std::vector<Text> AParts) {
    static const char* prefix[] = {"Software", "Orvanda", "Tavo"};
    if (AParts.size() >= 3 && SameText(AParts[0], prefix[0]) && SameText(AParts[1], prefix[1]) &&
        SameText(AParts[2], prefix[2]))
        AParts.erase(AParts.begin(), AParts.begin() + 3);
    if (AParts.empty()) return KRootSection;
    std::string out;
    for (const Text& p : AParts) {
        if (!out.empty()) out += '\\';
        out += EscapeSettingsText(p, true);
    }
    return out;
}

// The section that stores a key.
std::string SectionOf(std::string_view AKey) { return SectionOfParts(SplitPath(AKey)); }

// The section that a section name of the file stands for: blanks around each part (written by
// hand) dropped, each part in the store's own escaped spelling.
std::string CanonicalSection(std::string_view ASection) {
    if (ASection == KRootSection) return KRootSection;
    std::vector<std::string> parts;
    for (std::string_view part : SplitPath(ASection))
        if (const std::string_view name = TrimBlanks(part); !name.empty()) parts.push_back(UnescapeSettingsText(name));
    return SectionOfParts(std::move(parts));
}

// The value name that a key of the file stands for, in the store's own spelling.
std::string CanonicalName(std::string_view AKey) {
    return EscapeSettingsText(UnescapeSettingsText(TrimBlanks(AKey)), true);
}

// The store with every section and value name in the store's own spelling, so that every name it
// lists can be read and deleted through it; names that meet are merged (the first value wins).
IniFile WithCanonicalNames(IniFile AIni) {
    const std::vector<std::string> sections = AIni.ReadSections();
    const bool canonical = std::all_of(sections.begin(), sections.end(), [&](const std::string& section) {
        const std::vector<std::string> keys = AIni.ReadSection(section);
        return CanonicalSection(section) == section &&
               std::all_of(keys.begin(), keys.end(), [](const std::string& key) { return CanonicalName(key) == key; });
    });
    if (canonical) return AIni;
    std::string text;
    for (const std::string& section : sections) {
        text += "[" + CanonicalSection(section) + "]\r\n";
        for (const std::string& key : AIni.ReadSection(section))
            text += CanonicalName(key) + "=" + std::string(AIni.ReadView(section, key, "")) + "\r\n";
    }
    IniFile out;
    out.SetText(text);
    return out;
}

bool IsBelow(const std::string& ASection, const std::string& AParent, std::string& ARest) {
    if (AParent == KRootSection) {
        if (ASection == KRootSection) return false;
        ARest = ASection;
        return true;
    }
    if (ASection.size() <= AParent.size() + 1 || ASection[AParent.size()] != '\\') return false;
    if (!SameText(std::string_view(ASection).substr(0, AParent.size()), AParent)) return false;
    ARest = ASection.substr(AParent.size() + 1);
    return true;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

void CheckName(std::string_view AName) {
    if (AName.empty()) throw Orvanda::OrvEWrongOperation("Settings: a value needs a name.");
}

std::string LockFileOf(const std::string& AFileName) { return AFileName + ".lock"; }

// Why no file can be made in AFolder (in the folder that would hold it, when it is missing, since
// the write creates it); empty when one can.
std::string FolderWriteProblem(std::string AFolder) {
    struct stat st {};
    while (::stat(AFolder.c_str(), &st) != 0) {
        if (errno != ENOENT) return "the folder " + AFolder + " cannot be reached (" + std::strerror(errno) + ")";
        const std::string parent = ContainingFolder(AFolder);
        if (parent == AFolder) return std::string();
        AFolder = parent;
    }
    if (!S_ISDIR(st.st_mode)) return AFolder + " is no folder";
    // As for files, a folder without its owner's write bit counts as read-only for its owner and
    // for root alike.
    const bool owner = ::geteuid() == 0 || st.st_uid == ::geteuid();
    if (owner && !(st.st_mode & S_IWUSR)) return "the folder " + AFolder + " is not writable";
    if (::access(AFolder.c_str(), W_OK | X_OK) != 0)
        return "the folder " + AFolder + " is not writable (" + std::strerror(errno) + ")";
    return std::string();
}

// "10 s", "250 ms".
std::string DurationText(std::chrono::milliseconds AWait) {
    if (AWait.count() % 1000 == 0) return std::to_string(AWait.count() / 1000) + " s";
    return std::to_string(AWait.count()) + " ms";
}

void MakeFolderOf(const std::string& AFileName) { ForceDirectories(ContainingFolder(AFileName)); }

[[noreturn]] void ThrowDoesNotParse(const std::string& AFileName, const std::string& AProblem) {
    const std::string text = "The settings file " + AFileName + " does not parse: " + AProblem + ".";
    throw Orvanda::OrvEConversionError(text.c_str());
}

// The store as its file holds it now; none when there is no file (also one removed from outside a
// moment ago). Throws OrvEIOError when the file cannot be read and OrvEConversionError when it does
// not parse.
std::optional<IniFile> ReadStoreFile(const std::string& AFileName) {
    if (AFileName.empty()) return std::nullopt;
    const std::optional<std::string> read = ReadWholeFileIfExists(AFileName);
    if (!read) return std::nullopt;
    const std::string& bytes = *read;
    std::string text;
    if (!HasUtf16Mark(bytes))
        text = DecodeUtf8FileText(bytes);
    else if (!DecodeUtf16(bytes, text))
        ThrowDoesNotParse(AFileName, "it is no well-formed UTF-16 text");
    const std::string problem = IniTextProblem(text);
    if (!problem.empty()) ThrowDoesNotParse(AFileName, problem);
    IniFile ini;
    ini.SetText(text);
    return WithCanonicalNames(std::move(ini));
}

// True when two stored values hold the same text (also in other escaped spellings, as a file
// edited by hand may have them).
bool SameStoredText(std::string_view A, std::string_view B) {
    return A == B || UnescapeSettingsText(A) == UnescapeSettingsText(B);
}

bool Contains(const std::vector<std::string>& ANames, std::string_view AName) {
    return std::any_of(ANames.begin(), ANames.end(), [&](const std::string& n) { return SameText(n, AName); });
}

// Applies to ATarget (the file as it is now) what changed from ABase to AWork: values set to
// another text, values deleted, and sections erased (of those only the values ABase knew go, so a
// value that another writer added stays with its section). A renewed section replaces the file's
// whole. A section that ABase knew and the file no longer holds was erased by another writer: the
// changes made in it are dropped, so that no half of it comes back. Answers the number of changes;
// a null ATarget only counts.
std::size_t ApplyChanges(const IniFile& ABase, const IniFile& AWork, const std::vector<std::string>& ARenewed,
                         IniFile* ATarget) {
    std::size_t changes = 0;
    for (const std::string& section : AWork.ReadSections()) {
        const bool known = ABase.SectionExists(section);
        if (Contains(ARenewed, section)) {
            ++changes;
            if (!ATarget) continue;
            ATarget->EraseSection(section);
            for (const std::string& key : AWork.ReadSection(section))
                ATarget->WriteString(section, key, AWork.ReadView(section, key, ""));
            continue;
        }
        const bool erasedElsewhere = known && ATarget && !ATarget->SectionExists(section);
        for (const std::string& key : AWork.ReadSection(section)) {
            const std::string_view value = AWork.ReadView(section, key, "");
            if (known && ABase.ValueExists(section, key) && SameStoredText(ABase.ReadView(section, key, ""), value))
                continue;
            ++changes;
            if (ATarget && !erasedElsewhere) ATarget->WriteString(section, key, value);
        }
        if (!known) continue;
        for (const std::string& key : ABase.ReadSection(section)) {
            if (AWork.ValueExists(section, key)) continue;
            ++changes;
            if (ATarget) ATarget->DeleteKey(section, key);
        }
    }
    for (const std::string& section : ABase.ReadSections()) {
        if (AWork.SectionExists(section)) continue;
        ++changes;
        if (!ATarget) continue;
        for (const std::string& key : ABase.ReadSection(section)) ATarget->DeleteKey(section, key);
        if (ATarget->ReadSection(section).empty()) ATarget->EraseSection(section);
    }
    return changes;
}

// Puts ATarget's sections in AWork's order, as a single program's write would have them (the
// list of marker definitions is the order of its keys); a section only ATarget has, written by
// another program, stays after the section it follows there.
void FollowSectionOrder(const IniFile& AWork, IniFile& ATarget) {
    const std::vector<std::string> target = ATarget.ReadSections();
    std::vector<std::string> leading;                            // only in ATarget, before any shared one
    std::vector<std::pair<std::string, std::string>> following; // (shared section, section only in ATarget)
    const std::string* shared = nullptr;
    for (const std::string& section : target) {
        if (AWork.SectionExists(section))
            shared = &section;
        else if (shared)
            following.emplace_back(*shared, section);
        else
            leading.push_back(section);
    }
    std::vector<std::string> order = leading;
    for (const std::string& section : AWork.ReadSections()) {
        if (!ATarget.SectionExists(section)) continue;
        order.push_back(section);
        for (const auto& [after, own] : following)
            if (SameText(after, section)) order.push_back(own);
    }
    ATarget.OrderSections(order);
}

} // namespace

std::string SetAsideSettingsFile(const std::string& AFileName, std::string_view AWhy) {
    // The file itself is set aside, not a link to it, so that a linked store (a dotfiles set-up)
    // keeps its link and the next save writes the link's target anew.
    std::string file;
    try {
        file = ResolveFileLinks(AFileName);
    } catch (const Orvanda::OrvException&) {
        return std::string();
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = file + "." + std::string(AWhy) + "-" + stamp;
    std::string target = base;
    // Two failures within one second keep both copies.
    for (int n = 2; ::access(target.c_str(), F_OK) == 0 && n < 100; ++n) target = base + "-" + std::to_string(n);
    if (std::rename(file.c_str(), target.c_str()) != 0) return std::string();
    return target;
}

std::string EscapeSettingsText(std::string_view AText, bool AName) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(AText.size());
    for (std::size_t i = 0; i < AText.size(); ++i) {
        const auto c = static_cast<unsigned char>(AText[i]);
        if (c >= 0x80) {
            // A well-formed character stays as it is; any other byte is escaped, so that the file
            // stays UTF-8 (and is read as such) and the byte comes back as it was.
            const std::size_t length = Utf8CharLength(AText, i);
            if (length > 0) {
                out.append(AText.substr(i, length));
                i += length - 1;
                continue;
            }
        }
        const bool outer = i == 0 || i + 1 == AText.size();
        bool escape = c == '%' || c >= 0x7F || (c < 0x20 && (AName || c != '\t'));
        if (AName)
            escape = escape || c == '=' || c == '\\' || (i == 0 && (c == '[' || c == ';')) || (outer && c == ' ');
        if (escape) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string UnescapeSettingsText(std::string_view AText) {
    std::string out;
    out.reserve(AText.size());
    for (std::size_t i = 0; i < AText.size(); ++i) {
        if (AText[i] == '%' && i + 2 < AText.size() && HexValue(AText[i + 1]) >= 0 && HexValue(AText[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(AText[i + 1]) * 16 + HexValue(AText[i + 2]));
            i += 2;
        } else {
            out += AText[i];
        }
    }
    return out;
}

SettingsStore::SettingsStore(std::string AFileName) : FFileName(std::move(AFileName)) {
    if (std::optional<IniFile> stored = ReadStoreFile(FFileName)) FIni = std::move(*stored);
    FBase = FIni;
}

std::unique_ptr<SettingsStore> SettingsStore::Open(std::string AFileName) {
    try {
        return std::make_unique<SettingsStore>(AFileName);
    } catch (const Orvanda::OrvException&) {
        if (AFileName.empty()) throw;
    }
    // Under the lock, so that of two programs starting on one damaged file one sets it aside and
    // the other opens what the first left. Without a lock (a read-only folder) the file cannot be
    // renamed either, and the attempt below says so.
    std::optional<FileLock> lock;
    try {
        lock.emplace(LockFileOf(AFileName), SettingsLockWait);
    } catch (const Orvanda::OrvException&) {
    }
    std::string notice;
    try {
        return std::make_unique<SettingsStore>(AFileName);
    } catch (const Orvanda::OrvEConversionError& e) {
        const std::string aside = SetAsideSettingsFile(AFileName, "unparsable");
        if (aside.empty()) throw;
        notice = std::string(e.Message()) + " It has been kept as " + aside +
                 ", and the program runs with the default settings.";
    } catch (const Orvanda::OrvException& e) {
        const std::string aside = SetAsideSettingsFile(AFileName, "unreadable");
        if (aside.empty()) throw;
        notice = "The settings file " + AFileName + " cannot be read (" + e.Message() + "). It has been kept as " +
                 aside + ", and the program runs with the default settings.";
    }
    auto store = std::make_unique<SettingsStore>(AFileName);
    store->AddNotice(notice);
    return store;
}

void SettingsStore::AddNotice(const std::string& AText) {
    // Also logged: a write at exit has nobody left to show it to.
    std::cerr << "Tavo: " << AText << '\n';
    FNotices.push_back(AText);
}

std::vector<std::string> SettingsStore::TakeNotices() {
    std::lock_guard<std::recursive_mutex> guard(FLock);
    return std::exchange(FNotices, {});
}

std::string SettingsStore::DefaultFileName() { return ConfigFolder() + "/tavo.ini"; }

std::string SettingsStore::ReadString(std::string_view AKey, std::string_view AName, std::string_view ADefault) const {
    std::lock_guard<std::recursive_mutex> guard(FLock);
    const std::string section = SectionOf(AKey);
    const std::string name = EscapeSettingsText(AName, true);
    if (AName.empty() || !FIni.ValueExists(section, name)) return std::string(ADefault);
    return UnescapeSettingsText(FIni.ReadString(section, name, ""));
}

int SettingsStore::ReadInteger(std::string_view AKey, std::string_view AName, int ADefault) const {
    return StrToIntDef(ReadString(AKey, AName, ""), ADefault);
}

bool SettingsStore::ReadBool(std::string_view AKey, std::string_view AName, bool ADefault) const {
    return ReadInteger(AKey, AName, ADefault ? 1 : 0) != 0;
}

double SettingsStore::ReadFloat(std::string_view AKey, std::string_view AName, double ADefault) const {
    if (!ValueExists(AKey, AName)) return ADefault;
    double v = 0;
    return TryStrToFloatAnySeparator(ReadString(AKey, AName, ""), v) ? v : ADefault;
}

void SettingsStore::WriteString(std::string_view AKey, std::string_view AName, std::string_view AValue) {
    CheckName(AName);
    std::lock_guard<std::recursive_mutex> guard(FLock);
    FIni.WriteString(SectionOf(AKey), EscapeSettingsText(AName, true), EscapeSettingsText(AValue, false));
    Changed();
}

void SettingsStore::WriteInteger(std::string_view AKey, std::string_view AName, long long AValue) {
    WriteString(AKey, AName, IntToStr(AValue));
}

void SettingsStore::WriteBool(std::string_view AKey, std::string_view AName, bool AValue) {
    WriteString(AKey, AName, AValue ? "1" : "0");
}

void SettingsStore::WriteFloat(std::string_view AKey, std::string_view AName, double AValue) {
    WriteString(AKey, AName, FloatToStr(AValue));
}

bool SettingsStore::KeyExists(std::string_view AKey) const {
    std::lock_guard<std::recursive_mutex> guard(FLock);
    const std::string section = SectionOf(AKey);
    if (FIni.SectionExists(section)) return true;
    std::string rest;
    for (const std::string& s : FIni.ReadSections())
        if (IsBelow(s, section, rest)) return true;
    return false;
}

bool SettingsStore::ValueExists(std::string_view AKey, std::string_view AName) const {
    std::lock_guard<std::recursive_mutex> guard(FLock);
    return !AName.empty() && FIni.ValueExists(SectionOf(AKey), EscapeSettingsText(AName, true));
}

std::vector<std::string> SettingsStore::ValueNames(std::string_view AKey) const {
    std::lock_guard<std::recursive_mutex> guard(FLock);
    std::vector<std::string> out;
    for (const std::string& n : FIni.ReadSection(SectionOf(AKey))) out.push_back(UnescapeSettingsText(n));
    return out;
}

std::vector<std::string> SettingsStore::SubKeys(std::string_view AKey) const {
    std::lock_guard<std::recursive_mutex> guard(FLock);
    const std::string section = SectionOf(AKey);
    std::vector<std::string> out;
    std::vector<std::string> seen;
    std::string rest;
    for (const std::string& s : FIni.ReadSections()) {
        if (!IsBelow(s, section, rest)) continue;
        std::string child = rest.substr(0, rest.find('\\'));
        std::string folded = FoldCase(child);
        bool known = false;
        for (const std::string& f : seen) known = known || f == folded;
        if (known) continue;
        seen.push_back(folded);
        out.push_back(UnescapeSettingsText(child));
    }
    return out;
}

void SettingsStore::EraseKey(std::string_view AKey) {
    std::lock_guard<std::recursive_mutex> guard(FLock);
    const std::string section = SectionOf(AKey);
    bool changed = FIni.SectionExists(section);
    FIni.EraseSection(section);
    std::string rest;
    for (const std::string& s : FIni.ReadSections())
        if (IsBelow(s, section, rest)) {
            FIni.EraseSection(s);
            changed = true;
        }
    if (changed) Changed();
}

void SettingsStore::DeleteValue(std::string_view AKey, std::string_view AName) {
    std::lock_guard<std::recursive_mutex> guard(FLock);
    const std::string section = SectionOf(AKey);
    const std::string name = EscapeSettingsText(AName, true);
    if (AName.empty() || !FIni.ValueExists(section, name)) return;
    FIni.DeleteKey(section, name);
    Changed();
}

void SettingsStore::RenewKey(std::string_view AKey) {
    std::lock_guard<std::recursive_mutex> guard(FLock);
    const std::string section = SectionOf(AKey);
    FIni.EraseSection(section);
    if (!Contains(FRenewed, section)) FRenewed.push_back(section);
    // Nothing is written yet: the key's values follow.
    FDirty = true;
}

void SettingsStore::BeginUpdate() {
    std::lock_guard<std::recursive_mutex> guard(FLock);
    ++FBatch;
}

void SettingsStore::EndUpdate() {
    std::lock_guard<std::recursive_mutex> guard(FLock);
    if (FBatch > 0) --FBatch;
    if (FBatch == 0 && FDirty) WriteLocked(false);
}

void SettingsStore::Save() {
    std::lock_guard<std::recursive_mutex> guard(FLock);
    WriteLocked(true);
}

bool SettingsStore::HasUnsavedChanges() const {
    std::lock_guard<std::recursive_mutex> guard(FLock);
    return FDirty && ApplyChanges(FBase, FIni, FRenewed, nullptr) > 0;
}

void SettingsStore::StopWriting() {
    std::lock_guard<std::recursive_mutex> guard(FLock);
    FStopped = true;
}

void SettingsStore::ResumeWriting() {
    std::lock_guard<std::recursive_mutex> guard(FLock);
    FStopped = false;
}

void SettingsStore::SetLockWait(std::chrono::milliseconds AWait) {
    std::lock_guard<std::recursive_mutex> guard(FLock);
    FLockWait = AWait;
}

std::string SettingsStore::WriteProblem() const {
    if (FFileName.empty()) return "the store has no file to write to";
    std::string target;
    try {
        target = ResolveFileLinks(FFileName);
    } catch (const Orvanda::OrvException& e) {
        return e.Message();
    }
    // A file without its owner's write bit is refused by every save, whoever runs the program.
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))
        return "the file " + target + " is read-only";
    // The new file is made in the folder of the file it replaces; the lock file lies beside the
    // name the program uses, and needs a writable folder only while it does not exist.
    std::string problem = FolderWriteProblem(ContainingFolder(target));
    if (problem.empty() && ::access(LockFileOf(FFileName).c_str(), F_OK) != 0)
        problem = FolderWriteProblem(ContainingFolder(FFileName));
    return problem;
}

void SettingsStore::Changed() {
    FDirty = true;
    if (FBatch == 0) WriteLocked(false);
}

void SettingsStore::WriteLocked(bool AWait) {
    try {
        WriteChanges(AWait);
    } catch (const Orvanda::OrvException& e) {
        // Every failure says which file could not be written, and why.
        throw Orvanda::OrvEIOError(SettingsNotSavedText(*this, e.Message()).c_str());
    }
}

void SettingsStore::WriteChanges(bool AWait) {
    if (ApplyChanges(FBase, FIni, FRenewed, nullptr) == 0) {
        FDirty = false;
        FRenewed.clear();
        return;
    }
    if (FStopped) return;
    if (const std::string problem = WriteProblem(); !problem.empty()) throw Orvanda::OrvEIOError(problem.c_str());
    MakeFolderOf(FFileName);
    const bool wait = AWait || !FLockWasHeld;
    bool busy = false;
    const FileLock lock(LockFileOf(FFileName), wait ? FLockWait : std::chrono::milliseconds(0), &busy);
    if (busy) {
        // Kept in memory, and tried again at the next write.
        if (!wait) return;
        FLockWasHeld = true;
        const std::string text = "another program has held the lock file " + LockFileOf(FFileName) + " for longer than " +
                                 DurationText(FLockWait) + ".";
        throw Orvanda::OrvEIOError(text.c_str());
    }
    FLockWasHeld = false;
    IniFile disk;
    try {
        std::optional<IniFile> stored = ReadStoreFile(FFileName);
        disk = stored ? std::move(*stored) : FBase;
    } catch (const Orvanda::OrvEConversionError& e) {
        // Another writer left a file that does not parse: it is kept, and this object's view
        // written in its place.
        const std::string aside = SetAsideSettingsFile(FFileName, "unparsable");
        if (aside.empty()) throw Orvanda::OrvEIOError((std::string(e.Message()) + " It cannot be set aside.").c_str());
        AddNotice(std::string(e.Message()) + " It has been kept as " + aside +
                  ", and the settings of this program were written in its place.");
        disk = FBase;
    }
    ApplyChanges(FBase, FIni, FRenewed, &disk);
    FollowSectionOrder(FIni, disk);
    WriteFileAtomically(FFileName, disk.Text(), 0600);
    FBase = FIni;
    FRenewed.clear();
    FDirty = false;
}

SettingsBatch::~SettingsBatch() {
    if (!FStore) return;
    try {
        FStore->EndUpdate();
    } catch (const Orvanda::OrvException&) {
        // Reported only through Commit(); a destructor must not throw.
    }
}

void SettingsBatch::Commit() {
    SettingsStore* store = FStore;
    FStore = nullptr;
    store->EndUpdate();
}

void SettingsBatch::Save() {
    SettingsStore* store = FStore;
    FStore = nullptr;
    // The end of the batch may already write (and wait for the lock); the save then has nothing
    // left to do, so a held lock is waited for once.
    store->EndUpdate();
    store->Save();
}

std::string SettingsNotSavedText(const SettingsStore& AStore, const std::string& AReason) {
    std::string text = "The settings could not be saved to " + AStore.FileName() + ": " + AReason;
    if (text.back() != '.') text += '.';
    return text;
}

std::string SettingsKeptText(const std::string& AFailure) {
    return AFailure + " The program keeps them and saves them with a later change, or asks about them when it ends.";
}

std::string SettingsCannotBeSavedText(const SettingsStore& AStore, const std::string& AProblem) {
    return "The settings cannot be saved to " + AStore.FileName() + ": " + AProblem +
           ". The program runs with them, but changes made to them in this run are not kept unless this is put "
           "right before the program ends.";
}

SettingsStore& Settings() {
    // Never destroyed: code running at exit may still write.
    static SettingsStore* store = SettingsStore::Open(SettingsStore::DefaultFileName()).release();
    return *store;
}

} // namespace Tavo
