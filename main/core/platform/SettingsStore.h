#pragma once
// The user's settings, kept where the original program used the registry key
// "Software\Orvanda\Tavo" of the current user: an INI file ($XDG_CONFIG_HOME/tavo/tavo.ini,
// mode 0600) in which every key is a section named by its path below the program's key with '\'
// separators ("Plugins\qpl_aramis"); values of the program's key itself are in the section "\".
// Every value is text. Names and values are escaped (%XX) so that no stored text can start a
// section or a key and the file stays valid UTF-8 whatever bytes a value holds.
//
// Several programs may share the file (a file manager starts one per recording), so the store
// behaves like the per-value registry it stands for. A write takes the lock file beside the store
// (tavo.ini.lock; waiting at most SettingsLockWait), reads the file as it is on disk then, applies
// to it only what this object changed since it last read or wrote the file (values set to another
// text, values deleted, keys erased) and replaces the file atomically. A value this object did not
// change keeps what is on disk, also one that another program wrote meanwhile; of two programs
// that change one value the later write wins. A value written with the text it holds is no change,
// nor is a key erased and written again with the same values. A key that another program erased
// since does not come back through the values this object changed in it (the erasure holds, so no
// half of a key is left), unless this object renewed the key (RenewKey): then it comes back whole.
// A file deleted or set aside since is written anew from this object's view.
// Reads answer from memory: the file as it was opened plus this object's own changes. Values that
// other programs write later are not taken in, so that writing back controls that show the older
// value (the preferences' Apply writes every control) does not undo them.
// Names are read as the store writes them: blanks around a section's or a key's name written by
// hand are no part of it, and a name in another escaped spelling is the same name.
//
// Each write goes to disk at once unless an update batch is open. A program that holds the lock
// for long (one stopped or hung) costs one wait, not one per write: after a write found the lock
// held for SettingsLockWait, later writes try it without waiting and keep their changes in memory
// while it is held, until Save() (the preferences' Apply, the quit) waits for it again.
// Thread-safe.
#include "main/core/platform/IniFile.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Tavo {

// How long a write waits for another program's write to end before it fails.
inline constexpr std::chrono::milliseconds SettingsLockWait{10000};

class SettingsStore {
public:
    // Opens the store in AFileName (a missing file is an empty store). The file may be UTF-8 (a line
    // that is no UTF-8 is read alone as Windows-1250) or UTF-16 after its byte-order mark; it is
    // written back in UTF-8. Throws OrvEIOError when an existing file cannot be read and
    // OrvEConversionError when it does not parse (IniTextProblem, or UTF-16 that does not decode).
    explicit SettingsStore(std::string AFileName);
    // Opens the store like the constructor, but a file that cannot be read or does not parse is
    // first renamed aside (SetAsideSettingsFile, under the lock) so that no write replaces it, and
    // an empty store takes its place; TakeNotices() then says so and where the file is kept.
    // Throws like the constructor only when the file cannot be set aside.
    static std::unique_ptr<SettingsStore> Open(std::string AFileName);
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
    // OrvEIOError when the file cannot be locked, read or written (the stored file then stays as it
    // was, and the change waits for the next write). The text of a failed write is whole: "The
    // settings could not be saved to <file>: <cause>." (SettingsNotSavedText).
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

    // Erases the values of the key (not its sub-keys) in this object's view and takes the key as
    // written whole: the values written into it until the next write replace what the file holds
    // for it, also when another program erased it meanwhile (a definition added in an editor).
    void RenewKey(std::string_view AKey);

    // Defers writing the file until the matching EndUpdate (nested pairs count).
    void BeginUpdate();
    // Writes the file when the outermost batch ends and something changed; throws OrvEIOError.
    void EndUpdate();
    // Writes the changes not yet written now, also inside a batch, and waits for the lock as long
    // as SettingsLockWait even after a write found it held; throws OrvEIOError (the changes stay).
    void Save();
    // True when this object holds changes that the file does not.
    bool HasUnsavedChanges() const;
    // Why the file cannot be written (a read-only folder or file, a link loop), as a clause that
    // follows "The settings cannot be saved to <file>: "; empty when nothing stands in the way.
    std::string WriteProblem() const;
    // From now on changes stay in memory and nothing is written to the file (the user chose to
    // quit without the settings that could not be saved), until ResumeWriting.
    void StopWriting();
    void ResumeWriting();
    // How long a write waits for the lock (SettingsLockWait unless changed, as tests do).
    void SetLockWait(std::chrono::milliseconds AWait);
    // The file of the store.
    const std::string& FileName() const { return FFileName; }
    // What the user should hear about the file (it was set aside at opening, or by a write because
    // another writer had left it unreadable), once each; the texts name the copy that was kept.
    std::vector<std::string> TakeNotices();

private:
    void Changed();
    // Writes the changes; AWait waits for the lock even after a write found it held. A failure
    // throws OrvEIOError with SettingsNotSavedText.
    void WriteLocked(bool AWait);
    void WriteChanges(bool AWait);
    void AddNotice(const std::string& AText);
    std::string FFileName;
    IniFile FIni;  // what this object sees: the file as read, with its own changes
    IniFile FBase; // the file as this object last read or wrote it
    std::vector<std::string> FRenewed; // sections renewed since the last write
    std::vector<std::string> FNotices;
    mutable std::recursive_mutex FLock;
    std::chrono::milliseconds FLockWait = SettingsLockWait;
    int FBatch = 0;
    bool FDirty = false;
    bool FLockWasHeld = false; // the last write found the lock held: try without waiting
    bool FStopped = false;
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
    // Ends the batch now and writes every change as SettingsStore::Save does; throws OrvEIOError.
    void Save();

private:
    SettingsStore* FStore;
};

// The program's settings store at DefaultFileName(), opened on first use with
// SettingsStore::Open (a file that cannot be used is set aside); throws like Open.
SettingsStore& Settings();

// "The settings could not be saved to <file>: <reason>", ended with a full stop.
std::string SettingsNotSavedText(const SettingsStore& AStore, const std::string& AReason);
// The warning of a failed write (its exception's text) while the program runs on: the changes
// stay in memory.
std::string SettingsKeptText(const std::string& AFailure);
// What the program says at start-up of a store that cannot be written (AProblem: WriteProblem()).
std::string SettingsCannotBeSavedText(const SettingsStore& AStore, const std::string& AProblem);

// Renames a settings file that cannot be used to its name + "." + AWhy + "-" + a time stamp (with
// a number added when that name is taken), so that no write replaces it; a link is followed and
// its target renamed, so the link stays for the next save. The new name, or an
// empty text when the file could not be renamed.
std::string SetAsideSettingsFile(const std::string& AFileName, std::string_view AWhy);

// Escapes a name or value for the store (%XX for '%', control characters, every byte that is not
// part of a well-formed UTF-8 character, and for names '=', '\', a leading '[' or ';' and outer
// blanks). UnescapeSettingsText undoes it for every text, and the result is valid UTF-8.
std::string EscapeSettingsText(std::string_view AText, bool AName);
// Undoes EscapeSettingsText; a malformed %-sequence stays as it is.
std::string UnescapeSettingsText(std::string_view AText);

} // namespace Tavo
