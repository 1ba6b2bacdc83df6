// The keys a message box takes as its own answer it or move between its buttons; every other key
// typed at it, a capital among them, is text for the field it came up over.
#include "platform/ui/keys/BoxKeys.h"

#include <QMessageBox>

#include <gtest/gtest.h>

#include <algorithm>

// Feeds a table of key, modifiers and button letters to BoxKeys::taken, then checks that
// BoxKeys::accelerators draws such a list of letters from a real message box. The two halves meet
// in that list: what accelerators returns has the form taken expects as its third argument.
TEST(BoxKeys, AnswersAndMovesAreTheBoxsEveryOtherKeyIsText)
{
    const QList<int> jaNein{Qt::Key_J, Qt::Key_N};
    const struct {
        const char* name;
        int key;
        // The modifiers can turn the answer for one key: J with jaNein is taken plain or with Alt,
        // but not with Ctrl. Alt takes even X, which no button has, yet Ctrl and Alt together
        // leave the key as text.
        Qt::KeyboardModifiers modifiers;
        QList<int> accelerators;
        bool taken;
    } cases[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier, jaNein, true},
        {"Enter of the keypad", Qt::Key_Enter, Qt::KeypadModifier, {}, true},
        {"Space", Qt::Key_Space, Qt::NoModifier, jaNein, true},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, {}, true},
        {"j of Ja", Qt::Key_J, Qt::NoModifier, jaNein, true},
        {"n of Nein", Qt::Key_N, Qt::NoModifier, jaNein, true},
        {"Alt+J", Qt::Key_J, Qt::AltModifier, jaNein, true},
        {"Alt+x, no button's", Qt::Key_X, Qt::AltModifier, jaNein, true},
        {"Tab to the next button", Qt::Key_Tab, Qt::NoModifier, jaNein, true},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, jaNein, true},
        {"Right", Qt::Key_Right, Qt::NoModifier, jaNein, true},
        {"a capital N", Qt::Key_N, Qt::ShiftModifier, jaNein, false},
        {"the Shift before a capital", Qt::Key_Shift, Qt::ShiftModifier, jaNein, false},
        {"a letter of no button", Qt::Key_S, Qt::NoModifier, jaNein, false},
        {"j at a box with no Ja", Qt::Key_J, Qt::NoModifier, {}, false},
        {"a digit", Qt::Key_1, Qt::NoModifier, jaNein, false},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, jaNein, false},
        {"Ctrl+J", Qt::Key_J, Qt::ControlModifier, jaNein, false},
        {"AltGr as Ctrl+Alt", Qt::Key_At, Qt::ControlModifier | Qt::AltModifier, jaNein, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BoxKeys::taken(c.key, c.modifiers, c.accelerators), c.taken);
    }
}

TEST(BoxKeys, TheLettersOfABoxAreThoseOfItsButtons)
{
    // The box is never shown, so its letters must be readable from the buttons alone.
    QMessageBox box;
    box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
    box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
    // Without an ampersand this button has no mnemonic, so the expected list stays at two letters.
    box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    QList<int> letters = BoxKeys::accelerators(&box);
    // Sorting keeps the order of the buttons out of the comparison.
    std::sort(letters.begin(), letters.end());
    EXPECT_EQ(letters, QList<int>({Qt::Key_J, Qt::Key_N}));
    EXPECT_TRUE(BoxKeys::accelerators(nullptr).isEmpty());
}
