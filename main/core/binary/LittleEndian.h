/*
 * The getters treat the lowest address as the least significant byte and build wide values from
 * narrower ones, the 64-bit value from two 32-bit halves. Signed results are casts of the unsigned
 * ones, and floats reinterpret the same-width integer's bits through std::bit_cast. The putters
 * write the low byte first. The appending writers grow the vector before writing into its new
 * tail.
 */
#pragma once
// Little-endian fields of binary files, encoded and decoded byte by byte so that the result does
// not depend on the host's byte order or on structure layout.
#include <bit>
#include <cstdint>
#include <vector>

namespace Tavo::LittleEndian {

inline std::uint16_t GetU16(const std::uint8_t* P) {
    // The bytes 0x34, 0x12 give 0x1234.
    return static_cast<std::uint16_t>(P[0] | (P[1] << 8));
}
inline std::uint32_t GetU32(const std::uint8_t* P) {
    // Each byte is widened to uint32_t before the shift, so a P[3] of 0x80 or more is not shifted
    // into the sign of an int.
    return static_cast<std::uint32_t>(P[0]) | (static_cast<std::uint32_t>(P[1]) << 8) |
           (static_cast<std::uint32_t>(P[2]) << 16) | (static_cast<std::uint32_t>(P[3]) << 24);
}
inline std::uint64_t GetU64(const std::uint8_t* P) {
    return static_cast<std::uint64_t>(GetU32(P)) | (static_cast<std::uint64_t>(GetU32(P + 4)) << 32);
}
inline std::int16_t GetI16(const std::uint8_t* P) { return static_cast<std::int16_t>(GetU16(P)); }
// The bytes FF FF FF FF give -1 through the conversion to int32_t.
inline std::int32_t GetI32(const std::uint8_t* P) { return static_cast<std::int32_t>(GetU32(P)); }
inline float GetF32(const std::uint8_t* P) { return std::bit_cast<float>(GetU32(P)); }
inline double GetF64(const std::uint8_t* P) { return std::bit_cast<double>(GetU64(P)); }

inline void PutU16(std::uint8_t* P, std::uint16_t V) {
    P[0] = static_cast<std::uint8_t>(V);
    P[1] = static_cast<std::uint8_t>(V >> 8);
}
inline void PutU32(std::uint8_t* P, std::uint32_t V) {
    for (int i = 0; i < 4; ++i) P[i] = static_cast<std::uint8_t>(V >> (8 * i));
}
inline void PutU64(std::uint8_t* P, std::uint64_t V) {
    for (int i = 0; i < 8; ++i) P[i] = static_cast<std::uint8_t>(V >> (8 * i));
}
inline void PutI16(std::uint8_t* P, std::int16_t V) { PutU16(P, static_cast<std::uint16_t>(V)); }
inline void PutI32(std::uint8_t* P, std::int32_t V) { PutU32(P, static_cast<std::uint32_t>(V)); }
inline void PutF32(std::uint8_t* P, float V) { PutU32(P, std::bit_cast<std::uint32_t>(V)); }
inline void PutF64(std::uint8_t* P, double V) { PutU64(P, std::bit_cast<std::uint64_t>(V)); }

// Appending writers for building a record in a byte buffer.
inline void AppendI32(std::vector<std::uint8_t>& AOut, std::int32_t V) {
    const std::size_t at = AOut.size();
    // Resize comes first because PutI32 writes through data(), which must already cover the four
    // new bytes and may move when the vector grows.
    AOut.resize(at + 4);
    PutI32(AOut.data() + at, V);
}
inline void AppendF64(std::vector<std::uint8_t>& AOut, double V) {
    const std::size_t at = AOut.size();
    AOut.resize(at + 8);
    PutF64(AOut.data() + at, V);
}

} // namespace Tavo::LittleEndian
