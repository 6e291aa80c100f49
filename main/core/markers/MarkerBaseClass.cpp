/*
 * Keeps the marker definitions in a list and mirrors them in the settings store under StoreKey,
 * one subkey per escaped name. The constructor reads each stored definition over the preset,
 * writes each back complete in one batch and reports problems on standard error; the destructor
 * rewrites the whole store from the list. Add and Delete change the store at once, while SetActive
 * and edits through Get or Find reach it only at WriteBack. LoadXML checks a whole file before
 * replacing list and store; SaveXML writes the list as an XML "markers" document.
 */
#include "main/core/markers/MarkerBaseClass.h"

#include "main/core/OrvException.h"
#include "main/core/helpers/MessageValues.h"
#include "main/core/platform/SettingsStore.h"

#include <filesystem>
#include <iostream>
#include <set>

namespace Tavo {

namespace {
const char* const MarkersVersion = "1.2";
const char* const MarkersContents = "markers";

// A name that menus, the store and the pick files can carry: no path or section characters, no
// control characters.
bool IsImportableName(const std::string& AName) {
    // The check is by byte, so bytes above 0x7F, such as those of UTF-8 letters, pass.
    for (unsigned char c : AName)
        if (c < 0x20 || c == 0x7F || c == '\\' || c == '/' || c == '[') return false;
    return true;
}
} // namespace

MarkerDescription PresetMarkerDescription(const std::string& AName) {
    MarkerDescription definition;
    definition.Name = AName;
    definition.Color = MakeColor(255, 0, 0);
    definition.MarkerType = mtNone;
    definition.ID = 0;
    definition.Description = "0";
    definition.Active = true;
    definition.WaveType = wtDefault;
    definition.Default = true;
    return definition;
}

std::string MarkerBaseClass::KeyOf(const std::string& AName) {
    // A name may hold any character, also the store's key separator: it is escaped into one key.
    return std::string(StoreKey) + "\\" + EscapeSettingsText(AName, true);
}

MarkerBaseClass::MarkerBaseClass(SettingsStore& AStore) : FStore(AStore) {
    // The write-backs of all definitions are committed together, and a failing commit is kept as a
    // single load problem.
    SettingsBatch batch(FStore);
    for (const std::string& key : FStore.SubKeys(StoreKey)) {
        const std::string name = UnescapeSettingsText(key);
        // A key that unescapes to an empty name is skipped, as Add would refuse such a name and
        // WriteBack would leave it out.
        if (name.empty()) continue;
        auto definition = std::make_unique<MarkerDescription>(PresetMarkerDescription(name));
        definition->ReadRegistry(KeyOf(name), FStore, &FLoadProblems);
        FList.push_back(std::move(definition));
        Store(*FList.back());
    }
    // Every key is written back complete; a store that cannot be written must not stop the start.
    try {
        batch.Commit();
    } catch (const Orvanda::OrvException& e) {
        FLoadProblems.push_back(std::string("The marker definitions could not be stored: ") + e.Message());
    }
    for (const std::string& problem : FLoadProblems) std::cerr << "Tavo: " << problem << '\n';
}

MarkerBaseClass::~MarkerBaseClass() {
    try {
        // Destruction rewrites the store from the list, so the list's final state, changes through
        // Get, Find or SetActive included, is what stays stored.
        WriteBack();
    } catch (const Orvanda::OrvException& e) {
        std::cerr << "Tavo: the marker definitions could not be stored: " << e.Message() << '\n';
    }
}

void MarkerBaseClass::WriteBack() {
    SettingsBatch batch(FStore);
    // Erasing the whole key first drops stored definitions that are no longer in the list, such as
    // those removed by Clear.
    FStore.EraseKey(StoreKey);
    for (const auto& definition : FList)
        if (!definition->Name.empty()) Store(*definition);
    batch.Commit();
}

void MarkerBaseClass::Store(const MarkerDescription& ADefinition) {
    ADefinition.WriteRegistry(KeyOf(ADefinition.Name), FStore);
}

// Only the list is emptied; the store keeps the old keys until WriteBack or LoadXML erases them.
void MarkerBaseClass::Clear() { FList.clear(); }

void MarkerBaseClass::Add(const MarkerDescription& ADefinition) {
    if (ADefinition.Name.empty()) throw Orvanda::OrvEEmptyString("A marker definition needs a name.");
    // A name already in the list is not refused: both entries stay in the list and share one store
    // key, which holds the one written last.
    FList.push_back(std::make_unique<MarkerDescription>(ADefinition));
    // Stored whole: the definition stands as added, also where another program deleted or changed
    // one of its name meanwhile.
    SettingsBatch batch(FStore);
    FStore.RenewKey(KeyOf(ADefinition.Name));
    Store(*FList.back());
    batch.Commit();
}

MarkerDescription& MarkerBaseClass::Get(int AIndex) {
    // Reuses the const overload's bounds check and casts the result back to mutable.
    return const_cast<MarkerDescription&>(static_cast<const MarkerBaseClass*>(this)->Get(AIndex));
}

const MarkerDescription& MarkerBaseClass::Get(int AIndex) const {
    // Negative indices are refused as well as those from GetCount up.
    if (AIndex < 0 || AIndex >= GetCount())
        throw Orvanda::OrvEOutOfRange(("List index out of bounds (" + std::to_string(AIndex) + ")").c_str());
    return *FList[AIndex];
}

const MarkerDescription* MarkerBaseClass::FindConst(const std::string& AName) const {
    for (const auto& definition : FList)
        if (definition->Name == AName) return definition.get();
    return nullptr;
}

MarkerDescription* MarkerBaseClass::Find(const std::string& AName) {
    return const_cast<MarkerDescription*>(FindConst(AName));
}

MarkerDescription* MarkerBaseClass::FindByShortcut(char AShortcut) {
    for (const auto& definition : FList)
        if (definition->Shortcut == AShortcut) return definition.get();
    return nullptr;
}

bool MarkerBaseClass::GetById(std::int32_t AId, MarkerDescription* AOut) const {
    for (const auto& definition : FList) {
        if (definition->ID != AId) continue;
        if (AOut) *AOut = *definition;
        return true;
    }
    return false;
}

bool MarkerBaseClass::GetByName(const std::string& AName, MarkerDescription* AOut) const {
    const MarkerDescription* definition = FindConst(AName);
    if (!definition) return false;
    if (AOut) *AOut = *definition;
    return true;
}

// The partner must be found and differ in type; with ABeginOnly the pair must be exactly a begin
// naming an end, so an end naming its begin is refused.
bool MarkerBaseClass::GetRelated(const std::string& AName, MarkerDescription* AOut, bool ABeginOnly) const {
    const MarkerDescription* a = FindConst(AName);
    if (!a || a->MarkerType == mtNone || a->MarkerType == mtSingle) return false;
    if (ABeginOnly && a->MarkerType != mtBlockBegin) return false;
    const MarkerDescription* b = FindConst(a->RelatedName);
    if (!b) return false;
    if (ABeginOnly && b->MarkerType != mtBlockEnd) return false;
    // This also refuses a definition whose related name is its own.
    if (b->MarkerType == a->MarkerType) return false;
    if (AOut) *AOut = *b;
    return true;
}

bool MarkerBaseClass::FillStrings(std::vector<std::string>* AList) const {
    if (!AList) return false;
    AList->clear();
    for (const auto& definition : FList) AList->push_back(definition->Name);
    return true;
}

bool MarkerBaseClass::SetActive(const std::string& AName, bool AValue) {
    MarkerDescription* definition = Find(AName);
    // Only the list changes; the store gets the new state at the next WriteBack.
    if (!definition) return false;
    definition->Active = AValue;
    return true;
}

bool MarkerBaseClass::Delete(const std::string& AName) {
    const auto before = FList.size();
    std::erase_if(FList, [&](const auto& definition) { return definition->Name == AName; });
    if (FList.size() == before) return false;
    // Every definition of that name leaves the list, and its single store key is erased.
    FStore.EraseKey(KeyOf(AName));
    return true;
}

XMLNode MarkerBaseClass::WriteXML(XMLExporter& ADoc) const {
    // The current node is set to markers before each definition and restored at the end, so every
    // definition lands under markers whatever its WriteXML leaves as current.
    const XMLNode parent = ADoc.CurrentNode;
    const XMLNode markers = XMLAddChild(ADoc, "markers");
    XMLAddAttribute(ADoc, "count", std::to_string(FList.size()));
    XMLAddAttribute(ADoc, "version", MarkersVersion);
    for (const auto& definition : FList) {
        ADoc.CurrentNode = markers;
        definition->WriteXML(ADoc);
    }
    ADoc.CurrentNode = parent;
    return markers;
}

bool MarkerBaseClass::SaveXML(const std::string& AFileName, std::string* AError) const {
    // An empty file name writes nothing and answers true.
    if (AFileName.empty()) return true;
    XMLExporter doc;
    XMLWriteHeader(doc, MarkersContents);
    doc.AddSection("data");
    WriteXML(doc);
    return doc.Save(AFileName, AError);
}

bool MarkerBaseClass::LoadXML(const std::string& AFileName) {
    std::error_code error;
    // A missing file answers false with list and store untouched; a definition without a name,
    // with a forbidden character, or given twice throws instead.
    if (!std::filesystem::exists(AFileName, error)) return false;
    XMLExporter doc;
    doc.Open(AFileName, "markers");
    const XMLNode markers = doc.CurrentNode;
    const double version = XMLReadVersion(doc);
    const int count = XMLGetChildCount(doc, "marker");
    // The new set is read whole before the old one is touched.
    std::vector<MarkerDescription> loaded;
    loaded.reserve(std::size_t(count));
    std::set<std::string> names;
    for (int i = 0; i < count; ++i) {
        XMLGetChild(doc, "marker", i, markers);
        MarkerDescription definition;
        definition.ReadXML(doc, version);
        if (definition.Name.empty())
            throw Orvanda::OrvEEmptyString(
                ("Marker " + std::to_string(i + 1) + " of the file has no name; no definition was imported.").c_str());
        if (!IsImportableName(definition.Name))
            throw Orvanda::OrvEOperationAborted(("The marker name \"" + ShortenedForMessage(definition.Name) +
                                                 "\" holds a character that a marker name cannot hold (\\, /, [ or a "
                                                 "control character); no definition was imported.")
                                                    .c_str());
        // Names are compared exactly, so "A" and "a" are two markers.
        if (!names.insert(definition.Name).second)
            throw Orvanda::OrvEOperationAborted(("The marker \"" + ShortenedForMessage(definition.Name) +
                                                     "\" is defined twice in the file; no definition was imported.")
                                                        .c_str());
        loaded.push_back(std::move(definition));
    }
    SettingsBatch batch(FStore);
    // The store key and the list are emptied together, then each loaded definition goes through
    // Add, which stores it under its own key.
    FStore.EraseKey(StoreKey);
    FList.clear();
    for (const MarkerDescription& definition : loaded) Add(definition);
    batch.Commit();
    return true;
}

void AddMarkerBlockPairs(const MarkerBaseClass& AMarkers, std::vector<std::string>& AStrings,
                         const std::string& ASeparator) {
    // For each begin marker with a valid end partner, adds "begin + ASeparator + end", for example
    // "Start - Stop" with the separator " - "; begin markers without such a partner add nothing.
    for (int i = 0; i < AMarkers.GetCount(); ++i) {
        const MarkerDescription& definition = AMarkers.Get(i);
        if (definition.MarkerType != mtBlockBegin) continue;
        MarkerDescription partner;
        if (AMarkers.GetRelated(definition.Name, &partner, true) && partner.MarkerType == mtBlockEnd)
            AStrings.push_back(definition.Name + ASeparator + partner.Name);
    }
}

} // namespace Tavo
