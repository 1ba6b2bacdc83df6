// Speed of the chip-card import: one month of 200 employees, two clocked periods on every weekday
// (one of them across two tariff bands), each employee's month in one transaction with its cost
// bookings and monthly totals.
// Baseline: every row the import results in (time records, cost-journal rows, monthly totals and
// cost sums) inserted as raw sqlite3 prepared statements into a copy of the database before the
// import, in one transaction, with the engine's durability and collation. The session list is
// started as the program starts it. Goal: the median ratio of the runs at most 3.
#include "BenchStats.h"
#include "RawSqlite.h"
#include "core/data/Datamod1.h"
#include "core/documents/DsTools.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "schema/TableCatalog.h"
#include "schema/TableCreation.h"
#include "worktime/chipcard/ChipdriveImport.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{

constexpr int kStaff = 200;
constexpr int kYear = 2026;
constexpr int kMonth = 3;

void WriteText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
}

// The working tables the import touches, employees 1..200 and objects 1..50.
void CreateWorkClient(const QString& folder)
{
    for (const char* name : {"Zeiterf", "Zeitsum", "Zeitart", "Personal", "Objekte", "Kostart", "Kosten",
             "KostSumH", "KostSumD", "KUmsatz", "Kunden", "AUmsatz", "Artikel"})
        CreateTableByDef(folder, TableCatalog::get(QLatin1String(name)), true);
    FillDefaultsByDef(folder, TableCatalog::get(QStringLiteral("Zeitart")));
    Transaction tx(Session::instance().database(folder));
    Table staff(folder, QStringLiteral("Personal"));
    staff.open();
    for (int nr = 1; nr <= kStaff; ++nr) {
        staff.append();
        staff.fieldByName(QStringLiteral("P_ID"))->setAsInteger(nr);
        staff.fieldByName(QStringLiteral("P_Nr"))->setAsInteger(nr);
        staff.fieldByName(QStringLiteral("P_Selbstkostenpreis"))->setAsCurrency(20 + nr % 15);
        staff.post();
    }
    Table objects(folder, QStringLiteral("Objekte"));
    objects.open();
    for (int nr = 1; nr <= 50; ++nr) {
        objects.append();
        objects.fieldByName(QStringLiteral("O_ID"))->setAsInteger(100 + nr);
        objects.fieldByName(QStringLiteral("O_Nr"))->setAsInteger(nr);
        objects.post();
    }
    tx.commit();
}

// The outside system's files: persons 1001.. for employees 1..200, bands of weekdays, bookings.
void CreateChipFiles(const QString& folder)
{
    QByteArray persons;
    for (int nr = 1; nr <= kStaff; ++nr) {
        QList<QByteArray> fields(22, "x");
        fields[2] = QByteArray::number(1000 + nr);
        fields[20] = QByteArray::number(nr);
        persons += fields.join(',') + "\r\n";
    }
    WriteText(folder + QStringLiteral("/Personen.txt"), persons);
    WriteText(folder + QStringLiteral("/RateStd.txt"), "00 00:00 01,06:00 00,20:00 01,\r\n01 00:00 02,\r\n");
    WriteText(folder + QStringLiteral("/Feiertag.txt"), "2026 04.03 00.00\r\n");
    QByteArray targets;
    for (int nr = 1; nr <= kStaff; ++nr)
        targets += QByteArray::number(1000 + nr) + QByteArray(29, ',')
            + "08:00 08:00 08:00 08:00 08:00 00:00 00:00\r\n";
    WriteText(folder + QStringLiteral("/Tagzeit.txt"), targets);
    const QDate first(kYear, kMonth, 1);
    for (int nr = 1; nr <= kStaff; ++nr) {
        const int chip = 1000 + nr;
        QByteArray codes;
        for (int d = 1; d <= first.daysInMonth(); ++d)
            codes += (d > 1 ? "," : "") + QByteArray(d % 11 == 0 ? "k" : "a");
        WriteText(folder + QStringLiteral("/Url_krnk/%1_UK.txt").arg(chip), "2026 03 " + codes + "\r\n");
        QByteArray bookings;
        for (int d = 1; d <= first.daysInMonth(); ++d) {
            if (QDate(kYear, kMonth, d).dayOfWeek() > 5)
                continue;
            const QByteArray day = QByteArray::number(d).rightJustified(2, '0');
            const QByteArray obj = QByteArray::number(1 + (nr + d) % 50);
            bookings += day + " 06:30,1,K,Kommen,Gehen,(" + obj + "),04:00,x\r\n";
            bookings += day + " 17:00,1,K,Kommen,Gehen,,04:30,x\r\n";
        }
        WriteText(folder + QStringLiteral("/Export/%1_2603_Mrz.txt").arg(chip), bookings);
    }
}

// The rows a table holds after the import, field by field in the table's order.
struct TableRows {
    const char* key; // the table's name without ".db", lower case
    QStringList fields;
    std::vector<std::vector<QVariant>> rows;
};

TableRows ReadRows(const QString& folder, const char* key, const QVector<QVariant>& skipIds = {})
{
    TableRows result{key, {}, {}};
    Table t(folder, QString::fromLatin1(key));
    t.open();
    for (const TFieldDef& def : t.fieldDefs())
        result.fields << def.name;
    for (t.first(); !t.eof(); t.next()) {
        std::vector<QVariant> row;
        for (const QString& f : result.fields)
            row.push_back(t.fieldByName(f)->value());
        if (!skipIds.contains(row.front()))
            result.rows.push_back(row);
    }
    return result;
}

