// Speed of the day-list generation: one year from today for 2,000 objects with 5 services each on
// 40 weekly tours (50 objects a tour). Most services are weekly; some every 2 weeks, monthly or
// quarterly, a few on fixed dates, some only on given weekdays or with a service code, some with a
// special function; one service in twenty has no start date yet.
// Baseline: every row the generation wrote (tour days, their objects, activities and special
// functions, and the start dates it set) replayed as raw sqlite3 prepared statements into a copy
// of the database taken before the run (the same tables and indexes), one transaction per tour day
// as the generation commits. Goal: ratio at most 3, in wall time and in processor time. The run
// and its replay are measured in three pairs, each on the database as it was before the run, and
// the middle ratio of the pairs counts: a moment of load elsewhere on the machine moves one run.
#include "BenchClient.h"
#include "BenchStats.h"
#include "core/data/Datamod1.h"
#include "core/rules/FixDateMarks.h"
#include "planning/generation/CreateTaglisten.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/GermanCollation.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>
#include <QTimer>

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace
{

constexpr int kObjects = 2000;
constexpr int kServicesPerObject = 5;
constexpr int kTours = 40;
constexpr int kCatalogue = 20;

void GenAddRow(Table& t, const QVariantMap& values)
{
    t.append();
    for (auto it = values.begin(); it != values.end(); ++it)
        t.fieldByName(it.key())->setValue(it.value());
    t.post();
}

// AusfIV codes: 1 weekly, 2 every 2 weeks, 8 monthly, 5 quarterly, 17 fixed dates.
int GenModus(int objekt, int slot)
{
    if (slot != kServicesPerObject)
        return 1;
    switch (objekt % 10) {
    case 0:
        return 2;
    case 1:
        return 8;
    case 2:
        return 5;
    case 3:
        return objekt % 50 == 3 ? 17 : 1;
    default:
        return 1;
    }
}

// The plan: staff, catalogue, objects, tours Monday to Friday with their objects, the services
// of every object and the month strings of the fixed-date ones. Returns the number of services.
int FillPlan(const QDate& from)
{
    const QString db = QStringLiteral("TuloDB");
    Table staff(db, QStringLiteral("Personal.DB"));
    Table taetig(db, QStringLiteral("Taetig.DB"));
    Table objekte(db, QStringLiteral("Objekte.DB"));
    Table tours(db, QStringLiteral("Touren.DB"));
    Table tourObjects(db, QStringLiteral("TourObj.db"));
    Table services(db, QStringLiteral("ObjTaet.db"));
    Table fixed(db, QStringLiteral("TglFterm.DB"));
    for (Table* t : {&staff, &taetig, &objekte, &tours, &tourObjects, &services, &fixed})
        t->open();
    Transaction tx(staff.database());
    for (int p = 1; p <= kTours; ++p)
        GenAddRow(staff, {{"P_ID", p}, {"P_Nr", p}, {"P_Match", QStringLiteral("Mitarbeiter %1").arg(p)}});
    for (int t = 1; t <= kCatalogue; ++t) {
        QVariantMap row{{"T_ID", t}, {"T_Nr", t}, {"T_Match", QStringLiteral("Leistung %1").arg(t)},
            {"T_TextTour", QStringLiteral("Hinweis für die Tour zu Leistung %1").arg(t)},
            {"T_TextKontroll", QStringLiteral("Kontrolle der Leistung %1").arg(t)}};
        if (t % 10 == 0) { // winter service
            row[QStringLiteral("T_SaisonVon")] = QDate(2000, 11, 1);
            row[QStringLiteral("T_SaisonBis")] = QDate(2000, 3, 31);
        }
        GenAddRow(taetig, row);
    }
    for (int o = 1; o <= kObjects; ++o)
        GenAddRow(objekte,
            {{"O_ID", o}, {"O_Nr", o}, {"O_Match", QStringLiteral("Objekt %1").arg(o)}, {"O_Kunde", 1000 + o},
                {"O_Aktiv", true}});
    for (int t = 1; t <= kTours; ++t) {
        const int weekday = 1 + (t - 1) % 5;
        QDate next = from;
        while (next.dayOfWeek() != weekday)
            next = next.addDays(1);
        GenAddRow(tours,
            {{"TO_ID", t}, {"TO_Nr", t}, {"TO_Beschreibung", QStringLiteral("Tour %1").arg(t)},
                {"TO_Wochentag", weekday}, {"TO_NextDate", next},
                {"TO_ServPatt", t % 4 == 0 ? QStringLiteral("AB") : QString()}, {"TO_Person", t},
                {"TO_Kind", 0}});
    }
    // A month string with every 10th and 20th day marked.
    QString marks(31, QLatin1Char('-'));
    marks[9] = QLatin1Char('+');
    marks[19] = QLatin1Char('+');
    int tsId = 0;
    for (int o = 1; o <= kObjects; ++o) {
        const int tour = 1 + (o - 1) % kTours;
        GenAddRow(tourObjects,
            {{"T_TourID", o}, {"TO_TourNr", tour}, {"TO_Objekt", o},
                {"TO_VonUhr", QTime(6, 0).addSecs(60 * 10 * (o % 60))},
                {"TO_BisUhr", QTime(7, 0).addSecs(60 * 10 * (o % 60))}});
        for (int s = 1; s <= kServicesPerObject; ++s) {
            const int taetigNr = s + kServicesPerObject * (o % (kCatalogue / kServicesPerObject));
            const int modus = GenModus(o, s);
            QVariantMap row{{"TS_ID", ++tsId}, {"TS_Objekt", o}, {"TS_Taetigkeit", taetigNr},
                {"TS_Modus", modus}, {"TS_Func", 0}};
            if (!(s == 1 && o % 20 == 7))
                row[QStringLiteral("TS_StartDatum")] = from.addDays(-7 * (1 + o % 5));
            if (s == 2 && o % 7 == 0)
                row[QStringLiteral("TS_Wtag")] = QStringLiteral("135");
            if (s == 3 && o % 3 == 0)
                row[QStringLiteral("TS_ServiceID")] = o % 2 == 0 ? QStringLiteral("A") : QStringLiteral("C");
            if (s == 4 && o % 20 == 0) {
                row[QStringLiteral("TS_Func")] = 1 + o % 2;
                row[QStringLiteral("TS_Param")] = QStringLiteral("Formular%1.txt").arg(o % 3);
            }
            GenAddRow(services, row);
            if (modus == 17) {
                QVariantMap f{
                    {"TF_ID", tsId}, {"TF_TourNr", tour}, {"TF_ObjNr", o}, {"TF_TaetigNr", taetigNr}};
                for (int m = 1; m <= 12; ++m)
                    f[QStringLiteral("TF_Termine%1").arg(m, 2, 10, QLatin1Char('0'))] = marks;
                GenAddRow(fixed, f);
            }
        }
    }
    tx.commit();
    return tsId;
}

double GenCpuMs(std::clock_t since)
{
    return double(std::clock() - since) * 1000.0 / CLOCKS_PER_SEC;
}

// A row as stored: its values in the table's column order.
using GenRow = std::vector<sqlite3_value*>;

struct GenTable {
    std::string sqlName;
    std::vector<std::string> columns;
};

GenTable GenTableOf(sqlite3* db, const char* key)
{
    GenTable t;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT \"sqlName\" FROM \"__tables\" WHERE \"key\" = ?", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
    if (sqlite3_step(st) == SQLITE_ROW)
        t.sqlName = "\"" + std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + "\"";
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db, ("SELECT * FROM " + t.sqlName + " LIMIT 0").c_str(), -1, &st, nullptr);
    for (int i = 0; i < sqlite3_column_count(st); ++i)
        t.columns.push_back(sqlite3_column_name(st, i));
    sqlite3_finalize(st);
    return t;
}

