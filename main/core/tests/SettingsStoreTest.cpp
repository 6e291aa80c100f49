// The settings store: registry-shaped keys over an INI file, escaping, batches and failures.
#include "main/core/platform/SettingsStore.h"

#include "main/core/OrvException.h"
#include "main/core/testing/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

using namespace Tavo;
using Tavo::Testing::ReadText;
using Tavo::Testing::ScratchDir;

TEST(SettingsStoreTest, KeysBecomeSections) {
    ScratchDir dir;
    const std::string file = dir.File("cfg/tavo.ini");
    SettingsStore store(file);
    store.WriteString("", "Language", "en");
    store.WriteInteger("Software\\Orvanda\\Tavo", "MajorVersion", 3);
    store.WriteBool("Globals", "FirstTime", false);
    store.WriteString("Plugins\\qpl_aramis", "Path", "/x/y.so");
    EXPECT_EQ(ReadText(file), "[\\]\r\nLanguage=en\r\nMajorVersion=3\r\n\r\n"
                              "[Globals]\r\nFirstTime=0\r\n\r\n"
                              "[Plugins\\qpl_aramis]\r\nPath=/x/y.so\r\n\r\n");
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    SettingsStore back(file);
    EXPECT_EQ(back.ReadString("\\", "language", "?"), "en");
    EXPECT_EQ(back.ReadInteger("", "MajorVersion", 0), 3);
    EXPECT_FALSE(back.ReadBool("globals", "FirstTime", true));
    EXPECT_EQ(back.ReadString("\\Plugins\\\\QPL_ARAMIS\\", "path", ""), "/x/y.so");
}

TEST(SettingsStoreTest, DefaultsAndConversions) {
    ScratchDir dir;
    SettingsStore store(dir.File("s.ini"));
    store.WriteString("Seismograms", "PWaveVelocity", "");
    store.WriteString("Seismograms", "PSRatio", "1,73");
    store.WriteString("Seismograms", "Bad", "12x");
    store.WriteFloat("Advanced", "MarginValue", 0.05);
    store.WriteString("Globals", "Empty", "");
    EXPECT_EQ(store.ReadString("Advanced", "MarginValue", ""), "0.05");
    EXPECT_DOUBLE_EQ(store.ReadFloat("Seismograms", "PWaveVelocity", 5600), 0.0); // empty reads as 0
    EXPECT_DOUBLE_EQ(store.ReadFloat("Seismograms", "Missing", 5600), 5600.0);
    EXPECT_DOUBLE_EQ(store.ReadFloat("Seismograms", "PSRatio", 0), 1.73);
    EXPECT_DOUBLE_EQ(store.ReadFloat("Seismograms", "Bad", 7), 7.0);
    EXPECT_EQ(store.ReadInteger("Globals", "Empty", 8), 8); // empty counts as missing
    EXPECT_TRUE(store.ReadBool("Globals", "Empty", true));
    EXPECT_EQ(store.ReadInteger("Seismograms", "Bad", 8), 8);
    EXPECT_EQ(store.ReadString("Nope", "x", "dflt"), "dflt");
}

TEST(SettingsStoreTest, HostileTextsReadBackUnchanged) {
    ScratchDir dir;
    const std::string file = dir.File("s.ini");
    const std::string values[] = {"line\r\n[Section]\r\nkey=value", "[Globals]", "50% = half", " lead and trail ",
                                  "tab\there", "%41 stays", std::string("nul\0byte", 8), "ąęł \\ back"};
    const std::string names[] = {"a=b", "[x]", ";c", " blank ", "multi\nline", "back\\slash", "%25", "Ż"};
    {
        SettingsStore store(file);
        for (std::size_t i = 0; i < std::size(values); ++i) store.WriteString("Forms", names[i], values[i]);
        store.WriteString("Odd]\n[Key", "v", "1");
    }
    SettingsStore back(file);
    for (std::size_t i = 0; i < std::size(values); ++i) EXPECT_EQ(back.ReadString("Forms", names[i], "?"), values[i]);
    EXPECT_EQ(back.ValueNames("Forms"), std::vector<std::string>(std::begin(names), std::end(names)));
    EXPECT_EQ(back.SubKeys(""), (std::vector<std::string>{"Forms", "Odd]\n[Key"}));
    EXPECT_EQ(back.ReadString("Odd]\n[Key", "v", ""), "1");
    EXPECT_FALSE(back.KeyExists("Section"));
    EXPECT_FALSE(back.KeyExists("Globals"));
}

