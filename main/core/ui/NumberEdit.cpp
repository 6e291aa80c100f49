/*
 * Validates number line edits through one shared check. It trims, upper-cases and tidies the text,
 * then parses it with the program's number parser; on failure it can warn, then gives the field
 * the focus back and selects its text. ValidateNumberEdit warns, TidyNumberEdit stays silent, and
 * BindNumberEdit connects the warning version to editingFinished.
 */
#include "main/core/ui/NumberEdit.h"

#include "main/core/messages/MessageBoxes.h"
#include "main/core/platform/Numbers.h"

#include <QLineEdit>

namespace {

bool CheckNumberEdit(QLineEdit* ASender, bool AWarn) {
    if (!ASender) return false;
    QString text = ASender->text().trimmed().toUpper();
    if (text.isEmpty()) text = QStringLiteral("0");
    const QChar separator = QLatin1Char(Tavo::DecimalSeparator());
    // Only the first point, or failing that the first comma, is swapped when the separator is
    // absent; with ',' as separator, "1.5" becomes "1,5".
    if ((text.contains(QLatin1Char('.')) || text.contains(QLatin1Char(','))) && !text.contains(separator)) {
        const qsizetype point = text.indexOf(QLatin1Char('.'));
        if (point >= 0)
            text[point] = QLatin1Char(',');
        else
            text[text.indexOf(QLatin1Char(','))] = QLatin1Char('.');
    }
    double value = 0;
    if (!Tavo::TryStrToFloat(text.toStdString(), value)) {
        if (AWarn) Tavo::ShowWarning(NotANumberWarning);
        ASender->setFocus();
        ASender->selectAll();
        return false;
    }
    const qsizetype at = text.indexOf(separator);
    // Integer fields (Tag 1) are cut at the separator, so "3,7" is stored as "3".
    if (ASender->property(NumberEditTagProperty).toInt() == 1 && at >= 0) text.truncate(at);
    ASender->setText(text);
    return true;
}

} // namespace

void ValidateNumberEdit(QLineEdit* ASender) { CheckNumberEdit(ASender, true); }

bool TidyNumberEdit(QLineEdit* ASender) { return CheckNumberEdit(ASender, false); }

void BindNumberEdit(QLineEdit* AEdit) {
    QObject::connect(AEdit, &QLineEdit::editingFinished, AEdit, [AEdit] { ValidateNumberEdit(AEdit); });
}
