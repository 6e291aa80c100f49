// The module's 66 settings: defaults, the settings store, and the XML settings file.
#include "main/spectral/SpectralSettings.h"

#include "main/core/OrvException.h"
#include "main/core/platform/Numbers.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/testing/ExceptionText.h"
#include "main/core/testing/TestFiles.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <functional>
#include <set>

using namespace Tavo;
using Tavo::Testing::MessageOf;
using Tavo::Testing::ReadText;
using Tavo::Testing::ScratchDir;
using Tavo::Testing::WriteText;

namespace {

// Every setting moved away from its default, within its range.
SpectralSettings Changed() {
    // Bools are flipped. Ints go to Maximum, or to Minimum if they already sit at Maximum. Reals
    // go 31.25% of the way from Minimum to Maximum; a 0..1 range, for example, gives the 0.3125
    // seen for rc. Text becomes "2,5", written with a comma. Every value stays in range, so Clamp
    // must leave it as it is.
    SpectralSettings s;
    for (const SpectralSettingInfo& info : SpectralSettingTable()) {
        if (info.BoolField) s.*info.BoolField = !(s.*info.BoolField);
        if (info.IntField) s.*info.IntField = s.*info.IntField == int(info.Maximum) ? int(info.Minimum) : int(info.Maximum);
        if (info.RealField) s.*info.RealField = info.Minimum + (info.Maximum - info.Minimum) * 0.3125;
        if (info.TextField) s.*info.TextField = "2,5";
    }
    return s;
}

// The settings element of an exported file, changed by AEdit and saved again.
void EditSettingsFile(const std::string& AFile, const std::function<void(pugi::xml_node)>& AEdit) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(AFile.c_str()));
    AEdit(doc.child("tavo").child("data").child("settings"));
    ASSERT_TRUE(doc.save_file(AFile.c_str()));
}

// If the param is absent, set_value on the null attribute does nothing and the file keeps its old
// value.
void SetParam(pugi::xml_node ASettings, const char* AName, const char* AValue) {
    ASettings.find_child_by_attribute("param", "name", AName).attribute("value").set_value(AValue);
}

} // namespace

TEST(SpectralSettings, TableHoldsEverySettingOnce) {
    const auto& table = SpectralSettingTable();
    ASSERT_EQ(table.size(), 66u);
    std::set<std::string> keys, names, controls;
    for (const SpectralSettingInfo& info : table) {
        keys.insert(info.Key);
        names.insert(info.XmlName);
        controls.insert(info.Control);
        // `!!` turns each member pointer into 0 or 1, so the sum is 1 exactly when one of the four
        // field kinds is set.
        EXPECT_EQ(!!info.BoolField + !!info.IntField + !!info.RealField + !!info.TextField, 1) << info.Key;
    }
    EXPECT_EQ(keys.size(), 66u);
    EXPECT_EQ(names.size(), 66u);
    EXPECT_EQ(controls.size(), 66u);
    EXPECT_EQ(table.front().XmlName, std::string("remove_mean"));
    EXPECT_EQ(table.back().XmlName, std::string("ymax"));
    SpectralSettings changed = Changed();
    EXPECT_NE(changed, SpectralSettings());
    // Clamp must not move values that are already inside their ranges.
    changed.Clamp();
    EXPECT_EQ(changed, Changed());
}

