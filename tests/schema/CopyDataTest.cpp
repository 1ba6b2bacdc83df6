#include "schema/CopyData.h"

#include "core/startup/Globals.h"
#include "schema/TableCreation.h"
#include "schema/UpgradeFixture.h"

#include <QDate>

namespace
{

class CopyDataTest : public UpgradeFixture
{
protected:
    void SetUp() override
    {
        UpgradeFixture::SetUp();
        src = home.file(QStringLiteral("src"));
        dst = home.file(QStringLiteral("dst"));
        QDir().mkpath(src);
        QDir().mkpath(dst);
    }
    QString syslog() const { return QString::fromUtf8(readFile(SyslogFileName)); }

    QString src;
    QString dst;
};

// An old object table: fewer fields, some under their old names, one whose type changed.
void MakeOldObjekte(const QString& folder, bool withNewName, bool withBadAreas = true)
{
    QVector<TFieldDef> fields = {{"O_ID", ftInteger, 0}, {"O_Nr", ftInteger, 0}, {"O_Name1", ftString, 40},
        {"O_MuellBio1", ftSmallint, 0}, {"O_SchneeEisVon", ftDate, 0}, {"O_Zahlintervall", ftSmallint, 0},
        {"O_GrundstueckQm", ftString, 10}, {"O_Plz", ftInteger, 0}, {"O_Alt", ftString, 10}};
    if (withNewName)
        fields << TFieldDef{"O_RgZahlbed1", ftSmallint, 0};
    UpgradeFixture::createTable(folder, QStringLiteral("Objekte.DB"), fields);
    QList<QVariantList> rows;
    rows << QVariantList{1, 101, "Haus Am See", 7, QDate(2001, 2, 3), 3, "12,5", 12345, "weg"};
    rows << QVariantList{
        2, 102, "Lager", 8, QVariant(), QVariant(), withBadAreas ? "viel" : "7", 54321, "weg"};
    rows << QVariantList{
        3, 103, "Büro", QVariant(), QVariant(), 4, withBadAreas ? "gross" : "", QVariant(), QVariant()};
    if (withNewName) {
        for (QVariantList& r : rows)
            r << 99;
    }
    UpgradeFixture::appendRows(folder, QStringLiteral("Objekte.DB"), rows);
}

TEST_F(CopyDataTest, OldObjectsKeepValuesFollowRenamesAndGetDefaultsOnlyForMissingFields)
{
    MakeOldObjekte(src, false);
    CreateTableObjekte(dst, true);
    bool failed = true;
    EXPECT_EQ(CopyData(src, dst, QStringLiteral("Objekte.DB"), &SetFieldDefaultsObjekte, &failed), 3);
    EXPECT_FALSE(failed);

    const QString t = QStringLiteral("Objekte.DB");
    EXPECT_EQ(value(dst, t, 1, "O_Name1").toString(), "Haus Am See");
    EXPECT_EQ(value(dst, t, 3, "O_Name1").toString(), "Büro");
    // Renamed fields follow; a null stays null.
    EXPECT_EQ(value(dst, t, 1, "O_RgZahlbed1").toInt(), 7);
    EXPECT_TRUE(value(dst, t, 3, "O_RgZahlbed1").isNull());
    EXPECT_EQ(value(dst, t, 1, "O_DatumNextRechnung2").toDate(), QDate(2001, 2, 3));
    // A field the old table had keeps its value, also a null one; the default is not put in.
    EXPECT_EQ(value(dst, t, 1, "O_Zahlintervall").toInt(), 3);
    EXPECT_TRUE(value(dst, t, 2, "O_Zahlintervall").isNull());
    // Fields the old table lacked get the callback's defaults.
    for (int key : {1, 2, 3}) {
        EXPECT_EQ(value(dst, t, key, "O_Aktiv"), QVariant(true)) << key;
        EXPECT_EQ(value(dst, t, key, "O_Zahlintervall2").toInt(), 1) << key;
        EXPECT_EQ(value(dst, t, key, "O_Planinfo").toString(), "") << key;
    }
    // A changed type converts as a field assignment does.
    EXPECT_EQ(value(dst, t, 1, "O_Plz").toString(), "12345");
    EXPECT_DOUBLE_EQ(value(dst, t, 1, "O_GrundstueckQm").toDouble(), 12.5);

    // Texts that are no number: the field stays empty, the rest of the record is there, and one
    // box names the table and field with the number of records concerned.
    EXPECT_TRUE(value(dst, t, 2, "O_GrundstueckQm").isNull());
    EXPECT_EQ(value(dst, t, 2, "O_Plz").toString(), "54321");
    EXPECT_EQ(value(dst, t, 2, "O_Aktiv"), QVariant(true));
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_TRUE(boxes->texts().first().startsWith("Feld-Fehler Objekte.DB[O_GrundstueckQm]: 2 Datensätze"))
        << boxes->texts().first().toStdString();
    EXPECT_TRUE(syslog().contains("DBMM: Feld-Fehler Objekte.DB[O_GrundstueckQm], 2 Datensätze"));
}

TEST_F(CopyDataTest, DirectMatchWinsOverRename)
{
    MakeOldObjekte(src, true);
    CreateTableObjekte(dst, true);
    CopyData(src, dst, QStringLiteral("Objekte.DB"), &SetFieldDefaultsObjekte);
    EXPECT_EQ(value(dst, "Objekte.DB", 1, "O_RgZahlbed1").toInt(), 99);
}

TEST_F(CopyDataTest, OldAppointmentNameMovesToItsNewField)
{
    createTable(src, "TermObj.DB",
        {{"T_ID", ftInteger, 0}, {"T_Objekt", ftInteger, 0}, {"T_ObjektName", ftString, 40}});
    appendRows(src, "TermObj.DB", {{1, 5, "Objekt Fünf"}, {2, 6, QVariant()}});
    CreateTableTermObj(dst, true);
    EXPECT_EQ(CopyData(src, dst, "TermObj.db", nullptr), 2);
    EXPECT_EQ(value(dst, "TermObj.DB", 1, "T_ObjName").toString(), "Objekt Fünf");
    EXPECT_EQ(value(dst, "TermObj.DB", 1, "T_Objekt").toInt(), 5);
    EXPECT_TRUE(value(dst, "TermObj.DB", 2, "T_ObjName").isNull());
    EXPECT_EQ(boxes->count(), 0);
}

TEST_F(CopyDataTest, BulkAndRecordCopyGiveTheSameRows)
{
    // Without a callback that fills anything the engine's bulk copy runs; a callback that fills a
    // field the old table lacks sends every record through the record copy.
    MakeOldObjekte(src, false, false);
    const QString other = home.file("dst2");
    QDir().mkpath(other);
    CreateTableObjekte(dst, true);
    CreateTableObjekte(other, true);
    CopyData(src, dst, "Objekte.DB", nullptr);
    CopyData(src, other, "Objekte.DB", [](Field& f) {
        if (f.fieldName() == QLatin1String("O_Termin"))
            f.setAsString(QStringLiteral("gesetzt"));
    });
    const QList<QVariantList> bulk = rows(dst, "Objekte.DB");
    const QList<QVariantList> single = rows(other, "Objekte.DB");
    int termin = -1;
    const QVector<TFieldDef> defs = Session::instance().database(dst)->tableDef("Objekte.DB").fields;
    for (int i = 0; i < defs.size(); ++i) {
        if (defs[i].name == QLatin1String("O_Termin"))
            termin = i;
    }
    ASSERT_GE(termin, 0);
    ASSERT_EQ(bulk.size(), 3);
    ASSERT_EQ(single.size(), 3);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < bulk[r].size(); ++c) {
            if (c == termin)
                continue;
            EXPECT_EQ(bulk[r][c], single[r][c]) << "row " << r << " field " << c;
        }
    }
    EXPECT_EQ(value(other, "Objekte.DB", 2, "O_Termin").toString(), "gesetzt");
    EXPECT_TRUE(value(dst, "Objekte.DB", 2, "O_Termin").isNull());
    EXPECT_EQ(boxes->count(), 0);
}

