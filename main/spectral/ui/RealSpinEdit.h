#pragma once
// A spin edit of a real setting: it shows its value in the program's general number form ("0.52",
// "5700", not "5700.000000"), takes typed numbers with either decimal separator, and keeps six
// decimals, so a value read from a file comes back as it was written.
#include <QDoubleSpinBox>

namespace Tavo {

class RealSpinEdit : public QDoubleSpinBox {
    Q_OBJECT
public:
    static constexpr int Decimals = 6;
    explicit RealSpinEdit(QWidget* AParent = nullptr);

    QString textFromValue(double AValue) const override;
    double valueFromText(const QString& AText) const override;
    QValidator::State validate(QString& AText, int& APosition) const override;
};

} // namespace Tavo
