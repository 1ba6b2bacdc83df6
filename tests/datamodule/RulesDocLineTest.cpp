// Line and header rules of quotations, orders, delivery notes and invoices: new-line defaults,
// position numbers, recalculation, the limits against the source line, the delivery note's
// object, the due date and the failed post of a line.
#include "RulesDocLineFixture.h"
#include "core/base/Money.h"
#include "core/data/MasterDataLookups.h"
#include "core/documents/DMFaktura.h"

#include <QDate>

#include <cmath>

namespace
{

// Half a cent as tolerance, for amounts that are rounded to whole cents.
constexpr double Cent = 0.005;

// One document kind with its line and header components as pointers to members, so the table can
// be written down once and applied to the data module of the running test.
struct NewLineCase {
    const char* name;
    Table* TDataModule1::*lines;
    Table* TDataModule1::*header;
    QList<std::pair<const char*, QVariant>> expected;
    QStringList nullFields;
};

} // namespace

class RulesDocLine : public RulesDocLineFixture
{
};

TEST_F(RulesDocLine, NewLinesGetIdPositionAndTheirDefaults)
{
    const QVariant manuell = QStringLiteral("manuell");
    // The kinds share most defaults but not all of them: S_Origin is 14 for invoice and credit
    // note, 11 for the delivery note and 0 for order and quotation, and only a quotation line
    // starts with an interval and a number of executions.
    const NewLineCase cases[] = {
        {"invoice", &TDataModule1::TabRechSatz, &TDataModule1::TabRechKopf,
            {{"S_PosArt", 0}, {"S_PosTyp", 4}, {"S_Quelle", 0}, {"S_QuellNr", manuell}, {"S_Menge", 1.0},
                {"S_EPreis", 0.0}, {"S_Netto", 0.0}, {"S_Brutto", 0.0}, {"S_MwstKz", 1}, {"S_MatID", 0},
                {"S_RefID", 0}, {"S_Origin", 14}, {"S_ErloesKonto", 0}, {"S_OldQuelle", 0},
                {"S_OldMenge", 0.0}, {"S_OldMatID", 0}, {"S_OldRefID", 0}, {"S_OldPosTyp", 4}},
            {"S_MengBez", "S_SrcNr"}},
        {"order", &TDataModule1::TabAuftSatz, &TDataModule1::TabAuftKopf,
            {{"S_PosTyp", 4}, {"S_PosArt", 0}, {"S_Menge", 1.0}, {"S_MengeGeliefert", 0.0}, {"S_MwstKz", 1},
                {"S_MatID", 0}, {"S_Origin", 0}, {"S_Calculated", false}, {"S_AusfInterv", 0}},
            {"S_Kurztext", "S_SrcNr"}},
        {"delivery note", &TDataModule1::TabLSSatz, &TDataModule1::TabLSKopf,
            {{"S_PosTyp", 4}, {"S_PosArt", 0}, {"S_Quelle", 0}, {"S_QuellNr", manuell}, {"S_Menge", 1.0},
                {"S_MengeGeliefert", 0.0}, {"S_MwstKz", 1}, {"S_Origin", 11}, {"S_OldMenge", 0.0},
                {"S_OldPosTyp", 4}},
            {"S_MengBez"}},
        {"quotation", &TDataModule1::TabAngSatz, &TDataModule1::TabAngKopf,
            {{"S_PosTyp", 4}, {"S_PosArt", 0}, {"S_Menge", 1.0}, {"S_MwstKz", 1}, {"S_Origin", 0},
                {"S_Calculated", false}, {"S_Intervall", 7}, {"S_Einsaetze", 1}, {"S_BasisVkpreis", 0.0}},
            {"S_Kurztext"}},
        {"credit note", &TDataModule1::TabGsSatz, &TDataModule1::TabGsKopf,
            {{"S_PosArt", 0}, {"S_PosTyp", 4}, {"S_QuellNr", manuell}, {"S_Menge", 1.0}, {"S_MwstKz", 1},
                {"S_Origin", 14}, {"S_ErloesKonto", 0}, {"S_OldPosTyp", 4}, {"S_OldMenge", 0.0}},
            {"S_MengBez"}},
    };
    for (const NewLineCase& c : cases) {
        SCOPED_TRACE(c.name);
        Table* lines = dm().*c.lines;
        // The header must be posted first, because the new line takes its S_Ref from the header
        // the component stands on.
        const int ref = newHeader(dm().*c.header, 12);
        lines->append();
        const int firstId = lines->fieldByName("S_ID")->asInteger();
        EXPECT_GT(firstId, 0);
        EXPECT_EQ(lines->fieldByName("S_Ref")->asInteger(), ref);
        // Position numbers hold two digits for each of the lower levels, so 1000000 is position 1,
        // 1010000 is 1.01 and 1010101 is 1.01.01.01.
        EXPECT_EQ(lines->fieldByName("S_PosNr")->asInteger(), 1000000);
        EXPECT_NEAR(lines->fieldByName("S_Mwst")->asFloat(), GetDefaultMwstSatz(), 1e-9);
        for (const auto& [field, value] : c.expected)
            EXPECT_EQ(lines->fieldByName(field)->value(), value) << field;
        for (const QString& field : c.nullFields)
            EXPECT_TRUE(lines->fieldByName(field)->isNull()) << field.toStdString();
        // The flag is only up while defaults are written. If it stayed up, later input would still
        // be handled as part of creating the record.
        EXPECT_FALSE(dm().NewRecordFlag);
        lines->post();
        // The next line follows the last on the main level.
        lines->append();
        EXPECT_EQ(lines->fieldByName("S_ID")->asInteger(), firstId + 1);
        // One step on the main level is 1000000, which leaves room for inserted positions between
        // two neighbours.
        EXPECT_EQ(lines->fieldByName("S_PosNr")->asInteger(), 2000000);
        EXPECT_EQ(lines->fieldByName("S_PosNr")->displayText(), "2");
        lines->cancel();
    }
}

