// Import of 100,000 addresses from a delimited text file through an import definition, against the
// sqlite3 shell's .import of the same file into a plain table; export of 100,000 customers
// through an export definition, against sqlite3 -csv of the same columns. Goal: both ratios <= 3.
#include "BenchClient.h"
#include "core/data/Datamod1.h"
#include "core/startup/Globals.h"
#include "core/startup/Rights.h"
#include "exchange/exports/ExportRun.h"
#include "exchange/imports/ImportRun.h"
#include "platform/db/Database.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/ui/ScriptedMessageBackend.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{

constexpr int kRows = 100'000;
constexpr int kRuns = 3;

double ExchangeMedian(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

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

// Addresses in code page 1252 with quoted texts, as an office program writes them.
QByteArray AddressCsv()
{
    QByteArray csv = "\"ID\";\"Nr\";\"Suchname\";\"Name\";\"Strasse\";\"PLZ\";\"Ort\";\"Telefon\"\r\n";
    csv.reserve(kRows * 90);
    for (int i = 1; i <= kRows; ++i) {
        csv += QByteArray::number(i) + ';' + QByteArray::number(i) + ";\"M\xdcLLER " + QByteArray::number(i)
            + "\";\"M\xfcller & S\xf6hne " + QByteArray::number(i) + "\";\"Hauptstra\xdf\x65 "
            + QByteArray::number(i % 200) + "\";\"" + QByteArray::number(10000 + i % 89999)
            + "\";\"K\xf6ln\";\"0221/" + QByteArray::number(i) + "\"\r\n";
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

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    BenchClient::MakeCatalogueClient(home.path());
    Session::instance().addAlias(QStringLiteral("TuloDB"), MandantDataPath);
    const auto boxes = std::make_shared<ScriptedMessageBackend>();
    InstallMessageBackend(boxes);

    // ---- Import ----
    const QString csvPath = MandantImexPath + QStringLiteral("Adress.asc");
    WriteFile(csvPath, AddressCsv());
    WriteFile(MandantImexPath + QStringLiteral("Adress.imp"),
        "1:A_ID=ID\r\n2:A_Nr=Nr\r\n3:A_Match=Suchname\r\n4:A_Name1=Name\r\n5:A_Strasse=Strasse\r\n"
        "6:A_Plz=PLZ\r\n7:A_Ort=Ort\r\n8:A_Telefon=Telefon\r\n");
    std::vector<double> imports;
    {
        // The data module's address table, in import mode, as the import command runs it.
        CurrentUser.rights.fill(AllRightBits);
        TDataModule1 module;
        DataModule1 = &module;
        module.DataModuleCreate();
        module.Timer1->stop();
        for (int run = 0; run < kRuns; ++run) {
            Session::instance().database(QStringLiteral("TuloDB"))->emptyTable(QStringLiteral("Adress.DB"));
            // Open as under the address window.
            if (!module.TabAdress->isActive())
                module.TabAdress->open();
            module.TabAdress->refresh();
            boxes->enqueue(MessageAnswer::Yes); // the merge question
            module.SetImportMode(true);
            imports.push_back(ExchangeTimeMs([&] {
                ImportRun import(*module.TabAdress, MandantImexPath + QStringLiteral("Adress.imp"), csvPath,
                    QStringLiteral("A_Nr"));
                import.run();
            }));
            module.SetImportMode(false);
        }
        DataModule1 = nullptr;
    }
    const int imported = int(Session::instance().database(QStringLiteral("TuloDB"))->rowCount("Adress.DB"));
    const QString rawDb = home.filePath(QStringLiteral("raw.sqlite"));
    std::vector<double> shellImports;
    for (int run = 0; run < kRuns; ++run) {
        QFile::remove(rawDb);
        shellImports.push_back(
            Sqlite3Shell({rawDb, QStringLiteral(".mode csv"), QStringLiteral(".separator ;"),
                QStringLiteral(".import ") + csvPath + QStringLiteral(" adress")}));
    }

    // ---- Export ----
    Session::instance().closeAll();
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
    const QString dataFile = QDir(MandantDataPath).filePath(QStringLiteral("Tables.sqlite"));
    std::vector<double> shellExports;
    for (int run = 0; run < kRuns; ++run)
        shellExports.push_back(
            Sqlite3Shell({QStringLiteral("-csv"), QStringLiteral("-header"), dataFile,
                             QStringLiteral("SELECT K_Nr, K_Name1, K_Strasse, K_Plz, K_Ort, K_Kreditmax "
                                            "FROM kunden ORDER BY K_ID")},
                home.filePath(QStringLiteral("kunden.csv"))));

    const double im = ExchangeMedian(imports);
    const double is = ExchangeMedian(shellImports);
    const double ex = ExchangeMedian(exports);
    const double es = ExchangeMedian(shellExports);
    std::printf("Import von %d Adressen (%d übernommen)\n", kRows, imported);
    std::printf("  Importdefinition:        %8.1f ms\n", im);
    std::printf(
        "  sqlite3 .import:         %8.1f ms, Verhältnis %.2f (Ziel <= 3)\n", is, is > 0 ? im / is : 0);
    std::printf("Export von %d Kunden\n", kRows);
    std::printf("  Exportdefinition:        %8.1f ms\n", ex);
    std::printf(
        "  sqlite3 -csv:            %8.1f ms, Verhältnis %.2f (Ziel <= 3)\n", es, es > 0 ? ex / es : 0);
    // A run that left rows out measured something else.
    return imported == kRows ? 0 : 1;
}