// Every row of a table, grouped by the value of the key column as text.
std::map<std::string, std::vector<GenRow>> GenReadRows(
    sqlite3* db, const GenTable& t, const std::string& keySql)
{
    std::map<std::string, std::vector<GenRow>> groups;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, ("SELECT " + keySql + ", * FROM " + t.sqlName).c_str(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        GenRow row;
        for (int i = 1; i < sqlite3_column_count(st); ++i)
            row.push_back(sqlite3_value_dup(sqlite3_column_value(st, i)));
        groups[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))].push_back(row);
    }
    sqlite3_finalize(st);
    return groups;
}

sqlite3_stmt* GenInsert(sqlite3* db, const GenTable& t)
{
    std::string sql = "INSERT INTO " + t.sqlName + "(";
    std::string marks;
    for (size_t i = 0; i < t.columns.size(); ++i) {
        sql += (i ? ",\"" : "\"") + t.columns[i] + "\"";
        marks += i ? ",?" : "?";
    }
    sql += ") VALUES(" + marks + ")";
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    return st;
}

bool GenStep(sqlite3_stmt* st, const GenRow& row)
{
    sqlite3_reset(st);
    for (size_t i = 0; i < row.size(); ++i)
        sqlite3_bind_value(st, int(i + 1), row[i]);
    return sqlite3_step(st) == SQLITE_DONE;
}

// What the generation wrote, per tour day, read from its file.
struct GenWritten {
    GenTable tours, objects, activities, functions, services;
    // keyed by A_TourID (tour rows, objects, activities) and "date|tour" (functions)
    std::map<std::string, std::vector<GenRow>> tourRows, objectRows, activityRows, functionRows;
    // TS_ID and start date of the services whose start date the run set, by "date|tour"
    std::map<std::string, std::vector<std::pair<qint64, std::string>>> startDates;
    qint64 rows = 0;
};

