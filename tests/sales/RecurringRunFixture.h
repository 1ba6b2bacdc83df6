/*
 * Seeds a client's tables for recurring-invoice runs and reads back what a run stored. The
 * calendar added at set-up is the one template rows name in R_Intervall by default. Derived
 * fixtures add objects and templates and call createModule(), since runMonth() works on dm();
 * tests then judge a run by its result, its log and the stored rows.
 */
#pragma once

#include "datamodule/DataModuleFixture.h"
#include "platform/db/table/Table.h"
#include "sales/run/CreateRgEngine.h"

#include <QDate>
#include <QStringList>
#include <QVariantMap>

// A client with billing calendar 50 (monthly: created and billed on the 1st, billing the month
// before) and helpers that write objects, templates and delivery notes straight into the tables.
class RecurringRunFixture : public DataModuleFixture
{
protected:
    static constexpr int kCalendar = 50;

    void SetUp() override
    {
        DataModuleFixture::SetUp();
        addMonthlyCalendar();
    }

    static void addMonthlyCalendar()
    {
        addRow(
            QStringLiteral("IvDefH.DB"), {{"I_ID", 500}, {"I_DefNo", kCalendar}, {"I_Comment", "monatlich"}});
        // The rows carry the year 2002, but runs apply them to their own year: the March row ends
        // on 28.02.2002, while a run for March 2024 bills up to 29.02.2024.
        for (int m = 1; m <= 12; ++m) {
            const QDate create(2002, m, 1);
            const QDate prev = create.addMonths(-1);
            addRow(QStringLiteral("IvDef.DB"),
                {{"ID", 5000 + m}, {"Def", kCalendar}, {"Nr", m}, {"CreateDate", create},
                    {"BillDate", create}, {"RangeStart", QDate(2002, prev.month(), 1)},
                    {"RangeEnd", create.addDays(-1)}});
        }
    }

    // billingOff goes unchanged into O_Rechnungsstellung, so true there means that the object is
    // not billed.
    static void addObjekt(int nr, bool active = true, bool billingOff = false, const QDate& contract = {})
    {
        addRow(QStringLiteral("Objekte.DB"),
            {{"O_ID", nr}, {"O_Nr", nr}, {"O_Match", QStringLiteral("Objekt %1").arg(nr)},
                {"O_Aktiv", active}, {"O_Rechnungsstellung", billingOff}, {"O_Vertragsbeginn", contract}});
    }

    // A template with `lines` normal lines of quantity 1 and price 10 + line number.
    static void addTemplate(int id, int objektNr, const QString& nr, int lines, const QVariantMap& extra = {})
    {
        QVariantMap head{{"R_ID", id}, {"R_Nr", nr}, {"R_ObjektNr", objektNr}, {"R_Intervall", kCalendar},
            {"R_KundenNr", 1}, {"R_ZahlBedNettoTage", 14}, {"R_Ausgesetzt", false}};
        // Entries of extra replace the defaults above or add further fields.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            head[it.key()] = it.value();
        addRow(QStringLiteral("RgvKopf.DB"), head);
        // Line ids are id * 100 + i, so template 1 with five lines takes 101 to 105; more than 99
        // lines would run into the next template's ids.
        for (int i = 1; i <= lines; ++i)
            addTemplateLine(id * 100 + i, id, i, {{"S_EPreis", 10 + i}});
    }

    static void addTemplateLine(int id, int templateId, int posNr, const QVariantMap& values)
    {
        QVariantMap line{{"S_ID", id}, {"S_Ref", templateId}, {"S_PosNr", posNr}, {"S_Posart", 0},
            {"S_PosTyp", 4}, {"S_Menge", 1.0}, {"S_EPreis", 10.0}, {"S_MwstKz", 1},
            {"S_Kurztext", QStringLiteral("Pos %1").arg(posNr)}};
        for (auto it = values.begin(); it != values.end(); ++it)
            line[it.key()] = it.value();
        addRow(QStringLiteral("RgvSatz.DB"), line);
    }

    // anzPos is the count stored in the header, lines the rows really found, so a test can compare
    // the two.
    struct InvoiceRow {
        int id;
        QString templateNr;
        QDate plan;
        double brutto;
        int anzPos;
        int lines;
    };

    // Every invoice of the working database with the count of its stored lines.
    static std::vector<InvoiceRow> invoices()
    {
        std::vector<InvoiceRow> rows;
        Table head(MandantDataPath, QStringLiteral("Rechkopf.DB"));
        head.open();
        Table lines(MandantDataPath, QStringLiteral("Rechsatz.db"));
        // setRange() below works on the key of this index, so recordCount() sees one invoice's
        // lines.
        lines.setIndexName(QStringLiteral("S_IRef"));
        lines.open();
        for (head.first(); !head.eof(); head.next()) {
            const int id = head.fieldByName("R_ID")->asInteger();
            lines.setRange({id}, {id});
            rows.push_back({id, head.fieldByName("R_ANr")->asString(),
                head.fieldByName("R_PlanDatum")->asDate(), head.fieldByName("R_Brutto")->asFloat(),
                head.fieldByName("R_Anzpos")->asInteger(), lines.recordCount()});
        }
        return rows;
    }

    // Counts lines without looking at headers, so lines left without an invoice show up too.
    static int lineRows()
    {
        Table lines(MandantDataPath, QStringLiteral("Rechsatz.db"));
        lines.open();
        return lines.recordCount();
    }

    // first must be the 1st of a month, as the period runs from it to that month's last day. The
    // fixed today keeps results independent of the real date.
    RecurringRunResult runMonth(const QDate& first, QStringList* log = nullptr)
    {
        RecurringInvoiceRun run(dm());
        run.today = QDate(2024, 3, 5);
        if (log)
            run.onLog = [log](const QString& line) { log->append(line); };
        return run.run(first, QDate(first.year(), first.month(), first.daysInMonth()));
    }
};