TEST_F(RulesDocLine, NewLinesFocusTheQuantityOfTheirEditor)
{
    QStringList focused;
    DocLineUiHooks& ui = DocLineUi();
    ui.FocusRgEditField = [&](const QString& f) { focused << "Rg:" + f; };
    ui.FocusAuftEditField = [&](const QString& f) { focused << "Auft:" + f; };
    ui.FocusAngEditField = [&](const QString& f) { focused << "Ang:" + f; };
    ui.FocusCalcField = [&](const QString& f) { focused << "Calc:" + f; };
    ui.FocusGsEditField = [&](const QString& f) { focused << "Gs:" + f; };
    // The hook reads this variable by reference, so changing it later opens or closes the
    // calculation sheet for the same installed hook.
    bool calcSheet = false;
    ui.CalcSheetOpen = [&] { return calcSheet; };

    newHeader(dm().TabRechKopf, 12);
    dm().TabRechSatz->append();
    newHeader(dm().TabAuftKopf, 12);
    dm().TabAuftSatz->append();
    newHeader(dm().TabGsKopf, 12);
    dm().TabGsSatz->append();
    newHeader(dm().TabAngKopf, 12);
    dm().TabAngSatz->append();
    EXPECT_FALSE(dm().TabAngSatz->fieldByName("S_Calculated")->asBoolean());
    // Drops the first quotation line, so that the second append starts from defaults under the
    // changed setting.
    dm().TabAngSatz->cancel();
    calcSheet = true;
    dm().TabAngSatz->append();
    EXPECT_TRUE(dm().TabAngSatz->fieldByName("S_Calculated")->asBoolean());
    // The exact list shows that each append focuses one field once, and that with the calculation
    // sheet open the focus goes there and not also to the quotation editor.
    EXPECT_EQ(focused,
        QStringList({"Rg:TabRechSatzS_Menge", "Auft:TabAuftSatzS_Menge", "Gs:TabGsSatzS_Menge",
            "Ang:TabAngSatzS_Menge", "Calc:TabAngSatzS_Menge"}));
}

