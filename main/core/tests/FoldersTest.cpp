// GetDirectory: the folder policy, working folders from the shell services, and refusals.
#include "main/core/platform/Folders.h"

#include "main/core/platform/ShellServices.h"
#include "main/core/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

using namespace Tavo;

namespace {

// Installs a headless shell with given working folders for one test.
class ShellGuard {
public:
    // Installs the guard's own Shell and keeps the services it replaces, so the destructor can put
    // them back when the test ends.
    ShellGuard() { FPrevious = InstallShellServices(&Shell); }
    ~ShellGuard() { InstallShellServices(FPrevious); }
    HeadlessShellServices Shell;

private:
    ShellServices* FPrevious;
};

} // namespace

TEST(FoldersTest, FixedFoldersUnderTheHomeFolder) {
    // The test environment must set TAVO_HOME, and every fixed folder below is expected as a path
    // under it.
    const std::string home = std::getenv("TAVO_HOME");
    EXPECT_EQ(HomeFolder(), home);
    struct Case {
        int Kind;
        std::string Folder;
    };
    // Kinds are given as raw numbers. Each one maps to a fixed folder under the home folder, some
    // of them two levels down, such as kind 9 at home/repository/velocity_models.
    const Case cases[] = {{5, home + "/repository"},
                          {6, home + "/plugins"},
                          {7, home + "/updates"},
                          {8, home + "/repository/markers"},
                          {9, home + "/repository/velocity_models"},
                          {11, home + "/documentation"},
                          {12, home + "/documentation/presentations"},
                          {13, home + "/documentation/pdf"},
                          {14, home + "/repository/settings"}};
    for (const Case& c : cases) {
        EXPECT_EQ(GetDirectory(c.Kind), c.Folder) << c.Kind;
        // A file name is joined with one slash, so kind 5 with "a.txt" gives
        // home/repository/a.txt.
        EXPECT_EQ(GetDirectory(c.Kind, "a.txt"), c.Folder + "/a.txt") << c.Kind;
    }
}

TEST(FoldersTest, HomeFolderWithoutOverride) {
    const std::string saved = std::getenv("TAVO_HOME");
    // With the override gone, the home folder falls back to XDG_DATA_HOME plus "/tavo". The
    // override is put back before anything else reads it.
    unsetenv("TAVO_HOME");
    EXPECT_EQ(HomeFolder(), std::string(std::getenv("XDG_DATA_HOME")) + "/tavo");
    setenv("TAVO_HOME", saved.c_str(), 1);
    // The config folder does not follow TAVO_HOME: it stays under XDG_CONFIG_HOME even with the
    // override restored.
    EXPECT_EQ(ConfigFolder(), std::string(std::getenv("XDG_CONFIG_HOME")) + "/tavo");
}

TEST(FoldersTest, ProgramAndTemporaryFolders) {
    const std::string program = GetDirectory(dkProgram);
    // The program folder is the parent of the resolved executable path and has no trailing slash,
    // so joining a name adds exactly one.
    EXPECT_EQ(program, std::filesystem::canonical("/proc/self/exe").parent_path().string());
    EXPECT_NE(program.back(), '/');
    EXPECT_EQ(GetDirectory(dkProgram, "progress.avi"), program + "/progress.avi");
    // The temporary kind gives the same folder as PrivateTempFolder.
    EXPECT_EQ(GetDirectory(dkTemporary), PrivateTempFolder());
}

TEST(FoldersTest, WorkingFoldersComeFromTheShell) {
    ShellGuard guard;
    // A trailing slash on a shell folder is kept as it is: the folder alone returns "/data/out/",
    // and joining "x.qcf" does not double the slash.
    guard.Shell.Output = "/data/out/";
    guard.Shell.Input = "/data/in";
    guard.Shell.Network = "/data/net";
    guard.Shell.Export = "/data/exp";
    EXPECT_EQ(GetDirectory(dkOutput, "x.qcf"), "/data/out/x.qcf");
    EXPECT_EQ(GetDirectory(dkOutput), "/data/out/");
    EXPECT_EQ(GetDirectory(dkInput, "a.mbi"), "/data/in/a.mbi");
    EXPECT_EQ(GetDirectory(dkNetwork, "n.ncf"), "/data/net/n.ncf");
    EXPECT_EQ(GetDirectory(dkExport, "e.txt"), "/data/exp/e.txt");
    // A change takes effect at the next call.
    guard.Shell.Input = "/other";
    EXPECT_EQ(GetDirectory(dkInput), "/other");
}

TEST(FoldersTest, NoFolderGivesNoPath) {
    ShellGuard guard; // every working folder empty
    // With every working folder empty, these kinds give an empty string, and a file name is not
    // joined onto the empty folder to make a path from the root.
    for (int kind : {1, 2, 3, 10}) {
        EXPECT_EQ(GetDirectory(kind), "") << kind;
        EXPECT_EQ(GetDirectory(kind, "x.qcf"), "") << kind;
    }
    // Kinds outside the known range, whether negative or past 14, also give an empty string.
    for (int kind : {-1, 15, 127}) {
        EXPECT_EQ(GetDirectory(kind), "") << kind;
        EXPECT_EQ(GetDirectory(kind, "a.txt"), "") << kind;
    }
    // Names that are not plain file names are never joined.
    EXPECT_EQ(GetDirectory(dkRepository, "../escape"), "");
    // A name holding a separator is refused as well, even one that would stay inside the
    // repository.
    EXPECT_EQ(GetDirectory(dkRepository, "a/b"), "");
}

TEST(FoldersTest, ForceDirectoriesMakesPrivateFolders) {
    const std::string base = std::string(std::getenv("TAVO_HOME")) + "/made/deeper/still";
    // Every missing level is created, and a second call on a folder that already exists also
    // returns true.
    EXPECT_TRUE(ForceDirectories(base));
    EXPECT_TRUE(ForceDirectories(base));
    struct stat st {};
    ASSERT_EQ(stat(base.c_str(), &st), 0);
    // Only the permission bits are compared: the folder must be readable, writable and searchable
    // by its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_FALSE(ForceDirectories(""));
    // An empty path and a path where no folder can be made both return false rather than throwing.
    EXPECT_FALSE(ForceDirectories("/proc/self/cannot/here"));
}
