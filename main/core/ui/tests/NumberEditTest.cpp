// The exit check of number fields.
#include "main/core/ui/NumberEdit.h"

#include "main/core/messages/HeadlessReporter.h"
#include "main/core/platform/Numbers.h"

#include <QLineEdit>

#include <gtest/gtest.h>

// Each case sets the decimal separator and the field's tag, types a text, and expects a shown text
// and zero or one warning. With tag 1, "7.9" shows as "7". Empty or blank text becomes "0", "1e3"
// becomes "1E3", and text that is not a number is kept.
TEST(NumberEdit, TidiesNumbersAndRefusesOthers) {
    struct Case {
        char Separator;
        const char* Typed;
        int Tag;
        const char* Shown;
        bool Warned;
    } cases[] = {
        {'.', "2,5", 0, "2.5", false},   {',', "2.5", 0, "2,5", false},  {'.', "7.9", 1, "7", false},
        {',', "7,9", 1, "7", false},     {'.', "7.9", 0, "7.9", false},  {'.', "abc", 0, "abc", true},
        {'.', "", 0, "0", false},        {'.', "   ", 1, "0", false},    {'.', "1e3", 0, "1E3", false},
        {'.', " -12 ", 1, "-12", false}, {'.', "1,5.5", 0, "1,5.5", true}, {'.', "nan", 0, "nan", true},
        {'.', "1e3", 1, "1E3", false},
    };
    for (const Case& c : cases) {
        Tavo::SetDecimalSeparator(c.Separator);
        // A fresh reporter for each case, so the message count covers that case alone.
        Tavo::ScopedHeadlessReporter reporter;
        QLineEdit edit;
        edit.setProperty(NumberEditTagProperty, c.Tag);
        edit.setText(QString::fromUtf8(c.Typed));
        ValidateNumberEdit(&edit);
        EXPECT_EQ(edit.text().toStdString(), c.Shown) << c.Typed << " " << c.Separator;
        const auto messages = reporter->Messages();
        // ASSERT stops the case before messages[0] is read when no warning came.
        ASSERT_EQ(messages.size(), c.Warned ? 1u : 0u) << c.Typed;
        if (c.Warned) {
            EXPECT_EQ(messages[0].MessageKind, Tavo::HeadlessReporter::Kind::Warning);
            EXPECT_EQ(messages[0].Text, NotANumberWarning);
            // A refused text is left wholly selected.
            EXPECT_EQ(edit.selectedText(), edit.text());
        }
    }
    // The decimal separator outlives the loop, so it is set back to '.' for the tests that follow.
    Tavo::SetDecimalSeparator('.');
}

TEST(NumberEdit, BoundFieldIsCheckedWhenEditingEnds) {
    Tavo::ScopedHeadlessReporter reporter;
    QLineEdit edit;
    BindNumberEdit(&edit);
    edit.setText(QStringLiteral("3,25"));
    // The signal is emitted directly; under the default '.' separator the bound check turns "3,25"
    // into "3.25".
    emit edit.editingFinished();
    EXPECT_EQ(edit.text(), QStringLiteral("3.25"));
}
