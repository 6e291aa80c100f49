// Texts in too little room: a label cut with an ellipsis and a list's cells keep their whole text
// in the tooltip, and a layout may squeeze them.
#include "main/core/ui/CutCellTexts.h"
#include "main/core/testing/ShownText.h"
#include "main/core/ui/ElidingLabel.h"
#include "main/core/ui/PlainText.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Is cut at 120 pixels but shown whole at 2000. The markup test uses it doubled, so that
// description overflows a 300-pixel list.
const QString Long = QStringLiteral("Channel: 001 (RUD01:Z) Distance:  1234.5 m Above event (321.0 m)");

TEST(ElidingLabel, ACutTextIsWholeInTheTooltipAndInText) {
    struct Case {
        int Width;
        QString OwnTip;
        bool Cut;
    };
    // Each width is tried without and with a tooltip of the label's own. A cut label's tip is the
    // whole text with its own tip on the next line; an uncut label's tip is only its own.
    const Case cases[] = {{2000, QString(), false}, {2000, QStringLiteral("model"), false},
                          {120, QString(), true},   {120, QStringLiteral("model"), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Width);
        ElidingLabel label;
        label.setText(Long);
        label.setToolTip(c.OwnTip);
        label.resize(c.Width, 20);
        // text() keeps the whole string at any width; only ShownText() is cut.
        EXPECT_EQ(label.text(), Long);
        if (c.Cut) {
            EXPECT_TRUE(label.ShownText().endsWith(QStringLiteral("…")));
            // The cut text, ellipsis included, must fit in the label's width.
            EXPECT_LE(label.fontMetrics().horizontalAdvance(label.ShownText()), c.Width);
            EXPECT_EQ(label.ShownToolTip(), c.OwnTip.isEmpty() ? Long : Long + QStringLiteral("\n") + c.OwnTip);
        } else {
            EXPECT_EQ(label.ShownText(), Long);
            EXPECT_EQ(label.ShownToolTip(), c.OwnTip);
        }
    }
}

// Two long labels in a 300-pixel window: the window must keep that width rather than grow to fit
// their texts, and the labels must not overlap.
TEST(ElidingLabel, ALayoutMaySqueezeIt) {
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* left = new ElidingLabel;
    left->setText(Long);
    auto* right = new ElidingLabel;
    right->setText(QStringLiteral("No channel information in network configuration file"));
    layout->addWidget(left);
    layout->addWidget(right);
    window.resize(300, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.width(), 300);
    EXPECT_LE(left->geometry().right(), right->geometry().left());
    EXPECT_LE(right->geometry().right(), window.width());
    // Both labels are cut here, so each tip is the label's whole text.
    for (ElidingLabel* label : {left, right}) EXPECT_EQ(label->ShownToolTip(), label->text());
}

TEST(CutCellTexts, ColumnsFitTheirTextsAndCutCellsShowThemWhole) {
    QTreeWidget list;
    list.setRootIsDecorated(false);
    list.setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Author"), QStringLiteral("Version"),
                          QStringLiteral("Menu caption"), QStringLiteral("Description")});
    // Installed before any row exists; the row added later must still widen the columns.
    ShowCutCellTexts(&list);
    list.resize(500, 200);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    auto* row = new QTreeWidgetItem(&list);
    const QStringList texts = {QStringLiteral("ARAMIS"), QStringLiteral("Orvanda"), QStringLiteral("1.0.0"),
                               QStringLiteral("Konwerter ARAMIS>QSF..."),
                               QStringLiteral("Converts the recorder files of the ARAMIS monitoring system, with "
                                              "their station file, into the program's own signal files")};
    for (int column = 0; column < texts.size(); ++column) row->setText(column, texts[column]);
    // Every column but the last is as wide as its text and caption; the last takes the rest.
    for (int column = 0; column + 1 < texts.size(); ++column) {
        SCOPED_TRACE(column);
        const QModelIndex cell = list.model()->index(0, column);
        // Each of the first four columns is at least as wide as its text, so none of them gets a
        // tip.
        EXPECT_GE(list.columnWidth(column), list.fontMetrics().horizontalAdvance(texts[column]));
        EXPECT_EQ(CutCellToolTip(&list, cell), QString());
    }
    // At 500 pixels the description is cut, so its tip is the whole text.
    EXPECT_EQ(CutCellToolTip(&list, list.model()->index(0, 4)), texts[4]);
    // A wide list shows the description whole, and no tooltip.
    list.resize(2000, 200);
    // Lets the list handle its new size before the tip is asked for again.
    QCoreApplication::processEvents();
    EXPECT_EQ(CutCellToolTip(&list, list.model()->index(0, 4)), QString());
    // An invalid index gives no tip.
    EXPECT_EQ(CutCellToolTip(&list, QModelIndex()), QString());
}

// Names from a file or a plug-in are shown as they are, in a cut cell's hint and in a cell's own
// hint (which is a hint already, made with PlainToolTip).
TEST(CutCellTexts, HintsShowTextsThatLookLikeMarkupAsTheyAre) {
    QTreeWidget list;
    list.setRootIsDecorated(false);
    list.setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Description")});
    ShowCutCellTexts(&list);
    list.resize(300, 200);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // Texts that a rich-text tooltip would otherwise render as markup.
    const QString name = QStringLiteral("<font color=red size=7>BIG");
    const QString description = QStringLiteral("<img src=\"/tmp/x.png\"> ") + Long + Long;
    auto* row = new QTreeWidgetItem(&list);
    row->setText(0, name);
    // The cell's own tip is made with PlainToolTip, so its markup must not be rendered either.
    row->setToolTip(0, PlainToolTip(name));
    row->setText(1, description);
    QCoreApplication::processEvents();
    const struct {
        int Column;
        QString Shown;
    } cases[] = {{0, name}, {1, description}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Column);
        const QPoint at = list.visualRect(list.model()->index(0, c.Column)).center();
        // A tooltip event at the cell's centre, sent to the viewport as a hover would be, so the
        // list's own tooltip handling runs.
        QHelpEvent help(QEvent::ToolTip, at, list.viewport()->mapToGlobal(at));
        QApplication::sendEvent(list.viewport(), &help);
        // Read through ShownText, the tip must be the raw string, tags and all.
        EXPECT_EQ(Tavo::Testing::ShownText(QToolTip::text()), c.Shown);
        // Hides the tip so the next case reads a fresh one.
        QToolTip::hideText();
    }
}

} // namespace
