// Recalculating a 300-line quotation from its calculation sheet: the markup changes on every run,
// so every line gets a new unit price, its line figures and the header's totals. Baseline: the
// same 300 line writes as plain edit/post in one transaction. Goal: below 50 ms.
#include "BenchStats.h"
#include "core/data/Datamod1.h"
#include "core/rules/DataModuleRulesDocLines.h"
#include "core/startup/Globals.h"
#include "core/startup/ProgramFolder.h"
#include "core/startup/Rights.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "schema/TableCatalog.h"
#include "schema/TableCreation.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <vector>

namespace
{

constexpr int kLines = 300;
// An odd number of runs has a true middle value, so the median is one measured time and a single
// slow run can't shift it far.
constexpr int kRuns = 9;

double TimeMs(const std::function<void()>& run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed() / 1e6;
}

// Creates every table of the catalog in the data folder, with default rows where the schema asks
// for them, and the archive twins in the second folder. Both databases are closed at the end, so
// that later users open them afresh.
void CreateTables(const QString& data, const QString& ablg)
{
    for (const TableSchema& s : TableCatalog::tables()) {
        CreateTableByDef(data, s, true);
        if (s.defaultRowMode != DefaultRowMode::None)
            FillDefaultsByDef(data, s);
        if (s.archiveTwin)
            CreateTableByDef(ablg, s, true);
    }
    Session::instance().closeDatabase(data);
    Session::instance().closeDatabase(ablg);
}

// Quotation 1 with 300 lines: weekly to yearly intervals, every 25th line a subtotal.
void FillQuotation()
{
    Table kopf(QStringLiteral("TuloDB"), QStringLiteral("Angkopf.DB"));
    kopf.open();
    Transaction tx(kopf.database());
    kopf.append();
    kopf.fieldByName("R_ID")->setAsInteger(1);
    kopf.fieldByName("R_Nr")->setAsString(QStringLiteral("AN-1"));
    kopf.fieldByName("R_DatumDruck")->setAsDate(QDate(2024, 5, 1));
    kopf.fieldByName("R_CalcAufschlag")->setAsFloat(10);
    kopf.fieldByName("R_CalcRaten")->setAsInteger(12);
    kopf.post();
    Table satz(QStringLiteral("TuloDB"), QStringLiteral("AngSatz.DB"));
    satz.open();
    const int intervals[] = {1, 2, 3, 4, 8, 5, 6, 7};
    for (int i = 1; i <= kLines; ++i) {
        satz.append();
        satz.fieldByName("S_ID")->setAsInteger(i);
        satz.fieldByName("S_Ref")->setAsInteger(1);
        satz.fieldByName("S_PosNr")->setAsInteger(i <= 99 ? i * 1000000 : 99000000 + (i - 99) * 100);
        satz.fieldByName("S_PosArt")->setAsInteger(i % 25 == 0 ? 4 : 0);
        satz.fieldByName("S_MwstKz")->setAsInteger(1);
        satz.fieldByName("S_Menge")->setAsFloat(1 + i % 5);
        satz.fieldByName("S_Intervall")->setAsInteger(intervals[i % 8]);
        satz.fieldByName("S_Einsaetze")->setAsInteger(i % 3 == 0 ? 52 : 12);
        satz.fieldByName("S_BasisVkpreis")->setAsFloat(10 + 0.37 * (i % 100));
        satz.fieldByName("S_BasisPreis")->setAsFloat(6 + 0.21 * (i % 100));
        satz.fieldByName("S_BasisMinuten")->setAsFloat(5 + i % 40);
        // The unit price starts at zero, so any price found later comes from the recalculation.
        satz.fieldByName("S_EPreis")->setAsFloat(0);
        satz.post();
    }
    tx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    SetProgramFolderOverride(home.path());
    // The empty hook replaces the usual path loading and must be in place before InitProgramFolder
    // runs.
    LoadPathsHook() = [] {};
    InitProgramFolder();
    MandantNr = 1;
    // Folder set 0 holds the templates and is filled first; the second call switches the global
    // paths to client 1, whose tables are created next.
    SetupMandantFolders(0);
    CreateTables(TemplateDataPath, GetMandantAblgPath(0));
    SetupMandantFolders(1);
    CreateTables(MandantDataPath, MandantAblgPath);
    CurrentUser.rights.fill(AllRightBits);
    ScopedMessageScript answers({}, ScriptedMessageBackend::Mode::AnswerDefault);

    TDataModule1 module;
    DataModule1 = &module;
    module.DataModuleCreate();
    // The timer and the session registry are stopped so that their periodic work can't fall into a
    // measured run.
    module.Timer1->stop();
    SessionRegistry::instance().stop();
    FillQuotation();
    Table& kopf = *module.TabAngKopf;
    Table& satz = *module.TabAngSatz;
    for (Table* t : {module.TabCalcIV, &kopf, &satz})
        t->open();
    kopf.first();
    // One recalculation outside the clock, so the first timed run already starts from calculated
    // lines.
    RecalcAngebot(module);
    kopf.post();

    std::vector<double> baseline;
    for (int run = 0; run < kRuns; ++run)
        baseline.push_back(TimeMs([&] {
            // The baseline uses a table object of its own instead of the module's. Opening it and
            // setting the range to quotation 1 are part of the measured time.
            Table t(QStringLiteral("TuloDB"), QStringLiteral("AngSatz.DB"));
            t.setIndexName(QStringLiteral("S_IRef"));
            t.open();
            t.setRange({1}, {1});
            Transaction tx(t.database());
            for (t.first(); !t.eof(); t.next()) {
                t.edit();
                // The run number serves as the price, so each pass writes values that differ from
                // those of the pass before.
                t.fieldByName("S_EPreis")->setAsFloat(run);
                t.fieldByName("S_IntervallPreis")->setAsFloat(run);
                t.fieldByName("S_GesamtPreis")->setAsFloat(run);
                t.post();
            }
            tx.commit();
        }));

    // A new markup on every run: its rule recalculates every line's unit price and figures and
    // the header's totals.
    std::vector<double> recalc;
    for (int run = 0; run < kRuns; ++run)
        recalc.push_back(TimeMs([&] {
            kopf.edit();
            // Even runs set 12.5 and odd runs 10. The quotation was filled with 10, so even the
            // first run is a real change.
            kopf.fieldByName("R_CalcAufschlag")->setAsFloat(run % 2 ? 10 : 12.5);
            kopf.post();
        }));
    const double r = BenchStats::Median(recalc);
    std::printf("quotation of %d lines with calculation sheet\n", kLines);
    std::printf("  baseline, %d plain line writes in one transaction: %8.2f ms\n", kLines,
        BenchStats::Median(baseline));
    std::printf("  markup change, every line recalculated:           %8.2f ms %s\n", r,
        r < 50 ? "(goal < 50 ms: met)" : "(goal < 50 ms: MISSED)");
    // The global pointer is cleared before the local module is destroyed, so nothing can reach it
    // through the pointer afterwards. A missed goal is only printed; the exit code stays 0.
    DataModule1 = nullptr;
    return 0;
}