TEST_F(CopyDataTest, KeyViolationOnThe51stRecordStopsTheCopy)
{
    // The old customer table had no unique number index; record 51 repeats the number of record 1.
    createTable(
        src, "Kunden.DB", {{"K_ID", ftInteger, 0}, {"K_Nr", ftInteger, 0}, {"K_Name1", ftString, 40}});
    QList<QVariantList> old;
    for (int i = 1; i <= 60; ++i)
        old << QVariantList{i, i == 51 ? 1001 : 1000 + i, QStringLiteral("Kunde %1").arg(i)};
    appendRows(src, "Kunden.DB", old);
    CreateTableKunden(dst, true);

    bool failed = false;
    EXPECT_EQ(CopyData(src, dst, "Kunden.DB", nullptr, &failed), 50);
    EXPECT_TRUE(failed);
    EXPECT_EQ(rowCount(dst, "Kunden.DB"), 50);
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_TRUE(boxes->texts().first().startsWith("Fehler in Datenbank Kunden.DB"));
    EXPECT_TRUE(syslog().contains("DBMM: Fehler Copydata, Kunden.DB"));
}

TEST_F(CopyDataTest, MissingOrEmptySourceCopiesNothingAndSaysNothing)
{
    CreateTableKunden(dst, true);
    bool failed = true;
    EXPECT_EQ(CopyData(src, dst, "Kunden.DB", nullptr, &failed), 0);
    EXPECT_FALSE(failed);
    createTable(src, "Kunden.DB", {{"K_ID", ftInteger, 0}});
    EXPECT_EQ(CopyData(src, dst, "Kunden.DB", nullptr, &failed), 0);
    EXPECT_FALSE(failed);
    EXPECT_EQ(boxes->count(), 0);
}

