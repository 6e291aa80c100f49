#include "main/core/platform/SettingsStore.h"

#include "main/core/OrvException.h"
#include "main/core/platform/AtomicFile.h"
#include "main/core/platform/Folders.h"
#include "main/core/platform/Numbers.h"
#include "main/core/platform/TextCodec.h"

namespace Tavo {

namespace {

constexpr const char* KRootSection = "\\";

std::vector<std::string_view> SplitPath(std::string_view AKey) {
    std::vector<std::string_view> parts;
    std::size_t pos = 0;
    while (pos <= AKey.size()) {
        std::size_t next = AKey.find('\\', pos);
        if (next == std::string_view::npos) next = AKey.size();
        if (next > pos) parts.push_back(AKey.substr(pos, next - pos));
        pos = next + 1;
    }
    static const char* prefix[] = {"Software", "Orvanda", "Tavo"};
    if (parts.size() >= 3 && SameText(parts[0], prefix[0]) && SameText(parts[1], prefix[1]) &&
        SameText(parts[2], prefix[2]))
        parts.erase(parts.begin(), parts.begin() + 3);
    return parts;
}

// The section that stores a key.
std::string SectionOf(std::string_view AKey) {
    std::vector<std::string_view> parts = SplitPath(AKey);
    if (parts.empty()) return KRootSection;
    std::string out;
    for (std::string_view p : parts) {
        if (!out.empty()) out += '\\';
        out += EscapeSettingsText(p, true);
    }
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

} // namespace

std::string EscapeSettingsText(std::string_view AText, bool AName) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(AText.size());
    for (std::size_t i = 0; i < AText.size(); ++i) {
        const auto c = static_cast<unsigned char>(AText[i]);
        const bool outer = i == 0 || i + 1 == AText.size();
        bool escape = c == '%' || c == 0x7F || (c < 0x20 && (AName || c != '\t'));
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

SettingsStore::SettingsStore(std::string AFileName) : FFileName(std::move(AFileName)), FIni(FFileName) {}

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

void SettingsStore::BeginUpdate() {
    std::lock_guard<std::recursive_mutex> guard(FLock);
    ++FBatch;
}

void SettingsStore::EndUpdate() {
    std::lock_guard<std::recursive_mutex> guard(FLock);
    if (FBatch > 0) --FBatch;
    if (FBatch == 0 && FDirty) WriteLocked();
}

void SettingsStore::Flush() {
    std::lock_guard<std::recursive_mutex> guard(FLock);
    WriteLocked();
}

void SettingsStore::Changed() {
    FDirty = true;
    if (FBatch == 0) WriteLocked();
}

void SettingsStore::WriteLocked() {
    const std::size_t slash = FFileName.rfind('/');
    if (slash != std::string::npos && slash > 0) ForceDirectories(FFileName.substr(0, slash));
    WriteFileAtomically(FFileName, FIni.Text(), 0600);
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

SettingsStore& Settings() {
    static SettingsStore* store = new SettingsStore(SettingsStore::DefaultFileName());
    return *store;
}

} // namespace Tavo
