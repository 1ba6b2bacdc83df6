// The billing road on a fresh client, through the program's own functions: recurring run, booking,
// transfer to the open items, part and rest payment, archive move; nothing is billed twice on the way.
#include "RecurringRunFixture.h"
#include "accounts/AuslagMove.h"
#include "accounts/OpostenAuslagRules.h"
#include "accounts/OpostenRules.h"
#include "core/base/DateValue.h"
#include "core/documents/DataToolRechBooking.h"
#include "core/startup/Rights.h"
#include "platform/db/values/Field.h"
#include "sales/transfer/RechnungOPTransfer.h"

namespace
{

constexpr double kCent = 0.005;

// Customer 1 with object 1 and its monthly template V1 of two lines (net 11.00 + 12.00).
class BillingRoad : public RecurringRunFixture
{
protected:
    void SetUp() override
    {
        RecurringRunFixture::SetUp();
        setCompany({{"F_NextNrRg", 1}, {"F_FormatNrRg", "RG-jj-0000"}});
        addRow(QStringLiteral("Kunden.DB"),
            {{"K_ID", 1}, {"K_Nr", 1}, {"K_Match", "KUNDE1"}, {"K_UmsGesamt", 0.0}, {"K_Rechoffen", 0.0}});
        addObjekt(1);
        addTemplate(1, 1, QStringLiteral("V1"), 2);
        createModule();
        CurrentUser.rights[kOpostenRight] = 63;
    }

    void TearDown() override
    {
        CurrentUser = TUserRecord();
        RecurringRunFixture::TearDown();
    }

    static QVariant kunde(const char* field)
    {
        Table t(MandantDataPath, QStringLiteral("Kunden.DB"));
        t.open();
        EXPECT_TRUE(t.locate(QStringLiteral("K_Nr"), 1));
        return t.fieldByName(QString::fromLatin1(field))->value();
    }

    // Rows of a table (of the working or the archive database) whose field holds the value.
    static int rowsWith(
        const QString& database, const QString& table, const char* field, const QVariant& value)
    {
        Table t(database, table);
        t.open();
        int n = 0;
        for (t.first(); !t.eof(); t.next())
            n += t.fieldByName(QString::fromLatin1(field))->value() == value ? 1 : 0;
        return n;
    }
    static int rows(const QString& database, const QString& table)
    {
        Table t(database, table);
        t.open();
        return t.recordCount();
    }
};

} // namespace