GenWritten ReadWritten(const QString& file, const std::map<qint64, std::string>& tourOfService)
{
    GenWritten w;
    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    RegisterGermanCollation(db);
    w.tours = GenTableOf(db, "tgltour");
    w.objects = GenTableOf(db, "tglobj");
    w.activities = GenTableOf(db, "tgltaet");
    w.functions = GenTableOf(db, "tglfunc");
    w.services = GenTableOf(db, "objtaet");
    w.tourRows = GenReadRows(db, w.tours, "\"A_TourID\"");
    w.objectRows = GenReadRows(db, w.objects, "\"A_TourID\"");
    w.activityRows = GenReadRows(db, w.activities, "\"A_TourID\"");
    w.functionRows = GenReadRows(db, w.functions, "\"FL_Date\" || '|' || \"FL_TourNr\"");
    for (const auto* g : {&w.tourRows, &w.objectRows, &w.activityRows, &w.functionRows})
        for (const auto& [key, rows] : *g)
            w.rows += qint64(rows.size());
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
        ("SELECT \"TS_ID\", \"TS_StartDatum\" FROM " + w.services.sqlName + " WHERE \"TS_ID\" = ?").c_str(),
        -1, &st, nullptr);
    for (const auto& [id, tour] : tourOfService) {
        sqlite3_reset(st);
        sqlite3_bind_int64(st, 1, id);
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 1) != SQLITE_NULL) {
            const std::string date = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            w.startDates[date + "|" + tour].push_back({id, date});
            ++w.rows;
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return w;
}

void FreeWritten(GenWritten& w)
{
    for (auto* g : {&w.tourRows, &w.objectRows, &w.activityRows, &w.functionRows})
        for (auto& [key, rows] : *g)
            for (GenRow& row : rows)
                for (sqlite3_value* v : row)
                    sqlite3_value_free(v);
}

