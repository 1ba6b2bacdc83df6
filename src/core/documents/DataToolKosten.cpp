/*
 * Keeps the cost sums in step with cost bookings and picks the revenue account of a document line.
 * BookKosten and CancelKosten write or delete the cost row and pass the amount, positive or
 * negative, to BookKostSum. BookKostSums does the summing: it gathers in memory what each sum row
 * gets, then writes each row once. The open sum tables, their open count and the cached cost types
 * and objects live in one KostSumState reached through the data module, so nested callers share
 * them. An open must be matched by a close, which KostSumUse ensures by scope.
 */
#include "core/documents/DataToolKosten.h"

#include "core/base/Money.h"
#include "core/base/PackedDate.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DataToolUmsatz.h"
#include "core/rules/DataModuleRulesFurther.h"
#include "core/rules/DataModuleRulesStoredRows.h"
#include "core/startup/Globals.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

#include <QDate>
#include <QHash>

#include <map>
#include <memory>
#include <tuple>

namespace
{

using RowValue::Float;
using RowValue::Int;
using RowValue::SetMoney;
using RowValue::Today;

const QString kSumKey = QStringLiteral("K_Jahr;K_Monat;K_Kostart;K_ObjektID");

struct KostartFlags {
    bool personal = false;
    bool lohn = false;
};

// A cost type that is missing keeps both flags false, so its bookings are treated like those of an
// ordinary type, with stock.
KostartFlags ReadKostart(int kostart)
{
    KostartFlags flags;
    Table types(kTuloDB, QStringLiteral("Kostart.DB"));
    if (!OpenFirstStoredRow(types, {QStringLiteral("A_Nr")}, {kostart}))
        return flags;
    flags.personal = FieldAsBoolDef(&types, QStringLiteral("A_Personal"), false);
    flags.lohn = Int(types, "A_RubrikNr") == 1;
    return flags;
}

// Both numbers stay 0 for object id 0 or a missing object; BookKostSums then books no customer
// cost but still writes the sum rows.
struct ObjektInfo {
    int nr = 0;
    int kunde = 0;
};

// Read from the stored row: an object added by another cursor counts at once.
ObjektInfo ReadObjekt(int objektId)
{
    ObjektInfo info;
    if (objektId == 0)
        return info;
    Table objekte(kTuloDB, QStringLiteral("Objekte.DB"));
    if (!OpenFirstStoredRow(objekte, {QStringLiteral("O_ID")}, {objektId}))
        return info;
    info.nr = Int(objekte, "O_Nr");
    info.kunde = Int(objekte, "O_Kunde");
    return info;
}

// The sum tables and, while a caller keeps them open for a run of bookings, the cost types and
// objects read so far (a run does not change them).
struct KostSumState {
    int openCount = 0;
    std::unique_ptr<Table> head; // KostSumH.db
    std::unique_ptr<Table> detail; // KostSumD.db
    QHash<int, KostartFlags> kostarten;
    QHash<int, ObjektInfo> objekte;
};

// Default values read for missing rows are cached too, so a cost type added during a run goes
// unnoticed until CloseKostSumTables clears the cache.
template <class T, class Read> T Cached(QHash<int, T>& cache, bool useCache, int key, Read read)
{
    if (!useCache)
        return read(key);
    const auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    const T value = read(key);
    cache.insert(key, value);
    return value;
}

// In kostart and objektId -1 stands for all, in jahr and monat 0 does. So {2024, 0, -1, 7} is the
// sum over all cost types of object 7 in 2024.
struct SumKey {
    int jahr;
    int monat;
    int kostart;
    int objektId;
};

// A cursor kept open across calls sees rows other cursors added only after a refresh.
bool LocateSum(Table& sums, const SumKey& key, bool refreshOnMiss)
{
    const QVariantList values{key.jahr, key.monat, key.kostart, key.objektId};
    if (sums.locate(kSumKey, values))
        return true;
    if (!refreshOnMiss)
        return false;
    sums.refresh();
    return sums.locate(kSumKey, values);
}

// What a run of bookings adds to one sum row: the amounts, the object number of the last booking,
// and whether any booking puts something into stock.
struct SumAddition {
    int objektNr = 0;
    double incurred = 0;
    double stocked = 0;
    double revenue = 0;
    bool withStock = false;