TEST_F(BillingRoad, FromTheTemplateIntoTheArchiveBilledOnce)
{
    // The run over March makes one provisional invoice; a second run none.
    QStringList log;
    const RecurringRunResult run = runMonth(QDate(2024, 3, 1), &log);
    EXPECT_EQ(run.created, 1);
    EXPECT_EQ(run.errors, 0) << log.join(u'\n').toStdString();
    auto made = invoices();
    ASSERT_EQ(made.size(), 1u);
    const int id = made[0].id;
    EXPECT_EQ(made[0].lines, 2);
    EXPECT_EQ(runMonth(QDate(2024, 3, 1)).created, 0);
    ASSERT_EQ(invoices().size(), 1u);

    Table& head = *dm().TabRechKopf;
    if (!head.isActive())
        head.open();
    head.refresh();
    ASSERT_TRUE(head.locate(QStringLiteral("R_ID"), id));
    const double netto = head.fieldByName(QStringLiteral("R_Netto"))->asFloat();
    const double brutto = head.fieldByName(QStringLiteral("R_Brutto"))->asFloat();
    EXPECT_NEAR(netto, 23.0, kCent);
    EXPECT_NEAR(brutto, netto + head.fieldByName(QStringLiteral("R_Mwst"))->asFloat(), kCent);
    EXPECT_GT(brutto, netto + 1.0);

    // Booking: the final number of the invoice's month, the customer's turnover and open amount.
    ASSERT_TRUE(BookRechnung(dm(), head));
    const QString nr = QStringLiteral("RG-24-0001");
    EXPECT_EQ(head.fieldByName(QStringLiteral("R_Nr"))->asString(), nr);
    EXPECT_EQ(companyValue(QStringLiteral("F_NextNrRg")).toInt(), 2);
    EXPECT_NEAR(kunde("K_UmsGesamt").toDouble(), brutto, kCent);
    EXPECT_NEAR(kunde("K_Rechoffen").toDouble(), brutto, kCent);

    // Transfer: the invoice becomes an open item over its gross amount, with its lines.
    EXPECT_EQ(MarkBookedRechnungenUntil(QDate(2024, 3, 31), QDate(2024, 3, 5)), 1);
    const RechnungOPTransferResult transfer = TransferMarkedRechnungen(dm());
    EXPECT_EQ(transfer.transferred, 1);
    EXPECT_TRUE(transfer.error.isEmpty()) << transfer.error.toStdString();
    EXPECT_EQ(rows(MandantDataPath, QStringLiteral("Rechkopf.DB")), 0);
    EXPECT_EQ(rows(MandantDataPath, QStringLiteral("Rechsatz.db")), 0);
    EXPECT_EQ(runMonth(QDate(2024, 3, 1)).created, 0);
    EXPECT_NEAR(KundenRechOffen(1), brutto, kCent);

    Table items(MandantDataPath, QStringLiteral("OpKopf.DB"));
    items.open();
    ASSERT_TRUE(items.locate(QStringLiteral("R_Nr"), nr));
    const int itemId = items.fieldByName(QStringLiteral("R_ID"))->asInteger();
    EXPECT_EQ(rowsWith(MandantDataPath, QStringLiteral("OPSatz.db"), "S_Ref", itemId), 2);
    EXPECT_NEAR(items.fieldByName(QStringLiteral("O_OffenSumme"))->asFloat(), brutto, kCent);

    // Payments through the payment table of the open items: a part, then the proposed rest.
    Table payments;
    SetupPaymentTable(payments, items, [&] { RecalcOPosten(dm(), items, true); });
    payments.open();
    payments.append();
    payments.fieldByName(QStringLiteral("OZ_Betrag"))->setAsCurrency(10.0);
    payments.post();
    EXPECT_NEAR(items.fieldByName(QStringLiteral("O_ZahlSumme"))->asFloat(), 10.0, kCent);
    EXPECT_NEAR(items.fieldByName(QStringLiteral("O_OffenSumme"))->asFloat(), brutto - 10.0, kCent);
    EXPECT_FALSE(items.fieldByName(QStringLiteral("O_Erledigt"))->asBoolean());
    EXPECT_NEAR(kunde("K_Rechoffen").toDouble(), brutto - 10.0, kCent);

    payments.append();
    EXPECT_NEAR(payments.fieldByName(QStringLiteral("OZ_Betrag"))->asFloat(), brutto - 10.0, kCent);
    payments.post();
    EXPECT_NEAR(items.fieldByName(QStringLiteral("O_OffenSumme"))->asFloat(), 0.0, kCent);
    EXPECT_TRUE(items.fieldByName(QStringLiteral("O_Erledigt"))->asBoolean());
    EXPECT_NEAR(kunde("K_Rechoffen").toDouble(), 0.0, kCent);
    payments.close();
    items.close();

    // The archive move of the settled item takes its lines along and its payments go.
    const TDateTime cutoff = DateValueFromDate(QDate(2024, 3, 31));
    ClearOpostenAuslagMarks();
    EXPECT_EQ(CountSettledOpostenUpTo(cutoff), 1);
    ASSERT_TRUE(MarkOpostenForAuslagerung(cutoff));
    const AuslagRunResult moved = RunAuslagerung({QStringLiteral("OpKopf.DB"), QStringLiteral("OPSatz.db"),
        QStringLiteral("Rechkopf.DB"), QStringLiteral("Rechsatz.db")});
    EXPECT_EQ(moved.moved, 1);
    EXPECT_TRUE(moved.error.isEmpty()) << moved.error.toStdString();
    EXPECT_TRUE(moved.failed.isEmpty());
    EXPECT_EQ(FinishOpostenAuslagerung(cutoff), 2);

    Table archived(MandantAblgPath, QStringLiteral("Rechkopf.DB"));
    archived.open();
    ASSERT_TRUE(archived.locate(QStringLiteral("R_Nr"), nr));
    EXPECT_NEAR(archived.fieldByName(QStringLiteral("R_Brutto"))->asFloat(), brutto, kCent);
    EXPECT_EQ(archived.fieldByName(QStringLiteral("R_ANr"))->asString(), QStringLiteral("V1"));
    EXPECT_EQ(rowsWith(MandantAblgPath, QStringLiteral("Rechsatz.db"), "S_Ref",
                  archived.fieldByName(QStringLiteral("R_ID"))->value()),
        2);
    for (const char* table : {"Rechkopf.DB", "Rechsatz.db", "OpKopf.DB", "OPSatz.db", "OPZahl.db"})
        EXPECT_EQ(rows(MandantDataPath, QString::fromLatin1(table)), 0) << table;
    EXPECT_NEAR(KundenRechOffen(1), 0.0, kCent);

    // The archived period counts as billed.
    EXPECT_EQ(runMonth(QDate(2024, 3, 1)).created, 0);
    EXPECT_TRUE(invoices().empty());
}
