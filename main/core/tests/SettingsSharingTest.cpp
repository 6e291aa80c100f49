// Two programs on one settings store (a file manager starts one per recording): each write puts
// only what its program changed into the file as it is on disk, under a lock.
#include "main/core/platform/SettingsStore.h"

#include "main/core/OrvException.h"
#include "main/core/markers/MarkerBaseClass.h"
#include "main/core/platform/FileLock.h"
#include "main/core/testing/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

using namespace Tavo;
using Tavo::Testing::ReadText;
using Tavo::Testing::ScratchDir;
using Tavo::Testing::WriteText;

namespace {

const char* const KSharedStore = "[Advanced]\r\nLoadDlls=0\r\nDensity=2900\r\n\r\n"
                                 "[Markers\\Po]\r\nName=Po\r\nColor=255\r\n\r\n";

struct Stored {
    const char* Key;
    const char* Name;
    const char* Value; // null: the value is missing
};

} // namespace

// Two store objects on one file stand for two programs; the store is read afresh at the end.
TEST(SettingsSharingTest, EachProgramWritesOnlyWhatItChanged) {
    using Run = std::function<void(SettingsStore& A, SettingsStore& B)>;
    struct Case {
        const char* Name;
        Run Steps;
        std::vector<Stored> Expected;
    };
    const Case cases[] = {
        {"A applies a preference and quits, then B quits and writes its markers back",
         [](SettingsStore& A, SettingsStore& B) {
             auto markers = std::make_unique<MarkerBaseClass>(B); // built at B's start
             A.WriteBool("Advanced", "LoadDlls", true);
             markers.reset();
         },
         {{"Advanced", "LoadDlls", "1"}, {"Markers\\Po", "Color", "255"}, {"Markers\\Po", "Active", "1"}}},
        {"B applies its preferences unchanged after A changed one",
         [](SettingsStore& A, SettingsStore& B) {
             A.WriteBool("Advanced", "LoadDlls", true);
             SettingsBatch batch(B);
             B.WriteBool("Advanced", "LoadDlls", false);
             B.WriteInteger("Advanced", "Density", 2950);
             batch.Commit();
         },
         {{"Advanced", "LoadDlls", "1"}, {"Advanced", "Density", "2950"}}},
        {"both change different values",
         [](SettingsStore& A, SettingsStore& B) {
             A.WriteInteger("Advanced", "Density", 3000);
             B.WriteInteger("Forms", "TfmGraph_Blend", 200);
         },
         {{"Advanced", "Density", "3000"}, {"Forms", "TfmGraph_Blend", "200"}, {"Advanced", "LoadDlls", "0"}}},
        {"both change the same value: the later write wins",
         [](SettingsStore& A, SettingsStore& B) {
             A.WriteInteger("Advanced", "Density", 3000);
             B.WriteInteger("Advanced", "Density", 3100);
         },
         {{"Advanced", "Density", "3100"}}},
        {"A erases a key, then B changes a value in it: the erasure holds, no half key comes back",
         [](SettingsStore& A, SettingsStore& B) {
             A.EraseKey("Markers\\Po");
             B.WriteInteger("Markers\\Po", "Color", 65280);
             B.WriteString("Advanced", "Density", "3000");
         },
         {{"Markers\\Po", "Color", nullptr}, {"Markers\\Po", "Name", nullptr}, {"Advanced", "Density", "3000"}}},
        {"A erases a key, then B writes it whole again: it comes back whole",
         [](SettingsStore& A, SettingsStore& B) {
             A.EraseKey("Markers\\Po");
             SettingsBatch batch(B);
             B.RenewKey("Markers\\Po");
             B.WriteString("Markers\\Po", "Name", "Po");
             B.WriteInteger("Markers\\Po", "Color", 65280);
             batch.Commit();
         },
         {{"Markers\\Po", "Color", "65280"}, {"Markers\\Po", "Name", "Po"}}},
        {"B renews a key that A changed: B's key stands whole",
         [](SettingsStore& A, SettingsStore& B) {
             A.WriteString("Markers\\Po", "Description", "from A");
             SettingsBatch batch(B);
             B.RenewKey("Markers\\Po");
             B.WriteString("Markers\\Po", "Name", "Po");
             batch.Commit();
         },
         {{"Markers\\Po", "Name", "Po"}, {"Markers\\Po", "Description", nullptr}, {"Markers\\Po", "Color", nullptr}}},
        {"B writes into a key, then A erases it",
         [](SettingsStore& A, SettingsStore& B) {
             B.WriteInteger("Markers\\Po", "Color", 65280);
             A.EraseKey("Markers\\Po");
         },
         {{"Markers\\Po", "Color", nullptr}, {"Markers\\Po", "Name", nullptr}}},
        {"A erases a key into which B put a value A never saw",
         [](SettingsStore& A, SettingsStore& B) {
             B.WriteString("Markers\\Po", "Description", "from B");
             A.EraseKey("Markers\\Po");
         },
         {{"Markers\\Po", "Color", nullptr}, {"Markers\\Po", "Description", "from B"}}},
        {"A deletes a value B does not touch",
         [](SettingsStore& A, SettingsStore& B) {
             A.DeleteValue("Advanced", "Density");
             B.WriteBool("Advanced", "LoadDlls", true);
         },
         {{"Advanced", "Density", nullptr}, {"Advanced", "LoadDlls", "1"}}},
        {"B writes while A's batch is open",
         [](SettingsStore& A, SettingsStore& B) {
             SettingsBatch batch(A);
             A.WriteInteger("Advanced", "Density", 3000);
             B.WriteBool("Advanced", "LoadDlls", true);
             A.WriteString("Globals", "FirstTime", "0");
             batch.Commit();
         },
         {{"Advanced", "Density", "3000"}, {"Advanced", "LoadDlls", "1"}, {"Globals", "FirstTime", "0"}}},
        {"B's file was deleted: A writes what it knows",
         [](SettingsStore& A, SettingsStore& B) {
             std::filesystem::remove(B.FileName());
             A.WriteInteger("Advanced", "Density", 3000);
         },
         {{"Advanced", "Density", "3000"}, {"Advanced", "LoadDlls", "0"}, {"Markers\\Po", "Name", "Po"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ScratchDir dir;
        const std::string file = dir.File("tavo.ini");
        WriteText(file, KSharedStore);
        SettingsStore a(file), b(file);
        c.Steps(a, b);
        const SettingsStore back(file);
        for (const Stored& s : c.Expected) {
            SCOPED_TRACE(std::string(s.Key) + "\\" + s.Name);
            EXPECT_EQ(back.ValueExists(s.Key, s.Name), s.Value != nullptr);
            if (s.Value) {
                EXPECT_EQ(back.ReadString(s.Key, s.Name, "?"), s.Value);
            }
        }
    }
}

// Writing what the store holds leaves the file as another writer left it, byte for byte: the
// same text, the same value spelt with other escapes, a key erased and written again.
TEST(SettingsSharingTest, WritingWhatIsStoredChangesNothing) {
    ScratchDir dir;
    const std::string file = dir.File("tavo.ini");
    WriteText(file, "[Markers\\Po]\r\nName=Po\r\nDescription=%50o\r\n");
    SettingsStore store(file);
    const std::string edited = "[Markers\\Po]\r\nName=Po\r\nDescription=%50o\r\n[Editor]\r\nNote=1\r\n";
    WriteText(file, edited);
    store.WriteString("Markers\\Po", "Description", "Po");
    {
        SettingsBatch batch(store);
        store.EraseKey("Markers");
        store.WriteString("Markers\\Po", "Name", "Po");
        store.WriteString("Markers\\Po", "Description", "%50o");
        store.EraseKey("Markers\\Po");
        store.WriteString("Markers\\Po", "Name", "Po");
        store.WriteString("Markers\\Po", "Description", "Po");
        batch.Commit();
    }
    EXPECT_EQ(ReadText(file), edited);
}

// Two real processes write many values at once; none is lost.
TEST(SettingsSharingTest, TwoProcessesWritingAtOnceLoseNoValue) {
    ScratchDir dir;
    const std::string file = dir.File("cfg/tavo.ini");
    constexpr int Writes = 60;
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> children;
    for (int program = 0; program < 2; ++program) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(start[1]);
            char go;
            int rc = ::read(start[0], &go, 1) == 0 ? 0 : 3; // both begin when the parent closes the pipe
            try {
                SettingsStore store(file);
                for (int i = 0; i < Writes; ++i)
                    store.WriteInteger("Program" + std::to_string(program), "Value" + std::to_string(i), i);
            } catch (...) {
                rc = 4;
            }
            ::_exit(rc);
        }
        children.push_back(pid);
    }
    ::close(start[0]);
    ::close(start[1]);
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const SettingsStore back(file);
    for (int program = 0; program < 2; ++program)
        for (int i = 0; i < Writes; ++i)
            EXPECT_EQ(back.ReadInteger("Program" + std::to_string(program), "Value" + std::to_string(i), -1), i)
                << program << " " << i;
}

// A lock that cannot be had fails the write cleanly, in bounded time, and changes nothing.
TEST(SettingsSharingTest, ALockThatCannotBeHadFailsTheWrite) {
    ScratchDir dir;
    const std::string file = dir.File("tavo.ini");
    WriteText(file, KSharedStore);
    SettingsStore store(file);
    // Something that is no lock file stands in its place (as a read-only folder would refuse one).
    std::filesystem::create_directory(file + ".lock");
    EXPECT_THROW(store.WriteBool("Advanced", "LoadDlls", true), Orvanda::OrvEIOError);
    EXPECT_EQ(ReadText(file), KSharedStore);
    std::filesystem::remove(file + ".lock");
    // The change waits for the next write.
    store.WriteInteger("Advanced", "Density", 3000);
    const SettingsStore back(file);
    EXPECT_TRUE(back.ReadBool("Advanced", "LoadDlls", false));
    EXPECT_EQ(back.ReadInteger("Advanced", "Density", 0), 3000);

    // A lock held by another holder is waited for, but not for ever.
    const std::string lockFile = dir.File("other.lock");
    std::optional<FileLock> held;
    held.emplace(lockFile, std::chrono::milliseconds(0));
    EXPECT_THROW(FileLock(lockFile, std::chrono::milliseconds(50)), Orvanda::OrvEIOError);
    held.reset();
    EXPECT_NO_THROW(FileLock(lockFile, std::chrono::milliseconds(0)));
}

namespace {

MarkerDescription Definition(const std::string& AName, std::uint8_t AType, const std::string& ARelated, TColor AColor) {
    MarkerDescription definition = PresetMarkerDescription(AName);
    definition.MarkerType = AType;
    definition.RelatedName = ARelated;
    definition.Color = AColor;
    definition.ID = 7;
    return definition;
}

// What the marker editor accepts when it adds a definition: a name, a type, and a related marker
// unless the type is "Single".
bool EditorAccepts(const MarkerDescription& ADefinition) {
    return !ADefinition.Name.empty() && ADefinition.MarkerType <= mtSingle &&
           (ADefinition.MarkerType == mtSingle || !ADefinition.RelatedName.empty());
}

// The marker editor's Add/update: the old definition of the name goes, the new one is added.
void UpdateInEditor(MarkerBaseClass& AMarkers, const MarkerDescription& ADefinition) {
    AMarkers.Delete(ADefinition.Name);
    AMarkers.Add(ADefinition);
}

} // namespace

// Two programs hold the marker definitions; each quits by writing its list back. A definition that
// one deleted and the other changed by a single value is absent or whole afterwards, in either
// quit order, and definitions that both keep are ones the editor accepts.
TEST(SettingsSharingTest, ADefinitionIsAbsentOrWholeAfterTwoProgramsQuit) {
    using Run = std::function<void(MarkerBaseClass& A, MarkerBaseClass& B)>;
    struct Expected {
        const char* Name;
        bool Present;
        TColor Color; // when present
        bool Active;
    };
    struct Case {
        const char* Name;
        Run Steps;
        std::vector<Expected> Definitions;
    };
    const Case cases[] = {
        {"A unticks Pte, B deletes it",
         [](MarkerBaseClass& A, MarkerBaseClass& B) {
             A.SetActive("Pte", false);
             B.Delete("Pte");
         },
         {{"Pte", false, 0, false}, {"Po", true, 255, true}}},
        {"A unticks Pte, B changes it in the editor",
         [](MarkerBaseClass& A, MarkerBaseClass& B) {
             A.SetActive("Pte", false);
             UpdateInEditor(B, Definition("Pte", mtBlockBegin, "Po", 65280));
         },
         {{"Pte", true, 65280, false}}},
        {"A deletes Pte, B adds it again in the editor",
         [](MarkerBaseClass& A, MarkerBaseClass& B) {
             A.Delete("Pte");
             UpdateInEditor(B, Definition("Pte", mtSingle, "", 128));
         },
         {{"Pte", true, 128, true}}},
        {"A changes Po, B changes So: both edits stay",
         [](MarkerBaseClass& A, MarkerBaseClass& B) {
             UpdateInEditor(A, Definition("Po", mtBlockBegin, "So", 100));
             UpdateInEditor(B, Definition("So", mtBlockEnd, "Po", 200));
         },
         {{"Po", true, 100, true}, {"So", true, 200, true}}},
    };
    for (const Case& c : cases) {
        for (const bool aQuitsFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.Name) + (aQuitsFirst ? ", A quits first" : ", B quits first"));
            ScratchDir dir;
            const std::string file = dir.File("tavo.ini");
            {
                SettingsStore store(file);
                MarkerBaseClass markers(store);
                markers.Add(Definition("Po", mtSingle, "", 255));
                markers.Add(Definition("Pte", mtSingle, "", 255));
                markers.Add(Definition("So", mtSingle, "", 255));
            }
            SettingsStore storeA(file), storeB(file);
            auto a = std::make_unique<MarkerBaseClass>(storeA);
            auto b = std::make_unique<MarkerBaseClass>(storeB);
            c.Steps(*a, *b);
            if (aQuitsFirst) a.reset();
            b.reset();
            a.reset();

            SettingsStore back(file);
            const MarkerBaseClass stored(back);
            for (int i = 0; i < stored.GetCount(); ++i) {
                const MarkerDescription& definition = stored.Get(i);
                SCOPED_TRACE(definition.Name);
                EXPECT_TRUE(EditorAccepts(definition));
                // Whole: every value a definition stores is there, none taken from the presets.
                const std::vector<std::string> names = back.ValueNames(MarkerBaseClass::KeyOf(definition.Name));
                EXPECT_EQ(names.size(), 16u);
                EXPECT_EQ(definition.ID, 7);
            }
            for (const Expected& e : c.Definitions) {
                SCOPED_TRACE(e.Name);
                MarkerDescription definition;
                ASSERT_EQ(stored.GetByName(e.Name, &definition), e.Present);
                if (!e.Present) continue;
                EXPECT_EQ(definition.Color, e.Color);
                EXPECT_EQ(definition.Active, e.Active);
            }
        }
    }
}

