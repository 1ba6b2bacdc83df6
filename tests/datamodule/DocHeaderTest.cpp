// Header take-over from object, customer and supplier, and the address copies of the editors.
#include "DocFixture.h"
#include "core/documents/DMFakturaInit.h"
#include "core/documents/DataToolHeader.h"
#include "core/documents/DocumentUiHooks.h"

#include <gtest/gtest.h>

// Fills TFakturaInitRec records from seeded objects, customers and a supplier, applies them to one
// invoice header and checks the fields that come out. The Fill functions load the record by
// number, the Apply functions write it into the header, and the test posts. The address copies and
// pickers take a shorter path: they start from the links already stored in the header and post on
// their own. SetUp leaves the shared header table on the seeded row, so the tests work on the
// current record without searching for it.
class DocHeader : public DocFixture
{
protected:
    void SetUp() override
    {
        // Registers the alias TuloDB, which the header table below is opened through, so it has to
        // run first.
        DocFixture::SetUp();
        addRow("Kunden",
            {{"K_ID", 1}, {"K_Nr", 20}, {"K_Match", "MEIER"}, {"K_Name1", "Meier GmbH"},
                {"K_Name2", "Verwaltung"}, {"K_Strasse", "Hauptstr. 1"}, {"K_Plz", "10115"},
                {"K_Ort", "Berlin"}, {"K_Tel1", "030 1"}, {"K_RechBed", 5}, {"K_FibuKonto", 14000.0}});
        // Account 0 makes this the customer whose account falls back to the customer number.
        addRow("Kunden",
            {{"K_ID", 2}, {"K_Nr", 21}, {"K_Match", "OHNE"}, {"K_RechBed", 5}, {"K_FibuKonto", 0.0}});
        // Object 7 without a payment term, object 8 with term 3; both of customer 20.
        addRow("Objekte",
            {{"O_ID", 1}, {"O_Nr", 7}, {"O_Match", "HAUS A"}, {"O_Name1", "Haus A"}, {"O_Strasse", "Weg 2"},
                {"O_Plz", "10117"}, {"O_Ort", "Berlin"}, {"O_Langbezeich", "Treppenhausreinigung"},
                {"O_Kunde", 20}, {"O_RgName1", "Hausverwaltung"}, {"O_RgOrt", "Potsdam"}});
        addRow("Objekte",
            {{"O_ID", 2}, {"O_Nr", 8}, {"O_Match", "HAUS B"}, {"O_Kunde", 20}, {"O_RgZahlbed1", 3}});
        addRow("Liefrnt",
            {{"K_ID", 1}, {"K_Nr", 300}, {"K_Match", "LIEF"}, {"K_Name1", "Lieferant KG"},
                {"K_Ort", "Hamburg"}, {"K_Fibukonto", 70000.0}, {"K_Rechbed", 2}});
        // Id 40 and number 4 differ, so a mix-up of the two shows up in the picker tests.
        addRow("Adress", {{"A_ID", 40}, {"A_Nr", 4}, {"A_Name1", "Zusatz"}, {"A_Ort", "Köln"}});
        // R_AnrID1 holds the id of the address above; R_AnrID2 points to id 99, which no address
        // has.
        addRow("Rechkopf",
            {{"R_ID", 1}, {"R_ObjektNr", 7}, {"R_KundenNr", 20}, {"R_AnrID1", 40}, {"R_AnrID2", 99}});
        header = std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("Rechkopf"));
        header->open();
        header->first();
    }
    void TearDown() override
    {
        header.reset();
        // The hooks outlive a test, and the one set in AddressMenuCopies captures a local counter
        // by reference, so it must not stay installed.
        DocumentUi().SelectAdresse.reset();
        DocFixture::TearDown();
    }
    QString text(const char* field) const { return header->fieldByName(field)->asString(); }

    std::unique_ptr<Table> header;
};

TEST_F(DocHeader, ObjectWithoutTermTakesTheCustomersTerm)
{
    TFakturaInitRec rec;
    FillFakturaInitFromObjekt(7, rec);
    EXPECT_EQ(rec.OMatch, QStringLiteral("HAUS A"));
    EXPECT_EQ(rec.OMemo, QStringLiteral("Treppenhausreinigung"));
    EXPECT_EQ(rec.KundenNr, 20);
    EXPECT_EQ(rec.KName1, QStringLiteral("Meier GmbH"));
    EXPECT_EQ(rec.KTelefon, QStringLiteral("030 1"));
    EXPECT_EQ(rec.FKontoNr, 14000);
    // Object 7 names no term, so K_RechBed 5 of customer 20 comes through; text, days and discount
    // then follow from the default row of term 5.
    EXPECT_EQ(rec.ZahlBedID, 5);
    EXPECT_EQ(rec.ZahlBed, QStringLiteral("Zahlbar innerhalb von 30 Tagen, 3% Abzug"));
    EXPECT_EQ(rec.ZahlBedTage, 30);
    EXPECT_DOUBLE_EQ(rec.ZahlBedSkonto, 3.0);
}

