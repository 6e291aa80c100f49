/*
 * Tests the little-endian field helpers and the binary file reader. Fixed byte patterns must
 * decode to known values on any host, and put or append followed by get must round-trip extreme
 * values. The reader's reads succeed whole or not at all, leaving the output and position
 * unchanged when too few bytes remain. Open returns the system error number rather than throwing.
 */
#include "main/core/binary/BinaryFileReader.h"
#include "main/core/binary/LittleEndian.h"
#include "main/core/testing/TestFiles.h"

#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <limits>
#include <vector>

using namespace Tavo;
using Tavo::Testing::ScratchDir;

TEST(LittleEndian, FieldsDecodeIndependentlyOfTheHost) {
    // Bytes are taken low first, so the first two give 0x8001, which read as signed 16 bits is
    // -32767; the first four give 0x7fff8001.
    const std::uint8_t b[] = {0x01, 0x80, 0xff, 0x7f, 0x00, 0x00, 0xf8, 0x3f};
    EXPECT_EQ(LittleEndian::GetU16(b), 0x8001);
    EXPECT_EQ(LittleEndian::GetI16(b), -32767);
    EXPECT_EQ(LittleEndian::GetI32(b), 0x7fff8001);
    EXPECT_EQ(LittleEndian::GetU32(b + 4), 0x3ff80000u);
    // All eight bytes, low first, are reinterpreted as a double, so byte 7 (0x3f) is the top byte
    // of the bit pattern given to bit_cast.
    EXPECT_EQ(LittleEndian::GetF64(b), std::bit_cast<double>(0x3ff800007fff8001ull));
    const std::uint8_t one[] = {0, 0, 0, 0, 0, 0, 0xf0, 0x3f};
    EXPECT_EQ(LittleEndian::GetF64(one), 1.0);
    const std::uint8_t half[] = {0, 0, 0, 0x3f};
    EXPECT_EQ(LittleEndian::GetF32(half), 0.5f);
}

TEST(LittleEndian, EncodeDecodeRoundTrips) {
    struct Case { std::int32_t i; double d; float f; std::int16_t s; };
    // The cases include negative zero and values below the normal double and float ranges (1e-310,
    // 1e-45f).
    const Case cases[] = {{0, 0.0, 0.0f, 0},
                          {-1, -0.0, -1.5f, -1},
                          {std::numeric_limits<std::int32_t>::min(), 1e-310, 3.4e38f, -32768},
                          {std::numeric_limits<std::int32_t>::max(), 1.7976931348623157e308, 1e-45f, 32767}};
    for (const Case& c : cases) {
        // One 8-byte buffer is reused for every width; each get reads back only what the put
        // before it wrote.
        std::uint8_t b[8];
        LittleEndian::PutI32(b, c.i);
        EXPECT_EQ(LittleEndian::GetI32(b), c.i);
        LittleEndian::PutF64(b, c.d);
        // The sign is checked on its own because -0.0 == 0.0 compares equal.
        EXPECT_EQ(std::signbit(LittleEndian::GetF64(b)), std::signbit(c.d));
        EXPECT_EQ(LittleEndian::GetF64(b), c.d);
        LittleEndian::PutF32(b, c.f);
        EXPECT_EQ(LittleEndian::GetF32(b), c.f);
        LittleEndian::PutI16(b, c.s);
        EXPECT_EQ(LittleEndian::GetI16(b), c.s);
    }
    std::vector<std::uint8_t> out;
    LittleEndian::AppendI32(out, 0x04030201);
    LittleEndian::AppendF64(out, 2.0);
    // Appends follow call order, low byte first: 0x04030201 gives 1, 2, 3, 4, and 2.0 has only its
    // top byte nonzero.
    EXPECT_EQ(out, (std::vector<std::uint8_t>{1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0x40}));
}

TEST(BinaryFileReader, ReadsAreExactOrFail) {
    ScratchDir dir;
    Testing::WriteBytes(dir.File("f.bin"), {0x2a, 0, 0, 0, 1, 2, 3});
    BinaryFileReader r;
    ASSERT_EQ(r.Open(dir.File("f.bin")), 0);
    EXPECT_EQ(r.Size(), 7u);
    std::int32_t v = 0;
    ASSERT_TRUE(r.ReadI32(v));
    EXPECT_EQ(v, 42);
    EXPECT_EQ(r.Remaining(), 3u);
    std::int32_t w = 77;
    // Only three bytes remain, so the read fails. w keeps 77, the position stays at 4, and
    // LastError stays 0 because running short is not an I/O error.
    EXPECT_FALSE(r.ReadI32(w));  // only three bytes left
    EXPECT_EQ(w, 77);
    EXPECT_EQ(r.LastError(), 0);
    EXPECT_EQ(r.Position(), 4u);
    std::uint8_t rest[3];
    EXPECT_TRUE(r.Read(rest, 3));
    EXPECT_EQ(rest[2], 3);
    double d = 0;
    // The three-byte read left nothing, so an eight-byte read fails.
    EXPECT_FALSE(r.ReadF64(d));
}

TEST(BinaryFileReader, OpenReportsTheErrorNumber) {
    ScratchDir dir;
    BinaryFileReader r;
    // A missing file gives ENOENT and a folder EISDIR; after the failed Open, Read has no file and
    // fails.
    EXPECT_EQ(r.Open(dir.File("missing")), ENOENT);
    EXPECT_EQ(r.Open(dir.Path().string()), EISDIR);
    std::uint8_t b;
    EXPECT_FALSE(r.Read(&b, 1));
}
