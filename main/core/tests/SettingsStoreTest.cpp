// The settings store: registry-shaped keys over an INI file, escaping, batches, failures, the
// encodings a store may come in and stores that do not parse.
#include "main/core/platform/SettingsStore.h"

#include "main/core/OrvException.h"
#include "main/core/markers/MarkerBaseClass.h"
#include "main/core/platform/AtomicFile.h"
#include "main/core/platform/TextCodec.h"
#include "main/core/testing/TestFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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

namespace {

// UTF-16 file bytes of a text: the byte-order mark, then each unit in the byte order asked for.
std::string Utf16Bytes(const std::u16string& AText, bool ALittleEndian) {
    std::string bytes = ALittleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t unit : AText) {
        const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
        bytes += ALittleEndian ? low : high;
        bytes += ALittleEndian ? high : low;
    }
    return bytes;
}

} // namespace

// A store an editor saved as UTF-16 reads as text, and is written back in UTF-8.
TEST(SettingsStoreTest, Utf16StoreReadsAndIsWrittenBackInUtf8) {
    const std::u16string text = u"[Seismograms]\r\nMagnificationFactorX=37\r\nLPCutoff=61\r\n"
                                u"[Directory]\r\nInputDirectory=/home/u/\u0141\u00F3d\u017A \U0001D11E\r\n";
    for (const bool little : {true, false}) {
        SCOPED_TRACE(little ? "little-endian" : "big-endian");
        ScratchDir dir;
        const std::string file = dir.File("tavo.ini");
        Tavo::Testing::WriteText(file, Utf16Bytes(text, little));
        SettingsStore store(file);
        EXPECT_EQ(store.ReadInteger("Seismograms", "MagnificationFactorX", 20), 37);
        EXPECT_DOUBLE_EQ(store.ReadFloat("Seismograms", "LPCutoff", 60), 61.0);
        EXPECT_EQ(store.ReadString("Directory", "InputDirectory", ""), "/home/u/Łódź 𝄞");
        store.WriteString("Globals", "FirstTime", "0");
        const std::string written = ReadText(file);
        EXPECT_EQ(written.rfind("[Seismograms]\r\nMagnificationFactorX=37\r\nLPCutoff=61\r\n", 0), 0u) << written;
        EXPECT_NE(written.find("InputDirectory=/home/u/Łódź 𝄞\r\n"), std::string::npos) << written;
    }
}