TEST_F(RulesDocLine, InsertKeyNumbersBetweenNeighboursOrRefusesAFullPlace)
{
    Table* lines = dm().TabRechSatz;
    newHeader(dm().TabRechKopf, 12);
    addLine(lines, [](Table&) {});
    addLine(lines, [](Table&) {});
    lines->last();
    SetPosNrInsertKey(PosNrInsertKey);
    lines->insert();
    EXPECT_EQ(lines->fieldByName("S_PosNr")->displayText(), "1.01");
    lines->post();

    // 1.01.01.01 and 1.01.01.02 leave no number between them.
    lines->first();
    lines->edit();
    lines->fieldByName("S_PosNr")->setAsInteger(1010101);
    lines->post();
    ASSERT_TRUE(lines->locate("S_PosNr", 1010000));
    lines->edit();
    lines->fieldByName("S_PosNr")->setAsInteger(1010102);
    lines->post();
    const int rows = lines->recordCount();
    EXPECT_EQ(refusal([&] { lines->insert(); }), "EAbort");
    EXPECT_EQ(boxes->last().text,
        "Für die Einfügeposition stehen keine freien Positionsnummern mehr zur Verfügung!");
    // A refused insert has to leave no trace: no half-made record, the same row count, and the
    // new-record flag lowered although the insert ended with an exception.
    EXPECT_EQ(lines->state(), dsBrowse);
    EXPECT_EQ(lines->recordCount(), rows);
    EXPECT_FALSE(dm().NewRecordFlag);
}

TEST_F(RulesDocLine, TypedPositionNumbersAreStoredInNormalForm)
{
    // Typed digits are read in pairs and trailing empty pairs dropped: 101 is 1 and 01, shown as
    // 1.01, while 100 is 1 and 00 and so plain 1. With 1000 the first pair is 10, giving position
    // 10.
    const std::pair<int, const char*> cases[] = {{2, "2"}, {101, "1.01"}, {100, "1"}, {1000, "10"}};
    newHeader(dm().TabAuftKopf, 12);
    Table* lines = dm().TabAuftSatz;
    lines->append();
    for (const auto& [typed, shown] : cases) {
        lines->fieldByName("S_PosNr")->setAsInteger(typed);
        EXPECT_EQ(lines->fieldByName("S_PosNr")->displayText(), shown) << typed;
        // The typed figure itself is not what is kept; it is scaled up to the stored form with all
        // levels, where position 2 is 2000000.
        EXPECT_GE(lines->fieldByName("S_PosNr")->asInteger(), PosNrFirst);
    }
    lines->cancel();
}

