/*
 * Tests the reader host against the reader modules built into the program's plugin folder. The
 * tests cover mask splitting and extension keys, finding modules in name order, skipping files
 * that are not readers while recording problems, keeping a container's code loaded after its host
 * is gone, and how a failed open is reported. WriteSignalFile builds a two-channel fixture in the
 * program's own signal format that the QSF reader opens. The tests depend on the build defining
 * TAVO_BIN_DIR and TAVO_REGISTER_ONLY_MODULE.
 */
#include "plugins/readers/tests/ReaderTesting.h"

#include "plugins/readers/common/ReaderHost.h"

#include "main/core/messages/HeadlessReporter.h"
#include "main/core/signalfile/TavoSignalFile.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Tavo;
using namespace Tavo::ReaderTesting;
using Tavo::Testing::ScratchDir;

namespace {

// The same folder that PluginPath builds module paths in.
std::string ReaderFolder() { return std::string(TAVO_BIN_DIR) + "/plugins"; }

// A small signal file of the program's own format: 2 channels of 10 samples.
void WriteSignalFile(const std::string& APath) {
    Orvanda::TavoSignalFile file;
    file.SetStartTime(2020, 1, 2, 3, 4, 5, 6);
    for (int c = 0; c < 2; ++c) {
        Orvanda::QSFChannelInfo record;
        record.Name = "ST" + std::to_string(c);
        record.Number = c + 1;
        record.Component = "Z";
        record.Length = 10;
        record.DataType = "double";
        record.Active = 1;
        record.SampleRate = 100;
        file.AddChannel(record);
        // Every sample of channel c holds c + 0.5, so the second channel (c = 1) holds 1.5
        // throughout, which is the value checked after the host is gone.
        std::vector<double> samples(10, c + 0.5);
        // The length is in bytes: 10 doubles make 80 bytes.
        file.AddDataBlock(samples.data(), samples.size() * sizeof(double));
    }
    // The header's channel count is set here, after both channels have been added.
    file.GetHeader().Channels = 2;
    // On failure ASSERT_TRUE leaves only this helper; the failure is recorded and the calling test
    // goes on.
    ASSERT_TRUE(file.Save(APath));
}

} // namespace

// The cases fix the splitting rules. A space after ';' is dropped, but one before ';' stays. A
// single mask keeps its surrounding spaces. A trailing "; " adds no entry. Empty input gives one
// empty mask.
TEST(ReaderHost, MasksAreSplitAsTheOpenCommandDoes) {
    const struct {
        const char* Masks;
        std::vector<std::string> List;
    } cases[] = {
        {"*.asc;*.s;*.me", {"*.asc", "*.s", "*.me"}},
        {"*.mbi; *.min", {"*.mbi", "*.min"}},
        {"*.mbi ;*.min", {"*.mbi ", "*.min"}},
        {" *.qsf ", {" *.qsf "}},
        {" *.a;*.b; ", {"*.a", "*.b"}},
        {"", {""}},
    };
    // Printing c.Masks names the failing case.
    for (const auto& c : cases) EXPECT_EQ(ReaderHost::SplitMasks(c.Masks), c.List) << c.Masks;
    // The key is the lower-cased extension after "*.". With no extension the key is "*", and a dot
    // in a folder name does not count as one.
    EXPECT_EQ(ReaderHost::MaskKey("/data/Event.ME"), "*.me");
    EXPECT_EQ(ReaderHost::MaskKey("/data.d/noext"), "*");
}

TEST(ReaderHost, FindsTheReadersOfTheProgramFolderInNameOrder) {
    ReaderHost host;
    host.Load(ReaderFolder());
    std::vector<std::string> names;
    for (const auto& reader : host.Readers()) names.push_back(reader.FileName);
    // Only the five reader modules are expected, sorted by file name.
    EXPECT_EQ(names, (std::vector<std::string>{"aramis2sig2.so", "asc2sig2.so", "emag2sig2.so", "mbi2sig2.so",
                                               "qsf2sig2.so"}));
    const struct {
        const char* File;
        const char* Reader;
    } cases[] = {{"/x/a.me", "asc2sig2.so"}, {"/x/a.ME", "asc2sig2.so"}, {"/x/a.Qsf", "qsf2sig2.so"},
                 {"/x/a.min", "mbi2sig2.so"}, {"/x/a.s?", nullptr},        {"/x/a.qci", nullptr}};
    for (const auto& c : cases) {
        const ReaderHost::Reader* reader = host.FindReader(c.File);
        // An empty string stands for "no reader found" on both sides.
        EXPECT_EQ(reader ? reader->FileName : std::string(), c.Reader ? std::string(c.Reader) : std::string()) << c.File;
    }
}

