// The send-selection dialog driven as the user drives it: rows chosen, sorted by a click on a
// column, selected all at once, and the dialog closed by its buttons and keys.
#include "main/seismogram/sendselection/TfmSendSelection.h"

#include "main/core/platform/SettingsStore.h"
#include "main/core/ui/ListViewPainters.h"
#include "main/seismogram/document/SendablePairs.h"

#include <QApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace Tavo;

namespace {

// Builds a pair whose Texts match the dialog's columns. Pair(1, "Pb", 0.50, 1.50) gives "2", "Pb",
// "Pe", "primary", "0.50", "1.50", "1.00": the channel is shown as index plus one, the end name is
// the start's first letter plus "e", and the duration is End minus Start.
SendablePair Pair(unsigned AChannel, const char* AStart, double ABegin, double AEnd) {
    SendablePair p;
    p.Channel = AChannel;
    p.StartName = AStart;
    p.EndName = std::string(1, AStart[0]) + "e";
    // Only a leading 'P' gives "primary"; every other first letter gives "secondary".
    p.WaveTypeText = AStart[0] == 'P' ? "primary" : "secondary";
    p.Start = ABegin;
    p.End = AEnd;
    auto text = [](double AValue) {
        char buffer[32];
        // Two decimals, so the expected texts in the tests can be compared as exact strings.
        std::snprintf(buffer, sizeof buffer, "%.2f", AValue);
        return std::string(buffer);
    };
    p.Texts = {std::to_string(AChannel + 1), p.StartName, p.EndName, p.WaveTypeText, text(ABegin), text(AEnd),
               text(AEnd - ABegin)};
    return p;
}

// The texts of one column in display order, used to check how a sort placed the rows.
std::vector<std::string> Column(const QTreeWidget* AList, int AColumn) {
    std::vector<std::string> texts;
    for (int i = 0; i < AList->topLevelItemCount(); ++i) texts.push_back(AList->topLevelItem(i)->text(AColumn).toStdString());
    return texts;
}

// Clicks 5 pixels inside the section's left edge at half the header's height, so the header emits
// sectionClicked for that column just as a user's click would.
void ClickColumn(QTreeWidget* AList, int AColumn) {
    QHeaderView* header = AList->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(AColumn) + 5, header->height() / 2));
}

class SendSelectionDialog : public ::testing::Test {
protected:
    // Erasing the stored "Forms" settings before each test means no state kept by an earlier
    // dialog carries over. The opacity test relies on a value being kept from one dialog to the
    // next.
    void SetUp() override {
        Settings().EraseKey("Forms");
        Dialog = std::make_unique<TfmSendSelection>();
        // Channel index 9 (ident 10) comes before index 1 (ident 2) in the document's own order here.
        Dialog->AddPair(Pair(9, "Pb", 1.00, 1.50), false);
        // Both preselected rows belong to channel index 1, shown as "2".
        Dialog->AddPair(Pair(1, "Sb", 2.00, 2.25), true);
        Dialog->AddPair(Pair(1, "Pb", 0.50, 1.50), true);
        Dialog->AddPair(Pair(4, "Sb", 3.00, 3.10), false);
        // Showing the dialog and processing events lays it out, so row rectangles, header
        // positions and grabbed pictures have real sizes.
        Dialog->show();
        QApplication::processEvents();
    }
    std::unique_ptr<TfmSendSelection> Dialog;
};

} // namespace

TEST_F(SendSelectionDialog, LayoutAndTheRowsOfTheCurrentChannelPreselected) {
    EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Send selection"));
    EXPECT_EQ(Dialog->objectName(), QStringLiteral("fmSendSelection"));
    QTreeWidget* list = Dialog->SelectionList;
    ASSERT_EQ(list->columnCount(), 7);
    const char* captions[] = {"Channel", "Start name", "End name", "Type", "Begin time", "End time", "Duration"};
    for (int c = 0; c < 7; ++c) EXPECT_EQ(list->headerItem()->text(c).toStdString(), captions[c]);
    EXPECT_EQ(Column(list, 3), (std::vector<std::string>{"primary", "secondary", "primary", "secondary"}));
    // Durations are End minus Begin, for example 1.50 − 1.00 = 0.50 for the first row, in
    // insertion order because nothing has been sorted yet.
    EXPECT_EQ(Column(list, 6), (std::vector<std::string>{"0.50", "0.25", "1.00", "0.10"}));
    const std::vector<QTreeWidgetItem*> selected = Dialog->SelectedRows();
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[0]->text(1), QStringLiteral("Sb"));
    EXPECT_EQ(selected[1]->text(1), QStringLiteral("Pb"));
    // Send is enabled without any click because selecting rows in AddPair already emitted the
    // selection signal.
    EXPECT_TRUE(Dialog->buSend->isEnabled());
    EXPECT_EQ(Dialog->OpacityMeter->minimum(), 32);
    EXPECT_EQ(Dialog->OpacityMeter->maximum(), 255);
    EXPECT_EQ(Dialog->OpacityMeter->pageStep(), 8);
    EXPECT_EQ(Dialog->OpacityMeter->toolTip(), QStringLiteral("Opacity"));
    EXPECT_TRUE(Dialog->Modules->isSortingEnabled());

    // Rows without check boxes are written in the text colour, not greyed.
    const QImage picture = list->viewport()->grab().toImage();
    // Counts pixels darker than grey level 80 in the fourth row, which is not selected. More than
    // 20 such pixels means its text was drawn in the dark text colour rather than greyed.
    const QRect row = list->visualItemRect(list->topLevelItem(3));
    int dark = 0;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x <= row.right(); ++x)
            if (qGray(picture.pixel(x, y)) < 80) ++dark;
    EXPECT_GT(dark, 20);

    // A picture for a person to look at, when asked for.
    if (const char* folder = std::getenv("TAVO_SCREENSHOT_DIR")) {
        Dialog->Modules->addItem(QStringLiteral("Spectral analysis module"));
        Dialog->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/send-selection.png"));
    }
}

