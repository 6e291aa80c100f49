// The atomic whole-file writer: the target changes only by a complete rename.
#include "main/core/platform/AtomicFile.h"

#include "main/core/OrvException.h"
#include "main/core/testing/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace Tavo;
using Tavo::Testing::ReadText;
using Tavo::Testing::ScratchDir;
using Tavo::Testing::WriteText;

namespace {

int FileCount(const std::filesystem::path& ADir) {
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(ADir)) (void)e, ++n;
    return n;
}

mode_t ModeOf(const std::string& AName) {
    struct stat st {};
    stat(AName.c_str(), &st);
    return st.st_mode & 07777;
}

} // namespace

TEST(AtomicFileTest, CommitReplacesTheTarget) {
    ScratchDir dir;
    const std::string name = dir.File("data.bin");
    WriteText(name, "old");
    chmod(name.c_str(), 0640);
    {
        AtomicFileWriter w(name);
        w.Write("new ");
        const char bytes[] = {0, 1, 2};
        w.Write(bytes, sizeof bytes);
        EXPECT_EQ(ReadText(name), "old"); // nothing visible before the commit
        w.Commit();
    }
    EXPECT_EQ(ReadText(name), std::string("new \0\1\2", 7));
    EXPECT_EQ(ModeOf(name), 0640u);
    EXPECT_EQ(FileCount(dir.Path()), 1);
}

TEST(AtomicFileTest, WithoutCommitNothingChanges) {
    ScratchDir dir;
    const std::string name = dir.File("keep.txt");
    WriteText(name, "good");
    {
        AtomicFileWriter w(name);
        w.Write("half-written");
    }
    EXPECT_EQ(ReadText(name), "good");
    EXPECT_EQ(FileCount(dir.Path()), 1);
    AtomicFileWriter w(name);
    w.Write("x");
    w.Discard();
    EXPECT_EQ(ReadText(name), "good");
    EXPECT_THROW(w.Commit(), Orvanda::OrvEIOError);
}

TEST(AtomicFileTest, NewFileModes) {
    ScratchDir dir;
    WriteFileAtomically(dir.File("private"), "p", 0600);
    EXPECT_EQ(ModeOf(dir.File("private")), 0600u);
    EXPECT_EQ(ReadWholeFile(dir.File("private")), "p");
}

TEST(AtomicFileTest, FailuresAreReported) {
    ScratchDir dir;
    EXPECT_THROW(WriteFileAtomically(dir.File("missing/x"), "x"), Orvanda::OrvEIOError);
    EXPECT_THROW(WriteFileAtomically("", "x"), Orvanda::OrvEIOError);
    // A folder in the way of the rename: the folder stays, the temporary file goes.
    std::filesystem::create_directory(dir.Path() / "busy");
    EXPECT_THROW(WriteFileAtomically(dir.File("busy"), "x"), Orvanda::OrvEIOError);
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "busy"));
    EXPECT_EQ(FileCount(dir.Path()), 1);
    EXPECT_THROW(ReadWholeFile(dir.File("absent")), Orvanda::OrvEIOError);
}