TEST_F(DocHeader, ObjectTermWinsOverTheCustomers)
{
    TFakturaInitRec rec;
    FillFakturaInitFromObjekt(8, rec);
    // O_RgZahlbed1 3 of the object beats K_RechBed 5 of its customer 20.
    EXPECT_EQ(rec.ZahlBedID, 3);
    EXPECT_EQ(rec.ZahlBedTage, 14);
}

TEST_F(DocHeader, CustomerWithoutAccountUsesItsNumber)
{
    TFakturaInitRec rec;
    FillFakturaInitFromKunde(21, rec);
    EXPECT_EQ(rec.FKontoNr, 21);
    // An unknown customer leaves the record alone: the preset match survives and the number keeps
    // its initial 0.
    TFakturaInitRec untouched;
    untouched.OMatch = QStringLiteral("x");
    FillFakturaInitFromKunde(999, untouched);
    EXPECT_EQ(untouched.OMatch, QStringLiteral("x"));
    EXPECT_EQ(untouched.KundenNr, 0);
}

TEST_F(DocHeader, SupplierFillsTheAddressBlock)
{
    TFakturaInitRec rec;
    FillFakturaInitFromLieferant(300, rec);
    // Suppliers share the record with customers: their number lands in KundenNr, their match and
    // town in the object fields.
    EXPECT_EQ(rec.KundenNr, 300);
    EXPECT_EQ(rec.OMatch, QStringLiteral("LIEF"));
    EXPECT_EQ(rec.OOrt, QStringLiteral("Hamburg"));
    EXPECT_EQ(rec.FKontoNr, 70000);
    EXPECT_EQ(rec.ZahlBedID, 2);
}

TEST_F(DocHeader, InvoiceEditorTakesOverAnObject)
{
    TFakturaInitRec rec;
    FillFakturaInitFromObjekt(7, rec);
    // Replaces the object's address by its correspondence address. No O_RgStrasse is seeded, so
    // the street becomes empty instead of staying "Weg 2".
    FillFakturaInitObjektRgAdresse(7, rec);
    // The header is in browse state and no edit() precedes this: applying has to start the edit,
    // while the post is left to the caller.
    ApplyFakturaInitObjekt(*header, rec);
    ApplyFakturaInitZahlbed(*header, rec, true);
    ApplyFakturaInitKunde(*header, rec);
    ApplyFakturaInitZusatzAdressen(*header, rec);
    header->post();
    struct Expect {
        const char* field;
        const char* value;
    };
    const Expect expected[] = {
        {"R_OMatch", "HAUS A"},
        {"R_OName1", "Hausverwaltung"}, // the correspondence address
        {"R_OStrasse", ""}, // empty there: empty in the document
        {"R_OOrt", "Potsdam"},
        {"R_Memo", "Treppenhausreinigung"},
        {"R_KMatch", "MEIER"},
        {"R_Kname1", "Meier GmbH"},
        {"R_KStrasse", "Hauptstr. 1"},
        {"R_ZahlBed", "Zahlbar innerhalb von 30 Tagen, 3% Abzug"},
        {"R_AdrZweck0", ""},
    };
    for (const Expect& e : expected)
        EXPECT_EQ(text(e.field), QString::fromUtf8(e.value)) << e.field;
    EXPECT_EQ(header->fieldByName("R_KundenNr")->asInteger(), 20);
    EXPECT_EQ(header->fieldByName("R_ZahlBedID")->asInteger(), 5);
    EXPECT_EQ(header->fieldByName("R_FKontoNr")->asInteger(), 14000);
    // The seeded row held 40 here, so 0 can't be a leftover of an empty start.
    EXPECT_EQ(header->fieldByName("R_AnrID1")->asInteger(), 0) << "the extra-address links are cleared";

    TFakturaInitRec customer;
    FillFakturaInitFromKunde(20, customer);
    ApplyFakturaInitKundeAsAnschrift(*header, customer);
    header->post();
    EXPECT_EQ(text("R_OName1"), QStringLiteral("Meier GmbH"));
    EXPECT_EQ(text("R_OMatch"), QStringLiteral("HAUS A")) << "the match stays";
}

