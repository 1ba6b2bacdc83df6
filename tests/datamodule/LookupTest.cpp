/*
 * Checks the look-ups that turn ids and numbers into names, rates, keys and proposals for new
 * numbers, both as methods of the data module and as free functions. Each test first stores its
 * rows, then creates the module and calls the look-ups for a hit and a miss. Besides the answers,
 * the tests fix the side effects callers depend on: whether a window's table moves, whether a
 * table opened for the call is closed again, and what happens to output arguments when nothing is
 * found.
 */
#include "DataModuleFixture.h"
#include "core/data/CommonDB.h"
#include "core/data/MasterDataLookups.h"
#include "core/data/NumberProposals.h"
#include "platform/db/store/Database.h"

#include <QDate>

using LookupTest = DataModuleFixture;

TEST_F(LookupTest, MasterRecordLookUpsAnswerTheirFixedValueWhenNothingIsFound)
{
    // Ids and numbers differ on purpose (7 and 70, 4 and 40), so a look-up that mixed them up
    // would miss.
    addRow("Kunden.DB",
        {{"K_ID", 7}, {"K_Nr", 70}, {"K_Match", "KUNDE"}, {"K_KostenStelle1", 11.0},
            {"K_Kostenstelle2", 12.0}, {"K_Zahlart", 3}, {"K_Mahnsperre", true},
            {"K_BriefAnrede", "Sehr geehrte Frau"}});
    addRow("Objekte.DB", {{"O_ID", 4}, {"O_Nr", 40}, {"O_Kunde", 70}, {"O_Match", "HAUS"}});
    addRow("Taetig.DB", {{"T_ID", 3}, {"T_Nr", 30}, {"T_KostArt", 5}});
    addRow("Liefrnt.db", {{"K_ID", 8}, {"K_Nr", 80}, {"K_Match", "LIEFERANT"}});
    addRow("ZahlIV.DB", {{"ZI_ID", 900}, {"ZI_Text", "quartalsweise"}});
    addRow("MgEinh.db", {{"VE_ID", 900}, {"VE_Kurz", "Std"}, {"VE_Lang", "Stunde"}});
    addRow("Kostart.DB", {{"A_ID", 900}, {"A_Nr", 4711}});
    TDataModule1& m = createModule();

    QString text;
    EXPECT_EQ(m.GetTaetigNrById(3), 30);
    // A missing record answers 0 for ids, numbers and cost types, so callers get no separate sign
    // of failure.
    EXPECT_EQ(m.GetTaetigNrById(99), 0);
    EXPECT_EQ(m.GetTaetigKostart(3), 5);
    EXPECT_EQ(m.GetObjektIdByNr(40), 4);
    EXPECT_EQ(m.GetObjektNrById(4), 40);
    EXPECT_EQ(m.GetObjektKunde(40), 70);
    EXPECT_EQ(m.GetObjektKundeById(4), 70);
    EXPECT_EQ(m.GetObjektKunde(41), 0);
    m.GetObjektMatch(40, text);
    EXPECT_EQ(text, QStringLiteral("HAUS"));
    // The variable still holds HAUS from the call before; a miss has to overwrite it with an empty
    // text and not leave the old name standing.
    m.GetObjektMatch(41, text);
    EXPECT_EQ(text, QString());
    EXPECT_EQ(m.GetKundenIdByNr(70), 7);
    EXPECT_TRUE(m.GetKundenMahnsperre(70));
    EXPECT_FALSE(m.GetKundenMahnsperre(71));
    m.GetKundenMatch(70, text);
    EXPECT_EQ(text, QStringLiteral("KUNDE"));
    m.GetKundenBriefAnrede(70, text);
    EXPECT_EQ(text, QStringLiteral("Sehr geehrte Frau"));
    // Starting at -1 makes the zeros after a miss visible as written values. The cost centres are
    // stored as 11.0 and 12.0 and come back as whole numbers.
    int ks1 = -1, ks2 = -1, zahlart = -1;
    m.GetKundenKostenstellen(70, ks1, ks2, zahlart);
    EXPECT_EQ(std::tuple(ks1, ks2, zahlart), std::tuple(11, 12, 3));
    m.GetKundenKostenstellen(71, ks1, ks2, zahlart);
    EXPECT_EQ(std::tuple(ks1, ks2, zahlart), std::tuple(0, 0, 0));
    EXPECT_EQ(m.GetLieferantIdByNr(80), 8);
    m.GetLieferantMatch(80, text);
    EXPECT_EQ(text, QStringLiteral("LIEFERANT"));
    m.GetLieferantMatchById(9, text);
    EXPECT_EQ(text, QString());
    m.GetZahlIntervText(900, text);
    EXPECT_EQ(text, QStringLiteral("quartalsweise"));
    // An unknown payment interval has a text of its own instead of an empty one.
    m.GetZahlIntervText(901, text);
    EXPECT_EQ(text, QStringLiteral("Manuelle Rechnung"));
    m.GetVeKurz(900, text);
    EXPECT_EQ(text, QStringLiteral("Std"));
    m.GetVeLang(900, text);
    EXPECT_EQ(text, QStringLiteral("Stunde"));
    // Besides answering true, this leaves TabKostart on the row found, so the caller can read
    // further fields from it, as the next line does.
    EXPECT_TRUE(m.LocateKostart(4711));
    EXPECT_EQ(FieldAsIntDef(m.TabKostart, QStringLiteral("A_ID"), 0), 900);
    EXPECT_FALSE(m.LocateKostart(4712));
}