    // For a personnel or wage type the stock amount is dropped: add(5, 100, 100, 0, true) raises
    // incurred by 100 and leaves stocked alone. One booking with stock is enough to set withStock
    // for the whole sum row.
    void add(int nr, double in, double stock, double rev, bool withoutStock)
    {
        objektNr = nr;
        incurred += in;
        revenue += rev;
        if (!withoutStock) {
            stocked += stock;
            withStock = true;
        }
    }
};

void AddToSum(Table& sums, int periode, const SumKey& key, const SumAddition& add, bool refreshOnMiss)
{
    if (LocateSum(sums, key, refreshOnMiss)) {
        sums.edit();
        sums.fieldByName(QStringLiteral("K_ObjektNr"))->setAsInteger(add.objektNr);
        SetMoney(sums, "K_Zugang", Float(sums, "K_Zugang") + add.incurred);
        if (add.withStock)
            SetMoney(sums, "K_Bestand", Float(sums, "K_Bestand") + add.stocked);
        SetMoney(sums, "K_Erloes", Float(sums, "K_Erloes") + add.revenue);
    } else {
        sums.append();
        SetNextFreeID(sums, QStringLiteral("K_ID"));
        sums.fieldByName(QStringLiteral("K_Periode"))->setAsInteger(periode);
        sums.fieldByName(QStringLiteral("K_Jahr"))->setAsInteger(key.jahr);
        sums.fieldByName(QStringLiteral("K_Monat"))->setAsInteger(key.monat);
        sums.fieldByName(QStringLiteral("K_Kostart"))->setAsInteger(key.kostart);
        sums.fieldByName(QStringLiteral("K_ObjektID"))->setAsInteger(key.objektId);
        sums.fieldByName(QStringLiteral("K_ObjektNr"))->setAsInteger(add.objektNr);
        SetMoney(sums, "K_Zugang", add.incurred);
        SetMoney(sums, "K_Bestand", add.stocked);
        SetMoney(sums, "K_Erloes", add.revenue);
    }
    sums.post();
}

// Kosten.db through a table object of its own: a window's cursor on the cost rows stays.
std::unique_ptr<Table> OpenKostenRows()
{
    auto rows = std::make_unique<Table>();
    rows->setTableName(QStringLiteral("Kosten.db"));
    if (!OpenWorkTableLogged(rows.get()))
        return nullptr;
    return rows;
}

// Errors of the cancel itself are swallowed, because the caller is in a catch block and must
// rethrow the first error, not this one.
void CancelInsert(Table& t)
{
    if (t.state() == dsInsert || t.state() == dsEdit) {
        try {
            t.cancel();
        } catch (...) {
        }
    }
}

} // namespace

bool IsPersonalKostart(int kostart)
{
    return ReadKostart(kostart).personal;
}

bool IsLohnKostart(int kostart)
{
    return ReadKostart(kostart).lohn;
}

// The tables are opened in local variables and moved into the state afterwards, so when an open
// throws, the count is not raised and no half-opened pair is left. The result is true whenever the
// call returns.
bool OpenKostSumTables(TDataModule1& dm)
{
    KostSumState& state = dm.ruleState<KostSumState>();
    if (state.openCount <= 0) {
        auto head = std::make_unique<Table>(kTuloDB, QStringLiteral("KostSumH.db"));
        auto detail = std::make_unique<Table>(kTuloDB, QStringLiteral("KostSumD.db"));
        head->open();
        detail->open();
        state.head = std::move(head);
        state.detail = std::move(detail);
        state.openCount = 0;
    }
    ++state.openCount;
    return true;
}

// If opening throws, the destructor does not run, which fits because the count was not raised.
KostSumUse::KostSumUse(TDataModule1& dm)
    : dm_(dm)
{
    OpenKostSumTables(dm_);
}

KostSumUse::~KostSumUse()
{
    CloseKostSumTables(dm_);
}

// The last close frees the tables and drops the cached rows, so the next run reads them anew. A
// close without an open puts the count back to 0 instead of leaving it negative.
void CloseKostSumTables(TDataModule1& dm)
{
    KostSumState& state = dm.ruleState<KostSumState>();
    if (--state.openCount > 0)
        return;
    state.openCount = 0;
    state.head.reset();
    state.detail.reset();
    state.kostarten.clear();
    state.objekte.clear();
}