// A store that reads but does not parse is refused at opening; Open keeps it aside under a name
// that says so and starts empty. A good store edited by hand with an odd line is no such store.
TEST(SettingsStoreTest, StoreThatDoesNotParseIsSetAside) {
    struct Case {
        const char* Name;
        std::string Bytes;
        bool Parses;
    };
    std::string garbage;
    for (int i = 0; i < 512; ++i) garbage += static_cast<char>((i * 97 + 13) % 256);
    const Case cases[] = {
        {"binary garbage", garbage, false},
        {"UTF-16 with half a surrogate pair", Utf16Bytes(u"[A]\r\nx=\xD834\r\n", true), false},
        {"UTF-16 cut inside a character", Utf16Bytes(u"[A]\r\nx=1\r\n", false) + "\x41", false},
        {"UTF-16 without its mark", Utf16Bytes(u"[A]\r\nx=1\r\n", true).substr(2), false},
        {"a letter, not settings", "Dear Sir,\nplease find the settings below\nregards\n[A]\nx=1\n", false},
        {"a good store with one odd line", "[NetConfig]\r\nV=6200\r\nthis line is odd\r\nVa=5900\r\n", true},
        {"a good store with a comment and blank lines", "; mine\r\n\r\n[NetConfig]\r\n\r\nV=6200\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ScratchDir dir;
        const std::string file = dir.File("tavo.ini");
        Tavo::Testing::WriteText(file, c.Bytes);
        if (c.Parses) {
            EXPECT_EQ(SettingsStore(file).ReadInteger("NetConfig", "V", 0), 6200);
            continue;
        }
        EXPECT_THROW(SettingsStore{file}, Orvanda::OrvEConversionError);
        std::unique_ptr<SettingsStore> store = SettingsStore::Open(file);
        EXPECT_FALSE(store->KeyExists("A"));
        const std::vector<std::string> notices = store->TakeNotices();
        ASSERT_EQ(notices.size(), 1u);
        std::string aside;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            if (entry.path().filename().string().starts_with("tavo.ini.unparsable-")) aside = entry.path().string();
        ASSERT_FALSE(aside.empty());
        EXPECT_NE(notices[0].find(aside), std::string::npos) << notices[0];
        EXPECT_EQ(ReadText(aside), c.Bytes);
        EXPECT_TRUE(store->TakeNotices().empty());
        store->WriteString("Globals", "FirstTime", "0");
        EXPECT_EQ(ReadText(file), "[Globals]\r\nFirstTime=0\r\n\r\n");
        EXPECT_EQ(ReadText(aside), c.Bytes);
    }
}

// A linked store (a dotfiles set-up) that does not parse: its target is kept aside, the link stays,
// and the next write fills the link's target anew.
TEST(SettingsStoreTest, LinkedStoreThatDoesNotParseKeepsItsLink) {
    ScratchDir dir;
    std::filesystem::create_directory(dir.File("dotfiles"));
    const std::string target = dir.File("dotfiles/tavo.ini");
    const std::string link = dir.File("tavo.ini");
    Tavo::Testing::WriteText(target, std::string("\0\x01\x02garbage\0", 11));
    std::filesystem::create_symlink("dotfiles/tavo.ini", link);
    std::unique_ptr<SettingsStore> store = SettingsStore::Open(link);
    const std::vector<std::string> notices = store->TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find(target + ".unparsable-"), std::string::npos) << notices[0];
    store->WriteString("Globals", "FirstTime", "0");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadText(target), "[Globals]\r\nFirstTime=0\r\n\r\n");
}

// A file that another writer damaged after this program opened it is kept aside by the next
// write, which puts this program's view in its place.
TEST(SettingsStoreTest, WriteOverADamagedFileKeepsItAside) {
    ScratchDir dir;
    const std::string file = dir.File("tavo.ini");
    SettingsStore store(file);
    store.WriteString("NetConfig", "V", "6200");
    Tavo::Testing::WriteText(file, std::string("\0\0\0garbage", 10));
    store.WriteString("NetConfig", "Va", "5900");
    EXPECT_EQ(ReadText(file), "[NetConfig]\r\nV=6200\r\nVa=5900\r\n\r\n");
    const std::vector<std::string> notices = store.TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find(file + ".unparsable-"), std::string::npos) << notices[0];
}

// Escaping round-trips every byte and leaves valid UTF-8 (a stray byte such as 0xF3 from a
// foreign writer no longer turns the whole file into Windows-1250 text when written back).
TEST(SettingsStoreTest, EscapingRoundTripsEveryByteAndStaysUtf8) {
    std::string everyByte;
    for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
    const std::string texts[] = {"\xF3", "a\xC5", "\xED\xA0\x80", "\xC0\xAF", "Łódź\xFF", "€ ok", everyByte};
    for (const std::string& t : texts) {
        for (const bool name : {true, false}) {
            const std::string escaped = EscapeSettingsText(t, name);
            EXPECT_TRUE(IsValidUtf8(escaped)) << escaped;
            EXPECT_EQ(UnescapeSettingsText(escaped), t);
            EXPECT_EQ(EscapeSettingsText(UnescapeSettingsText(escaped), name), escaped);
        }
    }
    EXPECT_EQ(EscapeSettingsText("Łódź", false), "Łódź");
}

