/*
 * Checks the control helpers: colour numbers read as BGR with special values mapped to palette
 * roles, and Qt keys mapped to virtual key numbers and modifiers to a shift mask. It also checks
 * that KeyCodeEvent hooks write through references to the raiser's values.
 */
#include "controls/ControlEvents.h"
#include "controls/OleColor.h"

#include <gtest/gtest.h>

using namespace lv::controls;

TEST(ControlColors, PlainValuesAreBgrAndSystemValuesFollowThePalette)
{
    QPalette palette;
    palette.setColor(QPalette::Base, QColor(1, 2, 3));
    palette.setColor(QPalette::Text, QColor(4, 5, 6));
    // The low byte is red, so 0x0000FF is pure red and 0x123456 has red 0x56 and blue 0x12.
    EXPECT_EQ(toColor(0x0000FF, palette), QColor(255, 0, 0));
    EXPECT_EQ(toColor(0xFF0000, palette), QColor(0, 0, 255));
    EXPECT_EQ(toColor(0x123456, palette), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(toColor(kSystemWindowBackground, palette), QColor(1, 2, 3));
    EXPECT_EQ(toColor(kSystemWindowText, palette), QColor(4, 5, 6));
    EXPECT_EQ(fromColor(QColor(0x56, 0x34, 0x12)), 0x123456);
    // A plain colour value, white here, maps to no palette role.
    EXPECT_FALSE(systemColorRole(0xFFFFFF));
}

TEST(ControlKeys, KeyCodesAreTheVirtualKeyNumbers)
{
    const struct {
        int qtKey;
        qint16 code;
    } cases[] = {
        {Qt::Key_Up, 38}, {Qt::Key_Down, 40}, {Qt::Key_Return, 13}, {Qt::Key_Enter, 13},
        {Qt::Key_5, 53},  {Qt::Key_A, 65},    {Qt::Key_F1, 112},    {Qt::Key_Backspace, 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(virtualKeyCode(c.qtKey), c.code) << c.qtKey;
    // Shift gives 1 and Alt 4, so together they make 5.
    EXPECT_EQ(shiftState(Qt::ShiftModifier | Qt::AltModifier), 5);
}

TEST(ControlKeys, AHookWritesBackIntoTheRaisersArguments)
{
    KeyCodeEvent event;
    qint16 code = 38;
    qint16 shift = 0;
    event.raise(code, shift); // no hook: nothing happens
    EXPECT_EQ(code, 38);
    // The hook takes both values by reference, so its writes reach code and shift.
    event.set([](qint16& KeyCode, qint16& Shift) {
        KeyCode = 0;
        Shift = 1;
    });
    event.raise(code, shift);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(shift, 1);
}
