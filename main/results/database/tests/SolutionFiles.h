#pragma once
// Solution files and catalogue logs for the tests and the benchmark of the solution catalogue:
// files written by the engine's own writer from a finished-looking job, with the few values the
// catalogue stores set by the caller.
#include <cstdint>
#include <string>
#include <vector>

namespace Tavo::CatalogueTesting {

struct TestSolution {
    double X = 1234.5, Y = -678.25, Z = -950;
    double Data = 45356, Czas = 0.5884375;
    int NormType = 1;
    bool DepthTest = false;
    bool JacknifeTest = true;
    std::string SignalFile = "/data/events/e1.mbi";
};

// Writes a solution file (.qcf) as the result window saves it.
void WriteSolutionFile(const std::string& APath, const TestSolution& ASolution = {});
// Sets a file's modification time (nanoseconds since the epoch), as a later save would.
void SetModificationTime(const std::string& APath, std::int64_t ANanoseconds);

// The log's lines (without line ends), and those of its last block (from the last
// "[C] Log session opened." on).
std::vector<std::string> LogLines(const std::string& ALogFile);
std::vector<std::string> LastLogBlock(const std::string& ALogFile);

} // namespace Tavo::CatalogueTesting