// Inserts the rows in one transaction; the number of rows inserted comes back in inserted.
double RawInsert(const QString& file, const std::vector<TableRows>& tables, qint64& inserted)
{
    sqlite3* db = RawSqlite::Open(file);
    std::vector<sqlite3_stmt*> statements;
    for (const TableRows& t : tables) {
        std::string sql = "INSERT INTO " + RawSqlite::TableName(db, t.key) + "(";
        std::string marks;
        for (int i = 0; i < t.fields.size(); ++i) {
            sql += (i ? "," : "") + ("\"" + t.fields[i].toStdString() + "\"");
            marks += i ? ",?" : "?";
        }
        sql += ") VALUES(" + marks + ")";
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        statements.push_back(st);
    }
    inserted = 0;
    QElapsedTimer timer;
    timer.start();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (size_t n = 0; n < tables.size(); ++n) {
        sqlite3_stmt* st = statements[n];
        for (const auto& row : tables[n].rows) {
            sqlite3_reset(st);
            for (size_t i = 0; i < row.size(); ++i) {
                const QVariant& v = row[i];
                const int at = int(i + 1);
                if (v.isNull())
                    sqlite3_bind_null(st, at);
                else if (v.typeId() == QMetaType::QDate)
                    sqlite3_bind_text(
                        st, at, v.toDate().toString(Qt::ISODate).toUtf8().constData(), -1, SQLITE_TRANSIENT);
                else if (v.typeId() == QMetaType::QString)
                    sqlite3_bind_text(st, at, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
                else if (v.typeId() == QMetaType::Double)
                    sqlite3_bind_double(st, at, v.toDouble());
                else
                    sqlite3_bind_int64(st, at, v.toLongLong());
            }
            if (sqlite3_step(st) == SQLITE_DONE)
                ++inserted;
        }
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double ms = timer.nsecsElapsed() / 1e6;
    for (sqlite3_stmt* st : statements)
        sqlite3_finalize(st);
    sqlite3_close(db);
    return ms;
}

// One run from a fresh client: the import timed, then the raw inserts of the rows it left into a
// copy of the client as it was before.
struct Pair {
    double engine = 0;
    double baseline = 0;
    int written = 0;
    qint64 rows = 0;
    qint64 inserted = 0;
    int boxes = 0;
};

Pair RunPair()
{
    ScopedMessageScript boxes;
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    const QString raw = dir.filePath(QStringLiteral("raw"));
    const QString chip = dir.filePath(QStringLiteral("chip"));
    QDir().mkpath(data);
    QDir().mkpath(raw);
    CreateWorkClient(data);
    CreateChipFiles(chip);
    Session::instance().closeAll();
    QFile::copy(data + QStringLiteral("/Tables.sqlite"), raw + QStringLiteral("/Tables.sqlite"));
    Session::instance().addAlias(QStringLiteral("TuloDB"), data);
    SessionRegistry::instance().start(dir.filePath(QStringLiteral("Netdir")), QStringLiteral("Bench"));
    Pair pair;
    {
        TDataModule1 dm;
        ChipdriveImport import(dm, chip + QLatin1Char('/'), {}, [](const QString&) {});
        QElapsedTimer timer;
        timer.start();
        import.run(kYear, kMonth);
        pair.engine = timer.nsecsElapsed() / 1e6;
        pair.written = import.recordsWritten();
    }
    // Every row the import left: records, cost journal, monthly totals and cost sums (the tables
    // were empty before).
    std::vector<TableRows> tables;
    for (const char* key : {"zeiterf", "kosten", "zeitsum", "kostsumh", "kostsumd"})
        tables.push_back(ReadRows(data, key));
    for (const TableRows& t : tables)
        pair.rows += qint64(t.rows.size());
    Session::instance().closeAll();
    SessionRegistry::instance().stop();
    pair.baseline = RawInsert(raw + QStringLiteral("/Tables.sqlite"), tables, pair.inserted);
    pair.boxes = boxes->count();
    return pair;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    KostenAusZeiterf = true;
    // A first run meets files and caches for the first time and is thrown away; the ratio is the
    // median of the next runs, each import paired with the raw inserts right after it, so one
    // noisy run neither passes nor fails the goal.
    constexpr int kRuns = 7;
    RunPair();
    std::vector<double> engine;
    std::vector<double> baseline;
    bool sound = true;
    Pair last;
    for (int i = 0; i < kRuns; ++i) {
        last = RunPair();
        engine.push_back(last.engine);
        baseline.push_back(last.baseline);
        // The only box is the notice at the end.
        sound = sound && last.written > 0 && last.inserted == last.rows && last.boxes == 1;
        std::printf("  run %d: import %7.1f ms, raw %7.1f ms, ratio %5.2f\n", i + 1, last.engine,
            last.baseline, last.baseline > 0 ? last.engine / last.baseline : 0.0);
    }
    std::printf("Chip-card import of %d employees, one month: %d time records, %lld rows in all\n", kStaff,
        last.written, last.rows);
    std::printf("  raw sqlite3 inserts of the rows : %9.1f ms  (%lld rows, median of %d runs)\n",
        BenchStats::Median(baseline), last.inserted, kRuns);
    std::printf("  ChipdriveImport                 : %9.1f ms  ratio %5.2f (median of the runs' ratios; "
                "goal <= 3)\n",
        BenchStats::Median(engine), BenchStats::PairedRatio(engine, baseline));
    return sound ? 0 : 1;
}
