// Closing the seismogram window: the question whether to write the definition, what each answer
// writes, and the marker slots of the program's own signal files.
#include "main/seismogram/window/tests/SeismogramWindowTesting.h"

#include "main/core/preferences/Preferences.h"
#include "main/core/signalfile/TavoSignalFile.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <gtest/gtest.h>

#include <filesystem>

using namespace Tavo;
using namespace Tavo::DocumentTesting;
using namespace Tavo::WindowTesting;

namespace {

// Both channels carry the same samples; b is copied from a and only renamed, so the two differ in
// name alone.
std::vector<TestChannel> Recording() {
    TestChannel a;
    a.Name = "ALPHA";
    a.Samples = Sine(400, 40, 10);
    TestChannel b = a;
    b.Name = "BETA";
    return {a, b};
}

// Closing goes through a QMdiSubWindow in Area, as the main window holds it. A refused close can
// then be told from an accepted one by whether the window object still exists.
class ClosingTest : public SeismogramWindowTest {
protected:
    // A window in an MDI area, as the main window holds it, over the definition file on disk.
    QPointer<TfmMBI> OpenInArea(const std::string& AFileType = "TEST") {
        auto window = MakeWindow(Recording());
        Container(*window).FileType = AFileType;
        // The area takes ownership from release(). With WA_DeleteOnClose, an accepted close
        // deletes the sub-window and the window in it, which is what nulls the returned QPointer.
        QMdiSubWindow* sub = Area.addSubWindow(window.release());
        sub->setAttribute(Qt::WA_DeleteOnClose);
        return static_cast<TfmMBI*>(sub->widget());
    }
    // Closes the window's sub-window; true when it went.
    bool Close(QPointer<TfmMBI>& AWindow) {
        // Deletion after close is deferred, so posted DeferredDelete events are flushed before the
        // check. The expectation then ties the result of close to the window being freed, so a
        // refused close must keep the window and an accepted one must free it.
        const bool closed = AWindow->parentWidget()->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(closed, AWindow.isNull());
        return closed;
    }
    // Counts every question the reporter has recorded since the fixture started, so within one
    // test the count only grows.
    int Questions() {
        int count = 0;
        for (const auto& message : Reporter->Messages())
            if (message.MessageKind == HeadlessReporter::Kind::Question) ++count;
        return count;
    }

    // Any sub-window still open at the end of a test is deleted along with the area.
    QMdiArea Area;
};

// CRLF lines holding an Info key and a Po time of 1.5 s in channel section 00. The tests check
// that No and Cancel leave these bytes alone and that Yes keeps both values beside the new picks.
const char* const StoredDefinition = "[Info]\r\nOperator=Anna\r\n[00]\r\nPo=1.5\r\n";

} // namespace

TEST_F(ClosingTest, AnUnchangedWindowClosesWithoutAQuestion) {
    Testing::WriteText(DefinitionPath(), StoredDefinition);
    QPointer<TfmMBI> window = OpenInArea();
    EXPECT_TRUE(Close(window));
    EXPECT_EQ(Questions(), 0);
    // Even a close without changes asks the link to remove the waveform file, exactly once.
    EXPECT_EQ(Link.RemovedFiles, QStringList{QString::fromStdString(WaveformPath())});
}

TEST_F(ClosingTest, EachAnswerOfTheQuestionDoesWhatItSays) {
    Testing::WriteText(DefinitionPath(), StoredDefinition);
    // The bytes as written to disk, compared after Cancel and after No.
    const std::string stored = Testing::ReadText(DefinitionPath());

    // Cancel: the window stays, changed, and the file is untouched.
    QPointer<TfmMBI> window = OpenInArea();
    window->Document.WriteMarker(0, "Pe", 2.25);
    EXPECT_TRUE(window->Modified) << "a pick marks the window";
    // Cancel answers the first close, so the same still-living window is closed again below with
    // No.
    Reporter->SetChoice(Choice::Cancel);
    EXPECT_FALSE(Close(window));
    EXPECT_TRUE(window->Modified);
    ASSERT_EQ(Questions(), 1);
    EXPECT_EQ(Reporter->Messages().back().Text, "Update waveform file event.qci?");
    EXPECT_EQ(Testing::ReadText(DefinitionPath()), stored);

    // No: the window goes and the file stays byte for byte.
    Reporter->SetChoice(Choice::No);
    // No closes the window without writing, so the definition still matches the stored bytes.
    EXPECT_TRUE(Close(window));
    EXPECT_EQ(Testing::ReadText(DefinitionPath()), stored);

    // Yes: written; a window opened again shows the same picks.
    window = OpenInArea();
    window->Document.WriteMarker(0, "Pe", 2.25);
    window->Document.WriteMarker(1, "Po", 0.5);
    Reporter->SetChoice(Choice::Yes);
    EXPECT_TRUE(Close(window));
    // A second window built from the same files reads the definition back. The stored Po of
    // channel 0 and the Info value survive beside Pe on channel 0 and Po on channel 1, and a
    // freshly loaded window starts unmodified.
    auto reopened = MakeWindow(Recording());
    EXPECT_EQ(reopened->Document.ReadMarker(0, "Po", -1), 1.5);
    EXPECT_EQ(reopened->Document.ReadMarker(0, "Pe", -1), 2.25);
    EXPECT_EQ(reopened->Document.ReadMarker(1, "Po", -1), 0.5);
    EXPECT_EQ(reopened->Document.ReadString("Info", "Operator", ""), "Anna");
    EXPECT_FALSE(reopened->Modified);
}

