// Phase-marker definitions: the settings-store round trip, the XML round trip, imports that fail,
// and the look-ups callers rely on.
#include "main/core/markers/MarkerBaseClass.h"

#include "main/core/OrvException.h"
#include "main/core/platform/Numbers.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/testing/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

using namespace Tavo;

namespace {

// Sets only the name, type and related name; every other field keeps MarkerDescription's defaults.
MarkerDescription Definition(const std::string& AName, std::uint8_t AType, const std::string& ARelated = "") {
    MarkerDescription d;
    d.Name = AName;
    d.MarkerType = AType;
    d.RelatedName = ARelated;
    return d;
}

// Gives every field a value other than the default. The description is full of quotes, angle
// brackets, '&', '%' and non-ASCII letters, so a round trip that drops or mangles anything shows
// up in ExpectSame. 5800.25 and 9999.875 are exact binary fractions, while 1e-7 needs enough
// written digits to come back equal.
MarkerDescription Full(const std::string& AName) {
    MarkerDescription d;
    d.Name = AName;
    d.Color = MakeColor(10, 20, 30);
    d.MarkerType = mtBlockBegin;
    d.RelatedName = AName + "_end";
    d.ID = -17;
    d.Description = "Zażółć \"gęślą\" <jaźń> & 100% = ok";
    d.Active = true;
    d.WaveType = wtSecondary;
    d.Refraction = true;
    d.RefractionTop = true;
    d.Velocity = 5800.25;
    d.AdditionalDistance = 9999.875;
    d.Takeoff = 1e-7;
    d.Default = true;
    d.SMTInversion = true;
    d.Shortcut = 'p';
    return d;
}

// Compares all sixteen fields one by one; the store test below expects one stored value per field.
void ExpectSame(const MarkerDescription& A, const MarkerDescription& B) {
    EXPECT_EQ(A.Name, B.Name);
    EXPECT_EQ(A.Color, B.Color);
    EXPECT_EQ(A.MarkerType, B.MarkerType);
    EXPECT_EQ(A.RelatedName, B.RelatedName);
    EXPECT_EQ(A.ID, B.ID);
    EXPECT_EQ(A.Description, B.Description);
    EXPECT_EQ(A.Active, B.Active);
    EXPECT_EQ(A.WaveType, B.WaveType);
    EXPECT_EQ(A.Refraction, B.Refraction);
    EXPECT_EQ(A.RefractionTop, B.RefractionTop);
    EXPECT_EQ(A.Velocity, B.Velocity);
    EXPECT_EQ(A.AdditionalDistance, B.AdditionalDistance);
    EXPECT_EQ(A.Takeoff, B.Takeoff);
    EXPECT_EQ(A.Default, B.Default);
    EXPECT_EQ(A.SMTInversion, B.SMTInversion);
    EXPECT_EQ(A.Shortcut, B.Shortcut);
}

// OpenStore opens tavo.ini in the test's scratch folder, so a second store opened later reads what
// the first one wrote. Names returns the definition names through FillStrings.
class MarkerBaseClassTest : public ::testing::Test {
protected:
    std::unique_ptr<SettingsStore> OpenStore() { return std::make_unique<SettingsStore>(Dir.File("tavo.ini")); }
    std::vector<std::string> Names(const MarkerBaseClass& AMarkers) {
        std::vector<std::string> names;
        AMarkers.FillStrings(&names);
        return names;
    }
    Testing::ScratchDir Dir;
};

} // namespace

