// The private temporary folder, unique files and plain-file-name checks.
#include "main/core/platform/TempFolder.h"

#include "main/core/OrvException.h"
#include "main/core/testing/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Tavo;

// Two calls must give the same path within one process. The folder must sit under
// $XDG_CACHE_HOME/tavo/ as a directory whose permission bits are exactly 0700, so that only the
// owner can use it.
TEST(TempFolderTest, PrivateFolderUnderTheCache) {
    const std::string folder = PrivateTempFolder();
    EXPECT_EQ(folder, PrivateTempFolder());
    const std::string cache = std::string(std::getenv("XDG_CACHE_HOME")) + "/tavo/";
    // rfind with position 0 only matches at the start, so a result of 0 means the path begins with
    // the cache prefix.
    EXPECT_EQ(folder.rfind(cache, 0), 0u) << folder;
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // Masking with 0777 drops the file-type bits, so only the permission bits are compared.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    const std::string file = CreateUniqueFile(folder, "sig-", ".tmp");
    // A subfolder is added so that emptying is shown to remove directories as well as files.
    std::filesystem::create_directory(folder + "/sub");
    EXPECT_TRUE(std::filesystem::exists(file));
    // The folder itself stays after emptying, since is_empty below needs it to exist.
    EmptyPrivateTempFolder();
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

namespace {

// A forked child makes its private folder and ends without cleaning up, as after a crash.
pid_t RunThatLeavesItsFolder() {
    // The child leaves through _exit, which skips atexit handlers and static destructors, so any
    // cleanup they would do never runs and the folder stays behind.
    pid_t child = fork();
    if (child == 0) {
        PrivateTempFolder();
        _exit(0);
    }
    int status = 0;
    // Waiting makes sure the child has ended before its folder is counted, so the returned pid
    // belongs to no live process.
    waitpid(child, &status, 0);
    return child;
}

// Counts entries of ABase whose names begin with "tmp-<pid>-". The closing dash keeps pid 42 from
// matching tmp-420-….
int FoldersOf(const std::string& ABase, pid_t APid) {
    const std::string prefix = "tmp-" + std::to_string(APid) + "-";
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(ABase)) n += e.path().filename().string().rfind(prefix, 0) == 0;
    return n;
}

} // namespace

// The first PrivateTempFolder call of a new process removes folders of ended pids but keeps those
// of live pids and names whose middle part is not a number.
TEST(TempFolderTest, LeftoversOfEndedRunsGo) {
    const std::string base = std::string(std::getenv("XDG_CACHE_HOME")) + "/tavo";
    const pid_t first = RunThatLeavesItsFolder();
    EXPECT_EQ(FoldersOf(base, first), 1);
    // Folders of a live process (this one) and foreign names stay.
    std::filesystem::create_directories(base + "/tmp-" + std::to_string(getpid()) + "-other");
    std::filesystem::create_directories(base + "/tmp-x-1");
    const pid_t second = RunThatLeavesItsFolder(); // its start removes the first one's folder
    EXPECT_EQ(FoldersOf(base, first), 0);
    EXPECT_EQ(FoldersOf(base, second), 1);
    EXPECT_TRUE(std::filesystem::exists(base + "/tmp-" + std::to_string(getpid()) + "-other"));
    EXPECT_TRUE(std::filesystem::exists(base + "/tmp-x-1"));
    // The hand-made folders are removed so the shared cache folder looks the same to later runs.
    std::filesystem::remove(base + "/tmp-" + std::to_string(getpid()) + "-other");
    std::filesystem::remove(base + "/tmp-x-1");
}

TEST(TempFolderTest, CacheFolderOfAnotherUserIsRefused) {
    if (geteuid() != 0) GTEST_SKIP() << "needs to give a folder to another user";
    Tavo::Testing::ScratchDir scratch;
    const std::string cache = scratch.Path().string();
    std::filesystem::create_directories(cache + "/tavo");
    // Hands the tavo folder to another uid and gid, so it is no longer owned by the running user.
    ASSERT_EQ(chown((cache + "/tavo").c_str(), 65534, 65534), 0);
    // In a child: the folder of this process is already made and would be answered from memory.
    pid_t child = fork();
    if (child == 0) {
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        int code = 1;
        try {
            PrivateTempFolder();
        } catch (const Orvanda::OrvEIOError&) {
            // Exit code 0 means the call was refused and nothing was written, 2 means it was
            // refused but something was left in the folder, and 1 means it was not refused.
            code = std::filesystem::is_empty(cache + "/tavo") ? 0 : 2;
        }
        _exit(code);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(TempFolderTest, UniqueFilesAreNew) {
    Tavo::Testing::ScratchDir dir;
    std::set<std::string> names;
    for (int i = 0; i < 20; ++i) {
        std::string name = CreateUniqueFile(dir.Path().string(), "t", ".dat");
        // insert().second is false for a name already seen, so every one of the 20 files must have
        // a new name.
        EXPECT_TRUE(names.insert(name).second);
        struct stat st {};
        stat(name.c_str(), &st);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    // A folder that does not exist makes CreateUniqueFile throw OrvEIOError.
    EXPECT_THROW(CreateUniqueFile(dir.File("missing"), "t", ""), Orvanda::OrvEIOError);
}

TEST(TempFolderTest, GuidForm) {
    const std::string g = NewGuidText();
    // 38 characters: two braces around groups of 8, 4, 4, 4 and 12 characters, with dashes at 9,
    // 14, 19 and 24 when the opening brace counts as 0.
    ASSERT_EQ(g.size(), 38u);
    EXPECT_EQ(g.front(), '{');
    EXPECT_EQ(g.back(), '}');
    for (std::size_t i : {9u, 14u, 19u, 24u}) EXPECT_EQ(g[i], '-');
    EXPECT_NE(g, NewGuidText());
}

TEST(PlainFileNameTest, Checks) {
    const char* good[] = {"a.qcf", "asc2sig2-3.9.3-en.so", "..hidden", "a..b", "Łódź.txt", "with blank"};
    for (const char* n : good) EXPECT_TRUE(IsPlainFileName(n)) << n;
    // The length argument is needed because a plain literal would end at the embedded NUL.
    const std::string bad[] = {"", ".", "..", "a/b", "/etc/passwd", "../x", "..\\x", "a\\b", std::string("a\0b", 3)};
    for (const std::string& n : bad) EXPECT_FALSE(IsPlainFileName(n)) << n;
    // JoinPlainFileName adds a slash only when the folder lacks one, and it throws
    // OrvEWrongOperation for a name that is not plain.
    EXPECT_EQ(JoinPlainFileName("/data", "x.qsf"), "/data/x.qsf");
    EXPECT_EQ(JoinPlainFileName("/data/", "x.qsf"), "/data/x.qsf");
    EXPECT_THROW(JoinPlainFileName("/data", "../x"), Orvanda::OrvEWrongOperation);
}
