// What the open command decides from names: the dialog filter, the road by extension, and the
// test for a waveform that is open already.
#include "main/shell/opening/OpenFileChoices.h"

#include "main/core/testing/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Tavo;
namespace fs = std::filesystem;

// The two fixed filters come first, then one per plugin, then "Tavo files" joining every mask with
// ";" while keeping a plugin's own "; ". FilterIndex is 1-based and points at that last entry: 2
// fixed + 2 plugins + 1 = 5, and 2 + 0 + 1 = 3 with no plugins.
TEST(OpenFileChoices, TheFilterEndsWithEveryMaskPreselected) {
    OrvPluginInfo qsf, mbi;
    qsf.FileMasks = "*.qsf";
    qsf.FilterDescription = "Tavo signal file";
    mbi.FileMasks = "*.mbi; *.min";
    mbi.FilterDescription = "MBI file";
    const OpenDialogFilter filter = BuildOpenFilter({qsf, mbi});
    EXPECT_EQ(filter.Filter, "Signal definition file (*.qci)|*.qci|Moment tensor solution file (*.qcf)|*.qcf|"
                             "Tavo signal file (*.qsf)|*.qsf|MBI file (*.mbi; *.min)|*.mbi; *.min|"
                             "Tavo files (*.qci;*.qcf;*.qsf;*.mbi; *.min)|*.qci;*.qcf;*.qsf;*.mbi; *.min");
    EXPECT_EQ(filter.FilterIndex, 5);
    EXPECT_EQ(BuildOpenFilter({}).FilterIndex, 3);
}

TEST(OpenFileChoices, TheRoadFollowsTheExtensionInAnyCase) {
    const struct {
        const char* Path;
        OpenRoute Route;
    } cases[] = {
        {"/d/Event.MBI", OpenRoute::NetworkWaveform}, {"/d/a.s", OpenRoute::NetworkWaveform},
        {"/d/a.S16", OpenRoute::NetworkWaveform},     {"/d/a.Qcf", OpenRoute::SolutionFile},
        {"/d/A.QCI", OpenRoute::DefinitionFile},      {"/d/a.me", OpenRoute::Waveform},
        {"/d/a.qsf", OpenRoute::Waveform},            {"/d.s/noext", OpenRoute::Waveform},
    };
    // Extensions match in any case. "/d.s/noext" has its dot only in the folder, so it has no
    // extension and takes the Waveform road.
    for (const auto& c : cases) EXPECT_EQ(RouteOf(c.Path), c.Route) << c.Path;
    // Only the file name's extension counts, lower-cased; the dotted folder is ignored.
    EXPECT_EQ(LowerExtension("/D.X/Event.QSF"), ".qsf");
}

TEST(OpenFileChoices, AnOpenFileIsFoundAsTheFileSystemResolvesIt) {
    Testing::ScratchDir dir;
    Testing::WriteText(dir.File("Event.qsf"), "x");
    Testing::WriteText(dir.File("event.qsf"), "y");
    fs::create_directory(dir.File("sub"));
    fs::create_symlink(dir.File("Event.qsf"), dir.File("link.qsf"));
    const QStringList open{QString::fromStdString(dir.File("Event.qsf"))};
    const struct {
        std::string Path;
        bool Open;
    } cases[] = {
        {dir.File("Event.qsf"), true},
        {dir.File("sub/../Event.qsf"), true},
        {dir.File("link.qsf"), true},
        {dir.File("event.qsf"), false}, // another file: case counts
        {dir.File("missing.qsf"), false},
    };
    // Paths are compared as the file system resolves them: ".." and the link reach the open file.
    // "event.qsf" is a different file on a case-sensitive file system, and a missing file is not
    // open.
    for (const auto& c : cases) EXPECT_EQ(IsFileOpen(open, QString::fromStdString(c.Path)), c.Open) << c.Path;
}

TEST(OpenFileChoices, ANetworkPathHoldingASeparatorIsNotHandedToTheReader) {
    std::string options = "X=1;";
    // A path containing ";" is refused and leaves the options unchanged; an accepted one is
    // appended as ARAMISMEASCII_EARLYBIND=path followed by ";".
    EXPECT_FALSE(AddEarlyBindOption(options, "/net/a;b.ncf"));
    EXPECT_EQ(options, "X=1;");
    EXPECT_TRUE(AddEarlyBindOption(options, "/net/ab.ncf"));
    EXPECT_EQ(options, "X=1;ARAMISMEASCII_EARLYBIND=/net/ab.ncf;");
}