TEST_F(MarkerBaseClassTest, FreshDefinitionAndPresets) {
    MarkerDescription fresh;
    // A default-constructed description differs from the presets that loading applies: ID 9999,
    // inactive and color 0, where a loaded definition gets 255, ID 0, description "0", Active and
    // Default.
    EXPECT_EQ(fresh.ID, 9999);
    EXPECT_FALSE(fresh.Active);
    EXPECT_EQ(fresh.Color, 0u);

    auto store = OpenStore();
    // Each subkey of Markers is one definition; a single stored value is enough to create it.
    // MarkerType 3 is mtSingle.
    store->WriteString("Markers\\P", "Name", "P");
    store->WriteInteger("Markers\\S", "MarkerType", 3);
    MarkerBaseClass markers(*store);
    ASSERT_EQ(markers.GetCount(), 2);
    const MarkerDescription& p = markers.Get(0);
    EXPECT_EQ(p.Name, "P");
    EXPECT_EQ(p.Color, 255u);
    EXPECT_EQ(p.MarkerType, mtNone);
    EXPECT_EQ(p.ID, 0);
    EXPECT_EQ(p.Description, "0");
    EXPECT_TRUE(p.Active);
    EXPECT_EQ(p.WaveType, wtDefault);
    EXPECT_TRUE(p.Default);
    EXPECT_FALSE(p.Refraction || p.RefractionTop || p.SMTInversion);
    EXPECT_EQ(p.Velocity, 0);
    EXPECT_EQ(p.Shortcut, 0);
    EXPECT_EQ(markers.Get(1).MarkerType, mtSingle);
    EXPECT_EQ(markers.Get(1).WaveType, wtDefault);
    // Written back complete at once.
    EXPECT_EQ(store->ValueNames("Markers\\P").size(), 16u);
    // A zero shortcut is stored as an empty string.
    EXPECT_EQ(store->ReadString("Markers\\P", "Shortcut", "x"), "");
    EXPECT_TRUE(markers.LoadProblems().empty());
}

TEST_F(MarkerBaseClassTest, StoredValuesThatAreNoNumberKeepThePresetsAndAreReported) {
    auto store = OpenStore();
    // Five values cannot be read, and each keeps its preset and adds one line to LoadProblems:
    // "fast", "12a", "yes", the empty Color and the huge distance. "45,5" is read with a comma as
    // the decimal separator and is not a problem.
    store->WriteString("Markers\\P", "Velocity", "fast");
    store->WriteString("Markers\\P", "ID", "12a");
    store->WriteString("Markers\\P", "Active", "yes");
    store->WriteString("Markers\\P", "Color", "");
    store->WriteString("Markers\\P", "Takeoff", "45,5");
    // -1 followed by 400 zeros, times 10^-3, is about -1e397, beyond what a double holds, so it is
    // reported as too large although it is negative.
    store->WriteString("Markers\\P", "AdditionalDistance", "-1" + std::string(400, '0') + "e-3");
    MarkerBaseClass markers(*store);
    ASSERT_EQ(markers.GetCount(), 1);
    EXPECT_EQ(markers.Get(0).Velocity, 0);
    EXPECT_EQ(markers.Get(0).ID, 0);
    EXPECT_TRUE(markers.Get(0).Active);
    EXPECT_EQ(markers.Get(0).Color, 255u);
    EXPECT_EQ(markers.Get(0).Takeoff, 45.5);
    ASSERT_EQ(markers.LoadProblems().size(), 5u);
    // The ID problem comes first even though Velocity was stored first.
    EXPECT_NE(markers.LoadProblems()[0].find("\"12a\""), std::string::npos) << markers.LoadProblems()[0];
    // A number too large is said to be so, and quoted with its start and its end.
    EXPECT_NE(std::find(markers.LoadProblems().begin(), markers.LoadProblems().end(),
                        "Marker definition Markers\\P: the stored AdditionalDistance "
                        "\"-100000000000000000...000000000000000e-3\" is too large; the preset value is kept."),
              markers.LoadProblems().end())
        << markers.LoadProblems().back();
}

TEST_F(MarkerBaseClassTest, StoreRoundTripKeepsEveryFieldAndAnyName) {
    // Names with a backslash, '=', brackets, a leading space, non-ASCII letters, ';' and '%' come
    // back unchanged and in the order they were added.
    const std::vector<std::string> names{"P_start", "a\\b", "x=y", "[s]", " lead", "Łódź;1", "%41"};
    {
        auto store = OpenStore();
        MarkerBaseClass markers(*store);
        for (const std::string& name : names) markers.Add(Full(name));
    }
    auto store = OpenStore();
    MarkerBaseClass markers(*store);
    ASSERT_EQ(Names(markers), names);
    for (int i = 0; i < markers.GetCount(); ++i) ExpectSame(markers.Get(i), Full(names[i]));
}

