// The recurring-invoice run on a real client: one invoice per due template period with its lines,
// nothing billed twice (also after the transfer to the open items), delivery notes billed once,
// tour-day quantities, and a failed invoice that leaves nothing behind.
#include "RecurringRunFixture.h"
#include "core/base/InterruptionPoint.h"
#include "sales/run/CreateRgQuantity.h"

#include <stdexcept>

namespace
{

// Six templates, of which only V1 (five lines) and V2 (three lines) are due in March 2024; the
// other four each fail one condition. Tests therefore start from two created invoices and add
// their own templates to that.
class RecurringRun : public RecurringRunFixture
{
protected:
    void SetUp() override
    {
        RecurringRunFixture::SetUp();
        addObjekt(1);
        addObjekt(2);
        addObjekt(3, false); // inactive
        addObjekt(4, true, true); // billing switched off
        addObjekt(5, true, false, QDate(2024, 6, 1)); // contract starts later
        addTemplate(1, 1, QStringLiteral("V1"), 5);
        addTemplate(2, 2, QStringLiteral("V2"), 3);
        // Shares object 2 with the billed V2, so only its own R_Ausgesetzt keeps it out.
        addTemplate(3, 2, QStringLiteral("V3"), 2, {{"R_Ausgesetzt", true}});
        addTemplate(4, 3, QStringLiteral("V4"), 1);
        addTemplate(5, 4, QStringLiteral("V5"), 1);
        addTemplate(6, 5, QStringLiteral("V6"), 1);
        createModule();
    }
    void TearDown() override
    {
        // Also clears the hook when a failed ASSERT leaves a test early; a hook may hold
        // references to that test's locals.
        SetInterruptionHook({});
        RecurringRunFixture::TearDown();
    }
};

} // namespace

// The second run covers the same period and must find both invoices already there.
TEST_F(RecurringRun, OneInvoicePerDueTemplateAndNoneOnASecondRun)
{
    QStringList log;
    const RecurringRunResult first = runMonth(QDate(2024, 3, 1), &log);
    EXPECT_EQ(first.created, 2);
    EXPECT_EQ(first.errors, 0) << log.join(QStringLiteral("\n")).toStdString();
    const auto rows = invoices();
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& r : rows) {
        EXPECT_EQ(r.plan, QDate(2024, 3, 1));
        // Rows are told apart by template number, so the order of the headers doesn't matter here.
        EXPECT_EQ(r.lines, r.templateNr == QLatin1String("V1") ? 5 : 3) << r.templateNr.toStdString();
        EXPECT_EQ(r.anzPos, r.lines);
        EXPECT_GT(r.brutto, 0.0);
    }
    ASSERT_EQ(log.size(), 2);
    // The log, unlike the rows, is checked by position: V1 must be reported first.
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("    1 V1           01.03.2024 01.03.2024 ")));
    EXPECT_TRUE(log[0].endsWith(QStringLiteral(" 01.02.2024 - 29.02.2024"))) << log[0].toStdString();

    Table head(MandantDataPath, QStringLiteral("Rechkopf.DB"));
    head.open();
    ASSERT_TRUE(head.locate(QStringLiteral("R_ANr"), QStringLiteral("V1")));
    const int id = head.fieldByName("R_ID")->asInteger();
    // The number is an asterisk and the header's id padded to six digits, so id 1 gives *000001.
    EXPECT_EQ(head.fieldByName("R_Nr")->asString(), QStringLiteral("*%1").arg(id, 6, 10, QLatin1Char('0')));
    EXPECT_EQ(head.fieldByName("R_RgState")->asInteger(), 2);
    EXPECT_EQ(head.fieldByName("R_Buchung")->asInteger(), 0);
    // The bill date 01.03. plus the template's 14 net days.
    EXPECT_EQ(head.fieldByName("R_FaelligDatum")->asDate(), QDate(2024, 3, 15));
    EXPECT_EQ(head.fieldByName("R_ZeitraumTxt")->asString(), QStringLiteral("01.02.2024 - 29.02.2024"));
    EXPECT_EQ(head.fieldByName("R_IVname")->asString(), QStringLiteral("monatlich"));
    // Net 11 + 12 + 13 + 14 + 15 with VAT on top.
    EXPECT_NEAR(head.fieldByName("R_Netto")->asFloat(), 65.0, 0.001);

    log.clear();
    const RecurringRunResult second = runMonth(QDate(2024, 3, 1), &log);
    EXPECT_EQ(second.created, 0);
    EXPECT_EQ(invoices().size(), 2u);
    // Templates passed over as already billed are still logged, one line each, though created
    // stays 0.
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[0].endsWith(QStringLiteral(" (bereits vorhanden)")));
}

