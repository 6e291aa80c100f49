#pragma once
// The list of all phase-marker definitions, kept in the settings store under the key "Markers"
// (one sub-key per definition, named after it) and exchangeable as a markers XML file.
// Names and shortcuts compare exactly; searches run in list order and the first match wins.
#include "main/core/markers/MarkerDescription.h"

#include <memory>
#include <string>
#include <vector>

namespace Tavo {

class SettingsStore;

class MarkerBaseClass {
public:
    // The key of the definitions in the store.
    static constexpr const char* StoreKey = "Markers";

    // Reads every definition from the store: preset values first, then what the key stores.
    // Stored values that are no number keep their presets and are listed by LoadProblems()
    // (and logged to the standard error stream).
    explicit MarkerBaseClass(SettingsStore& AStore);
    // Writes the definitions back (see WriteBack); failures are logged, never thrown.
    ~MarkerBaseClass();
    MarkerBaseClass(const MarkerBaseClass&) = delete;
    MarkerBaseClass& operator=(const MarkerBaseClass&) = delete;

    // Replaces the whole stored set by the list as it is now, so that a definition renamed or
    // deleted during the run does not come back. Throws OrvEIOError when the store cannot be written.
    void WriteBack();

    // Deletes every definition; the store is untouched.
    void Clear();
    // Appends a copy and stores its key at once, whole (RenewKey); no check for an existing name.
    // An empty name throws OrvEEmptyString.
    void Add(const MarkerDescription& ADefinition);
    int GetCount() const { return static_cast<int>(FList.size()); }
    // The stored definition (callers may change it in place); OrvEOutOfRange outside the list.
    MarkerDescription& Get(int AIndex);
    const MarkerDescription& Get(int AIndex) const;
    MarkerDescription* Find(const std::string& AName);
    MarkerDescription* FindByShortcut(char AShortcut);
    // True when a definition has the ID / name; copied into AOut when given.
    bool GetById(std::int32_t AId, MarkerDescription* AOut) const;
    bool GetByName(const std::string& AName, MarkerDescription* AOut) const;
    // The partner of a block marker: true and a copy of it in AOut (when given).
    bool GetRelated(const std::string& AName, MarkerDescription* AOut, bool ABeginOnly) const;
    // Replaces the list's content by all names in list order; false for no list.
    bool FillStrings(std::vector<std::string>* AList) const;
    // Sets Active of the definition of that name; false when there is none.
    bool SetActive(const std::string& AName, bool AValue);
    // Removes every definition of that name and its stored key; true when one was removed.
    bool Delete(const std::string& AName);

    // Adds the `markers` element with every definition under the cursor; the cursor stays.
    XMLNode WriteXML(XMLExporter& ADoc) const;
    // Writes a new markers document; nothing for an empty file name. False when the file could not
    // be written (the old file then stays), with the reason in AError when given.
    bool SaveXML(const std::string& AFileName, std::string* AError = nullptr) const;
    // Replaces every definition by those of a markers file. False when the file does not exist.
    // The whole file is read first: a file that cannot be read (the XML layer's exceptions pass to
    // the caller), or holds a definition without a name (OrvEEmptyString), a name twice or a name
    // with '\\', '/', '[' or a control character (OrvEOperationAborted), leaves the set and the
    // store unchanged.
    bool LoadXML(const std::string& AFileName);

    // Texts about stored values that could not be read at construction.
    const std::vector<std::string>& LoadProblems() const { return FLoadProblems; }

    // The store key of a definition's name.
    static std::string KeyOf(const std::string& AName);

private:
    const MarkerDescription* FindConst(const std::string& AName) const;
    void Store(const MarkerDescription& ADefinition);

    SettingsStore& FStore;
    std::vector<std::unique_ptr<MarkerDescription>> FList;
    std::vector<std::string> FLoadProblems;
};

// The preset values a stored definition starts from before its stored values are read.
MarkerDescription PresetMarkerDescription(const std::string& AName);

// Appends "begin" + separator + "end" for each block-begin definition whose partner is a block end.
void AddMarkerBlockPairs(const MarkerBaseClass& AMarkers, std::vector<std::string>& AStrings,
                         const std::string& ASeparator);

} // namespace Tavo
