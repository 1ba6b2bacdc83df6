/*
 * Checks the static table catalogue as data, without creating a database. Totals pin its overall
 * size, so that an accidental addition or loss shows up, and loops over the tables test rules that
 * hold across the catalogue: key position, name uniqueness, index fields that exist, defaults that
 * match their field type. Further tests pin single tables and rows, the tolerant name lookup, and
 * the conversion to the TTableDef that table creation works from.
 */
#include "schema/TableCatalog.h"

#include "platform/db/values/Errors.h"

#include <QDate>
#include <QSet>

#include <gtest/gtest.h>

#include <map>

namespace
{

// These types are the ones that take a text default; together with ftGraphic they are also the
// ones that carry a size.
bool isText(TFieldType t)
{
    return t == ftString || t == ftMemo || t == ftFmtMemo;
}

// The kind of default value a field of this type takes.
bool kindFits(TFieldType type, DefaultValueKind kind)
{
    switch (kind) {
    // Null suits any type. For types named in no case below, such as ftTime, ftDateTime and
    // ftGraphic, it is the one kind that fits.
    case DefaultValueKind::Null:
        return true;
    case DefaultValueKind::Text:
        return isText(type);
    case DefaultValueKind::Integer:
        return type == ftSmallint || type == ftInteger;
    case DefaultValueKind::Float:
        return type == ftFloat || type == ftCurrency;
    case DefaultValueKind::Boolean:
        return type == ftBoolean;
    case DefaultValueKind::Date:
        return type == ftDate;
    }
    // Reached when kind matches none of the cases; such a value fits no field.
    return false;
}

} // namespace

TEST(TableCatalog, TotalsOfTablesFieldsAndIndexes)
{
    // secondary counts the indexes that are not primary; caseOnly, unique and descending then
    // split that number.
    int fields = 0, indexes = 0, secondary = 0, caseOnly = 0, unique = 0, descending = 0;
    int archive = 0, always = 0, whenEmpty = 0, rows = 0, callbacks = 0;
    std::map<TFieldType, int> types;
    for (const TableSchema& t : TableCatalog::tables()) {
        fields += t.fieldCount;
        indexes += t.indexCount;
        for (const SchemaField& f : t.fields())
            ++types[f.type];
        for (const SchemaIndex& ix : t.indexes()) {
            // Primary indexes also carry ixUnique, so without this skip they would be counted in
            // unique.
            if (ix.options & ixPrimary)
                continue;
            ++secondary;
            // Compares the whole option set instead of testing one bit, so an index that is also
            // unique or descending is not counted here.
            if (ix.options == ixCaseInsensitive)
                ++caseOnly;
            if (ix.options & ixUnique)
                ++unique;
            if (ix.options & ixDescending)
                ++descending;
        }
        archive += t.archiveTwin ? 1 : 0;
        always += t.defaultRowMode == DefaultRowMode::Always ? 1 : 0;
        whenEmpty += t.defaultRowMode == DefaultRowMode::WhenNothingCopied ? 1 : 0;
        rows += t.rowCount;
        callbacks += t.callbackName ? 1 : 0;
    }
    EXPECT_EQ(TableCatalog::tables().size(), 100u);
    EXPECT_EQ(fields, 2040);
    EXPECT_EQ(indexes, 353);
    // 353 indexes less one primary index for each of the 100 tables gives 253. These divide into
    // 229 case-insensitive only, 20 unique and 4 descending, so no index is both unique and
    // descending.
    EXPECT_EQ(secondary, 253);
    EXPECT_EQ(caseOnly, 229);
    EXPECT_EQ(unique, 20);
    EXPECT_EQ(descending, 4);
    EXPECT_EQ(archive, 17);
    EXPECT_EQ(always, 14);
    EXPECT_EQ(whenEmpty, 13);
    EXPECT_EQ(rows, 270);
    EXPECT_EQ(callbacks, 6);

    // The counts add up to the 2040 fields above. Whole maps are compared, so a field of a type
    // missing from this list fails the test too.
    const std::map<TFieldType, int> expected = {{ftString, 664}, {ftSmallint, 272}, {ftInteger, 420},
        {ftFloat, 139}, {ftCurrency, 265}, {ftBoolean, 75}, {ftDate, 97}, {ftTime, 8}, {ftDateTime, 5},
        {ftMemo, 21}, {ftFmtMemo, 72}, {ftGraphic, 2}};
    EXPECT_EQ(types, expected);
}

