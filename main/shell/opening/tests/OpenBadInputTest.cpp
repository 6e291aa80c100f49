// The open command on files that are not what they claim, and on readers that fail: a warning,
// the reader's log, no window, no sample file left behind, nothing crashes.
#include "main/shell/opening/tests/OpeningTestSupport.h"

#include "main/core/platform/IniFile.h"
#include "main/core/testing/TestFiles.h"
#include "main/seismogram/window/TfmMBI.h"
#include "main/shell/readers/SignalPlugins.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiSubWindow>

#include <fstream>

namespace {

using namespace OpeningTest;
namespace fs = std::filesystem;
using Tavo::Testing::ReadBytes;
using Tavo::Testing::WriteBytes;
using Tavo::Testing::WriteText;

using OpenBadInput = OpeningFixture;

// rfind starting at position 0 can only match at the very start, so this is true exactly when
// AText begins with APrefix; an empty prefix matches any text.
bool StartsWith(const std::string& AText, const std::string& APrefix) { return AText.rfind(APrefix, 0) == 0; }

// Each case writes a damaged file whose extension picks a reader. It expects one warning with the
// loading prefix, one log whose ERROR line is red, no window and nothing left in the private
// temporary folder.
TEST_F(OpenBadInput, BrokenRecordingsOfEveryFormatEndInTheReadersErrorAndLog) {
    PutExample();
    std::vector<std::uint8_t> example = ReadBytes(InputFile("example.qsf"));
    // Keeps the first third of the example recording, rounded down by integer division. A
    // 3000-byte recording would keep 1000 bytes.
    std::vector<std::uint8_t> truncated(example.begin(), example.begin() + static_cast<long>(example.size() / 3));
    std::vector<std::uint8_t> garbage(3000);
    // A fixed byte pattern, so every run and every reader gets the same 3000 bytes.
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>((i * 7919u) >> 3);
    const struct {
        const char* Name;
        const std::vector<std::uint8_t>* Bytes;
    } cases[] = {
        {"truncated.qsf", &truncated}, {"garbage.qsf", &garbage}, {"garbage.mbi", &garbage},
        {"garbage.min", &garbage},     {"garbage.mbj", &garbage}, {"garbage.bin", &garbage},
        {"garbage.asc", &garbage},     {"garbage.s", &garbage},   {"empty.s25", nullptr},
        {"garbage.s16", &garbage},
    };
    // Stands in for the null Bytes of empty.s25, so that file is written with zero length.
    const std::vector<std::uint8_t> none;
    for (const auto& c : cases) {
        WriteBytes(InputFile(c.Name), c.Bytes ? *c.Bytes : none);
        // Messages and logs are cleared for each case, so the counts below belong to this file
        // alone.
        Reporter.ClearMessages();
        Logs.clear();
        Open(InputFile(c.Name));
        ASSERT_EQ(Warnings().size(), 1u) << c.Name;
        EXPECT_TRUE(StartsWith(Warnings()[0], "Error while loading signal file " + InputFile(c.Name) + ". "))
            << Warnings()[0];
        ASSERT_EQ(Logs.size(), 1u) << c.Name;
        bool red = false;
        // red is overwritten at every ERROR line, so the colour of the last ERROR line decides.
        for (const LogLine& line : Logs[0])
            if (StartsWith(line.Text, "ERROR")) red = line.Color == QColor(Qt::red);
        EXPECT_TRUE(red) << c.Name << ": the ERROR line is red";
        EXPECT_TRUE(Windows().empty()) << c.Name;
        // The streamed text is only built when the check fails, so front() is only reached when
        // the list has an entry.
        EXPECT_TRUE(TemporaryFiles().empty()) << c.Name << ": " << TemporaryFiles().front();
    }
    // None of the ten failed opens added a path.
    EXPECT_TRUE(Main->OpenFileList.isEmpty());
}

TEST_F(OpenBadInput, ADefinitionThatCannotBeReadIsNamed) {
    PutExample();
    // A binary file under the definition's name: chosen itself, and found beside its recording.
    std::vector<std::uint8_t> binary(600);
    for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<std::uint8_t>(i * 13);
    WriteBytes(InputFile("example.qci"), binary);
    // Choosing the definition itself and choosing the recording that finds it beside it must both
    // produce the one warning naming the .qci.
    for (const char* chosen : {"example.qci", "example.qsf"}) {
        Reporter.ClearMessages();
        Open(InputFile(chosen));
        ASSERT_EQ(Warnings().size(), 1u) << chosen;
        EXPECT_NE(Warnings()[0].find(InputFile("example.qci")), std::string::npos) << Warnings()[0];
        EXPECT_TRUE(Windows().empty()) << chosen;
    }
    // The refused opens did not rewrite the unreadable definition.
    EXPECT_EQ(ReadBytes(InputFile("example.qci")), binary) << "the file stays as it was";

    // A number of the definition that does not read (a pick, the location, the amplification): the
    // window is not made, and the message names the definition, the key, its section and the cause,
    // with a long value shortened so that its exponent shows.
    const std::string e397 = "1" + std::string(400, '0') + "e-3";
    // e397 is 1 with 400 zeros times 1e-3, that is 1e397, beyond the range of a double, hence "is
    // too large". The expected quoting keeps its first 19 characters and its last 18 around "...",
    // as the negative case shows with its sign counted.
    const struct {
        const char* Section;
        const char* Key;
        std::string Value;
        const char* Quoted;
        const char* Cause;
    } values[] = {
        {"00", "Po", "abc", "abc", "is not a number"},
        {"00", "Po", e397, "1000000000000000000...000000000000000e-3", "is too large"},
        {"Info", "X", "-" + e397, "-100000000000000000...000000000000000e-3", "is too large"},
        {"Additional", "AmplificationFactor", "1e999", "1e999", "is too large"},
    };
    for (const auto& v : values) {
        // A fresh copy of the example each round, so only the one key written below is bad.
        PutExample();
        {
            // The block ends the IniFile before Open reads the file; UpdateFile puts the changed
            // key on disk.
            Tavo::IniFile definition(InputFile("example.qci"));
            definition.WriteString(v.Section, v.Key, v.Value);
            definition.UpdateFile();
        }
        Reporter.ClearMessages();
        Open(InputFile("example.qci"));
        EXPECT_EQ(Warnings(), std::vector<std::string>{"Signal definition " + InputFile("example.qci") + ": the value '" +
                                                       v.Quoted + "' of key " + v.Key + " in section [" + v.Section +
                                                       "] " + v.Cause + "."});
        EXPECT_TRUE(Windows().empty());
        EXPECT_TRUE(Main->OpenFileList.isEmpty());
        EXPECT_TRUE(TemporaryFiles().empty());
    }

    // A definition the user may not read: its reason is shown, not swallowed.
    PutExample();
    fs::permissions(Input / "example.qci", fs::perms::none);
    // The check only runs where removing the permissions really stops reading; a process running
    // as root still reads the file.
    if (!std::ifstream(InputFile("example.qci"))) {
        Reporter.ClearMessages();
        Open(InputFile("example.qsf"));
        ASSERT_EQ(Warnings().size(), 1u);
        EXPECT_NE(Warnings()[0].find("example.qci"), std::string::npos) << Warnings()[0];
        EXPECT_TRUE(Windows().empty());
    }
    // Gives the owner read and write back after the check.
    fs::permissions(Input / "example.qci", fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(OpenBadInput, AReaderThrowingSomethingElseIsReported) {
    const fs::path readers = Dir.Path() / "readers";
    fs::create_directories(readers);
    // The test reader is copied under another name into a folder of its own, then loaded through
    // UseReaderFolder. Its failure yields the shorter warning without a period, and the log keeps
    // the three lines written before it.
    fs::copy_file(fs::path(TAVO_TEST_READER_DIR) / "reader_int.so", readers / "int2sig1.so");
    UseReaderFolder(readers);
    WriteText(InputFile("event.int"), "x");
    Open(InputFile("event.int"));
    EXPECT_EQ(Warnings(), std::vector<std::string>{"Error occurred while loading signal file " + InputFile("event.int")});
    ASSERT_EQ(Logs.size(), 1u);
    EXPECT_EQ(Logs[0].size(), 3u) << "what the reader wrote before it failed";
    EXPECT_TRUE(Windows().empty());
}

TEST_F(OpenBadInput, AnUnreadableNetworkFileInTheListStopsNothing) {
    PutExample();
    // Control bytes and an unclosed section header: the refreshed listing and the open still end
    // in one window.
    WriteText((Network / "broken.ncf").string(), "\x01\x02 not a network\r\n[Channels\r\n");
    RefreshNetworks();
    Open(InputFile("example.qsf"));
    EXPECT_EQ(Windows().size(), 1u);
}

TEST_F(OpenBadInput, ReloadingTheReadersWhileAWindowIsOpenKeepsItsCode) {
    PutExample();
    Open(InputFile("example.qsf"));
    ASSERT_EQ(Windows().size(), 1u);
    // The readers are reloaded and the plugin host unloaded while the window lives. Redrawing and
    // changing channel afterwards must still work.
    Main->ReloadPlugins(false, QString());
    Tavo::SignalPluginHost().Unload();
    TfmMBI* window = Windows()[0];
    window->RedrawSeismograms();
    window->NextChannel(1);
    window->RedrawSeismograms();
    QCoreApplication::processEvents();
    // The closing question is answered no.
    Reporter.SetAnswer(false);
    qobject_cast<QMdiSubWindow*>(window->parentWidget())->close();
    // Runs the subwindow's deferred deletion, so the checks see it gone together with its sample
    // file.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Windows().empty());
    EXPECT_TRUE(Main->OpenFileList.isEmpty());
    EXPECT_TRUE(TemporaryFiles().empty()) << "the container's sample file goes with it";
}

} // namespace
