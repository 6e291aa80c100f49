/*
 * ShortenedForMessage returns text of at most the limit in characters unchanged and otherwise
 * keeps its start and end around "...", filling the limit exactly; multi-byte UTF-8 characters
 * count once, and limits below five still keep one character at each end.
 */
#include "main/core/helpers/MessageValues.h"

#include <gtest/gtest.h>

#include <string>

using Tavo::MessageValueLimit;
using Tavo::ShortenedForMessage;

// Limit 10 leaves 7 characters around "...", 4 at the start and 3 at the end; a41 ending in b
// gives 19 + 3 + 18 = 40 characters, so MessageValueLimit is 40.
TEST(MessageValues, LongValuesKeepTheirStartAndEnd) {
    const std::string zeros400(400, '0');
    const std::string a40(40, 'a');
    // "ż" and "€" are two and three bytes long; each counts as one character.
    const struct {
        std::string Text;
        std::size_t Limit;
        std::string Expected;
    } cases[] = {
        {"", 10, ""},
        {"1.5", 10, "1.5"},
        {"0123456789", 10, "0123456789"},
        {"0123456789A", 10, "0123...89A"},
        {"1" + zeros400 + "e-3", MessageValueLimit, "1000000000000000000...000000000000000e-3"},
        {a40, MessageValueLimit, a40},
        {a40 + "b", MessageValueLimit, std::string(19, 'a') + "..." + std::string(17, 'a') + "b"},
        {"żżżżżżżżżżżż", 10, "żżżż...żżż"},
        {"€€€€€€€€€€", 10, "€€€€€€€€€€"},
        {"€€€€€€€€€€x", 10, "€€€€...€€x"},
        {"abcdefghij", 2, "a...j"},
        {"abcdefghij", 0, "a...j"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShortenedForMessage(c.Text, c.Limit), c.Expected) << c.Text.substr(0, 20);
}
