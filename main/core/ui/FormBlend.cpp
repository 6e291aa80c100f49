/*
 * Keeps each form's window opacity as a 0..255 integer in the settings store and ties a slider to
 * it. BindOpacityMeter loads the stored value into the slider, applies the slider's value, lets
 * later moves apply, and installs a filter that stores the value when the form closes or hides.
 * Reads and writes clamp to 0..255 and swallow store exceptions.
 */
#include "main/core/ui/FormBlend.h"

#include "main/core/OrvException.h"
#include "main/core/platform/SettingsStore.h"

#include <QEvent>
#include <QPointer>
#include <QSlider>
#include <QWidget>

#include <algorithm>

namespace {

// 300 gives 255 and -5 gives 0.
int ClampBlend(int AValue) { return std::clamp(AValue, 0, OpaqueBlend); }

// Stores the meter's value when the watched form closes or hides (a dialog that ends is hidden).
class BlendSaver : public QObject {
public:
    BlendSaver(QWidget* AForm, QSlider* AMeter) : QObject(AForm), FForm(AForm), FMeter(AMeter) {}

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
        // Close and Hide both save; the QPointer skips the save once the slider is gone.
        if (AWatched == FForm && FMeter && (AEvent->type() == QEvent::Close || AEvent->type() == QEvent::Hide))
            SaveFormBlend(FMeter->value(), FForm);
        // False lets the form still receive every event.
        return false;
    }

private:
    QWidget* FForm;
    QPointer<QSlider> FMeter;
};

} // namespace

QString FormBlendName(const QWidget* AForm) {
    QString name = AForm ? AForm->objectName() : QString();
    // A form without objectName uses its class name; a null form gives just "_Blend".
    if (name.isEmpty() && AForm) name = QString::fromLatin1(AForm->metaObject()->className());
    return name + QStringLiteral("_Blend");
}

void LoadFormBlend(int& AValue, const QWidget* AForm) {
    try {
        const std::string name = FormBlendName(AForm).toStdString();
        AValue = ClampBlend(Tavo::Settings().ReadInteger(FormBlendSection, name, OpaqueBlend));
    } catch (const Orvanda::OrvException&) {
    } catch (const std::exception&) {
    }
}

void SaveFormBlend(int AValue, const QWidget* AForm) {
    try {
        Tavo::Settings().WriteInteger(FormBlendSection, FormBlendName(AForm).toStdString(), ClampBlend(AValue));
    } catch (const Orvanda::OrvException&) {
    } catch (const std::exception&) {
    }
}

void ApplyFormBlend(QWidget* AForm, int AValue) {
    // A value of 200 gives an opacity of 200/255, about 0.78.
    if (AForm) AForm->setWindowOpacity(ClampBlend(AValue) / double(OpaqueBlend));
}

void BindOpacityMeter(QWidget* AForm, QSlider* AMeter) {
    if (!AForm || !AMeter) return;
    int value = OpaqueBlend;
    LoadFormBlend(value, AForm);
    AMeter->setValue(value); // the slider keeps it inside its own range
    // The slider's value, not the stored one, is applied: a stored 0 on a 32..255 slider applies
    // 32.
    ApplyFormBlend(AForm, AMeter->value());
    // The form is the connection's context, so the connection ends with the form.
    QObject::connect(AMeter, &QSlider::valueChanged, AForm, [AForm](int AValue) { ApplyFormBlend(AForm, AValue); });
    AForm->installEventFilter(new BlendSaver(AForm, AMeter));
}
