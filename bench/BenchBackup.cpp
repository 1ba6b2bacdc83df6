// Backup and restore of a client's data folder against gzip -9 of the same files, measured in the
// same run. Two folders: a database folder (one large table file, as the engine keeps it) and a
// template folder of many mid-sized files, where the bodies are compressed in parallel.
#include "backup/BackupRestore.h"
#include "backup/BackupWriter.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace
{

class Random
{
public:
    explicit Random(quint32 seed)
        : x_(seed | 1)
    {
    }
    quint32 next()
    {
        x_ ^= x_ << 13;
        x_ ^= x_ >> 17;
        x_ ^= x_ << 5;
        return x_;
    }
    quint32 below(quint32 n) { return next() % n; }

private:
    quint32 x_;
};

const char* const surnames[]
    = {"Müller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer", "Wagner", "Becker", "Schulz",
        "Hoffmann", "Koch", "Richter", "Klein", "Wolf", "Schröder", "Neumann", "Schwarz", "Zimmermann"};
const char* const streets[] = {"Hauptstraße", "Bahnhofstraße", "Gartenweg", "Schulstraße", "Am Markt",
    "Lindenallee", "Bergstraße", "Kirchplatz", "Industriestraße", "Ringstraße"};
const char* const cities[] = {"Berlin", "Hamburg", "München", "Köln", "Frankfurt am Main", "Stuttgart",
    "Düsseldorf", "Leipzig", "Dortmund", "Essen", "Bremen", "Dresden"};
const char* const words[] = {"Unterhaltsreinigung", "Glasreinigung", "Treppenhaus", "monatlich", "Rechnung",
    "gemäß", "Vereinbarung", "Objekt", "Grundreinigung", "Winterdienst", "Leistung", "zzgl.", "MwSt.",
    "Sonderreinigung", "nach", "Aufwand", "Teppichboden", "Büroräume"};

template <size_t N> const char* pick(Random& r, const char* const (&list)[N])
{
    return list[r.below(N)];
}

// One record of a customer or document table as a table engine lays it out: a small header of
// type codes, then an integer key, texts, a money amount, a date and sometimes a memo.
QByteArray record(Random& r, quint32 id)
{
    QByteArray body;
    body += char(id >> 24);
    body += char(id >> 16);
    body += char(id >> 8);
    body += char(id);
    body += pick(r, surnames);
    body += QByteArray::number(r.below(100));
    body += pick(r, streets);
    body += ' ';
    body += QByteArray::number(1 + r.below(180));
    body += QByteArray::number(10000 + r.below(89999));
    body += pick(r, cities);
    const double amount = r.below(10000000) / 100.0;
    body.append(reinterpret_cast<const char*>(&amount), sizeof amount);
    body += QByteArray::number(1995 + r.below(10)) + '-'
        + QByteArray::number(1 + r.below(12)).rightJustified(2, '0') + '-'
        + QByteArray::number(1 + r.below(28)).rightJustified(2, '0');
    if (r.below(4) == 0) {
        const quint32 n = 3 + r.below(25);
        for (quint32 i = 0; i < n; ++i) {
            body += pick(r, words);
            body += ' ';
        }
    }
    QByteArray head;
    head += char(2 + r.below(9));
    for (int i = 0; i < 8; ++i)
        head += char(r.below(60));
    return head + body;
}

// A 4 KiB page: header, cell pointers, free space, and the cells packed at the end; some pages
// are pictures (incompressible) and some are empty free pages.
QByteArray page(Random& r, quint32& nextId)
{
    QByteArray p(4096, '\0');
    const quint32 kind = r.below(100);
    if (kind < 4) {
        for (char& c : p)
            c = char(r.next() >> 24);
        return p;
    }
    if (kind < 8)
        return p;
    p[0] = kind < 80 ? char(0x0D) : char(0x0A);
    const int fill = 2400 + int(r.below(1600));
    int end = 4096;
    int cells = 0;
    while (true) {
        const QByteArray cell = record(r, nextId);
        if (4096 - end + cell.size() > fill || end - cell.size() < 12 + 2 * (cells + 1))
            break;
        end -= int(cell.size());
        p.replace(end, cell.size(), cell);
        p[12 + 2 * cells] = char(end >> 8);
        p[13 + 2 * cells] = char(end & 0xFF);
        ++cells;
        ++nextId;
    }
    p[3] = char(cells >> 8);
    p[4] = char(cells);
    p[5] = char(end >> 8);
    p[6] = char(end);
    return p;
}

void writeTableFile(const QString& path, qint64 size, quint32 seed)
{
    Random r(seed);
    quint32 id = 1;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        std::abort();
    QByteArray chunk;
    for (qint64 written = 0; written < size; written += 4096) {
        chunk += page(r, id);
        if (chunk.size() >= (1 << 20)) {
            f.write(chunk);
            chunk.clear();
        }
    }
    f.write(chunk);
}

struct Folders {
    QTemporaryDir root;
    QString database;
    QString templates;
    QString backups;
    QString restoreTarget;
    qint64 databaseBytes = 0;
    qint64 templateBytes = 0;

    Folders()
    {
        database = root.filePath("Data001");
        templates = root.filePath("QRFD001");
        backups = root.filePath("DTBU001");
        restoreTarget = root.filePath("Restore001");
        for (const QString& d : {database, templates, backups, root.filePath("gzip")})
            QDir().mkpath(d);
        writeTableFile(database + "/Tables.sqlite", qint64(80) * 1024 * 1024, 42);
        QFile version(database + "/Version.Dat");
        version.open(QIODevice::WriteOnly);
        version.write("240");
        version.close();
        for (int i = 0; i < 160; ++i)
            writeTableFile(templates + QStringLiteral("/Formular%1.QRP").arg(i, 3, 10, QLatin1Char('0')),
                256 * 1024, quint32(1000 + i));
        databaseBytes = folderBytes(database);
        templateBytes = folderBytes(templates);
    }
    static qint64 folderBytes(const QString& folder)
    {
        qint64 total = 0;
        for (const QFileInfo& fi : QDir(folder).entryInfoList(QDir::Files))
            total += fi.size();
        return total;
    }
};

Folders& folders()
{
    static Folders f;
    return f;
}

QString containerFor(int which)
{
    return folders().backups + (which == 0 ? "/FB03.05.2004v000.CCB" : "/FB03.05.2004v000.CCL");
}

QString folderFor(int which)
{
    return which == 0 ? folders().database : folders().templates;
}

BackupEvents quietEvents()
{
    BackupEvents e;
    e.error = [](const QString& text) {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        std::abort();
    };
    return e;
}

void BM_Backup(benchmark::State& state)
{
    const int which = int(state.range(0));
    const BackupEvents events = quietEvents();
    for (auto _ : state)
        WriteBackupFile("*.*", folderFor(which), containerFor(which), "Benchmark", 240, &events);
    state.counters["container_MB"] = double(QFileInfo(containerFor(which)).size()) / 1e6;
}

// The baseline: gzip -9 of every file of the same folder, one after the other.
void BM_Gzip(benchmark::State& state)
{
    const QString out = folders().root.filePath("gzip");
    const QFileInfoList files = QDir(folderFor(int(state.range(0)))).entryInfoList(QDir::Files);
    for (auto _ : state) {
        for (const QFileInfo& fi : files) {
            const std::string command = "gzip -9 -c '" + fi.absoluteFilePath().toStdString() + "' > '"
                + (out + "/" + fi.fileName() + ".gz").toStdString() + "'";
            if (std::system(command.c_str()) != 0)
                std::abort();
        }
    }
}

void BM_Restore(benchmark::State& state)
{
    const int which = int(state.range(0));
    const BackupEvents events = quietEvents();
    const QString name = QFileInfo(containerFor(which)).fileName();
    for (auto _ : state)
        RestoreBackupContainer(folders().backups, name, folders().restoreTarget, &events);
}

BENCHMARK(BM_Backup)->Arg(0)->Arg(1)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gzip)->Arg(0)->Arg(1)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Restore)->Arg(0)->Arg(1)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    folders();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* labels[] = {"database folder", "template folder"};
    const qint64 bytes[] = {folders().databaseBytes, folders().templateBytes};
    for (int which = 0; which < 2; ++which) {
        const std::string arg = "/" + std::to_string(which) + "/iterations:3/real_time";
        const double backup = reporter.times["BM_Backup" + arg];
        const double gzip = reporter.times["BM_Gzip" + arg];
        const double restore = reporter.times["BM_Restore" + arg];
        if (backup <= 0 || gzip <= 0)
            continue;
        const qint64 packed = QFileInfo(containerFor(which)).size();
        std::printf(
            "%s: %.1f MB -> container %.1f MB (%.1f%%); backup %.0f ms, restore %.0f ms, gzip -9 %.0f ms; "
            "backup/gzip ratio %.2f\n",
            labels[which], double(bytes[which]) / 1e6, double(packed) / 1e6,
            100.0 * double(packed) / double(bytes[which]), backup, restore, gzip, backup / gzip);
    }
    benchmark::Shutdown();
    return 0;
}