TEST_F(LookupTest, WindowTablesMoveAndLookUpCopiesDoNot)
{
    addRow("Objekte.DB", {{"O_ID", 1}, {"O_Nr", 10}, {"O_Kunde", 100}});
    addRow("Objekte.DB", {{"O_ID", 2}, {"O_Nr", 20}, {"O_Kunde", 200}});
    addRow("Objekte.DB", {{"O_ID", 3}, {"O_Nr", 30}});
    addRow("Personal.DB", {{"P_ID", 1}, {"P_Nr", 1}, {"P_Name1", "Erste"}});
    addRow("Personal.DB", {{"P_ID", 2}, {"P_Nr", 2}, {"P_Name1", "Zweite"}});
    TDataModule1& m = createModule();

    // Puts the window's table on object 10; the look-ups for other objects that follow must leave
    // it there.
    ASSERT_TRUE(m.TabObjekt->locate(QStringLiteral("O_Nr"), 10));
    EXPECT_EQ(m.LookupObjektKunde(20), 200);
    EXPECT_EQ(m.LookupObjektKunde(30), 0); // empty customer
    EXPECT_EQ(m.LookupObjektKunde(40), 0);
    EXPECT_EQ(m.TabObjekt->fieldByName(QStringLiteral("O_Nr"))->asInteger(), 10);

    ASSERT_TRUE(m.TabPersonal->locate(QStringLiteral("P_Nr"), 1));
    // Unlike the object look-up, this one searches in the window's own table and moves it from
    // person 1 to person 2. A caller that needs the old position has to return to it.
    EXPECT_EQ(m.GetPersonalIdByNr(2), 2);
    EXPECT_EQ(m.TabPersonal->fieldByName(QStringLiteral("P_Nr"))->asInteger(), 2);
    QString name;
    GetPersonalName(1, name);
    EXPECT_EQ(name, QStringLiteral("Erste"));
    // The miss clears the name that the previous call left in the variable.
    GetPersonalName(3, name);
    EXPECT_EQ(name, QString());
}

