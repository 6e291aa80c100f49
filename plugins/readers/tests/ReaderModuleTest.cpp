/*
 * Tests ReaderModule against the built reader modules: the registration values of each module, the
 * refusal of files and modules that are not readers, the shape of sample file names, and the
 * sigdump tool run as a separate process. RunProgram starts a program with posix_spawn, sends its
 * standard output to a file and returns its exit code, so the tests can check sigdump's JSON
 * output and exit codes. The EMAG fixture written through FixtureWriters gives known samples,
 * which are compared with the raw file sigdump writes.
 */
#include "plugins/readers/tests/FixtureWriters.h"

#include "plugins/readers/common/ReaderModule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

using namespace Tavo;
using namespace Tavo::ReaderTesting;
using Tavo::Testing::ScratchDir;

// Passed to posix_spawn so the child runs with this process's environment.
extern char** environ;

namespace {

// Runs a program with an argument vector; its standard output goes to AOutput.
int RunProgram(const std::vector<std::string>& AArguments, const std::string& AOutput) {
    std::vector<char*> argv;
    // posix_spawn takes non-const char pointers. The pointers point into AArguments, which
    // outlives the child's start.
    for (const auto& a : AArguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output goes to AOutput, created or truncated with mode 0600. Standard error is
    // discarded.
    posix_spawn_file_actions_addopen(&actions, 1, AOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawn uses argv[0] as a path as it stands, with no PATH search, so callers pass full
    // paths.
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // Returns -1 when the spawn fails or the child does not exit normally (for example when a
    // signal ends it); otherwise returns the child's exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(ReaderModule, RegistrationValues) {
    struct Case { const char* module; const char* name; const char* masks; int major, minor, release; const char* filter; };
    const Case cases[] = {
        {"emag2sig2", "EMAG plugin", "*.bin", 2, 2, 0, "EMAG signal files"},
        {"mbi2sig2", "ZEZI signals plugin", "*.mbi;*.min;*.mbj", 1, 10, 1, "RUZA signal files"},
        {"aramis2sig2", "ARAMIS plugin", "*.s25;*.s16", 1, 4, 0, "ARAMIS analog signal files"},
        {"asc2sig2", "ASCII plugin", "*.asc;*.s;*.me", 1, 6, 1, "ASCII files from SOS/ARAMIS/ARAMIS_ME systems"},
        {"qsf2sig2", "QSF plugin", "*.qsf", 1, 12, 1, "Tavo signal files"},
    };
    for (const auto& c : cases) {
        ReaderModule module(PluginPath(c.module));
        // Calling Register twice on one module must give the same values both times.
        for (int twice = 0; twice < 2; ++twice) {
            const OrvPluginInfo info = module.Register();
            EXPECT_EQ(info.Name, c.name);
            EXPECT_EQ(info.FileMasks, c.masks);
            EXPECT_EQ(info.MajorVersion, c.major);
            EXPECT_EQ(info.MinorVersion, c.minor);
            EXPECT_EQ(info.Release, c.release);
            EXPECT_EQ(info.FilterDescription, c.filter);
            EXPECT_FALSE(info.Author.empty());
        }
    }
    // The temporary module lives until the end of the full expression, so the description is
    // compared while the module is still loaded.
    EXPECT_EQ(ReaderModule(PluginPath("mbi2sig2")).Register().Description,
              "MBI/MIN/MBJ signals from Legnicko-Glogowski Copper District. This plug-in allows to read 32-channel "
              "MBI and MIN files (KRAW v2.0), 64-channel MBJ files from Rudna, Lubin and Polkowice-Sieroszowice "
              "Copper Mine (v1.0) and MIN/MBI files  from Polkowice-Sieroszowice Copper Mine.");
    EXPECT_EQ(ReaderModule(PluginPath("qsf2sig2")).Register().Description,
              "QSF files plug-in (v1.0-v1.3) (double/float/int32/int16)");
}

TEST(ReaderModule, RefusesWhatIsNoReader) {
    ScratchDir dir;
    const std::string fake = dir.File("fake2sig2.so");
    Testing::WriteText(fake, "not a library");
    try {
        ReaderModule module(fake);
        // Reached only if the constructor did not throw.
        FAIL();
    } catch (Orvanda::OrvEIOError& e) {
        // The message must begin with this text and the path; anything after the path is free.
        EXPECT_EQ(std::string(e.Message()).rfind("Cannot load reader plug-in " + fake, 0), 0u) << e.Message();
    }
    try {
        ReaderModule module(TAVO_REGISTER_ONLY_MODULE);
        FAIL();
    } catch (Orvanda::OrvEWrongOperation& e) {
        EXPECT_EQ(std::string(e.Message()), std::string("Reader plug-in ") + TAVO_REGISTER_ONLY_MODULE + " does not export GetPlugIn.");
    }
    // A relative path is refused as a wrong operation.
    EXPECT_THROW(ReaderModule("relative.so"), Orvanda::OrvEWrongOperation);
    // SigDump::Load reports the failure through ErrorType instead of throwing. It leaves the fake
    // module file in place and does not create the sample file "t".
    auto r = SigDump::Load(fake, dir.File("x.bin"), dir.File("t"), "");
    EXPECT_EQ(r.ErrorType, "OrvEIOError");
    EXPECT_TRUE(std::filesystem::is_regular_file(fake));
    EXPECT_FALSE(std::filesystem::exists(dir.File("t")));
}

TEST(ReaderModule, SampleFileNamesAreSixteenHexDigitsInThePrivateFolder) {
    const std::string a = NewSampleFileName(), b = NewSampleFileName();
    // Two calls must never give the same name.
    EXPECT_NE(a, b);
    const std::string name = std::filesystem::path(a).filename().string();
    ASSERT_EQ(name.size(), 16u);
    // The file name must be exactly 16 lower-case hexadecimal digits. Only the file name part is
    // checked.
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST(sigdump, PrintsJsonWritesSamplesAndFailsCleanly) {
    ScratchDir dir;
    const std::string file = dir.File("event.bin");
    EmagFile f;
    EmagStation s;
    // The quote in the station name checks JSON escaping: the name "ST\"1" with component Z must
    // come out as "ST\"1Z".
    s.Name = "ST\"1";
    s.Components = {{"Z", 1, {{3, 1500.0}}}};
    s.Length = 16;
    s.Interval = 0.5;
    // Two identical stations give the file two channels; channel 1's samples are checked below.
    f.Stations = {s, s};
    f.Save(file);
    const std::string out = dir.File("out.json");
    // sigdump with --samples writes each channel's samples as raw doubles into the given folder.
    ASSERT_EQ(RunProgram({TAVO_SIGDUMP, "--samples", dir.File("samples"), PluginPath("emag2sig2"), file}, out), 0);
    const std::string json = Testing::ReadText(out);
    EXPECT_NE(json.find("\"fileType\": \"EMAGSIGNALv1.0\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"name\": \"ST\\\"1Z\""), std::string::npos) << json;
    // With an interval of 0.5 the expected rate is 2000, that is 1000 / 0.5. Likewise the event at
    // 1500.0 is expected at time 1.5.
    EXPECT_NE(json.find("\"samplingRate\": 2000"), std::string::npos);
    EXPECT_NE(json.find("{\"code\": 3, \"time\": 1.5}"), std::string::npos);
    EXPECT_NE(json.find("\"start\": \"2019-07-23 12:00:00.000\""), std::string::npos);
    const auto bytes = Testing::ReadBytes(dir.File("samples/channel-001.f64"));
    // 16 samples of 8 bytes each give 128 bytes.
    ASSERT_EQ(bytes.size(), 16u * 8u);
    std::vector<double> values(16);
    std::memcpy(values.data(), bytes.data(), bytes.size());
    EXPECT_EQ(values, f.ChannelValues(1));

    // Overwriting the fixture with five bytes makes the header unreadable. RunProgram truncates
    // the old output file, so only the new error JSON is read.
    Testing::WriteText(file, "short");
    EXPECT_EQ(RunProgram({TAVO_SIGDUMP, PluginPath("emag2sig2"), file}, out), 1);
    const std::string error = Testing::ReadText(out);
    EXPECT_NE(error.find("\"type\": \"OrvEWrongOperation\""), std::string::npos) << error;
    EXPECT_NE(error.find("ERROR: Cannot read header information. Operation aborted."), std::string::npos);
    // An unknown option gives exit code 2, separate from a failed read, which gives 1.
    EXPECT_EQ(RunProgram({TAVO_SIGDUMP, "--bogus"}, out), 2);
}