// Moves both invoices out of the working table by hand, then runs the same month again. The run
// can only know them from the open items and the archive.
TEST_F(RecurringRun, TransferredOrArchivedInvoicesAreNotBilledAgain)
{
    ASSERT_EQ(runMonth(QDate(2024, 3, 1)).created, 2);
    // The transfer moves V1's invoice into the open items, the archive holds V2's.
    struct Move {
        const char* templateNr;
        QString database;
        const char* table;
    };
    for (const Move& m :
        {Move{"V1", MandantDataPath, "OpKopf.DB"}, Move{"V2", MandantAblgPath, "Rechkopf.DB"}}) {
        Table from(MandantDataPath, QStringLiteral("Rechkopf.DB"));
        from.open();
        ASSERT_TRUE(from.locate(QStringLiteral("R_ANr"), QString::fromLatin1(m.templateNr)));
        QVariantMap values;
        // Only these fields are carried over, among them the template number and plan date that
        // tell which period was billed.
        for (const char* f : {"R_ID", "R_Nr", "R_ObjektNr", "R_ANr", "R_PlanDatum", "R_Brutto"})
            values[QString::fromLatin1(f)] = from.fieldByName(QString::fromLatin1(f))->value();
        Table to(m.database, QString::fromLatin1(m.table));
        to.open();
        to.append();
        for (auto it = values.begin(); it != values.end(); ++it)
            to.fieldByName(it.key())->setValue(it.value());
        to.post();
        // The source row goes only after its copy is posted; from still stands on the row located
        // above.
        from.deleteRecord();
    }
    EXPECT_EQ(runMonth(QDate(2024, 3, 1)).created, 0);
    // The working table is empty, so the 0 above can't come from invoices still in it.
    EXPECT_TRUE(invoices().empty());
    // The next month is due all the same.
    EXPECT_EQ(runMonth(QDate(2024, 4, 1)).created, 2);
}

