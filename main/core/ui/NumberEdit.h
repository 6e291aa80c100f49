#pragma once
// The check of number entry fields when the user leaves them: the text is tidied and must be a
// number; otherwise the user is warned and taken back to the field.
#include <QString>

class QLineEdit;

// Property of a number field: 1 for fields that hold integers (the fraction is dropped).
inline constexpr const char* NumberEditTagProperty = "Tag";

inline constexpr const char* NotANumberWarning =
    "The number you have entered is not a valid floating-point or integer number.";

// Checks and tidies the edit's text: trimmed and upper-cased, empty as "0", a point or comma that is
// not the decimal separator turned into it. A text that is no number stays as typed; the warning is
// shown, and the edit gets the focus back with all its text selected.
void ValidateNumberEdit(QLineEdit* ASender);

// The same check without the warning: true when the text was a number (the edit then holds it
// tidied); false when it was not (the text stays as typed, selected, and the edit has the focus).
bool TidyNumberEdit(QLineEdit* ASender);

// Runs ValidateNumberEdit whenever the user finishes editing the field.
void BindNumberEdit(QLineEdit* AEdit);