TEST_F(RulesDocLine, QuantityPriceAndVatKeyRecalculateTheLineAndPostsTheTotals)
{
    struct Case {
        const char* name;
        Table* TDataModule1::*lines;
        Table* TDataModule1::*header;
    };
    const Case docs[] = {
        {"invoice", &TDataModule1::TabRechSatz, &TDataModule1::TabRechKopf},
        {"order", &TDataModule1::TabAuftSatz, &TDataModule1::TabAuftKopf},
        {"delivery note", &TDataModule1::TabLSSatz, &TDataModule1::TabLSKopf},
        {"quotation", &TDataModule1::TabAngSatz, &TDataModule1::TabAngKopf},
        {"credit note", &TDataModule1::TabGsSatz, &TDataModule1::TabGsKopf},
    };
    // The rates are looked up for today, the print date newHeader gives each header, so the test
    // does not depend on fixed percentages.
    const double rate1 = GetMwstSatz(1, DateValueFromDate(QDate::currentDate()));
    const double rate2 = GetMwstSatz(2, DateValueFromDate(QDate::currentDate()));
    for (const Case& c : docs) {
        SCOPED_TRACE(c.name);
        Table* lines = dm().*c.lines;
        Table* header = dm().*c.header;
        newHeader(header, 12);
        lines->append();
        lines->fieldByName("S_Menge")->setAsFloat(3);
        lines->fieldByName("S_EPreis")->setAsFloat(0.125);
        // 3 × 0.125 is 0.375 and rounds up to 0.38. The value 0.125 is exact in binary, so this is
        // a true half and not a matter of floating-point error.
        EXPECT_NEAR(lines->fieldByName("S_Netto")->asFloat(), 0.38, 1e-9);
        // The tax is taken from the rounded net amount of 38 cents, not from 0.375, and is itself
        // rounded to whole cents: at 19 percent 7.22 becomes 7 cents.
        EXPECT_NEAR(lines->fieldByName("S_MwstBetrag")->asFloat(), std::round(38 * rate1 / 100) / 100, 1e-9);
        lines->fieldByName("S_Menge")->setAsFloat(40);
        EXPECT_NEAR(lines->fieldByName("S_Netto")->asFloat(), 5.0, 1e-9);
        // Changing the key alone must fetch the matching rate and recalculate the gross amount;
        // quantity and price are not touched again.
        lines->fieldByName("S_MwstKz")->setAsInteger(2);
        EXPECT_NEAR(lines->fieldByName("S_Mwst")->asFloat(), rate2, 1e-9);
        // For a net amount of 5.00 the product 5.0 × rate is already the tax in cents: at 7
        // percent that is 35, so 5.35 gross.
        EXPECT_NEAR(lines->fieldByName("S_Brutto")->asFloat(), 5.0 + std::round(5.0 * rate2) / 100, 1e-9);
        lines->post();
        // The net amount appears under VAT key 2 and in the overall sum. These are the header
        // component's fields, filled by the line's post; the test posts the header itself
        // afterwards.
        EXPECT_NEAR(header->fieldByName("R_Netto2")->asFloat(), 5.0, 1e-9);
        EXPECT_NEAR(header->fieldByName("R_Netto")->asFloat(), 5.0, 1e-9);
        header->post();
        // Deleting the line takes it out of the totals.
        lines->deleteRecord();
        EXPECT_NEAR(header->fieldByName("R_Netto")->asFloat(), 0.0, 1e-9);
        header->post();
    }
}

TEST_F(RulesDocLine, ACreditNoteNetAmountIsReplacedByQuantityTimesPrice)
{
    newHeader(dm().TabGsKopf, 12);
    Table* lines = dm().TabGsSatz;
    lines->append();
    lines->fieldByName("S_Menge")->setAsFloat(2);
    lines->fieldByName("S_EPreis")->setAsFloat(7.5);
    // The amount cannot be typed freely: 99 is at once replaced by 2 × 7.5 = 15.
    lines->fieldByName("S_Netto")->setAsFloat(99);
    EXPECT_NEAR(lines->fieldByName("S_Netto")->asFloat(), 15.0, 1e-9);
    lines->cancel();
}

TEST_F(RulesDocLine, ASubtotalKindClearsTheAmountsOfTheLine)
{
    newHeader(dm().TabAngKopf, 12);
    Table* lines = dm().TabAngSatz;
    addLine(lines, [](Table& t) {
        t.fieldByName("S_Menge")->setAsFloat(2);
        t.fieldByName("S_EPreis")->setAsFloat(50);
    });
    const int sub = addLine(lines, [](Table& t) {
        t.fieldByName("S_Menge")->setAsFloat(1);
        t.fieldByName("S_EPreis")->setAsFloat(30);
    });
    // The second line starts as an ordinary one worth 30, so the test also shows that its own
    // amount disappears when the kind changes.
    changeLine(lines, sub, "S_PosArt", PosArtZwischensumme);
    const QString satz = QStringLiteral("AngSatz.DB");
    EXPECT_EQ(stored(satz, "S_ID", sub, "S_Kurztext").toString(), "Zwischensumme");
    for (const char* field : {"S_Menge", "S_EPreis", "S_Mwst", "S_MwstKz", "S_Intervall"})
        EXPECT_EQ(stored(satz, "S_ID", sub, field).toDouble(), 0.0) << field;
    EXPECT_NEAR(stored(satz, "S_ID", sub, "S_Netto").toDouble(), 100.0, Cent); // the running subtotal
    // Still 100, the value of the first line: the subtotal shows the sum but is not added to it,
    // which would give 200.
    EXPECT_NEAR(dm().TabAngKopf->fieldByName("R_Netto")->asFloat(), 100.0, Cent);
}