void BookKostSum(TDataModule1& dm, int objektId, int kostart, TDateTime date, double incurred, double stocked,
    double revenue)
{
    BookKostSums(dm, {KostSumBooking{objektId, kostart, date, incurred, stocked, revenue}});
}

// Works in two passes: the loop collects the additions per sum row and books the customer costs,
// then the collected rows are written. Two bookings of 100 and 50 on the same object, cost type
// and month give twelve row writes with 150 each, not twenty-four.
void BookKostSums(TDataModule1& dm, const QVector<KostSumBooking>& bookings)
{
    KostSumState& state = dm.ruleState<KostSumState>();
    // Cursors a caller keeps open see rows other cursors added only after a refresh.
    const bool keptOpen = state.openCount > 0;
    // Comes after keptOpen is read, since it raises the count itself. It also stands before the
    // transaction, so on the way out the transaction ends first and the tables close after it.
    KostSumUse use(dm);
    Transaction tx(Session::instance().database(kTuloDB));
    // What each sum row gets, in the order the rows are first met (so new rows take their ids in
    // the order single bookings would give them).
    struct SumRow {
        bool detail = false;
        int periode = 0;
        SumKey key;
        SumAddition add;
    };
    QVector<SumRow> rows;
    // Maps a row's key to its index in rows; an index stays valid when the vector grows, while a
    // pointer into it might not.
    std::map<std::tuple<bool, int, int, int, int>, qsizetype> rowOf;
    const auto addTo = [&](bool detail, int periode, const SumKey& key, int objektNr, double incurred,
                           double stocked, double revenue, bool withoutStock) {
        const auto id = std::tuple{detail, key.jahr, key.monat, key.kostart, key.objektId};
        const auto [it, added] = rowOf.try_emplace(id, rows.size());
        if (added)
            rows.append({detail, periode, key, {}});
        rows[it->second].add.add(objektNr, incurred, stocked, revenue, withoutStock);
    };
    for (const KostSumBooking& b : bookings) {
        // Cost types and objects do not change while the transaction runs.
        const KostartFlags flags = Cached(state.kostarten, true, b.kostart, ReadKostart);
        const bool withoutStock = flags.personal || flags.lohn;
        const ObjektInfo objekt = Cached(state.objekte, true, b.objektId, ReadObjekt);
        const TPackedDate packed = DateToPacked(b.date);
        const int jahr = PackedYear(packed);
        const int monat = PackedMonth(packed);
        // The index is the period level stored in K_Periode: a date in March 2024 gives {0, 0},
        // {2024, 0} and {2024, 3}.
        const int periods[3][2] = {{0, 0}, {jahr, 0}, {jahr, monat}};
        for (int periode = 0; periode < 3; ++periode) {
            const int j = periods[periode][0];
            const int m = periods[periode][1];
            for (const SumKey& key :
                {SumKey{j, m, -1, -1}, SumKey{j, m, b.kostart, -1}, SumKey{j, m, -1, b.objektId}})
                addTo(false, periode, key, objekt.nr, b.incurred, b.stocked, b.revenue, withoutStock);
            addTo(true, periode, SumKey{j, m, b.kostart, b.objektId}, objekt.nr, b.incurred, b.stocked,
                b.revenue, withoutStock);
        }
        // Booked also when nothing was consumed: the customer's month rows of the year exist then.
        const double consumed = RoundMoney(withoutStock ? b.incurred : b.incurred - b.stocked);
        // With 100 incurred and 30 stocked the customer gets a cost of 70, for a wage type the
        // full 100. Runs per booking, not merged like the sums.
        if (objekt.kunde != 0)
            BookKundenUmsatzKosten(objekt.kunde, 0, consumed, b.date);
    }
    // keptOpen makes a missed row be looked up again after a refresh; without that, a row another
    // cursor had added could be appended a second time.
    for (const SumRow& row : std::as_const(rows))
        AddToSum(row.detail ? *state.detail : *state.head, row.periode, row.key, row.add, keptOpen);
    tx.commit();
}

bool OpenWorkTableLogged(Table* table)
{
    return OpenTableLogged(table);
}