TEST_F(LookupTest, ArticleNumbersAreFoundOnlyInTheListAskedFor)
{
    // A_ObjID separates the lists: 0 is the general list, 5 the list of that object.
    addRow("Artikel.db", {{"A_ID", 1}, {"A_ObjID", 0}, {"A_ArtNo", "000100"}, {"A_Kostart", 4}});
    addRow("Artikel.db", {{"A_ID", 2}, {"A_ObjID", 5}, {"A_ArtNo", "000200"}});
    TDataModule1& m = createModule();
    EXPECT_EQ(m.GetArtikelIdByArtNo(0, QStringLiteral("000100")), 1);
    // An article of the general list is not found when an object's list is asked for; there is no
    // fallback between them.
    EXPECT_EQ(m.GetArtikelIdByArtNo(5, QStringLiteral("000100")), 0);
    EXPECT_EQ(m.GetArtikelIdByArtNo(5, QStringLiteral("000200")), 2);
    EXPECT_EQ(m.GetArtikelObjId(2), 5);
    EXPECT_EQ(m.GetArtikelKostart(1), 4);
    QString artNo;
    m.GetArtikelArtNo(2, artNo);
    EXPECT_EQ(artNo, QStringLiteral("000200"));

    // The next proposal skips numbers of every list, from the company minimum.
    m.TabFirmen->edit();
    // From 100 upwards, 000100 is taken in the general list, so 000101 is proposed. Once another
    // object's list uses that number, the proposal moves on to 000102. The result is padded to six
    // digits.
    m.TabFirmen->fieldByName(QStringLiteral("F_MinNrArtikel"))->setAsInteger(100);
    m.TabFirmen->post();
    QString next;
    GetNextArtNo(next);
    EXPECT_EQ(next, QStringLiteral("000101"));
    addRow("Artikel.db", {{"A_ID", 3}, {"A_ObjID", 9}, {"A_ArtNo", "000101"}});
    GetNextArtNo(next);
    EXPECT_EQ(next, QStringLiteral("000102"));
}

TEST_F(LookupTest, TablesOpenedForTheCallAreClosedAgain)
{
    addRow("Zeitart.db", {{"ZA_ID", 900}, {"ZA_Type", 77}, {"ZA_Langtext", "Sonderzeit"}});
    addRow("Liefart.db", {{"A_ID", 1}, {"A_LieferantID", 8}, {"A_ArtNo", "000100"}, {"A_LiefArtNo", "X-1"}});
    addRow("IvDefH.DB", {{"I_ID", 900}, {"I_DefNo", 900}, {"I_Comment", "Plan"}});
    addRow("FremdLst.db", {{"S_ID", 5}, {"S_KostArt", 42}});
    TDataModule1& m = createModule();
    // The search goes by ZA_Type 77, not by the row's id 900.
    QString text;
    m.GetZeitartText(77, text);
    EXPECT_EQ(text, QStringLiteral("Sonderzeit"));
    m.GetZeitartText(78, text);
    // An unknown time type shows question marks, while the other texts here come back empty.
    EXPECT_EQ(text, QStringLiteral("???"));
    // Checked after a miss as well as a hit, so the table is closed on both paths.
    EXPECT_FALSE(m.TabZeitart->isActive());
    // Supplier id and article number together form the key; the same article under supplier 9
    // finds nothing.
    m.GetLiefArtNo(8, QStringLiteral("000100"), text);
    EXPECT_EQ(text, QStringLiteral("X-1"));
    m.GetLiefArtNo(9, QStringLiteral("000100"), text);
    EXPECT_EQ(text, QString());
    EXPECT_FALSE(m.TabLiefArt->isActive());
    m.GetIvDefComment(900, text);
    EXPECT_EQ(text, QStringLiteral("Plan"));
    EXPECT_FALSE(m.TabDefYearH->isActive());
    EXPECT_EQ(m.GetFremdLeistKostart(5), 42);
    EXPECT_EQ(m.GetFremdLeistKostart(6), 0);
    EXPECT_FALSE(m.TabFremdLeist->isActive());

    // A window's open table stays open.
    m.TabZeitart->open();
    m.GetZeitartText(77, text);
    EXPECT_TRUE(m.TabZeitart->isActive());
}

