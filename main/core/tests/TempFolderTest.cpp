// The private temporary folder, unique files and plain-file-name checks.
#include "main/core/platform/TempFolder.h"

#include "main/core/OrvException.h"
#include "main/core/testing/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sys/stat.h>

using namespace Tavo;

TEST(TempFolderTest, PrivateFolderUnderTheCache) {
    const std::string folder = PrivateTempFolder();
    EXPECT_EQ(folder, PrivateTempFolder());
    const std::string cache = std::string(std::getenv("XDG_CACHE_HOME")) + "/tavo/";
    EXPECT_EQ(folder.rfind(cache, 0), 0u) << folder;
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    const std::string file = CreateUniqueFile(folder, "sig-", ".tmp");
    std::filesystem::create_directory(folder + "/sub");
    EXPECT_TRUE(std::filesystem::exists(file));
    EmptyPrivateTempFolder();
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST(TempFolderTest, UniqueFilesAreNew) {
    Tavo::Testing::ScratchDir dir;
    std::set<std::string> names;
    for (int i = 0; i < 20; ++i) {
        std::string name = CreateUniqueFile(dir.Path().string(), "t", ".dat");
        EXPECT_TRUE(names.insert(name).second);
        struct stat st {};
        stat(name.c_str(), &st);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    EXPECT_THROW(CreateUniqueFile(dir.File("missing"), "t", ""), Orvanda::OrvEIOError);
}

TEST(TempFolderTest, GuidForm) {
    const std::string g = NewGuidText();
    ASSERT_EQ(g.size(), 38u);
    EXPECT_EQ(g.front(), '{');
    EXPECT_EQ(g.back(), '}');
    for (std::size_t i : {9u, 14u, 19u, 24u}) EXPECT_EQ(g[i], '-');
    EXPECT_NE(g, NewGuidText());
}

TEST(PlainFileNameTest, Checks) {
    const char* good[] = {"a.qcf", "asc2sig2-3.9.3-en.so", "..hidden", "a..b", "Łódź.txt", "with blank"};
    for (const char* n : good) EXPECT_TRUE(IsPlainFileName(n)) << n;
    const std::string bad[] = {"", ".", "..", "a/b", "/etc/passwd", "../x", "..\\x", "a\\b", std::string("a\0b", 3)};
    for (const std::string& n : bad) EXPECT_FALSE(IsPlainFileName(n)) << n;
    EXPECT_EQ(JoinPlainFileName("/data", "x.qsf"), "/data/x.qsf");
    EXPECT_EQ(JoinPlainFileName("/data/", "x.qsf"), "/data/x.qsf");
    EXPECT_THROW(JoinPlainFileName("/data", "../x"), Orvanda::OrvEWrongOperation);
}
