/*
 * Computes MD5 digests a piece at a time. Update gathers bytes into 64-byte blocks and runs
 * Transform on each full one, keeping any partial block in FBuffer. Final pads the data, appends
 * the bit count and reads the four state words out as the digest. The number of buffered bytes is
 * never stored; it follows from FBitCount modulo 64 bytes. The helpers wrap this for a string, a
 * file read in 1024-byte chunks, and hex output.
 */
#include "main/core/platform/Md5.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Tavo {

namespace {

// These are the per-step additive constants, one for each of Transform's 64 steps.
constexpr std::uint32_t KSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// These are the left-rotate amounts for each step; each group of 16 steps cycles through four of
// them.
constexpr int KShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// It is only called with n from KShift (4 to 23), so neither shift reaches 32.
std::uint32_t RotateLeft(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

} // namespace

Md5::Md5() : FState{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476}, FBuffer{} {}

void Md5::Transform(const std::uint8_t* ABlock) {
    std::uint32_t m[16];
    // Message words are little-endian: bytes 0 to 3 give m[0], with byte 0 lowest.
    for (int i = 0; i < 16; ++i)
        m[i] = static_cast<std::uint32_t>(ABlock[i * 4]) | (static_cast<std::uint32_t>(ABlock[i * 4 + 1]) << 8) |
               (static_cast<std::uint32_t>(ABlock[i * 4 + 2]) << 16) |
               (static_cast<std::uint32_t>(ABlock[i * 4 + 3]) << 24);
    std::uint32_t a = FState[0], b = FState[1], c = FState[2], d = FState[3];
    for (int i = 0; i < 64; ++i) {
        std::uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        // After each step (a, b, c, d) become (d, next, b, c).
        std::uint32_t next = b + RotateLeft(a + f + KSine[i] + m[g], KShift[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    FState[0] += a;
    FState[1] += b;
    FState[2] += c;
    FState[3] += d;
}

void Md5::Update(const void* AData, std::size_t ASize) {
    const auto* p = static_cast<const std::uint8_t*>(AData);
    // The buffered byte count is taken before FBitCount grows. With 60 bytes buffered and 10 fed,
    // 4 fill the buffer, it is transformed, and the last 6 are copied to its start.
    std::size_t used = static_cast<std::size_t>((FBitCount / 8) % 64);
    FBitCount += static_cast<std::uint64_t>(ASize) * 8;
    if (used > 0) {
        std::size_t take = std::min(ASize, 64 - used);
        std::memcpy(FBuffer + used, p, take);
        p += take;
        ASize -= take;
        used += take;
        if (used < 64) return;
        Transform(FBuffer);
    }
    while (ASize >= 64) {
        Transform(p);
        p += 64;
        ASize -= 64;
    }
    if (ASize > 0) std::memcpy(FBuffer, p, ASize);
}

std::array<std::uint8_t, 16> Md5::Final() {
    std::uint8_t length[8];
    // The length is captured before padding, because the Update calls that add the padding raise
    // FBitCount.
    for (int i = 0; i < 8; ++i) length[i] = static_cast<std::uint8_t>(FBitCount >> (8 * i));
    const std::size_t used = static_cast<std::size_t>((FBitCount / 8) % 64);
    // Padding reaches 56 bytes past a block boundary so that the 8-byte length ends a block: 60
    // buffered bytes get 60 more (120 = 64 + 56), and 56 get a full 64.
    const std::size_t pad = used < 56 ? 56 - used : 120 - used;
    std::uint8_t padding[64] = {0x80};
    Update(padding, pad);
    Update(length, 8);
    std::array<std::uint8_t, 16> digest {};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) digest[i * 4 + j] = static_cast<std::uint8_t>(FState[i] >> (8 * j));
    return digest;
}

std::string MD5ToHex(const std::array<std::uint8_t, 16>& ADigest) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : ADigest) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

std::string MD5OfText(std::string_view ABytes) {
    Md5 md5;
    md5.Update(ABytes);
    return MD5ToHex(md5.Final());
}

std::optional<std::string> CalcFileMD5(const std::string& AFileName) {
    int fd = ::open(AFileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    Md5 md5;
    std::uint8_t block[1024];
    for (;;) {
        ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0) {
            // A read interrupted by a signal is retried; any other error gives no digest and still
            // closes the file.
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        md5.Update(block, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return MD5ToHex(md5.Final());
}

} // namespace Tavo