// Another program holds the lock for long (stopped or hung): the first write waits for it and
// fails, the writes after it keep their changes in memory without waiting, and Save (the user's
// Apply, the quit) waits once more; once the lock is free the next write brings every change in.
TEST(SettingsSharingTest, ALockHeldForLongCostsOneWaitPerBurstOfWrites) {
    using namespace std::chrono;
    constexpr milliseconds Wait{500};
    ScratchDir dir;
    const std::string file = dir.File("tavo.ini");
    WriteText(file, KSharedStore);
    SettingsStore store(file);
    store.SetLockWait(Wait);
    std::optional<FileLock> held;
    held.emplace(file + ".lock", milliseconds(0));
    const auto timed = [](const std::function<void()>& AWork) {
        const auto start = steady_clock::now();
        AWork();
        return duration_cast<milliseconds>(steady_clock::now() - start);
    };

    EXPECT_GE(timed([&] {
                  try {
                      store.WriteBool("Advanced", "LoadDlls", true);
                      ADD_FAILURE() << "the write did not fail";
                  } catch (const Orvanda::OrvEIOError& e) {
                      EXPECT_NE(std::string(e.Message()).find(file + ".lock"), std::string::npos) << e.Message();
                  }
              }),
              Wait);
    EXPECT_LT(timed([&] {
                  for (int i = 0; i < 6; ++i) store.WriteInteger("Advanced", "Density", 3000 + i);
                  SettingsBatch batch(store);
                  store.WriteString("Forms", "A", "1");
                  batch.Commit();
              }),
              Wait);
    EXPECT_EQ(ReadText(file), KSharedStore);
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_GE(timed([&] { EXPECT_THROW(store.Save(), Orvanda::OrvEIOError); }), Wait);

    held.reset();
    store.WriteString("Forms", "B", "2");
    EXPECT_FALSE(store.HasUnsavedChanges());
    const SettingsStore back(file);
    EXPECT_TRUE(back.ReadBool("Advanced", "LoadDlls", false));
    EXPECT_EQ(back.ReadInteger("Advanced", "Density", 0), 3005);
    EXPECT_EQ(back.ReadString("Forms", "A", ""), "1");
    EXPECT_EQ(back.ReadString("Forms", "B", ""), "2");
}
