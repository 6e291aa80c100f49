// MD5 against the RFC 1321 test suite and across the 1024-byte reading blocks.
#include "main/core/helpers/Versions.h"
#include "main/core/platform/Md5.h"

#include "main/core/testing/TestFiles.h"

#include <gtest/gtest.h>

using namespace Tavo;

// The expected digests are the suite's published values, so these check MD5OfText against fixed
// answers rather than against another path through this code.
TEST(Md5Test, Rfc1321Suite) {
    const std::pair<std::string, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    // Streaming the input text after a failure labels which case of the table went wrong.
    for (const auto& [text, digest] : cases) EXPECT_EQ(MD5OfText(text), digest) << text;
}

TEST(Md5Test, FilesAcrossBlockBoundaries) {
    Tavo::Testing::ScratchDir dir;
    // 55 bytes is the longest tail that fits one 64-byte MD5 block with its padding and 8-byte
    // length, so 56 and 63 need a second block, 64 fills one exactly, and 1023 to 2048 sit around
    // the 1024-byte reading blocks; 0 leaves an empty file.
    for (std::size_t size : {0u, 55u, 56u, 63u, 64u, 1023u, 1024u, 1025u, 2048u, 5000u}) {
        std::string bytes;
        // Because 7 is odd, i*7+3 modulo 256 runs through every byte value, high bytes included,
        // e.g. i=0 gives 3 and i=36 gives 255.
        for (std::size_t i = 0; i < size; ++i) bytes += static_cast<char>((i * 7 + 3) & 0xFF);
        const std::string name = dir.File("f" + std::to_string(size));
        Tavo::Testing::WriteText(name, bytes);
        // The same bytes fed in odd pieces give the same digest.
        Md5 pieces;
        // 37 does not divide 64, so pieces end mid-block, and substr shortens the last piece, e.g.
        // 55 bytes arrive as 37 then 18; a size of 0 feeds nothing.
        for (std::size_t i = 0; i < size; i += 37) pieces.Update(std::string_view(bytes).substr(i, 37));
        const std::string expected = MD5ToHex(pieces.Final());
        EXPECT_EQ(MD5OfText(bytes), expected) << size;
        EXPECT_EQ(FileMD5(name), expected) << size;
    }
    // At the reading loop's block boundaries, the digests another MD5 implementation gives.
    const std::pair<std::size_t, const char*> known[] = {{1023, "6f8c42978a120e01a68357829a2d0d77"},
                                                         {1024, "a66351d9c8f941b70a02eaf9c41e69c3"},
                                                         {1025, "ee57403eb3428e1a0be41fad4a70b174"},
                                                         {2048, "23398bb02c75378fb86bf1b62d860dee"}};
    // These files were written by the loop above, so the fixed digests also vouch for the streamed
    // ones.
    for (const auto& [size, digest] : known) EXPECT_EQ(FileMD5(dir.File("f" + std::to_string(size))), digest) << size;
    EXPECT_EQ(FileMD5(dir.File("missing")), std::nullopt);
    // A directory path, like a missing file, yields no digest.
    EXPECT_EQ(FileMD5(dir.Path().string()), std::nullopt);
}

TEST(Md5Test, MillionAs) {
    Md5 md5;
    const std::string block(1000, 'a');
    // 1000 updates of 1000 bytes make the million-'a' input, fed in chunks that are not whole
    // 64-byte blocks.
    for (int i = 0; i < 1000; ++i) md5.Update(block);
    EXPECT_EQ(MD5ToHex(md5.Final()), "7707d6ae4e027c70eea2a935c2296f21");
}
