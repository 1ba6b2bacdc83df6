/*
 * Checks the conversion of the objects' standing invoice slots into invoice templates with lines.
 * The plan date is tested as a plain function. The other tests fill the source tables, click a
 * button of the window and read the templates back by their number. Besides the tables they watch
 * a mark kept for each client: it is set after a conversion, after skipping and for an empty
 * database, but not after an error, which must also leave the old templates in place.
 */
#include "schema/CnvRgv.h"

#include "core/data/MasterDataLookups.h"
#include "core/startup/SettingsFiles.h"
#include "schema/CnvRgvPlanDate.h"
#include "schema/DbReorgFixture.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace
{

// Inputs and result for one plan date. Only day and month of the calendar rows recur; their own
// year does not matter, so rows of 2002 give dates in 2004.
struct PlanCase {
    const char* name;
    QList<QDate> created;
    QDate reference;
    QDate today;
    QDate expected; // invalid: none
};

TEST(CnvRgvPlanDateTest, FirstCalendarDayAfterTheReferenceWithinTwoYears)
{
    const QList<QDate> quarterly
        = {QDate(2002, 1, 1), QDate(2002, 4, 1), QDate(2002, 7, 1), QDate(2002, 10, 1)};
    // The result lies strictly after the reference, and today stands in for a missing reference or
    // one before 2000. The two years do not run from the reference: 1 April 2010 follows 15
    // January 2010 closely, yet with today in 2004 there is no date. A 29 February falls on the
    // 28th in ordinary years.
    const PlanCase cases[] = {
        {"after the last billing", quarterly, QDate(2004, 1, 15), QDate(2004, 2, 20), QDate(2004, 4, 1)},
        {"no reference: today", quarterly, QDate(), QDate(2004, 2, 20), QDate(2004, 4, 1)},
        {"reference before 2000: today", quarterly, QDate(1999, 12, 1), QDate(2004, 5, 2), QDate(2004, 7, 1)},
        {"into the next year", quarterly, QDate(2004, 11, 3), QDate(2004, 11, 3), QDate(2005, 1, 1)},
        {"29 February outside a leap year", {QDate(2004, 2, 29)}, QDate(2005, 1, 10), QDate(2005, 1, 10),
            QDate(2005, 2, 28)},
        {"29 February in a leap year", {QDate(2004, 2, 29)}, QDate(2008, 1, 10), QDate(2008, 1, 10),
            QDate(2008, 2, 29)},
        {"nothing within 730 days", quarterly, QDate(2010, 1, 15), QDate(2004, 2, 20), QDate()},
        {"a row without date gives nothing", {QDate()}, QDate(2004, 1, 15), QDate(2004, 2, 20), QDate()},
        {"the reference day itself does not count", {QDate(2002, 3, 1)}, QDate(2004, 3, 1), QDate(2004, 3, 1),
            QDate(2005, 3, 1)},
    };
    for (const PlanCase& c : cases)
        EXPECT_EQ(CnvRgvNextPlanDate(c.created, c.reference, c.today), c.expected) << c.name;
}

// Fixture with the two readers for templates and lines and the source data that the tests share.
class CnvRgvTest : public DbReorgFixture
{
protected:
    static QVariant field(const QString& nr, const QString& name)
    {
        Table t("TuloDB", "Rgvkopf.DB");
        t.open();
        return t.locate("R_Nr", nr) ? t.fieldByName(name)->value() : QVariant("<none>");
    }
    // Reads one column of the lines of a single template. The index on the reference is chosen
    // before opening, and the range from id to id keeps the lines of other templates out.
    static QVariantList lineColumn(const QString& nr, const QString& name)
    {
        const int id = field(nr, "R_ID").toInt();
        QVariantList values;
        Table t("TuloDB", "RgvSatz.DB");
        t.setIndexName("S_IRef");
        t.open();
        t.setRange({id}, {id});
        for (t.first(); !t.eof(); t.next())
            values << t.fieldByName(name)->value();
        return values;
    }

    // Object 10: slot 1 with two lines, slot 2 kept by its additional-position form only;
    // object 20: nothing to bill; object 30: slot 3 by its form total. A template of the editor's
    // own that the conversion replaces.
    static void makeObjects()
    {
        // The customer's terms are 3 while the object's first slot names 2, so the checks can tell
        // which of them was taken.
        appendRows("Kunden.DB",
            {{{"K_ID", 1}, {"K_Nr", 5}, {"K_Match", "Meier"}, {"K_Name1", "Meier GmbH"}, {"K_Ort", "Berlin"},
                {"K_RechBed", 3}, {"K_FibuKonto", 10005.0}}});
        appendRows("ORgHDef.DB", {{{"RH_ID", 4}, {"RH_KopfText", "Kopf vier"}, {"RH_FussText", "Fuß vier"}}});
        // Object 30 has no customer and names terms 99, for the case where neither can be
        // resolved.
        appendRows("Objekte.DB",
            {{{"O_ID", 1}, {"O_Nr", 10}, {"O_Match", "Haus"}, {"O_Name1", "Haus am See"}, {"O_Kunde", 5},
                 {"O_RgName1", "Verwaltung Meier"}, {"O_RgOrt", "Potsdam"}, {"O_Langbezeich", "Reinigung"},
                 {"O_Zahlintervall", 1}, {"O_DatumLetzteRech", QDate(2004, 1, 15)}, {"O_RgZahlbed1", 2},
                 {"O_KopfNo1", 4}, {"O_Buchtext1", "Unterhalt"}, {"O_FibuKonto21", 8400}, {"O_KopienRG", 2},
                 {"O_PrintFormNo", 10001}, {"O_FormZusatzpos", 2}, {"O_Zahlintervall2", 3},
                 {"O_Rechnungsstellung", true}},
                {{"O_ID", 2}, {"O_Nr", 20}, {"O_Match", "Leer"}, {"O_FormZusatzpos", 0}},
                {{"O_ID", 3}, {"O_Nr", 30}, {"O_Match", "Halle"}, {"O_SummeForm3", 5.0},
                    {"O_Zahlintervall3", 0}, {"O_RgZahlbed3", 99}}});
        // T_ObjektNr and T_Nr tie a line to object and slot. The second line has no type, VAT key
        // or quantity and shows what the conversion fills in for them.
        appendRows("ORgDef.db",
            {{{"T_ID", 1}, {"T_ObjektNr", 10}, {"T_Nr", 1}, {"T_PosTyp", 1}, {"T_Menge", 2.0},
                 {"T_Epreis", 50.0}, {"T_Netto", 100.0}, {"T_Brutto", 116.0}, {"T_MwstBetrag", 16.0},
                 {"T_MwstKz", 1}, {"T_Mwst", 16.0}, {"T_Kurz", "Treppenhaus"}, {"T_MengBez", "Std"},
                 {"T_SrcID", 7}, {"T_SrcNr", "T7"}},
                {{"T_ID", 2}, {"T_ObjektNr", 10}, {"T_Nr", 1}, {"T_Netto", 10.0}, {"T_Kurz", "Ohne Steuer"}},
                {{"T_ID", 3}, {"T_ObjektNr", 20}, {"T_Nr", 4}, {"T_Netto", 1.0}}});
        appendRows("Rgvkopf.DB", {{{"R_ID", 500}, {"R_Nr", "RV10_01"}, {"R_ObjektNr", 10}}});
        appendRows("RgvSatz.DB", {{{"S_ID", 900}, {"S_Ref", 500}, {"S_Kurztext", "alt"}}});
        refreshOpenTables();
    }
};

TEST_F(CnvRgvTest, SlotsBecomeTemplatesWithTheirLines)
{
    makeObjects();
    TF_CnvRgv form(1);
    // Fixed before the click, so that the result does not depend on the day the test runs.
    form.Today = QDate(2004, 2, 20);

    form.BitBtn1->click();

    EXPECT_EQ(boxes->texts(), QStringList({"Konvertierung der Dauerrechnungen beendet"}));
    EXPECT_TRUE(IsRgvConverted(1));
    // The suffix counts the templates of an object and is not the slot number: object 30 bills by
    // slot 3 and still gets _01. Object 20 gives no template although it has a line.
    EXPECT_EQ(column("Rgvkopf.DB", "R_Nr", "R_INr"), QVariantList({"RV10_01", "RV10_02", "RV30_01"}));
    // The line of the replaced template must go with it and not stay behind without a header.
    EXPECT_FALSE(column("RgvSatz.DB", "S_ID").contains(900));

    // Slot 1 of object 10.
    EXPECT_EQ(field("RV10_01", "R_RgState"), 7);
    // The object number is filled with zeros to eight digits.
    EXPECT_EQ(field("RV10_01", "R_Anr"), "00000010");
    EXPECT_EQ(field("RV10_01", "R_ObjektNr"), 10);
    EXPECT_EQ(field("RV10_01", "R_Ausgesetzt"), true);
    EXPECT_EQ(field("RV10_01", "R_AutoLS"), false);
    EXPECT_EQ(field("RV10_01", "R_Intervall"), 1);
    EXPECT_EQ(field("RV10_01", "R_IVname"), "rückwirkend monatlich");
    // The date follows the last billing of 15 January 2004. It may lie before Today, here 20
    // February, so a billing already due is not skipped.
    EXPECT_EQ(field("RV10_01", "R_PlanDatum"), QDate(2004, 1, 26)); // the calendar bills on the 26th
    EXPECT_EQ(field("RV10_01", "R_DatumErstell"), QDate(2004, 1, 15));
    EXPECT_TRUE(field("RV10_01", "R_DatumDruck").isNull());
    EXPECT_EQ(field("RV10_01", "R_Buchtext"), "Unterhalt");
    EXPECT_EQ(field("RV10_01", "R_FibuKonto2"), 8400);
    EXPECT_EQ(field("RV10_01", "R_Drucke"), 2);
    EXPECT_EQ(field("RV10_01", "R_PrintFormNo"), 10001);
    EXPECT_EQ(field("RV10_01", "R_KFID"), 4);
    EXPECT_EQ(field("RV10_01", "R_KopfText"), "Kopf vier");
    EXPECT_EQ(field("RV10_01", "R_FussText"), "Fuß vier");
    EXPECT_EQ(field("RV10_01", "R_Memo"), "Reinigung");
    EXPECT_EQ(field("RV10_01", "R_OMatch"), "Haus");
    EXPECT_EQ(field("RV10_01", "R_OName1"), "Verwaltung Meier"); // the correspondence address
    EXPECT_EQ(field("RV10_01", "R_OOrt"), "Potsdam");
    EXPECT_EQ(field("RV10_01", "R_KundenNr"), 5);
    EXPECT_EQ(field("RV10_01", "R_Kname1"), "Meier GmbH");
    EXPECT_EQ(field("RV10_01", "R_ZahlBedID"), 2); // the slot's term, not the customer's
    EXPECT_EQ(field("RV10_01", "R_ZahlBedTage"), 14);
    EXPECT_EQ(field("RV10_01", "R_FKontoNr"), 10005);
    // The sum of the two lines, 100.00 and 10.00.
    EXPECT_DOUBLE_EQ(field("RV10_01", "R_Netto").toDouble(), 110.0);

    // Positions are numbered in steps of one million.
    EXPECT_EQ(lineColumn("RV10_01", "S_PosNr"), QVariantList({1000000, 2000000}));
    EXPECT_EQ(lineColumn("RV10_01", "S_Quelle"), QVariantList({6, 6}));
    EXPECT_EQ(lineColumn("RV10_01", "S_QuellNr"), QVariantList({"Dauerrechnung", "Dauerrechnung"}));
    // The first line keeps its type 1; the one without a type becomes type 4.
    EXPECT_EQ(lineColumn("RV10_01", "S_PosTyp"), QVariantList({1, 4}));
    EXPECT_EQ(lineColumn("RV10_01", "S_MatID"), QVariantList({7, 0}));
    EXPECT_EQ(lineColumn("RV10_01", "S_SrcNr"), QVariantList({"T7", QVariant()}));
    EXPECT_EQ(lineColumn("RV10_01", "S_Kurztext"), QVariantList({"Treppenhaus", "Ohne Steuer"}));
    // The line without a VAT key gets key 1 and the current default rate. The expected rate is
    // asked for rather than written down, as it is not part of this test's data.
    EXPECT_EQ(lineColumn("RV10_01", "S_MwstKz"), QVariantList({1, 1}));
    EXPECT_EQ(lineColumn("RV10_01", "S_Mwst").last().toDouble(), GetDefaultMwstSatz());

    // Slot 2: kept by the additional-position form alone: no lines, zero totals.
    EXPECT_EQ(field("RV10_02", "R_AutoLS"), true);
    EXPECT_EQ(field("RV10_02", "R_Intervall"), 3);
    EXPECT_EQ(field("RV10_02", "R_ZahlBedID"), 3); // the slot has none: the customer's
    EXPECT_TRUE(lineColumn("RV10_02", "S_ID").isEmpty());
    EXPECT_DOUBLE_EQ(field("RV10_02", "R_Brutto").toDouble(), 0.0);

    // Object 30, slot 3: calendar 0 plans no date; an unknown term and no customer leave none.
    EXPECT_TRUE(field("RV30_01", "R_PlanDatum").isNull());
    EXPECT_EQ(field("RV30_01", "R_ZahlBedID"), 0);
    EXPECT_EQ(field("RV30_01", "R_KundenNr"), 0);

    const QStringList protocol = form.Memo1->toPlainText().split('\n');
    EXPECT_EQ(protocol.first(), "Konvertiere Rechnungsvorlagen");
    // The protocol names the slot itself, unlike the suffix in the template number.
    EXPECT_TRUE(protocol.contains("Objekt:       10 Rg-Formular 2"));
    EXPECT_EQ(protocol.last(), QString(53, '-'));

    // A second run gives the same templates.
    const QVariantList lines = column("RgvSatz.DB", "S_Kurztext");
    boxes->clear();
    form.BitBtn1->click();
    // The same three numbers again: the second run replaces its own templates instead of adding
    // further ones.
    EXPECT_EQ(column("Rgvkopf.DB", "R_Nr", "R_INr"), QVariantList({"RV10_01", "RV10_02", "RV30_01"}));
    EXPECT_EQ(column("RgvSatz.DB", "S_Kurztext"), lines);
}

TEST_F(CnvRgvTest, AnErrorKeepsTheOldTemplatesAndLeavesTheClientUnmarked)
{
    makeObjects();
    // Without the table of the lines the run must fail, while the old template and its line are
    // there to be lost.
    db()->dropTable("ORgDef.db");
    TF_CnvRgv form(1);

    form.BitBtn1->click();

    ASSERT_EQ(boxes->count(), 1);
    EXPECT_TRUE(boxes->texts().first().contains("ORgDef")) << boxes->texts().first().toStdString();
    EXPECT_FALSE(IsRgvConverted(1));
    // Both the old header and the old line survive, so a failed run is undone as a whole.
    EXPECT_EQ(column("Rgvkopf.DB", "R_ID"), QVariantList({500}));
    EXPECT_EQ(column("RgvSatz.DB", "S_ID"), QVariantList({900}));
    EXPECT_EQ(
        form.Memo1->toPlainText().split('\n').last(), "Abbruch: Die Rechnungsvorlagen sind unverändert.");
}

TEST_F(CnvRgvTest, SkippingMarksTheClientWithoutConverting)
{
    makeObjects();
    // Registered before the window opens, since ShowCnvRgvForm returns only when it is closed.
    whenModalShown("F_CnvRgv", [](QWidget* w) { static_cast<TF_CnvRgv*>(w)->BitBtn3->click(); });
    ShowCnvRgvForm(1);
    EXPECT_TRUE(IsRgvConverted(1));
    // The client counts as done, but the old template is untouched.
    EXPECT_EQ(column("Rgvkopf.DB", "R_ID"), QVariantList({500}));

    // Marked already: the menu command asks, and No leaves it there.
    boxes->enqueue(MessageAnswer::No);
    StartCnvRgvFromMenu(1);
    EXPECT_EQ(boxes->texts(),
        QStringList({"Die Rechnungsvorlagen wurden bereits konvertiert.\rTrotzdem fortfahren?"}));
}

TEST_F(CnvRgvTest, AnEmptyDatabaseIsOnlyMarked)
{
    // The mark must be absent at the start, or finding it afterwards would prove nothing.
    ASSERT_FALSE(IsRgvConverted(1));
    ShowCnvRgvForm(1); // no window: nothing would close it
    EXPECT_TRUE(IsRgvConverted(1));
    EXPECT_EQ(boxes->count(), 0);
}

} // namespace
