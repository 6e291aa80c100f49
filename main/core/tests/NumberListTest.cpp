// Number lists separated by "|".
#include "main/core/lists/NumberList.h"

#include "main/core/platform/Numbers.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tavo;

// Parts are split on "|" and trimmed. An empty part reads as 0, but an all-blank text gives an
// empty list. At the first bad part parsing stops, returns the numbers read so far and sets ok
// false.
TEST(NumberList, ParsesPartsWithEitherSeparator) {
    struct Case {
        std::string Text;
        std::vector<double> Numbers;
        bool Ok;
    } cases[] = {
        {"", {}, true},
        {"   ", {}, true},
        {"  500 ", {500}, true},
        {"500|1000|1500", {500, 1000, 1500}, true},
        {"0,5|1.5", {0.5, 1.5}, true},
        {"1|x|3", {1}, false},
        {"x", {}, false},
        {"1|2|", {1, 2, 0}, true},
        {"1||2", {1, 0, 2}, true},
        {" 1 | 2 ", {1, 2}, true},
        {"|", {0, 0}, true},
        {"1|nan", {1}, false},
        {"1e3|-2.5E-1", {1000, -0.25}, true},
        {"1|" + std::string(20000, ' ') + "7", {1, 7}, true},
    };
    // Every case must parse the same way under either decimal-separator setting.
    for (char separator : {'.', ','}) {
        SetDecimalSeparator(separator);
        for (const Case& c : cases) {
            // ok starts opposite to the expected result, which proves that ParseNumberList assigns
            // it in every case.
            bool ok = !c.Ok;
            EXPECT_EQ(ParseNumberList(c.Text, ok), c.Numbers) << "'" << c.Text.substr(0, 20) << "' " << separator;
            EXPECT_EQ(ok, c.Ok) << c.Text.substr(0, 20);
        }
    }
    SetDecimalSeparator('.');
}
