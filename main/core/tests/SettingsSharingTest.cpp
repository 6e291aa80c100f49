// Two programs on one settings store (a file manager starts one per recording): each write puts
// only what its program changed into the file as it is on disk, under a lock.
#include "main/core/platform/SettingsStore.h"

#include "main/core/OrvException.h"
#include "main/core/markers/MarkerBaseClass.h"
#include "main/core/platform/FileLock.h"
#include "main/core/testing/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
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
        {"A erases a key, then B writes into it",
         [](SettingsStore& A, SettingsStore& B) {
             A.EraseKey("Markers\\Po");
             B.WriteInteger("Markers\\Po", "Color", 65280);
         },
         {{"Markers\\Po", "Color", "65280"}, {"Markers\\Po", "Name", nullptr}}},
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