TEST_F(LookupTest, OpenDeliveryNotesSkipBookedOnesAndOtherTypes)
{
    // Four notes, each differing in one point: 1 is booked, 2 is of type 1, 3 is the open one of
    // type 0, and 4 belongs to object 11.
    addRow(
        "LSkopf.DB", {{"R_ID", 1}, {"R_Nr", "LS-1"}, {"R_ObjektNr", 10}, {"R_Buchung", 1}, {"R_LsTyp", 0}});
    addRow("LSkopf.DB", {{"R_ID", 2}, {"R_Nr", "LS-2"}, {"R_ObjektNr", 10}, {"R_LsTyp", 1}});
    addRow("LSkopf.DB", {{"R_ID", 3}, {"R_Nr", "LS-3"}, {"R_ObjektNr", 10}, {"R_LsTyp", 0}});
    addRow("LSkopf.DB", {{"R_ID", 4}, {"R_Nr", "LS-4"}, {"R_ObjektNr", 11}, {"R_LsTyp", 0}});
    TDataModule1& m = createModule();
    QString nr;
    // For object 10 and type 0, note 1 drops out as booked, 2 by its type and 4 by its object,
    // which leaves 3.
    EXPECT_EQ(m.FindOpenLieferschein(10, 0, nr), 3);
    EXPECT_EQ(nr, QStringLiteral("LS-3"));
    EXPECT_EQ(m.FindOpenLieferschein(10, 1, nr), 2);
    // Nothing found gives id 0 and also clears the number, which still held LS-2.
    EXPECT_EQ(m.FindOpenLieferschein(12, 0, nr), 0);
    EXPECT_EQ(nr, QString());
    // This look-up ignores the booking state; the one for open notes answers an empty text for the
    // same booked note 1.
    m.GetLieferscheinNr(1, nr);
    EXPECT_EQ(nr, QStringLiteral("LS-1"));
    m.GetOpenLieferscheinNr(1, nr);
    EXPECT_EQ(nr, QString());
    m.GetOpenLieferscheinNr(3, nr);
    EXPECT_EQ(nr, QStringLiteral("LS-3"));
    EXPECT_FALSE(m.TabLSKopf->isActive());
}

TEST_F(LookupTest, PaymentTermsLeaveTheOutsWhenMissing)
{
    addRow("Zahlbed.DB",
        {{"Z_ID", 900}, {"Z_Text", "14 Tage 2 %"}, {"Z_Skonto", 2.0}, {"Z_Tage", 14}, {"Z_Skonto2", 1.0},
            {"Z_Tage2", 21}, {"Z_NettoTage", 30}});
    TDataModule1& m = createModule();
    // Presets that no row contains, to show that a miss writes nothing.
    QString text = QStringLiteral("vorher");
    double s1 = -1, s2 = -1;
    int t1 = -1, t2 = -1, netto = -1;
    // Here a miss is reported by the return value and the arguments keep what the caller put in.
    // Callers must check the result or set sensible defaults beforehand, unlike with the look-ups
    // that clear their outputs.
    EXPECT_FALSE(m.GetZahlbedDaten(901, text, s1, t1, s2, t2, netto));
    EXPECT_EQ(text, QStringLiteral("vorher"));
    EXPECT_EQ(netto, -1);
    EXPECT_TRUE(m.GetZahlbedDaten(900, text, s1, t1, s2, t2, netto));
    EXPECT_EQ(text, QStringLiteral("14 Tage 2 %"));
    EXPECT_DOUBLE_EQ(s1, 2.0);
    EXPECT_DOUBLE_EQ(s2, 1.0);
    EXPECT_EQ(std::tuple(t1, t2, netto), std::tuple(14, 21, 30));
}

