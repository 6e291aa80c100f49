// ListDirectoryFiles: which entries are listed, in which order, and a missing folder.
#include "main/core/platform/DirectoryFiles.h"

#include "main/core/messages/HeadlessReporter.h"
#include "main/core/testing/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace Tavo;
using Tavo::Testing::ScratchDir;

namespace fs = std::filesystem;

TEST(DirectoryFilesTest, RegularFilesMatchingTheMaskInNameOrder) {
    ScratchDir dir;
    for (const char* name : {"mbi2sig2.so", "Asc2Sig2.SO", "qsf2sig2.so", "aramis2sig2.so.bak", "notes.txt",
                             "emag2sig12.so"})
        Testing::WriteText(dir.File(name), "x");
    // A folder and a dangling link both match the mask but are not listed: only regular files are.
    fs::create_directory(dir.File("dir2sig2.so"));
    fs::create_symlink(dir.File("missing"), dir.File("dangling2sig2.so"));
    const std::string before = fs::current_path().string();
    ScopedHeadlessReporter reporter;

    // "?" matches one character, so emag2sig12.so is left out; matching ignores case; masks are
    // separated by ";"; names sort by byte value, so "Asc" comes before "aramis".
    const struct {
        const char* Mask;
        std::vector<std::string> Names;
    } cases[] = {
        {"*2sig?.so", {"Asc2Sig2.SO", "mbi2sig2.so", "qsf2sig2.so"}},
        {"*.txt; *.bak", {"aramis2sig2.so.bak", "notes.txt"}},
        {"*", {"Asc2Sig2.SO", "aramis2sig2.so.bak", "emag2sig12.so", "mbi2sig2.so", "notes.txt", "qsf2sig2.so"}},
        {"*.qci", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ListDirectoryFiles(dir.Path().string(), c.Mask), c.Names) << c.Mask;
    // Listing must not change the current folder.
    EXPECT_EQ(fs::current_path().string(), before) << "the current folder stays";
    EXPECT_TRUE(reporter->Messages().empty());
}

TEST(DirectoryFilesTest, AMissingFolderIsReportedOnceCreatedAndEmpty) {
    ScratchDir dir;
    const std::string folder = dir.File("a/b");
    ScopedHeadlessReporter reporter;
    // A missing folder is reported once and created, and the list is empty; the second call finds
    // the folder and reports nothing.
    EXPECT_TRUE(ListDirectoryFiles(folder, "*").empty());
    ASSERT_EQ(reporter->Messages().size(), 1u);
    EXPECT_EQ(reporter->Messages()[0].Text,
              "Directory: " + folder + " does not exist. Program will create it automatically.");
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(ListDirectoryFiles(folder, "*").empty());
    EXPECT_EQ(reporter->Messages().size(), 1u);
}
