// A client for the benchmarks: a program folder of its own, client 1 with every table of the
// catalogue, and 50,000 customers, 20,000 objects and 200,000 invoice lines of generated values.
#pragma once

#include "core/startup/Globals.h"
#include "core/startup/ProgramFolder.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/FieldTypes.h"
#include "schema/Dbmm.h"
#include "schema/TableCatalog.h"
#include "schema/TableCreation.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace BenchClient
{

constexpr int Customers = 50'000;
constexpr int Objects = 20'000;
constexpr int InvoiceLines = 200'000;

// The value of row i in a field, in its stored form (dates as text).
inline QVariant SampleValue(const TFieldDef& f, int i)
{
    switch (f.type) {
    case ftString:
        return QStringLiteral("%1 %2").arg(f.name).arg(i).left(f.size);
    case ftMemo:
    case ftFmtMemo:
        return QStringLiteral("Notiz zu Nr. %1").arg(i);
    case ftSmallint:
        return qlonglong(i % 30000);
    case ftInteger:
    case ftAutoInc:
        return qlonglong(i);
    case ftFloat:
    case ftCurrency:
        return i * 1.25;
    case ftBoolean:
        return qlonglong(i % 2);
    case ftDate:
        return QDate(2020, 1, 1).addDays(i % 1000).toString(Qt::ISODate);
    case ftTime:
        return QStringLiteral("08:30:00.000");
    case ftDateTime:
        return QDate(2020, 1, 1).addDays(i % 1000).toString(Qt::ISODate) + QStringLiteral(" 08:30:00.000");
    default:
        return {};
    }
}

// The same value as a field takes it on a post.
inline QVariant FieldValue(const TFieldDef& f, int i)
{
    const QDate day = QDate(2020, 1, 1).addDays(i % 1000);
    switch (f.type) {
    case ftBoolean:
        return i % 2 != 0;
    case ftDate:
        return day;
    case ftTime:
        return QTime(8, 30);
    case ftDateTime:
        return QDateTime(day, QTime(8, 30));
    default:
        return SampleValue(f, i);
    }
}

// Program folder, Windows folder and client 1's folders under home; the globals start afresh.
inline void SetupProgramFolder(const QString& home)
{
    ResetGlobals();
    SetProgramFolderOverride(home);
    qputenv("VERIMO_WINDIR", (home + QStringLiteral("/Windows")).toUtf8());
    LoadPathsHook() = [] {};
    InitWindowsFolder();
    InitProgramFolder();
    SetupMandantFolders(1);
}

// A new client as the program builds it: every table of the catalogue with its default rows,
// in the data and archive folders. False when the build failed.
inline bool MakeNewClient(const QString& data, const QString& ablg)
{
    Session::instance().closeAll();
    for (const QString& f : {data, ablg, data + QStringLiteral(".000"), ablg + QStringLiteral(".000")})
        QDir(f).removeRecursively();
    QDir().mkpath(data);
    QDir().mkpath(ablg);
    DbVersion = 0;
    return UpgradeMandantDatabases(
        data, GetDataTempPath() + QLatin1Char('/'), ablg, GetAblgTempPath() + QLatin1Char('/'));
}

// Client 1 under home with every table of the catalogue and its default rows, built straight
// from the catalogue (faster than the upgrade path of MakeNewClient); the Windows folder beside it.
inline void MakeCatalogueClient(const QString& home)
{
    SetProgramFolderOverride(home);
    qputenv("VERIMO_WINDIR", QDir(home).filePath(QStringLiteral("Windows")).toUtf8());
    QDir().mkpath(QDir(home).filePath(QStringLiteral("Windows")));
    LoadPathsHook() = [] {};
    InitProgramFolder();
    MandantNr = 1;
    SetupMandantFolders(1);
    for (const TableSchema& s : TableCatalog::tables()) {
        CreateTableByDef(MandantDataPath, s, true);
        if (s.defaultRowMode != DefaultRowMode::None)
            FillDefaultsByDef(MandantDataPath, s);
        if (s.archiveTwin)
            CreateTableByDef(MandantAblgPath, s, true);
    }
}

// Appends rows 1..rows of generated values to a table through the engine, in one transaction;
// `pick` may give a field's value for a row (an invalid value keeps the generated one).
inline void FillThroughEngine(const QString& folder, const QString& tableName, int rows,
    const std::function<QVariant(const QString& field, int row)>& pick)
{
    Table table(folder, tableName);
    table.open();
    const QVector<TFieldDef> defs = table.fieldDefs();
    Transaction tx(table.database());
    QVariantList values;
    for (int i = 1; i <= rows; ++i) {
        values.clear();
        for (const TFieldDef& f : defs) {
            const QVariant picked = pick(f.name, i);
            values << (picked.isValid() ? picked : f.type == ftAutoInc ? QVariant() : FieldValue(f, i));
        }
        table.appendRecord(values);
    }
    tx.commit();
    table.close();
}

// The same with the fields named in `fixed` taking the given value in every row.
inline void FillThroughEngine(
    const QString& folder, const QString& tableName, int rows, const QVariantMap& fixed = {})
{
    FillThroughEngine(folder, tableName, rows,
        [&](const QString& field, int) { return fixed.contains(field) ? fixed.value(field) : QVariant(); });
}

// The three large tables of the client filled through the engine.
inline void FillClientTables(const QString& data)
{
    FillThroughEngine(data, QStringLiteral("Kunden.DB"), Customers);
    FillThroughEngine(data, QStringLiteral("Objekte.DB"), Objects);
    FillThroughEngine(data, QStringLiteral("RechSatz.DB"), InvoiceLines);
}

// The baseline a window's opening is measured against: a plain cursor on the working table in
// that index, on its first row; the number of rows it sees.
inline int OpenPlainCursor(const QString& tableName, const QString& indexName)
{
    Table t(QStringLiteral("TuloDB"), tableName);
    t.setIndexName(indexName);
    t.open();
    t.first();
    return t.recordCount();
}

} // namespace BenchClient