bool OpenKostenTable(TDataModule1& dm)
{
    return OpenWorkTableLogged(dm.TabKosten);
}

void CloseKostenTable(TDataModule1& dm)
{
    dm.TabKosten->close();
}

int BookKosten(TDataModule1& dm, const QString& artNo, int artikelId, int objektId, TDateTime date,
    double menge, double betrag, int kostart, bool appendRow)
{
    std::unique_ptr<Table> rows;
    if (appendRow) {
        rows = OpenKostenRows();
        if (!rows)
            return 0;
    }
    int id = 0;
    Transaction tx(Session::instance().database(kTuloDB));
    if (rows) {
        try {
            rows->append();
            id = NextFreeID(*rows, QStringLiteral("K_ID"));
            rows->fieldByName(QStringLiteral("K_ID"))->setAsInteger(id);
            rows->fieldByName(QStringLiteral("K_Datum"))->setAsDate(DateFromDateValue(date));
            rows->fieldByName(QStringLiteral("K_Menge"))->setAsFloat(menge);
            rows->fieldByName(QStringLiteral("K_Betrag"))->setAsCurrency(RoundMoney(betrag));
            rows->fieldByName(QStringLiteral("K_ArtNo"))->setAsString(artNo);
            rows->fieldByName(QStringLiteral("K_MatID"))->setAsInteger(artikelId);
            rows->fieldByName(QStringLiteral("K_ObjID"))->setAsInteger(objektId);
            rows->fieldByName(QStringLiteral("K_KostArt"))->setAsInteger(kostart);
            rows->post();
        } catch (...) {
            CancelInsert(*rows);
            throw;
        }
    }
    // The amount counts as both incurred and stocked. For an ordinary cost type it raises
    // K_Bestand and adds 0 to the customer's consumed cost; for a personnel or wage type it goes
    // to the customer in full.
    BookKostSum(dm, objektId, kostart, date, betrag, betrag, 0);
    if (artikelId != 0)
        AddArtikelUmsatz(artikelId, 0, betrag, date);
    tx.commit();
    return id;
}

// Mirrors BookKosten from the stored row: a row of 250 is booked back with -250 on the same
// object, cost type and article.
void CancelKosten(TDataModule1& dm, int kostenId)
{
    if (kostenId == 0)
        return;
    std::unique_ptr<Table> rows = OpenKostenRows();
    if (!rows || !rows->locate(QStringLiteral("K_ID"), kostenId))
        return;
    // A row without a date is taken back on today's date.
    TDateTime date = FieldAsDateDef(rows.get(), QStringLiteral("K_Datum"), NoDate);
    if (date == NoDate)
        date = Today();
    // These values are read before deleteRecord, because the cursor no longer stands on this row
    // afterwards.
    const double betrag = Float(*rows, "K_Betrag");
    const int objektId = Int(*rows, "K_ObjID");
    const int kostart = Int(*rows, "K_KostArt");
    const int artikelId = Int(*rows, "K_MatID");
    Transaction tx(rows->database());
    rows->deleteRecord();
    BookKostSum(dm, objektId, kostart, date, -betrag, -betrag, 0);
    if (artikelId != 0)
        AddArtikelUmsatz(artikelId, 0, -betrag, date);
    tx.commit();
}

int GetLineErloesKonto(TDataModule1& dm, const Table& line, int account)
{
    if (account != 0)
        return account;
    // A null type becomes 4, which skips the service look-up below and ends at RubrikKostart[0].
    const int posTyp = FieldAsIntDef(&line, QStringLiteral("S_PosTyp"), 4);
    const int matId = FieldAsIntDef(&line, QStringLiteral("S_MatID"), 0);
    int konto = 0;
    switch (posTyp) {
    case 0:
        konto = dm.GetArtikelKostart(matId);
        return konto != 0 ? konto : RubrikKostart[1];
    case 2:
        konto = dm.GetFremdLeistKostart(FieldAsIntDef(&line, QStringLiteral("S_RefID"), 0));
        return konto != 0 ? konto : RubrikKostart[2];
    default:
        if (posTyp != 4)
            konto = dm.GetTaetigKostart(matId);
        return konto != 0 ? konto : RubrikKostart[0];
    }
}