// Replays the rows tour day by tour day, one transaction each; the rows written come back in
// written.
double RawReplay(const QString& file, const GenWritten& w, qint64& written, double& cpuMs)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    RegisterGermanCollation(db);
    sqlite3_exec(db,
        "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA cache_size=-16000; "
        "PRAGMA temp_store=MEMORY;",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* tour = GenInsert(db, w.tours);
    sqlite3_stmt* object = GenInsert(db, w.objects);
    sqlite3_stmt* activity = GenInsert(db, w.activities);
    sqlite3_stmt* function = GenInsert(db, w.functions);
    sqlite3_stmt* start = nullptr;
    sqlite3_prepare_v2(db,
        ("UPDATE " + w.services.sqlName + " SET \"TS_StartDatum\" = ? WHERE \"TS_ID\" = ?").c_str(), -1,
        &start, nullptr);
    // The tour day's date and tour number give the key of its special functions and start dates.
    const int dateColumn = [&] {
        for (size_t i = 0; i < w.tours.columns.size(); ++i)
            if (w.tours.columns[i] == "A_Date")
                return int(i);
        return -1;
    }();
    const int tourColumn = [&] {
        for (size_t i = 0; i < w.tours.columns.size(); ++i)
            if (w.tours.columns[i] == "A_TourNr")
                return int(i);
        return -1;
    }();
    static const std::vector<GenRow> kNoRows;
    const auto rowsOf = [](const std::map<std::string, std::vector<GenRow>>& g,
                            const std::string& key) -> const std::vector<GenRow>& {
        const auto it = g.find(key);
        return it != g.end() ? it->second : kNoRows;
    };
    written = 0;
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpu = std::clock();
    for (const auto& [id, tourRows] : w.tourRows) {
        const GenRow& day = tourRows.front();
        const std::string dayKey
            = std::string(reinterpret_cast<const char*>(sqlite3_value_text(day[dateColumn]))) + "|"
            + reinterpret_cast<const char*>(sqlite3_value_text(day[tourColumn]));
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        written += GenStep(tour, day) ? 1 : 0;
        for (const GenRow& row : rowsOf(w.objectRows, id))
            written += GenStep(object, row) ? 1 : 0;
        for (const GenRow& row : rowsOf(w.activityRows, id))
            written += GenStep(activity, row) ? 1 : 0;
        for (const GenRow& row : rowsOf(w.functionRows, dayKey))
            written += GenStep(function, row) ? 1 : 0;
        const auto s = w.startDates.find(dayKey);
        if (s != w.startDates.end())
            for (const auto& [tsId, date] : s->second) {
                sqlite3_reset(start);
                sqlite3_bind_text(start, 1, date.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int64(start, 2, tsId);
                written += sqlite3_step(start) == SQLITE_DONE && sqlite3_changes(db) == 1 ? 1 : 0;
            }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    cpuMs = GenCpuMs(cpu);
    for (sqlite3_stmt* st : {tour, object, activity, function, start})
        sqlite3_finalize(st);
    sqlite3_close(db);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ScopedMessageScript boxes;
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString raw = dir.filePath(QStringLiteral("raw"));
    QDir().mkpath(home);
    QDir().mkpath(raw);
    ResetGlobals();
    BenchClient::MakeCatalogueClient(home);
    Session::instance().addAlias(QStringLiteral("TuloDB"), MandantDataPath);
    const QDate from = QDate::currentDate();
    const QDate to = from.addYears(1).addDays(-1);
    const int services = FillPlan(from);
    // The month strings are rolled up to last month, so the run rolls nothing.
    {
        Table company(QStringLiteral("TuloDB"), QStringLiteral("Firmen.DB"));
        company.open();
        company.first();
        company.edit();
        company.fieldByName(QStringLiteral("F_FixtermUpdateMonth"))
            ->setAsInteger(FixDateMonthIndex(from) - 1);
        company.post();
    }
    // The tour of every service without a start date: the tour day its date is set on.
    std::map<qint64, std::string> emptyStart;
    {
        Table t(QStringLiteral("TuloDB"), QStringLiteral("ObjTaet.db"));
        t.open();
        for (t.first(); !t.eof(); t.next())
            if (t.fieldByName(QStringLiteral("TS_StartDatum"))->isNull()) {
                const int objekt = t.fieldByName(QStringLiteral("TS_Objekt"))->asInteger();
                emptyStart[t.fieldByName(QStringLiteral("TS_ID"))->asInteger()]
                    = std::to_string(1 + (objekt - 1) % kTours);
            }
    }
    Session::instance().closeAll();
    const QString dataFile = QDir(MandantDataPath).filePath(QStringLiteral("Tables.sqlite"));
    const QString beforeRun = dir.filePath(QStringLiteral("before-run.sqlite"));
    const QString rawFile = raw + QStringLiteral("/Tables.sqlite");
    QFile::copy(dataFile, beforeRun);

    constexpr int kPasses = 3;
    std::vector<double> engineWall, engineCpuMs, rawWall, rawCpuMs;
    TaglistRunResult result;
    GenWritten written;
    qint64 replayed = 0;
    for (int pass = 0; pass < kPasses; ++pass) {
        if (pass > 0) {
            FreeWritten(written);
            written = GenWritten();
            QFile::remove(dataFile);
            QFile::copy(beforeRun, dataFile);
        }
        {
            TDataModule1 dm;
            DataModule1 = &dm;
            dm.DataModuleCreate();
            dm.Timer1->stop();
            QElapsedTimer timer;
            timer.start();
            const std::clock_t cpu = std::clock();
            result = CreateTaglisten(from, to);
            engineWall.push_back(timer.nsecsElapsed() / 1e6);
            engineCpuMs.push_back(GenCpuMs(cpu));
            DataModule1 = nullptr;
        }
        Session::instance().closeAll();
        written = ReadWritten(dataFile, emptyStart);
        QFile::remove(rawFile);
        QFile::copy(beforeRun, rawFile);
        replayed = 0;
        double baselineCpu = 0;
        rawWall.push_back(RawReplay(rawFile, written, replayed, baselineCpu));
        rawCpuMs.push_back(baselineCpu);
    }
    qint64 activities = 0;
    for (const auto& [key, rows] : written.activityRows)
        activities += qint64(rows.size());
    std::printf("Day-list generation %s .. %s: %d objects, %d services, %d tours\n",
        qPrintable(from.toString(Qt::ISODate)), qPrintable(to.toString(Qt::ISODate)), kObjects, services,
        kTours);
    std::printf("  %d tour days, %lld activities, %lld rows written in all\n", result.tourDays, activities,
        written.rows);
    std::printf("  raw sqlite3 replay, one transaction per tour day : %9.1f ms  (cpu %9.1f ms, %lld rows)\n",
        BenchStats::Median(rawWall), BenchStats::Median(rawCpuMs), replayed);
    std::printf("  CreateTaglisten                                  : %9.1f ms  (cpu %9.1f ms)\n",
        BenchStats::Median(engineWall), BenchStats::Median(engineCpuMs));
    std::printf("  ratio wall %5.2f, processor %5.2f (goal <= 3 each; median of %d pairs)\n",
        BenchStats::PairedRatio(engineWall, rawWall), BenchStats::PairedRatio(engineCpuMs, rawCpuMs),
        kPasses);
    FreeWritten(written);
    SessionRegistry::instance().stop();
    return result.tourDays > 0 && activities == result.activities && replayed == written.rows ? 0 : 1;
}
