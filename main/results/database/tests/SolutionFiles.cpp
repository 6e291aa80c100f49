/*
 * Helpers for the catalogue tests. One writes solution files through the engine's own save
 * routine, one sets a file's time to an exact nanosecond, and two split a log into lines and
 * return its last session.
 */
#include "main/results/database/tests/SolutionFiles.h"

#include "main/core/platform/AtomicFile.h"
#include "main/engine/SMTThreadStruct.h"
#include "main/engine/tests/JobTestFixtures.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <stdexcept>

namespace Tavo::CatalogueTesting {

// A finished job is filled in by the engine test helper (depth argument 2 when DepthTest is set,
// else 0). The solution's fields are then copied over it before it is saved, so the file is
// written by the same code the engine uses.
void WriteSolutionFile(const std::string& APath, const TestSolution& ASolution) {
    SMTThreadStruct job;
    JobTests::FillFinishedJob(job, ASolution.DepthTest ? 2 : 0);
    job.X = ASolution.X;
    job.Y = ASolution.Y;
    job.Z = ASolution.Z;
    job.Data = ASolution.Data;
    job.Czas = ASolution.Czas;
    job.NormType = static_cast<std::int8_t>(ASolution.NormType);
    job.DepthTest = ASolution.DepthTest;
    job.JacknifeTest = ASolution.JacknifeTest;
    job.MBIFilename = ASolution.SignalFile;
    job.SaveToFile(APath);
}

void SetModificationTime(const std::string& APath, std::int64_t ANanoseconds) {
    // The nanoseconds are split into seconds and remainder, so 1700000000123456789 becomes
    // 1700000000 s and 123456789 ns. Access and modification times are both set to that value, and
    // a link is followed.
    const timespec when{static_cast<time_t>(ANanoseconds / 1000000000), static_cast<long>(ANanoseconds % 1000000000)};
    const timespec times[2] = {when, when};
    if (::utimensat(AT_FDCWD, APath.c_str(), times, 0) != 0) throw std::runtime_error("cannot set the time of " + APath);
}

// Lines are split on LF only, so a CR stays in its line; empty lines are kept, and a last line
// without LF is still returned.
std::vector<std::string> LogLines(const std::string& ALogFile) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : ReadWholeFile(ALogFile)) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::vector<std::string> LastLogBlock(const std::string& ALogFile) {
    std::vector<std::string> lines = LogLines(ALogFile);
    // The search runs from the end, so it finds the last session start. base() - 1 turns the
    // reverse position into the forward one of that line; if no session start exists, nothing is
    // returned.
    const auto start = std::find(lines.rbegin(), lines.rend(), "[C] Log session opened.");
    if (start == lines.rend()) return {};
    return {start.base() - 1, lines.end()};
}

} // namespace Tavo::CatalogueTesting
