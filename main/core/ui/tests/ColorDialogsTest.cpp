/*
 * Checks that an installed colour-dialog answer stands in for the person. ExecColorDialog hands
 * the answer a dialog set to the starting colour and returns whatever the answer decides. A
 * ColorPickButton takes a colour and emits ColorChosen only when the answer gives one.
 */
#include "main/core/ui/ColorDialogs.h"
#include "main/core/ui/ColorPickButton.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Installs an answer for one test and puts the displaced answer back on destruction, so later
// tests see the previous answer even when an expectation fails.
struct ScopedAnswer {
    explicit ScopedAnswer(ColorDialogAnswer AAnswer) : Previous(InstallColorDialogAnswer(std::move(AAnswer))) {}
    ~ScopedAnswer() { InstallColorDialogAnswer(std::move(Previous)); }
    ColorDialogAnswer Previous;
};

} // namespace

TEST(ColorDialogs, TheAnswerSeesTheDialogAndDecides) {
    QColor seen;
    std::optional<QColor> reply = QColor(10, 20, 30);
    ScopedAnswer answer([&](QColorDialog& ADialog) {
        seen = ADialog.currentColor();
        return reply;
    });
    EXPECT_EQ(ExecColorDialog(nullptr, QColor(1, 2, 3)), QColor(10, 20, 30));
    EXPECT_EQ(seen, QColor(1, 2, 3));
    // With the reply emptied, the lambda returns nullopt, and ExecColorDialog passes that on as no
    // choice.
    reply.reset();
    EXPECT_FALSE(ExecColorDialog(nullptr, Qt::red).has_value());
}

TEST(ColorDialogs, APickButtonTakesTheChosenColourOnly) {
    std::optional<QColor> reply;
    ScopedAnswer answer([&](QColorDialog&) { return reply; });
    ColorPickButton button;
    button.SetColor(0x0000FF);
    QSignalSpy chosen(&button, &ColorPickButton::ColorChosen);
    button.click();
    EXPECT_EQ(button.Color(), 0x0000FFu);
    EXPECT_EQ(chosen.count(), 0);
    reply = QColor(0, 255, 0);
    button.click();
    EXPECT_EQ(button.Color(), 0x00FF00u);
    EXPECT_EQ(chosen.count(), 1);
}