TEST_F(RulesDocLine, AnInvoiceLineFromAnOrderBillsNoMoreThanIsOpen)
{
    const int auftrag = newHeader(dm().TabAuftKopf, 12);
    Q_UNUSED(auftrag);
    // Ten ordered and six already delivered leave four units to bill.
    const int orderLine = addLine(dm().TabAuftSatz, [](Table& t) {
        t.fieldByName("S_Menge")->setAsFloat(10);
        t.fieldByName("S_MengeGeliefert")->setAsFloat(6);
    });
    newHeader(dm().TabRechKopf, 12);
    Table* lines = dm().TabRechSatz;
    const int line = addLine(lines, [&](Table& t) {
        t.fieldByName("S_PosTyp")->setAsInteger(1);
        t.fieldByName("S_Quelle")->setAsInteger(2);
        // The source line is named before the quantity, since the limit can only be worked out
        // once the order line is known.
        t.fieldByName("S_RefID")->setAsInteger(orderLine);
        t.fieldByName("S_Menge")->setAsFloat(2);
    });
    // Posting the invoice line books its quantity back to the order line: 6 + 2 = 8.
    EXPECT_EQ(stored("Auftsatz.DB", "S_ID", orderLine, "S_MengeGeliefert").toDouble(), 8.0);

    ASSERT_TRUE(lines->locate("S_ID", line));
    lines->edit();
    // The line's own two units count as open again while it is edited: 10 - 8 + 2 = 4, so 5 is one
    // too many.
    EXPECT_EQ(refusal([&] { lines->fieldByName("S_Menge")->setAsFloat(5); }), "EAbort");
    EXPECT_EQ(boxes->last().text,
        "Die berechnete Menge ist zu hoch\rEs können nur noch 4,00 Einheiten berechnet werden!");
    EXPECT_EQ(lines->fieldByName("S_Menge")->asFloat(), 2.0) << "the refused quantity does not stay";
    // Within what is open, and lowering, is never limited.
    const int shown = boxes->count();
    lines->fieldByName("S_Menge")->setAsFloat(4);
    lines->fieldByName("S_Menge")->setAsFloat(1);
    lines->post();
    EXPECT_EQ(boxes->count(), shown);
    // Only the posted quantity counts. The line went from 2 to 1, so 8 falls to 7, and the 4
    // entered in between leaves no mark.
    EXPECT_EQ(stored("Auftsatz.DB", "S_ID", orderLine, "S_MengeGeliefert").toDouble(), 7.0);
}

TEST_F(RulesDocLine, ADeliveryNoteLineKeepsWhatHasBeenInvoiced)
{
    newHeader(dm().TabLSKopf, 12);
    Table* lines = dm().TabLSSatz;
    addLine(lines, [](Table& t) {
        t.fieldByName("S_Menge")->setAsFloat(10);
        // On a delivery note line this field carries the quantity already invoiced, which the line
        // may not fall below.
        t.fieldByName("S_MengeGeliefert")->setAsFloat(4);
    });
    lines->edit();
    EXPECT_EQ(refusal([&] { lines->fieldByName("S_Menge")->setAsFloat(3); }), "EAbort");
    EXPECT_EQ(boxes->last().text,
        "Die eingegebene Menge ist zu niedrig\rEs wurden bereits 4,00 Einheiten in Rechnung gestellt!");
    EXPECT_EQ(lines->fieldByName("S_Menge")->asFloat(), 10.0);
    // Exactly the invoiced quantity is still allowed; the limit only refuses less than that.
    lines->fieldByName("S_Menge")->setAsFloat(4);
    lines->post();
}

