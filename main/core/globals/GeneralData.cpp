/*
 * Keeps the program-wide settings record and marker definitions, and moves the record to and from
 * a SettingsStore. StartGlobals and ShutdownGlobals bracket the run: each clears GlobalGeneralData
 * and replaces or deletes GlobalMarkers. LoadGeneralData fills a record from the store with fixed
 * defaults. The save functions write back only the build's version, the language, the first-run
 * flag and the automatic filters, each group inside a SettingsBatch that is committed at its end.
 */
#include "main/core/globals/GeneralData.h"

#include "main/core/BuildInfo.h"
#include "main/core/OrvException.h"
#include "main/core/helpers/Versions.h"
#include "main/core/markers/MarkerBaseClass.h"
#include "main/core/platform/SettingsStore.h"

#include <iostream>

namespace Tavo {

GeneralData GlobalGeneralData;
MarkerBaseClass* GlobalMarkers = nullptr;

namespace {

const char* const GlobalsKey = "Globals";
const char* const FiltersKey = "AutoFilters";
const char* const UpdateKey = "Update";
const char* const RootKey = "";

} // namespace

void StartGlobals(SettingsStore* AStore) {
    // Assigning a fresh record gives every field its member default, so a second StartGlobals
    // starts from the same state as the first.
    GlobalGeneralData = GeneralData();
    // Any earlier set of definitions is deleted before a new one is made, and the pointer is
    // nulled so it stays null when the constructor below throws.
    delete GlobalMarkers;
    GlobalMarkers = nullptr;
    try {
        // Without a given store the program's own Settings() is read. Only OrvException is caught
        // here; any other exception leaves GlobalMarkers null and reaches the caller.
        GlobalMarkers = new MarkerBaseClass(AStore ? *AStore : Settings());
    } catch (const Orvanda::OrvException& e) {
        // The settings file exists but cannot be read: the run starts without marker definitions.
        std::cerr << "Tavo: the marker definitions could not be read: " << e.Message() << '\n';
    }
}

void ShutdownGlobals() {
    GlobalGeneralData = GeneralData();
    // The pointer is taken and nulled before the delete, so while the destructor runs the global
    // already reads null.
    MarkerBaseClass* markers = GlobalMarkers;
    GlobalMarkers = nullptr;
    delete markers; // stores the definitions back
}

void LoadGeneralData(const SettingsStore& AStore, GeneralData& AData) {
    AData.FirstTime = AStore.ReadBool(GlobalsKey, "FirstTime", true);
    AData.Language = AStore.ReadString(RootKey, "Language", "en");
    AData.MajorVersion = AStore.ReadInteger(RootKey, "MajorVersion", 3);
    AData.MinorVersion = AStore.ReadInteger(RootKey, "MinorVersion", 9);
    AData.Release = AStore.ReadInteger(RootKey, "Release", 2);
    AData.UseFilters = AStore.ReadBool(FiltersKey, "UseFilters", false);
    AData.StationLimitEnabled = AStore.ReadBool(FiltersKey, "StationLimitEnabled", false);
    AData.DistanceLimiter = AStore.ReadBool(FiltersKey, "DistanceLimiter", false);
    AData.StationLimit = AStore.ReadInteger(FiltersKey, "StationLimit", 8);
    AData.DistanceRange = AStore.ReadInteger(FiltersKey, "DistanceRange", 0);
    AData.DistanceStart = AStore.ReadInteger(FiltersKey, "DistanceStart", 3000);
    AData.DistanceEnd = AStore.ReadInteger(FiltersKey, "DistanceEnd", 7000);
    AData.SortDistance = AStore.ReadInteger(FiltersKey, "SortDistance", 0);
    AData.UpdateHost = AStore.ReadString(UpdateKey, "Host", "");
    AData.UpdateFolder = AStore.ReadString(UpdateKey, "Folder", "/www/ftp/tavo");
    AData.SecondUpdateFolder = AStore.ReadString(UpdateKey, "SecondFolder", "/www/ftp/tavo/4.0.x");
    AData.UpdateUser = AStore.ReadString(UpdateKey, "User", "");
    AData.UpdatePassword = AStore.ReadString(UpdateKey, "Password", "");
    // BuildVersion is this binary's packed version, and StoredVersion that of the values just
    // read; with no stored version the defaults 3, 9, 2 pack to 3*65536 + 9*256 + 2 = 198914.
    AData.BuildVersion = BuildVersion();
    AData.StoredVersion = PackVersion(AData.MajorVersion, AData.MinorVersion, AData.Release);
}

void SaveGeneralDataVersion(SettingsStore& AStore, const GeneralData& AData) {
    SettingsBatch batch(AStore);
    // The version written comes from BuildInfo, not from AData, so at the next start
    // LoadGeneralData reads back this build's numbers as the stored version.
    AStore.WriteInteger(RootKey, "MajorVersion", BuildInfo::MajorVersion);
    AStore.WriteInteger(RootKey, "MinorVersion", BuildInfo::MinorVersion);
    AStore.WriteInteger(RootKey, "Release", BuildInfo::Release);
    AStore.WriteString(RootKey, "Language", "en");
    if (!AData.FirstTime) AStore.WriteBool(GlobalsKey, "FirstTime", false);
    batch.Commit();
}

void SaveFirstRunDone(SettingsStore& AStore) { AStore.WriteBool(GlobalsKey, "FirstTime", false); }

void SaveAutoFilters(SettingsStore& AStore, const GeneralData& AData) {
    SettingsBatch batch(AStore);
    // Every filter field is written, changed or not, so after Commit the stored filters are
    // exactly those of AData.
    AStore.WriteBool(FiltersKey, "UseFilters", AData.UseFilters);
    AStore.WriteBool(FiltersKey, "StationLimitEnabled", AData.StationLimitEnabled);
    AStore.WriteBool(FiltersKey, "DistanceLimiter", AData.DistanceLimiter);
    AStore.WriteInteger(FiltersKey, "StationLimit", AData.StationLimit);
    AStore.WriteInteger(FiltersKey, "DistanceRange", AData.DistanceRange);
    AStore.WriteInteger(FiltersKey, "DistanceStart", AData.DistanceStart);
    AStore.WriteInteger(FiltersKey, "DistanceEnd", AData.DistanceEnd);
    AStore.WriteInteger(FiltersKey, "SortDistance", AData.SortDistance);
    batch.Commit();
}

} // namespace Tavo
