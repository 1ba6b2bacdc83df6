// Speed of the recurring-invoice run: 2,000 templates of 5 lines each over one month, every one
// due, so 2,000 invoices with 10,000 lines. Baselines: the same header and line rows written as raw
// SQLite inserts with the engine's journal settings, once in one transaction and once committed per
// invoice, as the run must (an invoice is whole or absent after a crash). Goal: ratio <= 5.
#include "BenchClient.h"
#include "core/data/Datamod1.h"
#include "core/startup/Globals.h"
#include "core/startup/ProgramFolder.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/ui/ScriptedMessageBackend.h"
#include "sales/run/CreateRgEngine.h"
#include "schema/TableCatalog.h"
#include "schema/TableCreation.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace
{

constexpr int kBenchTemplates = 2000;
constexpr int kBenchLines = 5;
constexpr int kBenchCalendar = 50;

void MakeRunClient(const QString& home)
{
    BenchClient::SetupProgramFolder(home);
    MandantNr = 1;
    for (const TableSchema& s : TableCatalog::tables()) {
        CreateTableByDef(MandantDataPath, s, true);
        if (s.defaultRowMode != DefaultRowMode::None)
            FillDefaultsByDef(MandantDataPath, s);
        if (s.archiveTwin)
            CreateTableByDef(MandantAblgPath, s, true);
    }
    auto db = Session::instance().database(MandantDataPath);
    Transaction tx(db);
    Table heads(MandantDataPath, QStringLiteral("IvDefH.DB"));
    heads.open();
    heads.append();
    heads.fieldByName("I_ID")->setAsInteger(500);
    heads.fieldByName("I_DefNo")->setAsInteger(kBenchCalendar);
    heads.post();
    Table rows(MandantDataPath, QStringLiteral("IvDef.DB"));
    rows.open();
    for (int m = 1; m <= 12; ++m) {
        rows.append();
        rows.fieldByName("ID")->setAsInteger(5000 + m);
        rows.fieldByName("Def")->setAsInteger(kBenchCalendar);
        rows.fieldByName("CreateDate")->setAsDate(QDate(2002, m, 1));
        rows.fieldByName("BillDate")->setAsDate(QDate(2002, m, 1));
        rows.fieldByName("RangeStart")->setAsDate(QDate(2002, m, 1).addMonths(-1));
        rows.fieldByName("RangeEnd")->setAsDate(QDate(2002, m, 1).addDays(-1));
        rows.post();
    }
    Table objects(MandantDataPath, QStringLiteral("Objekte.DB"));
    objects.open();
    Table templates(MandantDataPath, QStringLiteral("RgvKopf.DB"));
    templates.open();
    Table lines(MandantDataPath, QStringLiteral("RgvSatz.DB"));
    lines.open();
    for (int i = 1; i <= kBenchTemplates; ++i) {
        objects.append();
        objects.fieldByName("O_ID")->setAsInteger(i);
        objects.fieldByName("O_Nr")->setAsInteger(i);
        objects.fieldByName("O_Aktiv")->setAsBoolean(true);
        objects.post();
        templates.append();
        templates.fieldByName("R_ID")->setAsInteger(i);
        templates.fieldByName("R_Nr")->setAsString(QStringLiteral("V%1").arg(i));
        templates.fieldByName("R_ObjektNr")->setAsInteger(i);
        templates.fieldByName("R_Intervall")->setAsInteger(kBenchCalendar);
        templates.fieldByName("R_KundenNr")->setAsInteger(1);
        templates.post();
        for (int l = 1; l <= kBenchLines; ++l) {
            lines.append();
            lines.fieldByName("S_ID")->setAsInteger(i * 10 + l);
            lines.fieldByName("S_Ref")->setAsInteger(i);
            lines.fieldByName("S_PosNr")->setAsInteger(l);
            lines.fieldByName("S_Posart")->setAsInteger(0);
            lines.fieldByName("S_PosTyp")->setAsInteger(4);
            lines.fieldByName("S_Menge")->setAsFloat(1 + l);
            lines.fieldByName("S_EPreis")->setAsFloat(9.5 + l);
            lines.fieldByName("S_MwstKz")->setAsInteger(1);
            lines.fieldByName("S_Kurztext")->setAsString(QStringLiteral("Leistung %1").arg(l));
            lines.post();
        }
    }
    tx.commit();
}

// The header and line rows of the run as plain inserts into tables of the same width; committed
// once at the end, or after each invoice's header and lines.
double RawInsertMs(const QString& folder, bool commitPerInvoice)
{
    const TableSchema& head = TableCatalog::get(QStringLiteral("Rechkopf"));
    const TableSchema& line = TableCatalog::get(QStringLiteral("RechSatz"));
    sqlite3* db = nullptr;
    const QString file = commitPerInvoice ? QStringLiteral("raw-each.sqlite") : QStringLiteral("raw.sqlite");
    sqlite3_open(QDir(folder).filePath(file).toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    auto makeTable = [db](const char* name, int columns) {
        QByteArray create = QByteArray("CREATE TABLE ") + name + " (c0 INTEGER PRIMARY KEY";
        QByteArray insert = QByteArray("INSERT INTO ") + name + " VALUES (?";
        for (int c = 1; c < columns; ++c) {
            create += ", c" + QByteArray::number(c);
            insert += ",?";
        }
        sqlite3_exec(db, (create + ")").constData(), nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, (insert + ")").constData(), -1, &st, nullptr);
        return st;
    };
    sqlite3_stmt* headInsert = makeTable("head", head.fieldCount);
    sqlite3_stmt* lineInsert = makeTable("line", line.fieldCount);
    QElapsedTimer timer;
    timer.start();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    int lineId = 0;
    for (int i = 1; i <= kBenchTemplates; ++i) {
        if (commitPerInvoice && i > 1)
            sqlite3_exec(db, "COMMIT; BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_int(headInsert, 1, i);
        for (int c = 2; c <= head.fieldCount; ++c)
            sqlite3_bind_text(headInsert, c, "Rechnung 2024-03-01", -1, SQLITE_STATIC);
        sqlite3_step(headInsert);
        sqlite3_reset(headInsert);
        for (int l = 0; l < kBenchLines; ++l) {
            sqlite3_bind_int(lineInsert, 1, ++lineId);
            for (int c = 2; c <= line.fieldCount; ++c)
                sqlite3_bind_double(lineInsert, c, 12.5);
            sqlite3_step(lineInsert);
            sqlite3_reset(lineInsert);
        }
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double ms = timer.nsecsElapsed() / 1e6;
    sqlite3_finalize(headInsert);
    sqlite3_finalize(lineInsert);
    sqlite3_close(db);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    MakeRunClient(home.path());
    ScopedMessageScript boxes;
    auto module = std::make_unique<TDataModule1>();
    DataModule1 = module.get();
    module->DataModuleCreate();
    module->Timer1->stop();

    RecurringInvoiceRun run(*module);
    QElapsedTimer timer;
    timer.start();
    const RecurringRunResult result = run.run(QDate(2024, 3, 1), QDate(2024, 3, 31));
    const double runMs = timer.nsecsElapsed() / 1e6;
    const double rawMs = RawInsertMs(home.path(), false);
    const double rawEachMs = RawInsertMs(home.path(), true);
    std::printf("recurring run, %d templates x %d lines: %d invoices, %d errors\n", kBenchTemplates,
        kBenchLines, result.created, result.errors);
    std::printf("  run                          : %10.1f ms\n", runMs);
    std::printf("  raw SQLite, same rows        : %10.1f ms\n", rawMs);
    std::printf("  raw SQLite, commit per invoice: %9.1f ms\n", rawEachMs);
    std::printf("  ratio run / raw              : %10.2f (goal <= 5)\n", rawMs > 0 ? runMs / rawMs : 0.0);
    std::printf("  ratio run / raw per invoice  : %10.2f\n", rawEachMs > 0 ? runMs / rawEachMs : 0.0);
    module.reset();
    DataModule1 = nullptr;
    return result.created == kBenchTemplates ? 0 : 1;
}
