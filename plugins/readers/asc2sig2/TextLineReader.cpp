/*
 * Reads a file through one reusable buffer and hands out its lines one at a time. Open sizes the
 * buffer, Fill refills it from the file's remaining bytes, and Next scans for line ends, appending
 * across refills when a line spans two chunks. FSkipLineFeed carries a pending CR across calls and
 * refills, so a CR LF split at a chunk boundary still ends only one line.
 */
#include "plugins/readers/asc2sig2/TextLineReader.h"

#include "main/core/OrvException.h"

#include <algorithm>

namespace Orvanda {

namespace {
constexpr std::size_t ChunkSize = 1 << 20;
}

int TextLineReader::Open(const std::string& AFileName) {
    FAt = FEnd = 0;
    FSkipLineFeed = false;
    const int error = FFile.Open(AFileName);
    // A small file needs no large buffer.
    FBuffer.resize(static_cast<std::size_t>(std::min<std::uint64_t>(FFile.Size(), ChunkSize)));
    return error;
}

bool TextLineReader::Fill() {
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(FFile.Remaining(), FBuffer.size()));
    if (count == 0) return false;
    if (!FFile.Read(FBuffer.data(), count)) throw OrvEIOError("ERROR: Cannot read the input file. Operation aborted.");
    FAt = 0;
    FEnd = count;
    return true;
}

bool TextLineReader::Next(std::string& ALine) {
    ALine.clear();
    bool any = false;
    for (;;) {
        // At the end of the file, a gathered last line without its end is still returned as true.
        if (FAt == FEnd && !Fill()) return any;
        if (FSkipLineFeed) {
            FSkipLineFeed = false;
            // Right after a refill FAt is below FEnd, so this index is valid.
            if (FBuffer[FAt] == '\n') {
                ++FAt;
                continue;
            }
        }
        const char* begin = FBuffer.data() + FAt;
        const char* end = FBuffer.data() + FEnd;
        const char* stop = std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; });
        ALine.append(begin, stop);
        any = true;
        if (stop == end) {
            FAt = FEnd;
            continue;
        }
        // For "a\r\nb" the first call returns "a" and stops after the CR; the next call skips the
        // LF and returns "b".
        FSkipLineFeed = *stop == '\r';
        FAt = static_cast<std::size_t>(stop - FBuffer.data()) + 1;
        return true;
    }
}

} // namespace Orvanda
