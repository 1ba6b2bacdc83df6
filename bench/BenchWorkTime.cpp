// Speed of the chip-card import: one month of 200 employees, two clocked periods on every weekday
// (one of them across two tariff bands), each employee's month in one transaction with its cost
// bookings and monthly totals.
// Baseline: the resulting time records and cost-journal rows inserted as raw sqlite3 prepared
// statements into a copy of the database before the import, in one transaction. Goal: ratio at most 3.
#include "core/data/Datamod1.h"
#include "core/documents/DsTools.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/ui/ScriptedMessageBackend.h"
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

struct RowCopy {
    std::vector<std::vector<QVariant>> zeiterf;
    std::vector<std::vector<QVariant>> kosten;
};

std::vector<std::vector<QVariant>> ReadRows(
    const QString& folder, const QString& table, const QStringList& fields)
{
    std::vector<std::vector<QVariant>> rows;
    Table t(folder, table);
    t.open();
    for (t.first(); !t.eof(); t.next()) {
        std::vector<QVariant> row;
        for (const QString& f : fields)
            row.push_back(t.fieldByName(f)->value());
        rows.push_back(row);
    }
    return rows;
}

const QStringList kZeiterfFields{"Z_ID", "Z_Datum", "Z_PersNr", "Z_ObjNr", "Z_Art", "Z_Text", "Z_Stunden",
    "Z_EkPreis", "Z_Kostart", "Z_KostID"};
const QStringList kKostenFields{"K_ID", "K_Menge", "K_Betrag", "K_ObjID", "K_Datum", "K_KostArt"};

std::string SqlName(sqlite3* db, const char* key)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT \"sqlName\" FROM \"__tables\" WHERE \"key\" = ?", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
    std::string name;
    if (sqlite3_step(st) == SQLITE_ROW)
        name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return "\"" + name + "\"";
}

// Inserts the rows as they were stored (values bound as the engine stores them: dates as text).
double RawInsert(const QString& file, const RowCopy& rows)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    const auto prepare = [db](const std::string& table, const QStringList& fields) {
        std::string sql = "INSERT INTO " + table + "(";
        std::string marks;
        for (int i = 0; i < fields.size(); ++i) {
            sql += (i ? "," : "") + ("\"" + fields[i].toStdString() + "\"");
            marks += i ? ",?" : "?";
        }
        sql += ") VALUES(" + marks + ")";
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        return st;
    };
    sqlite3_stmt* zeiterf = prepare(SqlName(db, "zeiterf"), kZeiterfFields);
    sqlite3_stmt* kosten = prepare(SqlName(db, "kosten"), kKostenFields);
    QElapsedTimer timer;
    timer.start();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const auto& [st, list] : {std::pair{zeiterf, &rows.zeiterf}, std::pair{kosten, &rows.kosten}})
        for (const auto& row : *list) {
            sqlite3_reset(st);
            for (size_t i = 0; i < row.size(); ++i) {
                const QVariant& v = row[i];
                if (v.typeId() == QMetaType::QDate)
                    sqlite3_bind_text(st, int(i + 1), v.toDate().toString(Qt::ISODate).toUtf8().constData(),
                        -1, SQLITE_TRANSIENT);
                else if (v.typeId() == QMetaType::QString)
                    sqlite3_bind_text(
                        st, int(i + 1), v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
                else if (v.typeId() == QMetaType::Double)
                    sqlite3_bind_double(st, int(i + 1), v.toDouble());
                else
                    sqlite3_bind_int64(st, int(i + 1), v.toLongLong());
            }
            sqlite3_step(st);
        }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double ms = timer.nsecsElapsed() / 1e6;
    sqlite3_finalize(zeiterf);
    sqlite3_finalize(kosten);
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
    KostenAusZeiterf = true;
    double engine = 0;
    int written = 0;
    {
        TDataModule1 dm;
        ChipdriveImport import(dm, chip + QLatin1Char('/'), {}, [](const QString&) {});
        QElapsedTimer timer;
        timer.start();
        import.run(kYear, kMonth);
        engine = timer.nsecsElapsed() / 1e6;
        written = import.recordsWritten();
    }
    RowCopy rows;
    rows.zeiterf = ReadRows(data, QStringLiteral("Zeiterf"), kZeiterfFields);
    rows.kosten = ReadRows(data, QStringLiteral("Kosten"), kKostenFields);
    Session::instance().closeAll();
    const double baseline = RawInsert(raw + QStringLiteral("/Tables.sqlite"), rows);
    std::printf("Chip-card import of %d employees, one month: %d time records, %zu cost rows\n", kStaff,
        written, rows.kosten.size());
    std::printf("  raw sqlite3 inserts of the rows : %9.1f ms\n", baseline);
    std::printf(
        "  ChipdriveImport                 : %9.1f ms  ratio %5.2f (goal <= 3)\n", engine, engine / baseline);
    // The only box is the notice at the end.
    return written > 0 && boxes->count() == 1 ? 0 : 1;
}
