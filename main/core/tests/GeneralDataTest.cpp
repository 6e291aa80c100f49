// The program-wide records: start-up and shutdown, and the settings record's stored values.
#include "main/core/globals/GeneralData.h"

#include "main/core/markers/MarkerBaseClass.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/testing/TestFiles.h"

#include <gtest/gtest.h>

using namespace Tavo;

namespace {

// Each test gets a fresh scratch folder and a settings store on its tavo.ini, and TearDown shuts
// the globals down so no test inherits markers or records from another.
class GeneralDataTest : public ::testing::Test {
protected:
    void TearDown() override { ShutdownGlobals(); }
    // Declared before Store so the folder exists when the store is built on a file inside it, and
    // is destroyed only after the store is.
    Testing::ScratchDir Dir;
    // Outlives the globals made from it (TearDown runs first).
    SettingsStore Store{Dir.File("tavo.ini")};
};

} // namespace

TEST_F(GeneralDataTest, NothingExistsBeforeStartAndAMarkerChangeSurvivesARestart) {
    // The marker list exists only between StartGlobals and ShutdownGlobals.
    EXPECT_EQ(GlobalMarkers, nullptr);
    SettingsStore& store = Store;
    // An unreadable Velocity is stored next to a valid ID, so the first load keeps the marker but
    // reports one problem.
    store.WriteString("Markers\\P", "Velocity", "not a number");
    store.WriteInteger("Markers\\P", "ID", 4);

    // Set to true by hand so the check after StartGlobals shows that starting clears it.
    GlobalGeneralData.FirstTime = true;
    StartGlobals(&store);
    EXPECT_FALSE(GlobalGeneralData.FirstTime);
    EXPECT_TRUE(GlobalGeneralData.Language.empty());
    ASSERT_NE(GlobalMarkers, nullptr);
    ASSERT_EQ(GlobalMarkers->GetCount(), 1);
    EXPECT_EQ(GlobalMarkers->Get(0).ID, 4);
    EXPECT_EQ(GlobalMarkers->LoadProblems().size(), 1u);
    // The live marker and the record are changed before shutdown, and the next start shows which
    // of these changes are kept.
    GlobalMarkers->Get(0).Description = "edited";
    GlobalGeneralData.StationLimit = 5;
    ShutdownGlobals();
    // Shutdown frees the marker list and resets the record, so StationLimit reads 0 again instead
    // of the 5 set above.
    EXPECT_EQ(GlobalMarkers, nullptr);
    EXPECT_EQ(GlobalGeneralData.StationLimit, 0);

    // The second start reads the same store. The edited description comes back and Velocity is 0
    // with no problem reported, so shutdown wrote the marker back over the unreadable text.
    StartGlobals(&store);
    ASSERT_EQ(GlobalMarkers->GetCount(), 1);
    EXPECT_EQ(GlobalMarkers->Get(0).Description, "edited");
    EXPECT_EQ(GlobalMarkers->Get(0).Velocity, 0);
    EXPECT_TRUE(GlobalMarkers->LoadProblems().empty());
}

TEST_F(GeneralDataTest, EmptyStoreGivesTheDefaults) {
    // A store on a file with nothing written to it, so every value comes from the defaults.
    SettingsStore store(Dir.File("tavo.ini"));
    GeneralData data;
    LoadGeneralData(store, data);
    EXPECT_TRUE(data.FirstTime);
    EXPECT_EQ(data.Language, "en");
    // The stored version is packed as major*65536 + minor*256 + release. An empty store gives
    // 3*65536 + 9*256 + 2 = 198914, one release below the build's 0x030903 = 198915.
    EXPECT_EQ(data.StoredVersion, 3 * 65536 + 9 * 256 + 2);
    EXPECT_EQ(data.BuildVersion, 0x030903);
    EXPECT_EQ(data.StationLimit, 8);
    EXPECT_EQ(data.DistanceRange, 0);
    EXPECT_EQ(data.DistanceStart, 3000);
    EXPECT_EQ(data.DistanceEnd, 7000);
    EXPECT_EQ(data.SortDistance, 0);
    EXPECT_FALSE(data.UseFilters || data.StationLimitEnabled || data.DistanceLimiter);
    EXPECT_EQ(data.UpdateFolder, "/www/ftp/tavo");
    EXPECT_EQ(data.SecondUpdateFolder, "/www/ftp/tavo/4.0.x");
    EXPECT_TRUE(data.UpdateHost.empty() && data.UpdateUser.empty() && data.UpdatePassword.empty());
}

