/*
 * Checks the security question that shows eight digits and accepts nothing but the same digits
 * typed backwards. The generator is tested alone first, then the dialog with answers set directly,
 * and at last with real key strokes. Since the digits are random, each answer is worked out from
 * the text the open dialog shows.
 */
#include "shell/rights/CheckPW.h"

#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "support/ModalScript.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

// Works on its own copy of the text, so the caller's string keeps its order.
QString reversed(QString s)
{
    std::reverse(s.begin(), s.end());
    return s;
}

} // namespace

TEST(CheckPW, DigitsAreAPermutationEndingWithEight)
{
    // The digits are random, so one call proves little; twenty make a wrong last digit or a
    // repeated one likely to show.
    for (int i = 0; i < 20; ++i) {
        const QString digits = MakeSecurityDigits();
        QString sorted = digits;
        std::sort(sorted.begin(), sorted.end());
        // Sorting a permutation of 1 to 8 gives exactly this text, so a repeated, absent or
        // foreign digit fails here.
        EXPECT_EQ(sorted, QStringLiteral("12345678")) << digits.toStdString();
        EXPECT_TRUE(digits.endsWith(QLatin1Char('8'))) << digits.toStdString();
    }
}

TEST(CheckPW, OnlyTheExactReversalIsRight)
{
    struct Case {
        const char* name;
        // A function and not a fixed text, as the right answer is known only once the dialog shows
        // its digits.
        std::function<QString(const QString& shown)> answer;
        bool clickOk;
        bool result;
        bool errorBox;
    };
    // "shown as is" can never be right by chance: eight different digits never read the same
    // backwards. "cancelled" gives the right answer and still expects false, with no error box.
    const Case cases[] = {
        {"reversed", [](const QString& s) { return reversed(s); }, true, true, false},
        {"shown as is", [](const QString& s) { return s; }, true, false, true},
        {"empty", [](const QString&) { return QString(); }, true, false, true},
        {"with a blank", [](const QString& s) { return reversed(s) + QLatin1Char(' '); }, true, false, true},
        {"cancelled", [](const QString& s) { return reversed(s); }, false, false, false},
    };
    for (const Case& c : cases) {
        ScopedMessageScript boxes;
        QString shown;
        ModalScript script{[&](QWidget* modal) {
            EXPECT_EQ(modal->windowTitle(), QStringLiteral("Sicherheitsabfrage"));
            shown = modal->findChild<QLineEdit*>(QStringLiteral("EditVorgabe"))->text();
            EXPECT_TRUE(modal->findChild<QLineEdit*>(QStringLiteral("EditAntwort"))->text().isEmpty());
            modal->findChild<QLineEdit*>(QStringLiteral("EditAntwort"))->setText(c.answer(shown));
            modal->findChild<QPushButton*>(c.clickOk ? QStringLiteral("OKBtn") : QStringLiteral("CancelBtn"))
                ->click();
        }};
        EXPECT_EQ(AskSecurityDigits(), c.result) << c.name;
        EXPECT_EQ(shown.size(), 8) << c.name;
        if (c.errorBox)
            EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Die Eingabe ist nicht korrekt!")})
                << c.name;
        else
            EXPECT_EQ(boxes->count(), 0) << c.name;
    }
}

// The answer field has the focus and Return confirms, as a user types it.
TEST(CheckPW, TypedAnswerConfirmedWithReturn)
{
    ScopedMessageScript boxes;
    QString focused;
    ModalScript script{[&](QWidget* modal) {
        modal->activateWindow();
        // Key strokes go to the widget that has the focus, and there is none until the window is
        // active. A window that never becomes active gives a null field, handled below like a
        // wrong focus.
        QWidget* field = QTest::qWaitForWindowActive(modal) ? QApplication::focusWidget() : nullptr;
        focused = field ? field->objectName() : QString();
        // Closes the dialog when the focus is elsewhere. Otherwise AskSecurityDigits would not
        // return and the test would hang instead of failing.
        if (focused != QStringLiteral("EditAntwort")) {
            static_cast<QDialog*>(modal)->reject();
            return;
        }
        const QString shown = modal->findChild<QLineEdit*>(QStringLiteral("EditVorgabe"))->text();
        QTest::keyClicks(field, reversed(shown));
        QTest::keyClick(field, Qt::Key_Return);
    }};
    EXPECT_TRUE(AskSecurityDigits());
    EXPECT_EQ(focused, QStringLiteral("EditAntwort"));
    EXPECT_EQ(boxes->count(), 0);
}