// An empty store yields the defaults. Saving then writes one value for each of the 66 settings:
// booleans as "1" or "0", and reals in their shortest form, such as "0.05".
TEST(SpectralSettings, EmptyStoreGivesDefaultsAndThenHoldsAllValues) {
    ScratchDir dir;
    SettingsStore store(dir.File("tavo.ini"));
    const SpectralSettings loaded = LoadSpectralSettings(store);
    EXPECT_EQ(loaded, SpectralSettings());
    EXPECT_EQ(loaded.FFTLengthExponent, 12);
    EXPECT_EQ(loaded.IntegrateAfter, 2);
    EXPECT_EQ(loaded.Rc, 1.0);
    EXPECT_EQ(loaded.RcP, 0.52);
    EXPECT_EQ(loaded.RcS, 0.63);
    EXPECT_EQ(loaded.Fc, 1.0);
    EXPECT_EQ(loaded.YMin, "1e-9");
    ASSERT_TRUE(SaveSpectralSettings(store, loaded));
    EXPECT_EQ(store.ValueNames(SpectralSettingsSection).size(), 66u);
    const std::pair<const char*, const char*> stored[] = {{"RemoveMean", "1"},  {"Detrend", "0"},
                                                          {"IntegrateAfter", "2"}, {"Percentage", "0.05"},
                                                          {"QualityFactorS", "200"}, {"YMax", "1e-6"}};
    for (const auto& [name, text] : stored) EXPECT_EQ(store.ReadString(SpectralSettingsSection, name, "?"), text);
}

TEST(SpectralSettings, StoreKeepsEveryValue) {
    ScratchDir dir;
    {
        SettingsStore store(dir.File("tavo.ini"));
        SpectralSettings s = Changed();
        s.QualityFactorP = 412.5; // a quality factor that is not a whole number stays as it was
        ASSERT_TRUE(SaveSpectralSettings(store, s));
    }
    // A second store on the same file must load exactly what the first one saved.
    SettingsStore again(dir.File("tavo.ini"));
    SpectralSettings expected = Changed();
    expected.QualityFactorP = 412.5;
    EXPECT_EQ(LoadSpectralSettings(again), expected);

    // What is written by hand: either separator, unreadable reals take their default, numbers
    // out of range come into it.
    const std::pair<const char*, const char*> values[] = {
        {"Density", "2500,5"}, {"VelocityS", "3000.5"}, {"Velocity", "fast"}, {"QualityFactor", "nan"},
        {"FFTLengthExponent", "40"}, {"TaperType", "-2"}, {"Percentage", "1e999"}, {"RcS", "1.5"},
        {"CosineTaperLength", "x"}};
    // Beyond the comment above: "1e999" overflows, so it counts as unreadable and Percentage gets
    // its default 0.05 rather than being clamped. Out-of-range values are clamped, so exponent 40
    // becomes 18, TaperType −2 becomes 0 and RcS 1.5 becomes 1.0.
    for (const auto& [name, text] : values) again.WriteString(SpectralSettingsSection, name, text);
    const SpectralSettings s = LoadSpectralSettings(again);
    EXPECT_EQ(s.Density, 2500.5);
    EXPECT_EQ(s.VelocityS, 3000.5);
    EXPECT_EQ(s.Velocity, 5700);
    EXPECT_EQ(s.QualityFactor, 400);
    EXPECT_EQ(s.FFTLengthExponent, 18);
    EXPECT_EQ(s.TaperType, 0);
    EXPECT_EQ(s.Percentage, 0.05);
    EXPECT_EQ(s.RcS, 1.0);
    EXPECT_EQ(s.CosineTaperLength, 5);
}

TEST(SpectralSettings, ExportThenImportReproducesEveryValue) {
    ScratchDir dir;
    const std::string file = dir.File(SpectralSettingsFileName);
    ASSERT_TRUE(ExportSpectralSettings(file, Changed()));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(file.c_str()));
    const pugi::xml_node settings = doc.child("tavo").child("data").child("settings");
    EXPECT_STREQ(settings.attribute("module").value(), "spectral_analysis");
    EXPECT_STREQ(settings.attribute("version").value(), "1.2");
    // "rc" is the radiation correction of the default wave and "fc" the free-surface correction.
    EXPECT_STREQ(settings.find_child_by_attribute("param", "name", "rc").attribute("value").value(), "0.3125");
    EXPECT_STREQ(settings.find_child_by_attribute("param", "name", "fc").attribute("value").value(), "0.625");
    // Integer settings carry type "integer", which lets the import apply integer parsing and range
    // checks.
    EXPECT_STREQ(settings.find_child_by_attribute("param", "name", "fft_length_exponent").attribute("type").value(),
                 "integer");

    SpectralSettings read;
    ASSERT_TRUE(ImportSpectralSettings(file, read));
    EXPECT_EQ(read, Changed());
    EXPECT_EQ(read.Rc, 0.3125);
    EXPECT_EQ(read.Fc, 0.625);
}