// A value with an escaped byte that is no UTF-8, written back at exit, leaves the rest of the
// store readable; a store that a writer already left with such a raw byte reads that line alone
// as Windows-1250.
TEST(SettingsStoreTest, OneOddByteDoesNotSpoilTheStore) {
    const std::string path = "[Directory]\r\nInputDirectory=/home/u/Łódź\r\n\r\n";
    {
        ScratchDir dir;
        const std::string file = dir.File("tavo.ini");
        Tavo::Testing::WriteText(file, path + "[Markers\\Po]\r\nName=Po\r\nDescription=%F3\r\n");
        {
            SettingsStore store(file);
            MarkerBaseClass markers(store); // writes every definition back complete
            EXPECT_EQ(markers.Get(0).Description, "\xF3");
        }
        EXPECT_TRUE(IsValidUtf8(ReadText(file)));
        const SettingsStore back(file);
        EXPECT_EQ(back.ReadString("Directory", "InputDirectory", ""), "/home/u/Łódź");
        EXPECT_EQ(back.ReadString("Markers\\Po", "Description", ""), "\xF3");
    }
    {
        ScratchDir dir;
        const std::string file = dir.File("tavo.ini");
        Tavo::Testing::WriteText(file, path + "[Markers\\Po]\r\nName=Po\r\nDescription=\xF3\r\n");
        const SettingsStore store(file);
        EXPECT_EQ(store.ReadString("Directory", "InputDirectory", ""), "/home/u/Łódź");
        EXPECT_EQ(store.ReadString("Markers\\Po", "Description", ""), "ó");
    }
}

// A store whose lines end in bare CRs (an old Mac editor), CR LF or LF, holding a UTF-8 value and a
// line with one Windows-1250 byte: each line is read in its own encoding and the store is written
// back with both intact, as a start and a quit would.
TEST(SettingsStoreTest, AnOddLineIsReadAloneWhateverTheLineEnds) {
    for (const std::string end : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(end == "\r\n" ? "CR LF" : end == "\n" ? "LF" : "CR");
        ScratchDir dir;
        const std::string file = dir.File("tavo.ini");
        Tavo::Testing::WriteText(file, "[Globals]" + end + "PDFPath=/data/Žatec" + end + "Old=\xE9" + end);
        {
            SettingsStore store(file);
            EXPECT_EQ(store.ReadString("Globals", "PDFPath", ""), "/data/Žatec");
            EXPECT_EQ(store.ReadString("Globals", "Old", ""), "é");
            store.WriteString("Globals", "FirstTime", "0");
        }
        const SettingsStore back(file);
        EXPECT_EQ(back.ReadString("Globals", "PDFPath", ""), "/data/Žatec");
        EXPECT_EQ(back.ReadString("Globals", "Old", ""), "é");
    }
}

// Names written by hand with blanks around them, or in another escaped spelling, are the names
// the store writes: every name the store lists can be read and deleted through it.
TEST(SettingsStoreTest, EveryListedNameCanBeReadAndDeleted) {
    ScratchDir dir;
    const std::string file = dir.File("tavo.ini");
    Tavo::Testing::WriteText(file, "[ Globals ]\r\n Path = /x\r\n\tTab\t=1\r\nK%61y=2\r\n"
                                   "[Markers\\ Pte ]\r\nName=Pte\r\n[Markers\\P%6F]\r\nName=Po\r\n"
                                   "[Software\\Orvanda\\Tavo\\Forms]\r\nA=1\r\n");
    SettingsStore store(file);
    EXPECT_EQ(store.SubKeys(""), (std::vector<std::string>{"Globals", "Markers", "Forms"}));
    EXPECT_EQ(store.SubKeys("Markers"), (std::vector<std::string>{"Pte", "Po"}));
    EXPECT_EQ(store.ValueNames("Globals"), (std::vector<std::string>{"Path", "Tab", "Kay"}));
    // Values keep their blanks.
    EXPECT_EQ(store.ReadString("Globals", "Path", "?"), " /x");
    EXPECT_EQ(store.ReadString("Markers\\Po", "Name", "?"), "Po");
    SettingsBatch batch(store);
    for (const std::string& key : store.SubKeys(""))
        for (const std::string& sub : store.SubKeys(key)) {
            EXPECT_TRUE(store.KeyExists(key + "\\" + sub)) << sub;
            store.EraseKey(key + "\\" + sub);
            EXPECT_FALSE(store.KeyExists(key + "\\" + sub)) << sub;
        }
    for (const std::string& key : store.SubKeys(""))
        for (const std::string& name : store.ValueNames(key)) {
            EXPECT_TRUE(store.ValueExists(key, name)) << key << "\\" << name;
            EXPECT_NE(store.ReadString(key, name, "?"), "?") << key << "\\" << name;
            store.DeleteValue(key, name);
            EXPECT_FALSE(store.ValueExists(key, name)) << key << "\\" << name;
        }
    batch.Commit();
    const SettingsStore back(file);
    for (const std::string& key : back.SubKeys("")) EXPECT_TRUE(back.ValueNames(key).empty()) << key;
    EXPECT_FALSE(back.KeyExists("Markers"));
}