TEST_F(RulesDocLine, ADeliveryNoteNamesAnExistingObject)
{
    Table* header = dm().TabLSKopf;
    newHeader(header, 12);
    header->edit();
    EXPECT_EQ(refusal([&] { header->fieldByName("R_ObjektNr")->setAsInteger(99); }), "EAbort");
    EXPECT_EQ(boxes->last().text, "Sie müssen eine gültige Objektnummer eingeben!");
    // The refused number does not remain in the field, so the header keeps its valid object.
    EXPECT_EQ(header->fieldByName("R_ObjektNr")->asInteger(), 12);
    // An object created after the module opened its look-up cursor counts too.
    addRow("Objekte.DB", {{"O_ID", 9}, {"O_Nr", 55}});
    EXPECT_EQ(refusal([&] { header->fieldByName("R_ObjektNr")->setAsInteger(55); }), "");
    header->post();
}

TEST_F(RulesDocLine, TheDueDateFollowsPrintDateAndNetDays)
{
    Table* header = dm().TabRechKopf;
    newHeader(header, 12);
    header->edit();
    header->fieldByName("R_DatumDruck")->setAsDate(QDate(2024, 2, 20));
    header->fieldByName("R_ZahlBedNettoTage")->setAsInteger(14);
    // 2024 is a leap year: nine days lead from 20 to 29 February, and the other five end on 5
    // March.
    EXPECT_EQ(header->fieldByName("R_FaelligDatum")->asDate(), QDate(2024, 3, 5));
    header->fieldByName("R_DatumDruck")->clear();
    // Without a print date there is nothing to count from, so the due date is emptied and does not
    // keep its former value.
    EXPECT_TRUE(header->fieldByName("R_FaelligDatum")->isNull());
    header->post();
}

TEST_F(RulesDocLine, QuotationPricesFollowTheBasisSalesPrice)
{
    Table* header = dm().TabAngKopf;
    newHeader(header, 12);
    header->edit();
    // The sales price per rate is basis price × (100 + surcharge) ÷ 100 × executions ÷ rates;
    // entering a price runs the same formula backwards to find the basis price.
    header->fieldByName("R_CalcRaten")->setAsInteger(12);
    header->fieldByName("R_CalcAufschlag")->setAsFloat(10);
    header->post();
    Table* lines = dm().TabAngSatz;
    const int line = addLine(lines, [](Table& t) {
        t.fieldByName("S_Einsaetze")->setAsInteger(4);
        t.fieldByName("S_Menge")->setAsFloat(2);
        t.fieldByName("S_EPreis")->setAsFloat(50);
    });
    // 50 × 12 ÷ (1.1 × 4)
    EXPECT_NEAR(stored("AngSatz.DB", "S_ID", line, "S_BasisVkpreis").toDouble(), 600.0 / 4.4, 1e-3);

    // Now the basis price leads and the unit price follows, about 36.67 in place of the 50 entered
    // before.
    changeLine(lines, line, "S_BasisVkpreis", 100.0);
    // (110 × 100 ÷ 100) × 4 ÷ 12
    EXPECT_NEAR(stored("AngSatz.DB", "S_ID", line, "S_EPreis").toDouble(), 440.0 / 12, 1e-3);

    // A new surcharge recalculates every line from its basis price.
    header->edit();
    header->fieldByName("R_CalcRaten")->setAsInteger(1);
    header->fieldByName("R_CalcAufschlag")->setAsFloat(0);
    // With one rate and no surcharge the line's price is 100 × 4 ÷ 1 = 400, and two units make
    // 800. The new values reach both the stored line and the header's total.
    header->post();
    EXPECT_NEAR(stored("AngSatz.DB", "S_ID", line, "S_EPreis").toDouble(), 400.0, 1e-3);
    EXPECT_NEAR(stored("AngSatz.DB", "S_ID", line, "S_Netto").toDouble(), 800.0, Cent);
    EXPECT_NEAR(header->fieldByName("R_Netto")->asFloat(), 800.0, Cent);
    // No executions count as one.
    changeLine(lines, line, "S_Einsaetze", 0);
    EXPECT_NEAR(stored("AngSatz.DB", "S_ID", line, "S_EPreis").toDouble(), 100.0, 1e-3);
}