TEST_F(DocHeader, PaymentTermWithoutAccount)
{
    header->edit();
    header->fieldByName("R_FKontoNr")->setAsInteger(1);
    header->post();
    TFakturaInitRec rec;
    FillFakturaInitFromKunde(20, rec);
    // With false the account 1 posted above stays, although the record carries 14000 from customer
    // 20.
    ApplyFakturaInitZahlbed(*header, rec, false);
    header->post();
    EXPECT_EQ(header->fieldByName("R_FKontoNr")->asInteger(), 1);

    ApplyZahlbedToHeader(99, *header);
    EXPECT_EQ(header->state(), dsBrowse) << "an unknown term changes nothing";
    ApplyZahlbedToHeader(4, *header);
    header->post();
    EXPECT_EQ(header->fieldByName("R_ZahlBedTage")->asInteger(), 30);

    // Start values that no term supplies, so that a failed look-up can be seen to leave the text
    // as it was.
    QString termText = QStringLiteral("unverändert");
    double skonto = -1, skonto2 = -1;
    int tage = -1, tage2 = -1, netto = -1;
    EXPECT_FALSE(GetZahlbedData(99, termText, skonto, tage, skonto2, tage2, netto));
    EXPECT_EQ(termText, QStringLiteral("unverändert"));
    EXPECT_TRUE(GetZahlbedData(3, termText, skonto, tage, skonto2, tage2, netto));
    EXPECT_DOUBLE_EQ(skonto, 2.0);
}

TEST_F(DocHeader, AddressMenuCopies)
{
    // The tag picks the source, which is found through the header's own links: 0 the address of
    // object 7, 6 its correspondence address, 1 customer 20.
    CopyAdresseByMenuTag(*header, 0);
    EXPECT_EQ(text("R_OName1"), QStringLiteral("Haus A"));
    EXPECT_EQ(text("R_OStrasse"), QStringLiteral("Weg 2"));
    CopyAdresseByMenuTag(*header, 6);
    EXPECT_EQ(text("R_OName1"), QStringLiteral("Hausverwaltung"));
    CopyAdresseByMenuTag(*header, 1);
    EXPECT_EQ(text("R_OName2"), QStringLiteral("Verwaltung"));
    CopyAdresseByMenuTag(*header, 4); // extra address "1"
    EXPECT_EQ(text("R_OOrt"), QStringLiteral("Köln"));
    // Unlike the Apply functions, the copies leave nothing for the caller to post.
    EXPECT_EQ(header->state(), dsBrowse);

    // No link or a link to a missing address: nothing changes.
    CopyZusatzAdresse(*header, QStringLiteral("0"));
    // "2" reads R_AnrID2, the link to the missing id 99; "0" above reads R_AnrID0, which the
    // seeded row leaves unset.
    CopyZusatzAdresse(*header, QStringLiteral("2"));
    EXPECT_EQ(text("R_OOrt"), QStringLiteral("Köln"));
    EXPECT_EQ(header->state(), dsBrowse);

    int calls = 0;
    // The first call returns 0, a cancel; later ones return address number 4, which the second
    // pick below turns into "Zusatz".
    DocumentUi().SelectAdresse = [&calls](int, int, int, QString&, int) { return ++calls == 1 ? 0 : 4; };
    PickAdresseToHeader(*header);
    CopyKundenAdresse(*header);
    EXPECT_EQ(text("R_OName1"), QStringLiteral("Meier GmbH")) << "a cancelled pick changes nothing";
    PickAdresseToHeader(*header);
    EXPECT_EQ(text("R_OName1"), QStringLiteral("Zusatz"));
}

TEST_F(DocHeader, AddressPickerWritesTheId)
{
    createModule(); // its address look-up table converts between number and id
    header->open(); // the module opened the database anew
    header->first();
    // The field holds id 40 but the dialog works with numbers: it must be offered 4, and the 4 it
    // returns must be stored as 40 again.
    DocumentUi().SelectAdresse = [](int start, int, int, QString&, int) {
        EXPECT_EQ(start, 4);
        return 4;
    };
    header->edit();
    header->fieldByName("R_AnrID0")->setAsInteger(40);
    QString sort;
    PickAdresseToField(*header->fieldByName("R_AnrID0"), true, sort);
    // The header was in edit before the call, so browse shows that the picker posted it.
    EXPECT_EQ(header->state(), dsBrowse);
    EXPECT_EQ(header->fieldByName("R_AnrID0")->asInteger(), 40);
}
