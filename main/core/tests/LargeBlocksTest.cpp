// Blocks for long traces and spectra: small ones from the heap, large ones mapped on their own and
// aligned to the 2 MB pages that the system may put under them.
#include "main/core/platform/LargeBlocks.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace Tavo;

TEST(LargeBlocks, EveryEntryIsUsableAndLargeOnesStartOnALargePage) {
    const std::size_t largePage = std::size_t(2) << 20;
    for (std::size_t count : {std::size_t(0), std::size_t(1), std::size_t(1000), largePage / sizeof(double) - 1,
                              largePage / sizeof(double), 3 * largePage / sizeof(double) + 5}) {
        SCOPED_TRACE(count);
        double* block = TakeLargeBlock(count);
        ASSERT_NE(block, nullptr);
        for (std::size_t i = 0; i < count; ++i) block[i] = double(i);
        for (std::size_t i = 0; i < count; i += 4099) EXPECT_EQ(block[i], double(i));
        if (count * sizeof(double) >= largePage) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % largePage, 0u);
        }
        GiveLargeBlock(block, count);
    }
    GiveLargeBlock(nullptr, 10);
}
