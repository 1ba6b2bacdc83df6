/*
 * Checks how an address book entry is copied into the customer, object, staff, supplier and
 * emergency tables. The fixture stores one fully filled address and leaves the shared address
 * table standing on it, because the copying functions take no address number and work from the
 * current record. The tests then create new rows, pass changes on to linked rows, or move a
 * TAdressRec between tables by field prefix. Results are mostly read back through a separate table
 * object, so they show what was stored.
 */
#include "masterdata/partners/AdressRoleCopy.h"

#include "AdressToolsFixture.h"
#include "masterdata/partners/AdressRec.h"

class AdressRoleCopy : public AdressToolsFixture
{
protected:
    void SetUp() override
    {
        AdressToolsFixture::SetUp();
        addAdress(1,
            {{"A_Match", "MÜLLER"}, {"A_Name1", "Müller GmbH"}, {"A_Name2", "Hausverwaltung"},
                {"A_Name3", "Jörg"}, {"A_Strasse", "Hauptstraße 1"}, {"A_Plz", "20095"}, {"A_Ort", "Hamburg"},
                {"A_Telefon", "040/12 34"}, {"A_Handy", "0171 555"}, {"A_Fax", "040/12 35"},
                {"A_Email", "info@mueller.de"}, {"A_Website", "www.mueller.de"}});
        // The base fixture opened this table before the row was added by table name, so it is read
        // again before locate can find address 1.
        adress()->refresh();
        ASSERT_TRUE(adress()->locate("A_Nr", 1));
    }

    // Opens its own table object, so an edit still pending in the shared table is not mistaken for
    // a stored value. A missing row gives "<no row>", which keeps it apart from an empty field.
    static QString stored(const char* table, const char* key, const QVariant& value, const char* field)
    {
        Table t(MandantDataPath, QString::fromLatin1(table));
        t.open();
        return t.locate(QString::fromLatin1(key), value)
            ? t.fieldByName(QString::fromLatin1(field))->asString()
            : QStringLiteral("<no row>");
    }
};

TEST_F(AdressRoleCopy, RenamingOfTargetFields)
{
    // The new name depends on the prefix: K_Telefon becomes K_Tel1, while O_Telefon stays.
    // "k_handy" shows that case does not matter and that the result comes back as K_Tel2. K_Fax
    // keeps its name although it has the K_ prefix.
    const std::pair<const char*, const char*> cases[] = {{"K_Telefon", "K_Tel1"}, {"k_handy", "K_Tel2"},
        {"P_Name3", "P_Vorname"}, {"O_Telefon", "O_Telefon"}, {"P_Handy", "P_Handy"}, {"K_Fax", "K_Fax"}};
    for (const auto& [from, to] : cases) {
        QString name = QString::fromLatin1(from);
        RenameRoleField(name);
        EXPECT_EQ(name, QString::fromLatin1(to)) << from;
    }
}

TEST_F(AdressRoleCopy, ANewRowOfEveryKindReceivesTheAddressUnderItsOwnNames)
{
    struct Case {
        AdressRole role;
        const char* table;
        const char* key;
        // target field, expected text
        std::vector<std::pair<const char*, const char*>> fields;
    };
    // Customers and suppliers both use the K_ prefix, so the same renaming to K_Tel1 and K_Tel2
    // applies to two different tables. For staff A_Name3 lands in P_Vorname, for customers in
    // K_Name3.
    const Case cases[] = {
        {AdressRole::Kunde, "Kunden.DB", "K_Nr",
            {{"K_Match", "MÜLLER"}, {"K_Name3", "Jörg"}, {"K_Tel1", "040/12 34"}, {"K_Tel2", "0171 555"},
                {"K_Fax", "040/12 35"}, {"K_Website", "www.mueller.de"}, {"K_Ort", "Hamburg"}}},
        {AdressRole::Objekt, "Objekte.DB", "O_Nr",
            {{"O_Name1", "Müller GmbH"}, {"O_Telefon", "040/12 34"}, {"O_Handy", "0171 555"},
                {"O_Strasse", "Hauptstraße 1"}, {"O_Website", "www.mueller.de"}}},
        {AdressRole::Personal, "Personal.DB", "P_Nr",
            {{"P_Vorname", "Jörg"}, {"P_Name1", "Müller GmbH"}, {"P_Telefon", "040/12 34"},
                {"P_Email", "info@mueller.de"}, {"P_Plz", "20095"}}},
        {AdressRole::Lieferant, "Liefrnt.db", "K_Nr",
            {{"K_Name2", "Hausverwaltung"}, {"K_Tel1", "040/12 34"}, {"K_Tel2", "0171 555"}}},
        {AdressRole::Notdienst, "Notdnst.DB", "ND_Nr",
            {{"ND_Match", "MÜLLER"}, {"ND_Telefon", "040/12 34"}, {"ND_Handy", "0171 555"},
                {"ND_Email", "info@mueller.de"}}},
    };
    for (const Case& c : cases) {
        const AdressRoleInfo& info = AdressRoleOf(c.role);
        Table* target = dm().*info.table;
        if (!target->isActive())
            target->open();
        ASSERT_TRUE(CreateRoleFromAdress(c.role)) << c.table;
        EXPECT_EQ(target->state(), dsBrowse) << c.table;
        // The shared table must stand on the new row after the call. Its number is taken from
        // there and used to find the row again in the file.
        const int nr = target->fieldByName(QString::fromLatin1(c.key))->asInteger();
        EXPECT_NE(nr, 0) << c.table;
        for (const auto& [field, text] : c.fields)
            EXPECT_EQ(stored(c.table, c.key, nr, field), QString::fromUtf8(text)) << c.table << " " << field;
    }
    EXPECT_EQ(boxes->count(), 0);
}