// Changes made through Get references and SetActive reach the store. The stored set is replaced
// rather than merged, so the key "old" is gone after the rename.
TEST_F(MarkerBaseClassTest, WriteBackReplacesTheStoredSet) {
    {
        auto store = OpenStore();
        MarkerBaseClass markers(*store);
        markers.Add(Definition("old", mtSingle));
        markers.Add(Definition("kept", mtSingle));
        markers.Get(0).Name = "renamed";
        markers.Get(1).Description = "changed in place";
        EXPECT_TRUE(markers.SetActive("kept", false));
        // SetActive returns false for a name it does not find.
        EXPECT_FALSE(markers.SetActive("none", true));
    }
    auto store = OpenStore();
    EXPECT_EQ(store->SubKeys("Markers"), (std::vector<std::string>{"renamed", "kept"}));
    MarkerBaseClass markers(*store);
    ASSERT_EQ(Names(markers), (std::vector<std::string>{"renamed", "kept"}));
    EXPECT_EQ(markers.Get(1).Description, "changed in place");
    EXPECT_FALSE(markers.Get(1).Active);
}

TEST_F(MarkerBaseClassTest, EmptyNamesAreRefused) {
    auto store = OpenStore();
    MarkerBaseClass markers(*store);
    // An empty name throws OrvEEmptyString, and nothing reaches the list or the store.
    EXPECT_THROW(markers.Add(MarkerDescription()), Orvanda::OrvEEmptyString);
    EXPECT_EQ(markers.GetCount(), 0);
    EXPECT_TRUE(store->SubKeys("Markers").empty());
}

TEST_F(MarkerBaseClassTest, DeleteRemovesEveryDefinitionOfTheNameAndItsKey) {
    auto store = OpenStore();
    MarkerBaseClass markers(*store);
    markers.Add(Definition("A", mtSingle));
    markers.Add(Definition("B", mtSingle));
    markers.Add(Definition("B", mtBlockEnd));
    markers.Add(Definition("C", mtSingle));
    // Both "B" definitions and the Markers\B key are removed.
    EXPECT_TRUE(markers.Delete("B"));
    EXPECT_EQ(Names(markers), (std::vector<std::string>{"A", "C"}));
    EXPECT_FALSE(store->KeyExists("Markers\\B"));
    EXPECT_TRUE(store->KeyExists("Markers\\A"));
    // A second Delete of the same name finds nothing and returns false.
    EXPECT_FALSE(markers.Delete("B"));
    // After the delete there are two entries, so index 2 is out of range, as is -1.
    EXPECT_THROW(markers.Get(2), Orvanda::OrvEOutOfRange);
    EXPECT_THROW(markers.Get(-1), Orvanda::OrvEOutOfRange);
    // Clear empties the list but leaves the stored keys in place.
    markers.Clear();
    EXPECT_EQ(markers.GetCount(), 0);
    EXPECT_TRUE(store->KeyExists("Markers\\A"));
}

