// The turnover statistics window over a year of a client with 100,000 journal rows (five years,
// 2,000 objects) and current invoices, credit notes and incoming invoices: building the year's
// result table with its sum and chart, as a change of the range does. Baseline: appending the
// same number of rows to a result table in one transaction, the least the copy can cost.
// Goal: the year below 500 ms.
#include "BenchStats.h"
#include "masterdata/statistics/UmStatForm.h"
#include "masterdata/statistics/UmStatList.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "schema/TableCatalog.h"
#include "schema/TableCreation.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

namespace
{

// Spread over kYears this is about 20,000 rows a year, of which one in fifty has no print date.
constexpr int kJournalRows = 100'000;
constexpr int kYears = 5;
constexpr int kObjects = 2'000;
constexpr int kCustomers = 1'000;
constexpr int kCurrentDocs = 3'000;
constexpr int kRuns = 7;

// Wall-clock time of one call in milliseconds. Whatever must stay out of the figure has to be done
// before the call.
double UmStatTimeMs(const std::function<void()>& run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Documents spread evenly over the years from 2020 on; every 50th without print date.
void FillDocuments(const char* table, int rows, int kind, const char* prefix)
{
    Table t(QStringLiteral("TuloDB"), QString::fromLatin1(table));
    t.open();
    // One transaction for the whole fill, so the rows are not committed one at a time.
    Transaction tx(t.database());
    const QDate start(2020, 1, 1);
    // The days from the start of 2020 to the start of 2025, that is 1,827 with two leap years.
    const int days = int(start.daysTo(QDate(2020 + kYears, 1, 1)));
    for (int i = 1; i <= rows; ++i) {
        t.append();
        t.fieldByName("R_ID")->setAsInteger(i);
        t.fieldByName("R_Nr")->setAsString(QStringLiteral("%1-%2").arg(QLatin1String(prefix)).arg(i));
        // The remainder runs from 0 to 999, so the numbers cover 1 to 1000 and row 1000 starts
        // again at customer 1. The objects below work the same way up to 2000.
        t.fieldByName("R_KundenNr")->setAsInteger(1 + i % kCustomers);
        t.fieldByName("R_KMatch")->setAsString(QStringLiteral("Kunde %1").arg(1 + i % kCustomers));
        // Incoming invoices have no object.
        if (Field* o = t.findField(QStringLiteral("R_ObjektNr")))
            o->setAsInteger(1 + i % kObjects);
        if (Field* o = t.findField(QStringLiteral("R_OMatch")))
            o->setAsString(QStringLiteral("Objekt %1").arg(1 + i % kObjects));
        // The offset grows with the row: of 100,000 rows, row 50,001 falls on day 913. The last
        // row would land on the first day after the range, but each row count used here is a
        // multiple of 50, so that row stays undated and the last dated one is 31 December 2024.
        if (i % 50 != 0)
            t.fieldByName("R_DatumDruck")->setAsDate(start.addDays(qint64(i) * days / rows));
        // Net amounts run from 100 to 999, and gross is net plus the fixed 19 on every row.
        t.fieldByName("R_Netto")->setAsCurrency(100 + i % 900);
        t.fieldByName("R_Mwst")->setAsCurrency(19);
        t.fieldByName("R_Brutto")->setAsCurrency(119 + i % 900);
        t.fieldByName("R_Buchtext")->setAsString(QStringLiteral("Leistung %1").arg(i));
        // A kind of 0 or more is stored as it is; a negative one gives a mix by row number: row 10
        // gets 2, row 11 gets 3, rows 12 to 19 get 0. The undated rows are multiples of 50 and so
        // always fall on 2.
        if (Field* k = t.findField(QStringLiteral("R_Satzart")))
            k->setAsInteger(kind >= 0 ? kind : (i % 10 == 0 ? 2 : i % 10 == 1 ? 3 : 0));
        t.post();
    }
    tx.commit();
}

void FillMaster(const char* table, const char* prefix, int rows)
{
    // The field names are put together from the prefix, so "O" gives O_ID, O_Nr and O_Match.
    // Customers and suppliers both use "K".
    Table t(QStringLiteral("TuloDB"), QString::fromLatin1(table));
    t.open();
    Transaction tx(t.database());
    const QString nr = QString::fromLatin1(prefix) + QStringLiteral("_Nr");
    const QString match = QString::fromLatin1(prefix) + QStringLiteral("_Match");
    for (int i = 1; i <= rows; ++i) {
        t.append();
        t.fieldByName(QString::fromLatin1(prefix) + QStringLiteral("_ID"))->setAsInteger(i);
        t.fieldByName(nr)->setAsInteger(i);
        t.fieldByName(match)->setAsString(QStringLiteral("Eintrag %1").arg(i));
        // Looked up with findField because not every table filled here has this field.
        if (Field* active = t.findField(QStringLiteral("O_Aktiv")))
            active->setAsBoolean(true);
        t.post();
    }
    tx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    QDir().mkpath(data);
    for (const char* name : {"RAListe", "Rechkopf", "Gskopf", "ERKopf", "Objekte", "Kunden", "Liefrnt"}) {
        const TableSchema& schema = TableCatalog::get(QLatin1String(name));
        CreateTableByDef(data, schema, true);
    }
    // The tables were made by folder path; the fill functions open them through this alias, so it
    // must exist before the first of them runs.
    Session::instance().addAlias(QStringLiteral("TuloDB"), data);
    FillDocuments("raliste.db", kJournalRows, -1, "J");
    FillDocuments("Rechkopf.DB", kCurrentDocs, -1, "R");
    FillDocuments("Gskopf.DB", kCurrentDocs / 3, -1, "G");
    FillDocuments("ERKopf.DB", kCurrentDocs, -1, "E");
    // Numbers start at 1 and go up to the same constants FillDocuments wraps at, so each object
    // number in the documents has its master row; the same goes for the customers.
    FillMaster("Objekte.DB", "O", kObjects);
    FillMaster("Kunden.DB", "K", kCustomers);
    FillMaster("Liefrnt.DB", "K", kCustomers / 4);

    const QDate from(2023, 1, 1);
    const QDate to(2023, 12, 31);
    std::vector<double> window;
    std::vector<double> fill;
    std::vector<double> baseline;
    int rows = 0;
    {
        // The form lives only in this block and is gone before the plain fills below are timed.
        TF_UmStat form(UmStatGrouping::Objekte);
        for (int run = 0; run < kRuns; ++run) {
            // Moves the window to another month first, untimed, so each timed call is a real
            // change of range. Otherwise every run after the first would set the range already
            // shown.
            form.setStatRange(QDate(2022, 1, 1), QDate(2022, 1, 31));
            window.push_back(UmStatTimeMs([&] { form.setStatRange(from, to); }));
        }
        // Counted while the form and its result table still exist. The baseline appends this many
        // rows, so it has to be known before that loop.
        rows = form.TabList->isActive()
            ? int(Session::instance().database("TuloDB")->rowCount(form.resultTableName()))
            : 0;
    }
    {
        UmStatResultTable result;
        for (int run = 0; run < kRuns; ++run)
            fill.push_back(UmStatTimeMs([&] {
                // Filled without a window, and with the total grouping where the form used the one
                // by object. The set holds the same three values that FillDocuments stores in
                // R_Satzart.
                FillUmStatTable(result.name(), UmStatGrouping::Gesamt, from, to, {0, 2, 3});
            }));
        for (int run = 0; run < kRuns; ++run) {
            Table t(QStringLiteral("TuloDB"), result.name());
            t.open();
            // Emptying is left out of the timing, so the baseline is appending and committing
            // alone.
            t.emptyTable();
            baseline.push_back(UmStatTimeMs([&] {
                Transaction tx(t.database());
                for (int i = 0; i < rows; ++i) {
                    t.append();
                    // Only three fields are set per row, which keeps the baseline near the least
                    // such a copy can cost.
                    t.fieldByName("R_ID")->setAsInteger(i);
                    t.fieldByName("R_Nr")->setAsString(QStringLiteral("J-%1").arg(i));
                    t.fieldByName("R_Brutto")->setAsCurrency(119);
                    t.post();
                }
                tx.commit();
            }));
        }
    }
    // With seven runs the median is the fourth smallest time, so one slow run does not move it.
    const double w = BenchStats::Median(window);
    const double f = BenchStats::Median(fill);
    const double b = BenchStats::Median(baseline);
    std::printf("Umsatzstatistik, ein Jahr (%d Zeilen aus %d Journalzeilen)\n", rows, kJournalRows);
    std::printf("  Fenster (Liste, Summe, Grafik): %8.1f ms (Ziel < 500 ms)\n", w);
    std::printf("  Ergebnistabelle gesamt:         %8.1f ms\n", f);
    std::printf(
        "  Basis (gleiche Zeilen anhängen): %7.1f ms, Verhältnis Fenster/Basis %.2f\n", b, b > 0 ? w / b : 0);
    return 0;
}
