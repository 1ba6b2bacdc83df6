/*
 * Gives the report tests a temporary database with two tables and a small list report over them.
 * SetUp creates the tables empty; a test then adds data through fill, setRow and addPart, calls
 * makeList, and reads the printed result back as text through pdfPages and rowsOn. The helpers
 * that write data open a Table of their own, while the report reads through the shared rows
 * object, which makeList opens as its last step. The tests therefore write their data before
 * makeList, and close rows before they call it a second time.
 */
#pragma once

#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/report/ReportDesign.h"
#include "support/PdfText.h"
#include "support/TempDir.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// Rows of "Posten.DB" (P_ID, P_Gruppe, P_Text, P_Betrag money, P_Datum, P_Memo formatted memo,
// P_Bild picture) with parts in "Teile.DB" (T_Ref -> P_ID), and a plain list report over them:
// page header "Kopfzeile", title "Titel der Liste", column header "Bezeichnung", one detail row
// "Zeile <n>" with its amount, summary "Ende der Liste", page footer "Seite <n>".
class ReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = Session::instance().database(dir.path());
        TTableDef posten;
        posten.name = "Posten.DB";
        posten.fields = {{"P_ID", ftInteger, 0}, {"P_Gruppe", ftString, 10}, {"P_Text", ftString, 40},
            {"P_Betrag", ftCurrency, 0}, {"P_Datum", ftDate, 0}, {"P_Memo", ftFmtMemo, 0},
            {"P_Bild", ftGraphic, 0}};
        posten.indexes = {{"", "P_ID", ixPrimary | ixUnique}};
        db->createTable(posten);
        TTableDef teile;
        teile.name = "Teile.DB";
        teile.fields = {{"T_ID", ftInteger, 0}, {"T_Ref", ftInteger, 0}, {"T_Text", ftString, 40}};
        // T_IRef orders the parts by T_Ref and is not unique, so several parts can belong to one
        // row. The sub-detail test selects this index to link the parts to their master row.
        teile.indexes = {{"", "T_ID", ixPrimary | ixUnique}, {"T_IRef", "T_Ref", 0}};
        db->createTable(teile);
        rows = std::make_unique<Table>(dir.path(), "Posten.DB");
        parts = std::make_unique<Table>(dir.path(), "Teile.DB");
    }

    // The report goes first because its elements hold raw pointers to the two tables. The tables
    // follow, and only then does the session close its databases.
    void TearDown() override
    {
        report.reset();
        parts.reset();
        rows.reset();
        Session::instance().closeAll();
    }

    // Rows 1..n, text "Zeile <i>", amount i, group by groupSize rows ("G1", "G2", ...).
    void fill(int n, int groupSize = 1000)
    {
        // The groups come from integer division, so groupSize must not be 0. With groupSize 2, row
        // 2 gives (2 - 1) / 2 + 1 = 1 and row 3 gives (3 - 1) / 2 + 1 = 2. Dates count on from 1
        // March 2024, so row 1 has 2 March.
        Table t(dir.path(), "Posten.DB");
        t.open();
        Transaction tx(db);
        for (int i = 1; i <= n; ++i)
            t.appendRecord(
                {i, QStringLiteral("G%1").arg((i - 1) / groupSize + 1), QStringLiteral("Zeile %1").arg(i),
                    double(i), QDate(2024, 3, 1).addDays(i), QVariant(), QVariant()});
        tx.commit();
    }

    void setRow(int id, const QString& field, const QVariant& value)
    {
        Table t(dir.path(), "Posten.DB");
        t.open();
        // A failed ASSERT leaves only setRow, not the calling test. The test is marked as failed
        // but runs on with the row unchanged.
        ASSERT_TRUE(t.locate("P_ID", id));
        t.edit();
        t.fieldByName(field)->setValue(value);
        t.post();
    }

    void addPart(int id, int ref, const QString& text)
    {
        Table t(dir.path(), "Teile.DB");
        t.open();
        t.appendRecord({id, ref, text});
    }

    // The plain list; rows opened.
    Report& makeList()
    {
        // Assigning the new report destroys the one before it, so references and band pointers
        // from an earlier call must not be used any more. The members below are set again here.
        report = std::make_unique<Report>(QStringLiteral("QR_Test"));
        Report& r = *report;
        r.title = QStringLiteral("Testliste");
        r.dataSet = rows.get();
        pageHeader = r.addBand(QStringLiteral("PageHeaderBand1"), BandType::PageHeader, 20);
        r.addLabel(pageHeader, QStringLiteral("L_Kopf"), QStringLiteral("Kopfzeile"), {0, 0, 200, 16});
        title = r.addBand(QStringLiteral("TitleBand1"), BandType::Title, 30);
        r.addLabel(title, QStringLiteral("L_Titel"), QStringLiteral("Titel der Liste"), {0, 0, 300, 20});
        columnHeader = r.addBand(QStringLiteral("ColumnHeaderBand1"), BandType::ColumnHeader, 18);
        r.addLabel(columnHeader, QStringLiteral("L_Text"), QStringLiteral("Bezeichnung"), {0, 0, 200, 16});
        detail = r.addBand(QStringLiteral("DetailBand1"), BandType::Detail, 18);
        r.addDBText(detail, QStringLiteral("P_Text"), rows.get(), QStringLiteral("P_Text"), {0, 0, 200, 16});
        amount = r.addDBText(
            detail, QStringLiteral("P_Betrag"), rows.get(), QStringLiteral("P_Betrag"), {300, 0, 150, 16});
        amount->mask = QStringLiteral("#,##0.00");
        amount->alignment = ReportAlignment::taRightJustify;
        summary = r.addBand(QStringLiteral("SummaryBand1"), BandType::Summary, 20);
        r.addLabel(
            summary, QStringLiteral("L_Listenende"), QStringLiteral("Ende der Liste"), {0, 0, 200, 16});
        pageFooter = r.addBand(QStringLiteral("PageFooterBand1"), BandType::PageFooter, 20);
        r.addLabel(pageFooter, QStringLiteral("L_Seite"), QStringLiteral("Seite"), {500, 0, 40, 16});
        // The page number is an element of its own beside the label: the label ends at 500 + 40 =
        // 540 and the number starts at 545. Tests that look for "Seite <n>" have to allow for
        // varying white space between the two.
        r.addElement(ComponentClass::SysData, pageFooter, QStringLiteral("QRSeiten_Nr"), {545, 0, 40, 16});
        rows->open();
        return r;
    }

    // The report as PDF text, one string per page.
    QStringList pdfPages()
    {
        // The counter gives each export a new file name (out1.pdf, out2.pdf), so a test that
        // exports several times cannot read an older result.
        const QString file = dir.file(QStringLiteral("out%1.pdf").arg(++pdfCount));
        report->exportToPdf(file);
        return PdfPages(file);
    }

    // The row numbers ("Zeile <n>") on a page, in order.
    static QList<int> rowsOn(const QString& page)
    {
        QList<int> list;
        static const QRegularExpression re(QStringLiteral("Zeile (\\d+)"));
        for (auto it = re.globalMatch(page); it.hasNext();)
            list << it.next().captured(1).toInt();
        return list;
    }

    // Declared first and so destroyed last: the folder outlives the tables and the database whose
    // files lie in it.
    TempDir dir;
    std::shared_ptr<Database> db;
    std::unique_ptr<Table> rows;
    std::unique_ptr<Table> parts;
    std::unique_ptr<Report> report;
    ReportBand* pageHeader = nullptr;
    ReportBand* title = nullptr;
    ReportBand* columnHeader = nullptr;
    ReportBand* detail = nullptr;
    ReportBand* summary = nullptr;
    ReportBand* pageFooter = nullptr;
    ReportElement* amount = nullptr;
    int pdfCount = 0;
};
