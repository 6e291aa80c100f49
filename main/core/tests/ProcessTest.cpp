// Starting programs with an argument vector: no shell ever interprets the text.
#include "main/core/platform/Process.h"

#include "main/core/testing/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

using namespace Tavo;

namespace {

// Polls up to 200 times at 10 ms apart, so it gives up after about two seconds, since the started
// program may still be running when the start call returns.
bool WaitForFile(const std::string& AName) {
    for (int i = 0; i < 200; ++i) {
        if (std::filesystem::exists(AName)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace

TEST(ProcessTest, SplitsLikeACommandLine) {
    // Quotes group and join text: `d"e f"g` becomes "de fg", `""` gives an empty argument, and
    // `\"` inside quotes gives a literal quote.
    EXPECT_EQ(SplitCommandLine("  prog  a  \"b c\" \"\" d\"e f\"g \"q\\\"t\""),
              (std::vector<std::string>{"prog", "a", "b c", "", "de fg", "q\"t"}));
    EXPECT_TRUE(SplitCommandLine("   ").empty());
    // A backslash outside quotes stays as written.
    EXPECT_EQ(SplitCommandLine("a\\b c"), (std::vector<std::string>{"a\\b", "c"}));
}

TEST(ProcessTest, StartsWithoutAShell) {
    Tavo::Testing::ScratchDir dir;
    const std::string made = dir.File("made");
    ASSERT_TRUE(RunProgram({"/usr/bin/touch", made}));
    EXPECT_TRUE(WaitForFile(made));
    // Shell syntax is passed on as plain arguments: touch creates a file named like the text.
    const std::string odd = dir.File("a b;c$(d)`e` > f");
    ASSERT_TRUE(RunCommandLine("touch \"" + odd + "\""));
    EXPECT_TRUE(WaitForFile(odd));
    // Exactly two entries means the odd name made one file, with no redirect target or split
    // names.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 2);
}

TEST(ProcessTest, ReportsWhatCannotStart) {
    // An empty command and an empty vector fail, as does a missing program given by path or by
    // bare name.
    EXPECT_FALSE(RunCommandLine(""));
    EXPECT_FALSE(RunProgram({}));
    EXPECT_FALSE(RunProgram({"/no/such/program"}));
    EXPECT_FALSE(RunCommandLine("no-such-program-tavo-test"));
}
