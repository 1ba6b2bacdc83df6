// Speed of booking invoices: 2,000 invoices of 10 lines each get their final number, the customer's
// turnover, the revenue of every line on its account and object, the article turnover and the stock
// issue of their article lines (main-store article with its cost), one transaction per invoice.
// Baseline: the same reads and row writes as raw sqlite3 prepared statements on equivalent tables.
// Goal: ratio below 5.
#include "core/base/DateValue.h"
#include "core/base/Money.h"
#include "core/data/Datamod1.h"
#include "core/documents/DataToolERLine.h"
#include "core/documents/DataToolKosten.h"
#include "core/documents/DataToolRechBooking.h"
#include "core/startup/Globals.h"
#include "core/startup/ProgramFolder.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/GermanCollation.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "schema/TableCatalog.h"
#include "schema/TableCreation.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <random>
#include <vector>

namespace
{

// At ten lines each this makes 20,000 invoice lines. Even line positions are articles, so 10,000
// of them also cause a stock issue.
constexpr int kInvoices = 2000;
constexpr int kLines = 10; // every second one an article line
constexpr int kCustomers = 200;
constexpr int kArticles = 100;
constexpr int kKostarten = 5;

// ref holds the id of the invoice the line belongs to. posTyp 0 marks an article line with matId 1
// to 100; on other lines posTyp is 1 and matId is 0. konto is the revenue account, 1 to 5.
struct Line {
    int id, ref, posTyp, matId, konto;
    double menge, netto;
};
// Ids run from 1 without gaps in vector order, and BookWithEngine relies on that when it finds an
// invoice at index id - 1. objekt is the object's number, not its id.
struct Invoice {
    int id, kunde, objekt;
    QDate datum;
    double netto, mwst;
    std::vector<Line> lines;
};

std::vector<Invoice> MakeInvoices()
{
    // The fixed seed gives the same invoices on every start, and both bookings work from the one
    // list. The order of the rng calls is part of the data: an extra or moved call changes every
    // value after it.
    std::mt19937 rng(11);
    std::vector<Invoice> invoices;
    int lineId = 0;
    for (int i = 1; i <= kInvoices; ++i) {
        // Days stop at 28 so that the date is valid in every month, February included.
        Invoice inv{i, int(rng() % kCustomers) + 1, 0, QDate(2006, int(rng() % 12) + 1, int(rng() % 28) + 1),
            0, 0, {}};
        inv.objekt = inv.kunde; // object n belongs to customer n
        for (int l = 0; l < kLines; ++l) {
            const bool article = l % 2 == 0;
            const double menge = double(rng() % 5 + 1);
            // Quantity times a unit price between 0.00 and 49.99: quantity 3 and a draw of 1250
            // give 3 * 1250 / 100 = 37.50.
            const double netto = RoundMoney(menge * (rng() % 5000) / 100.0);
            inv.lines.push_back({++lineId, i, article ? 0 : 1, article ? int(rng() % kArticles) + 1 : 0,
                int(rng() % kKostarten) + 1, menge, netto});
            inv.netto += netto;
        }
        // The sum is rounded again because adding rounded doubles can still leave a binary
        // remainder. The tax is then 16 percent of the rounded net, so 250.00 gives 40.00.
        inv.netto = RoundMoney(inv.netto);
        inv.mwst = RoundMoney(inv.netto * 0.16);
        invoices.push_back(inv);
    }
    return invoices;
}

// ---- The program's booking on the client's tables ----

void CreateClient(const QString& folder, const std::vector<Invoice>& invoices)
{
    // Builds the tables the engine needs and fills them with the same business rows that FillRaw
    // writes for the baseline. A change to the data on one side has to be made on the other too,
    // or the ratio compares different work.
    for (const char* name : {"Firmen", "Rechkopf", "RechSatz", "Kunden", "KUmsatz", "Objekte", "Kostart",
             "KostSumH", "KostSumD", "AUmsatz", "Artikel", "RAListe", "LSkopf", "Kosten", "MwstSatz"}) {
        const TableSchema& schema = TableCatalog::get(QLatin1String(name));
        CreateTableByDef(folder, schema, true);
        if (schema.defaultRowMode != DefaultRowMode::None)
            FillDefaultsByDef(folder, schema);
    }
    // The database is opened by its folder because main registers the alias TuloDB only after this
    // function. One transaction spans the whole fill, so the 22,000 header and line rows don't
    // each pay for a commit.
    auto db = Session::instance().database(folder);
    Transaction tx(db);
    {
        Table firmen(folder, QStringLiteral("Firmen"));
        firmen.open();
        // The table was created just above, so the row edited here has to come from the default
        // fill in the loop; that fill must stay before this block.
        firmen.first();
        firmen.edit();
        // The counter starts at 1 as in FillRaw. BookRaw builds its numbers in the matching shape,
        // RG-06-00001 for the first invoice of 2006.
        firmen.fieldByName(QStringLiteral("F_NextNrRg"))->setAsInteger(1);
        firmen.fieldByName(QStringLiteral("F_FormatNrRg"))->setAsString(QStringLiteral("RG-jj-00000"));
        firmen.post();
    }
    Table kunden(folder, QStringLiteral("Kunden"));
    kunden.open();
    Table objekte(folder, QStringLiteral("Objekte"));
    objekte.open();
    for (int i = 1; i <= kCustomers; ++i) {
        kunden.append();
        kunden.fieldByName(QStringLiteral("K_ID"))->setAsInteger(i);
        kunden.fieldByName(QStringLiteral("K_Nr"))->setAsInteger(i);
        kunden.post();
        objekte.append();
        // Id and number differ on purpose of lookup: object number 7 has id 1007. Invoices carry
        // the number, so a booking must first translate it into the id.
        objekte.fieldByName(QStringLiteral("O_ID"))->setAsInteger(1000 + i);
        objekte.fieldByName(QStringLiteral("O_Nr"))->setAsInteger(i);
        objekte.fieldByName(QStringLiteral("O_Kunde"))->setAsInteger(i);
        objekte.post();
    }
    Table kostart(folder, QStringLiteral("Kostart"));
    kostart.open();
    for (int i = 1; i <= kKostarten; ++i) {
        kostart.append();
        kostart.fieldByName(QStringLiteral("A_ID"))->setAsInteger(i);
        kostart.fieldByName(QStringLiteral("A_Nr"))->setAsInteger(i);
        kostart.fieldByName(QStringLiteral("A_RubrikNr"))->setAsInteger(i % 4 + 1);
        kostart.post();
    }
    Table artikel(folder, QStringLiteral("Artikel"));
    artikel.open();
    for (int i = 1; i <= kArticles; ++i) {
        artikel.append();
        artikel.fieldByName(QStringLiteral("A_ID"))->setAsInteger(i);
        // The article number is the id padded to six digits, 7 becoming 000007. BookWithEngine and
        // BookRaw rebuild it from matId with the same pattern, so all of these places must change
        // together.
        artikel.fieldByName(QStringLiteral("A_ArtNo"))
            ->setAsString(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')));
        artikel.fieldByName(QStringLiteral("A_ObjID"))->setAsInteger(0);
        // The same formula supplies the account for the stock issue in both bookings: article 7
        // gives 7 % 5 + 1 = 3.
        artikel.fieldByName(QStringLiteral("A_Kostart"))->setAsInteger(i % kKostarten + 1);
        // Stock and value agree with the purchase price: 1e7 / 1e6 = 10. The stock can't run out
        // either, since 10,000 article lines of at most 5 pieces take 50,000 in total, even if
        // they all hit one article.
        artikel.fieldByName(QStringLiteral("A_Lagermenge"))->setAsFloat(1e6);
        artikel.fieldByName(QStringLiteral("A_Lagerwert"))->setAsCurrency(1e7);
        artikel.fieldByName(QStringLiteral("A_EkPreis"))->setAsCurrency(10);
        artikel.post();
    }
    Table kopf(folder, QStringLiteral("Rechkopf"));
    kopf.open();
    Table satz(folder, QStringLiteral("RechSatz"));
    satz.open();
    for (const Invoice& inv : invoices) {
        kopf.append();
        kopf.fieldByName(QStringLiteral("R_ID"))->setAsInteger(inv.id);
        // A provisional number such as *000001 is unique per invoice, and its star keeps it from
        // ever matching a final number that starts with RG.
        kopf.fieldByName(QStringLiteral("R_Nr"))
            ->setAsString(QStringLiteral("*%1").arg(inv.id, 6, 10, QLatin1Char('0')));
        kopf.fieldByName(QStringLiteral("R_KundenNr"))->setAsInteger(inv.kunde);
        kopf.fieldByName(QStringLiteral("R_ObjektNr"))->setAsInteger(inv.objekt);
        kopf.fieldByName(QStringLiteral("R_DatumDruck"))->setAsDate(inv.datum);
        kopf.fieldByName(QStringLiteral("R_Netto"))->setAsCurrency(inv.netto);
        kopf.fieldByName(QStringLiteral("R_Mwst"))->setAsCurrency(inv.mwst);
        kopf.fieldByName(QStringLiteral("R_Brutto"))->setAsCurrency(inv.netto + inv.mwst);
        kopf.fieldByName(QStringLiteral("R_Buchung"))->setAsInteger(0);
        kopf.post();
        for (const Line& l : inv.lines) {
            satz.append();
            satz.fieldByName(QStringLiteral("S_ID"))->setAsInteger(l.id);
            satz.fieldByName(QStringLiteral("S_Ref"))->setAsInteger(l.ref);
            satz.fieldByName(QStringLiteral("S_PosArt"))->setAsInteger(0);
            satz.fieldByName(QStringLiteral("S_PosTyp"))->setAsInteger(l.posTyp);
            satz.fieldByName(QStringLiteral("S_MatID"))->setAsInteger(l.matId);
            satz.fieldByName(QStringLiteral("S_ErloesKonto"))->setAsInteger(l.konto);
            satz.fieldByName(QStringLiteral("S_Menge"))->setAsFloat(l.menge);
            satz.fieldByName(QStringLiteral("S_Netto"))->setAsCurrency(l.netto);
            satz.post();
        }
    }
    tx.commit();
}

// Returns the milliseconds for all invoices. Opening the header table is outside the measurement,
// while opening and closing the sum tables is inside it. The sum tables are opened once and stay
// open across all transactions.
double BookWithEngine(TDataModule1& dm, const std::vector<Invoice>& invoices)
{
    auto db = Session::instance().database(QStringLiteral("TuloDB"));
    Table header(QStringLiteral("TuloDB"), QStringLiteral("Rechkopf"));
    header.open();
    QElapsedTimer timer;
    timer.start();
    OpenKostSumTables(dm);
    for (header.first(); !header.eof(); header.next()) {
        // The lines are found through the header's id, not through a loop counter, so the result
        // doesn't depend on the order in which the table delivers its rows.
        const Invoice& inv = invoices[size_t(header.fieldByName(QStringLiteral("R_ID"))->asInteger() - 1)];
        // The transaction covers the invoice booking and all stock issues of its lines, so there
        // is one commit per invoice, as with BEGIN IMMEDIATE and COMMIT in BookRaw.
        Transaction tx(db);
        BookRechnung(dm, header);
        // The stock issue of the article lines at the purchase price.
        for (const Line& l : inv.lines)
            if (l.posTyp == 0)
                BookArtikelStock(dm, QStringLiteral("%1").arg(l.matId, 6, 10, QLatin1Char('0')),
                    -l.menge * 10, -l.menge, l.matId % kKostarten + 1);
        tx.commit();
    }
    CloseKostSumTables(dm);
    return timer.nsecsElapsed() / 1e6;
}

// ---- The same rows through raw sqlite3 ----

class Raw
{
public:
    explicit Raw(const QString& file)
    {
        sqlite3_open(file.toUtf8().constData(), &db_);
        RegisterGermanCollation(db_);
        // The journal the engine keeps, so the ratio shows the engine's own cost.
        exec("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA cache_size=-16000;");
        // rid is SQLite's row key and id a separate column with its own index, so a search by id
        // goes through the index and then to the row. In a fresh table the rids count up from 1 in
        // insertion order; BookRaw relies on this when it reads a header by rid with the invoice
        // id.
        exec("CREATE TABLE firmen(id INTEGER PRIMARY KEY, nextnr INTEGER);"
             "CREATE TABLE rechkopf(rid INTEGER PRIMARY KEY, id INTEGER, nr TEXT, kunde INTEGER, objekt "
             "INTEGER, "
             "datum TEXT, netto REAL, mwst REAL, brutto REAL, buchung INTEGER, drucke INTEGER);"
             "CREATE UNIQUE INDEX rechkopf_id ON rechkopf(id); CREATE UNIQUE INDEX rechkopf_nr ON "
             "rechkopf(nr);"
             "CREATE TABLE rechsatz(rid INTEGER PRIMARY KEY, id INTEGER, ref INTEGER, posart INTEGER, postyp "
             "INTEGER, matid INTEGER, konto INTEGER, menge REAL, netto REAL);"
             "CREATE UNIQUE INDEX rechsatz_id ON rechsatz(id); CREATE INDEX rechsatz_ref ON rechsatz(ref);"
             "CREATE TABLE raliste(rid INTEGER PRIMARY KEY, nr TEXT, satzart INTEGER);"
             "CREATE UNIQUE INDEX raliste_nr ON raliste(nr, satzart);"
             "CREATE TABLE lskopf(rid INTEGER PRIMARY KEY, id INTEGER, objekt INTEGER, buchung INTEGER);"
             "CREATE INDEX lskopf_objekt ON lskopf(objekt);"
             "CREATE TABLE kunden(rid INTEGER PRIMARY KEY, nr INTEGER, umsgesamt REAL, rechoffen REAL, "
             "umsletzt "
             "REAL, umsletztdat TEXT); CREATE UNIQUE INDEX kunden_nr ON kunden(nr);"
             "CREATE TABLE objekte(rid INTEGER PRIMARY KEY, id INTEGER, nr INTEGER, kunde INTEGER);"
             "CREATE UNIQUE INDEX objekte_id ON objekte(id); CREATE UNIQUE INDEX objekte_nr ON objekte(nr);"
             "CREATE TABLE kostart(rid INTEGER PRIMARY KEY, nr INTEGER, rubrik INTEGER, personal INTEGER);"
             "CREATE UNIQUE INDEX kostart_nr ON kostart(nr);"
             "CREATE TABLE umsatz(rid INTEGER PRIMARY KEY, id INTEGER, partner INTEGER, jahr INTEGER, monat "
             "INTEGER, betrag REAL, kosten REAL); CREATE INDEX umsatz_key ON umsatz(partner, jahr, monat);"
             "CREATE TABLE aumsatz(rid INTEGER PRIMARY KEY, id INTEGER, partner INTEGER, jahr INTEGER, monat "
             "INTEGER, betrag REAL, kosten REAL); CREATE INDEX aumsatz_key ON aumsatz(partner, jahr, monat);"
             "CREATE TABLE sumh(rid INTEGER PRIMARY KEY, id INTEGER, periode INTEGER, jahr INTEGER, monat "
             "INTEGER, "
             "kostart INTEGER, objid INTEGER, objnr INTEGER, zugang REAL, bestand REAL, erloes REAL);"
             "CREATE INDEX sumh_jmo ON sumh(jahr, monat, objnr); CREATE INDEX sumh_jmk ON sumh(jahr, monat, "
             "kostart);"
             "CREATE TABLE sumd(rid INTEGER PRIMARY KEY, id INTEGER, periode INTEGER, jahr INTEGER, monat "
             "INTEGER, "
             "kostart INTEGER, objid INTEGER, objnr INTEGER, zugang REAL, bestand REAL, erloes REAL);"
             "CREATE INDEX sumd_jmko ON sumd(jahr, monat, kostart, objnr);"
             "CREATE TABLE artikel(rid INTEGER PRIMARY KEY, id INTEGER, artno TEXT, objid INTEGER, kostart "
             "INTEGER, lagermenge REAL, lagerwert REAL, ekpreis REAL);"
             "CREATE UNIQUE INDEX artikel_id ON artikel(id); CREATE INDEX artikel_artno ON artikel(artno);");
    }
    ~Raw()
    {
        // Statements must be finalized first, because sqlite3_close refuses to close a connection
        // that still has prepared statements.
        for (sqlite3_stmt* s : statements_)
            sqlite3_finalize(s);
        sqlite3_close(db_);
    }

    void exec(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

    // Raw owns the statement and finalizes it in its destructor. Callers keep only the plain
    // pointer, which must not be used after the Raw object is gone.
    sqlite3_stmt* prepare(const char* sql)
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
        statements_.push_back(st);
        return st;
    }

    // Binds the values, steps once; answers whether a row came back (its columns stay readable
    // until the next run of the statement).
    template <class... Args> bool run(sqlite3_stmt* st, Args... args)
    {
        // A statement that has been stepped has to be reset before new values can be bound. The
        // comma fold below works from left to right, so ++i numbers the parameters 1, 2, 3 in the
        // order of the arguments, and that order must match the question marks in the SQL.
        sqlite3_reset(st);
        int i = 0;
        (bind(st, ++i, args), ...);
        // A write gives no row and therefore answers false; whether it touched anything is told by
        // changes().
        return sqlite3_step(st) == SQLITE_ROW;
    }
    // Refers to the latest INSERT, UPDATE or DELETE on the connection, so it must be asked
    // directly after the write in question. An UPDATE whose WHERE finds nothing gives 0.
    int changes() const { return sqlite3_changes(db_); }

private:
    // The C++ type of the argument picks the overload and so the SQLite type: 0 is bound as an
    // integer, 0.0 as a real.
    static void bind(sqlite3_stmt* st, int i, int v) { sqlite3_bind_int(st, i, v); }
    static void bind(sqlite3_stmt* st, int i, double v) { sqlite3_bind_double(st, i, v); }
    static void bind(sqlite3_stmt* st, int i, const char* v)
    {
        // SQLite copies the text. Callers pass pointers into temporary byte arrays that die at the
        // end of their statement, while the binding stays in the prepared statement until it is
        // replaced.
        sqlite3_bind_text(st, i, v, -1, SQLITE_TRANSIENT);
    }

    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> statements_;
};

void FillRaw(Raw& raw, const std::vector<Invoice>& invoices)
{
    // One transaction for the whole fill; otherwise every single insert would be committed and
    // synced on its own.
    raw.exec("BEGIN");
    raw.exec("INSERT INTO firmen VALUES(1, 1)");
    // The two totals start at 0 and not NULL because BookRaw adds to them, and in SQL NULL plus an
    // amount stays NULL. The columns of the last turnover may stay empty, as they are overwritten
    // outright.
    sqlite3_stmt* kunde = raw.prepare("INSERT INTO kunden(nr, umsgesamt, rechoffen) VALUES(?, 0, 0)");
    sqlite3_stmt* objekt = raw.prepare("INSERT INTO objekte(id, nr, kunde) VALUES(?, ?, ?)");
    for (int i = 1; i <= kCustomers; ++i) {
        raw.run(kunde, i);
        raw.run(objekt, 1000 + i, i, i);
    }
    sqlite3_stmt* kostart = raw.prepare("INSERT INTO kostart(nr, rubrik, personal) VALUES(?, ?, 0)");
    for (int i = 1; i <= kKostarten; ++i)
        raw.run(kostart, i, i % 4 + 1);
    sqlite3_stmt* artikel = raw.prepare("INSERT INTO artikel(id, artno, objid, kostart, lagermenge, "
                                        "lagerwert, ekpreis) VALUES(?, ?, 0, ?, 1e6, 1e7, 10)");
    for (int i = 1; i <= kArticles; ++i)
        raw.run(artikel, i, QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')).toUtf8().constData(),
            i % kKostarten + 1);
    sqlite3_stmt* kopf
        = raw.prepare("INSERT INTO rechkopf(id, nr, kunde, objekt, datum, netto, mwst, brutto, "
                      "buchung, drucke) VALUES(?, ?, ?, ?, ?, ?, ?, ?, 0, 3)");
    sqlite3_stmt* satz = raw.prepare("INSERT INTO rechsatz(id, ref, posart, postyp, matid, konto, menge, "
                                     "netto) VALUES(?, ?, 0, ?, ?, ?, ?, ?)");
    // Headers must be inserted in the order of their ids, so that rid equals id: BookRaw reads
    // them by rid.
    for (const Invoice& inv : invoices) {
        raw.run(kopf, inv.id, QStringLiteral("*%1").arg(inv.id, 6, 10, QLatin1Char('0')).toUtf8().constData(),
            inv.kunde, inv.objekt, inv.datum.toString(Qt::ISODate).toUtf8().constData(), inv.netto, inv.mwst,
            inv.netto + inv.mwst);
        for (const Line& l : inv.lines)
            raw.run(satz, l.id, l.ref, l.posTyp, l.matId, l.konto, l.menge, l.netto);
    }
    raw.exec("COMMIT");
}

// Books the invoices with hand-written SQL and returns the milliseconds. Per invoice it takes a
// number, marks the header, adds to the customer's turnover, books revenue line by line and then
// issues the stock. Each statement is prepared once, before the clock starts, so only running them
// is measured.
double BookRaw(Raw& raw, const std::vector<Invoice>& invoices)
{
    sqlite3_stmt* readCounter = raw.prepare("SELECT nextnr FROM firmen WHERE id = 1");
    sqlite3_stmt* writeCounter = raw.prepare("UPDATE firmen SET nextnr = ? WHERE id = 1");
    sqlite3_stmt* nrInKopf = raw.prepare("SELECT 1 FROM rechkopf WHERE nr = ?");
    sqlite3_stmt* nrInListe = raw.prepare("SELECT 1 FROM raliste WHERE nr = ? AND satzart = 0");
    sqlite3_stmt* readKopf
        = raw.prepare("SELECT id, kunde, objekt, datum, netto, brutto, buchung FROM rechkopf WHERE rid = ?");
    sqlite3_stmt* writeKopf = raw.prepare("UPDATE rechkopf SET nr = ?, buchung = 1, drucke = 0 WHERE id = ?");
    sqlite3_stmt* links = raw.prepare("SELECT id FROM lskopf WHERE objekt = ? AND buchung = ?");
    sqlite3_stmt* kundeWrite
        = raw.prepare("UPDATE kunden SET umsgesamt = umsgesamt + ?, rechoffen = rechoffen + ?, "
                      "umsletzt = ?, umsletztdat = ? WHERE nr = ?");
    sqlite3_stmt* umsatz = raw.prepare("UPDATE umsatz SET betrag = betrag + ?, kosten = kosten + ? WHERE "
                                       "partner = ? AND jahr = ? AND monat = ?");
    sqlite3_stmt* umsatzNew = raw.prepare(
        "INSERT INTO umsatz(id, partner, jahr, monat, betrag, kosten) VALUES(?, ?, ?, ?, 0, 0)");
    sqlite3_stmt* aumsatz = raw.prepare("UPDATE aumsatz SET betrag = betrag + ?, kosten = kosten + ? WHERE "
                                        "partner = ? AND jahr = ? AND monat = ?");
    sqlite3_stmt* aumsatzNew = raw.prepare(
        "INSERT INTO aumsatz(id, partner, jahr, monat, betrag, kosten) VALUES(?, ?, ?, ?, 0, 0)");
    sqlite3_stmt* objektId = raw.prepare("SELECT id FROM objekte WHERE nr = ?");
    sqlite3_stmt* objektInfo = raw.prepare("SELECT nr, kunde FROM objekte WHERE id = ?");
    sqlite3_stmt* kostartInfo = raw.prepare("SELECT rubrik, personal FROM kostart WHERE nr = ?");
    sqlite3_stmt* lines = raw.prepare(
        "SELECT posart, postyp, matid, konto, netto, menge FROM rechsatz WHERE ref = ? ORDER BY id");
    sqlite3_stmt* artikel
        = raw.prepare("SELECT id, lagermenge, lagerwert FROM artikel WHERE artno = ? AND objid = 0");
    // Writes finished values, not differences, so the row has to be read in the same transaction
    // before this runs.
    sqlite3_stmt* artikelWrite
        = raw.prepare("UPDATE artikel SET lagermenge = ?, lagerwert = ?, ekpreis = ? WHERE id = ?");
    // Index 0 writes sumh and index 1 sumd, in the same order as sumInsert below; the last element
    // of a key in kostSum selects between them.
    sqlite3_stmt* sumUpdate[2]
        = {raw.prepare(
               "UPDATE sumh SET objnr = ?, zugang = zugang + ?, bestand = bestand + ?, erloes = erloes + ? "
               "WHERE jahr = ? AND monat = ? AND kostart = ? AND objid = ?"),
            raw.prepare(
                "UPDATE sumd SET objnr = ?, zugang = zugang + ?, bestand = bestand + ?, erloes = erloes + ? "
                "WHERE jahr = ? AND monat = ? AND kostart = ? AND objid = ?")};
    sqlite3_stmt* sumInsert[2]
        = {raw.prepare(
               "INSERT INTO sumh(id, periode, jahr, monat, kostart, objid, objnr, zugang, bestand, erloes) "
               "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            raw.prepare(
                "INSERT INTO sumd(id, periode, jahr, monat, kostart, objid, objnr, zugang, bestand, erloes) "
                "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")};
    // One counter serves the monthly and the sum tables together, so an id is not repeated among
    // them. It is raised before use, making 2 the first id given.
    int nextId = 1;

    // Adds an amount to one month of a partner. If the update finds no row, all twelve months of
    // that year are inserted with zeros and the update runs again. A customer's first 2006
    // invoice, dated March, thus creates twelve rows and fills month 3; later bookings for 2006
    // need a single update.
    const auto month = [&](sqlite3_stmt* update, sqlite3_stmt* insert, int partner, int jahr, int monat,
                           double betrag, double kosten) {
        raw.run(update, betrag, kosten, partner, jahr, monat);
        if (raw.changes() > 0)
            return;
        for (int m = 1; m <= 12; ++m)
            raw.run(insert, ++nextId, partner, jahr, m);
        raw.run(update, betrag, kosten, partner, jahr, monat);
    };
    // Spreads one amount over twelve sum rows: three periods (overall, year, month) times four
    // keys. Ten revenue lines and five stock issues make 15 calls per invoice, hence 180 sum rows
    // touched, which makes this the bulk of the row writes.
    const auto kostSum
        = [&](int objId, int kostart, int jahr, int monat, double zugang, double bestand, double erloes) {
              raw.run(kostartInfo, kostart);
              raw.run(objektInfo, objId);
              const int objNr = sqlite3_column_int(objektInfo, 0);
              const int periods[3][2] = {{0, 0}, {jahr, 0}, {jahr, monat}};
              for (int p = 0; p < 3; ++p) {
                  // In a key, -1 means totalled over all accounts or all objects. For account 3
                  // and object id 1007 the keys are (-1, -1), (3, -1) and (-1, 1007) in sumh, and
                  // (3, 1007) in sumd.
                  const int keys[4][3] = {{-1, -1, 0}, {kostart, -1, 0}, {-1, objId, 0}, {kostart, objId, 1}};
                  for (const auto& k : keys) {
                      raw.run(sumUpdate[k[2]], objNr, zugang, bestand, erloes, periods[p][0], periods[p][1],
                          k[0], k[1]);
                      // The new row already carries the amounts, so unlike in month no second
                      // update may follow, or they would count twice.
                      if (raw.changes() == 0)
                          raw.run(sumInsert[k[2]], ++nextId, p, periods[p][0], periods[p][1], k[0], k[1],
                              objNr, zugang, bestand, erloes);
                  }
              }
          };

    QElapsedTimer timer;
    timer.start();
    for (const Invoice& inv : invoices) {
        // IMMEDIATE takes the write lock at the start of the invoice and not at its first write.
        raw.exec("BEGIN IMMEDIATE");
        raw.run(readKopf, inv.id);
        const int kunde = sqlite3_column_int(readKopf, 1);
        const int objekt = sqlite3_column_int(readKopf, 2);
        // The text is copied into a QString at once, since the pointer from SQLite is valid only
        // until the statement is stepped or reset again.
        const QDate datum = QDate::fromString(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(readKopf, 3))), Qt::ISODate);
        const double netto = sqlite3_column_double(readKopf, 4);
        const double brutto = sqlite3_column_double(readKopf, 5);
        // The number: counter, then free in the header table and the list.
        QByteArray nr;
        // The counter is raised before the number is tested, so a taken number is skipped and the
        // next pass tries the following one. With this data the first try fits each time, because
        // the stored numbers are either starred or come from lower counter values.
        for (;;) {
            raw.run(readCounter);
            const int n = sqlite3_column_int(readCounter, 0);
            raw.run(writeCounter, n + 1);
            nr = QStringLiteral("RG-%1-%2")
                     .arg(datum.year() % 100, 2, 10, QLatin1Char('0'))
                     .arg(n, 5, 10, QLatin1Char('0'))
                     .toUtf8();
            if (!raw.run(nrInKopf, nr.constData()) && !raw.run(nrInListe, nr.constData()))
                break;
        }
        raw.run(writeKopf, nr.constData(), inv.id);
        // No row is ever inserted into lskopf, so this finds nothing; what counts is the cost of
        // the lookup.
        raw.run(links, objekt, inv.id);
        const QByteArray day = datum.toString(Qt::ISODate).toUtf8();
        // The customer's total, open amount and last turnover take the gross amount, whereas the
        // monthly turnover below takes the net amount.
        raw.run(kundeWrite, brutto, brutto, brutto, day.constData(), kunde);
        month(umsatz, umsatzNew, kunde, datum.year(), datum.month(), netto, 0.0);
        raw.run(objektId, objekt);
        const int objId = sqlite3_column_int(objektId, 0);
        struct L {
            int posTyp, matId, konto;
            double netto, menge;
        };
        // The lines are collected because they are needed twice, for revenue and for the stock
        // issue. run() already stands on the first row, so the loop stores before it steps; a
        // plain while over sqlite3_step would lose that row. This needs at least one line per
        // invoice, which MakeInvoices guarantees.
        std::vector<L> ls;
        raw.run(lines, inv.id);
        do {
            ls.push_back(
                {sqlite3_column_int(lines, 1), sqlite3_column_int(lines, 2), sqlite3_column_int(lines, 3),
                    sqlite3_column_double(lines, 4), sqlite3_column_double(lines, 5)});
        } while (sqlite3_step(lines) == SQLITE_ROW);
        for (const L& l : ls) {
            kostSum(objId, l.konto, datum.year(), datum.month(), 0, 0, l.netto);
            if (l.posTyp == 0)
                month(aumsatz, aumsatzNew, l.matId, datum.year(), datum.month(), l.netto, 0.0);
        }
        // The stock issue of the article lines, booked today.
        const QDate today = QDate::currentDate();
        // The second pass books on the current date, not the invoice date. An article therefore
        // gets monthly rows for 2006 from its revenue and for the current year from its stock
        // issue.
        for (const L& l : ls) {
            if (l.posTyp != 0)
                continue;
            raw.run(artikel, QStringLiteral("%1").arg(l.matId, 6, 10, QLatin1Char('0')).toUtf8().constData());
            const int id = sqlite3_column_int(artikel, 0);
            // Issuing 3 pieces from the opening stock leaves 999,997 pieces worth 9,999,970, and
            // the price written back is their quotient, again 10.
            const double menge = sqlite3_column_double(artikel, 1) - l.menge;
            const double wert = sqlite3_column_double(artikel, 2) - l.menge * 10;
            // Object id 0 books the issue on the main store. Addition and stock value both fall by
            // quantity times 10, and revenue stays unchanged.
            kostSum(
                0, l.matId % kKostarten + 1, today.year(), today.month(), -l.menge * 10, -l.menge * 10, 0);
            month(aumsatz, aumsatzNew, id, today.year(), today.month(), 0.0, -l.menge * 10);
            raw.run(artikelWrite, menge, wert, wert / menge, id);
        }
        raw.exec("COMMIT");
    }
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    // A platform set from outside wins; otherwise no display is needed. Qt reads the variable when
    // QApplication is constructed, so this has to come first.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Set up before any table work, so that message boxes raised during the run are counted for
    // the exit code.
    ScopedMessageScript boxes;
    QTemporaryDir dir;
    const std::vector<Invoice> invoices = MakeInvoices();