TEST_F(MarkerBaseClassTest, RelatedMarkersFollowTheBlockRules) {
    auto store = OpenStore();
    MarkerBaseClass markers(*store);
    markers.Add(Definition("P_start", mtBlockBegin, "P_end"));
    markers.Add(Definition("P_end", mtBlockEnd, "P_start"));
    markers.Add(Definition("S", mtSingle, "P_start"));
    markers.Add(Definition("Q_start", mtBlockBegin, "S"));
    markers.Add(Definition("R_start", mtBlockBegin, "missing"));
    markers.Add(Definition("T_start", mtBlockBegin, "Q_start"));
    // P_start and P_end name each other and find each other. With BeginOnly set, P_start still
    // finds P_end, but P_end finds nothing. S names P_start yet finds nothing. Q_start finds S
    // only when BeginOnly is unset. R_start names a missing marker, and T_start names another
    // block begin; neither finds a partner.
    struct Case {
        const char* Name;
        bool BeginOnly;
        const char* Partner; // null: none
    } cases[] = {
        {"P_start", false, "P_end"}, {"P_start", true, "P_end"}, {"P_end", false, "P_start"}, {"P_end", true, nullptr},
        {"S", false, nullptr},       {"Q_start", false, "S"},    {"Q_start", true, nullptr},  {"R_start", false, nullptr},
        {"T_start", false, nullptr}, {"none", false, nullptr},
    };
    for (const Case& c : cases) {
        MarkerDescription partner;
        EXPECT_EQ(markers.GetRelated(c.Name, &partner, c.BeginOnly), c.Partner != nullptr) << c.Name << c.BeginOnly;
        if (c.Partner) {
            EXPECT_EQ(partner.Name, c.Partner);
        }
        // A null output pointer gives the same result.
        EXPECT_EQ(markers.GetRelated(c.Name, nullptr, c.BeginOnly), c.Partner != nullptr);
    }
    std::vector<std::string> pairs{"kept"};
    // Appends to the existing list, joining each block pair with the separator; P_start/P_end is
    // the only pair that qualifies.
    AddMarkerBlockPairs(markers, pairs, "/");
    EXPECT_EQ(pairs, (std::vector<std::string>{"kept", "P_start/P_end"}));
}

// IDs and shortcuts may repeat, and GetById returns the first match, A. Name look-up is
// case-sensitive, so "b" misses "B". FindByShortcut tells 'A' from 'a'.
TEST_F(MarkerBaseClassTest, LookUpsByIdNameAndShortcut) {
    auto store = OpenStore();
    MarkerBaseClass markers(*store);
    MarkerDescription a = Definition("A", mtSingle);
    a.ID = 7;
    a.Shortcut = 'a';
    MarkerDescription b = Definition("B", mtSingle);
    b.ID = 7;
    b.Shortcut = 'A';
    markers.Add(a);
    markers.Add(b);
    MarkerDescription out;
    EXPECT_TRUE(markers.GetById(7, &out));
    EXPECT_EQ(out.Name, "A");
    EXPECT_FALSE(markers.GetById(8, &out));
    EXPECT_TRUE(markers.GetByName("B", nullptr));
    EXPECT_FALSE(markers.GetByName("b", &out));
    ASSERT_NE(markers.FindByShortcut('A'), nullptr);
    EXPECT_EQ(markers.FindByShortcut('A')->Name, "B");
    EXPECT_EQ(markers.FindByShortcut('x'), nullptr);
    // Find returns a pointer into the list, so writing through it changes Get(0).
    markers.Find("A")->Color = 5;
    EXPECT_EQ(markers.Get(0).Color, 5u);
    // FillStrings returns false for null. Otherwise it replaces the vector's contents, so "stale"
    // is gone.
    EXPECT_FALSE(markers.FillStrings(nullptr));
    std::vector<std::string> names{"stale"};
    EXPECT_TRUE(markers.FillStrings(&names));
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
}