TEST(TableCatalog, EveryTableHasItsPrimaryKeyOnTheFirstField)
{
    for (const TableSchema& t : TableCatalog::tables()) {
        SCOPED_TRACE(t.fileName);
        // Stops the test before indexList[0] is read from a table without indexes.
        ASSERT_GE(t.indexCount, 1);
        // The primary index must come first: the tests below skip it by position, with subspan(1),
        // and not by its flag.
        const SchemaIndex& primary = t.indexList[0];
        EXPECT_STREQ(primary.name, "");
        EXPECT_EQ(primary.options, TIndexOptions(ixPrimary | ixUnique));
        EXPECT_STREQ(primary.fields, t.fieldList[0].name);
        // The one table keyed by a text instead of an integer ID.
        if (t.name() == QLatin1String("Banken.DB")) {
            EXPECT_STREQ(t.fieldList[0].name, "BankName");
            EXPECT_EQ(t.fieldList[0].type, ftString);
            EXPECT_EQ(t.fieldList[0].size, 40);
        } else {
            EXPECT_EQ(t.fieldList[0].type, ftInteger);
            EXPECT_TRUE(QString::fromLatin1(t.fieldList[0].name).endsWith(QLatin1String("ID")));
        }
    }
}

TEST(TableCatalog, FieldsAndIndexesAreConsistent)
{
    for (const TableSchema& t : TableCatalog::tables()) {
        SCOPED_TRACE(t.fileName);
        QSet<QString> names;
        for (const SchemaField& f : t.fields()) {
            // Names are compared in lower case, so two fields that differ just in case count as
            // duplicates.
            EXPECT_FALSE(names.contains(QString::fromLatin1(f.name).toLower())) << f.name;
            names.insert(QString::fromLatin1(f.name).toLower());
            const bool sized = isText(f.type) || f.type == ftGraphic;
            // Works in both directions: text and graphic fields need a size above 0, and other
            // types must not have one.
            EXPECT_EQ(sized, f.size > 0) << f.name;
            if (f.type == ftString) {
                EXPECT_LE(f.size, 160) << f.name;
            }
        }
        // Index names have to be unique within one table only; I_ODate, for instance, occurs in
        // three tables.
        QSet<QString> indexNames;
        for (const SchemaIndex& ix : t.indexes().subspan(1)) {
            EXPECT_TRUE(ix.options & ixCaseInsensitive) << ix.name;
            EXPECT_FALSE(ix.options & ixPrimary) << ix.name;
            EXPECT_NE(QString::fromLatin1(ix.name), QString()) << ix.fields;
            EXPECT_FALSE(indexNames.contains(QString::fromLatin1(ix.name).toLower())) << ix.name;
            indexNames.insert(QString::fromLatin1(ix.name).toLower());
            // A compound index lists its fields with semicolons: "K_ID;K_Aktjahr" is checked as
            // K_ID and K_Aktjahr. Field numbers start at 1, so a result above 0 means that the
            // field was found.
            for (const QString& f : QString::fromLatin1(ix.fields).split(QLatin1Char(';')))
                EXPECT_GT(t.fieldNo(f), 0) << ix.name << " " << f.toStdString();
        }
    }
}

