// Speed of the document calculation on a 500-line invoice: the totals with every line's VAT
// rewritten (the document date moves across a rate change), the totals alone, and the line
// calculation of every line. Baseline: the same 500 line writes as plain edit/post in one
// transaction. Goal: the full recalculation below 50 ms.
#include "core/documents/DMFaktura.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "schema/TableCatalog.h"
#include "schema/TableCreation.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{

// Fills a temporary database with one invoice header and its lines, then runs four measured passes
// over them and prints the medians. One header cursor and one line cursor serve the filling and
// the three calculation passes; the baseline opens a cursor of its own. The passes run in sequence
// on the same rows, so each starts from the values and the document date the one before left
// behind. Goals are only printed: the exit code is 0 whatever the times are.
constexpr int kLines = 500;
constexpr int kRuns = 15;

// Works on a copy, so sorting leaves the caller's measurements in run order. An even count gives
// the upper of the two middle values; 15 runs give index 7, the eighth smallest, and an empty list
// gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double timeMs(const std::function<void()>& run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed() / 1e6;
}

void setDate(Table& header, const QDate& date)
{
    header.edit();
    header.fieldByName("R_DatumDruck")->setAsDate(date);
    header.post();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    QDir().mkpath(data);
    for (const char* name : {"MwstSatz", "Rechkopf", "RechSatz"}) {
        const TableSchema& schema = TableCatalog::get(QLatin1String(name));
        CreateTableByDef(data, schema, true);
        if (schema.defaultRowMode != DefaultRowMode::None)
            FillDefaultsByDef(data, schema);
    }
    Session::instance().addAlias(QStringLiteral("TuloDB"), data);

    Table header(QStringLiteral("TuloDB"), QStringLiteral("Rechkopf"));
    header.open();
    header.append();
    header.fieldByName("R_ID")->setAsInteger(1);
    header.fieldByName("R_DatumDruck")->setAsDate(QDate(2006, 12, 1));
    header.post();

    Table lines(QStringLiteral("TuloDB"), QStringLiteral("RechSatz"));
    lines.setIndexName(QStringLiteral("S_IRef"));
    lines.open();
    {
        Transaction tx(lines.database());
        for (int i = 1; i <= kLines; ++i) {
            lines.append();
            lines.fieldByName("S_ID")->setAsInteger(i);
            lines.fieldByName("S_Ref")->setAsInteger(1);
            lines.fieldByName("S_PosNr")->setAsInteger(i <= 99 ? i * 1000000 : 99000000 + (i - 99) * 100);
            // Every 25th line a subtotal, every 40th an alternative; keys 0, 1 and 2.
            lines.fieldByName("S_PosArt")->setAsInteger(i % 25 == 0 ? 4 : (i % 40 == 0 ? 1 : 0));
            lines.fieldByName("S_MwstKz")->setAsInteger(i % 7 == 0 ? 2 : (i % 11 == 0 ? 0 : 1));
            lines.fieldByName("S_Menge")->setAsFloat(1 + i % 9);
            lines.fieldByName("S_EPreis")->setAsFloat(0.05 * (i % 300) + 1.99);
            CalcDocLine(lines, header);
            lines.post();
        }
        tx.commit();
    }

    // Baseline: 500 plain line writes of three fields in one transaction.
    std::vector<double> baseline;
    for (int run = 0; run < kRuns; ++run) {
        baseline.push_back(timeMs([&] {
            Table t(QStringLiteral("TuloDB"), QStringLiteral("RechSatz"));
            t.setIndexName(QStringLiteral("S_IRef"));
            t.open();
            t.setRange({1}, {1});
            Transaction tx(t.database());
            for (t.first(); !t.eof(); t.next()) {
                t.edit();
                // The rate alternates between 19 and 16 and the two amounts take the run number,
                // so each run stores other values than the run before.
                t.fieldByName("S_Mwst")->setAsFloat(run % 2 ? 16.0 : 19.0);
                t.fieldByName("S_MwstBetrag")->setAsFloat(run);
                t.fieldByName("S_Brutto")->setAsFloat(run);
                t.post();
            }
            tx.commit();
        }));
    }

    // The document date crosses 01.01.2007 on every run: every normal line gets a new rate.
    std::vector<double> rewrite;
    for (int run = 0; run < kRuns; ++run) {
        // The header starts on 01.12.2006, so run 0 has to go to January to cross the change at
        // once. Run 14 is even too, which leaves the date at 02.01.2007 for the passes below. The
        // date is posted before the clock starts.
        setDate(header, run % 2 ? QDate(2006, 12, 1) : QDate(2007, 1, 2));
        rewrite.push_back(timeMs([&] {
            CalcDocTotalsRecalcLines(lines, header);
            header.post();
        }));
    }

    std::vector<double> keep;
    for (int run = 0; run < kRuns; ++run) {
        keep.push_back(timeMs([&] {
            CalcDocTotalsKeepLines(lines, header);
            header.post();
        }));
    }

    std::vector<double> perLine;
    for (int run = 0; run < 5; ++run) {
        perLine.push_back(timeMs([&] {
            Transaction tx(lines.database());
            for (lines.first(); !lines.eof(); lines.next()) {
                lines.edit();
                CalcDocLine(lines, header);
                lines.post();
            }
            // Commits the line writes before the totals are taken; the totals and the header post
            // lie outside this transaction but inside the measured time.
            tx.commit();
            CalcDocTotalsKeepLines(lines, header);
            header.post();
        }));
    }

    const double base = median(baseline);
    std::printf("%d-line invoice (normal lines, subtotals, alternatives; VAT keys 0 to 2):\n", kLines);
    std::printf("  baseline: 500 plain line writes   : median %7.2f ms\n", base);
    std::printf("  totals with all line VAT rewritten: median %7.2f ms  ratio %5.2f (goal < 50 ms)\n",
        median(rewrite), median(rewrite) / base);
    std::printf("  totals, lines kept                : median %7.2f ms\n", median(keep));
    std::printf("  every line recalculated + totals  : median %7.2f ms  ratio %5.2f\n", median(perLine),
        median(perLine) / base);
    std::printf("  header: net %.2f, VAT %.2f, gross %.2f\n", header.fieldByName("R_Netto")->asFloat(),
        header.fieldByName("R_Mwst")->asFloat(), header.fieldByName("R_Brutto")->asFloat());
    // Closes the database before dir goes out of scope and deletes the folder.
    Session::instance().closeAll();
    return 0;
}
