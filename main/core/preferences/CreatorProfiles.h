#pragma once
// The eleven site profiles of the first-run configuration wizard as one table: what each profile
// sets (modules, marker set, velocity-model item, spectral settings file, the simple velocity
// model and coordinate system, signal processing and inversion tests) and which of those options
// it does not recommend (drawn grey). The wizard applies a row; the headless first-start
// preferences of the tools and the tests read the same rows.
//
// Plain data, no Qt.
#include <array>
#include <string_view>

namespace Tavo {

// One profile. Option names are the wizard's control names.
struct CreatorProfile {
    const char* Radio;   // the profile's radio button
    const char* Caption; // its caption (UTF-8)
    bool Basic;          // listed among the two basic profiles

    // Modules, marker set, velocity model and spectral settings.
    bool FeatureTomography;
    bool FeatureSpectralAnalysis;
    bool FeatureAutoUpdate;
    const char* MarkerSet;    // the marker-set radio button checked
    int TomoModel;            // item of the velocity-model list; -1 none
    const char* SpectralFile; // spectral settings file; null leaves the wizard's value unchanged

    // The simple velocity model (edit texts are these whole numbers) and the coordinate system.
    int dp, dd, V, Va, Vb, AdditionalVADistance, AdditionalVBDistance, aa, bb, Density;
    bool ReverseOrientation, ReverseX, ReverseY;

    // Signal processing and the inversion tests.
    bool RemoveMean, RemoveTrend, MovingAverageFilter;
    int MAvFilterLength; // 0 leaves the length unchanged
    bool IgnoreAOI, StationTest, DepthTest, SuppressHighAOI;

    // Options drawn grey (not recommended for the profile); null-terminated.
    std::array<const char*, 9> Grey;

    bool IsGrey(std::string_view AOption) const;
};

inline constexpr int CreatorProfileCount = 11;
// The profiles in the order of the wizard's page.
const std::array<CreatorProfile, CreatorProfileCount>& CreatorProfiles();
// The profile of a radio button; null for another name.
const CreatorProfile* FindCreatorProfile(std::string_view ARadio);
// The profile selected when the wizard opens, which a first start takes when the user just
// presses Finish.
inline constexpr const char* DefaultCreatorProfile = "SetSimpleLayered";
const CreatorProfile& DefaultProfile();

// The marker-set radio buttons with their files (relative to the marker-set folder), in page order.
struct CreatorMarkerSet {
    const char* Radio;
    const char* Caption;
    const char* Explanation;
    const char* File;
};
const std::array<CreatorMarkerSet, 5>& CreatorMarkerSets();
// The marker-set file of a radio button; empty for another name.
std::string_view CreatorMarkerSetFile(std::string_view ARadio);
// The filter length the wizard's spin edit starts with (a profile may leave it unchanged).
inline constexpr int CreatorStartFilterLength = 50;

// Files of the velocity-model list's items (relative to the velocity-model folder).
inline constexpr const char* CreatorTomoModelFiles[2] = {"Asuan-1D-velocity_model.qtm", "Greece-1D-velocity_model.qtm"};
inline constexpr const char* CreatorTomoModelItems[2] = {"Aswan Dam, Egypt", "Gulf of Corinth, Greece"};

// The spectral settings file the wizard starts with (that of the profile selected at opening).
inline constexpr const char* SyntheticSpectralSettingsFile = "settings-spectral_analysis-synthetic_seismograms.xml";

} // namespace Tavo
