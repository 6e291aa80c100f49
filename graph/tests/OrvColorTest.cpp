/*
 * Checks conversions between colour numbers and Qt colours: plain colours keep red in the low
 * byte, and system colour numbers resolve through the application palette.
 */
#include "graph/OrvColor.h"

#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

using namespace Orvanda;

TEST(OrvColor, ClassLibraryNumberingAndSystemColours) {
    EXPECT_EQ(ToQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(clBlue), QColor(0, 0, 255));
    EXPECT_EQ(ToQColor(RGBColor(1, 2, 3)), QColor(1, 2, 3));
    EXPECT_EQ(ToPixel(clLime), 0xFF00FF00u);
    EXPECT_EQ(FromQColor(QColor(10, 20, 30)), 0x1E140Au);
    EXPECT_EQ(ToQColor(clBtnFace), QGuiApplication::palette().color(QPalette::Button));
    EXPECT_EQ(ToQColor(clWindow), QGuiApplication::palette().color(QPalette::Base));
    EXPECT_EQ(ColorToRGB(clWindowText), FromQColor(QGuiApplication::palette().color(QPalette::Text)));
    // A system number outside the known indexes gives black, and a high byte of 2 is dropped,
    // leaving the low three bytes as the colour.
    EXPECT_EQ(ColorToRGB(0xFF0000FFu), clBlack); // an unknown system colour index
    EXPECT_EQ(ColorToRGB(0x02123456u), 0x123456u);
}
