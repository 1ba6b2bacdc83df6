/*
 * Builds the surroundings in which the invoice list's commands can run and be checked against
 * stored rows. Report output is redirected: each report becomes a PDF whose text is appended to a
 * list, and previews are counted besides. A test usually adds and marks invoices first and then
 * calls window(), which refreshes the header table and builds the window on first use. The helpers
 * that read and mark rows go to the database, not through the window, so they show what was really
 * stored.
 */
#pragma once

#include "core/data/Datamod1.h"
#include "core/data/RechTables.h"
#include "core/data/RowValues.h"
#include "core/documents/ReportSource.h"
#include "datamodule/BookingFixture.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/report/ReportDesign.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/layout/FormLayout.h"
#include "printforms/registry/PrintFormShellHooks.h"
#include "printforms/sales/QRRechnung.h"
#include "sales/invoices/Rechnung.h"
#include "support/PdfText.h"
#include "support/TempDir.h"

#include <memory>

// A fresh client with the invoice tables open, every right, the company's invoice range
// "RG-jj-0000" from 1, and the invoice report written to PDF files whose texts gather in `printed`.
class RechnungListTest : public BookingFixture
{
protected:
    void SetUp() override
    {
        BookingFixture::SetUp();
        qputenv("VERIMO_WINDIR", windir.path().toUtf8());
        setCompany({{"F_NextNrRg", 1}, {"F_FormatNrRg", "RG-jj-0000"}, {"F_Printwait", 0}});
        ReportDatabaseName = QStringLiteral("TuloDB");
        ReportSourceKind = ReportSourceDocuments;
        PrintFormShell().GetRgKopieVermerk = [] { return false; };
        // One report gives one entry in `printed`, its pages joined, so the list's size is the
        // number of reports. Previews pass through here too and count in `outputs` as well as in
        // `previews`.
        previousOutput_ = SetReportOutputHandler([this](Report& report, bool preview) {
            previews += preview ? 1 : 0;
            const QString file = home.file(QStringLiteral("rechnung%1.pdf").arg(++outputs));
            report.exportToPdf(file);
            printed << PdfPages(file).join(QString());
        });
        TQR_Rechnung design;
        // The layout file carries the number 10001 that addInvoice stores in R_PrintFormNo.
        const QString file = MandantQrfdPath + QStringLiteral("ORM10001.QFD");
        EXPECT_TRUE(SaveFormLayoutFile(file, LayoutDocumentOf(design)));
        OpenRechTables(dm(), false);
    }

    void TearDown() override
    {
        // The window goes first, while the tables it shows are still open.
        window_.reset();
        CloseRechTables(dm());
        // The handler set in SetUp captures this fixture, so it must be replaced before the
        // fixture is destroyed.
        SetReportOutputHandler(previousOutput_);
        PrintFormShell().GetRgKopieVermerk.reset();
        qunsetenv("VERIMO_WINDIR");
        BookingFixture::TearDown();
    }

    TF_Rechnung& window()
    {
        if (!window_) {
            // Rows written through other Table objects, as addInvoice and mark do, are picked up
            // by this refresh. It runs only when a window is built, not on later calls.
            dm().TabRechKopf->refresh();
            window_ = std::make_unique<TF_Rechnung>();
            window_->show();
            window_->FormActivate();
        }
        return *window_;
    }

    // Makes the next window() call refresh the table and build a new window; references to the old
    // one are invalid from here on.
    void closeWindow() { window_.reset(); }

    // An unbooked invoice of customer `kunde` for object `objekt` (id objekt * 10) with an article
    // line of 100.00 and a service line of 200.00; customer and object are made when missing.
    static void addInvoice(int id, int objekt, int kunde, const QDate& datum, int buchung = 0)
    {
        if (!valueOf(QStringLiteral("Kunden.DB"), QStringLiteral("K_Nr"), {kunde}, QStringLiteral("K_ID"))
                 .isValid())
            addRow(QStringLiteral("Kunden.DB"), {{"K_ID", kunde}, {"K_Nr", kunde}, {"K_UmsGesamt", 0.0}});
        if (!valueOf(QStringLiteral("Objekte.DB"), QStringLiteral("O_Nr"), {objekt}, QStringLiteral("O_ID"))
                 .isValid())
            addRow(QStringLiteral("Objekte.DB"),
                {{"O_ID", objekt * 10}, {"O_Nr", objekt}, {"O_Kunde", kunde}, {"O_KopienRG", 1}});
        // Id 1 gives the number "*000001". The sums agree with the single line below: 300.00 net
        // plus 57.00 tax is 357.00, the amount the tests expect as turnover once the invoice is
        // booked.
        addRow(QStringLiteral("Rechkopf.DB"),
            {{"R_ID", id}, {"R_Nr", QStringLiteral("*%1").arg(id, 6, 10, QLatin1Char('0'))},
                {"R_KundenNr", kunde}, {"R_KMatch", QStringLiteral("KUNDE%1").arg(kunde)},
                {"R_ObjektNr", objekt}, {"R_DatumDruck", datum}, {"R_Netto", 300.0}, {"R_Mwst", 57.0},
                {"R_Brutto", 357.0}, {"R_Buchung", buchung}, {"R_Drucke", 0}, {"R_PrintFormNo", 10001},
                {"R_Selected", false}});
        addRow(QStringLiteral("Rechsatz.db"),
            {{"S_ID", id * 10 + 1}, {"S_Ref", id}, {"S_PosNr", 100}, {"S_PosArt", 0}, {"S_PosTyp", 1},
                {"S_ErloesKonto", 20}, {"S_Netto", 300.0}, {"S_Menge", 1.0}, {"S_EPreis", 300.0},
                {"S_Kurztext", "Unterhaltsreinigung"}});
    }

    // An invalid value means there is no such invoice, which the deletion test relies on.
    static QVariant header(int id, const char* field)
    {
        return valueOf(
            QStringLiteral("Rechkopf.DB"), QStringLiteral("R_ID"), {id}, QString::fromLatin1(field));
    }
    static double kundenUmsatz(int kunde)
    {
        return valueOf(
            QStringLiteral("Kunden.DB"), QStringLiteral("K_Nr"), {kunde}, QStringLiteral("K_UmsGesamt"))
            .toDouble();
    }
    // The next number to be given out, not the last one used: 1 in a fresh client.
    static int counter() { return companyValue(QStringLiteral("F_NextNrRg")).toInt(); }
    static void mark(int id, bool on = true)
    {
        // Uses its own Table, so the row on which the list stands does not change. A failed ASSERT
        // leaves only this helper, not the test that called it.
        Table t(MandantDataPath, QStringLiteral("Rechkopf.DB"));
        t.open();
        ASSERT_TRUE(t.locate(QStringLiteral("R_ID"), id));
        t.edit();
        t.fieldByName(QStringLiteral("R_Selected"))->setAsBoolean(on);
        t.post();
    }

    TempDir windir;
    QStringList printed;
    int outputs = 0;
    int previews = 0;

private:
    std::unique_ptr<TF_Rechnung> window_;
    ReportOutputHandler previousOutput_;
};
