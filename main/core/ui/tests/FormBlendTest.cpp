/*
 * Checks how a form's opacity, from 0 to 255, is kept in the settings under Forms and the form's
 * object name plus _Blend. A missing value loads as 255 and a saved value comes back. An
 * out-of-range or unreadable value loads as 255. A bound meter is held to its own minimum and its
 * value is stored when the form closes.
 */
#include "main/core/platform/SettingsStore.h"
#include "main/core/ui/FormBlend.h"

#include <QDialog>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

// Each test uses its own object name, so keys written by one test do not reach another.
std::unique_ptr<QDialog> Dialog(const char* AName) {
    auto dialog = std::make_unique<QDialog>();
    dialog->setObjectName(QLatin1String(AName));
    return dialog;
}

} // namespace

TEST(FormBlend, FirstLoadIsOpaqueAndASavedValueComesBack) {
    auto dialog = Dialog("fmMarkerPair");
    int value = 17;
    LoadFormBlend(value, dialog.get());
    // With no stored key, the starting 17 is overwritten with 255.
    EXPECT_EQ(value, 255);
    SaveFormBlend(120, dialog.get());
    EXPECT_EQ(Tavo::Settings().ReadString("Forms", "fmMarkerPair_Blend", ""), "120");
    value = 0;
    LoadFormBlend(value, dialog.get());
    EXPECT_EQ(value, 120);
}

TEST(FormBlend, AStoredZeroGivesTheMetersMinimumAndClosingStoresTheMeter) {
    auto dialog = Dialog("fmSolutionSorter");
    Tavo::Settings().WriteString("Forms", "fmSolutionSorter_Blend", "0");
    QSlider meter(Qt::Horizontal, dialog.get());
    meter.setRange(32, 255);
    BindOpacityMeter(dialog.get(), &meter);
    // The stored 0 is below the meter's range, so it is raised to the minimum of 32, and the
    // opacity follows at 32/255.
    EXPECT_EQ(meter.value(), 32);
    EXPECT_NEAR(dialog->windowOpacity(), 32 / 255.0, 0.01);
    meter.setValue(200);
    EXPECT_NEAR(dialog->windowOpacity(), 200 / 255.0, 0.01);
    dialog->show();
    dialog->close();
    int value = 0;
    LoadFormBlend(value, dialog.get());
    EXPECT_EQ(value, 200);
}

TEST(FormBlend, ValuesOutsideTheRangeAreHeldInsideIt) {
    auto dialog = Dialog("fmGraphProperties");
    Tavo::Settings().WriteString("Forms", "fmGraphProperties_Blend", "900");
    int value = 0;
    LoadFormBlend(value, dialog.get());
    EXPECT_EQ(value, 255);
    Tavo::Settings().WriteString("Forms", "fmGraphProperties_Blend", "abc");
    LoadFormBlend(value, dialog.get());
    EXPECT_EQ(value, 255);
}