// The folder holds a real reader, a module without GetPlugIn, a text file with a reader-like name,
// and a file whose name does not match. Only the first loads, and only the middle two are counted
// as problems.
TEST(ReaderHost, SkipsModulesThatAreNoReaders) {
    ScratchDir dir;
    std::filesystem::copy_file(PluginPath("qsf2sig2"), dir.File("qsf2sig2.so"));
    std::filesystem::copy_file(TAVO_REGISTER_ONLY_MODULE, dir.File("half2sig2.so"));
    Testing::WriteText(dir.File("text2sig2.so"), "not a library");
    Testing::WriteText(dir.File("other.so"), "not matched");
    ReaderHost host;
    host.Load(dir.Path().string());
    ASSERT_EQ(host.Readers().size(), 1u);
    EXPECT_EQ(host.Readers()[0].FileName, "qsf2sig2.so");
    EXPECT_EQ(host.Readers()[0].Info.Name, "QSF plugin");
    EXPECT_EQ(host.Problems().size(), 2u);

    // Loading a folder that does not exist replaces the earlier result: the list of readers
    // becomes empty and one problem is recorded.
    host.Load(dir.File("missing"));
    EXPECT_TRUE(host.Readers().empty());
    EXPECT_EQ(host.Problems().size(), 1u);
}

TEST(ReaderHost, AContainerKeepsItsModuleLoaded) {
    ScratchDir dir;
    WriteSignalFile(dir.File("event.QSF"));
    SignalHandle container;
    {
        ReaderHost host;
        host.Load(ReaderFolder());
        LogList log;
        // Opens with an empty options string.
        container = host.Open(dir.File("event.QSF"), &log, "");
        ASSERT_TRUE(container);
        // The host unloads and reloads while the container is still held; the host is then
        // destroyed at the end of the block.
        host.Unload();
        host.Load(ReaderFolder());
    }
    // The host is gone; the container's code is still there.
    unsigned offset = 3;
    EXPECT_EQ(container->GetSample(1, offset), 1.5);
    EXPECT_EQ(container->GetChannelCount(), 2u);
    // The container is released explicitly while the test is still running.
    container.reset();
}

TEST(ReaderHost, FailuresAreReportedAsTheOpenCommandDoes) {
    ScratchDir dir;
    // The file starts with text that looks like a signature but holds nothing after it, so the QSF
    // reader must refuse it.
    Testing::WriteText(dir.File("broken.qsf"), "Tavo_Signal-v1.3 and nothing more");
    ReaderHost host;
    host.Load(ReaderFolder());
    ScopedHeadlessReporter reporter;
    LogList log;
    EXPECT_FALSE(host.OpenWithSignalPlugin(dir.File("broken.qsf"), &log, ""));
    ASSERT_EQ(reporter->Messages().size(), 1u);
    const std::string text = reporter->Messages()[0].Text;
    // rfind with position 0 tests for a prefix: the message must begin with this text, and the
    // plug-in's own message follows the quote.
    EXPECT_EQ(text.rfind("Error while loading signal file " + dir.File("broken.qsf") +
                             ". The following message has been returned by plugin: \"",
                         0),
              0u)
        << text;
    EXPECT_FALSE(log.empty()) << "the reader's log stays for the caller";
    // A file that no reader takes returns false without adding a second message.
    EXPECT_FALSE(host.OpenWithSignalPlugin(dir.File("nothing.xyz"), &log, ""));
    EXPECT_EQ(reporter->Messages().size(), 1u) << "no reader: no message";
}
