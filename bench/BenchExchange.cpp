// Import of 100,000 new addresses from a delimited text file through an import definition, against
// raw sqlite3 prepared inserts of the same rows into a copy of the address table with its indexes,
// in one transaction (goal <= 3); the same addresses imported again, every record changed, against
// their first import (goal <= 1.5); export of 100,000 customers through an export definition, against
// sqlite3 -csv of the same columns (goal <= 3). The session list is started as the program starts
// it, so every record lock costs what it costs a workstation.
#include "BenchClient.h"
#include "BenchStats.h"
#include "RawSqlite.h"
#include "core/data/Datamod1.h"
#include "core/startup/ClientSession.h"
#include "core/startup/Globals.h"
#include "core/startup/Rights.h"
#include "exchange/exports/ExportRun.h"
#include "exchange/imports/ImportRun.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <vector>

namespace
{

constexpr int kRows = 100'000;
constexpr int kRuns = 3;

double ExchangeTimeMs(const std::function<void()>& run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return double(timer.nsecsElapsed()) / 1e6;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

// Addresses in code page 1252 with quoted texts, as an office program writes them; a later edition
// has another telephone number in every record.
QByteArray AddressCsv(int edition = 0)
{
    QByteArray csv = "\"ID\";\"Nr\";\"Suchname\";\"Name\";\"Strasse\";\"PLZ\";\"Ort\";\"Telefon\"\r\n";
    csv.reserve(kRows * 90);
    for (int i = 1; i <= kRows; ++i) {
        csv += QByteArray::number(i) + ';' + QByteArray::number(i) + ";\"M\xdcLLER " + QByteArray::number(i)
            + "\";\"M\xfcller & S\xf6hne " + QByteArray::number(i) + "\";\"Hauptstra\xdf\x65 "
            + QByteArray::number(i % 200) + "\";\"" + QByteArray::number(10000 + i % 89999)
            + "\";\"K\xf6ln\";\"0221/" + QByteArray::number(i)
            + (edition > 0 ? "-" + QByteArray::number(edition) : "") + "\"\r\n";
    }
    return csv;
}

double Sqlite3Shell(const QStringList& args, const QString& outputFile = {})
{
    return ExchangeTimeMs([&] {
        QProcess p;
        if (!outputFile.isEmpty())
            p.setStandardOutputFile(outputFile);
        p.start(QStringLiteral("sqlite3"), args);
        p.waitForFinished(-1);
    });
}

// The imported rows (every column but the engine's row id, in row order) inserted with one
// prepared statement into the empty address table of a copy of the database made before the
// import, in one transaction.
double RawAddressInserts(const QString& importedFile, const QString& emptyFile, const QString& rawFile)
{
    QFile::remove(rawFile);
    QFile::copy(emptyFile, rawFile);
    sqlite3* src = RawSqlite::Open(importedFile);
    sqlite3* dst = RawSqlite::Open(rawFile);
    const std::string table = RawSqlite::TableName(src, "adress");
    const std::vector<std::string> columns = RawSqlite::Columns(src, table);
    sqlite3_stmt* read = RawSqlite::Prepare(
        src, "SELECT " + RawSqlite::ColumnList(columns) + " FROM " + table + " ORDER BY \"__rid\"");
    sqlite3_stmt* insert = RawSqlite::Prepare(dst, RawSqlite::InsertSql(table, columns));
    const double ms = ExchangeTimeMs([&] {
        RawSqlite::Exec(dst, "BEGIN IMMEDIATE");
        while (sqlite3_step(read) == SQLITE_ROW) {
            RawSqlite::BindRow(read, 0, insert, columns.size());
            RawSqlite::StepReset(insert);
        }
        RawSqlite::Exec(dst, "COMMIT");
    });
    sqlite3_finalize(read);
    sqlite3_finalize(insert);
    sqlite3_close(src);
    sqlite3_close(dst);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    BenchClient::MakeCatalogueClient(home.path());
    const auto boxes = std::make_shared<ScriptedMessageBackend>();
    InstallMessageBackend(boxes);

    // ---- Import ----
    const QString csvPath = MandantImexPath + QStringLiteral("Adress.asc");
    const QString changedPath = MandantImexPath + QStringLiteral("Adress2.asc");
    WriteFile(csvPath, AddressCsv());
    WriteFile(changedPath, AddressCsv(1));
    WriteFile(MandantImexPath + QStringLiteral("Adress.imp"),
        "1:A_ID=ID\r\n2:A_Nr=Nr\r\n3:A_Match=Suchname\r\n4:A_Name1=Name\r\n5:A_Strasse=Strasse\r\n"
        "6:A_Plz=PLZ\r\n7:A_Ort=Ort\r\n8:A_Telefon=Telefon\r\n");
    // The database with its empty address table, for the baseline.
    const QString dataFile = QDir(MandantDataPath).filePath(QStringLiteral("Tables.sqlite"));
    const QString emptyFile = home.filePath(QStringLiteral("empty.sqlite"));
    Session::instance().closeAll();
    QFile::copy(dataFile, emptyFile);
    OpenClientSession(MandantDataPath, MandantAblgPath);
    std::vector<double> imports;
    std::vector<double> reimports;
    std::vector<double> rawInserts;
    int merged = 0;
    {
        // The data module's address table, in import mode, as the import command runs it.
        CurrentUser.rights.fill(AllRightBits);
        TDataModule1 module;
        DataModule1 = &module;
        module.DataModuleCreate();
        module.Timer1->stop();
        const auto importOnce = [&](const QString& file) {
            // Open as under the address window.
            if (!module.TabAdress->isActive())
                module.TabAdress->open();
            module.TabAdress->refresh();
            boxes->enqueue(MessageAnswer::Yes); // the merge question
            module.SetImportMode(true);
            const double ms = ExchangeTimeMs([&] {
                ImportRun import(*module.TabAdress, MandantImexPath + QStringLiteral("Adress.imp"), file,
                    QStringLiteral("A_Nr"));
                import.run();
                merged = import.merged();
            });
            module.SetImportMode(false);
            return ms;
        };
        // The baseline runs between the import and its repetition, so a machine busy for a while
        // slows both sides of each ratio alike.
        for (int run = 0; run < kRuns; ++run) {
            Session::instance().database(QStringLiteral("TuloDB"))->emptyTable(QStringLiteral("Adress.DB"));
            imports.push_back(importOnce(csvPath));
            rawInserts.push_back(
                RawAddressInserts(dataFile, emptyFile, home.filePath(QStringLiteral("raw.sqlite"))));
            reimports.push_back(importOnce(changedPath));
        }
        DataModule1 = nullptr;
    }
    const int rows = int(Session::instance().database(QStringLiteral("TuloDB"))->rowCount("Adress.DB"));
    Session::instance().closeAll();

    // ---- Export ----
    BenchClient::FillThroughEngine(MandantDataPath, QStringLiteral("Kunden.DB"), kRows);
    Session::instance().addAlias(QStringLiteral("TuloDB"), MandantDataPath);
    WriteFile(MandantImexPath + QStringLiteral("Kunden.exp"),
        "1:K_Nr=Nummer>000000\r\n2:K_Name1=Name>\r\n3:K_Strasse=Strasse>\r\n4:K_Plz=PLZ>\r\n5:K_Ort=Ort>\r\n"
        "6:K_Kreditmax=Limit>#.##0,00\r\n");
    std::vector<double> exports;
    for (int run = 0; run < kRuns; ++run) {
        Table kunden(QStringLiteral("TuloDB"), QStringLiteral("Kunden.DB"));
        exports.push_back(ExchangeTimeMs([&] {
            ExportRun exportRun(kunden, MandantImexPath + QStringLiteral("Kunden.exp"),
                MandantImexPath + QStringLiteral("Kunden.out"), QString());
            exportRun.run();
        }));
    }
    std::vector<double> shellExports;
    for (int run = 0; run < kRuns; ++run)
        shellExports.push_back(
            Sqlite3Shell({QStringLiteral("-csv"), QStringLiteral("-header"), dataFile,
                             QStringLiteral("SELECT K_Nr, K_Name1, K_Strasse, K_Plz, K_Ort, K_Kreditmax "
                                            "FROM kunden ORDER BY K_ID")},
                home.filePath(QStringLiteral("kunden.csv"))));
    SessionRegistry::instance().stop();

    const double im = BenchStats::Median(imports);
    const double re = BenchStats::Median(reimports);
    const double ri = BenchStats::Median(rawInserts);
    const double ex = BenchStats::Median(exports);
    const double es = BenchStats::Median(shellExports);
    std::printf("Import von %d Adressen (%d übernommen, %d in der Tabelle)\n", kRows, merged, rows);
    std::printf("  sqlite3, vorbereitete Inserts: %8.1f ms\n", ri);
    std::printf("  Erstimport:                    %8.1f ms, Verhältnis %.2f (Ziel <= 3)\n", im,
        BenchStats::PairedRatio(imports, rawInserts));
    std::printf("  Neuimport (alle geändert):     %8.1f ms, Verhältnis zum Erstimport %.2f (Ziel <= 1.5)\n",
        re, BenchStats::PairedRatio(reimports, imports));
    std::printf("Export von %d Kunden\n", kRows);
    std::printf("  Exportdefinition:        %8.1f ms\n", ex);
    std::printf(
        "  sqlite3 -csv:            %8.1f ms, Verhältnis %.2f (Ziel <= 3)\n", es, es > 0 ? ex / es : 0);
    // A run that left rows out measured something else.
    return merged == kRows && rows == kRows ? 0 : 1;
}