TEST_F(GeneralDataTest, OlderStoredVersionUntilTheSettingsAreSaved) {
    SettingsStore store(Dir.File("tavo.ini"));
    // The version is kept as three integers in the unnamed root section, and 3, 8, 2 pack to
    // 3*65536 + 8*256 + 2 = 198658.
    store.WriteInteger("", "MajorVersion", 3);
    store.WriteInteger("", "MinorVersion", 8);
    store.WriteInteger("", "Release", 2);
    store.WriteBool("Globals", "FirstTime", false);
    GeneralData data;
    LoadGeneralData(store, data);
    EXPECT_EQ(data.StoredVersion, 3 * 65536 + 8 * 256 + 2);
    EXPECT_NE(data.StoredVersion, data.BuildVersion);

    // Saving writes the build's version, so the reload matches BuildVersion, and the FirstTime
    // false stored above survives the save.
    SaveGeneralDataVersion(store, data);
    LoadGeneralData(store, data);
    EXPECT_FALSE(data.FirstTime);
    EXPECT_EQ(data.StoredVersion, data.BuildVersion);
    // The save also writes the record's language, "en", under its own section path.
    EXPECT_EQ(store.ReadString("Software\\Orvanda\\Tavo", "Language", ""), "en");
}

// A first run ends only when its configuration tool has finished: the settings saved before that
// leave it a first run, so a program killed while the tool shows runs it again at the next start.
TEST_F(GeneralDataTest, AFirstRunEndsWhenItsConfigurationToolHasFinished) {
    SettingsStore store(Dir.File("tavo.ini"));
    GeneralData data;
    LoadGeneralData(store, data);
    ASSERT_TRUE(data.FirstTime);
    SaveGeneralDataVersion(store, data);
    GeneralData next;
    // A fresh store on the same file reads only what the save left there.
    LoadGeneralData(SettingsStore(Dir.File("tavo.ini")), next);
    EXPECT_TRUE(next.FirstTime);
    EXPECT_EQ(next.StoredVersion, next.BuildVersion);

    // Only this call ends the first run. After it, SaveGeneralDataVersion with a record whose
    // FirstTime is still true does not bring the first run back.
    SaveFirstRunDone(store);
    LoadGeneralData(SettingsStore(Dir.File("tavo.ini")), next);
    EXPECT_FALSE(next.FirstTime);
    // Later saves of the same run keep it so.
    SaveGeneralDataVersion(store, data);
    LoadGeneralData(SettingsStore(Dir.File("tavo.ini")), next);
    EXPECT_FALSE(next.FirstTime);
}

TEST_F(GeneralDataTest, FiltersRoundTrip) {
    SettingsStore store(Dir.File("tavo.ini"));
    GeneralData data;
    data.UseFilters = true;
    data.DistanceLimiter = true;
    data.StationLimit = 12;
    data.DistanceRange = 2;
    data.DistanceStart = -5;
    data.DistanceEnd = 90000;
    data.SortDistance = 1;
    SaveAutoFilters(store, data);
    GeneralData back;
    LoadGeneralData(store, back);
    EXPECT_TRUE(back.UseFilters);
    // StationLimitEnabled was never set and reads back false, while the negative start and the
    // large end are stored unchanged.
    EXPECT_FALSE(back.StationLimitEnabled);
    EXPECT_TRUE(back.DistanceLimiter);
    EXPECT_EQ(back.StationLimit, 12);
    EXPECT_EQ(back.DistanceRange, 2);
    EXPECT_EQ(back.DistanceStart, -5);
    EXPECT_EQ(back.DistanceEnd, 90000);
    EXPECT_EQ(back.SortDistance, 1);
}