// A store deleted from outside (by the user, a sync tool) while the program writes is a missing
// store, however the deletion falls between the steps of a write: the write puts this program's
// view in its place and never fails for it.
TEST(SettingsStoreTest, AStoreRemovedFromOutsideDuringWritesIsWrittenAnew) {
    ScratchDir dir;
    const std::string file = dir.File("tavo.ini");
    SettingsStore store(file);
    std::atomic<bool> done{false};
    // Another program writes the store and the user deletes it, again and again.
    std::thread remover([&] {
        while (!done) {
            WriteFileAtomically(file, "[Advanced]\r\nDensity=1\r\n");
            ::unlink(file.c_str());
        }
    });
    int failures = 0;
    for (int i = 0; i < 1000; ++i) {
        try {
            store.WriteInteger("Advanced", "Density", i);
        } catch (const Orvanda::OrvException&) {
            ++failures;
        }
    }
    done = true;
    remover.join();
    EXPECT_EQ(failures, 0);
    store.WriteInteger("Advanced", "Density", 2900);
    store.WriteInteger("Advanced", "Density", 3000);
    EXPECT_EQ(SettingsStore(file).ReadInteger("Advanced", "Density", 0), 3000);
}

// A folder the user cannot write: the store says so before any write, each write fails naming
// that cause (not a lock file it could not find), and the file stays as it was.
TEST(SettingsStoreTest, AFolderThatCannotBeWrittenIsNamedAsTheCause) {
    ScratchDir dir;
    const std::string folder = dir.File("tavo");
    std::filesystem::create_directory(folder);
    const std::string file = folder + "/tavo.ini";
    Tavo::Testing::WriteText(file, "[Advanced]\r\nDensity=2900\r\n");
    SettingsStore store(file);
    EXPECT_EQ(store.WriteProblem(), "");
    std::filesystem::permissions(folder, std::filesystem::perms(0555));
    const std::string cause = "the folder " + folder + " is not writable";
    EXPECT_EQ(store.WriteProblem().rfind(cause, 0), 0u) << store.WriteProblem();
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            store.WriteInteger("Advanced", "Density", 3000);
            ADD_FAILURE() << "the write did not fail";
        } catch (const Orvanda::OrvEIOError& e) {
            EXPECT_EQ(std::string(e.Message()), "The settings could not be saved to " + file + ": " + cause + ".");
        }
    }
    // Without the superuser's rights the system refuses the lock file too; the cause named stays the folder.
    Tavo::Testing::WithoutPrivileges([&] {
        EXPECT_THROW(
            {
                try {
                    store.Save();
                } catch (const Orvanda::OrvEIOError& e) {
                    EXPECT_NE(std::string(e.Message()).find(": " + cause + "."), std::string::npos) << e.Message();
                    throw;
                }
            },
            Orvanda::OrvEIOError);
    });
    EXPECT_TRUE(store.HasUnsavedChanges());
    std::filesystem::permissions(folder, std::filesystem::perms(0700));
    EXPECT_EQ(Tavo::Testing::ReadText(file), "[Advanced]\r\nDensity=2900\r\n");
    store.Save();
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(SettingsStore(file).ReadInteger("Advanced", "Density", 0), 3000);
}
