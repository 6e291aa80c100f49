// The live preferences as code without windows reads them: the table's defaults, set values and
// the refusal of names that no control has.
#include "main/core/preferences/PreferenceTable.h"
#include "main/core/preferences/Preferences.h"

#include "main/core/testing/ExceptionText.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace Tavo;

// With nothing set, each control answers from the table's default. Checked is true for a non-zero
// number, and the text control PWaveName reads as number 0 and unchecked.
TEST(Preferences, HeadlessDefaultsComeFromTheTable) {
    HeadlessPreferences prefs;
    struct Case {
        const char* Control;
        double Number;
        bool Checked;
        const char* Text;
    };
    const Case cases[] = {
        {"V", 5000, true, "5000"},
        {"Density", 2900, true, "2900"},
        {"PWaveVelocity", 5600, true, "5600"},
        {"HPCutoff", 1.0, true, "1.0"},
        {"MarginValue", 0.05, true, "0.05"},
        {"UseModel", 0, false, "0"},
        {"AutoViewResult", 1, true, "1"},
        {"ShowCheckedStationsOnly", 0, false, "0"},
        {"PWaveName", 0, false, "Po"},
        {"PlotColor", 8388608, true, "8388608"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Control);
        EXPECT_DOUBLE_EQ(prefs.Number(c.Control), c.Number);
        EXPECT_EQ(prefs.Checked(c.Control), c.Checked);
        EXPECT_EQ(prefs.Text(c.Control), c.Text);
    }
}

// Text values accept a comma as the decimal point, and text that is not a number reads as 0. Reset
// drops every set value.
TEST(Preferences, SetValuesAreReadBackAndResetRestoresTheDefaults) {
    HeadlessPreferences prefs;
    prefs.Set("HPCutoff", "1,5");
    prefs.SetChecked("UseModel", true);
    prefs.Set("V", 6100.0);
    EXPECT_DOUBLE_EQ(prefs.Number("HPCutoff"), 1.5);
    EXPECT_TRUE(prefs.Checked("UseModel"));
    EXPECT_EQ(prefs.Integer("V"), 6100);
    prefs.Set("V", "abc");
    EXPECT_EQ(prefs.Number("V"), 0);
    prefs.Reset();
    EXPECT_EQ(prefs.Integer("V"), 5000);
    EXPECT_FALSE(prefs.Checked("UseModel"));
}

// MessageOf returns the thrown message, or "(nothing thrown)" when nothing is thrown. Set with an
// unknown name must throw too.
TEST(Preferences, UnknownNamesAreRefused) {
    HeadlessPreferences prefs;
    EXPECT_EQ(Testing::MessageOf<Orvanda::OrvEWrongOperation>([&] { prefs.Checked("NoSuchBox"); }),
              "Preferences: there is no setting named \"NoSuchBox\".");
    EXPECT_NE(Testing::MessageOf<Orvanda::OrvEWrongOperation>([&] { prefs.Set("NoSuchBox", "1"); }),
              "(nothing thrown)");
}

// Control names must be unique, and every stored Section\Key pair must be unique. Entries with an
// empty Key are not stored, and lookup by control must return that very entry.
TEST(Preferences, EveryControlAndEveryStoredValueIsNamedOnce) {
    std::set<std::string> controls, keys;
    for (const PreferenceSetting& s : PreferenceSettings()) {
        EXPECT_TRUE(controls.insert(std::string(s.Control)).second) << s.Control;
        if (!s.Key.empty()) {
            EXPECT_TRUE(keys.insert(std::string(s.Section) + "\\" + std::string(s.Key)).second) << s.Key;
        }
        EXPECT_EQ(FindPreferenceByControl(s.Control), &s);
    }
}

// InstallPreferences returns the previous instance, which may be null. Installing it again
// restores the old state, and a null one leaves DefaultPreferences current.
TEST(Preferences, InstalledPreferencesAnswerUntilRemoved) {
    HeadlessPreferences mine;
    mine.Set("V", 1234.0);
    Preferences* previous = InstallPreferences(&mine);
    EXPECT_EQ(CurrentPreferences().Integer("V"), 1234);
    EXPECT_EQ(InstallPreferences(previous), &mine);
    EXPECT_EQ(&CurrentPreferences(), previous ? previous : &DefaultPreferences());
}
