// Print forms that look a record up by key (the customer of an object, the object of a report)
// print empty fields when the record is gone, never a stranger's name or address.
#include "BerichtFixture.h"
#include "planning/reports/BerichtBooking.h"
#include "planning/reports/BerichtPrint.h"
#include "platform/rtf/RtfCodec.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/planning/KberichtReports.h"
#include "support/HookRestore.h"

#include <gtest/gtest.h>

namespace
{

// The call runs during static initialisation, before any test body; the constant's value is not
// read here.
const bool kHooksRestored = RestoreAfterEachTest(ReportEntries());

class LookedUpRecordPrint : public BerichtFixture
{
protected:
    void SetUp() override
    {
        BerichtFixture::SetUp();
        InstallRtfCodec();
        RegisterKberichtReports();
        // The only customer, and an object that is not the report's.
        addRow(QStringLiteral("Kunden.DB"),
            {{"K_ID", 400}, {"K_Nr", 400}, {"K_Name1", "Fremdkunde AG"}, {"K_Strasse", "Fremdweg 1"},
                {"K_Plz", "99999"}, {"K_Ort", "Fremdstadt"}});
        // Object number 9 lies outside the 1 to 8 the cases count through, so it can only turn up
        // in a print if a failed lookup lands on the wrong record.
        addRow(QStringLiteral("Objekte.DB"),
            {{"O_ID", 1}, {"O_Nr", 9}, {"O_Match", "FREMDOBJEKT"}, {"O_Kunde", 400},
                {"O_Name1", "Fremdes Objekt"}, {"O_Strasse", "Objektweg 9"}, {"O_UseKundenAdresseKb", true}});
    }

    // A failed ASSERT leaves only this helper, not the test that called it; the failure is
    // recorded and the test body runs on.
    static void setObjekt(int nr, const QVariantMap& values)
    {
        Table t(MandantDataPath, QStringLiteral("Objekte.DB"));
        t.open();
        ASSERT_TRUE(t.locate(QStringLiteral("O_Nr"), nr));
        t.edit();
        for (auto it = values.begin(); it != values.end(); ++it)
            RowValue::Set(t, it.key(), it.value());
        t.post();
    }

    static void deleteObjekt(int nr)
    {
        Table t(MandantDataPath, QStringLiteral("Objekte.DB"));
        t.open();
        ASSERT_TRUE(t.locate(QStringLiteral("O_Nr"), nr));
        t.deleteRecord();
    }

    // Books one finished execution whose control text is the marker the test later looks for in
    // the print. The tour date is three days before the print date: printed on 1 June means
    // carried out on 29 May.
    static void book(int objektNr, int modus, const QDate& printDate)
    {
        BerichtExecution e;
        e.objektNr = objektNr;
        e.taetigNr = 7;
        e.modus = modus;
        e.state = kBerStateDone;
        e.tourDate = printDate.addDays(-3);
        e.printDate = printDate;
        e.kontrollText = QStringLiteral("Treppenhaus gereinigt");
        BerichtBooking booking;
        booking.book(e);
    }
};

} // namespace

TEST_F(LookedUpRecordPrint, AControlReportOfAMissingCustomerOrObjectPrintsNoOtherRecord)
{
    const QStringList stranger{QStringLiteral("Fremdkunde"), QStringLiteral("Fremdweg"),
        QStringLiteral("Fremdstadt"), QStringLiteral("FREMDOBJEKT"), QStringLiteral("Fremdes Objekt"),
        QStringLiteral("Objektweg")};
    struct Case {
        const char* what;
        int modus; // the form: 1 summary, 2 counted, 3 complete
        // 501 and 0 are both valid values, so "no customer" keeps its object; only the empty {}
        // selects deletion.
        QVariant kunde; // the object's O_Kunde; invalid: the object is deleted
    };
    const Case cases[] = {
        {"summary, customer unknown", 1, 501},
        {"counted, customer unknown", 2, 501},
        {"complete, customer unknown", 3, 501},
        {"summary, no customer", 1, 0},
        {"counted, no customer", 2, 0},
        {"complete, no customer", 3, 0},
        {"summary, object deleted", 1, {}},
        {"complete, object deleted", 3, {}},
    };
    int objektNr = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++objektNr;
        // The object number doubles as the day, so the eight cases print on 1 to 8 June and no
        // booking shares its object or date with another.
        const QDate printDate(2026, 6, objektNr);
        addObjekt(objektNr, "EIGENOBJEKT", c.modus);
        // An object about to be deleted points at customer 400, the one that exists, so a leftover
        // link would show the stranger's address.
        setObjekt(objektNr,
            {{"O_UseKundenAdresseKb", true}, {"O_Kunde", c.kunde.isValid() ? c.kunde : QVariant(400)}});
        book(objektNr, c.modus, printDate);
        // The object goes only after the booking, which leaves an execution whose object number no
        // longer leads to a record.
        if (!c.kunde.isValid())
            deleteObjekt(objektNr);
        const int before = outputs;
        PrintBerichtReport(kTuloDB, objektNr, printDate, 1, true, QString());
        // One new output and the control text are required first; an empty print would otherwise
        // pass every check for missing names.
        ASSERT_EQ(outputs, before + 1);
        const QString text = allText();
        EXPECT_TRUE(text.contains(QStringLiteral("Treppenhaus gereinigt"))) << text.toStdString();
        for (const QString& s : stranger)
            EXPECT_FALSE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        if (c.kunde.isValid()) {
            EXPECT_TRUE(text.contains(QStringLiteral("EIGENOBJEKT"))) << "the heading still names the object";
        }
    }
}
