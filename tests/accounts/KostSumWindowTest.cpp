/*
 * Checks the two cost windows, one listing objects with their cost types and the other cost types
 * with their objects. The fixture books a few costs, and showMarch2026 opens a window on a month
 * with known sums. The tests then switch between month, year and total and read the head and
 * detail tables that feed the grids. Spreading overhead from the window to the objects, the rights
 * behind the menu and the month names are covered as well.
 */
#include "CostsFixture.h"
#include "accounts/costs/ChooseKey.h"
#include "accounts/costs/KostSumK.h"
#include "accounts/costs/KostsumO.h"
#include "platform/db/values/Field.h"
#include "platform/ui/grid/DbGrid.h"
#include "support/ModalScript.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>

namespace
{

// A copy of one head row, so that values can be compared after the table has moved on.
struct HeadRow {
    int nr;
    QString name;
    double diff;
    double saldo;
};

// The head grid's rows: the number and name of the grid's key, period costs and balance.
QList<HeadRow> HeadRows(KostSumWindow& window, bool perObject)
{
    QList<HeadRow> rows;
    Table& t = *window.head();
    // Walks the window's own table and leaves it behind the last row, so a test that needs a
    // current row has to locate it again afterwards.
    for (t.first(); !t.eof(); t.next())
        rows.append({t.fieldByName(perObject ? QStringLiteral("K_ObjektNr") : QStringLiteral("K_Kostart"))
                         ->asInteger(),
            t.fieldByName(perObject ? QStringLiteral("ObjektName") : QStringLiteral("KostartName"))
                ->asString(),
            t.fieldByName(QStringLiteral("Diff"))->asFloat(),
            t.fieldByName(QStringLiteral("Saldo"))->asFloat()});
    return rows;
}

// Keeps the order of the rows, so comparing the numbers checks the sorting too.
QList<int> Numbers(const QList<HeadRow>& rows)
{
    QList<int> numbers;
    for (const HeadRow& r : rows)
        numbers.append(r.nr);
    return numbers;
}

} // namespace

// Object 1 with additions 100.00, stock 30.00 and revenues 120.00 of material in March 2026, 20.00
// of material on the main store in March, object 2 with 50.00 without cost type in January 2026.
class KostSumWindowTest : public CostsFixture
{
protected:
    // Objects are booked by id, 101 and 102, and show up in the windows as numbers 1 and 2; id 0
    // is the main store. The amounts are additions, stock and revenues in this order.
    void SetUp() override
    {
        CostsFixture::SetUp();
        book(101, kMaterial, QDate(2026, 3, 5), 100, 30, 120);
        book(0, kMaterial, QDate(2026, 3, 6), 20, 0, 0);
        book(102, 0, QDate(2026, 1, 7), 50, 0, 0);
    }

    // The tables have to be open before the period is set. The combo box counts from 0, so index 2
    // is March.
    static void showMarch2026(KostSumWindow& window)
    {
        window.openTables();
        window.UpDownJahr->setValue(2026);
        window.ComboMonat->setCurrentIndex(2);
    }
};