// A 1.1 element lacks the seven v12 params, and a 1.0 element also lacks the two v11 params. The
// target starts as Changed(), so the expectations show that import sets the missing options to
// fixed values rather than keeping what the target held.
TEST(SpectralSettings, OlderElementsResetTheNewerOptions) {
    ScratchDir dir;
    const std::string file = dir.File("old.xml");
    const char* v11[] = {"export_input_waveform_raw", "export_settings"};
    const char* v12[] = {"use_marker_colours", "fixedx", "fixedy", "xmin", "xmax", "ymin", "ymax"};
    for (const char* version : {"1.0", "1.1"}) {
        SCOPED_TRACE(version);
        ASSERT_TRUE(ExportSpectralSettings(file, Changed()));
        const bool old = std::string(version) == "1.0";
        EditSettingsFile(file, [&](pugi::xml_node s) {
            s.attribute("version").set_value(version);
            for (const char* name : v12) s.remove_child(s.find_child_by_attribute("param", "name", name));
            if (old)
                for (const char* name : v11) s.remove_child(s.find_child_by_attribute("param", "name", name));
        });
        SpectralSettings read = Changed();
        ASSERT_TRUE(ImportSpectralSettings(file, read));
        SpectralSettings expected = Changed();
        expected.UseMarkerColours = expected.FixedX = expected.FixedY = false;
        expected.XMin = "1";
        expected.XMax = "1000";
        expected.YMin = "1e-9";
        expected.YMax = "1e-6";
        if (old) expected.ExportRawInputWaveform = expected.ExportSettings = false;
        EXPECT_EQ(read, expected);
    }
}

