/*
 * Drives the VAT rate window through a whole entry: a row is inserted with the navigator, filled
 * in, given a start date from the calendar, posted and printed to PDF. A second test reads the
 * captions of the two print buttons. Dialogs are answered by modal scripts, which are set up
 * before the click that opens the dialog.
 */
#include "masterdata/reference/MwstForm.h"

#include "RefTableFixture.h"
#include "core/base/DateValue.h"
#include "core/data/Datamod1.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/grid/DbGrid.h"
#include "printforms/frame/SimpleListReports.h"
#include "shell/dialogs/Kalender.h"
#include "support/ControlRoads.h"

#include <QDate>
#include <QPushButton>

// The window shows the stored rates; a new rate gets the default period, a date from the
// calendar, and is printed in the list.
TEST_F(RefTableTest, VatWindowShowsTheRatesAndTakesANewRateWithItsPeriod)
{
    auto w = openWindow(MwstFormConfig());
    EXPECT_EQ(w->objectName(), QStringLiteral("F_Mwst"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Mehrwertsteuer-Sätze"));
    EXPECT_EQ(w->Grid->objectName(), QStringLiteral("GridMwst"));
    Table* t = w->table();
    EXPECT_EQ(t, dm().TabMwst);
    // Later checks compare with this count, so they hold for three or more rows at the start.
    const int before = t->recordCount();
    EXPECT_GE(before, 3) << "the three rows of the new client";
    EXPECT_EQ(w->Grid->model()->rowCount(), before);
    const QStringList titles{"Kennz.", "Kurzname", "Bezeichnung", "Satz", "Gueltig von", "Gueltig bis"};
    for (int c = 0; c < titles.size(); ++c)
        EXPECT_EQ(w->Grid->column(c).title, titles.at(c));

    ASSERT_TRUE(w->DBNavigator->btnClick(DbNavigator::Insert));
    EXPECT_EQ(t->fieldByName(QStringLiteral("Mwst_GueltigVon"))->asDate(), QDate(2000, 1, 1));
    EXPECT_EQ(t->fieldByName(QStringLiteral("Mwst_GueltigBis"))->asDate(), QDate(2100, 12, 31));
    t->fieldByName(QStringLiteral("Mwst_Nr"))->setAsInteger(2);
    t->fieldByName(QStringLiteral("Mwst_Kurz"))->setAsString(QStringLiteral("erm7"));
    t->fieldByName(QStringLiteral("Mwst_Lang"))->setAsString(QStringLiteral("Ermäßigt Übergang"));
    t->fieldByName(QStringLiteral("Mwst_Satz"))->setAsFloat(7.0);

    // "Gueltig von" from the calendar; "Kennz." opens nothing.
    CreateKalenderForm();
    DoubleClickColumn(w->Grid, 0);
    // The step runs while the calendar is open, so the script has to exist before the double click
    // on column 4.
    ModalScript pick({[](QWidget* modal) {
        ASSERT_EQ(modal, F_Kalender);
        F_Kalender->SetDate(DateValueFromDate(QDate(2024, 7, 1)));
        F_Kalender->BitBtn1->click();
    }});
    DoubleClickColumn(w->Grid, 4);
    // No step left proves that the calendar did open and was answered.
    EXPECT_EQ(pick.remaining(), 0);
    FreeKalenderForm();
    EXPECT_EQ(t->fieldByName(QStringLiteral("Mwst_GueltigVon"))->asDate(), QDate(2024, 7, 1));
    w->ActionPost->trigger();
    // A refused post would leave the table in its insert state; the box texts then tell the
    // reason.
    ASSERT_EQ(t->state(), dsBrowse) << boxes->texts().join(u'|').toStdString();
    EXPECT_EQ(t->recordCount(), before + 1);
    EXPECT_EQ(w->Grid->model()->rowCount(), before + 1);
    EXPECT_EQ(storedRows("Mwstsatz.DB", "Mwst_Kurz", QStringLiteral("erm7")), 1);

    // The variant has to be registered before the print click, otherwise the choice has no entry
    // for the script to pick.
    addListVariant(49001, CreateTQRMwstList1);
    ModalScript choose({chooseFirstVariant()});
    w->sbtnPrintClick(1);
    ASSERT_EQ(outputs, 1);
    const QString text = pages.join(QString());
    EXPECT_TRUE(text.contains(QString::fromUtf8("Ermäßigt Übergang"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("01.07.2024"))) << text.toStdString();
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
}

// The VAT window's print buttons carry their own shortcut letters.
TEST_F(RefTableTest, VatWindowPrintButtonsUseTheirOwnShortcuts)
{
    // The letter after the ampersand is the shortcut, so U prints and H opens the preview.
    auto w = openWindow(MwstFormConfig());
    EXPECT_EQ(w->sbtnPrint->text(), QStringLiteral("Dr&uck"));
    EXPECT_EQ(w->sbtnPreview->text(), QStringLiteral("Vorsc&hau"));
}
