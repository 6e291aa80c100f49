/*
 * Adapts QDoubleSpinBox to the program's number format. Values are rounded to Decimals places and
 * shown through FloatToStr, typed text is parsed with either decimal separator, and a typed number
 * counts as acceptable only when it lies within the range.
 */
#include "main/spectral/ui/RealSpinEdit.h"

#include "main/core/platform/Numbers.h"

#include <cmath>

namespace Tavo {

RealSpinEdit::RealSpinEdit(QWidget* AParent) : QDoubleSpinBox(AParent) {
    setDecimals(Decimals);
    // With keyboard tracking off, the value is committed only on Enter or focus loss, not on each
    // keystroke.
    setKeyboardTracking(false);
}

QString RealSpinEdit::textFromValue(double AValue) const {
    const double scale = std::pow(10.0, Decimals);
    return QString::fromStdString(FloatToStr(std::round(AValue * scale) / scale));
}

double RealSpinEdit::valueFromText(const QString& AText) const {
    double value = 0;
    // Unparsable text keeps the current value.
    return TryStrToFloatAnySeparator(AText.toStdString(), value) ? value : this->value();
}

QValidator::State RealSpinEdit::validate(QString& AText, int&) const {
    double value = 0;
    // Intermediate rather than Invalid lets the user keep typing through partial or out-of-range
    // text.
    if (!TryStrToFloatAnySeparator(AText.toStdString(), value) || AText.trimmed().isEmpty())
        return QValidator::Intermediate;
    return value >= minimum() && value <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

} // namespace Tavo
