#include "main/results/charts/TfmGraphPreferences.h"

#include "ChartsTestSupport.h"
#include "graph/OrvGraph.h"
#include "main/core/platform/SettingsStore.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace Orvanda;

namespace {

// A graph with margins of 2 and the dialog for it, shown as the plot window shows it.
struct Fixture {
    TOrvGraph Graph;
    std::unique_ptr<TfmGraphPreferences> Dialog;
    Fixture() {
        Graph.SetTitle("Before");
        Graph.AxisLeft()->SetCaption("Depth");
        Open();
    }
    void Open() {
        Dialog = std::make_unique<TfmGraphPreferences>(nullptr, &Graph);
        Dialog->show();
    }
    template <typename T>
    T* Get(const char* AName) const {
        T* w = Dialog->findChild<T*>(QString::fromLatin1(AName));
        EXPECT_NE(w, nullptr) << AName;
        return w;
    }
    bool ApplyEnabled() const { return Get<QPushButton>("ApplyButton")->isEnabled(); }
    void Click(const char* AButton) const { QTest::mouseClick(Get<QPushButton>(AButton), Qt::LeftButton); }
    // Steps a margin with the arrow keys, as its text cannot be typed.
    void StepTo(const char* AMargin, int AValue) const {
        QSpinBox* spin = Get<QSpinBox>(AMargin);
        spin->setFocus();
        while (spin->value() < AValue) QTest::keyClick(spin, Qt::Key_Up);
        while (spin->value() > AValue) QTest::keyClick(spin, Qt::Key_Down);
    }
};

} // namespace

TEST(TfmGraphPreferences, ShowsTheGraphWithApplyDisabled) {
    Fixture f;
    EXPECT_EQ(f.Dialog->windowTitle(), QStringLiteral("Graph properties"));
    EXPECT_EQ(f.Get<QLineEdit>("Title")->text(), QStringLiteral("Before"));
    EXPECT_EQ(f.Get<QLineEdit>("LeftCaption")->text(), QStringLiteral("Depth"));
    EXPECT_EQ(f.Get<QSpinBox>("MarginLeft")->value(), 2);
    EXPECT_TRUE(f.Get<QCheckBox>("LeftVisible")->isChecked());
    EXPECT_FALSE(f.ApplyEnabled());
    // The margins are changed with their arrows only.
    QSpinBox* margin = f.Get<QSpinBox>("MarginTop");
    margin->setFocus();
    QTest::keyClicks(margin, "9");
    EXPECT_EQ(margin->value(), 2);
}

// Apply writes the margins through the graph's setters in the order left, top, right, bottom:
// 60 and 60 on a graph with 2 and 2 give 60 and 40.
TEST(TfmGraphPreferences, ApplyWritesMarginsInOrder) {
    Fixture f;
    f.StepTo("MarginLeft", 60);
    EXPECT_TRUE(f.ApplyEnabled()); // a margin alone enables Apply
    f.StepTo("MarginRight", 60);
    f.Click("ApplyButton");
    EXPECT_EQ(f.Graph.MarginLeft(), 60);
    EXPECT_EQ(f.Graph.MarginRight(), 40);
    EXPECT_EQ(f.Graph.MarginTop(), 2);
    EXPECT_FALSE(f.ApplyEnabled());
}

// Typing (no mouse) into the caption and format edits, the checks and the colour pickers all
// reach the graph at Apply; nothing reaches it at Close.
TEST(TfmGraphPreferences, EditsReachTheGraphOnlyThroughApply) {
    for (bool apply : {true, false}) {
        SCOPED_TRACE(apply ? "Apply" : "Close");
        Fixture f;
        QLineEdit* caption = f.Get<QLineEdit>("LeftCaption");
        caption->setFocus();
        caption->selectAll();
        QTest::keyClicks(caption, "Relative depth [m]");
        EXPECT_TRUE(f.ApplyEnabled());
        QLineEdit* format = f.Get<QLineEdit>("BottomFormatString");
        format->selectAll();
        QTest::keyClicks(format, "0.00");
        QTest::mouseClick(f.Get<QCheckBox>("BottomLogScale"), Qt::LeftButton);
        ChartsTests::OnModal([](QWidget* ADialog) {
            auto* dialog = qobject_cast<QColorDialog*>(ADialog);
            ASSERT_NE(dialog, nullptr);
            dialog->setCurrentColor(QColor(10, 20, 30));
            dialog->accept();
        });
        f.Click("GraphColor");
        f.Click(apply ? "ApplyButton" : "CloseButton");
        if (apply) {
            EXPECT_EQ(f.Graph.AxisLeft()->Caption(), "Relative depth [m]");
            EXPECT_EQ(f.Graph.AxisBottom()->FormatString(), "0.00");
            EXPECT_TRUE(f.Graph.AxisBottom()->LogScale());
            EXPECT_EQ(f.Graph.GraphColor(), 0x1E140Au);
        } else {
            EXPECT_FALSE(f.Dialog->isVisible());
            EXPECT_EQ(f.Graph.AxisLeft()->Caption(), "Depth");
            EXPECT_EQ(f.Graph.AxisBottom()->FormatString(), "##0.000");
            EXPECT_FALSE(f.Graph.AxisBottom()->LogScale());
            EXPECT_EQ(f.Graph.GraphColor(), clWhite);
        }
    }
}

