#pragma once
// The MD5 message digest (RFC 1321), used to verify downloaded updates.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tavo {

class Md5 {
public:
    Md5();
    // Feeds bytes of any length.
    void Update(const void* AData, std::size_t ASize);
    // Feeds text bytes.
    void Update(std::string_view ABytes) { Update(ABytes.data(), ABytes.size()); }
    // Pads, appends the length and returns the 16-byte digest (the object is spent afterwards).
    std::array<std::uint8_t, 16> Final();

private:
    void Transform(const std::uint8_t* ABlock);
    std::uint32_t FState[4];
    std::uint64_t FBitCount = 0;
    std::uint8_t FBuffer[64];
};

// 32 lower-case hexadecimal characters of a digest.
std::string MD5ToHex(const std::array<std::uint8_t, 16>& ADigest);
// The digest text of a byte string.
std::string MD5OfText(std::string_view ABytes);
// The digest text of a file's bytes (read in blocks of 1024 bytes); nothing when the file cannot be opened or read.
std::optional<std::string> CalcFileMD5(const std::string& AFileName);

} // namespace Tavo