TEST_F(CopyDataTest, AutoIncrementFields)
{
    // A numbered source field keeps its number in an integer field; a numbered destination field
    // is numbered by the engine whatever the source held.
    createTable(
        src, "Zaehler.DB", {{"Z_ID", ftAutoInc, 0}, {"Z_Nr", ftInteger, 0}, {"Z_Text", ftString, 10}});
    appendRows(src, "Zaehler.DB", {{QVariant(), 500, "a"}, {QVariant(), 600, "b"}, {QVariant(), 700, "c"}});
    {
        Table t(src, "Zaehler.DB");
        t.open();
        t.first();
        t.deleteRecord();
    }
    createTable(
        dst, "Zaehler.DB", {{"Z_ID", ftInteger, 0}, {"Z_Nr", ftAutoInc, 0}, {"Z_Text", ftString, 10}});
    EXPECT_EQ(CopyData(src, dst, "Zaehler.DB", nullptr), 2);
    const QList<QVariantList> copied = rows(dst, "Zaehler.DB");
    ASSERT_EQ(copied.size(), 2);
    EXPECT_EQ(copied[0][0].toInt(), 2);
    EXPECT_EQ(copied[1][0].toInt(), 3);
    EXPECT_EQ(copied[0][1].toInt(), 1);
    EXPECT_EQ(copied[1][1].toInt(), 2);
    EXPECT_EQ(copied[1][2].toString(), "c");
}

TEST(CopyDataRename, OnlyTheFirstMatchingPairCounts)
{
    const QVector<TFieldDef> source
        = {{"O_ID", ftInteger, 0}, {"o_muellbio2", ftSmallint, 0}, {"T_ObjektName", ftString, 40}};
    EXPECT_EQ(FindRenamedField(source, "O_RGZAHLBED2"), 1);
    EXPECT_EQ(FindRenamedField(source, "T_ObjName"), 2);
    EXPECT_EQ(FindRenamedField(source, "O_RgZahlbed1"), -1); // its old field is missing
    EXPECT_EQ(FindRenamedField(source, "O_ID"), -1); // no pair
}

} // namespace
