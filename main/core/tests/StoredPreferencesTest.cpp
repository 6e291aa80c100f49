// The preferences the tools hold without the preferences window: read from a settings store by the
// window's rules, or those of a first start with the configuration tool's default profile.
#include "main/core/preferences/StoredPreferences.h"

#include "main/core/platform/SettingsStore.h"
#include "main/core/testing/TestFiles.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tavo;

// Each row writes one text under a section and key, then names the control it loads into and the
// text that control must hold. Rows whose Expected differs from Stored (such as "yes", an empty
// value or "1e300") show that the stored text is not copied verbatim.
TEST(StoredPreferences, EachStoredValueLoadsOrKeepsItsDefault) {
    Testing::ScratchDir dir;
    const struct {
        const char* Section;
        const char* Key;
        const char* Stored;
        const char* Control;
        const char* Expected; // the text the preferences then hold
    } cases[] = {
        {"Map", "ReverseOrientation", "1", "ReverseOrientation", "1"},
        {"Map", "ReverseX", "7", "ReverseX", "1"},
        {"Map", "ReverseY", "yes", "ReverseY", "0"},
        {"Advanced", "Density", "2750", "Density", "2750"},
        {"NetConfig", "V", "", "V", "5000"},
        {"NetConfig", "Va", "fast", "Va", "5900"},
        {"NetConfig", "Vb", "1e300", "Vb", "5600"},
        {"Seismograms", "PWaveVelocity", "4800,4", "PWaveVelocity", "4800"},
        {"Seismograms", "PSRatio", "1.7349", "PSRatio", "1.73"},
        {"Advanced", "MarginValue", "1e300", "MarginValue", "0.3"},
        {"Seismograms", "LPCutoff", "-1e300", "LPCutoff", "0.01"},
        {"Seismograms", "HPCutoff", "", "HPCutoff", "1.0"},
        {"Seismograms", "MAvFilterLength", "100000", "MAvFilterLength", "500"},
        {"Seismograms", "HPOrder", "-3", "HPOrder", "1"},
        {"Other", "PlotColor", "16777216", "PlotColor", "8388608"},
        {"Other", "GraphColor", "255", "GraphColor", "255"},
        {"Seismograms", "PWaveName", "Pn", "PWaveName", "Pn"},
        {"Tomography", "Filename", "/models/a.qtm", "VelocityModelFile", "/models/a.qtm"},
    };
    {
        // The inner block ends the writing store's lifetime before a second store is opened on the
        // same file.
        SettingsStore store(dir.File("tavo.ini"));
        for (const auto& c : cases) store.WriteString(c.Section, c.Key, c.Stored);
    }
    HeadlessPreferences preferences;
    preferences.Set("Density", "1"); // loading starts from the defaults
    LoadStoredPreferences(SettingsStore(dir.File("tavo.ini")), preferences);
    // A control's name need not match its key: Tomography/Filename fills VelocityModelFile.
    for (const auto& c : cases) EXPECT_EQ(preferences.Text(c.Control), c.Expected) << c.Section << " " << c.Key;
    // Values the store does not hold keep the table's default.
    EXPECT_EQ(preferences.Text("dp"), "-4");
    EXPECT_EQ(preferences.Text("CommandLine"), "LGCD_VOLTAGE_RANGE=5000;");
}

TEST(StoredPreferences, AFirstStartTakesTheDefaultProfile) {
    HeadlessPreferences preferences;
    preferences.Set("V", "1");
    // V is set to 1 first, so the expected 5000 shows the first-start values replace what the
    // control held.
    SetFirstStartPreferences(preferences);
    const CreatorProfile& profile = DefaultProfile();
    EXPECT_STREQ(profile.Radio, "SetSimpleLayered");
    const struct {
        const char* Control;
        double Value;
    } cases[] = {
        {"ReverseOrientation", 1}, {"ReverseX", 0}, {"ReverseY", 0}, {"V", 5000}, {"Va", 5900}, {"Vb", 5600},
        {"dp", -4}, {"dd", 45}, {"Density", 2750}, {"aa", 64}, {"bb", 72}, {"AdditionalVADistance", 300},
        {"AdditionalVBDistance", 500}, {"FeatureSpectralAnalysis", 1}, {"FeatureTomography", 0}, {"UpdateMessage", 1},
        {"MAvFilterLength", 50}, {"JacknifeTest", 0}, {"DepthTest", 0},
        // Not the profile's: the table's.
        {"PWaveVelocity", 5600}, {"PSRatio", 1.73},
    };
    // Number reads each control as a double, so values such as 1.73 are compared numerically
    // rather than as text.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(preferences.Number(c.Control), c.Value) << c.Control;
    // The profile's marker set is turned into a file name by CreatorMarkerSetFile.
    EXPECT_EQ(CreatorMarkerSetFile(profile.MarkerSet), "markers-all.xml");
}