TEST_F(SendSelectionDialog, SendIsEnabledExactlyWhileARowIsSelected) {
    QTreeWidget* list = Dialog->SelectionList;
    QTest::mouseClick(Dialog->Button2, Qt::LeftButton);
    EXPECT_TRUE(Dialog->SelectedRows().empty());
    EXPECT_FALSE(Dialog->buSend->isEnabled());
    // A click on a row selects it alone.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(3)).center());
    ASSERT_EQ(Dialog->SelectedRows().size(), 1u);
    EXPECT_EQ(Dialog->SelectedRows()[0], list->topLevelItem(3));
    EXPECT_TRUE(Dialog->buSend->isEnabled());
    // From one selected row, Select all brings all four rows back, and Send stays enabled.
    QTest::mouseClick(Dialog->Button1, Qt::LeftButton);
    EXPECT_EQ(Dialog->SelectedRows().size(), 4u);
    EXPECT_TRUE(Dialog->buSend->isEnabled());
}

TEST_F(SendSelectionDialog, ColumnClicksSortByNumbersOrTextsAndASecondClickReverses) {
    QTreeWidget* list = Dialog->SelectionList;
    // The channel column is the sort column from the start: a click on it sorts descending.
    ClickColumn(list, 0);
    EXPECT_FALSE(Dialog->SortAscending);
    // Descending by number puts "10" first. A text order would have put "5" first.
    EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"10", "5", "2", "2"}));
    ClickColumn(list, 0);
    EXPECT_TRUE(Dialog->SortAscending);
    // 2 before 10, and rows of one channel keep their order.
    EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"2", "2", "5", "10"}));
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"Sb", "Pb", "Sb", "Pb"}));

    // A new column starts ascending, and the second click on it reverses it.
    ClickColumn(list, 6);
    EXPECT_EQ(Dialog->SortColumn, 6);
    EXPECT_EQ(Column(list, 6), (std::vector<std::string>{"0.10", "0.25", "0.50", "1.00"}));
    ClickColumn(list, 6);
    EXPECT_EQ(Column(list, 6), (std::vector<std::string>{"1.00", "0.50", "0.25", "0.10"}));

    ClickColumn(list, 1);
    // Column 1 is a new column, so it sorts ascending by text: both "Pb" rows come before both
    // "Sb" rows.
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"Pb", "Pb", "Sb", "Sb"}));
    // The selection stays with its rows.
    EXPECT_EQ(Dialog->SelectedRows().size(), 2u);

    // The sort column is shaded silver, in its cells and below the rows; the others are not.
    list->clearSelection();
    QApplication::processEvents();
    const QImage picture = list->viewport()->grab().toImage();
    // Points 3 pixels inside columns 1 and 3 are sampled twice: at the first row's centre and near
    // the viewport's bottom edge, below the last row.
    const int x1 = list->header()->sectionViewportPosition(1) + 3;
    const int x3 = list->header()->sectionViewportPosition(3) + 3;
    const int row = list->visualItemRect(list->topLevelItem(0)).center().y();
    for (int y : {row, picture.height() - 3}) {
        EXPECT_EQ(picture.pixelColor(x1, y), SortColumnColor()) << y;
        EXPECT_NE(picture.pixelColor(x3, y), SortColumnColor()) << y;
    }
}

TEST_F(SendSelectionDialog, SendAcceptsCancelAndEscapeReject) {
    QTest::mouseClick(Dialog->buSend, Qt::LeftButton);
    EXPECT_EQ(Dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(Dialog->isVisible());

    Dialog->show();
    QTest::mouseClick(Dialog->buCancel, Qt::LeftButton);
    EXPECT_EQ(Dialog->result(), QDialog::Rejected);

    Dialog->show();
    // Setting Accepted first means the Rejected result checked next can only come from the Escape
    // key.
    Dialog->setResult(QDialog::Accepted);
    QTest::keyClick(Dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(Dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(Dialog->isVisible());
}

TEST_F(SendSelectionDialog, OpacityFollowsTheMeterAndIsKept) {
    // 128/255 ≈ 0.502. Cancel closes the dialog, and a second dialog built afterwards must show
    // 128 again.
    Dialog->OpacityMeter->setValue(128);
    EXPECT_NEAR(Dialog->windowOpacity(), 128 / 255.0, 0.01);
    QTest::mouseClick(Dialog->buCancel, Qt::LeftButton);
    TfmSendSelection again;
    EXPECT_EQ(again.OpacityMeter->value(), 128);
}