TEST_F(ClosingTest, QuerySaveDefinitionAnswersTheMessageBoxCodes) {
    auto window = MakeWindow(Recording());
    // With no change the function returns the No code at once, and no question is recorded.
    EXPECT_EQ(window->QuerySaveDefinition(), TfmMBI::IDNO) << "nothing changed: no question";
    EXPECT_EQ(Questions(), 0);
    window->SetModified(true);
    const std::pair<Choice, int> answers[] = {
        {Choice::Cancel, TfmMBI::IDCANCEL}, {Choice::No, TfmMBI::IDNO}, {Choice::Yes, TfmMBI::IDYES}};
    // Yes comes last because it writes and clears Modified; after it, a further call would return
    // IDNO without asking. Cancel and No leave the flag set, so each following call still asks.
    for (const auto& [choice, code] : answers) {
        Reporter->SetChoice(choice);
        EXPECT_EQ(window->QuerySaveDefinition(), code);
    }
    EXPECT_FALSE(window->Modified) << "Yes wrote the definition";
    EXPECT_TRUE(std::filesystem::exists(DefinitionPath()));
}

TEST_F(ClosingTest, AFailedWriteWarnsAndKeepsTheWindowChanged) {
    QPointer<TfmMBI> window = OpenInArea();
    window->Document.WriteMarker(0, "Po", 1.0);
    // A folder where the definition file should be: the file cannot replace it.
    std::filesystem::create_directory(DefinitionPath());
    // Yes tries to write over the folder. The expected messages are the question, then a warning
    // naming the definition file.
    Reporter->SetChoice(Choice::Yes);
    EXPECT_FALSE(Close(window));
    EXPECT_TRUE(window->Modified);
    const auto messages = Reporter->Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].MessageKind, HeadlessReporter::Kind::Warning);
    EXPECT_NE(messages[1].Text.find("event.qci"), std::string::npos) << messages[1].Text;
    // std::filesystem::remove deletes the empty folder, and the reporter's choice is still Yes, so
    // the second close writes and succeeds.
    std::filesystem::remove(DefinitionPath());
    EXPECT_TRUE(Close(window)) << "once the file can be written, Yes closes";
}

TEST_F(ClosingTest, AutosavedMarkersFillTheSlotsOfTheProgramsOwnSignalFilesOnly) {
    // Set before any window is opened; each case then opens its own window of the given file type.
    DefaultPreferences().SetChecked("AutosaveMarkers", true);
    struct Case {
        const char* FileType;
        bool Written;
    } cases[] = {{"QSF 1.3", true}, {"ASC", false}};
    for (const Case& c : cases) {
        QPointer<TfmMBI> window = OpenInArea(c.FileType);
        ASSERT_TRUE(window->EditProperties(false));
        // A signal file must exist at the waveform path for the autosave to fill. Its text before
        // the picks is kept for the comparison in the ASC case.
        ASSERT_TRUE(window->Document.ExportQSF(WaveformPath()));
        const std::string before = Testing::ReadText(WaveformPath());
        window->Document.WriteMarker(0, "Po", 1.25);
        window->Document.WriteMarker(1, "Pe", 2.5);
        Reporter->SetChoice(Choice::Yes);
        ASSERT_TRUE(Close(window));
        // For the ASC file type the exported file stays byte for byte as it was.
        if (!c.Written) {
            EXPECT_EQ(Testing::ReadText(WaveformPath()), before) << c.FileType;
            continue;
        }
        // Read back: Po on channel 0 is expected as code 11 and Pe on channel 1 as code 12, each
        // in the first marker slot with its time.
        Orvanda::TavoSignalFile file(WaveformPath());
        ASSERT_EQ(file.ErrorText, "");
        EXPECT_EQ(file.GetChannel(0).MarkerCodes[0], 11);
        EXPECT_EQ(file.GetChannel(0).MarkerTimes[0], 1.25);
        EXPECT_EQ(file.GetChannel(1).MarkerCodes[0], 12);
        EXPECT_EQ(file.GetChannel(1).MarkerTimes[0], 2.5);
    }
    // No case, written or not, may have raised a warning.
    for (const auto& message : Reporter->Messages()) EXPECT_NE(message.MessageKind, HeadlessReporter::Kind::Warning);
}

TEST_F(ClosingTest, AFailedMarkerAutosaveIsShownAndTheDefinitionStillWritten) {
    DefaultPreferences().SetChecked("AutosaveMarkers", true);
    // Unlike the test above, nothing is exported first, so the waveform path has no file for the
    // marker autosave.
    QPointer<TfmMBI> window = OpenInArea("QSF 1.3");
    window->Document.WriteMarker(0, "Po", 1.25);
    Reporter->SetChoice(Choice::Yes);
    EXPECT_TRUE(Close(window)) << "no signal file at the waveform path";
    const auto messages = Reporter->Messages();
    // The messages are the question and then the failed export. The close still succeeds and the
    // definition file is written.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].Text, "Unable export marker data to " + WaveformPath() +
                                    ".\nError occured during opening of file (2): No such file or directory [" +
                                    WaveformPath() + "]");
    EXPECT_TRUE(std::filesystem::exists(DefinitionPath()));
}