TEST_F(MarkerBaseClassTest, XmlRoundTripKeepsEveryField) {
    const std::string file = Dir.File("markers.xml");
    auto store = OpenStore();
    {
        MarkerBaseClass markers(*store);
        markers.Add(Full("P_start"));
        MarkerDescription odd = Full("odd");
        // Type 7 and wave type 9 lie outside the known texts. After the round trip they come back
        // as mtNone and wtDefault.
        odd.MarkerType = 7;
        odd.WaveType = 9;
        odd.Shortcut = 0;
        markers.Add(odd);
        ASSERT_TRUE(markers.SaveXML(file));
        markers.Clear();
    }
    SettingsStore other(Dir.File("other.ini"));
    MarkerBaseClass loaded(other);
    ASSERT_TRUE(loaded.LoadXML(file));
    ASSERT_EQ(loaded.GetCount(), 2);
    ExpectSame(loaded.Get(0), Full("P_start"));
    EXPECT_EQ(loaded.Get(1).MarkerType, mtNone);
    EXPECT_EQ(loaded.Get(1).WaveType, wtDefault);
    EXPECT_EQ(loaded.Get(1).Shortcut, 0);
    // LoadXML also writes the loaded set into the store the object was built on.
    EXPECT_EQ(other.SubKeys("Markers"), (std::vector<std::string>{"P_start", "odd"}));

    const std::string text = Testing::ReadText(file);
    EXPECT_NE(text.find("<markers count=\"2\" version=\"1.2\">"), std::string::npos) << text;
    EXPECT_NE(text.find("name=\"shortcut\" value=\"\" type=\"text\""), std::string::npos);
}

namespace {

// A markers file as an older build wrote it: only the params of its version.
std::string OldMarkersFile(const char* AVersion, const char* AGeneralType, bool AWithRayModel,
                           const char* AVelocity = "1,5", const char* ADistance = "2", const char* ATakeoff = "3") {
    // AVersion goes into the markers element. The ray-model params, with the given decimal texts,
    // are added only when AWithRayModel is set.
    std::string params = "<param name=\"name\" value=\"P\" type=\"text\"/>"
                         "<param name=\"color\" value=\"255\" type=\"integer\"/>"
                         "<param name=\"type\" value=\"block_end\" type=\"text\"/>"
                         "<param name=\"related_name\" value=\"Q\" type=\"text\"/>"
                         "<param name=\"id\" value=\"3\" type=\"integer\"/>"
                         "<param name=\"active\" value=\"true\" type=\"bool\"/>"
                         "<param name=\"description\" value=\"d\" type=\"text\"/>"
                         "<param name=\"general_type\" value=\"" +
                         std::string(AGeneralType) + "\" type=\"text\"/>";
    if (AWithRayModel)
        params += "<param name=\"Refraction\" value=\"true\" type=\"bool\"/>"
                  "<param name=\"refraction_top\" value=\"false\" type=\"bool\"/>"
                  "<param name=\"velocity\" value=\"" + std::string(AVelocity) + "\" type=\"float\"/>"
                  "<param name=\"additional_distance\" value=\"" + ADistance + "\" type=\"float\"/>"
                  "<param name=\"takeoff\" value=\"" + ATakeoff + "\" type=\"float\"/>"
                  "<param name=\"default\" value=\"false\" type=\"bool\"/>"
                  "<param name=\"smtinversion\" value=\"true\" type=\"bool\"/>";
    return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?><tavo><data><markers count=\"1\" version=\"") +
           AVersion + "\"><marker name=\"attr\" type=\"single\">" + params + "</marker></markers></data></tavo>";
}

} // namespace

TEST_F(MarkerBaseClassTest, OlderFilesGetTheDefaultsOfTheirVersion) {
    auto store = OpenStore();
    MarkerBaseClass markers(*store);
    const std::string file = Dir.File("old.xml");

    // A version 1.0 file without ray-model params: the upper-case "PRIMARY" gives wtDefault,
    // Default stays true, SMTInversion stays false and Shortcut stays 0.
    Testing::WriteText(file, OldMarkersFile("1.0", "PRIMARY", false));
    ASSERT_TRUE(markers.LoadXML(file));
    ASSERT_EQ(markers.GetCount(), 1);
    EXPECT_EQ(markers.Get(0).Name, "P");
    EXPECT_EQ(markers.Get(0).MarkerType, mtBlockEnd);
    EXPECT_EQ(markers.Get(0).WaveType, wtDefault);
    EXPECT_TRUE(markers.Get(0).Default);
    EXPECT_FALSE(markers.Get(0).SMTInversion);
    EXPECT_EQ(markers.Get(0).Shortcut, 0);

    // The version written with a comma still takes the ray-model params that are present.
    // "surface" gives wtSurface and "1,5" reads as 1.5.
    Testing::WriteText(file, OldMarkersFile("1,1", "surface", true));
    ASSERT_TRUE(markers.LoadXML(file));
    ASSERT_EQ(markers.GetCount(), 1);
    EXPECT_EQ(markers.Get(0).WaveType, wtSurface);
    EXPECT_TRUE(markers.Get(0).Refraction);
    EXPECT_EQ(markers.Get(0).Velocity, 1.5);
    EXPECT_FALSE(markers.Get(0).Default);
    EXPECT_TRUE(markers.Get(0).SMTInversion);
    EXPECT_EQ(markers.Get(0).Shortcut, 0);
}