TEST(TableCatalog, UniqueAndDescendingSecondaryIndexes)
{
    QStringList unique, descending;
    for (const TableSchema& t : TableCatalog::tables()) {
        for (const SchemaIndex& ix : t.indexes().subspan(1)) {
            // Builds one line from table, index and fields, such as "Kunden.DB K_INr K_Nr", so a
            // mismatch names the index concerned.
            const QString entry = QStringLiteral("%1 %2 %3").arg(t.name(), ix.name, ix.fields);
            if (ix.options & ixUnique)
                unique << entry;
            if (ix.options & ixDescending)
                descending << entry;
        }
    }
    // Sorting makes the result independent of catalogue order. The sort is case-sensitive, with
    // capitals before small letters, so the expected list has LSkopf.DB before Liefrnt.DB; new
    // entries must follow that order.
    unique.sort();
    descending.sort();
    const QStringList expectedUnique
        = {"Adress.DB A_INr A_Nr", "Angkopf.DB R_INr R_Nr", "Apnames.DB I_ApSort AP_Sort",
            "Auftkopf.DB R_INr R_Nr", "Bestkopf.DB R_INr R_Nr", "Gskopf.DB R_INr R_Nr", "Kostart.DB ANr A_Nr",
            "Krkassen.db I_KKMatch KK_Match", "Kunden.DB K_INr K_Nr", "LSkopf.DB R_INr R_Nr",
            "Liefrnt.DB K_INr K_Nr", "Notdnst.DB ND_I_Nr ND_Nr", "Objekte.DB O_INr O_Nr",
            "OpKopf.DB R_INr R_Nr", "Personal.DB P_INr P_Nr", "RAListe.db R_INr R_Nr;R_Satzart",
            "Rechkopf.DB R_INr R_Nr", "Rubrik.db RNr R_Nr", "Taetig.DB I_TNr T_Nr", "Touren.DB T_I_Nr TO_Nr"};
    const QStringList expectedDescending
        = {"KundDV.DB I_ODate OD_KundID;OD_Date", "ObjDV.DB I_ODate OD_ObjID;OD_Date",
            "PersDV.DB I_ODate OD_PersID;OD_Date", "TermObj.DB M_IDateObj T_Date;T_Objekt;T_ID"};
    EXPECT_EQ(unique, expectedUnique);
    EXPECT_EQ(descending, expectedDescending);
}

TEST(TableCatalog, DefaultValuesFitTheirFields)
{
    for (const TableSchema& t : TableCatalog::tables()) {
        SCOPED_TRACE(t.fileName);
        // Rows and mode must agree both ways: a table with rows needs a mode that uses them, and a
        // table without rows must have None.
        EXPECT_EQ(t.defaultRowMode == DefaultRowMode::None, t.rowCount == 0);
        for (const DefaultRow& row : t.defaultRows()) {
            // Values belong to fields by position, and a row may stop before the last field. A
            // longer row would make the loop read past fieldList, hence the ASSERT.
            ASSERT_LE(row.count, t.fieldCount);
            for (int i = 0; i < row.count; ++i) {
                const DefaultValue& v = row.values[i];
                EXPECT_TRUE(kindFits(t.fieldList[i].type, v.kind)) << t.fieldList[i].name;
                if (v.kind == DefaultValueKind::Date) {
                    EXPECT_TRUE(v.toVariant().toDate().isValid()) << v.text;
                }
                // A Smallint holds 16 bits, so a fitting kind is not enough and the number has to
                // be in range as well.
                if (t.fieldList[i].type == ftSmallint && v.kind == DefaultValueKind::Integer) {
                    EXPECT_TRUE(v.number >= -32768 && v.number <= 32767) << t.fieldList[i].name;
                }
            }
        }
        for (const FieldDefault& d : t.fieldDefaults()) {
            // Field numbers count from 1 and fieldList from 0. Both bounds are asserted because
            // fieldNo - 1 is used as an index next.
            ASSERT_GE(d.fieldNo, 1);
            ASSERT_LE(d.fieldNo, t.fieldCount);
            EXPECT_TRUE(kindFits(t.fieldList[d.fieldNo - 1].type, d.value.kind)) << d.fieldNo;
        }
    }
}

