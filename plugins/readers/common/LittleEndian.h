#pragma once
// Numbers of the little-endian waveform files, taken from a byte buffer at a given offset.
// The caller has checked that the buffer holds the bytes.
#include <bit>
#include <cstdint>
#include <cstring>

namespace Tavo {

static_assert(std::endian::native == std::endian::little, "the readers take file numbers in the machine's order");

template <typename T>
inline T LittleEndianAt(const void* ABuffer, std::size_t AOffset) {
    T value;
    std::memcpy(&value, static_cast<const unsigned char*>(ABuffer) + AOffset, sizeof value);
    return value;
}

} // namespace Tavo
