#pragma once
// Small file helpers for tests: a fresh scratch folder per use, and whole-file read and write.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Tavo::Testing {

// The private root folder of this test process (removed when the process ends).
std::filesystem::path TestRoot();

// A new empty folder below the test root, removed again when the object goes.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& Path() const { return FPath; }
    std::string File(const std::string& AName) const { return (FPath / AName).string(); }

private:
    std::filesystem::path FPath;
};

void WriteBytes(const std::string& AFile, const std::vector<std::uint8_t>& ABytes);
void WriteText(const std::string& AFile, const std::string& AText);
std::vector<std::uint8_t> ReadBytes(const std::string& AFile);
std::string ReadText(const std::string& AFile);

// Runs a program with an argument vector (no shell), its standard output and error written to the
// two files, and waits for it; the exit code, or -1 when it could not start or did not exit.
int RunAndWait(const std::vector<std::string>& AArgs, const std::string& AOutFile, const std::string& AErrFile);

// Runs AAction with the process's file-size limit lowered to ABytes, so that writes beyond it
// fail as on a full disk; the limit is restored afterwards.
void WithFileSizeLimit(std::size_t ABytes, const std::function<void()>& AAction);

// Runs AAction on this thread with no effective capabilities, so that file permissions bind the
// superuser as they bind any owner (a file of mode 0444 cannot be written); they are raised again
// afterwards. Throws std::runtime_error when the capabilities cannot be changed.
void WithoutPrivileges(const std::function<void()>& AAction);

} // namespace Tavo::Testing