// Ray-model values that the marker editor cannot show (velocity 0..12000 m/s, additional distance
// 0..10000 m, take-off angle 0..90 degrees) are brought into its ranges, from a markers file and
// from the settings store alike, so that what is stored is what the editor and the inversion take.
TEST_F(MarkerBaseClassTest, RayModelValuesAreBroughtIntoTheEditorsRanges) {
    const struct {
        const char* Velocity;
        const char* Distance;
        const char* Takeoff;
        double ExpectedVelocity, ExpectedDistance, ExpectedTakeoff;
    } cases[] = {
        {"1e300", "1e300", "1E300", 12000, 10000, 90},
        {"-1e300", "-5", "-0,5", 0, 0, 0},
        {"12000.5", "10000,5", "90.25", 12000, 10000, 90},
        {"6000", "250,125", "45,5", 6000, 250.125, 45.5},
    };
    const std::string file = Dir.File("ray.xml");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Velocity) + " " + c.Distance + " " + c.Takeoff);
        auto expect = [&](const MarkerDescription& ADefinition) {
            EXPECT_EQ(ADefinition.Velocity, c.ExpectedVelocity);
            EXPECT_EQ(ADefinition.AdditionalDistance, c.ExpectedDistance);
            EXPECT_EQ(ADefinition.Takeoff, c.ExpectedTakeoff);
        };
        auto store = OpenStore();
        {
            MarkerBaseClass markers(*store);
            Testing::WriteText(file, OldMarkersFile("1.1", "primary", true, c.Velocity, c.Distance, c.Takeoff));
            ASSERT_TRUE(markers.LoadXML(file));
            ASSERT_EQ(markers.GetCount(), 1);
            expect(markers.Get(0));
        }
        // Opened while store is still alive, it already sees the clamped values that LoadXML
        // wrote.
        SettingsStore reread(Dir.File("tavo.ini"));
        EXPECT_EQ(StrToFloatAnySeparator(reread.ReadString("Markers\\P", "AdditionalDistance", "")), c.ExpectedDistance);
        EXPECT_EQ(StrToFloatAnySeparator(reread.ReadString("Markers\\P", "Takeoff", "")), c.ExpectedTakeoff);

        // The raw texts written straight into the store are clamped again when a new
        // MarkerBaseClass loads them.
        store->WriteString("Markers\\P", "Velocity", c.Velocity);
        store->WriteString("Markers\\P", "AdditionalDistance", c.Distance);
        store->WriteString("Markers\\P", "Takeoff", c.Takeoff);
        MarkerBaseClass fromStore(*store);
        ASSERT_EQ(fromStore.GetCount(), 1);
        expect(fromStore.Get(0));
    }
}

