#pragma once
// The event-record file (.dbs) of an outside seismological observation system: one binary record of
// one seismic event, read whole and turned into key-value texts with Polish keys, which the
// solution printout offers as extra lines. Three record layouts exist, told apart by file size.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Tavo {

class DBSFile {
public:
    // The sizes of the three known layouts, in bytes.
    static constexpr std::uint32_t ShortSize = 3446;
    static constexpr std::uint32_t ShortSizeNoType = 3450;
    static constexpr std::uint32_t LongSize = 6712;

    DBSFile() = default;

    // Appends one pair.
    void AddPair(const std::string& AKey, const std::string& AValue);

    // Reads one file and appends its pairs (the lists are not emptied first) and sets X, Y, Z.
    // A file that cannot be opened or read, or whose size is none of the three, adds nothing,
    // leaves X, Y, Z as they were and answers false with LastError() saying why.
    bool Load(const std::string& AFileName);

    // Why the last Load added nothing; empty after a successful one.
    const std::string& LastError() const { return FLastError; }

    // Keys (UTF-8) and values, entry i of one belonging to entry i of the other.
    std::vector<std::string> Keys;
    std::vector<std::string> Values;
    // Event location of the last file read, truncated toward zero (0 for a value that is no number,
    // held to the 32-bit range).
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Z = 0;
    // The bytes of the last file read, zero beyond its end.
    std::array<std::uint8_t, LongSize> Buffer{};

private:
    std::string FLastError;
};

} // namespace Tavo