TEST(TableCatalog, DefaultRowsAndFieldDefaultsOfSelectedTables)
{
    struct Case {
        const char* table;
        DefaultRowMode mode;
        int rows;
    };
    const Case cases[] = {{"Firmen.DB", DefaultRowMode::WhenNothingCopied, 1},
        {"QrFrmDef.DB", DefaultRowMode::Always, 73}, {"IvDef.DB", DefaultRowMode::WhenNothingCopied, 47},
        {"IvDefH.DB", DefaultRowMode::WhenNothingCopied, 5}, {"CalcIV.DB", DefaultRowMode::Always, 24},
        {"Banken.DB", DefaultRowMode::WhenNothingCopied, 7},
        {"Krkassen.db", DefaultRowMode::WhenNothingCopied, 1}, {"Kostart.DB", DefaultRowMode::None, 0},
        {"BerText.db", DefaultRowMode::None, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const TableSchema& t = TableCatalog::get(QString::fromLatin1(c.table));
        EXPECT_EQ(t.defaultRowMode, c.mode);
        EXPECT_EQ(t.rowCount, c.rows);
    }

    const TableSchema& iv = TableCatalog::get("IvDef");
    // rowList counts from 0, so index 37 holds the row whose ID is 38.
    const DefaultRow& row38 = iv.rowList[37];
    ASSERT_EQ(row38.count, 7);
    EXPECT_EQ(row38.values[0].toVariant().toInt(), 38);
    EXPECT_EQ(row38.values[1].toVariant().toInt(), 4);
    EXPECT_EQ(row38.values[3].toVariant().toDate(), QDate(2002, 3, 28));
    EXPECT_EQ(row38.values[5].toVariant().toDate(), QDate(2002, 1, 1));

    const TableSchema& krk = TableCatalog::get("Krkassen.db");
    // Just the first two fields have values in this row; the creation tests check that the rest
    // stay null.
    EXPECT_EQ(krk.rowList[0].count, 2);
    EXPECT_EQ(krk.rowList[0].values[1].toVariant().toString(), QStringLiteral("."));

    const TableSchema& obj = TableCatalog::get("Objekte.DB");
    EXPECT_STREQ(obj.callbackName, "SetFieldDefaultsObjekte");
    EXPECT_EQ(obj.fieldDefaultCount, 44);
    // Asserted because the next line dereferences the result, which is null for a field without a
    // default.
    ASSERT_NE(obj.fieldDefault(obj.fieldNo("O_Aktiv")), nullptr);
    EXPECT_EQ(obj.fieldDefault(obj.fieldNo("O_Aktiv"))->toVariant(), QVariant(true));
    EXPECT_EQ(obj.fieldDefault(102), nullptr); // O_Langbezeich keeps null

    const TableSchema& touren = TableCatalog::get("Touren.DB");
    ASSERT_EQ(touren.fieldDefaultCount, 1);
    EXPECT_EQ(touren.fieldDefaultList[0].fieldNo, touren.fieldNo("TO_Kind"));
}

TEST(TableCatalog, LookupIgnoresCaseAndExtension)
{
    // Pairs of a requested spelling and the catalogue's own file name. "objekte" differs in case
    // and also lacks the extension.
    const std::pair<const char*, const char*> cases[]
        = {{"ZahlArt.DB", "Zahlart.DB"}, {"KostArt.DB", "Kostart.DB"}, {"OPkopf.DB", "OpKopf.DB"},
            {"Aansp.DB", "AAnsp.DB"}, {"DvGroups.DB", "DVgroups.DB"}, {"objekte", "Objekte.DB"},
            {"BERTEXT.DB", "BerText.db"}, {"qrfrmdef.db", "QrFrmDef.DB"}};
    for (const auto& [asked, found] : cases) {
        const TableSchema* t = TableCatalog::find(QString::fromLatin1(asked));
        ASSERT_NE(t, nullptr) << asked;
        EXPECT_STREQ(t->fileName, found);
    }
    // For an unknown table, find returns null while get throws, so callers of find have to test
    // the result.
    EXPECT_EQ(TableCatalog::find("PLZ.DB"), nullptr);
    EXPECT_THROW(TableCatalog::get("Nichtda.DB"), EDatabaseError);
}

TEST(TableCatalog, TableDefinitionCarriesNamesSizesAndOptions)
{
    const TTableDef def = TableCatalog::get("Kunden").toTableDef();
    EXPECT_EQ(def.name, QStringLiteral("Kunden.DB"));
    ASSERT_EQ(def.fields.size(), 77);
    // Index 26 is the 27th field, which shows that names and sizes keep their places in a long
    // table.
    EXPECT_EQ(def.fields[26].name, QStringLiteral("K_AnsprechAbt3"));
    EXPECT_EQ(def.fields[26].size, 12);
    ASSERT_EQ(def.indexes.size(), 8);
    EXPECT_EQ(def.indexes[1].name, QStringLiteral("K_IAjahr"));
    EXPECT_EQ(def.indexes[1].fields, QStringLiteral("K_ID;K_Aktjahr"));
    // The last of the eight indexes is unique, so its options must survive the conversion in
    // combination and not just as one flag.
    EXPECT_EQ(def.indexes[7].options, TIndexOptions(ixCaseInsensitive | ixUnique));
}