TEST_F(LookupTest, VatRateByKeyAndDate)
{
    {
        // Removes the rates already stored so that only the three rows below can match; the block
        // releases the database handle before they are added.
        auto db = Session::instance().database(MandantDataPath);
        db->emptyTable(QStringLiteral("MwstSatz.DB"));
    }
    // Key 1 changes from 16 to 19 percent at the turn of 2006 to 2007. The second row has no end
    // date and the third, for key 2, has no dates at all.
    addRow("MwstSatz.DB",
        {{"Mwst_ID", 1}, {"Mwst_Nr", 1}, {"Mwst_Satz", 16.0}, {"Mwst_Kurz", "16%"},
            {"Mwst_GueltigVon", QDate(2000, 1, 1)}, {"Mwst_GueltigBis", QDate(2006, 12, 31)}});
    addRow("MwstSatz.DB",
        {{"Mwst_ID", 2}, {"Mwst_Nr", 1}, {"Mwst_Satz", 19.0}, {"Mwst_Kurz", "19%"},
            {"Mwst_Lang", "voller Satz"}, {"Mwst_GueltigVon", QDate(2007, 1, 1)}});
    addRow("MwstSatz.DB", {{"Mwst_ID", 3}, {"Mwst_Nr", 2}, {"Mwst_Satz", 7.0}});
    createModule();
    struct Case {
        int key;
        QDate date;
        double rate;
        const char* kurz;
    };
    // Both bounds belong to their period, so 31.12.2006 still gives 16 and the next day 19. When
    // no row fits, the rate falls back to 19 and the short text stays empty, which tells the
    // default apart from the stored 19% row.
    const Case cases[] = {
        {1, QDate(2006, 12, 31), 16.0, "16%"}, // last day included
        {1, QDate(2007, 1, 1), 19.0, "19%"}, // open end
        {1, QDate(1999, 12, 31), 19.0, ""}, // before every period: the default rate
        {1, QDate(), 16.0, "16%"}, // an empty date is open: the first row of the key
        {2, QDate(2024, 5, 1), 7.0, ""}, // empty bounds are open
        {0, QDate(2024, 5, 1), 19.0, ""}, // no row for the key
    };
    for (const Case& c : cases) {
        double rate = 0;
        QString kurz, lang;
        // An invalid QDate is passed on as NoDate, which switches off the check of the period, so
        // the first row of key 1 wins with 16.
        LookupMwst(c.key, rate, kurz, lang, c.date.isValid() ? DateValueFromDate(c.date) : NoDate);
        EXPECT_DOUBLE_EQ(rate, c.rate) << c.key << " " << c.date.toString().toStdString();
        EXPECT_EQ(kurz, QString::fromUtf8(c.kurz)) << c.key << " " << c.date.toString().toStdString();
    }
    double s0, s1, s2;
    GetMwstSaetze(s0, s1, s2, DateValueFromDate(QDate(2024, 1, 1)));
    // Key 0 has no row and takes the default 19; keys 1 and 2 find their rows valid in 2024.
    EXPECT_EQ(std::tuple(s0, s1, s2), std::tuple(19.0, 19.0, 7.0));
    // 10.05 * 0.19 = 1.9095, rounded to whole cents.
    EXPECT_DOUBLE_EQ(CalcMwstBetrag(19.0, 10.05), 1.91);
}

TEST_F(LookupTest, NumberProposalsStartAtTheCompanyMinimumAndFillGaps)
{
    // 5, 6 and 8 are taken, so with a minimum of 5 the proposal is the gap at 7 and not 9, the
    // number after the highest.
    for (int nr : {5, 6, 8})
        addRow("Kunden.DB", {{"K_ID", nr}, {"K_Nr", nr}});
    addRow("Adress.DB", {{"A_ID", 3}, {"A_Nr", 33}});
    TDataModule1& m = createModule();
    m.TabFirmen->edit();
    m.TabFirmen->fieldByName(QStringLiteral("F_MinNrKunden"))->setAsInteger(5);
    // An empty minimum counts as 1.
    m.TabFirmen->fieldByName(QStringLiteral("F_MinNrAdress"))->clear();
    m.TabFirmen->post();
    EXPECT_EQ(GetNextKundenNr(), 7);
    EXPECT_EQ(GetMinNrAdress(), 1);
    // Id and number are converted in both directions, and an unknown id gives 0.
    EXPECT_EQ(GetAdressID(33), 3);
    EXPECT_EQ(GetAdressNr(3), 33);
    EXPECT_EQ(GetAdressNr(4), 0);
}