// Each bad file makes LoadXML throw, while a missing file makes it return false. In both cases the
// list and the stored keys stay at the single "keep" definition.
TEST_F(MarkerBaseClassTest, ImportThatFailsKeepsTheOldSetAndStore) {
    const std::string file = Dir.File("bad.xml");
    std::string full = OldMarkersFile("1.2", "primary", true);
    struct Case {
        std::string Text;
        bool Missing;
    } cases[] = {
        {full, false},                                      // no shortcut param in a 1.2 file
        {full.substr(0, full.size() / 2), false},           // truncated
        {"<tavo><data/></tavo>", false},                    // no markers element
        {OldMarkersFile("1.0", "primary", false).replace(  // a marker without a name
             OldMarkersFile("1.0", "primary", false).find("value=\"P\""), 9, "value=\"\""),
         false},
        {OldMarkersFile("1.0", "primary", false).replace(  // a name that holds a path separator
             OldMarkersFile("1.0", "primary", false).find("value=\"P\""), 9, "value=\"P/g\""),
         false},
        {OldMarkersFile("1.0", "primary", false).replace(  // a name that holds the store's key separator
             OldMarkersFile("1.0", "primary", false).find("value=\"P\""), 9, "value=\"P\\g\""),
         false},
        {OldMarkersFile("1.0", "primary", false).replace(  // a name that starts a section
             OldMarkersFile("1.0", "primary", false).find("value=\"P\""), 9, "value=\"[P\""),
         false},
        {OldMarkersFile("1.0", "primary", false).replace(  // a name that holds a line break
             OldMarkersFile("1.0", "primary", false).find("value=\"P\""), 9, "value=\"P&#10;g\""),
         false},
        {[] { // the same name twice
             // Copies the marker element and inserts it before </markers>, so the file holds two
             // markers named P.
             std::string twice = OldMarkersFile("1.0", "primary", false);
             const std::size_t begin = twice.find("<marker "), end = twice.find("</markers>");
             return twice.insert(end, twice.substr(begin, end - begin));
         }(),
         false},
        {"", true},
    };
    for (const Case& c : cases) {
        auto store = OpenStore();
        MarkerBaseClass markers(*store);
        // The store file persists between cases, so Clear and EraseKey give each case an empty
        // start before "keep" is added.
        markers.Clear();
        store->EraseKey("Markers");
        markers.Add(Definition("keep", mtSingle));
        if (c.Missing) {
            EXPECT_FALSE(markers.LoadXML(Dir.File("missing.xml")));
        } else {
            Testing::WriteText(file, c.Text);
            EXPECT_THROW(markers.LoadXML(file), Orvanda::OrvException) << c.Text.substr(0, 60);
        }
        EXPECT_EQ(Names(markers), (std::vector<std::string>{"keep"}));
        EXPECT_EQ(store->SubKeys("Markers"), (std::vector<std::string>{"keep"}));
    }
}

// An empty file name returns true yet writes no file; the folder holds at most the store's
// tavo.ini.
TEST_F(MarkerBaseClassTest, SaveWithAnEmptyFileNameWritesNothing) {
    auto store = OpenStore();
    MarkerBaseClass markers(*store);
    markers.Add(Definition("A", mtSingle));
    EXPECT_TRUE(markers.SaveXML(""));
    EXPECT_TRUE(std::filesystem::is_empty(Dir.Path()) ||
                std::filesystem::directory_iterator(Dir.Path())->path().filename() == "tavo.ini");
}

// Marker type 1 is "block_begin" and wave type 4 is "tertiary". Numbers past each table give an
// empty text. Text look-up is case-sensitive: unknown or differently cased text gives 0, while
// "secondary" gives 2 and "single" gives 3.
TEST(MarkerTexts, EnumerationTextsBothWays) {
    EXPECT_EQ(GetMarkerTypeText(1), "block_begin");
    EXPECT_EQ(GetMarkerTypeText(4), "");
    EXPECT_EQ(GetWaveTypeText(4), "tertiary");
    EXPECT_EQ(GetWaveTypeText(5), "");
    for (const char* text : {"default", "", "PRIMARY", "Primary"}) EXPECT_EQ(WaveTypeFromText(text), 0) << text;
    EXPECT_EQ(WaveTypeFromText("secondary"), 2);
    EXPECT_EQ(MarkerTypeFromText("single"), 3);
    EXPECT_EQ(MarkerTypeFromText("none"), 0);
    EXPECT_EQ(MarkerTypeFromText("Single"), 0);
}
