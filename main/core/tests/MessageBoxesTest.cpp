// The message, busy and progress boxes as code without windows sees them: through the headless reporter.
#include "main/core/messages/HeadlessReporter.h"
#include "main/core/messages/MessageBoxes.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

using namespace Tavo;

// Only the first "%s%" is replaced; an empty inserted text leaves the mark in place, and a text
// that is itself "%s%" is not substituted again.
TEST(MessageBoxes, ShowWarningWithReplacesOnlyTheFirstMark) {
    struct Case {
        const char* Text;
        const char* Inserted;
        const char* Shown;
    } cases[] = {
        {"Unable to import %s%. Operation aborted.", "a.net", "Unable to import a.net. Operation aborted."},
        {"Unable to import %s%. Operation aborted.", "", "Unable to import %s%. Operation aborted."},
        {"%s% and %s%", "x", "x and %s%"},
        {"no mark", "x", "no mark"},
        {"%s%", "%s%", "%s%"},
    };
    for (const Case& c : cases) {
        // A fresh reporter for each case ensures the single recorded message belongs to that case.
        ScopedHeadlessReporter reporter;
        ShowWarningWith(c.Text, c.Inserted);
        const auto messages = reporter->Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].MessageKind, HeadlessReporter::Kind::Warning);
        EXPECT_EQ(messages[0].Text, c.Shown) << c.Text;
    }
}

TEST(MessageBoxes, EachBoxIsRecordedWithItsKindAndQuestionsAnswerNoUnlessSet) {
    ScopedHeadlessReporter reporter;
    ShowError("e");
    ShowWarning("w");
    ShowInfo("i");
    // Before SetAnswer is called, AskYesNo answers false.
    EXPECT_FALSE(AskYesNo("q1"));
    reporter->SetAnswer(true);
    EXPECT_TRUE(AskYesNo("q2"));
    const auto messages = reporter->Messages();
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_EQ(messages[0].MessageKind, HeadlessReporter::Kind::Error);
    EXPECT_EQ(messages[1].MessageKind, HeadlessReporter::Kind::Warning);
    EXPECT_EQ(messages[2].MessageKind, HeadlessReporter::Kind::Info);
    EXPECT_EQ(messages[3].MessageKind, HeadlessReporter::Kind::Question);
    EXPECT_EQ(messages[4].Text, "q2");
}

TEST(MessageBoxes, YesNoCancelQuestionsAreRecordedAndAnswerNoUnlessSet) {
    ScopedHeadlessReporter reporter;
    // Before SetChoice, AskYesNoCancel answers No.
    EXPECT_EQ(AskYesNoCancel("Save?", "Save"), Choice::No);
    reporter->SetChoice(Choice::Cancel);
    EXPECT_EQ(AskYesNoCancel("Save again?", "Save"), Choice::Cancel);
    const auto messages = reporter->Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].MessageKind, HeadlessReporter::Kind::Question);
    EXPECT_EQ(messages[1].Text, "Save again?");
}

TEST(MessageBoxes, HeadlessReporterLogsOneLinePerMessageAndKeepsABoundedRecord) {
    std::ostringstream log;
    HeadlessReporter reporter(&log);
    // InstallReporter hands back the reporter it replaces, which is put back at the end so later
    // tests see the reporter they expect.
    Reporter* previous = InstallReporter(&reporter);
    ShowError("disk full");
    // One error plus MaxKeptMessages + 5 infos is MaxKeptMessages + 6 messages; only the newest
    // MaxKeptMessages stay, so the error is dropped and the last text is the final loop index,
    // MaxKeptMessages + 4.
    for (std::size_t i = 0; i < HeadlessReporter::MaxKeptMessages + 5; ++i) ShowInfo(std::to_string(i));
    InstallReporter(previous);
    // 22 characters cover "Tavo Error: " (12), "disk full" (9) and the newline, so the log keeps
    // the error even though the record dropped it.
    EXPECT_EQ(log.str().substr(0, 22), "Tavo Error: disk full\n");
    const auto messages = reporter.Messages();
    ASSERT_EQ(messages.size(), HeadlessReporter::MaxKeptMessages);
    EXPECT_EQ(messages.back().Text, std::to_string(HeadlessReporter::MaxKeptMessages + 4));
}

