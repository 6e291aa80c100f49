#pragma once
// The program-wide settings record and the objects that live for the whole run beside the windows:
// GlobalGeneralData and GlobalMarkers. They are made by StartGlobals() and released by
// ShutdownGlobals(), both called from main; nothing here runs before main, so no stored value can
// stop the program before it starts.
#include <cstdint>
#include <string>

namespace Tavo {

class MarkerBaseClass;
class SettingsStore;

struct GeneralData {
    // Settings key "Globals", value "FirstTime" (default true): the program runs for the first time.
    bool FirstTime = false;
    // Set by the main window's constructor, cleared by its first paint before the one-time work.
    bool FirstPaint = false;
    // Key of the program itself, value "Language" (default "en").
    std::string Language;
    // Version that last saved the settings (defaults 3, 9, 2).
    std::int32_t MajorVersion = 0;
    std::int32_t MinorVersion = 0;
    std::int32_t Release = 0;
    // Packed version of this build, and the packed version that last saved the settings.
    std::int32_t BuildVersion = 0;
    std::int32_t StoredVersion = 0;
    // Automatic input filters, key "AutoFilters".
    bool UseFilters = false;
    bool StationLimitEnabled = false;
    bool DistanceLimiter = false;
    std::int32_t StationLimit = 0;  // default 8
    std::int32_t DistanceRange = 0; // 0 greater than, 1 less than, 2 between
    std::int32_t DistanceStart = 0; // metres, default 3000
    std::int32_t DistanceEnd = 0;   // metres, default 7000
    std::int32_t SortDistance = 0;  // 0 the closest first, 1 the farthest first
    // Feature switches, copied from the preferences at the main window's first show.
    bool FeatureTomography = false;
    bool FeatureSpectralAnalysis = false;
    // Update server, a deployment setting (key "Update"): host, the two remote folders, account.
    std::string UpdateHost;
    std::string UpdateFolder;
    std::string SecondUpdateFolder;
    std::string UpdateUser;
    std::string UpdatePassword;
};

// The program's settings record: all flags false, numbers 0 and texts empty until the settings are loaded.
extern GeneralData GlobalGeneralData;
// The program's marker definitions; null before StartGlobals and after ShutdownGlobals.
extern MarkerBaseClass* GlobalMarkers;

// Made at start-up, before the main window: the marker definitions from the store (the program's
// settings store unless one is given) and a cleared settings record.
void StartGlobals(SettingsStore* AStore = nullptr);
// Released at the end, after every window: the marker definitions are stored back (replacing the
// stored set), then released, and the settings record is cleared. Failures are logged, not thrown.
void ShutdownGlobals();

// Reads the record's stored values with their defaults and sets the two versions.
void LoadGeneralData(const SettingsStore& AStore, GeneralData& AData);
// What the settings writer stores of the record: this build's version, "Language" "en" and, unless
// AData is of a first run, "FirstTime" false (in "Globals"). A first run stores that only when its
// configuration tool has finished (SaveFirstRunDone), so a first run that ends before, killed while
// the tool shows, is a first run again at the next start.
void SaveGeneralDataVersion(SettingsStore& AStore, const GeneralData& AData);
// Stores "FirstTime" false: the first run's configuration tool has finished.
void SaveFirstRunDone(SettingsStore& AStore);
// Stores the filter values (done when the user applies the solution sorter).
void SaveAutoFilters(SettingsStore& AStore, const GeneralData& AData);

} // namespace Tavo
