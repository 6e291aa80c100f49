#pragma once
// Whole-file writes that never leave a half-written file in place of a good one: the bytes go to
// a temporary file in the target's folder, which is flushed to disk and renamed over the target
// only after every write succeeded. Any failure throws OrvEIOError and leaves the old file as it was.
//
// The target is the file a symbolic link names (followed through chains, a relative link read from
// the link's folder, a dangling link creating its target), so the link stays a link. An existing
// target keeps its permission bits and, where the process may, its owner; one whose owner-write bit
// is off is refused as read-only, whoever runs the program (root included).
//
// Each temporary file (".tavo-write-" and six characters) is locked (flock) while it is written; a
// save removes the unlocked ones it finds in its folder, which a killed save left behind. A writer
// whose file was removed between its creation and its lock takes a new one.
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace Tavo {

class AtomicFileWriter {
public:
    // Creates the temporary file beside the file ATarget names; ANewFileMode sets the permissions
    // of a file that does not exist yet (default 0666 less the umask). Throws OrvEIOError, also
    // for a read-only target or one that is not a regular file.
    explicit AtomicFileWriter(std::string ATarget, std::optional<mode_t> ANewFileMode = std::nullopt);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Appends bytes to the temporary file; throws OrvEIOError.
    void Write(const void* AData, std::size_t ASize);
    // Appends text bytes to the temporary file; throws OrvEIOError.
    void Write(std::string_view ABytes) { Write(ABytes.data(), ABytes.size()); }
    // Flushes the temporary file and renames it over the target; throws OrvEIOError.
    void Commit();
    // Drops the temporary file; the target stays as it was (the destructor does this when not committed).
    void Discard();
    // The name the caller gave.
    const std::string& Target() const { return FTarget; }
    // The file that Commit replaces (the end of the target's chain of links).
    const std::string& ResolvedTarget() const { return FResolved; }

private:
    [[noreturn]] void Fail(const std::string& AWhat, int AErrno);
    void TakeTargetState();
    std::string FTarget;
    std::string FResolved;
    std::string FTempName;
    std::optional<mode_t> FNewFileMode;
    int FFd = -1;
    mode_t FMode = 0644;
    bool FKeepOwner = false;
    uid_t FOwner = 0;
    gid_t FGroup = 0;
};

// Replaces ATarget with ABytes through AtomicFileWriter; throws OrvEIOError on failure.
void WriteFileAtomically(const std::string& ATarget, std::string_view ABytes,
                         std::optional<mode_t> ANewFileMode = std::nullopt);

// The file a save to APath writes: APath with its symbolic links followed (the last name only; the
// folders are left to the system). A name that is no link, or does not exist, is returned as it
// is. Throws OrvEIOError for a loop of links.
std::string ResolveFileLinks(const std::string& APath);

// The folder that holds APath: "." for a bare name, "/" for a name in the root.
std::string ContainingFolder(const std::string& APath);

// Reads a whole file; throws OrvEIOError when it cannot be opened or read.
std::string ReadWholeFile(const std::string& AFileName);
// Reads a whole file, or answers none when there is no file of that name (also one removed by
// someone else a moment ago); throws OrvEIOError when an existing file cannot be read.
std::optional<std::string> ReadWholeFileIfExists(const std::string& AFileName);

} // namespace Tavo
