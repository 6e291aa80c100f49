#pragma once
// The user's settings, kept where the original program used the registry key
// "Software\Orvanda\Tavo" of the current user: an INI file ($XDG_CONFIG_HOME/tavo/tavo.ini,
// mode 0600) in which every key is a section named by its path below the program's key with '\'
// separators ("Plugins\qpl_aramis"); values of the program's key itself are in the section "\".
// Every value is text. Names and values are escaped (%XX) so that no stored text can start a
// section or a key. Each write goes to disk at once (atomically) unless an update batch is open.
// Thread-safe.
#include "main/core/platform/IniFile.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Tavo {

class SettingsStore {
public:
    // Opens the store in AFileName (a missing file is an empty store); throws OrvEIOError when an
    // existing file cannot be read.
    explicit SettingsStore(std::string AFileName);
    // $XDG_CONFIG_HOME/tavo/tavo.ini (else ~/.config/tavo/tavo.ini).
    static std::string DefaultFileName();

    // Key paths: "" or "\" is the program's key, "Globals", "Plugins\qpl_aramis"; a leading
    // "Software\Orvanda\Tavo" is accepted and dropped; repeated or outer '\' are ignored.

    // The stored text, or ADefault when missing.
    std::string ReadString(std::string_view AKey, std::string_view AName, std::string_view ADefault) const;
    // Decimal integer; ADefault when missing, empty or not a number.
    int ReadInteger(std::string_view AKey, std::string_view AName, int ADefault) const;
    // Integer that counts as true when not 0; ADefault when missing, empty or not a number.
    bool ReadBool(std::string_view AKey, std::string_view AName, bool ADefault) const;
    // Number with either separator; an empty text is 0; ADefault when missing or not a number.
    double ReadFloat(std::string_view AKey, std::string_view AName, double ADefault) const;

    // Writes a value (creating the key); throws OrvEWrongOperation for an empty name and
    // OrvEIOError when the file cannot be written (the stored file then stays as it was).
    void WriteString(std::string_view AKey, std::string_view AName, std::string_view AValue);
    // Writes the integer in decimal.
    void WriteInteger(std::string_view AKey, std::string_view AName, long long AValue);
    // Writes "1" or "0".
    void WriteBool(std::string_view AKey, std::string_view AName, bool AValue);
    // Writes the general 15-digit number text with the current decimal separator.
    void WriteFloat(std::string_view AKey, std::string_view AName, double AValue);

    // True when the key holds values or has sub-keys.
    bool KeyExists(std::string_view AKey) const;
    // True when the key holds the value.
    bool ValueExists(std::string_view AKey, std::string_view AName) const;
    // Value names of a key in the order of first writing.
    std::vector<std::string> ValueNames(std::string_view AKey) const;
    // Names of the direct sub-keys of a key, in order of first appearance.
    std::vector<std::string> SubKeys(std::string_view AKey) const;
    // Removes a key with its values and all its sub-keys; throws OrvEIOError like a write.
    void EraseKey(std::string_view AKey);
    // Removes one value; throws OrvEIOError like a write.
    void DeleteValue(std::string_view AKey, std::string_view AName);

    // Defers writing the file until the matching EndUpdate (nested pairs count).
    void BeginUpdate();
    // Writes the file when the outermost batch ends and something changed; throws OrvEIOError.
    void EndUpdate();
    // Writes the file now; throws OrvEIOError.
    void Flush();
    // The file of the store.
    const std::string& FileName() const { return FFileName; }

private:
    void Changed();
    void WriteLocked();
    std::string FFileName;
    IniFile FIni;
    mutable std::recursive_mutex FLock;
    int FBatch = 0;
    bool FDirty = false;
};

// Closes an update batch when it goes out of scope (errors of the final write are swallowed;
// call Commit() to see them).
class SettingsBatch {
public:
    explicit SettingsBatch(SettingsStore& AStore) : FStore(&AStore) { FStore->BeginUpdate(); }
    ~SettingsBatch();
    SettingsBatch(const SettingsBatch&) = delete;
    SettingsBatch& operator=(const SettingsBatch&) = delete;
    // Ends the batch now and writes the file; throws OrvEIOError.
    void Commit();

private:
    SettingsStore* FStore;
};

// The program's settings store at DefaultFileName(), opened on first use; throws OrvEIOError
// when the file exists but cannot be read.
SettingsStore& Settings();

// Escapes a name or value for the store (%XX for '%', control characters, and for names '=',
// '\', a leading '[' or ';' and outer blanks).
std::string EscapeSettingsText(std::string_view AText, bool AName);
// Undoes EscapeSettingsText; a malformed %-sequence stays as it is.
std::string UnescapeSettingsText(std::string_view AText);

} // namespace Tavo