TEST_F(RulesDocLine, TheIntervalGivesTheExecutionsPerYear)
{
    // The value 11.6 tells rounding from cutting off: the expected result is 12, not 11.
    addRow("CalcIV.DB", {{"CI_ID", 77}, {"CI_Text", "fast monatlich"}, {"CI_ApJ", 11.6}});
    newHeader(dm().TabAngKopf, 12);
    Table* lines = dm().TabAngSatz;
    lines->append();
    lines->fieldByName("S_Intervall")->setAsInteger(77);
    EXPECT_EQ(lines->fieldByName("S_Einsaetze")->asInteger(), 12);
    lines->fieldByName("S_Intervall")->setAsInteger(7654);
    // An interval that does not exist sets the executions to 0; the 12 of the previous choice must
    // not linger.
    EXPECT_EQ(lines->fieldByName("S_Einsaetze")->asInteger(), 0);
    lines->cancel();
}

TEST_F(RulesDocLine, CalculationTimesShowAsHours)
{
    Table* header = dm().TabAngKopf;
    newHeader(header, 12);
    // A header without a calculation time shows nothing at all, not a zero with a unit.
    EXPECT_EQ(header->fieldByName("R_CalczeitInt")->displayText(), "");
    header->edit();
    // The fraction is there to be rounded away for display: 90.4 appears as 90 minutes.
    header->fieldByName("R_CalczeitInt")->setAsFloat(90.4);
    EXPECT_EQ(header->fieldByName("R_CalczeitInt")->displayText(), MinutesToText(90, 10) + " Std ");
    header->cancel();
}

TEST_F(RulesDocLine, ANewLineWhoseIdWasTakenMeanwhileIsPostedUnderAFreshId)
{
    addArtikel(100, 7, "A1", 2, 10);
    const int ref = newHeader(dm().TabRechKopf, 12);
    Table* lines = dm().TabRechSatz;
    lines->append();
    // The id is given at append and not at post, so another program can use it while the line is
    // still being entered.
    const int id = lines->fieldByName("S_ID")->asInteger();
    // Another program stores a line under the same id before this one posts.
    addRow("Rechsatz.db", {{"S_ID", id}, {"S_Ref", ref + 100}});
    lines->fieldByName("S_PosTyp")->setAsInteger(0);
    lines->fieldByName("S_MatID")->setAsInteger(100);
    lines->fieldByName("S_Menge")->setAsFloat(3);
    lines->post();
    // The key conflict is resolved inside the post by taking a higher id, so the user's entries
    // are kept and no error comes out.
    EXPECT_GT(lines->fieldByName("S_ID")->asInteger(), id);
    // 10 - 3 = 7. If the failed first attempt had booked as well, 4 would be left.
    EXPECT_EQ(stock(100), 7.0) << "booked once";
}

TEST_F(RulesDocLine, AnExistingLineKeepsItsIdAndBooksNothingWhenItsPostIsRefused)
{
    addArtikel(100, 7, "A1", 2, 10);
    newHeader(dm().TabRechKopf, 12);
    Table* lines = dm().TabRechSatz;
    const int first = addArticleLine(lines, 100, 2);
    const int second = addArticleLine(lines, 100, 1);
    // Both lines are booked: 10 - 2 - 1 = 7, the level that must survive everything below.
    EXPECT_EQ(stock(100), 7.0);
    ASSERT_TRUE(lines->locate("S_ID", first));
    lines->edit();
    lines->fieldByName("S_Menge")->setAsFloat(5);
    // Giving the first line the second one's id forces the key violation on a record that already
    // exists, where a fresh id would break the references to the line.
    lines->fieldByName("S_ID")->setAsInteger(second);
    try {
        lines->post();
        ADD_FAILURE() << "a line posted under another line's id";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.code(), DbErrorCode::KeyViolation);
    }
    EXPECT_EQ(lines->fieldByName("S_ID")->asInteger(), second) << "no fresh id for an existing line";
    // Had the change from 2 to 5 been booked before the post failed, the stock would have dropped
    // to 4.
    EXPECT_EQ(stock(100), 7.0) << "the refused post booked nothing";
    lines->cancel();
    // Cancel must not book either, since there is no earlier booking to take back.
    EXPECT_EQ(stock(100), 7.0);
}
