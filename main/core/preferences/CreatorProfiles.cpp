/*
 * Holds the wizard's site profiles and marker sets as constant tables and answers look-ups by
 * radio-button name. Each profile row lists its values in the struct's field order, which the
 * column comment above the table spells out. Each grey list is built from shared macro groups plus
 * extra option names, and the macros are undefined again once the tables stand. Look-ups are
 * linear, exact, case-sensitive searches that return references or pointers into the static
 * tables.
 */
#include "main/core/preferences/CreatorProfiles.h"

namespace Tavo {

namespace {

// Grey options shared by several profiles.
#define TAVO_GREY_ISO "FeatureTomography", "MarkerLaySmt", "MarkerLayAll", "MarkerTomo"
// Each group names four option controls. The longest grey list, a group plus the four tests, fills
// eight of the nine slots of Grey. Aggregate initialisation leaves the unused slots null.
#define TAVO_GREY_LAYERED "FeatureTomography", "MarkerIsoSmt", "MarkerIsoAll", "MarkerTomo"
#define TAVO_GREY_TOMO "MarkerIsoSmt", "MarkerIsoAll", "MarkerLaySmt", "MarkerLayAll"
#define TAVO_GREY_TESTS "IgnoreAOI", "DepthTest", "StationTest", "SuppressHighAOI"

// The synthetic spectral settings file, which the first two rows use.
const char* const Synthetic = SyntheticSpectralSettingsFile;

// clang-format off
const std::array<CreatorProfile, CreatorProfileCount> Profiles{{
    // Radio, caption, basic,
    //   tomography, spectral, update, marker set, model item, spectral file,
    //   dp, dd, V, Va, Vb, AddVA, AddVB, aa, bb, density, reverse orientation, X, Y,
    //   mean, trend, moving average, length, ignore AOI, station test, depth test, suppress AOI,
    //   grey options
    {"SetIsotropic", "Isotropic model", true,
     false, true, true, "MarkerIsoAll", -1, Synthetic,
     0, 0, 5000, 0, 0, 0, 0, 0, 0, 2750, false, false, false,
     false, false, false, 0, false, false, false, false,
     {TAVO_GREY_ISO, "IgnoreAOI"}},
    {"SetSimpleLayered", "Simple layered model with refracted waves", true,
     false, true, true, "MarkerLayAll", -1, Synthetic,
     -4, 45, 5000, 5900, 5600, 300, 500, 64, 72, 2750, true, false, false,
     false, false, false, 0, false, false, false, false,
     {TAVO_GREY_LAYERED, "IgnoreAOI"}},
    {"SetZEZI", "Legnicko-Głogowski Copper District, Poland", false,
     false, true, true, "MarkerLayAll", -1, "settings-spectral_analysis-zezi.xml",
     -4, 40, 5000, 5900, 5600, 300, 500, 64, 72, 2900, true, false, false,
     false, false, false, 0, false, true, true, false,
     {TAVO_GREY_LAYERED, "IgnoreAOI"}},
    {"SetSilesia", "Upper Silesia Coal Basin, Poland", false,
     false, false, true, "MarkerIsoAll", -1, nullptr,
     0, 0, 4000, 0, 0, 0, 0, 0, 0, 2300, true, true, true,
     false, false, false, 0, false, true, true, true,
     {TAVO_GREY_ISO, "MovingAverageFilter"}},
    {"SetEMAG", "EMAG system, Poland", false,
     false, false, true, "MarkerIsoAll", -1, nullptr,
     0, 0, 4200, 0, 0, 0, 0, 0, 0, 2750, true, true, true,
     true, false, false, 0, true, true, true, true,
     {TAVO_GREY_ISO, "MovingAverageFilter"}},
    {"SetGIG", "Główny Instytut Górnictwa", false,
     false, true, true, "MarkerIsoAll", -1, nullptr,
     0, 0, 3900, 0, 0, 0, 0, 0, 0, 2300, true, true, true,
     false, false, false, 200, false, true, true, true,
     {TAVO_GREY_ISO, "IgnoreAOI"}},
    {"SetJAGUARS", "Mponeng gold mine, South Africa", false,
     false, true, true, "MarkerIsoAll", -1, nullptr,
     0, 0, 6350, 0, 0, 0, 0, 0, 0, 2890, false, false, false,
     false, false, false, 0, false, false, false, false,
     {TAVO_GREY_ISO, TAVO_GREY_TESTS}},
    {"SetZIEMOWIT", "Ziemowit coal mine, Poland", false,
     false, true, true, "MarkerIsoAll", -1, nullptr,
     0, 0, 3470, 0, 0, 0, 0, 0, 0, 2300, true, true, true,
     false, false, true, 300, false, true, true, true,
     {TAVO_GREY_ISO, "IgnoreAOI"}},
    {"SetBIELSZOWICE", "KWK Bielszowice", false,
     false, true, true, "MarkerIsoAll", -1, "settings-spectral_analysis-kwkbielszowice.xml",
     0, 0, 4075, 0, 0, 0, 0, 0, 0, 2600, true, true, true,
     false, false, true, 300, false, true, true, true,
     {TAVO_GREY_ISO, "IgnoreAOI"}},
    {"SetCorinth", "Gulf of Corinth, Greece", false,
     true, false, true, "MarkerTomo", 1, nullptr,
     0, 0, 0, 0, 0, 0, 0, 0, 0, 2750, true, false, false,
     false, false, false, 0, false, false, false, false,
     {TAVO_GREY_TOMO, TAVO_GREY_TESTS}},
    {"SetAsuan", "Aswan Dam, Egypt", false,
     true, false, true, "MarkerTomo", 0, nullptr,
     0, 0, 0, 0, 0, 0, 0, 0, 0, 2750, true, false, false,
     false, false, false, 0, false, false, false, false,
     {TAVO_GREY_TOMO, TAVO_GREY_TESTS}},
}};

// Radio holds the names that profiles put in MarkerSet and that the grey groups list. File is what
// CreatorMarkerSetFile returns.
const std::array<CreatorMarkerSet, 5> MarkerSets{{
    {"MarkerIsoSmt", "Isotropic model (only seismic moment tensor analysis)",
     "Marker for direct first P-wave arriaval for the seismic moment tensor analysis.", "markers-iso-smt_only.xml"},
    {"MarkerIsoAll", "Isotropic model (seismic moment tensor and spectral analysis)",
     "Markers for direct first P-wave arrival for the seismic moment tensor analysis. Additional markers for P and S "
     "phases used in spectral analysis module.",
     "markers-iso.xml"},
    {"MarkerLaySmt", "Simple layered model (only seismic moment tensor analysis)",
     "Markers for direct and refractional first P-wave arrivals used in seismic moment tensor analysis.",
     "markers-all-smt_only.xml"},
    {"MarkerLayAll", "Simple layered model (seismic moment tensor and spectral analysis)",
     "Markers for direct and refractional first P-wave arrivals used in seismic moment tensor analysis. Additional "
     "markers for P and S phases used in spectral analysis module.",
     "markers-all.xml"},
    {"MarkerTomo", "1D raytracing model (seismic moment tensor and spectral analysis)",
     "Special markers of first P-wave arrival used with 1D tomography model. Additional markers for P and S phases "
     "used in spectral analysis module.",
     "markers-tomo.xml"},
}};
// clang-format on

#undef TAVO_GREY_ISO
#undef TAVO_GREY_LAYERED
#undef TAVO_GREY_TOMO
#undef TAVO_GREY_TESTS

} // namespace

// Scans all nine slots and skips the null ones; the comparison is exact and case-sensitive.
bool CreatorProfile::IsGrey(std::string_view AOption) const {
    for (const char* option : Grey)
        if (option && AOption == option) return true;
    return false;
}

const std::array<CreatorProfile, CreatorProfileCount>& CreatorProfiles() { return Profiles; }

// Returns the first row whose Radio equals ARadio exactly; the pointer refers into the static
// table and stays valid for the whole run.
const CreatorProfile* FindCreatorProfile(std::string_view ARadio) {
    for (const CreatorProfile& profile : Profiles)
        if (ARadio == profile.Radio) return &profile;
    return nullptr;
}

const std::array<CreatorMarkerSet, 5>& CreatorMarkerSets() { return MarkerSets; }

// The result of the look-up is dereferenced without a check, so DefaultCreatorProfile must remain
// the Radio of a row in Profiles.
const CreatorProfile& DefaultProfile() { return *FindCreatorProfile(DefaultCreatorProfile); }

// For an unknown name this returns an empty view, which callers can test with empty().
std::string_view CreatorMarkerSetFile(std::string_view ARadio) {
    for (const CreatorMarkerSet& set : MarkerSets)
        if (ARadio == set.Radio) return set.File;
    return {};
}

} // namespace Tavo