TEST(SettingsStoreTest, EmptyNamesAreRefused) {
    ScratchDir dir;
    SettingsStore store(dir.File("s.ini"));
    EXPECT_THROW(store.WriteString("Globals", "", "x"), Orvanda::OrvEWrongOperation);
    EXPECT_FALSE(store.ValueExists("Globals", ""));
    EXPECT_EQ(store.ReadString("Globals", "", "d"), "d");
    EXPECT_FALSE(std::filesystem::exists(dir.File("s.ini")));
}

TEST(SettingsStoreTest, SubKeysAndErase) {
    ScratchDir dir;
    SettingsStore store(dir.File("s.ini"));
    store.WriteString("Markers\\Po", "Name", "Po");
    store.WriteString("Markers\\So", "Name", "So");
    store.WriteString("Markers\\Po\\Extra", "x", "1");
    store.WriteString("MarkersX", "x", "1");
    store.WriteString("Plugins", "Count", "0");
    EXPECT_EQ(store.SubKeys(""), (std::vector<std::string>{"Markers", "MarkersX", "Plugins"}));
    EXPECT_EQ(store.SubKeys("markers"), (std::vector<std::string>{"Po", "So"}));
    EXPECT_TRUE(store.KeyExists("Markers"));
    EXPECT_TRUE(store.KeyExists("markers\\po\\extra"));
    EXPECT_FALSE(store.KeyExists("Markers\\Sx"));
    store.EraseKey("Markers\\Po");
    EXPECT_EQ(store.SubKeys("Markers"), (std::vector<std::string>{"So"}));
    EXPECT_FALSE(store.KeyExists("Markers\\Po\\Extra"));
    store.EraseKey("Markers");
    EXPECT_FALSE(store.KeyExists("Markers"));
    EXPECT_TRUE(store.KeyExists("MarkersX"));
    store.DeleteValue("Plugins", "Count");
    EXPECT_FALSE(store.ValueExists("Plugins", "Count"));
    SettingsStore back(dir.File("s.ini"));
    // A key whose last value went stays, as a registry key does.
    EXPECT_EQ(back.SubKeys(""), (std::vector<std::string>{"MarkersX", "Plugins"}));
}

TEST(SettingsStoreTest, BatchesWriteOnce) {
    ScratchDir dir;
    const std::string file = dir.File("s.ini");
    SettingsStore store(file);
    {
        SettingsBatch batch(store);
        store.WriteString("A", "x", "1");
        store.WriteString("A", "y", "2");
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    EXPECT_EQ(SettingsStore(file).ReadString("A", "y", ""), "2");
}

TEST(SettingsStoreTest, FailedWriteIsReportedAndKeepsTheFile) {
    ScratchDir dir;
    const std::string file = dir.File("s.ini");
    SettingsStore store(file);
    store.WriteString("A", "x", "old");
    // An unreadable store (a folder in its place) is reported at opening.
    EXPECT_THROW(SettingsStore(dir.Path().string()), Orvanda::OrvEIOError);

    // A full disk, simulated with a file-size limit.
    SettingsBatch batch(store);
    store.WriteString("A", "x", std::string(100000, 'n'));
    EXPECT_THROW(Tavo::Testing::WithFileSizeLimit(4096, [&] { batch.Commit(); }), Orvanda::OrvEIOError);
    EXPECT_EQ(SettingsStore(file).ReadString("A", "x", ""), "old");
}

TEST(SettingsStoreTest, ProgramStoreLivesInTheConfigFolder) {
    const std::string expected = std::string(std::getenv("XDG_CONFIG_HOME")) + "/tavo/tavo.ini";
    EXPECT_EQ(SettingsStore::DefaultFileName(), expected);
    Settings().WriteString("Globals", "FirstTime", "0");
    EXPECT_TRUE(std::filesystem::exists(expected));
    EXPECT_EQ(&Settings(), &Settings());
}

TEST(SettingsStoreTest, EscapingIsReversible) {
    const std::string texts[] = {"", "plain", "%", "%%41", "=x=", " a ", "\x01\x7F", "ł"};
    for (const std::string& t : texts) {
        EXPECT_EQ(UnescapeSettingsText(EscapeSettingsText(t, true)), t);
        EXPECT_EQ(UnescapeSettingsText(EscapeSettingsText(t, false)), t);
    }
    EXPECT_EQ(UnescapeSettingsText("100%"), "100%");
    EXPECT_EQ(UnescapeSettingsText("%4"), "%4");
}