TEST_F(KostSumWindowTest, ObjectSumsPerMonthYearAndAllTime)
{
    TF_KostsumO window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Objektkosten"));
    EXPECT_TRUE(window.btnMonat->isChecked());
    showMarch2026(window);
    QList<HeadRow> rows = HeadRows(window, true);
    // Object 2 is missing because its one booking is in January.
    ASSERT_EQ(Numbers(rows), (QList<int>{0, 1}));
    EXPECT_EQ(rows[0].name, QStringLiteral("Hauptlager"));
    EXPECT_EQ(rows[1].name, QStringLiteral("OBJEKT1"));
    // Period costs are additions less stock, 100 - 30 = 70, and the balance is revenues less these
    // costs, 120 - 70 = 50.
    EXPECT_DOUBLE_EQ(rows[1].diff, 70.0);
    EXPECT_DOUBLE_EQ(rows[1].saldo, 50.0);

    // The year keeps the object that was current.
    ASSERT_TRUE(window.head()->locate(QStringLiteral("K_ObjektNr"), 1));
    window.btnJahr->click();
    EXPECT_FALSE(window.ComboMonat->isEnabled());
    EXPECT_TRUE(window.UpDownJahr->isEnabled());
    EXPECT_EQ(window.head()->fieldByName(QStringLiteral("K_ObjektNr"))->asInteger(), 1);
    // A year's sums are rows of their own with month 0, and the all-time sums have year 0 as well,
    // so changing the view is a change of filter.
    EXPECT_EQ(window.head()->filter(), QStringLiteral("K_Jahr=2026 AND K_Monat=0 AND K_ObjektID>=0"));
    EXPECT_EQ(Numbers(HeadRows(window, true)), (QList<int>{0, 1, 2}));
    // Object 2's cost type rows: the booking without cost type.
    ASSERT_TRUE(window.head()->locate(QStringLiteral("K_ObjektNr"), 2));
    // The detail table follows the head row, so object 2 had to be located first.
    Table& detail = *window.detail();
    detail.first();
    ASSERT_FALSE(detail.eof());
    EXPECT_EQ(detail.fieldByName(QStringLiteral("KostartName"))->asString(),
        QStringLiteral("ohne Kostenzuordnung"));
    EXPECT_DOUBLE_EQ(detail.fieldByName(QStringLiteral("Diff"))->asFloat(), 50.0);

    window.btnGesamt->click();
    EXPECT_FALSE(window.UpDownJahr->isEnabled());
    EXPECT_EQ(window.head()->filter(), QStringLiteral("K_Jahr=0 AND K_Monat=0 AND K_ObjektID>=0"));
    EXPECT_EQ(Numbers(HeadRows(window, true)), (QList<int>{0, 1, 2}));

    // April: no bookings; twelve steps back from April is April 2025.
    window.btnMonat->click();
    window.UpDownMonat->stepBy(1);
    EXPECT_EQ(window.period().monat, 4);
    EXPECT_TRUE(HeadRows(window, true).isEmpty());
    window.UpDownMonat->stepBy(-12);
    EXPECT_EQ(window.period().jahr, 2025);
    EXPECT_EQ(window.ComboMonat->currentIndex(), 3);
}

TEST_F(KostSumWindowTest, CostTypeViewListsCostTypesWithTheirObjects)
{
    TF_KostsumK window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Kostenarten-Übersicht"));
    showMarch2026(window);
    const QList<HeadRow> rows = HeadRows(window, false);
    ASSERT_EQ(Numbers(rows), (QList<int>{kMaterial}));
    EXPECT_EQ(rows[0].name, QStringLiteral("Material"));
    window.btnJahr->click();
    // The year adds cost type 0, the January booking made without a cost type.
    EXPECT_EQ(Numbers(HeadRows(window, false)), (QList<int>{0, kMaterial}));
    ASSERT_TRUE(window.head()->locate(QStringLiteral("K_Kostart"), kMaterial));
    QList<int> objects;
    Table& detail = *window.detail();
    for (detail.first(); !detail.eof(); detail.next())
        objects.append(detail.fieldByName(QStringLiteral("K_ObjektNr"))->asInteger());
    // Object 2 is not listed under material, since its booking has no cost type.
    EXPECT_EQ(objects, (QList<int>{0, 1}));
}