// A missing file or a foreign module returns false. Malformed content throws instead. In every
// case the target must come out unchanged, so import has to read and check everything before it
// assigns anything.
TEST(SpectralSettings, ImportRefusesWithoutChangingAnything) {
    ScratchDir dir;
    const std::string good = dir.File("good.xml");
    ASSERT_TRUE(ExportSpectralSettings(good, SpectralSettings()));
    const std::string text = ReadText(good);

    // Not found, or another module's element: false.
    SpectralSettings s = Changed();
    EXPECT_FALSE(ImportSpectralSettings(dir.File("none.xml"), s));
    // The module name is compared exactly, so a trailing space is enough to refuse the element.
    EditSettingsFile(good, [](pugi::xml_node e) { e.attribute("module").set_value("spectral_analysis "); });
    EXPECT_FALSE(ImportSpectralSettings(good, s));
    EXPECT_EQ(s, Changed());

    const struct {
        const char* Name;
        std::function<void(const std::string&)> Make;
        const char* Message;
    } cases[] = {
        {"truncated", [&](const std::string& f) { WriteText(f, text.substr(0, text.size() / 2)); }, nullptr},
        {"not XML", [](const std::string& f) { WriteText(f, "remove_mean=1\n"); }, nullptr},
        {"no settings element",
         [&](const std::string& f) {
             WriteText(f, text);
             EditSettingsFile(f, [](pugi::xml_node e) { e.set_name("options"); });
         },
         "Node <settings> does not exist."},
        {"missing param",
         [&](const std::string& f) {
             WriteText(f, text);
             EditSettingsFile(f, [](pugi::xml_node e) {
                 e.remove_child(e.find_child_by_attribute("param", "name", "density"));
             });
         },
         "Attribute 'density' does not exist."},
        {"nan",
         [&](const std::string& f) {
             WriteText(f, text);
             EditSettingsFile(f, [](pugi::xml_node e) { SetParam(e, "velocity", "nan"); });
         },
         "Cannot convert nan to a valid floating point number in <velocity> tag."},
        {"1e999",
         [&](const std::string& f) {
             WriteText(f, text);
             EditSettingsFile(f, [](pugi::xml_node e) { SetParam(e, "cutoff_frequency", "1e999"); });
         },
         "Cannot convert 1e999 to a valid floating point number in <cutoff_frequency> tag."},
        {"exponent 40",
         [&](const std::string& f) {
             WriteText(f, text);
             EditSettingsFile(f, [](pugi::xml_node e) { SetParam(e, "fft_length_exponent", "40"); });
         },
         "Value 40 of <fft_length_exponent> is out of range 6..18."},
        {"bad boolean",
         [&](const std::string& f) {
             WriteText(f, text);
             EditSettingsFile(f, [](pugi::xml_node e) { SetParam(e, "dynamic_length", "1"); });
         },
         "Cannot convert 1 to a valid boolean value in <dynamic_length> tag."},
    };
    // Each case rewrites the same bad.xml from the saved good text, or replaces it entirely.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string file = dir.File("bad.xml");
        c.Make(file);
        SpectralSettings target = Changed();
        const std::string message = MessageOf([&] { ImportSpectralSettings(file, target); });
        // MessageOf yields "(nothing thrown)" when the call does not throw, so this requires every
        // case to throw. Only some cases also pin the exact message.
        EXPECT_NE(message, "(nothing thrown)");
        if (c.Message) {
            EXPECT_EQ(message, c.Message);
        }
        EXPECT_EQ(target, Changed());
    }
}

// In the XML file, reals accept either separator and out-of-range reals are clamped: density 20000
// becomes 10000. An out-of-range integer, such as exponent 40 in the test above, is refused with
// an error instead.
TEST(SpectralSettings, RealsReadWithEitherSeparatorAndAreClamped) {
    ScratchDir dir;
    const std::string file = dir.File("s.xml");
    for (const char* text : {"1,5", "1.5"}) {
        ASSERT_TRUE(ExportSpectralSettings(file, SpectralSettings()));
        EditSettingsFile(file, [&](pugi::xml_node e) {
            SetParam(e, "sc", text);
            SetParam(e, "quality_factor", "412,5");
            SetParam(e, "density", "20000");
        });
        SpectralSettings s;
        ASSERT_TRUE(ImportSpectralSettings(file, s)) << text;
        EXPECT_EQ(s.Sc, 1.5);
        EXPECT_EQ(s.QualityFactor, 412.5);
        EXPECT_EQ(s.Density, 10000);
    }
    // A file written where the separator is a comma reads where it is a point, and conversely.
    for (const auto& [written, read] : {std::pair{',', '.'}, std::pair{'.', ','}}) {
        SetDecimalSeparator(written);
        ASSERT_TRUE(ExportSpectralSettings(file, Changed()));
        SetDecimalSeparator(read);
        SpectralSettings s;
        const bool ok = ImportSpectralSettings(file, s);
        SetDecimalSeparator('.');
        ASSERT_TRUE(ok);
        EXPECT_EQ(s, Changed());
    }
}

// Both a missing directory and a read-only file must make export return false, and the failed
// write must leave the old file content "old" intact.
TEST(SpectralSettings, ExportReportsAFailedWrite) {
    ScratchDir dir;
    EXPECT_FALSE(ExportSpectralSettings(dir.File("missing/s.xml"), SpectralSettings()));
    const std::string locked = dir.File("locked.xml");
    WriteText(locked, "old");
    ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
    EXPECT_FALSE(ExportSpectralSettings(locked, SpectralSettings()));
    EXPECT_EQ(ReadText(locked), "old");
}