    const QString data = dir.filePath(QStringLiteral("data"));
    QDir().mkpath(data);
    CreateClient(data, invoices);
    // BookWithEngine opens its tables by this alias, so it must be known before the data module
    // and the booking are used.
    Session::instance().addAlias(QStringLiteral("TuloDB"), data);
    double engine = 0;
    {
        // The inner block destroys the data module before closeAll closes the databases it works
        // on.
        TDataModule1 dm;
        engine = BookWithEngine(dm, invoices);
    }
    Session::instance().closeAll();

    // The raw file lies in the same temporary folder, so both runs write to the same disk. raw is
    // declared after dir and is therefore closed before the folder is removed.
    Raw raw(dir.filePath(QStringLiteral("raw.sqlite")));
    FillRaw(raw, invoices);
    const double baseline = BookRaw(raw, invoices);

    std::printf("Booking %d invoices of %d lines (number, turnover, revenue, article turnover, stock)\n",
        kInvoices, kLines);
    std::printf("  program (one transaction per invoice) : %9.1f ms (%.2f ms per invoice)\n", engine,
        engine / kInvoices);
    std::printf("  raw sqlite3, same rows                : %9.1f ms\n", baseline);
    std::printf("  ratio                                 : %9.2f (goal < 5)\n", engine / baseline);
    // The exit code reports only whether a message box appeared. A ratio above the goal is printed
    // but doesn't make the program fail.
    return boxes->count() == 0 ? 0 : 1;
}