TEST_F(KostSumWindowTest, DistributionFromTheWindow)
{
    // The 90.00 of overhead on the main store are what gets distributed. The 200.00 for object 2
    // give it a share in March, where it had no costs before.
    book(0, kOverhead, QDate(2026, 3, 8), 90, 0, 0);
    book(102, kMaterial, QDate(2026, 3, 9), 200, 0, 0);
    TF_KostsumK window;
    showMarch2026(window);
    ASSERT_TRUE(window.head()->locate(QStringLiteral("K_Kostart"), kOverhead));
    // Read from the sums table on each call and compared in whole cents, so 90.00 is 9000 and no
    // rounding tolerance is needed.
    const auto storeZugang = [] { return cents(sums("KostSumD.db", 2026, 3, kOverhead, 0).zugang); };

    // Without the right of the distribution.
    CurrentUser.rights[39] = 0;
    window.btnVerteilen->click();
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->last().text, QStringLiteral("Sie haben keine Berechtigung für diese Funktion."));
    EXPECT_EQ(storeZugang(), 9000);
    CurrentUser.rights[39] = 63;

    // Not in the year view.
    window.btnJahr->click();
    ASSERT_TRUE(window.head()->locate(QStringLiteral("K_Kostart"), kOverhead));
    window.btnVerteilen->click();
    EXPECT_EQ(boxes->last().text, kOverheadMonthOnlyText);

    // Month view, key "Kosten im aktuellen Monat": object 1 costs 70, object 2 200.
    window.btnMonat->click();
    ASSERT_TRUE(window.head()->locate(QStringLiteral("K_Kostart"), kOverhead));
    // The boxes add up over the test, so the count is kept here to show that the distribution
    // itself brings no message.
    const int shown = boxes->count();
    ModalScript script({[](QWidget* modal) {
        auto* dialog = qobject_cast<TF_ChooseKey*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->ListKeys->count(), 6);
        EXPECT_EQ(dialog->ListKeys->currentRow(), 0);
        // Row 0 is preselected; row 1 is the key by the costs of the current month.
        dialog->ListKeys->setCurrentRow(1);
        dialog->btnOk->click();
    }});
    window.btnVerteilen->click();
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(boxes->count(), shown);
    EXPECT_EQ(storeZugang(), 0);
    // The costs are 70 and 200, together 270: 90.00 x 70 / 270 = 23.33 and 90.00 x 200 / 270 =
    // 66.67, which adds up to 90.00 again. The 50.00 from January do not count.
    EXPECT_EQ(cents(sums("KostSumD.db", 2026, 3, kOverhead, 101).zugang), 2333);
    EXPECT_EQ(cents(sums("KostSumD.db", 2026, 3, kOverhead, 102).zugang), 6667);
    // The objects grid shows the result at once.
    ASSERT_TRUE(window.head()->locate(QStringLiteral("K_Kostart"), kOverhead));
    QList<int> objects;
    for (window.detail()->first(); !window.detail()->eof(); window.detail()->next())
        objects.append(window.detail()->fieldByName(QStringLiteral("K_ObjektNr"))->asInteger());
    // The main store keeps its row although its additions are now 0.
    EXPECT_EQ(objects, (QList<int>{0, 1, 2}));

    // A plain cost type asks first; No stops.
    ASSERT_TRUE(window.head()->locate(QStringLiteral("K_Kostart"), kMaterial));
    boxes->enqueue(MessageAnswer::No);
    window.btnVerteilen->click();
    EXPECT_EQ(boxes->last().text, kOverheadNotOverheadQuestion);
    // The 20.00 of material on the store are untouched after No.
    EXPECT_EQ(cents(sums("KostSumD.db", 2026, 3, kMaterial, 0).zugang), 2000);
}

TEST_F(KostSumWindowTest, MenuHandlersCheckTheRightOfTheCostViews)
{
    CurrentUser.rights[38] = 0;
    for (const char* handler : {"KostensummeObjekt1Click", "KostenartenOverviewClick"}) {
        SCOPED_TRACE(handler);
        ASSERT_TRUE(HasMenuAction(QString::fromLatin1(handler)));
        boxes->clear();
        MenuAction(QString::fromLatin1(handler))();
        ASSERT_EQ(boxes->count(), 1);
        EXPECT_EQ(boxes->last().text, QStringLiteral("Sie haben keine Berechtigung für diese Funktion."));
    }
    CurrentUser.rights[38] = 63;
    bool opened = false;
    // Accepting the dialog closes it, which lets the menu action return; the name is noted first
    // to show which window came up.
    ModalScript script({[&opened](QWidget* modal) {
        opened = modal->objectName() == QLatin1String("F_KostsumO");
        qobject_cast<QDialog*>(modal)->accept();
    }});
    MenuAction(QStringLiteral("KostensummeObjekt1Click"))();
    EXPECT_TRUE(opened);
}

// Both cost windows name the months in German, whatever the locale the program started with.
TEST_F(KostSumWindowTest, MonthNamesAreGerman)
{
    // A default-constructed QLocale is a copy of the current default. It is taken before the
    // change because the default holds for the whole process and is put back at the end.
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    const QStringList german = {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August",
        "September", "Oktober", "November", "Dezember"};
    // The windows are built after the switch to the C locale, whose month names are English, so
    // names taken from the default locale would fail the comparison.
    TF_KostsumO objects;
    TF_KostsumK kinds;
    // The casts give both pointers one type, which the braced list needs for the loop.
    for (KostSumWindow* window :
        {static_cast<KostSumWindow*>(&objects), static_cast<KostSumWindow*>(&kinds)}) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        QStringList months;
        for (int i = 0; i < window->ComboMonat->count(); ++i)
            months << window->ComboMonat->itemText(i);
        EXPECT_EQ(months, german);
    }
    QLocale::setDefault(saved);
}
