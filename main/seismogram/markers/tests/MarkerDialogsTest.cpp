// The marker editor and the marker pair question, driven as a user drives them.
#include "main/seismogram/markers/TfmAskSurround.h"
#include "main/seismogram/markers/TfmRemoveMarker.h"

#include "main/core/messages/Reporter.h"
#include "main/seismogram/document/tests/DocumentTesting.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Tavo;
using namespace Tavo::DocumentTesting;

namespace {

// Each test builds its own document in SetUp and shows the dialogs over it without a parent. The
// helpers read the widgets' texts in the order shown and click as a user would, so selection and
// sorting go through the real widget events.
class MarkerDialogs : public DocumentTest {
protected:
    // Five channels of stations A, B, C, D, E; markers on channels 0, 1 and 4.
    void SetUp() override {
        // Five channels that differ only in station name, so the dialogs can tell them apart only
        // by name and number.
        std::vector<TestChannel> channels;
        for (const char* name : {"A", "B", "C", "D", "E"}) channels.push_back({name, "Z", 0, 0, 0, 100, Constant(300, 0)});
        // Sections are channel indices and keys are marker names with their times: channel 0 has
        // Po 0.5 and Pe 0.6, channel 1 has Po 0.7, and channel 4 has Sb 1.25 then Po 0.9. Channels
        // 2 and 3 have none, so the editor's channel list leaves out C and D.
        Document = MakeDocument(channels, "[00]\r\nPo=0.5\r\nPe=0.6\r\n[01]\r\nPo=0.7\r\n[04]\r\nSb=1.25\r\nPo=0.9\r\n");
        // The editor's channel numbers come from this network; the numbering test deletes rows
        // from it to check that.
        Document->CreateNetworkFromSignal(false, false);
    }

