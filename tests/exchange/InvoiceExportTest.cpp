/*
 * Runs the monthly invoice export against eight documents placed in and around March 2024. The
 * export copies the matching rows into a scratch table and flags them as selected in the invoice
 * list, writes the file from a definition, then asks whether to mark the invoices as exported. The
 * tests follow the two flags, R_Selected and R_Exported, through a finished export, a declined
 * marking and a failed file. Answers to message boxes are queued before a run because the export
 * asks while it is running.
 */
#include "ExchangeFixture.h"
#include "exchange/commands/ExchangeCommands.h"
#include "exchange/exports/InvoiceExportTable.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "support/ModalScript.h"

#include <QDate>

class InvoiceExportTest : public ExchangeFixture
{
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        savedDialogs_ = ExchangeDialogs();
        // Answers the form choice with 0 in place of a dialog. The hooks outlive a single test,
        // which is why the old set is saved first and put back in TearDown.
        ExchangeDialogs().selectPrintForm = [](int, int, int) { return 0; };
        const QDate none;
        // March 2024: an invoice in the first VAT group on the first day, a credit note in the
        // second, an invoice in both on the last day, and an invoice without a print date; an
        // exported invoice, one of April, one of February and an exported one without a print date
        // stay out.
        addDoc(1, "R-1", 0, QDate(2024, 3, 1), {100, 100, 0}, {19, 19, 0});
        addDoc(2, "G-1", 2, QDate(2024, 3, 10), {50, 0, 50}, {3.5, 0, 3.5});
        addDoc(3, "R-2", 0, QDate(2024, 3, 31), {200, 100, 100}, {26, 19, 7});
        // Lies inside the month, so only its exported flag can keep it out.
        addDoc(4, "R-3", 0, QDate(2024, 3, 15), {10, 10, 0}, {1.9, 1.9, 0}, true);
        addDoc(5, "R-4", 0, none, {20, 20, 0}, {3.8, 3.8, 0});
        addDoc(6, "R-5", 0, QDate(2024, 4, 1), {30, 30, 0}, {5.7, 5.7, 0});
        // With R-5 this brackets the range: 29 February and 1 April are the days directly before
        // and after March 2024.
        addDoc(7, "R-6", 0, QDate(2024, 2, 29), {40, 40, 0}, {7.6, 7.6, 0});
        addDoc(8, "R-7", 0, none, {60, 60, 0}, {11.4, 11.4, 0}, true);
    }

    void TearDown() override
    {
        ExchangeDialogs() = savedDialogs_;
        ExchangeFixture::TearDown();
    }

    // The total is given, not summed, so a caller must keep it equal to first plus second, as in
    // 200 = 100 + 100.
    struct Amounts {
        double total, first, second;
    };

    static void addDoc(int id, const char* nr, int kind, const QDate& printed, Amounts netto, Amounts mwst,
        bool exported = false)
    {
        // Gross amounts are derived as net plus VAT, in total and per group: R-2 gets 200 + 26 =
        // 226, split into 119 and 107.
        QVariantMap row{{"R_ID", id}, {"R_Nr", nr}, {"R_Satzart", kind}, {"R_KundenNr", 10 + id},
            {"R_Netto", netto.total}, {"R_Netto1", netto.first}, {"R_Netto2", netto.second},
            {"R_Mwst", mwst.total}, {"R_Mwst1", mwst.first}, {"R_Mwst2", mwst.second},
            {"R_Brutto", netto.total + mwst.total}, {"R_Brutto1", netto.first + mwst.first},
            {"R_Brutto2", netto.second + mwst.second}, {"R_Exported", exported}, {"R_ZahlbedSkonto", 2.5},
            {"R_FKontoNr", 8400}};
        // An invalid date leaves the field out of the row, which is how a document without a print
        // date is made.
        if (printed.isValid())
            row.insert("R_DatumDruck", printed);
        addRow("raliste.db", row);
    }

    static QVariant doc(const char* nr, const char* field)
    {
        // Looks the row up by its number, so the numbers in SetUp have to stay unique.
        return valueOf("raliste.db", "R_Nr", nr, field);
    }

    ExchangeDialogHooks savedDialogs_;
};

TEST_F(InvoiceExportTest, TheMonthsRowsWithSignsAndVatGroups)
{
    // Declared before the table that reads it, so it is destroyed after that table.
    InvoiceExportTable temp;
    EXPECT_EQ(FillInvoiceExportTable(temp.name(), QDate(2024, 3, 1), QDate(2024, 3, 31)), 4);
    Table t("TuloDB", temp.name());
    t.open();
    // Rows are expected in the order they were added. The X_ amount keeps the stored sign while
    // the Y_ amounts turn negative for a credit note: G-1 has 50 + 3.5 = 53.5 gross and gives
    // -53.5. X_Split is 1 only with VAT in both groups, X_StKz only with the first group alone.
    const struct {
        const char* nr;
        int bkz, split, stkz;
        double xMwst2, yBrutto, yMwst1, yMwst2;
    } expected[] = {
        {"R-1", 0, 0, 1, 0, 119, 19, 0},
        {"G-1", 2, 0, 0, 3.5, -53.5, 0, -3.5},
        {"R-2", 0, 1, 0, 7, 226, 19, 7},
        {"R-4", 0, 0, 1, 0, 23.8, 3.8, 0},
    };
    // Stops here on a wrong count, since the loop below steps through the table once per expected
    // row.
    ASSERT_EQ(t.recordCount(), 4);
    t.first();
    for (const auto& e : expected) {
        SCOPED_TRACE(e.nr);
        EXPECT_EQ(t.fieldByName("X_Nr")->asString(), e.nr);
        EXPECT_EQ(t.fieldByName("X_Bkz")->asInteger(), e.bkz);
        EXPECT_EQ(t.fieldByName("X_Split")->asInteger(), e.split);
        EXPECT_EQ(t.fieldByName("X_StKz")->asInteger(), e.stkz);
        EXPECT_NEAR(t.fieldByName("X_Mwst2")->asCurrency(), e.xMwst2, 0.001);
        EXPECT_NEAR(t.fieldByName("Y_Brutto")->asCurrency(), e.yBrutto, 0.001);
        EXPECT_NEAR(t.fieldByName("Y_Mwst1")->asCurrency(), e.yMwst1, 0.001);
        EXPECT_NEAR(t.fieldByName("Y_Mwst2")->asCurrency(), e.yMwst2, 0.001);
        // The discount of 2.5 percent is carried as hundredths in an integer: 2.5 * 100 = 250.
        EXPECT_EQ(t.fieldByName("X_SkontoProzInt1")->asInteger(), 250);
        EXPECT_EQ(t.fieldByName("X_KontoNr")->asInteger(), 8400);
        t.next();
    }
    // Exactly the taken rows are selected: the month's first and last day and a row without a
    // print date are inside, an exported row is out whatever its date.
    for (const char* nr : {"R-1", "G-1", "R-2", "R-4"})
        EXPECT_TRUE(doc(nr, "R_Selected").toBool()) << nr;
    for (const char* nr : {"R-3", "R-5", "R-6", "R-7"})
        EXPECT_FALSE(doc(nr, "R_Selected").toBool()) << nr;
}

