#pragma once
// The preferences a program run holds, for the tools that run without the preferences window:
// read from a settings store by the rules the window loads it with, or, for an account without a
// store, the values a first start leaves behind when the configuration tool is finished with its
// default profile.
#include "main/core/preferences/CreatorProfiles.h"
#include "main/core/preferences/Preferences.h"

namespace Tavo {

class SettingsStore;

// Every stored setting of the preference table into APreferences, over the table's defaults: a
// value that is missing, empty (for numbers) or does not convert keeps its default, a spin box's
// number is brought into the box's range.
void LoadStoredPreferences(const SettingsStore& AStore, HeadlessPreferences& APreferences);

// What the configuration tool sets when it is finished on AProfile without changes (its velocity
// model is not loaded here; the marker set is the caller's, CreatorMarkerSetFile(AProfile.MarkerSet)).
void ApplyCreatorProfile(const CreatorProfile& AProfile, HeadlessPreferences& APreferences);

// The table's defaults with the default profile applied: the settings of a first start.
void SetFirstStartPreferences(HeadlessPreferences& APreferences);

} // namespace Tavo
