/*
 * Checks the reading of typed dates and the dialog for a cut-off date that is built on it.
 * DialogTextToDate turns a text into a date or into nothing; AskGrenzdatum shows the caller's
 * date, writes the new one back on OK and leaves it alone on cancel. A second, read-only looking
 * date line appears only when a done date is passed. The dialog runs modally, so the tests act on
 * it through ModalScript steps, one for each time a modal window waits for input.
 */
#include "shell/dialogs/DateRange.h"

#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "shell/dialogs/DialogDateText.h"
#include "shell/dialogs/Kalender.h"
#include "support/CalendarClicks.h"
#include "support/ModalScript.h"
#include "support/TestDates.h"
#include "support/WidgetFind.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

TEST(DialogDateText, ChecksTextsAndCompletesTwoDigitYears)
{
    struct Case {
        const char* text;
        // Without a value the text must be refused.
        std::optional<QDate> expected;
    };
    // Two-digit years are completed by a window of years: 24 becomes 2024, 75 becomes 1975. Years
    // of one or three digits are refused, as are days the month does not have: 29.02. is right in
    // 2024 and wrong in 2023. Blanks around a date do no harm, but a text of dots and blanks is no
    // date.
    const Case cases[] = {
        {"15.03.2024", QDate(2024, 3, 15)},
        {" 1.2.2024 ", QDate(2024, 2, 1)},
        {"29.02.2024", QDate(2024, 2, 29)},
        {"1.1.24", QDate(2024, 1, 1)},
        {"1.1.75", QDate(1975, 1, 1)},
        {"31.02.2024", std::nullopt},
        {"29.02.2023", std::nullopt},
        {"1.1.2", std::nullopt},
        {"1.1.999", std::nullopt},
        {"15.3.", std::nullopt},
        {"", std::nullopt},
        {"  .  .    ", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<TDateTime> got = DialogTextToDate(QString::fromUtf8(c.text));
        // An ASSERT, because the comparison below reads both optionals: after it, either both hold
        // a date or neither does.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.text;
        if (got) {
            EXPECT_EQ(DateFromDateValue(*got), *c.expected) << c.text;
        }
    }
    EXPECT_EQ(NoValidDateMessage("31.02.2024"), QStringLiteral("\"31.02.2024\" ist kein gültiges Datum!"));
}

TEST(AskGrenzdatum, WithoutDoneDateOnlyTheCutOffLineShows)
{
    // Passed by reference: the dialog starts with this date, and after OK it holds the one typed.
    TDateTime date = DateOf(2024, 3, 31);
    ModalScript script{[](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle(), QStringLiteral("Grenzdatum eingeben"));
        // NoDate as the done date hides the upper line, its field as well as its label, although a
        // label text is passed.
        EXPECT_FALSE(FindChildNamed<QLineEdit>(modal, "Edit1")->isVisible());
        EXPECT_FALSE(FindChildNamed<QLabel>(modal, "lbDoneDatum")->isVisible());
        EXPECT_EQ(FindChildNamed<QLabel>(modal, "lbRgBisdatum")->text(), QStringLiteral("Stichtag"));
        EXPECT_EQ(FindChildNamed<QLineEdit>(modal, "EditBisDatum")->text(), QStringLiteral("31.03.2024"));
        // The second and third arguments of the call are the place of the dialog on the screen.
        EXPECT_EQ(modal->pos(), QPoint(140, 90));
        FindChildNamed<QLineEdit>(modal, "EditBisDatum")->setText(QStringLiteral("30.4.2024"));
        FindChildNamed<QPushButton>(modal, "OKBtn")->click();
    }};
    EXPECT_TRUE(AskGrenzdatum(date, 140, 90, NoDate, QStringLiteral("Stichtag"), QStringLiteral("erledigt")));
    EXPECT_EQ(date, DateOf(2024, 4, 30));
}