    // The editor shown (not modally) on a page for a channel.
    std::unique_ptr<TfmRemoveMarker> Show(int AMode, int AChannel) {
        // No parent and no exec(): the test keeps running while the dialog is open, and AMode
        // picks the page shown first.
        auto dialog = std::make_unique<TfmRemoveMarker>(nullptr, AMode, Document.get(), AChannel);
        dialog->show();
        // Clicks at computed positions need the window mapped and laid out, or visualItemRect and
        // the viewport sizes would not match what is on screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    // Each row as name@number, e.g. Po@1 for marker Po on the channel numbered 1, in the order
    // shown, so header sorting can be seen.
    static QStringList Rows(const QTreeWidget* AList) {
        QStringList rows;
        for (int i = 0; i < AList->topLevelItemCount(); ++i)
            rows << AList->topLevelItem(i)->text(0) + QLatin1Char('@') + AList->topLevelItem(i)->text(1);
        return rows;
    }
    static QStringList Entries(const QListWidget* AList) {
        QStringList entries;
        for (int i = 0; i < AList->count(); ++i) entries << AList->item(i)->text();
        return entries;
    }
    static void Click(QPushButton* AButton) {
        // A fatal assertion in a void helper leaves only the helper: the click is skipped, the
        // failure is recorded with the button's object name, and the test goes on.
        ASSERT_TRUE(AButton->isEnabled()) << AButton->objectName().toStdString();
        QTest::mouseClick(AButton, Qt::LeftButton);
    }
    static void ChooseRow(QTreeWidget* AList, int ARow) {
        // visualItemRect is in viewport coordinates, so the click is sent to the viewport rather
        // than to the tree widget.
        const QRect r = AList->visualItemRect(AList->topLevelItem(ARow));
        QTest::mouseClick(AList->viewport(), Qt::LeftButton, Qt::ControlModifier, r.center());
    }

    // Owned by the fixture; the dialogs get only the raw pointer, and each dialog is a test-local
    // destroyed before the fixture.
    std::unique_ptr<SignalFile> Document;
};

// Remove page on channel 0: only channels with markers are listed, numbered from 1, and Remove
// stays disabled until a row is chosen.
TEST_F(MarkerDialogs, ListsTheCurrentChannelsMarkersAndRemovesThem) {
    auto dialog = Show(TfmRemoveMarker::RemovePage, 0);
    EXPECT_EQ(dialog->PageControl->currentWidget(), dialog->TabRemoveMarker);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Add/remove markers"));
    EXPECT_EQ(Entries(dialog->ChannelList), (QStringList{"1 A Z", "2 B Z", "5 E Z"}));
    EXPECT_EQ(Rows(dialog->MarkerList), (QStringList{"Po@1", "Pe@1"}));
    EXPECT_FALSE(dialog->RemoveButton->isEnabled());

    // Row 1 is Pe; removing it must leave Po at its time of 0.5.
    ChooseRow(dialog->MarkerList, 1);
    Click(dialog->RemoveButton);
    EXPECT_EQ(Rows(dialog->MarkerList), (QStringList{"Po@1"}));
    // The third argument is what comes back for a missing marker, so -1 means Pe was removed.
    EXPECT_EQ(Document->ReadMarker(0, "Pe", -1), -1);
    EXPECT_EQ(Document->ReadMarker(0, "Po", -1), 0.5);

    // All channels lists every channel's markers by channel, keeping Sb before Po on channel 5 as
    // in the text read in SetUp.
    Click(dialog->AllChannels);
    EXPECT_EQ(Rows(dialog->MarkerList), (QStringList{"Po@1", "Po@2", "Sb@5", "Po@5"}));
    Click(dialog->RemoveAllButton);
    EXPECT_TRUE(Rows(dialog->MarkerList).isEmpty());
    // Remove all acts on every listed channel, so all three marked channels are now empty.
    for (unsigned channel : {0u, 1u, 4u}) EXPECT_TRUE(Document->ReadMarkerNames(channel).empty()) << channel;
    EXPECT_FALSE(dialog->RemoveAllButton->isEnabled());
    EXPECT_FALSE(dialog->SelectAllButton->isEnabled());

    // Finish closes with Accepted even after removals.
    Click(dialog->FinishButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(MarkerDialogs, RenamesKeepingTheTimeAndDuplicatesOverwriting) {
    auto dialog = Show(TfmRemoveMarker::RemovePage, 4);
    // The name box starts at Po, so Duplicate with Sb chosen copies Sb's time onto Po.
    EXPECT_EQ(dialog->NewMarker->currentText(), QStringLiteral("Po"));
    EXPECT_EQ(Rows(dialog->MarkerList), (QStringList{"Sb@5", "Po@5"}));

    // Sb duplicated to Po overwrites Po's time; then Sb renamed to Se keeps its time.
    ChooseRow(dialog->MarkerList, 0);
    Click(dialog->DuplicateButton);
    // Po's old 0.9 is gone, and Sb keeps its own 1.25.
    EXPECT_EQ(Document->ReadMarker(4, "Po", -1), 1.25);
    EXPECT_EQ(Document->ReadMarker(4, "Sb", -1), 1.25);

    ChooseRow(dialog->MarkerList, 0);
    dialog->NewMarker->setCurrentText(QStringLiteral("Se"));
    // Rename drops Sb and adds Se with the same time; in the rebuilt list the renamed row comes
    // after Po.
    Click(dialog->RenameButton);
    EXPECT_EQ(Document->ReadMarker(4, "Sb", -1), -1);
    EXPECT_EQ(Document->ReadMarker(4, "Se", -1), 1.25);
    EXPECT_EQ(Rows(dialog->MarkerList), (QStringList{"Po@5", "Se@5"}));

    // Renaming to its own name keeps the marker and its time.
    ChooseRow(dialog->MarkerList, 1);
    // Se is chosen with the box still at Se, so the name does not change and the marker must not
    // be lost.
    Click(dialog->RenameButton);
    EXPECT_EQ(Document->ReadMarker(4, "Se", -1), 1.25);
    EXPECT_EQ(Document->ReadMarkerNames(0).size(), 2u); // the other channels are untouched
}

// Deleting network rows must not change the numbers shown: channel 4 stays numbered 5 and is the
// one selected.
TEST_F(MarkerDialogs, NumbersChannelsByIdentAndActsOnTheRightChannel) {
    // Idents 1, 2 and 5: the third network row is channel 4.
    Document->GetNetwork().DeleteChannel(3);
    Document->GetNetwork().DeleteChannel(4);
    auto dialog = Show(TfmRemoveMarker::RemovePage, 4);
    EXPECT_EQ(Entries(dialog->ChannelList), (QStringList{"1 A Z", "2 B Z", "5 E Z"}));
    ASSERT_EQ(dialog->ChannelList->selectedItems().size(), 1);
    EXPECT_EQ(dialog->ChannelList->selectedItems()[0]->text(), QStringLiteral("5 E Z"));
    EXPECT_EQ(Rows(dialog->MarkerList), (QStringList{"Sb@5", "Po@5"}));
    // Only the current channel's markers go; channels 0 and 1 keep their two and one.
    Click(dialog->RemoveAllButton);
    EXPECT_TRUE(Document->ReadMarkerNames(4).empty());
    EXPECT_EQ(Document->ReadMarkerNames(0).size(), 2u);
    EXPECT_EQ(Document->ReadMarkerNames(1).size(), 1u);
    // The emptied channel stays listed and chosen, with no markers.
    EXPECT_EQ(Entries(dialog->ChannelList), (QStringList{"1 A Z", "2 B Z", "5 E Z"}));
    EXPECT_EQ(dialog->ChannelList->selectedItems().size(), 1);
    EXPECT_TRUE(Rows(dialog->MarkerList).isEmpty());
}

// Header section 1 is the channel-number column; the clicks go to the header's viewport, 5 pixels
// into that section.
TEST_F(MarkerDialogs, KeepsTheChosenChannelsAcrossARebuildAndSortsByColumn) {
    auto dialog = Show(TfmRemoveMarker::RemovePage, 0);
    Click(dialog->AllChannels);
    // Channel numbers sort as numbers, descending on the second click.
    QTest::mouseClick(dialog->MarkerList->header()->viewport(), Qt::LeftButton, {},
                      QPoint(dialog->MarkerList->header()->sectionViewportPosition(1) + 5, 5));
    // Rows of one channel keep their order (Po before Pe) in both sort directions.
    EXPECT_EQ(Rows(dialog->MarkerList), (QStringList{"Po@1", "Pe@1", "Po@2", "Sb@5", "Po@5"}));
    QTest::mouseClick(dialog->MarkerList->header()->viewport(), Qt::LeftButton, {},
                      QPoint(dialog->MarkerList->header()->sectionViewportPosition(1) + 5, 5));
    EXPECT_EQ(Rows(dialog->MarkerList), (QStringList{"Sb@5", "Po@5", "Po@2", "Po@1", "Pe@1"}));
    ChooseRow(dialog->MarkerList, 0);
    Click(dialog->RemoveButton);
    // The list is rebuilt after the removal, and the three channels chosen by All channels stay
    // selected.
    EXPECT_EQ(dialog->ChannelList->selectedItems().size(), 3);
    EXPECT_EQ(Rows(dialog->MarkerList), (QStringList{"Po@5", "Po@2", "Po@1", "Pe@1"}));
    // Current channel narrows the list back to channel 0's markers.
    Click(dialog->CurrentChannel);
    EXPECT_EQ(Rows(dialog->MarkerList), (QStringList{"Po@1", "Pe@1"}));
}

// With no definitions the name box is empty, so only removal is possible.
TEST_F(MarkerDialogs, WithoutDefinitionsNothingCanBeRenamedOrDuplicated) {
    Markers.Get().Clear();
    auto dialog = Show(TfmRemoveMarker::RemovePage, 0);
    ChooseRow(dialog->MarkerList, 0);
    EXPECT_EQ(dialog->NewMarker->count(), 0);
    EXPECT_FALSE(dialog->RenameButton->isEnabled());
    EXPECT_FALSE(dialog->DuplicateButton->isEnabled());
    EXPECT_TRUE(dialog->RemoveButton->isEnabled());
}

// Each case shows a fresh dialog on the insert page; ChosenMarker is the name of the definition
// picked, and empty when none is.
TEST_F(MarkerDialogs, InsertPageAnswersTheChosenDefinition) {
    struct Case {
        const char* What;
        int Row;           // -1: none chosen
        const char* How;   // "insert", "double", "cancel"
        int Result;
        const char* Chosen;
    };
    // Row 1 of the definition list is Pe and row 2 is Sb.
    const Case cases[] = {
        {"Insert with a row", 2, "insert", QDialog::Accepted, "Sb"},
        {"a double click on a row", 1, "double", QDialog::Accepted, "Pe"},
        {"a double click on empty space", -1, "double", QDialog::Accepted, ""},
        {"Finish", 0, "cancel", QDialog::Rejected, ""},
    };
    for (const Case& c : cases) {
        auto dialog = Show(TfmRemoveMarker::InsertPage, 0);
        ASSERT_EQ(dialog->PageControl->currentWidget(), dialog->TabAddMarker) << c.What;
        ASSERT_EQ(dialog->MarkerAddList->topLevelItemCount(), 4) << c.What;
        EXPECT_EQ(dialog->MarkerAddList->topLevelItem(0)->text(2), QStringLiteral("Block start"));
        EXPECT_FALSE(dialog->InsertStandard->isEnabled()) << c.What;
        // Near the bottom of the viewport, below the four rows, so a double click there hits no
        // item.
        QPoint where(10, dialog->MarkerAddList->viewport()->height() - 5);
        if (c.Row >= 0) {
            where = dialog->MarkerAddList->visualItemRect(dialog->MarkerAddList->topLevelItem(c.Row)).center();
            // A single click chooses the row and enables Insert; a double click then lands on the
            // same point.
            QTest::mouseClick(dialog->MarkerAddList->viewport(), Qt::LeftButton, {}, where);
            EXPECT_TRUE(dialog->InsertStandard->isEnabled()) << c.What;
        }
        const std::string how = c.How;
        if (how == "insert") QTest::mouseClick(dialog->InsertStandard, Qt::LeftButton);
        if (how == "double") QTest::mouseDClick(dialog->MarkerAddList->viewport(), Qt::LeftButton, {}, where);
        if (how == "cancel") QTest::mouseClick(dialog->CancelButton2, Qt::LeftButton);
        // An insert and a double click, even on empty space, accept; Finish rejects.
        EXPECT_EQ(dialog->result(), c.Result) << c.What;
        EXPECT_EQ(dialog->ChosenMarker.toStdString(), c.Chosen) << c.What;
        // The dialog hides itself on every answer.
        EXPECT_FALSE(dialog->isVisible()) << c.What;
    }
}

// Runs AAnswer on the pair dialog once it is shown modally.
void AnswerPairDialog(const std::function<void(TfmAskSurround&)>& AAnswer) {
    // singleShot with 0 queues the call, which runs once the modal dialog's own event loop
    // processes events, so it must be armed before the blocking call. A failed ASSERT_NE leaves
    // only this lambda.
    QTimer::singleShot(0, [AAnswer] {
        auto* dialog = qobject_cast<TfmAskSurround*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        AAnswer(*dialog);
    });
}

// The definitions offer two pairs, Po / Pe and Sb / Se. ChooseMarkerPair returns true with the
// names only for OK with a row chosen or for a double click on a row.
TEST_F(MarkerDialogs, PairQuestionAnswersThePairOnlyWhenChosen) {
    struct Case {
        const char* What;
        std::function<void(TfmAskSurround&)> Answer;
        bool Chosen;
        const char* Begin;
        const char* End;
    };
    const Case cases[] = {
        {"OK on the second pair",
         [](TfmAskSurround& d) {
             d.MarkerList->setCurrentRow(1);
             QTest::mouseClick(d.ButtonOK, Qt::LeftButton);
         },
         true, "Sb", "Se"},
        {"a double click on the first pair",
         [](TfmAskSurround& d) {
             const QRect r = d.MarkerList->visualItemRect(d.MarkerList->item(0));
             // A single click comes first, as a user's double click begins with one.
             QTest::mouseClick(d.MarkerList->viewport(), Qt::LeftButton, {}, r.center());
             QTest::mouseDClick(d.MarkerList->viewport(), Qt::LeftButton, {}, r.center());
         },
         true, "Po", "Pe"},
        {"OK without a choice", [](TfmAskSurround& d) { QTest::mouseClick(d.ButtonOK, Qt::LeftButton); }, false, "",
         ""},
        {"Anuluj",
         [](TfmAskSurround& d) {
             // A chosen row does not count when the dialog is cancelled or closed.
             d.MarkerList->setCurrentRow(0);
             QTest::mouseClick(d.ButtonCancel, Qt::LeftButton);
         },
         false, "", ""},
        {"the close box",
         [](TfmAskSurround& d) {
             d.MarkerList->setCurrentRow(0);
             d.close();
         },
         false, "", ""},
    };
    for (const Case& c : cases) {
        // Captures c by reference: the queued call runs inside ChooseMarkerPair during this
        // iteration, while c is still alive.
        AnswerPairDialog([&](TfmAskSurround& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Wybierz parę markerów"));
            ASSERT_EQ(d.MarkerList->count(), 2);
            EXPECT_EQ(d.MarkerList->item(0)->text(), QStringLiteral("Po / Pe"));
            c.Answer(d);
        });
        MarkerPairNames pair;
        // Without a choice, pair keeps its empty names.
        EXPECT_EQ(ChooseMarkerPair(nullptr, Markers.Get(), pair), c.Chosen) << c.What;
        EXPECT_EQ(pair.Begin, c.Begin) << c.What;
        EXPECT_EQ(pair.End, c.End) << c.What;
    }
}

// A single-type definition forms no pair, so the list is empty and OK answers false.
TEST_F(MarkerDialogs, PairQuestionWithoutPairsIsEmpty) {
    Markers.Get().Clear();
    Markers.Get().Add(PickDefinition("Q", mtSingle, "", 5));
    AnswerPairDialog([](TfmAskSurround& d) {
        EXPECT_EQ(d.MarkerList->count(), 0);
        QTest::mouseClick(d.ButtonOK, Qt::LeftButton);
    });
    MarkerPairNames pair;
    EXPECT_FALSE(ChooseMarkerPair(nullptr, Markers.Get(), pair));
}

} // namespace