TEST_F(AdressRoleCopy, WithoutTheCreateRightNothingIsWritten)
{
    for (const AdressRole role : {AdressRole::Kunde, AdressRole::Notdienst}) {
        const AdressRoleInfo& info = AdressRoleOf(role);
        withoutRight(info.createRight, RightCreate);
        Table* target = dm().*info.table;
        if (!target->isActive())
            target->open();
        const int before = target->recordCount();
        // Emptied for each role, so that last() below cannot be the refusal left over from the
        // role before.
        boxes->clear();
        EXPECT_FALSE(CreateRoleFromAdress(role));
        EXPECT_EQ(boxes->last().text,
            QStringLiteral("Sie haben keine Berechtigung zum Neuanlegen von Datensätzen."));
        EXPECT_EQ(target->state(), dsBrowse);
        EXPECT_EQ(target->recordCount(), before);
    }
}

TEST_F(AdressRoleCopy, ChangesReachEveryLinkedRecordAndOnlyThose)
{
    // Customer 100 will be linked and 101 will not. K_ID and K_Nr differ on purpose: the link in
    // A_KundenNr holds the number 100, not the ID 10.
    addRow("Kunden.DB", {{"K_ID", 10}, {"K_Nr", 100}, {"K_Name1", "alt"}, {"K_Match", "KUNDE"}});
    addRow("Kunden.DB", {{"K_ID", 11}, {"K_Nr", 101}, {"K_Name1", "fremd"}});
    addRow("Notdnst.DB", {{"ND_ID", 20}, {"ND_Nr", 7}, {"ND_Name1", "alt"}});
    adress()->edit();
    adress()->fieldByName("A_KundenNr")->setAsInteger(100);
    adress()->fieldByName("A_NotdienstNr")->setAsInteger(7);
    adress()->post();
    // The rows were added by table name, so the shared tables are read again before
    // PassAdressChanges looks for the linked numbers.
    for (Table* t : {dm().TabKunden, dm().TabNotdienst})
        t->refresh();

    PassAdressChanges();
    EXPECT_EQ(stored("Kunden.DB", "K_Nr", 100, "K_Name1"), QStringLiteral("Müller GmbH"));
    EXPECT_EQ(stored("Kunden.DB", "K_Nr", 100, "K_Tel1"), QStringLiteral("040/12 34"));
    EXPECT_EQ(stored("Kunden.DB", "K_Nr", 101, "K_Name1"), QStringLiteral("fremd"));
    EXPECT_EQ(stored("Notdnst.DB", "ND_Nr", 7, "ND_Ort"), QStringLiteral("Hamburg"));
    EXPECT_EQ(dm().TabKunden->fieldByName("K_Nr")->asInteger(), 100);
}

TEST_F(AdressRoleCopy, AddressRecordReadAndWrittenByPrefix)
{
    addRow("Kunden.DB", {{"K_ID", 10}, {"K_Nr", 100}, {"K_Match", "EIGEN"}, {"K_Name2", "weg"}});
    Table kunden(MandantDataPath, QStringLiteral("Kunden.DB"));
    kunden.open();
    TAdressRec rec;
    EXPECT_FALSE(ReadAdressRec(*adress(), 99, QStringLiteral("A_Nr"), QStringLiteral("A_"), rec));
    // A number that is not found leaves the record at its default values.
    EXPECT_EQ(rec, TAdressRec{});
    ASSERT_TRUE(ReadAdressRec(*adress(), 1, QStringLiteral("A_Nr"), QStringLiteral("A_"), rec));
    EXPECT_EQ(rec.Match, QStringLiteral("MÜLLER"));
    EXPECT_EQ(rec.Strasse, QStringLiteral("Hauptstraße 1"));

    // Two parts are emptied to show the difference: Match then keeps "EIGEN" in the target, while
    // Name2 overwrites "weg" with nothing.
    rec.Match.clear();
    rec.Name2.clear();
    // No customer has the number 5, so the write reports false; it does not add a row.
    EXPECT_FALSE(WriteAdressRec(kunden, 5, QStringLiteral("K_Nr"), QStringLiteral("K_"), true, rec));
    ASSERT_TRUE(WriteAdressRec(kunden, 100, QStringLiteral("K_Nr"), QStringLiteral("K_"), true, rec));
    TAdressRec back;
    ASSERT_TRUE(ReadAdressRec(kunden, 100, QStringLiteral("K_Nr"), QStringLiteral("K_"), back));
    EXPECT_EQ(back.Match, QStringLiteral("EIGEN")) << "an empty Match keeps the target's own";
    EXPECT_EQ(back.Name2, QString()) << "the other parts are written also when empty";
    EXPECT_EQ(back.Name3, QStringLiteral("Jörg"));

    // With false as the fifth argument the row is filled but stays in dsEdit, so the caller has to
    // post or cancel it. Here the values are dropped.
    ASSERT_TRUE(WriteAdressRec(kunden, 100, QStringLiteral("K_Nr"), QStringLiteral("K_"), false, rec));
    EXPECT_EQ(kunden.state(), dsEdit);
    kunden.cancel();
}