TEST(MessageBoxes, InstallingNullGoesBackToTheFallback) {
    HeadlessReporter mine;
    Reporter* previous = InstallReporter(&mine);
    EXPECT_EQ(&CurrentReporter(), &mine);
    // Installing null does not leave the reporter empty: CurrentReporter still returns a reporter,
    // just not the one installed before.
    InstallReporter(nullptr);
    EXPECT_NE(&CurrentReporter(), &mine);
    InstallReporter(previous);
}

TEST(MessageBoxes, BusyBoxCaptionDefaultsToProcessing) {
    ScopedHeadlessReporter reporter;
    // An empty caption becomes "Processing...", while the text is shown as given.
    ShowProcessing("Loading", "");
    EXPECT_TRUE(reporter->Busy().Visible);
    EXPECT_EQ(reporter->Busy().Caption, "Processing...");
    EXPECT_EQ(reporter->Busy().Text, "Loading");
    SetProcessingText("Still loading");
    EXPECT_EQ(reporter->Busy().Text, "Still loading");
    // Showing the busy box again while it is visible replaces its caption.
    ShowProcessing("x", "Import");
    EXPECT_EQ(reporter->Busy().Caption, "Import");
    HideProcessing();
    HideProcessing(); // hiding a hidden box is allowed
    EXPECT_FALSE(reporter->Busy().Visible);
}

TEST(MessageBoxes, ProgressBoxStartsAtTheMinimumAndCancelStaysUntilTheNextShow) {
    ScopedHeadlessReporter reporter;
    // The arguments are caption, title, info, whether cancel is enabled, then minimum and maximum;
    // the position starts at the minimum.
    ShowProgress("Export", "Title", "Info", false, 0, 100);
    EXPECT_EQ(reporter->Progress().Position, 0);
    reporter->ClickCancel(); // disabled button
    EXPECT_FALSE(ProgressCancelled());

    ShowProgress("Export", "Title", "Info", true, 10, 20);
    EXPECT_EQ(reporter->Progress().Position, 10);
    reporter->ClickCancel();
    // Reading the cancel flag does not clear it; only the next ShowProgress does, as the third
    // show below proves.
    EXPECT_TRUE(ProgressCancelled());
    EXPECT_TRUE(ProgressCancelled());
    // An empty title keeps the current title, while the info text is always replaced.
    SetProgressText("next", "");
    EXPECT_EQ(reporter->Progress().Title, "Title");
    EXPECT_EQ(reporter->Progress().Info, "next");
    SetProgressText("last", "New title");
    EXPECT_EQ(reporter->Progress().Title, "New title");
    ShowProgress("Export", "Title", "Info", true, 0, 5);
    EXPECT_FALSE(ProgressCancelled());
    HideProgress();
    EXPECT_FALSE(reporter->Progress().Visible);
}

TEST(MessageBoxes, ProgressPositionsAreHeldInsideTheRange) {
    ScopedHeadlessReporter reporter;
    // Positions are held to the range, e.g. -1 becomes 0 in 0..100; when the minimum exceeds the
    // maximum, as in 10..3, both 7 and 11 end at 10, the minimum.
    struct Case {
        std::int32_t Min, Max, Set, Expected;
    } cases[] = {
        {0, 100, 50, 50}, {0, 100, -1, 0}, {0, 100, 101, 100}, {-5, 5, -5, -5}, {10, 3, 7, 10}, {10, 3, 11, 10},
    };
    for (const Case& c : cases) {
        ShowProgress("c", "t", "i", false, c.Min, c.Max);
        SetProgressPosition(c.Set);
        EXPECT_EQ(reporter->Progress().Position, c.Expected) << c.Min << ".." << c.Max << " set " << c.Set;
    }
}

TEST(MessageBoxes, GuardHidesTheProgressBoxWhenTheTaskFails) {
    ScopedHeadlessReporter reporter;
    try {
        ShowProgress("c", "t", "i", true, 0, 10);
        // The guard is made after the box is shown; its destructor runs during unwinding from the
        // throw and hides the box.
        ProgressBoxGuard guard;
        throw std::runtime_error("task failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(reporter->Progress().Visible);
}
