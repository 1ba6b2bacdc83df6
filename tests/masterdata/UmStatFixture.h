/*
 * Fills the document and master tables with a small fixed data set before each test and reads
 * result tables back as lists of document numbers. The set-up passes every document through one
 * row builder, which leaves out columns that have no value. Tests can then compare the order and
 * selection of a grouping with known numbers, using the two March dates as period bounds.
 */
#pragma once

#include "masterdata/statistics/UmStatList.h"
#include "platform/db/table/Table.h"
#include "printforms/ReportFormFixture.h"

#include <QDate>
#include <QStringList>
#include <QVariantMap>

// A client whose journal and current document tables hold a few documents of March 2024 and
// around it, entered by hand: customers 10 and 11 with objects 100 and 101, suppliers 50 and 51.
class UmStatFixture : public ReportFormTest
{
protected:
    void SetUp() override
    {
        ReportFormTest::SetUp();
        seed();
    }

    // The gross amount is always net plus tax, so 84.03 and 15.97 give 100. Object 0, an invalid
    // date and a negative kind each leave their columns out of the row instead of storing a
    // placeholder; kind 0 is a real value and is written.
    static QVariantMap doc(int id, const char* nr, int kunde, int objekt, const QDate& printed, double netto,
        double mwst, int kind = -1)
    {
        // The match texts are built from the numbers, such as "Kunde 10", and differ from the
        // master tables' "Meyer GmbH", so a result shows which source it used.
        QVariantMap row{{"R_ID", id}, {"R_Nr", nr}, {"R_KundenNr", kunde},
            {"R_KMatch", QStringLiteral("Kunde %1").arg(kunde)}, {"R_Netto", netto}, {"R_Mwst", mwst},
            {"R_Brutto", netto + mwst}, {"R_Buchtext", QStringLiteral("Text %1").arg(nr)}};
        if (objekt)
            row.insert("R_ObjektNr", objekt), row.insert("R_OMatch", QStringLiteral("Objekt %1").arg(objekt));
        if (printed.isValid())
            row.insert("R_DatumDruck", printed);
        if (kind >= 0)
            row.insert("R_Satzart", kind);
        return row;
    }

    void seed()
    {
        // A default QDate is invalid, so doc() writes no print date for these rows.
        const QDate none;
        // Rows 4 and 7 lie just outside March, on 1 April and 29 February; row 6 lies on its last
        // day, and row 5 has no print date.
        writeRows("TuloDB", "raliste.db",
            {doc(1, "R-100", 10, 100, QDate(2024, 3, 5), 100, 19, 0),
                doc(2, "G-200", 10, 100, QDate(2024, 3, 20), 20, 3.80, 2),
                doc(3, "E-300", 50, 0, QDate(2024, 3, 10), 50, 9.50, 3),
                doc(4, "R-101", 11, 101, QDate(2024, 4, 1), 10, 1.90, 0),
                doc(5, "R-102", 10, 100, none, 1000, 190, 0),
                doc(6, "R-103", 10, 100, QDate(2024, 3, 31), 42.02, 7.98, 0),
                doc(7, "R-104", 10, 100, QDate(2024, 2, 29), 5, 0.95, 0),
                doc(8, "G-201", 50, 0, QDate(2024, 3, 11), 1, 0.19, 2)});
        writeRows("TuloDB", "Rechkopf.DB",
            {doc(1, "R-110", 11, 101, QDate(2024, 3, 15), 200, 38), doc(2, "R-111", 11, 101, none, 300, 57)});
        writeRows("TuloDB", "GSkopf.DB", {doc(1, "G-210", 11, 101, QDate(2024, 3, 16), 10, 1.90)});
        writeRows("TuloDB", "ERkopf.DB",
            {doc(1, "E-310", 50, 0, QDate(2024, 3, 2), 84.03, 15.97),
                doc(2, "E-311", 51, 0, QDate(2024, 3, 3), 20, 0), doc(3, "E-312", 50, 0, none, 70, 0)});
        writeRows("TuloDB", "Objekte.DB",
            {{{"O_ID", 1}, {"O_Nr", 100}, {"O_Match", "Haus Am Markt"}, {"O_Aktiv", true}},
                {{"O_ID", 2}, {"O_Nr", 101}, {"O_Match", "Schule Nord"}, {"O_Aktiv", true}},
                {{"O_ID", 3}, {"O_Nr", 99}, {"O_Match", "Altbau"}, {"O_Aktiv", false}}});
        writeRows("TuloDB", "Kunden.DB",
            {{{"K_ID", 1}, {"K_Nr", 10}, {"K_Match", "Meyer GmbH"}},
                {{"K_ID", 2}, {"K_Nr", 11}, {"K_Match", "Stadt"}}});
        writeRows("TuloDB", "Liefrnt.DB",
            {{{"K_ID", 1}, {"K_Nr", 50}, {"K_Match", "Reinigungsbedarf AG"}},
                {{"K_ID", 2}, {"K_Nr", 51}, {"K_Match", "Werkzeug KG"}}});
    }

    // The R_Nr of the result rows of a key (every row for key 0) in the grouping's order.
    static QStringList numbersOf(const QString& table, UmStatGrouping grouping, int key)
    {
        Table t("TuloDB", table);
        t.setIndexName(UmStatIndexName(grouping));
        t.open();
        // Both bounds are the same key, which keeps only that key's rows.
        if (key)
            t.setRange({key}, {key});
        QStringList numbers;
        for (t.first(); !t.eof(); t.next())
            numbers << t.fieldByName("R_Nr")->asString();
        return numbers;
    }

    static const QDate& march1()
    {
        static const QDate d(2024, 3, 1);
        return d;
    }
    static const QDate& march31()
    {
        static const QDate d(2024, 3, 31);
        return d;
    }
};