TEST(AskGrenzdatum, InvalidTextKeepsTheDialogOpenAndCancelKeepsTheDate)
{
    ScopedMessageScript boxes;
    TDateTime date = DateOf(2024, 3, 31);
    // The first step presses OK on a date that does not exist. The second can run only because the
    // dialog is still open, and it has to cancel, or the call would not return.
    ModalScript script{
        [](QWidget* modal) {
            EXPECT_TRUE(FindChildNamed<QLineEdit>(modal, "Edit1")->isVisible());
            EXPECT_EQ(FindChildNamed<QLineEdit>(modal, "Edit1")->text(), QStringLiteral("29.02.2024"));
            EXPECT_EQ(FindChildNamed<QLabel>(modal, "lbDoneDatum")->text(), QStringLiteral("erledigt"));
            FindChildNamed<QLineEdit>(modal, "EditBisDatum")->setText(QStringLiteral("31.02.2024"));
            FindChildNamed<QPushButton>(modal, "OKBtn")->click();
        },
        [](QWidget* modal) {
            EXPECT_TRUE(modal->isVisible());
            // The refused text is selected, to be typed over.
            EXPECT_EQ(FindChildNamed<QLineEdit>(modal, "EditBisDatum")->selectedText(),
                QStringLiteral("31.02.2024"));
            FindChildNamed<QPushButton>(modal, "CancelBtn")->click();
        }};
    EXPECT_FALSE(AskGrenzdatum(
        date, 10, 10, DateOf(2024, 2, 29), QStringLiteral("Stichtag"), QStringLiteral("erledigt")));
    // The refused text must not reach the caller's date, neither at OK nor at the later cancel.
    EXPECT_EQ(date, DateOf(2024, 3, 31));
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("\"31.02.2024\" ist kein gültiges Datum!")});
}

TEST(AskGrenzdatum, DoubleClickOpensTheCalendarWithTheMemberDate)
{
    CreateKalenderForm();
    TDateTime date = DateOf(2024, 3, 31);
    QDate calendarShown;
    QPoint calendarPos;
    QPoint dialogPos;
    // Three steps for two windows: the date dialog, the calendar above it, and the date dialog
    // again once the calendar has closed.
    ModalScript script{
        [&](QWidget* modal) {
            // Kept for the check after the call, when the dialog no longer exists.
            dialogPos = modal->pos();
            // A typed but unconfirmed text does not reach the calendar.
            FindChildNamed<QLineEdit>(modal, "EditBisDatum")->setText(QStringLiteral("01.01.2020"));
            // Posted: the calendar's own modal loop must not run inside this step.
            QTimer::singleShot(0, modal, [modal] {
                auto* edit = FindChildNamed<QLineEdit>(modal, "EditBisDatum");
                DoubleClickAt(edit, edit->rect().center());
            });
        },
        [&](QWidget* modal) {
            EXPECT_EQ(modal, F_Kalender);
            // Still 31.03.2024: the calendar starts from the dialog's stored date and not from the
            // 01.01.2020 typed in the first step.
            calendarShown = F_Kalender->Calendar->selectedDate();
            calendarPos = F_Kalender->pos();
            // The double click on a day both picks it and closes the calendar, which lets the
            // third step run.
            DoubleClickCalendarDay(F_Kalender->Calendar, QDate(2024, 3, 15));
        },
        [](QWidget* modal) {
            EXPECT_EQ(FindChildNamed<QLineEdit>(modal, "EditBisDatum")->text(), QStringLiteral("15.03.2024"));
            FindChildNamed<QPushButton>(modal, "OKBtn")->click();
        }};
    EXPECT_TRUE(AskGrenzdatum(date, 50, 60, NoDate, QStringLiteral("Stichtag"), QString()));
    EXPECT_EQ(calendarShown, QDate(2024, 3, 31));
    // The calendar opens at a fixed distance from the dialog, 32 to the right and 128 down, so it
    // is measured from the dialog's real place.
    EXPECT_EQ(calendarPos, dialogPos + QPoint(32, 128));
    EXPECT_EQ(date, DateOf(2024, 3, 15));
    FreeKalenderForm();
}
