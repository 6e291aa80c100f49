#pragma once
// Whole-file writes that never leave a half-written file in place of a good one: the bytes go to
// a temporary file in the target's folder, which is flushed to disk and renamed over the target
// only after every write succeeded. Any failure throws OrvEIOError and leaves the old file as it was.
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace Tavo {

class AtomicFileWriter {
public:
    // Creates the temporary file beside ATarget; AMode sets the permissions of the result
    // (default: those of an existing target, else 0666 less the umask). Throws OrvEIOError.
    explicit AtomicFileWriter(std::string ATarget, std::optional<mode_t> AMode = std::nullopt);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Appends bytes to the temporary file; throws OrvEIOError.
    void Write(const void* AData, std::size_t ASize);
    // Appends text bytes to the temporary file; throws OrvEIOError.
    void Write(std::string_view ABytes) { Write(ABytes.data(), ABytes.size()); }
    // Flushes, closes and renames the temporary file over the target; throws OrvEIOError.
    void Commit();
    // Drops the temporary file; the target stays as it was (the destructor does this when not committed).
    void Discard();
    // The file that Commit replaces.
    const std::string& Target() const { return FTarget; }

private:
    [[noreturn]] void Fail(const std::string& AWhat, int AErrno);
    std::string FTarget;
    std::string FTempName;
    int FFd = -1;
    mode_t FMode = 0644;
};

// Replaces ATarget with ABytes through AtomicFileWriter; throws OrvEIOError on failure.
void WriteFileAtomically(const std::string& ATarget, std::string_view ABytes,
                         std::optional<mode_t> AMode = std::nullopt);

// Reads a whole file; throws OrvEIOError when it cannot be opened or read.
std::string ReadWholeFile(const std::string& AFileName);

} // namespace Tavo