// V7 has no lines of its own, so its net amount comes from delivery notes alone. Note 70 falls
// before the March bill date and note 71 one day after it, which splits them over two runs.
TEST_F(RecurringRun, DeliveryNotesAreBilledOnceAndMarked)
{
    addTemplate(7, 2, QStringLiteral("V7"), 0, {{"R_AutoLS", true}});
    addRow(QStringLiteral("LSkopf.DB"),
        {{"R_ID", 70}, {"R_Nr", "L70"}, {"R_ObjektNr", 2}, {"R_AutoLS", true},
            {"R_LiefDatum", QDate(2024, 2, 20)}, {"R_Buchung", 0}});
    // Nothing is marked as delivered yet, so the full quantity is billed: 3 * 10.00 = 30.00.
    addRow(QStringLiteral("LSsatz.DB"),
        {{"S_ID", 700}, {"S_Ref", 70}, {"S_PosNr", 1}, {"S_Menge", 3.0}, {"S_MengeGeliefert", 0.0},
            {"S_EPreis", 10.0}, {"S_MwstKz", 1}, {"S_PosTyp", 4}});
    // Delivered after the bill date: not yet.
    addRow(QStringLiteral("LSkopf.DB"),
        {{"R_ID", 71}, {"R_Nr", "L71"}, {"R_ObjektNr", 2}, {"R_AutoLS", true},
            {"R_LiefDatum", QDate(2024, 3, 2)}, {"R_Buchung", 0}});
    addRow(QStringLiteral("LSsatz.DB"),
        {{"S_ID", 710}, {"S_Ref", 71}, {"S_PosNr", 1}, {"S_Menge", 1.0}, {"S_MengeGeliefert", 0.0},
            {"S_EPreis", 5.0}, {"S_MwstKz", 1}, {"S_PosTyp", 4}});
    // V1, V2 and V7.
    ASSERT_EQ(runMonth(QDate(2024, 3, 1)).created, 3);
    Table head(MandantDataPath, QStringLiteral("Rechkopf.DB"));
    head.open();
    ASSERT_TRUE(head.locate(QStringLiteral("R_ANr"), QStringLiteral("V7")));
    const int invoiceId = head.fieldByName("R_ID")->asInteger();
    EXPECT_NEAR(head.fieldByName("R_Netto")->asFloat(), 30.0, 0.001);
    Table notes(MandantDataPath, QStringLiteral("LSkopf.DB"));
    notes.open();
    ASSERT_TRUE(notes.locate(QStringLiteral("R_ID"), 70));
    // R_Buchung of a note holds the id of the invoice that billed it; 0 means still open.
    EXPECT_EQ(notes.fieldByName("R_Buchung")->asInteger(), invoiceId);
    EXPECT_EQ(notes.fieldByName("R_RechNr")->asString(), head.fieldByName("R_Nr")->asString());
    ASSERT_TRUE(notes.locate(QStringLiteral("R_ID"), 71));
    EXPECT_EQ(notes.fieldByName("R_Buchung")->asInteger(), 0);

    // April bills the later note only.
    ASSERT_EQ(runMonth(QDate(2024, 4, 1)).created, 3);
    Table april(MandantDataPath, QStringLiteral("Rechkopf.DB"));
    april.open();
    // V7 has a March and an April invoice by now, so the plan date is needed to find the right
    // one. Its net of 5.00 also shows that note 70 wasn't billed again.
    ASSERT_TRUE(april.locate(QStringLiteral("R_ANr;R_PlanDatum"), {QStringLiteral("V7"), QDate(2024, 4, 1)}));
    EXPECT_NEAR(april.fieldByName("R_Netto")->asFloat(), 5.0, 0.001);
}

// Three templates without an amount end differently: Z0 is passed over silently, Z1 is stored
// because it allows empty invoices, and Z2 is created, logged and then dropped.
TEST_F(RecurringRun, ZeroTotalsAreDroppedUnlessAllowed)
{
    addObjekt(6);
    addTemplate(8, 6, QStringLiteral("Z0"), 0); // no lines, no notes, no zero invoice: passed over
    addTemplate(9, 6, QStringLiteral("Z1"), 0, {{"R_LeerrechnungErlaubt", true}});
    addTemplate(10, 6, QStringLiteral("Z2"), 0);
    // A line priced 0.00 gives Z2 something to bill, which is what sets it apart from Z0.
    addTemplateLine(1001, 10, 1, {{"S_EPreis", 0.0}});
    QStringList log;
    const RecurringRunResult r = runMonth(QDate(2024, 3, 1), &log);
    // created counts Z2 as well, so it can be higher than the number of invoices stored.
    EXPECT_EQ(r.created, 4); // V1, V2, Z1 and the dropped Z2
    QStringList kept;
    for (const auto& row : invoices())
        kept << row.templateNr;
    kept.sort();
    EXPECT_EQ(kept, (QStringList{"V1", "V2", "Z1"}));
    EXPECT_EQ(log.filter(QStringLiteral("Z0")).size(), 0);
    EXPECT_EQ(log.filter(QStringLiteral("Z2")).size(), 1);
}

