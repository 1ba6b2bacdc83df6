// Backup and restore of a real client against gzip -9 of the same files, measured in the same
// run: client 1 built from the catalogue with 50,000 customers, 20,000 objects and 200,000
// invoice lines, its working data packed through the engine's snapshot and its archive folder as
// it lies; then a folder of many mid-sized print-form files, whose bodies are compressed side by
// side.
#include "BenchClient.h"
#include "backup/BackupRestore.h"
#include "backup/BackupWriter.h"
#include "backup/DatabaseSnapshot.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace
{

// Each case is measured this many times and its shortest times are kept.
constexpr int Runs = 3;

// A small xorshift generator. The same seed gives the same numbers, so the print-form files have
// the same content in each run of the program and the sizes can be compared.
class Random
{
public:
    // The lowest bit is set because a state of 0 would stay 0 through all shifts and yield nothing
    // but zeros.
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
    // Gives 0 to n - 1; n must not be 0, as the remainder would then be undefined.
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

// The array is taken by reference so that its length N is known at compile time; a list can grow
// without a count to adjust.
template <size_t N> const char* pick(Random& r, const char* const (&list)[N])
{
    return list[r.below(N)];
}

// One record of a customer or document table as a table engine lays it out: a small header of
// type codes, then an integer key, texts, a money amount, a date and sometimes a memo.
QByteArray record(Random& r, quint32 id)
{
    QByteArray body;
    // The key is written with its highest byte first: id 258 becomes the bytes 0, 0, 1, 2.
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
    // The amount goes in as the eight raw bytes of the double, which compress worse than the texts
    // around it.
    body.append(reinterpret_cast<const char*>(&amount), sizeof amount);
    // Padding to two digits turns month 7 into "07". Days stop at 28, so the date exists in any
    // month.
    body += QByteArray::number(1995 + r.below(10)) + '-'
        + QByteArray::number(1 + r.below(12)).rightJustified(2, '0') + '-'
        + QByteArray::number(1 + r.below(28)).rightJustified(2, '0');
    // One record in four on average gets a memo, of 3 to 27 words.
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
    // Out of 100 values, 0 to 3 give a page of random bytes, 4 to 7 a page of zeros, and the other
    // 92 a page with records.
    const quint32 kind = r.below(100);
    if (kind < 4) {
        for (char& c : p)
            c = char(r.next() >> 24);
        return p;
    }
    if (kind < 8)
        return p;
    p[0] = kind < 80 ? char(0x0D) : char(0x0A);
    // The cells of a page take up at most 2,400 to 3,999 bytes, so a varying stretch of zeros
    // stays free in the middle.
    const int fill = 2400 + int(r.below(1600));
    int end = 4096;
    int cells = 0;
    while (true) {
        const QByteArray cell = record(r, nextId);
        // Stops when the cell would pass the fill limit or run into the pointers, which grow from
        // byte 12 towards the cells. With no cell yet, the first must start at byte 14 or later. A
        // cell that does not fit is dropped and nextId stays, so the next page uses that id again.
        if (4096 - end + cell.size() > fill || end - cell.size() < 12 + 2 * (cells + 1))
            break;
        end -= int(cell.size());
        // Replaces as many bytes as the cell has, so the page keeps its 4,096 bytes.
        p.replace(end, cell.size(), cell);
        // The cell's offset with the high byte first: 4000 is 0x0FA0 and is stored as 0F, then A0.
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

// Writes whole pages, so a size that is no multiple of 4,096 is rounded up. The ids run on from
// page to page within a file.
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
        // Pages are gathered to 1 MiB, or 256 pages, per write. A print form of 256 KiB has only
        // 64 pages and is written by the last call alone.
        if (chunk.size() >= (1 << 20)) {
            f.write(chunk);
            chunk.clear();
        }
    }
    f.write(chunk);
}

// Counts the files directly in the folder and none in subfolders, with the same filter as
// GzipFolder, so that both see the same files.
qint64 FolderBytes(const QString& folder)
{
    qint64 total = 0;
    for (const QFileInfo& fi : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        total += fi.size();
    return total;
}

double Millis(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

BackupEvents QuietEvents()
{
    BackupEvents e;
    // A reported error ends the program with code 1, so a failed backup or restore cannot show up
    // as a fast one.
    e.error = [](const QString& text) {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        std::exit(1);
    };
    return e;
}

// The baseline: gzip -9 of every file of the folder, one after the other.
qint64 GzipFolder(const QString& folder, const QString& out)
{
    // The results of the run before are removed, so each run writes its files anew.
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    qint64 packed = 0;
    for (const QFileInfo& fi : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        const QString target = out + QLatin1Char('/') + fi.fileName() + QStringLiteral(".gz");
        // With -c gzip writes to standard output and leaves the source file as it is, which the
        // later runs and the backup need. The start of a process per file is part of the measured
        // time.
        const std::string command
            = "gzip -9 -c '" + fi.absoluteFilePath().toStdString() + "' > '" + target.toStdString() + "'";
        if (std::system(command.c_str()) != 0)
            std::exit(1);
        packed += QFileInfo(target).size();
    }
    return packed;
}

// One folder packed into one container, against gzip -9 of the same files.
struct Case {
    const char* label;
    QString folder;
    QString container;
    QString restoreTarget;
    // The times start far above any real value, so the first measurement replaces them through
    // std::min. The two sizes are not minima but those of the last run.
    double backup = 1e12;
    double gzip = 1e12;
    double restore = 1e12;
    double snapshot = 1e12; // the engine's copy of the database alone, as the backup makes it first
    qint64 packed = 0;
    qint64 gzipped = 0;
};

void Measure(Case& c, const QString& gzipOut)
{
    const BackupEvents events = QuietEvents();
    {
        // The copy lies beside the container, and the inner block ends its life before the backup
        // is timed, so its removal does not count towards any figure.
        QTemporaryDir copy(QFileInfo(c.container).absolutePath() + QStringLiteral("/.copy-XXXXXX"));
        c.snapshot = std::min(c.snapshot, Millis([&] { SnapshotDatabaseFolder(c.folder, copy.path()); }));
    }
    c.backup = std::min(c.backup, Millis([&] {
        WriteBackupFile(
            QStringLiteral("*.*"), c.folder, c.container, QStringLiteral("Benchmark"), 240, &events);
    }));
    c.packed = QFileInfo(c.container).size();
    c.gzip = std::min(c.gzip, Millis([&] { c.gzipped = GzipFolder(c.folder, gzipOut); }));
    const QFileInfo container(c.container);
    // Needs the container that the backup above has just written; the two steps cannot change
    // places.
    c.restore = std::min(c.restore, Millis([&] {
        RestoreBackupContainer(container.absolutePath(), container.fileName(), c.restoreTarget, &events);
    }));
}

void Print(const Case& c)
{
    const qint64 bytes = FolderBytes(c.folder);
    std::printf("%-13s %6.1f MB -> container %6.2f MB (%4.1f%%; gzip -9 %6.2f MB); backup %6.0f ms "
                "(snapshot alone %5.0f ms), restore %5.0f ms, gzip -9 %6.0f ms; backup/gzip ratio %.2f\n",
        c.label, double(bytes) / 1e6, double(c.packed) / 1e6, 100.0 * double(c.packed) / double(bytes),
        double(c.gzipped) / 1e6, c.backup, c.snapshot, c.restore, c.gzip, c.backup / c.gzip);
}

// The restored working data holds every row.
bool RestoredRowsComplete(const QString& folder)
{
    // Opens the restored folder as a database of its own and counts the rows of three tables. It
    // compares numbers and not contents.
    const auto db = Session::instance().database(folder);
    const bool ok = db->rowCount(QStringLiteral("Kunden.DB")) == BenchClient::Customers
        && db->rowCount(QStringLiteral("Objekte.DB")) == BenchClient::Objects
        && db->rowCount(QStringLiteral("RechSatz.DB")) == BenchClient::InvoiceLines;
    // Closed again so that the restored files are not held open after the check.
    Session::instance().closeDatabase(folder);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication is created, which reads it then. Offscreen lets the program
    // run without a display, and a value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ScopedMessageScript boxes;
    QTemporaryDir home;
    BenchClient::SetupProgramFolder(home.path());
    const QString data = QDir::cleanPath(MandantDataPath);
    const QString ablg = QDir::cleanPath(MandantAblgPath);

    QElapsedTimer build;
    build.start();
    // A message box counts as a failure even if the call reports success; the collected texts tell
    // what went wrong.
    if (!BenchClient::MakeNewClient(data, ablg) || boxes->count() != 0) {
        std::fprintf(stderr, "new client failed: %s\n", qPrintable(boxes->texts().join(QLatin1Char('|'))));
        return 1;
    }
    BenchClient::FillClientTables(data);
    // The program keeps its client open while it backs up: the engine's snapshot gives the copy.
    Session::instance().closeAll();
    Session::instance().database(data);
    SetDatabaseSnapshotHook(SnapshotDatabaseFolder);

    const QString templates = home.filePath(QStringLiteral("QRFD001"));
    QDir().mkpath(templates);
    // 160 files of 256 KiB make 40 MiB. The number is padded to three digits, as in
    // Formular007.QRP.
    for (int i = 0; i < 160; ++i)
        writeTableFile(templates + QStringLiteral("/Formular%1.QRP").arg(i, 3, 10, QLatin1Char('0')),
            256 * 1024, quint32(1000 + i));
    std::printf("client and templates built in %.1f s; %d threads\n", double(build.elapsed()) / 1e3,
        QThread::idealThreadCount());

    const QString backups = home.filePath(QStringLiteral("DTBU001"));
    const QString restored = home.filePath(QStringLiteral("Restore"));
    QDir().mkpath(backups);
    QDir().mkpath(restored);
    // The order matters: the row check uses entry 0, and the client totals at the end add entries
    // 0 and 1. The print forms are printed but stay out of the totals.
    Case cases[] = {
        {"working data", data, backups + QStringLiteral("/FB03.05.2004v000.CCB"),
            restored + QStringLiteral("/Data001")},
        {"archive data", ablg, backups + QStringLiteral("/FB03.05.2004v000.CCA"),
            restored + QStringLiteral("/Ablg001")},
        {"print forms", templates, backups + QStringLiteral("/FB03.05.2004v000.CCL"),
            restored + QStringLiteral("/QRFD001")},
    };
    // All cases are measured once before the next run begins, so a short spell of load does not
    // fall on all three runs of the same case.
    for (int run = 0; run < Runs; ++run) {
        for (Case& c : cases)
            Measure(c, home.filePath(QStringLiteral("gzip")));
    }
    // Looks at what the last run restored, and only at the working data.
    if (!RestoredRowsComplete(cases[0].restoreTarget)) {
        std::fprintf(stderr, "restored working data lacks rows\n");
        return 1;
    }

    std::printf("best of %d runs:\n", Runs);
    for (const Case& c : cases)
        Print(c);
    // Adds the best time of each folder, which may come from different runs, so the sum need not
    // match any single run.
    const double backup = cases[0].backup + cases[1].backup;
    const double gzip = cases[0].gzip + cases[1].gzip;
    std::printf("client (CCB+CCA): backup %.0f ms, restore %.0f ms, containers %.1f MB; backup/gzip ratio "
                "%.2f (goal <= 1.2)\n",
        backup, cases[0].restore + cases[1].restore, double(cases[0].packed + cases[1].packed) / 1e6,
        backup / gzip);
    Session::instance().closeAll();
    SessionRegistry::instance().stop();
    // The exit code does not depend on the ratio; a missed goal shows only in the printed line.
    return 0;
}
