#pragma once
// The opacity store of the dialogs: settings section "Forms", one value per dialog named after the
// dialog's objectName followed by "_Blend" (0..255, default 255). Errors of the store are swallowed:
// a dialog then keeps its default opacity.
//
// Dialogs with an opacity meter bind it with BindOpacityMeter: the meter starts at the stored value
// (held inside the meter's own range, so a stored 0 never hides a window), the dialog's opacity
// follows the meter, and the value is stored when the dialog closes or hides.
#include <QString>

class QSlider;
class QWidget;

inline constexpr const char* FormBlendSection = "Forms";
inline constexpr int OpaqueBlend = 255;

// The value name of a form: its objectName (its class name when it has none) and "_Blend".
QString FormBlendName(const QWidget* AForm);

// Reads the form's stored opacity into AValue (255 when none is stored, clamped to 0..255); AValue
// keeps its previous content when the store cannot be read.
void LoadFormBlend(int& AValue, const QWidget* AForm);
// Stores the form's opacity (clamped to 0..255); errors are ignored.
void SaveFormBlend(int AValue, const QWidget* AForm);

// Applies an alpha-blend value (0..255) as the window's opacity.
void ApplyFormBlend(QWidget* AForm, int AValue);

// Sets the meter from the stored value, makes the form's opacity follow the meter and stores the
// meter's value when the form closes or hides. The meter's range is the caller's (32..255 or 10..255).
void BindOpacityMeter(QWidget* AForm, QSlider* AMeter);