// An exception in the middle of V1's lines must undo the whole invoice, while V2 is still billed
// in the same run.
TEST_F(RecurringRun, AFailedInvoiceLeavesNothingAndTheRunGoesOn)
{
    int pass = 0;
    SetInterruptionHook([&](const char* point) {
        // V1 comes first and has five lines, so the third pass is inside it. Comparing with ==
        // makes the hook throw once only; V2's lines pass.
        if (QByteArray(point) == "RecurringRunLine" && ++pass == 3)
            throw std::runtime_error("Schreibfehler");
    });
    QStringList log;
    const RecurringRunResult r = runMonth(QDate(2024, 3, 1), &log);
    SetInterruptionHook({});
    EXPECT_EQ(r.errors, 1);
    EXPECT_EQ(r.created, 1);
    const auto rows = invoices();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].templateNr, QStringLiteral("V2"));
    // Exactly V2's three lines: the ones V1 had written before the failure are gone.
    EXPECT_EQ(lineRows(), 3);
    EXPECT_EQ(log.filter(QStringLiteral("Schreibfehler")).size(), 1);
    // The failed period is billed by the next run.
    EXPECT_EQ(runMonth(QDate(2024, 3, 1)).created, 1);
    EXPECT_EQ(invoices().size(), 2u);
}

// A service line's quantity is multiplied by the visits of the object's tours in the billed
// period, here Mondays and Thursdays.
TEST_F(RecurringRun, TourDaysMultiplyServiceLines)
{
    addRow(QStringLiteral("Touren.DB"), {{"TO_ID", 1}, {"TO_Nr", 1}, {"TO_Wochentag", 1}});
    addRow(QStringLiteral("Touren.DB"), {{"TO_ID", 2}, {"TO_Nr", 2}, {"TO_Wochentag", 4}});
    addRow(QStringLiteral("Touren.DB"), {{"TO_ID", 3}, {"TO_Nr", 3}, {"TO_Wochentag", 0}});
    for (int tour : {1, 2, 3})
        addRow(QStringLiteral("TourObj.db"), {{"T_TourID", tour}, {"TO_TourNr", tour}, {"TO_Objekt", 1}});
    addTemplateLine(199, 1, 9, {{"S_PosTyp", 1}, {"S_Rechmode", 1}, {"S_Menge", 2.0}, {"S_EPreis", 1.0}});
    // The February run bills January, whose nine tour days times quantity 2 give the 18 expected
    // below.
    ASSERT_EQ(runMonth(QDate(2024, 2, 1)).created, 2);
    Table lines(MandantDataPath, QStringLiteral("Rechsatz.db"));
    lines.open();
    ASSERT_TRUE(lines.locate(QStringLiteral("S_Kurztext"), QStringLiteral("Pos 9")));
    // January 2024: 5 Mondays + 4 Thursdays; the tour without weekday counts nothing.
    EXPECT_DOUBLE_EQ(lines.fieldByName("S_Menge")->asFloat(), 18.0);

    // The counter is also asked directly, for ranges a monthly run wouldn't produce.
    RecurringVisitCounter visits;
    struct Range {
        QDate from, to;
        int days;
    };
    // Both ends count: Monday 1 January alone gives 1. A range that ends before it starts gives 0.
    for (const Range& c : {Range{{2024, 1, 2}, {2024, 1, 4}, 1}, // Tuesday to Thursday: the Thursday only
             Range{{2024, 1, 2}, {2024, 1, 3}, 0}, // neither weekday in the range
             Range{{2024, 1, 1}, {2024, 1, 1}, 1}, Range{{2024, 1, 5}, {2024, 1, 4}, 0}})
        EXPECT_EQ(visits.tourDays(1, c.from, c.to), c.days) << c.from.toString().toStdString();
    // Object 2 is on no tour.
    EXPECT_EQ(visits.tourDays(2, QDate(2024, 1, 1), QDate(2024, 1, 31)), 0);
}
