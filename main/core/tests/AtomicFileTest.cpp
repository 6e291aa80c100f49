// The atomic whole-file writer: the target changes only by a complete rename.
#include "main/core/platform/AtomicFile.h"

#include "main/core/OrvException.h"
#include "main/core/testing/TestFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

namespace {

bool IsLink(const std::string& AName) {
    struct stat st {};
    return lstat(AName.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::string LinkTextOf(const std::string& AName) {
    std::error_code ec;
    return std::filesystem::read_symlink(AName, ec).string();
}

// The temporary files of saves left in a folder.
int TemporariesIn(const std::filesystem::path& ADir) {
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(ADir))
        n += e.path().filename().string().rfind(".tavo-write-", 0) == 0;
    return n;
}

} // namespace

// A save through a symbolic link (a dotfiles set-up) writes the file the link names; the link stays.
TEST(AtomicFileTest, SavesThroughLinksToTheirTarget) {
    const struct {
        const char* Case;
        const char* Link;       // the name saved to, below the scratch folder
        const char* LinkText;   // what it points at ("@" stands for the scratch folder)
        const char* Second;     // a second link in the chain, or null
        const char* SecondText;
        const char* Target;     // the file that must receive the bytes
        bool TargetExists;
    } cases[] = {
        {"absolute", "a.ini", "@/dots/a.ini", nullptr, nullptr, "dots/a.ini", true},
        {"relative", "b.ini", "dots/b.ini", nullptr, nullptr, "dots/b.ini", true},
        {"relative in a sub-folder", "cfg/c.ini", "../dots/c.ini", nullptr, nullptr, "dots/c.ini", true},
        {"chain", "d.ini", "dots/d-link", "dots/d-link", "real/d.ini", "dots/real/d.ini", true},
        {"dangling", "e.ini", "dots/e.ini", nullptr, nullptr, "dots/e.ini", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        ScratchDir dir;
        const std::string root = dir.Path().string();
        auto expand = [&](const char* AText) {
            std::string text = AText;
            return text[0] == '@' ? root + text.substr(1) : text;
        };
        std::filesystem::create_directories(dir.Path() / "dots/real");
        std::filesystem::create_directories(dir.Path() / "cfg");
        if (c.TargetExists) {
            WriteText(dir.File(c.Target), "old");
            chmod(dir.File(c.Target).c_str(), 0640);
        }
        std::filesystem::create_symlink(expand(c.LinkText), dir.File(c.Link));
        if (c.Second) std::filesystem::create_symlink(c.SecondText, dir.File(c.Second));

        WriteFileAtomically(dir.File(c.Link), "new", 0600);

        EXPECT_TRUE(IsLink(dir.File(c.Link)));
        EXPECT_EQ(LinkTextOf(dir.File(c.Link)), expand(c.LinkText));
        if (c.Second) {
            EXPECT_TRUE(IsLink(dir.File(c.Second)));
        }
        EXPECT_EQ(ReadText(dir.File(c.Target)), "new");
        EXPECT_EQ(ModeOf(dir.File(c.Target)), c.TargetExists ? 0640u : 0600u);
        const std::string resolved = ResolveFileLinks(dir.File(c.Link));
        EXPECT_FALSE(IsLink(resolved));
        EXPECT_EQ(std::filesystem::weakly_canonical(resolved), std::filesystem::weakly_canonical(dir.File(c.Target)));
        for (const char* folder : {"", "dots", "dots/real", "cfg"}) EXPECT_EQ(TemporariesIn(dir.Path() / folder), 0);
    }
}

TEST(AtomicFileTest, LinkLoopsAreRefused) {
    ScratchDir dir;
    std::filesystem::create_symlink("b", dir.File("a"));
    std::filesystem::create_symlink("a", dir.File("b"));
    EXPECT_THROW(WriteFileAtomically(dir.File("a"), "x"), Orvanda::OrvEIOError);
    EXPECT_TRUE(IsLink(dir.File("a")));
    EXPECT_TRUE(IsLink(dir.File("b")));
    EXPECT_EQ(TemporariesIn(dir.Path()), 0);
}

// The mode a caller passes is that of a new file; an existing file keeps its permission bits, and
// one whose owner may not write it is refused (decided by the bits: root may write anything).
TEST(AtomicFileTest, ExistingFilesKeepTheirPermissionsAndReadOnlyOnesAreRefused) {
    const struct {
        int Existing; // -1: no file yet
        std::optional<mode_t> Asked;
        int Result;   // -1: refused
    } cases[] = {
        {-1, 0600, 0600}, {-1, 0644, 0644},    {0644, 0600, 0644}, {0604, 0600, 0604},
        {0600, 0644, 0600}, {0640, std::nullopt, 0640}, {0444, 0600, -1}, {0400, std::nullopt, -1},
        {0464, 0644, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << c.Existing << " asked " << (c.Asked ? *c.Asked : 0));
        ScratchDir dir;
        const std::string name = dir.File("tavo.ini");
        if (c.Existing >= 0) {
            WriteText(name, "kept");
            chmod(name.c_str(), static_cast<mode_t>(c.Existing));
        }
        if (c.Result < 0) {
            try {
                WriteFileAtomically(name, "new", c.Asked);
                ADD_FAILURE() << "a read-only file was written";
            } catch (const Orvanda::OrvEIOError& e) {
                EXPECT_EQ(std::string(e.Message()), "The file " + name + " is read-only and was left unchanged.");
            }
            EXPECT_EQ(ReadText(name), "kept");
            EXPECT_EQ(ModeOf(name), static_cast<mode_t>(c.Existing));
        } else {
            WriteFileAtomically(name, "new", c.Asked);
            EXPECT_EQ(ReadText(name), "new");
            EXPECT_EQ(ModeOf(name), static_cast<mode_t>(c.Result));
        }
        EXPECT_EQ(FileCount(dir.Path()), c.Existing >= 0 || c.Result >= 0 ? 1 : 0);
    }
}

TEST(AtomicFileTest, AFileMadeReadOnlyDuringTheSaveIsLeftAlone) {
    ScratchDir dir;
    const std::string name = dir.File("report.txt");
    WriteText(name, "kept");
    std::filesystem::create_symlink("report.txt", dir.File("link.txt"));
    AtomicFileWriter writer(dir.File("link.txt"));
    writer.Write("new");
    chmod(name.c_str(), 0444);
    EXPECT_THROW(writer.Commit(), Orvanda::OrvEIOError);
    EXPECT_EQ(ReadText(name), "kept");
    EXPECT_TRUE(IsLink(dir.File("link.txt")));
    EXPECT_EQ(FileCount(dir.Path()), 2);
    // Refused before anything is written, too.
    EXPECT_THROW(AtomicFileWriter(dir.File("link.txt")), Orvanda::OrvEIOError);
    EXPECT_EQ(FileCount(dir.Path()), 2);
}

namespace {

// A save in a child process that stops after its temporary file is written, then is either
// killed (as by a crash or SIGKILL) or told to finish.
class ChildSave {
public:
    explicit ChildSave(const std::string& ATarget) {
        int ready[2], go[2];
        if (pipe(ready) != 0 || pipe(go) != 0) throw std::runtime_error("pipe");
        FPid = fork();
        if (FPid == 0) {
            close(ready[0]);
            close(go[1]);
            int code = 1;
            try {
                AtomicFileWriter writer(ATarget);
                writer.Write("from the child");
                char c = 1;
                if (write(ready[1], &c, 1) == 1 && read(go[0], &c, 1) == 1) {
                    writer.Commit();
                    code = 0;
                }
            } catch (...) {
            }
            _exit(code);
        }
        close(ready[1]);
        close(go[0]);
        FGo = go[1];
        char c = 0;
        FStarted = read(ready[0], &c, 1) == 1;
        close(ready[0]);
    }
    ~ChildSave() {
        if (FPid > 0) Kill();
        if (FGo >= 0) close(FGo);
    }
    bool Started() const { return FStarted; }
    void Kill() {
        kill(FPid, SIGKILL);
        waitpid(FPid, nullptr, 0);
        FPid = -1;
    }
    // Lets the child commit; true when it did.
    bool Finish() {
        char c = 1;
        if (write(FGo, &c, 1) != 1) return false;
        int status = 0;
        waitpid(FPid, &status, 0);
        FPid = -1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t FPid = -1;
    int FGo = -1;
    bool FStarted = false;
};

} // namespace

// A save killed after writing its temporary file leaves it behind; the next save into that folder
// removes it, but never the file of a save that is still running.
TEST(AtomicFileTest, TemporariesOfKilledSavesGoAtTheNextSaveThoseOfLiveOnesStay) {
    for (const bool killed : {true, false}) {
        SCOPED_TRACE(killed ? "killed" : "live");
        ScratchDir dir;
        const std::string shared = dir.File("shared.qcf");
        WriteText(shared, "old");
        ChildSave child(shared);
        ASSERT_TRUE(child.Started());
        if (killed) child.Kill();
        EXPECT_EQ(TemporariesIn(dir.Path()), 1);

        WriteFileAtomically(dir.File("other.qcf"), "other");
        EXPECT_EQ(ReadText(dir.File("other.qcf")), "other");
        if (killed) {
            EXPECT_EQ(TemporariesIn(dir.Path()), 0);
            EXPECT_EQ(ReadText(shared), "old");
        } else {
            EXPECT_EQ(TemporariesIn(dir.Path()), 1);
            EXPECT_TRUE(child.Finish());
            EXPECT_EQ(ReadText(shared), "from the child");
            EXPECT_EQ(TemporariesIn(dir.Path()), 0);
        }
    }
}

// Saves from several threads into one folder: each one's clean-up meets the others' fresh
// temporary files, some before they are locked; every save still lands.
TEST(AtomicFileTest, ConcurrentSavesIntoOneFolderAllLand) {
    ScratchDir dir;
    constexpr int Threads = 6;
    constexpr int Saves = 150;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] {
            const std::string name = dir.File("file" + std::to_string(t));
            for (int i = 0; i < Saves; ++i) try {
                    WriteFileAtomically(name, std::to_string(i));
                } catch (const Orvanda::OrvEIOError&) {
                    ++failures;
                }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
    for (int t = 0; t < Threads; ++t) EXPECT_EQ(ReadText(dir.File("file" + std::to_string(t))), std::to_string(Saves - 1));
    EXPECT_EQ(TemporariesIn(dir.Path()), 0);
}
