// The loading-log window: which lines each filter shows, in which colour, driven by its buttons.
#include "main/shell/log/TfmLog.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One rendered line of the log as the tests compare it: its text and the foreground colour it was
// drawn in.
struct ShownLine {
    QString Text;
    QColor Color;
    bool operator==(const ShownLine&) const = default;
};

// Reads back what FilterMessages produced, one ShownLine per text block, so each test checks the
// rendered document and not FLines.
std::vector<ShownLine> Shown(const TfmLog& AWindow) {
    std::vector<ShownLine> lines;
    // A cleared QTextDocument still holds one empty block. Without this check, an empty filter
    // result would read as one blank line.
    if (AWindow.Log->document()->isEmpty()) return lines;
    for (QTextBlock block = AWindow.Log->document()->begin(); block.isValid(); block = block.next()) {
        QColor color;
        // The colour of the block's last fragment is kept. A block with no fragments gets a
        // default-constructed, invalid QColor.
        for (auto it = block.begin(); !it.atEnd(); ++it) color = it.fragment().charFormat().foreground().color();
        lines.push_back({block.text(), color});
    }
    return lines;
}

// Lets gtest print a mismatching line as its text and the colour's name, such as "#0000ff",
// instead of raw bytes.
void PrintTo(const ShownLine& ALine, std::ostream* AOut) {
    *AOut << ALine.Text.toStdString() << " in " << ALine.Color.name().toStdString();
}

} // namespace

// Covers the substring rules: "ERROR after WARNING" is blue under two filters and red under
// errors-only, and lower-case "warning" stays plain text.
TEST(TfmLog, EachFilterShowsItsLinesInTheirColours) {
    const std::vector<std::string> lines = {"Reading header", "WARNING: channel 3 has no samples",
                                            "ERROR: unexpected end of file", "ERROR after WARNING", "warning: lower case"};
    TfmLog window(nullptr, lines);
    window.show();
    const QColor text = window.palette().color(QPalette::WindowText);
    const QColor blue(Qt::blue), red(Qt::red);

    const struct {
        QRadioButton* Filter;
        std::vector<ShownLine> Lines;
    } cases[] = {
        {window.DisplayWarnings,
         {{"WARNING: channel 3 has no samples", blue}, {"ERROR: unexpected end of file", red},
          {"ERROR after WARNING", blue}}},
        {window.DisplayErrors, {{"ERROR: unexpected end of file", red}, {"ERROR after WARNING", red}}},
        {window.DisplayAll,
         {{"Reading header", text}, {"WARNING: channel 3 has no samples", blue},
          {"ERROR: unexpected end of file", red}, {"ERROR after WARNING", blue}, {"warning: lower case", text}}},
    };
    // The window opens with DisplayAll checked, so the third case's expectations must already hold
    // before any click.
    EXPECT_EQ(Shown(window), cases[2].Lines) << "all lines at first";
    for (const auto& c : cases) {
        // The clicks go warnings, errors, then all. Each one must fully rebuild the text, not
        // filter what the previous filter left.
        QTest::mouseClick(c.Filter, Qt::LeftButton);
        EXPECT_EQ(Shown(window), c.Lines) << c.Filter->objectName().toStdString();
    }
}

TEST(TfmLog, ALogWithoutProblemsShowsNothingUnderTheNarrowFilters) {
    TfmLog window(nullptr, {"Reading header", "Channels: 12"});
    window.show();
    // HasProblems is checked on the same lines the window shows, so the static test and the window
    // agree that nothing here is a problem.
    EXPECT_FALSE(TfmLog::HasProblems({"Reading header", "Channels: 12"}));
    EXPECT_TRUE(TfmLog::HasProblems({"x", "a WARNING inside"}));
    for (QRadioButton* filter : {window.DisplayWarnings, window.DisplayErrors}) {
        QTest::mouseClick(filter, Qt::LeftButton);
        EXPECT_TRUE(Shown(window).empty());
    }
    QTest::mouseClick(window.DisplayAll, Qt::LeftButton);
    // Back on DisplayAll, both plain lines return, which shows the narrow filters only hid lines
    // and never dropped them from FLines.
    EXPECT_EQ(Shown(window).size(), 2u);
    EXPECT_EQ(window.windowTitle(), "Log window");
}

TEST(TfmLog, CloseEndsTheModalWindow) {
    bool closed = false;
    // The zero-delay timer fires only once exec's event loop is running, so at that point the
    // modal log is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<TfmLog*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        QTest::mouseClick(window->ButtonClose, Qt::LeftButton);
        closed = true;
    });
    ShowLoadingLog(nullptr, {"ERROR: x"});
    // Reaching here at all means the Close click ended exec; the flag confirms the timer body ran
    // to its end.
    EXPECT_TRUE(closed);
}
