/*
 * Checks the dialog for a date range, both through EnterDateRange, which hands the dates back
 * through its arguments, and on a TF_DateRangeDlg directly. The dialog holds each date twice, as a
 * member and as the text of a field; ShowDates carries the members into the fields, and typing a
 * complete date carries it back. The tests follow this exchange through typing, refused input and
 * the calendar. The calendar is one shared form, which must be created before a double click and
 * freed afterwards.
 */
#include "shell/dialogs/DateRangeDlg.h"

#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "shell/dialogs/Kalender.h"
#include "support/CalendarClicks.h"
#include "support/ModalScript.h"
#include "support/TestDates.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace
{

// Gives null for an unknown name, and the callers use the result unchecked, so the names must
// match the dialog's object names.
QLineEdit* edit(QWidget* modal, const char* name)
{
    return modal->findChild<QLineEdit*>(QLatin1String(name));
}

void clickOk(QWidget* modal)
{
    modal->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
}

} // namespace

TEST(EnterDateRange, PresetsLabelAndHandsBackTheTypedRange)
{
    TDateTime from = DateOf(2024, 1, 1);
    TDateTime to = DateOf(2024, 1, 31);
    ModalScript script{[](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle(), QStringLiteral("Datumsbereich eingeben"));
        EXPECT_EQ(modal->findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("RA-Liste"));
        EXPECT_EQ(edit(modal, "EditVonDatum")->text(), QStringLiteral("01.01.2024"));
        EXPECT_EQ(edit(modal, "EditBisDatum")->text(), QStringLiteral("31.01.2024"));
        // Short forms are accepted: "1.12.23" must come back as 1 December 2023 and "15.1.2024" as
        // 15 January 2024.
        edit(modal, "EditVonDatum")->setText(QStringLiteral("1.12.23"));
        edit(modal, "EditBisDatum")->setText(QStringLiteral("15.1.2024"));
        clickOk(modal);
    }};
    EXPECT_TRUE(EnterDateRange(from, to, 122, 128, QStringLiteral("RA-Liste")));
    EXPECT_EQ(from, DateOf(2023, 12, 1));
    EXPECT_EQ(to, DateOf(2024, 1, 15));
}

TEST(EnterDateRange, FromDateLaterThanToMovesTheEndAlong)
{
    TF_DateRangeDlg dlg;
    // Used without EnterDateRange, the dialog gets its dates by hand, and the fields show them
    // only after ShowDates.
    dlg.VonDatum = DateOf(2024, 1, 1);
    dlg.BisDatum = DateOf(2024, 1, 31);
    dlg.ShowDates();
    // Half-typed texts change nothing; an earlier date leaves the end alone.
    for (const char* text : {"1", "15.2", "15.2.2", "15.1.2024"}) {
        // Setting the text raises the same change signal as typing. The first three texts are no
        // complete dates; the fourth is one, but lies before the end of 31.01.2024.
        dlg.EditVonDatum->setText(QLatin1String(text));
        EXPECT_EQ(dlg.BisDatum, DateOf(2024, 1, 31)) << text;
    }
    // 15 February lies after the end of 31 January, so the end moves to the same day, in the
    // member as well as in its field.
    dlg.EditVonDatum->setText(QStringLiteral("15.02.2024"));
    EXPECT_EQ(dlg.BisDatum, DateOf(2024, 2, 15));
    EXPECT_EQ(dlg.EditBisDatum->text(), QStringLiteral("15.02.2024"));

    // The empty date value shows as 30.12.1899.
    dlg.VonDatum = NoDate;
    dlg.BisDatum = NoDate;
    dlg.ShowDates();
    EXPECT_EQ(dlg.EditVonDatum->text(), QStringLiteral("30.12.1899"));
}

TEST(EnterDateRange, ChecksRefuseBadTextsAndAReversedRange)
{
    struct Case {
        const char* von;
        const char* bis;
        const char* error;
    };
    // The first date is checked before the second: "xx" and "yy" give one message, about "xx". The
    // order of the two is compared only when both are dates, as in the last case.
    const Case cases[] = {
        {"31.02.2024", "01.03.2024", "\"31.02.2024\" ist kein gültiges Datum!"},
        {"01.03.2024", "1.1.999", "\"1.1.999\" ist kein gültiges Datum!"},
        {"xx", "yy", "\"xx\" ist kein gültiges Datum!"},
        {"02.03.2024", "01.03.2024", "Das Enddatum darf nicht kleiner sein als das Anfangsdatum!"},
    };
    for (const Case& c : cases) {
        ScopedMessageScript boxes;
        TDateTime from = DateOf(2024, 1, 1);
        TDateTime to = DateOf(2024, 1, 31);
        // OK is refused, so the dialog stays open and the second step meets the same dialog. That
        // step cancels it, as EnterDateRange would otherwise not return.
        ModalScript script{[&](QWidget* modal) {
                               edit(modal, "EditVonDatum")->setText(QLatin1String(c.von));
                               edit(modal, "EditBisDatum")->setText(QLatin1String(c.bis));
                               clickOk(modal);
                           },
            [](QWidget* modal) {
                EXPECT_TRUE(modal->isVisible());
                modal->findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
            }};
        EXPECT_FALSE(EnterDateRange(from, to, 0, 0, QStringLiteral("x"))) << c.von;
        EXPECT_EQ(boxes->texts(), QStringList{QString::fromUtf8(c.error)}) << c.von;
        // After a refusal and a cancel the caller's dates must be unchanged, although other texts
        // stood in the fields.
        EXPECT_EQ(from, DateOf(2024, 1, 1));
        EXPECT_EQ(to, DateOf(2024, 1, 31));
    }
}

TEST(EnterDateRange, DoubleClickPicksEachDateInTheCalendar)
{
    // Must come before the first double click, since the dialog opens this shared form and the
    // steps below reach it through F_Kalender.
    CreateKalenderForm();
    TF_DateRangeDlg dlg;
    dlg.VonDatum = DateOf(2024, 1, 1);
    dlg.BisDatum = DateOf(2024, 1, 31);
    dlg.ShowDates();
    dlg.show();
    // The double click is sent to a place in the window, so the window has to be on the screen
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QDate shown;
    {
        // The block ends this script before the next one is set up. The double click returns only
        // after the calendar has closed, so the script must stand before it.
        ModalScript script{[&](QWidget*) {
            shown = F_Kalender->Calendar->selectedDate();
            DoubleClickCalendarDay(F_Kalender->Calendar, QDate(2024, 1, 20));
        }};
        DoubleClickAt(dlg.EditBisDatum, dlg.EditBisDatum->rect().center());
    }
    // The calendar opens on the date of the field that was clicked, here the end of the range and
    // not its beginning.
    EXPECT_EQ(shown, QDate(2024, 1, 31));
    EXPECT_EQ(dlg.BisDatum, DateOf(2024, 1, 20));
    EXPECT_EQ(dlg.EditBisDatum->text(), QStringLiteral("20.01.2024"));
    // Cancelling the calendar puts the member date back over a typed text.
    dlg.EditVonDatum->setText(QStringLiteral("05.01.20"));
    {
        ModalScript script{[](QWidget*) { QTest::mouseClick(F_Kalender->BitBtn2, Qt::LeftButton); }};
        DoubleClickAt(dlg.EditVonDatum, dlg.EditVonDatum->rect().center());
    }
    EXPECT_EQ(dlg.VonDatum, DateOf(2024, 1, 1));
    EXPECT_EQ(dlg.EditVonDatum->text(), QStringLiteral("01.01.2024"));
    FreeKalenderForm();
}
