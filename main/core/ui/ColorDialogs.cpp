/*
 * Keeps one answer function in a static. ExecColorDialog either shows the dialog or hands it,
 * already set up, to that function.
 */
#include "main/core/ui/ColorDialogs.h"

namespace {

ColorDialogAnswer& InstalledAnswer() {
    // A function-local static, built on first use.
    static ColorDialogAnswer answer;
    return answer;
}

} // namespace

std::optional<QColor> ExecColorDialog(QWidget* AOwner, const QColor& AInitial) {
    QColorDialog dialog(AInitial, AOwner);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // An empty std::function tests false, so the dialog is shown.
    if (const ColorDialogAnswer& answer = InstalledAnswer()) return answer(dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.selectedColor();
}

ColorDialogAnswer InstallColorDialogAnswer(ColorDialogAnswer AAnswer) {
    ColorDialogAnswer previous = std::move(InstalledAnswer());
    InstalledAnswer() = std::move(AAnswer);
    return previous;
}