// A cancelled font dialog still enables Apply, which writes the unchanged font; a chosen font is
// written as chosen.
TEST(TfmGraphPreferences, FontDialogs) {
    Fixture f;
    const QFont before = f.Graph.TitleFont().QtFont();
    ChartsTests::OnModal([](QWidget* ADialog) {
        ASSERT_NE(qobject_cast<QFontDialog*>(ADialog), nullptr);
        qobject_cast<QDialog*>(ADialog)->reject();
    });
    f.Click("TitleFontButton");
    EXPECT_TRUE(f.ApplyEnabled());
    f.Click("ApplyButton");
    EXPECT_EQ(f.Graph.TitleFont().QtFont(), before);

    QFont chosen;
    ChartsTests::OnModal([&chosen](QWidget* ADialog) {
        auto* dialog = qobject_cast<QFontDialog*>(ADialog);
        ASSERT_NE(dialog, nullptr);
        QFont bold = dialog->currentFont();
        bold.setBold(true);
        dialog->setCurrentFont(bold);
        chosen = dialog->currentFont();
        dialog->accept();
    });
    f.Click("LeftFontButton");
    f.Click("ApplyButton");
    // What the dialog ends with (its families are those the platform offers).
    EXPECT_EQ(f.Graph.AxisLeft()->Font().QtFont().family(), chosen.family());
    EXPECT_EQ(f.Graph.AxisLeft()->Font().Bold(), chosen.bold());
    EXPECT_NE(f.Graph.AxisLeft()->Font().QtFont(), f.Graph.AxisBottom()->Font().QtFont());
}

TEST(TfmGraphPreferences, OpacitySurvivesClosingAndReopening) {
    Tavo::Settings().EraseKey("Forms");
    Fixture f;
    QSlider* meter = f.Get<QSlider>("OpacityMeter");
    EXPECT_EQ(meter->value(), 255);
    EXPECT_EQ(f.Dialog->windowOpacity(), 1.0);
    meter->setFocus();
    while (meter->value() > 120) QTest::keyClick(meter, Qt::Key_Left);
    EXPECT_NEAR(f.Dialog->windowOpacity(), 120 / 255.0, 0.01);
    f.Click("CloseButton");
    EXPECT_EQ(Tavo::SettingsStore(Tavo::Settings().FileName()).ReadString("Forms", "fmGraphPreferences_Blend", ""),
              "120");
    f.Open();
    EXPECT_EQ(f.Get<QSlider>("OpacityMeter")->value(), 120);
    EXPECT_NEAR(f.Dialog->windowOpacity(), 120 / 255.0, 0.01);

    // Stored values outside the meter's range come back within it.
    for (auto [stored, shown] : {std::pair{"0", 10}, std::pair{"999", 255}, std::pair{"abc", 255}}) {
        Tavo::Settings().WriteString("Forms", "fmGraphPreferences_Blend", stored);
        TfmGraphPreferences dialog(nullptr, &f.Graph);
        EXPECT_EQ(dialog.findChild<QSlider*>("OpacityMeter")->value(), shown) << stored;
    }
    Tavo::Settings().EraseKey("Forms");
}

TEST(TfmGraphPreferences, WithoutAGraphTheDialogCloses) {
    TfmGraphPreferences dialog(nullptr, nullptr);
    // A dialog still open after two seconds did not close itself.
    QTimer::singleShot(2000, &dialog, [&dialog] { dialog.done(42); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
}