TEST_F(InvoiceExportTest, ACompleteExportWritesTheFileAndMarksTheInvoices)
{
    writeBytes(imex("RechLex.exp"),
        "NOHEADER=TRUE\r\nSEPAR=;\r\n1:X_Nr=Nr>\r\n2:Y_Brutto=Brutto>0,00\r\n"
        "3:Y_Mwst2=Mwst2>0,00\r\n4:X_RgDatum=Datum>ddmmyyyy\r\n");
    // Answers are used up in order: Ok for the first box, then Yes for the marking question.
    boxes->enqueue({MessageAnswer::Ok, MessageAnswer::Yes});
    ModalScript script{CloseWhenDone};
    EXPECT_TRUE(RunInvoiceExport(InvoiceExportKind::Lexware, 3, 2024));
    // No title line is written because of NOHEADER. Amounts carry a decimal point and two places,
    // and R-4, which has no print date, gives an empty quoted value.
    EXPECT_EQ(readBytes(imex("RechLex.txt")),
        QByteArray("\"R-1\";\"119.00\";\"0.00\";\"01032024\"\r\n"
                   "\"G-1\";\"-53.50\";\"-3.50\";\"10032024\"\r\n"
                   "\"R-2\";\"226.00\";\"7.00\";\"31032024\"\r\n"
                   "\"R-4\";\"23.80\";\"0.00\";\"\"\r\n"));
    EXPECT_EQ(boxes->texts().last(), "Sollen die übergebenen Rechnungen als exportiert markiert werden?");
    for (const char* nr : {"R-1", "G-1", "R-2", "R-4"}) {
        EXPECT_TRUE(doc(nr, "R_Exported").toBool()) << nr;
        // Marking also clears the selection, so the flag doesn't linger into a later export.
        EXPECT_FALSE(doc(nr, "R_Selected").toBool()) << nr;
    }
    // The April invoice was never selected and must not be caught by the marking.
    EXPECT_FALSE(doc("R-5", "R_Exported").toBool());

    // The month again: nothing is left to export, and no scratch table stays behind.
    const QStringList tables = Session::instance().database("TuloDB")->tableNames();
    // Drops the first run's texts so that the comparison below sees only the second run's box.
    boxes->clear();
    EXPECT_FALSE(RunInvoiceExport(InvoiceExportKind::Lexware, 3, 2024));
    EXPECT_EQ(boxes->texts(),
        QStringList{"Für den angegebenen Zeitraum sind keine exportierbaren Daten vorhanden!"});
    EXPECT_EQ(Session::instance().database("TuloDB")->tableNames(), tables);
}

TEST_F(InvoiceExportTest, NoToTheMarkingQuestionLeavesTheInvoicesExportable)
{
    writeBytes(imex("RechKHK.exp"), "1:X_Nr=Nr>\r\n");
    boxes->enqueue({MessageAnswer::Ok, MessageAnswer::No});
    ModalScript script{CloseWhenDone};
    EXPECT_TRUE(RunInvoiceExport(InvoiceExportKind::Khk, 3, 2024));
    EXPECT_FALSE(doc("R-1", "R_Exported").toBool());
    // Declining clears the selection as well; only R_Exported tells whether an invoice can be
    // taken again.
    EXPECT_FALSE(doc("R-1", "R_Selected").toBool());
}

TEST_F(InvoiceExportTest, AFailedExportMarksNothing)
{
    // The definition names an output folder that does not exist: the file cannot be made.
    writeBytes(imex("RechKHK.exp"), "SFILE=" + imex("fehlt/Export.dif").toUtf8() + "\r\n1:X_Nr=Nr>\r\n");
    ModalScript script{CloseWhenDone};
    EXPECT_FALSE(RunInvoiceExport(InvoiceExportKind::Khk, 3, 2024));
    EXPECT_FALSE(
        boxes->texts().contains("Sollen die übergebenen Rechnungen als exportiert markiert werden?"));
    for (const char* nr : {"R-1", "G-1", "R-2"}) {
        EXPECT_FALSE(doc(nr, "R_Exported").toBool()) << nr;
        // The selection made while filling the scratch table is still set, because a failed export
        // ends before the question whose answer clears it.
        EXPECT_TRUE(doc(nr, "R_Selected").toBool()) << nr;
    }
}
