/*
 * Implements the reader test helpers. Read loads a file through a built plug-in module via
 * SigDump, with a fixed sample file name in a folder the caller chooses. SeededRecording fills a
 * recording with reproducible int16-range values. MutationPass damages a fixture in three rotating
 * ways and reads each version back. After each case it checks that the reader either returned a
 * container whose channels can all be read, or refused with an Orvanda exception and an ERROR log
 * line. It also checks that no sample file or open descriptor is left behind.
 */
#include "plugins/readers/tests/ReaderTesting.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Tavo::ReaderTesting {

// For example, "emag2sig2" becomes TAVO_BIN_DIR + "/plugins/emag2sig2.so".
std::string PluginPath(const std::string& AName) { return std::string(TAVO_BIN_DIR) + "/plugins/" + AName + ".so"; }

SigDump::LoadResult Read(const std::string& APlugin, const std::string& AFile, const std::string& ATempFolder,
                         const std::string& AOptions) {
    // The sample file name has the same 16-hex-digit shape as NewSampleFileName's names. Every
    // Read in one folder uses this same path, so a file left behind shows up in MutationPass's
    // emptiness check.
    return SigDump::Load(PluginPath(APlugin), AFile, ATempFolder + "/0123456789abcdef", AOptions);
}

std::vector<double> Samples(signalprocessing& AContainer, unsigned AChannel) {
    return SigDump::ChannelSamples(AContainer, AChannel);
}

Recording SeededRecording(unsigned ASeed) {
    Recording r;
    // The engine is seeded, so a given seed gives the same values with a given standard library.
    std::mt19937 random(ASeed);
    std::uniform_int_distribution<int> value(-32768, 32767);
    // The shape comes from Recording's defaults, 3 channels of 40 samples, and every value is then
    // overwritten.
    r.Values.assign(static_cast<std::size_t>(r.Channels), std::vector<int>(static_cast<std::size_t>(r.SamplesPerChannel)));
    for (auto& channel : r.Values)
        for (int& v : channel) v = value(random);
    return r;
}

void MutationPass(const std::string& APlugin, const std::vector<std::uint8_t>& AOriginal, const std::string& AFile,
                  const std::vector<std::size_t>& AFields, unsigned ASeed, int ACases, const std::string& AOptions) {
    Testing::ScratchDir temp;
    std::mt19937 random(ASeed);
    // Counts the descriptors listed in /proc/self/fd. The iterator's own descriptor is counted
    // both before and after, so it cancels out in the comparison.
    const auto openFiles = [] {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
        return n;
    };
    const std::size_t filesBefore = openFiles();
    const std::uint32_t huge[] = {0xffffffffu, 0x7fffffffu, 0x80000000u, 0x0000ffffu, 0x00007fffu, 0x000000ffu, 0u};
    int loaded = 0, refused = 0;
    for (int i = 0; i < ACases; ++i) {
        std::vector<std::uint8_t> bytes = AOriginal;
        // The cases cycle through truncation, flipped bytes and huge count values. When AFields is
        // empty the third kind writes the original bytes unchanged.
        const int kind = i % 3;
        if (kind == 0) {
            // The new length is between 0 and size − 1, so the file always gets shorter. AOriginal
            // must not be empty.
            bytes.resize(std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(random));
        } else if (kind == 1) {
            // Replaces 1 to 4 bytes at random positions, which may repeat, with the low byte of a
            // random 32-bit value.
            const int flips = std::uniform_int_distribution<int>(1, 4)(random);
            for (int f = 0; f < flips; ++f)
                bytes[std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(random)] =
                    static_cast<std::uint8_t>(random());
        } else if (!AFields.empty()) {
            const std::size_t at = AFields[std::uniform_int_distribution<std::size_t>(0, AFields.size() - 1)(random)];
            const std::uint32_t v = huge[std::uniform_int_distribution<std::size_t>(0, std::size(huge) - 1)(random)];
            // Writes the value least significant byte first and stops at the end of the file. For
            // example, 0x7fffffff at offset 8 sets bytes 8 to 11 to ff ff ff 7f.
            for (std::size_t b = 0; b < 4 && at + b < bytes.size(); ++b) bytes[at + b] = static_cast<std::uint8_t>(v >> (8 * b));
        }
        Testing::WriteBytes(AFile, bytes);
        {
            // The inner block destroys the result and its container before the sample folder is
            // checked.
            SigDump::LoadResult result = Read(APlugin, AFile, temp.Path().string(), AOptions);
            if (result.Container) {
                // Each channel from min to max, inclusive, must return its samples. The values are
                // discarded; an exception would fail the test.
                ++loaded;
                // A loaded container answers every channel's samples without failing.
                for (unsigned c = result.Container->GetMinChannel(); c <= result.Container->GetMaxChannel(); ++c)
                    Samples(*result.Container, c);
            } else {
                ++refused;
                // The error type's name must begin with "OrvE".
                EXPECT_EQ(result.ErrorType.rfind("OrvE", 0), 0u) << "case " << i << ": " << result.ErrorType << " "
                                                                 << result.ErrorText;
                bool logged = false;
                // At least one log line must contain "ERROR: ".
                for (const auto& line : result.Log) logged = logged || line.find("ERROR: ") != std::string::npos;
                EXPECT_TRUE(logged) << "case " << i << " refused without an ERROR line: " << result.ErrorText;
            }
        }
        // ASSERT stops the pass at the first case that leaves a file in the sample folder.
        ASSERT_TRUE(std::filesystem::is_empty(temp.Path())) << "case " << i << " left its sample file";
    }
    // At least one damaged file must be refused; otherwise the mutations reached nothing a reader
    // checks.
    EXPECT_GT(refused, 0);
    // Each read must close every file it opened.
    EXPECT_EQ(openFiles(), filesBefore) << "a reader left a file open";
    ::testing::Test::RecordProperty("loaded", loaded);
}

// The parts are in the order year, month, day, hour, minute, second, millisecond, for comparison
// with a vector in tests.
std::vector<int> StartParts(const signalprocessing& AContainer) {
    return {AContainer.Year,   AContainer.Month,  AContainer.Day,        AContainer.Hour,
            AContainer.Minute, AContainer.Second, AContainer.Millisecond};
}

} // namespace Tavo::ReaderTesting
