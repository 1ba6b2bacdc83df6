/*
 * Checks which documents BuildAdressDocList finds for an address and how it writes them as lines.
 * The test puts document heads into the data folder and the archive folder and then asks by
 * address number, document codes and kind. The kind goes in and comes out: 0 lets the function
 * choose and report its choice.
 */
#include "masterdata/partners/AdressDocList.h"

#include "AdressToolsFixture.h"
#include "core/base/Money.h"

#include <QDate>

class AdressDocList : public AdressToolsFixture
{
protected:
    // Takes the folder as a parameter because the same table name exists in the data folder and in
    // the archive.
    static void addHead(const QString& folder, const char* table, int id, const QVariantMap& values)
    {
        Table t(folder, QString::fromLatin1(table));
        t.open();
        t.append();
        t.fieldByName(QStringLiteral("R_ID"))->setAsInteger(id);
        for (auto it = values.begin(); it != values.end(); ++it)
            t.fieldByName(it.key())->setValue(it.value());
        t.post();
    }
};

TEST_F(AdressDocList, WithoutAKindTheObjectComesFirstAndTheArchiveFollows)
{
    // Address 1 is linked to a customer and an object, 2 to a supplier only, and 3 to nothing.
    addAdress(1, {{"A_KundenNr", 100}, {"A_ObjektNr", 200}});
    addAdress(2, {{"A_LieferantNr", 300}});
    addAdress(3);
    dm().TabLUAdress->refresh();
    addHead(MandantDataPath, "Rechkopf.DB", 123,
        {{"R_Nr", "2004-0017"}, {"R_KundenNr", 100}, {"R_ObjektNr", 200}, {"R_DatumDruck", QDate(2004, 5, 3)},
            {"R_Brutto", 1160.0}});
    addHead(
        MandantAblgPath, "Rechkopf.DB", 7, {{"R_Nr", "2001-0001"}, {"R_ObjektNr", 200}, {"R_Brutto", 10.0}});
    addHead(MandantDataPath, "Angkopf.DB", 5, {{"R_Nr", "A-5"}, {"R_KundenNr", 100}, {"R_Brutto", 1.0}});
    addHead(MandantDataPath, "ERkopf.DB", 9, {{"R_Nr", "E-9"}, {"R_KundenNr", 300}, {"R_Brutto", 2.0}});
    const QString all = QStringLiteral("AN;AU;AR;LS;GS;OP;ER;OE;BE");

    int kind = 0;
    QStringList list;
    // The offer A-5 carries customer 100 but no object, so it is not among the two found for
    // object 200.
    EXPECT_EQ(BuildAdressDocList(1, all, kind, list), 2);
    EXPECT_EQ(kind, AdressDocObjekt);
    // A line holds code, place and number, document number, print date and amount. B marks the
    // data folder and A the archive, and the id is filled to eight digits: 123 becomes B00000123.
    // Without a print date the line shows 30.12.1899.
    EXPECT_EQ(list,
        (QStringList{QStringLiteral("AR:B00000123:2004-0017:03.05.2004:") + MoneyToStr(1, 1160.0),
            QStringLiteral("AR:A00000007:2001-0001:30.12.1899:") + MoneyToStr(1, 10.0)}));

    // A given kind is used as it is, so the same address now yields the offer of customer 100.
    kind = AdressDocKunde;
    list.clear();
    EXPECT_EQ(BuildAdressDocList(1, QStringLiteral("AN"), kind, list), 1);
    EXPECT_TRUE(list.value(0).startsWith(QStringLiteral("AN:B00000005:A-5:"))) << list.value(0).toStdString();

    kind = 0;
    list.clear();
    // In ERkopf the supplier number 300 stands in R_KundenNr, and it is found through
    // A_LieferantNr.
    EXPECT_EQ(BuildAdressDocList(2, all, kind, list), 1);
    EXPECT_EQ(kind, AdressDocLieferant);
    EXPECT_TRUE(list.value(0).startsWith(QStringLiteral("ER:B00000009:E-9:")));

    // 3 exists but has no links, 99 does not exist; both give an empty list.
    for (int nr : {3, 99}) {
        kind = 0;
        list.clear();
        EXPECT_EQ(BuildAdressDocList(nr, all, kind, list), 0) << nr;
        EXPECT_TRUE(list.isEmpty());
    }
}
